/*
 * Drives an AircraftController through engine frames and checks how it picks a target, leads its
 * gun, fills the missile lock and launches guided missiles. The first fixture runs one client:
 * SetUp swaps shared hooks for fixed answers and recorders, spawns the plane and then stocks the
 * shell pools that the tests watch, and TearDown puts the hooks back. Its tests place enemies by
 * angle and distance, run frames and read the plane's state next to the recorded notices. The
 * second fixture keeps three clients in lockstep in one room and sends launch events over the bus,
 * to compare what the copies of one plane do. The lead calculation is also tested alone, without a
 * plane.
 */
#include "game/battle/vehicles/air/AircraftController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/Document.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/data/Layer.h"
#include "game/data/NonConsumableInfo.h"
#include "game/ui/Settings.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Type = GunShellInfo::ShellType;
using Halvo::Constants::Layer;

// Frame limits and counts below follow from this step: a lock of 4 s takes 4 * 60 = 240 frames.
constexpr double FRAME = 1.0 / 60;
// In metres. The plane keeps the square of it, so range checks compare squared distances, here
// against 1,000,000.
constexpr float RADAR_DISTANCE = 1000;

// The catalogue's guided missile: flies 100 m/s on top of its carrier's speed, 1000 m far.
void GuidedMissileRecord() {
    // The tests read these values back: captureTime as the plane's lock duration of 4 s, and
    // flightSpeed as the 100 added to the carrier's speed in the missile's OwnerSpeed.
    core::JsonNode record;
    std::string error;
    ASSERT_TRUE(core::ParseJson(R"({"id": 2, "name": "rocket_regular", "prefabName": "Shell_SACLOSMissile",
        "interceptionProbability": 1, "flightDistance": 1000, "flightSpeed": 100, "captureTime": 4,
        "reloadTime": 3, "duration": 10})",
                                record, error))
        << error;
    // Starts from a new, empty table whatever an earlier test left, so record 2 is its one entry.
    // The fixtures reset the table in TearDown.
    GameData::nonConsumableInfos.live().emplace();
    GameData::nonConsumableInfos->try_emplace(2, NonConsumableInfo(record));
}

// Idle shells of a template made here, in this client's pool of that name: the warplane titles' shell
// templates come with their vehicles' content.
std::vector<Shell*> Stock(engine::testing::TestEngine& t,
                          std::vector<std::unique_ptr<engine::Template>>& kept, const std::string& name,
                          const char* kind, int count) {
    // The caller's list owns the template, which therefore outlives this call. The speed of 500 is
    // what the gun tests expect as the length of a shot vector.
    kept.push_back(
        engine::Template::Parse(name, R"({"name": ")" + name + R"(", "components": [{"type": ")" + kind +
                                          R"(", "fields": {"speed": 500, "maxDistance": 1000}}]})"));
    // Asking for a shell is what brings the pool of this name into being, and the shells below
    // need a pool to go back to. The answer comes through a callback, so frames are run until it
    // has arrived.
    if (ShellPoolManager::Pool(name) == nullptr) {
        // Shared with the callback rather than captured by reference: if the wait gives up first,
        // a late answer still writes to a live flag.
        auto answered = std::make_shared<bool>(false);
        ShellPoolManager::GetShell(name, [answered](Shell*) { *answered = true; });
        t.TickUntil([&] { return *answered; }, 10);
    }
    std::vector<Shell*> shells;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object =
            engine::Instantiate(kept.back().get(), Vector3(), Quaternion::identity());
        // Flying recognises a shell in flight by its being active, so an idle one has to go into
        // the pool inactive.
        object->SetActive(false);
        Shell* shell = object->GetComponent<Shell>();
        // ReturnToPool is given the shell alone and no pool name, so the name has to be on the
        // shell before that call.
        shell->shellName = name;
        ShellPoolManager::ReturnToPool(*shell);
        // The caller keeps plain pointers to the same shells, to see later which of them the pool
        // has handed out.
        shells.push_back(shell);
    }
    return shells;
}

// What the guidance asks of the battle screen and the HUD, answered by the test: a radar that sees 1000 m,
// a battle screen, the fire-button switch and the super-weapon layer as set, the lock bar recorded.
class GuidanceHooks {
public:
    // The initialisers read the present hooks before the body overwrites them, which is what lets
    // the destructor put them back. Several of the new hooks capture this object, so it must stay
    // at its address while they are installed.
    GuidanceHooks()
        : radar(VehicleLinks::radarVisibleDistance.Get()),
          superWeaponUse(VehicleLinks::isSuperWeaponUse.Get()),
          buttonInfo(VehicleLinks::superWeaponButtonInfo.Get()),
          lockProgress(VehicleLinks::setLockProgress.Get()),
          battleGui(GameData::battleGui.Get()),
          window(VehicleController::isWindowOnScreen.Get()),
          reloading(VehicleController::simulateFireButtonReloading.Get()) {
        VehicleLinks::radarVisibleDistance = [] { return RADAR_DISTANCE; };
        VehicleLinks::isSuperWeaponUse = [this] { return isSuperWeaponUse; };
        // The hooks read the fields at the moment of the call, so a test can change an answer
        // between two frames.
        VehicleLinks::superWeaponButtonInfo = [this] { return superWeaponShown; };
        VehicleLinks::setLockProgress = [this](float progress) { lockBar = progress; };
        // An optional holding an empty SceneGui says that a battle screen exists; an empty
        // optional would say that there is none.
        GameData::battleGui = [] { return std::optional<GameData::SceneGui>(GameData::SceneGui{}); };
        VehicleController::isWindowOnScreen = [] { return false; };
        VehicleController::simulateFireButtonReloading = [this](Type) { ++reloadShown; };
    }
    ~GuidanceHooks() {
        VehicleLinks::radarVisibleDistance = radar;
        VehicleLinks::isSuperWeaponUse = superWeaponUse;
        VehicleLinks::superWeaponButtonInfo = buttonInfo;
        VehicleLinks::setLockProgress = lockProgress;
        GameData::battleGui = battleGui;
        VehicleController::isWindowOnScreen = window;
        VehicleController::simulateFireButtonReloading = reloading;
    }
    // A copy would leave the installed hooks pointing at the first object, and both destructors
    // would write the hooks back.
    GuidanceHooks(const GuidanceHooks&) = delete;
    GuidanceHooks& operator=(const GuidanceHooks&) = delete;

    bool isSuperWeaponUse = false;
    const ConsumableInfo* superWeaponShown = nullptr;
    // Empty until the plane first reports progress, which keeps "never told" apart from a reported
    // 0.
    std::optional<float> lockBar;
    int reloadShown = 0;

private:
    core::Hook<float()>::Function radar;
    core::Hook<bool()>::Function superWeaponUse;
    core::Hook<const ConsumableInfo*()>::Function buttonInfo;
    core::Hook<void(float)>::Function lockProgress;
    core::Hook<std::optional<GameData::SceneGui>()>::Function battleGui;
    core::Hook<bool()>::Function window;
    core::Hook<void(Type)>::Function reloading;
};

// One lock notice as it came over the bus, stamped with the frame in which the handler ran. A
// false `locked` means the lock was restarted or lost, a true one that it is complete.
struct Notice {
    int frame;
    int playerId;
    bool locked;
};

// The local player's own warplane at 150 m, flying north at 60 frames a second, with a gun on its nose and
// two missile rails under its wings; the enemies a test places around it are of the other team and carry a
// box on the enemies' layer. Pooled bullets and missiles are at hand; the lock notices are recorded.
class AircraftGuidanceUnderCloudDuelist : public ::testing::Test {
protected:
    // The order counts: hooks and handlers are in place before the plane spawns, since it takes
    // its radar range during the spawn, and the pools are stocked after it, since the bullets'
    // pool name is read from the plane's own shell info.
    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        GuidedMissileRecord();
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
        savedThrottle = FlightController::throttleValue.Get();
        FlightController::throttleValue = [] { return 0.0F; };
        savedEffects = AircraftController::updateEffects.Get();
        AircraftController::updateEffects = [](AircraftController&, float) {};
        savedVolume = Settings::battleSettingsSoundVolume.Get();
        Settings::battleSettingsSoundVolume = [] { return std::optional<float>{}; };
        // The whole set of aiming hooks is copied, so TearDown restores it with a single
        // assignment, whichever of them a test replaced.
        savedAiming = AimingHooks::Current();
        // The distance is held while the gunsight is shown and cleared when it is hidden, so an
        // empty value means no sight on the screen.
        AimingHooks::Current().showGunSightForWorld = [this](Vector3, float distance) {
            sightDistance = distance;
        };
        AimingHooks::Current().hideGunSight = [this] { sightDistance.reset(); };
        Dispatcher::Subscribe<EventId::SACLOSAimed>(
            Dispatcher::Handler<EventId::SACLOSAimed>([this](EventInfo_IB& info) {
                missileLocks.push_back({engine::Time::frameCount(), info.int1, info.bool1});
            }));
        Dispatcher::Subscribe<EventId::SuperWeaponAimed>(
            Dispatcher::Handler<EventId::SuperWeaponAimed>([this](EventInfo_IB& info) {
                superLocks.push_back({engine::Time::frameCount(), info.int1, info.bool1});
            }));
        Dispatcher::Subscribe<EventId::TargetAimed>(Dispatcher::Handler<EventId::TargetAimed>(
            [this](EventInfo_IIB& info) { aimed.push_back(info); }));
        // Counts requests to launch, not launches: a request that finds the missile reloading is
        // counted too.
        Dispatcher::Subscribe<EventId::SecondaryWeaponUsed>(
            Dispatcher::Handler<EventId::SecondaryWeaponUsed>([this](EventInfo_IIIV&) { ++launchesAsked; }));
        SpawnPlane();
        ASSERT_TRUE(plane->IsInitialized() && plane->IsAvailable()) << log.Text();
        // Shows that the radar hook was already answering when the plane worked out its range:
        // 1000 * 1000.
        ASSERT_EQ(plane->sqrMaxAimDistance, RADAR_DISTANCE * RADAR_DISTANCE);
        // As the battle's team assignment would.
        plane->ResetMasks(true);
        ASSERT_EQ(plane->GetAimingController(), nullptr) << "the warplane captures its targets itself";
        // The pools are filled under the very names the plane's weapons ask for, so a shot takes
        // one of these shells and shows up in Flying.
        bullets = Stock(t, templates, plane->primaryShellInfo.shellPrefabName, "Shell", 30);
        missiles =
            Stock(t, templates, GunShellInfo::GetShellInfoForType(Type::Missile_SACLOS).shellPrefabName,
                  "SACLOSMissile", 4);
        // Brings the colliders' poses into the physics scene, so that the first sight check of a
        // test meets them where they were placed.
        engine::Physics::SyncTransforms();
        // Frames have already run for the spawn and the stocking, and notices from them would
        // spoil the tests that count from an empty list.
        missileLocks.clear();
        superLocks.clear();
    }
    // The replaced hooks and the bus handlers capture this fixture, so neither may stay installed
    // once it is gone. That is why the dispatcher is reset here as well.
    void TearDown() override {
        VehicleController::controls = savedControls;
        FlightController::throttleValue = savedThrottle;
        AircraftController::updateEffects = savedEffects;
        Settings::battleSettingsSoundVolume = savedVolume;
        AimingHooks::Current() = savedAiming;
        GameData::nonConsumableInfos.live().reset();
        Dispatcher::ResetForTests();
        device.reset();
    }

    void SpawnPlane() {
        auto* object = engine::GameObject::Create("Plane");
        // Kept inactive while it is put together, so that body, gun point and rails are all there
        // when activation wakes the components.
        object->SetActive(false);
        object->SetLayer(engine::LayerMask::NameToLayer(Layer::PLAYER));
        object->transform()->SetPosition(Vector3(0, 150, 0));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(1001);
        object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 2, 8));
        plane = object->AddComponent<AircraftController>();
        plane->shipTransform = engine::GameObject::Create("Body", object->transform())->transform();
        plane->shootEffectPoints.emplace_back(Point("Gun", Vector3(0, 0, 5)));
        // The order of this list is the order of launching: index 0 is the left rail at x = -4,
        // index 1 the right one at x = 4. currentRocketLaunchPointIndex counts in it.
        for (const float x : {-4.0F, 4.0F})
            plane->rocketLaunchPoints.emplace_back(Point("Rail", Vector3(x, -1, 1)));
        object->SetActive(true);
        auto record = battle::testing::Record("Ann");
        record->speed = 400;
        record->rof = 60;
        // The view has to carry the player's data before OnPhotonInstantiate, which is handed
        // nothing but the view to read it from.
        view->SetInstantiationData(InstantiationDataPlayer::Create(record, 0, 8)->GetObjectArray());
        ASSERT_TRUE(plane->OnPhotonInstantiate({0, 0, view}));
        battle::testing::FinishSpawns(t);
    }
    // The point becomes a child of the plane, so `plane` must be set first. `at` is in the plane's
    // own axes and moves along with it.
    engine::Transform* Point(const char* name, Vector3 at) const {
        engine::Transform* point = engine::GameObject::Create(name, plane->transform())->transform();
        point->SetLocalPosition(at);
        return point;
    }

    // An enemy `distance` ahead of the plane and `yaw` degrees to the right of its nose.
    VehicleController* Enemy(int id, float yaw, float distance) {
        // The angle is turned from the world's north, which is also the nose's direction while the
        // plane flies north. From (0, 150, 0), a yaw of 90 and a distance of 300 give (300, 150,
        // 0); a negative yaw lies to the left.
        const Vector3 at =
            plane->transform()->position() + Quaternion::Euler(0, yaw, 0) * Vector3::forward() * distance;
        // The id is also the vehicle's key in the battle's table, so two enemies alive in one test
        // need different ids.
        VehicleController* enemy = battle::testing::OfflineVehicle(id, false, at, Layer::ENEMY);
        enemy->data->teamId = 1;
        enemy->gameObject()->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 4, 10));
        // Without this the new box would not be sure to be found by a cast made before the next
        // physics step.
        engine::Physics::SyncTransforms();
        return enemy;
    }
    // The plane has its target in sight and in range, and its lock has run its course.
    void LockedOn(VehicleController* enemy) {
        // The target has to come first, as the lock runs only with one. The second limit of 300
        // frames leaves room for the 240 that a full lock of 4 s needs.
        ASSERT_TRUE(t.TickUntil([&] { return plane->Target() == enemy; }, 5)) << log.Text();
        ASSERT_TRUE(t.TickUntil([&] { return plane->IsAimedSACLOSMissile(); }, 300));
        // Drops the notices of the restart and of the lock gained, so a test finds only what
        // happens afterwards.
        missileLocks.clear();
    }
    // Keeps the order of the stock, not the order of firing: the first entry is the first active
    // shell in the list, not necessarily the oldest shot.
    std::vector<Shell*> Flying(const std::vector<Shell*>& shells) const {
        std::vector<Shell*> flying;
        for (Shell* shell : shells)
            if (shell->gameObject()->activeSelf())
                flying.push_back(shell);
        return flying;
    }
    // Dereferences the weapon at once, so the plane must carry a guided missile, as it does after
    // SpawnPlane.
    Weapon& Missiles() const { return *plane->GetWeapon(Type::Missile_SACLOS); }

    // Declared first and therefore destroyed last, after the other members that live on the
    // engine, such as the device and the templates.
    engine::testing::TestEngine t{FRAME};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    GuidanceHooks hooks;
    core::Hook<VehicleControls*()>::Function savedControls;
    core::Hook<float()>::Function savedThrottle;
    core::Hook<void(AircraftController&, float)>::Function savedEffects;
    core::Hook<std::optional<float>()>::Function savedVolume;
    AimingHooks savedAiming;
    ScriptedControls hands;
    std::optional<float> sightDistance;
    std::vector<Notice> missileLocks;
    std::vector<Notice> superLocks;
    std::vector<EventInfo_IIB> aimed;
    int launchesAsked = 0;
    std::vector<std::unique_ptr<engine::Template>> templates;
    std::vector<Shell*> bullets;
    std::vector<Shell*> missiles;
    // Belongs to the scene, not to the fixture, so it is not deleted here.
    AircraftController* plane = nullptr;
};

TEST_F(AircraftGuidanceUnderCloudDuelist,
       OnlyAnEnemyInPlayInsideTheConeAndRangeAndNearerThanTheBestIsCaptured) {
    // `best` is the squared distance of the best target so far. The call reads it as the limit to
    // beat and overwrites it on a capture.
    struct Case {
        const char* what;
        float yaw;
        float distance;
        float best;
        bool friendly;
        bool inPlay;
        bool captured;
    };
    const float anyDistance = RADAR_DISTANCE * RADAR_DISTANCE;
    // The cases enclose the limits: 19 degrees passes on both sides and 21 does not; 1001 m
    // squared is 1,002,001, over the radar's 1,000,000; and 300 m squared is 90,000, not nearer
    // than a best of 299 * 299 = 89,401.
    for (const Case& c : {Case{"19 degrees off the shot axis", 19, 300, anyDistance, false, true, true},
                          Case{"21 degrees off", 21, 300, anyDistance, false, true, false},
                          Case{"to the left", -19, 300, anyDistance, false, true, true},
                          Case{"behind", 180, 300, anyDistance, false, true, false},
                          Case{"beyond the radar", 0, RADAR_DISTANCE + 1, anyDistance, false, true, false},
                          Case{"farther than the best", 0, 300, 299 * 299, false, true, false},
                          Case{"a friend", 0, 300, anyDistance, true, true, false},
                          Case{"out of play", 0, 300, anyDistance, false, false, false}}) {
        VehicleController* enemy = Enemy(5, c.yaw, c.distance);
        // The enemy stays on the other team. The clan name it shares with the plane is enough to
        // make it a friend.
        if (c.friendly) {
            enemy->data->clanName = "Wing";
            plane->data->clanName = "Wing";
        }
        enemy->SetIsAvailable(c.inPlay);
        float best = c.best;
        EXPECT_EQ(plane->TargetCanBeCaptured(enemy, best), c.captured) << c.what;
        // On a capture the limit becomes this enemy's squared distance, 90,000 at 300 m, so that a
        // search going on from here accepts nearer ones only. On a refusal it must be left as it
        // was.
        EXPECT_FLOAT_EQ(best, c.captured ? c.distance * c.distance : c.best)
            << c.what << ": the best distance";
        // Undoes the shared clan, so the next case does not start with a plane that has one.
        plane->data->clanName.clear();
        // Taken out of the table before the object is destroyed, so the table never holds a
        // vehicle that is gone, and id 5 is free for the next case.
        BattleController::AllVehicles()->erase(5);
        engine::Object::DestroyImmediate(enemy->gameObject());
        engine::Physics::SyncTransforms();
    }
    float best = anyDistance;
    EXPECT_FALSE(plane->TargetCanBeCaptured(plane, best)) << "itself";
    EXPECT_FALSE(plane->TargetCanBeCaptured(nullptr, best));
}

TEST_F(AircraftGuidanceUnderCloudDuelist, TheNearestEnemyIsCapturedButACurrentTargetIsKept) {
    // Both stand 5 degrees off the nose, one to each side, so distance alone decides between them.
    VehicleController* far = Enemy(3, -5, 300);
    VehicleController* near = Enemy(4, 5, 200);
    t.Tick();
    ASSERT_EQ(plane->Target(), near) << log.Text();
    EXPECT_EQ(plane->TargetPosition(), near->transform()->position());
    ASSERT_TRUE(sightDistance.has_value());
    EXPECT_NEAR(*sightDistance, 200, 0.5F) << "the gunsight over it, told its distance";
    // A single notice for a first capture: int1 is the player who aims, int2 the target, and bool1
    // tells taken from dropped.
    ASSERT_EQ(aimed.size(), 1u);
    EXPECT_EQ(aimed[0].int1, plane->PlayerId());
    EXPECT_EQ(aimed[0].int2, 4);
    EXPECT_TRUE(aimed[0].bool1);

    near->SetIsAvailable(false);
    t.Tick();
    ASSERT_EQ(plane->Target(), far) << "the other one once it is gone";
    // The nearer enemy is back in play, yet nearness counts only while a target is being chosen,
    // so no change and no notice may follow.
    near->SetIsAvailable(true);
    aimed.clear();
    t.Tick(5);
    EXPECT_EQ(plane->Target(), far) << "a current target stays the target";
    EXPECT_TRUE(aimed.empty());

    far->SetIsAvailable(false);
    t.Tick();
    EXPECT_EQ(plane->Target(), near);
    // The order matters to a listener that keeps one target: were the drop of player 3 told last,
    // it would wipe out the new target 4.
    ASSERT_EQ(aimed.size(), 2u) << "the old target dropped, then the new one taken";
    EXPECT_FALSE(aimed[0].bool1);
    EXPECT_EQ(aimed[0].int2, 3);
    EXPECT_TRUE(aimed[1].bool1);
    EXPECT_EQ(aimed[1].int2, 4);
}

TEST_F(AircraftGuidanceUnderCloudDuelist, AnEnemyBehindAWallIsNotCaptured) {
    auto* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(engine::LayerMask::NameToLayer(Layer::TERRAIN));
    // The box covers heights 120 to 180 and 30 m to each side, so it cuts the straight line at 150
    // m between the plane and the enemy 300 m ahead.
    wall->transform()->SetPosition(Vector3(0, 150, 100));
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(60, 60, 2));
    // Checks the premise first: if the plane's mask left out the terrain, the wall could not hide
    // anything and the test would prove nothing.
    ASSERT_NE(plane->HitMask() & engine::LayerMask::GetMask({Layer::TERRAIN}), 0) << "shots meet the terrain";
    VehicleController* enemy = Enemy(3, 0, 300);
    t.Tick(3);
    EXPECT_EQ(plane->Target(), nullptr);
    EXPECT_TRUE(aimed.empty());
    // At 400 m the wall covers heights 370 to 430, far above the line of sight, while the enemy
    // has not been touched.
    wall->transform()->SetPosition(Vector3(0, 400, 100));
    t.Tick(2);
    EXPECT_EQ(plane->Target(), enemy) << "in sight once the wall is out of the way";
}

TEST(AircraftLead, AimsWhereTheShellMeetsASteadyTargetOrLogsWhyItCannot) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    struct Case {
        const char* what;
        Vector3 velocity;
        Vector3 expected;
        const char* error;
    };
    // The shot is a velocity of length 500, or zero when nothing solves. A target coming straight
    // on needs no lead, it is just met sooner. One crossing at 600 needs more sideways speed than
    // the whole 500, and one leaving at 500 keeps its 100 m ahead for good.
    for (const Case& c :
         {Case{"standing", Vector3::zero(), Vector3(0, 0, 500), nullptr},
          Case{"coming on", Vector3(0, 0, -100), Vector3(0, 0, 500), nullptr},
          Case{"crossing at 600", Vector3(600, 0, 0), Vector3::zero(), "Shell isn't fast enough!"},
          Case{"flying away at 500", Vector3(0, 0, 500), Vector3::zero(), "Shell can't reach the target!"}}) {
        // Each case looks for its own error, so what the case before has logged must be gone.
        log.Clear();
        const Vector3 shot = AircraftController::CalculateShotDirection(Vector3(3, 150, 105), c.velocity,
                                                                        Vector3(3, 150, 5), 500);
        EXPECT_LT(Vector3::Distance(shot, c.expected), 0.01F) << c.what;
        if (c.error != nullptr)
            EXPECT_TRUE(log.Contains(engine::LogType::Error, c.error)) << c.what << log.Text();
        else
            EXPECT_FALSE(log.Contains(engine::LogType::Error, "Shell")) << c.what << log.Text();
    }
    // A crossing target at 300 is met a third of a second on: the shot leads it by 100.
    const Vector3 lead =
        AircraftController::CalculateShotDirection(Vector3(0, 0, 100), Vector3(300, 0, 0), Vector3(), 500);
    // The sideways part has to match the target's 300, which leaves sqrt(500 * 500 - 300 * 300) =
    // 400 forward. The 100 m ahead are then covered in 0.25 s, in which the target moves 75 m.
    EXPECT_NEAR(lead.magnitude(), 500, 0.01F);
    EXPECT_NEAR(lead.x / lead.z, 300.0F / 400.0F, 0.001F);
}

TEST_F(AircraftGuidanceUnderCloudDuelist, TheGunFiresByItselfWithLeadAndAlongItsBarrelWhenNoLeadSolves) {
    VehicleController* enemy = Enemy(3, 0, 100);
    t.Tick();
    ASSERT_EQ(plane->Target(), enemy);
    ASSERT_TRUE(plane->IsRequirePrimaryFire());
    ASSERT_TRUE(t.TickUntil([&] { return !Flying(bullets).empty(); }, 5)) << log.Text();
    Shell* first = Flying(bullets)[0];
    EXPECT_LT(Vector3::Angle(first->transform()->forward(), Vector3::forward()), 0.01F)
        << "at a standing enemy";

    // The lead is worked out from this velocity, so setting it is enough to change the next shot.
    enemy->correctVelocity = Vector3(100, 0, 0);
    const Vector3 onLead = plane->GetLocalShotDirection(*plane->shootEffectPoints[0], *first);
    EXPECT_GT(onLead.x, 0) << "ahead of the enemy's way";
    EXPECT_NEAR(onLead.magnitude(), 500, 0.01F);

    // Faster across than the bullet's 500, so no lead exists. The gun must still fire, now
    // straight along its barrel.
    enemy->correctVelocity = Vector3(600, 0, 0);
    // Bullets wait at the origin until fired: a fresh one flies from elsewhere.
    std::vector<Shell*> fired;
    // Flying alone would miss a bullet that has been fired and is idle again. Its position gives
    // it away, since the stock was created at the origin.
    for (Shell* bullet : bullets)
        if (bullet->transform()->position() != Vector3::zero())
            fired.push_back(bullet);
    Shell* fresh = nullptr;
    ASSERT_TRUE(t.TickUntil(
        [&] {
            for (Shell* bullet : Flying(bullets))
                if (std::find(fired.begin(), fired.end(), bullet) == fired.end())
                    fresh = bullet;
            return fresh != nullptr;
        },
        90))
        << log.Text();
    // Shows that the lead was tried and failed for this shot, so the straight flight checked next
    // is the fallback and not a lead that happens to be zero.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Shell isn't fast enough!"));
    EXPECT_LT(Vector3::Angle(fresh->transform()->forward(), plane->shootEffectPoints[0]->forward()), 0.01F)
        << "without a lead along the gun";
}

TEST_F(AircraftGuidanceUnderCloudDuelist, TheLockTakesItsDurationAndIsToldOnceCompleteThenLostWithTheTarget) {
    ASSERT_FLOAT_EQ(plane->MissileAimingDuration(), 4);
    VehicleController* enemy = Enemy(3, 0, 300);
    t.Tick();
    ASSERT_EQ(plane->Target(), enemy);
    const int captured = engine::Time::frameCount();
    ASSERT_FALSE(missileLocks.empty());
    EXPECT_FALSE(missileLocks.front().locked) << "a new target restarts the lock";
    // The comparison is exact, so the progress has to stop at 1 and may not run past it.
    ASSERT_TRUE(t.TickUntil([&] { return plane->MissileAimProgress == 1; }, 300));
    const int full = engine::Time::frameCount();
    EXPECT_NEAR(full - captured, 240, 2) << "4 s of 60 frames";
    EXPECT_EQ(hooks.lockBar, 1.0F);
    // Half a second more with the lock full, in which a notice repeated in each frame would show
    // up in the count below.
    t.Tick(30);
    std::vector<Notice> complete;
    for (const Notice& notice : missileLocks)
        if (notice.locked)
            complete.push_back(notice);
    ASSERT_EQ(complete.size(), 1u) << "told once";
    // The progress reaches 1 in one frame and the notice goes out in the next one, so the HUD's
    // bar is full before listeners hear of the lock.
    EXPECT_EQ(complete[0].frame, full + 1) << "in the frame after";
    EXPECT_EQ(complete[0].playerId, plane->PlayerId());
    EXPECT_TRUE(plane->IsAimedSACLOSMissile()) << "a complete lock stays";

    missileLocks.clear();
    enemy->SetIsAvailable(false);
    t.Tick();
    EXPECT_EQ(plane->Target(), nullptr);
    EXPECT_EQ(plane->MissileAimProgress, 0);
    EXPECT_EQ(hooks.lockBar, 0.0F);
    ASSERT_EQ(missileLocks.size(), 1u);
    EXPECT_FALSE(missileLocks[0].locked);
    // Longer than the 240 frames of a full lock, so progress running without a target would have
    // been seen.
    t.Tick(300);
    EXPECT_EQ(plane->MissileAimProgress, 0) << "no lock without a target";
}

TEST_F(AircraftGuidanceUnderCloudDuelist, ALaunchAskedWhileTheMissileReloadsIsAskedAgainUntilItFlies) {
    VehicleController* enemy = Enemy(3, 0, 300);
    ASSERT_NO_FATAL_FAILURE(LockedOn(enemy));
    // Starts the reload without a launch, so the lock is complete while the missile is not ready.
    Missiles().RegisterShot();
    plane->continuousFire = true;
    hands.Press("Fire Primary");
    t.Tick(6);
    // Six frames were run. One is allowed to pass before the pressed button takes effect.
    EXPECT_GE(launchesAsked, 5) << "asked in every frame the button is held";
    EXPECT_TRUE(Flying(missiles).empty()) << "but not launched on a missile still reloading";
    EXPECT_EQ(plane->currentRocketLaunchPointIndex, 0);
    EXPECT_TRUE(plane->IsAimedSACLOSMissile()) << "the lock stays";
    // The button shows a reload for a launch that took place, not for a request that was refused.
    EXPECT_EQ(hooks.reloadShown, 0);

    // The plane picks the finished reload up in its own frame step, and the repeated request then
    // succeeds, hence a few frames of waiting. The button is still held.
    Missiles().InstantReload();
    ASSERT_TRUE(t.TickUntil([&] { return !Flying(missiles).empty(); }, 3)) << log.Text();
    ASSERT_EQ(Flying(missiles).size(), 1u);
    Shell* missile = Flying(missiles)[0];
    EXPECT_EQ(missile->Target(), enemy);
    EXPECT_EQ(missile->ShellType(), Type::Missile_SACLOS);
    EXPECT_FLOAT_EQ(missile->maxDistance, 1000) << "the catalogue's guided missile";
    // The missile adds its own 100 to the plane's speed, taken without its sign.
    EXPECT_FLOAT_EQ(missile->OwnerSpeed(), std::fabs(plane->currentSpeed) + 100);
    EXPECT_EQ(plane->currentRocketLaunchPointIndex, 1);
    EXPECT_FALSE(Missiles().IsReloaded());
    EXPECT_EQ(hooks.reloadShown, 1) << "the fire button shows the reload";
    // At most 3 frames have passed since the launch, and 3 of 240 is about 0.013, well below the
    // limit.
    EXPECT_LT(plane->MissileAimProgress, 0.1F) << "the launch restarted the lock";
    ASSERT_FALSE(missileLocks.empty());
    EXPECT_FALSE(missileLocks.back().locked);
    const int asked = launchesAsked;
    // The button stays down, but 10 frames fill only about 0.04 of the new lock, so a further
    // request would mean that the lock is not asked for.
    t.Tick(10);
    EXPECT_EQ(launchesAsked, asked) << "no more asks without a lock";
}

TEST_F(AircraftGuidanceUnderCloudDuelist, ASuperWeaponWithoutItsLayerLocksInTheFirstFrame) {
    hooks.isSuperWeaponUse = true;
    // With no consumable shown the duration is a tiny remainder and not zero. It is shorter than a
    // frame of 1/60 s, so one frame fills the lock.
    EXPECT_FLOAT_EQ(plane->SuperWeaponAimingDuration(), 0.001F);
    core::JsonNode record;
    std::string error;
    ASSERT_TRUE(core::ParseJson(R"({"id": 20, "item": {"enabled": true, "captureTime": 2}})", record, error))
        << error;
    const ConsumableInfo shown(record);
    ASSERT_FLOAT_EQ(shown.captureTime, 2);
    hooks.superWeaponShown = &shown;
    EXPECT_FLOAT_EQ(plane->SuperWeaponAimingDuration(), 2.001F) << "the button's consumable's capture time";
    // The hook hands out a pointer to a local object. Clearing it also brings the duration back to
    // 0.001 for the lock that follows.
    hooks.superWeaponShown = nullptr;

    VehicleController* enemy = Enemy(3, 0, 300);
    t.Tick();
    ASSERT_EQ(plane->Target(), enemy);
    const int captured = engine::Time::frameCount();
    t.Tick(3);
    EXPECT_TRUE(plane->IsSuperWeaponAimed());
    // The restart at the capture and the completion one frame later. The two further frames add
    // nothing.
    ASSERT_EQ(superLocks.size(), 2u);
    EXPECT_FALSE(superLocks[0].locked);
    EXPECT_TRUE(superLocks[1].locked);
    EXPECT_EQ(superLocks[1].frame, captured + 1);
    // While the super weapon is in use its lock takes the place of the missiles' own, which gives
    // neither progress nor notices.
    EXPECT_EQ(plane->MissileAimProgress, 0) << "the missiles' lock does not run";
    EXPECT_TRUE(missileLocks.empty());
}

// Three clients in one room, each with its copy of Ann's warplane (player 1, owned by actor 1) with two
// missile rails, an enemy (player 7) 300 m ahead, the catalogue's guided missile and missiles in its pool.
class AircraftLaunchAcrossClientsUnderCloudDuelist : public ::testing::Test {
protected:
    // The player numbers as the launch events carry them, the shooter first and the target third.
    static constexpr int ANN = 1;
    static constexpr int ENEMY = 7;

    // The launch handler is subscribed at spawn; these copies are made by hand.
    class Plane : public AircraftController {
    public:
        using AircraftController::SubscribeGuidance;
    };
    // What one client owns. Container and room sit behind pointers, so they keep their addresses
    // when the Device is moved into the vector after the bundles have been started on its
    // container. Plane, enemy and missiles belong to that client's scene.
    struct Device {
        std::unique_ptr<engine::di::Container> container;
        std::unique_ptr<battle::testing::RoomDevice> room;
        Plane* plane = nullptr;
        VehicleController* enemy = nullptr;
        std::vector<Shell*> missiles;
    };

    engine::testing::LogCapture log;
    engine::rooms::RoomServer server;
    // Steps the clients together. As(i, f) runs f in the world of client i and returns its result,
    // so anything touching a plane, a pool or the bus goes through it.
    engine::testing::Lockstep clients{FRAME};
    GuidanceHooks hooks;
    std::vector<Device> devices;
    std::unique_ptr<engine::Template> missileTemplate;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        std::vector<std::shared_ptr<AssetBundles::AssetBundleLoadOperation>> bundles;
        for (int i = 0; i < 3; ++i) {
            clients.Add();
            Device device;
            device.container = std::make_unique<engine::di::Container>();
            bundles.push_back(battle::testing::StartBundles(*device.container));
            device.room = std::make_unique<battle::testing::RoomDevice>(server);
            device.room->client.ServiceEveryFrame();
            devices.push_back(std::move(device));
        }
        ASSERT_TRUE(clients.TickUntil(
            [&] { return bundles[0]->IsDone() && bundles[1]->IsDone() && bundles[2]->IsDone(); }, 10));
        // Client 0 makes the room and so comes in first, as actor 1, the owner of Ann's plane. The
        // others can join only once the room exists.
        clients.As(0, [&] { ASSERT_TRUE(Room(0).CreateRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return Room(0).InRoom(); }));
        // One after the other, each waiting until it is in, so the actor numbers follow the
        // clients' indices.
        for (std::size_t i = 1; i < devices.size(); ++i) {
            clients.As(i, [&] { ASSERT_TRUE(Room(i).JoinRoom("battle")); });
            ASSERT_TRUE(clients.TickUntil([&] { return clients.As(i, [&] { return Room(i).InRoom(); }); }));
        }
        missileTemplate = engine::Template::Parse(
            Name(),
            R"({"name": ")" + Name() +
                R"(", "components": [{"type": "SACLOSMissile", "fields": {"speed": 100, "maxDistance": 1000}}]})");
        for (std::size_t i = 0; i < devices.size(); ++i)
            clients.As(i, [&] { Make(devices[i]); });
        // Make has only asked for a shell. These frames let the request end, which leaves the pool
        // that the next step checks for and fills.
        clients.Tick(12);
        for (std::size_t i = 0; i < devices.size(); ++i)
            clients.As(i, [&] {
                ASSERT_NE(ShellPoolManager::Pool(Name()), nullptr);
                for (int k = 0; k < 4; ++k) {
                    engine::GameObject* object =
                        engine::Instantiate(missileTemplate.get(), Vector3(), Quaternion::identity());
                    object->SetActive(false);
                    Shell* shell = object->GetComponent<Shell>();
                    shell->shellName = Name();
                    ShellPoolManager::ReturnToPool(*shell);
                    devices[i].missiles.push_back(shell);
                }
            });
    }
    void TearDown() override {
        // The test comes before the decrement, so the unsigned index runs 2, 1, 0 and stops.
        // Client 0, which made the room, leaves last.
        for (std::size_t i = devices.size(); i-- > 0;)
            clients.As(i, [&] {
                GameData::nonConsumableInfos.live().reset();
                Dispatcher::ResetForTests();
                devices[i].room.reset();
            });
    }

    engine::rooms::RoomClient& Room(std::size_t i) { return devices[i].room->client; }
    // Taken from the same shell info as the plane's launch, so the stocked missiles are the ones a
    // launch will find.
    static std::string Name() {
        return GunShellInfo::GetShellInfoForType(Type::Missile_SACLOS).shellPrefabName;
    }

    void Make(Device& device) {
        GuidedMissileRecord();
        // A table of this client's own, made before the enemy that goes into it. A launch event
        // names its target by number.
        BattleRegistry::Current().allVehicles.emplace();
        device.enemy = battle::testing::OfflineVehicle(ENEMY, false, Vector3(0, 0, 300));
        engine::GameObject* object = engine::GameObject::Create("Plane_1");
        // The same view id on the three clients makes these objects copies of one networked plane.
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(1001);
        device.plane = object->AddComponent<Plane>();
        device.plane->data = std::make_shared<TankData>();
        device.plane->data->playerId = ANN;
        device.plane->SetIsAvailable(true);
        // The rails are 20 m apart, so LatestFrom can tell with a tolerance of 1 m which one a
        // missile has left.
        for (const float x : {-10.0F, 10.0F}) {
            engine::Transform* rail = engine::GameObject::Create("Rail", object->transform())->transform();
            rail->SetLocalPosition(Vector3(x, 0, 1));
            device.plane->rocketLaunchPoints.emplace_back(rail);
        }
        device.plane->weapons.emplace(Type::Missile_SACLOS, Weapon(*device.plane, Type::Missile_SACLOS));
        device.plane->SubscribeGuidance(true);
        // Makes the pool; its template is not in this title's content.
        ShellPoolManager::GetShell(Name(), [](Shell*) {});
    }
    // Each copy consults its own rack before launching, so loading the owner's alone would leave
    // the other two silent.
    void ReloadEverywhere() {
        for (std::size_t i = 0; i < devices.size(); ++i)
            clients.As(i, [&] {
                // These copies have no frame step of their own to take the reload in.
                Weapon* rack = devices[i].plane->GetWeapon(Type::Missile_SACLOS);
                rack->InstantReload();
                rack->UpdateReloadingProgress();
            });
    }
    // The values are, in order, the shooting player, the shell type, the target player and the aim
    // point relative to the target. The 3 frames give the event time to reach the other clients.
    void Send(std::size_t client, EventInfo_IIIV info) {
        clients.As(client, [&] {
            Dispatcher::Send<EventId::SecondaryWeaponUsed>(info, Dispatcher::EventTargetType::ToAll);
        });
        clients.Tick(3);
    }
    // Each client's missiles in flight, and how far each lies sideways from the rail at `x`.
    std::vector<std::size_t> Flying() {
        // The result is in client order, so {1, 1, 1} means one missile in flight on each of them.
        std::vector<std::size_t> flying;
        for (std::size_t i = 0; i < devices.size(); ++i)
            flying.push_back(clients.As(i, [&] {
                std::size_t n = 0;
                for (Shell* missile : devices[i].missiles)
                    n += missile->gameObject()->activeSelf() ? 1 : 0;
                return n;
            }));
        return flying;
    }
    bool LatestFrom(std::size_t i, float x) {
        return clients.As(i, [&] {
            // Searches the stock from its end and judges the first active missile it meets. With
            // two in flight that is the later launch only if the pool hands the missiles out in
            // the order they were stocked.
            for (auto it = devices[i].missiles.rbegin(); it != devices[i].missiles.rend(); ++it)
                if ((*it)->gameObject()->activeSelf())
                    return std::fabs((*it)->transform()->position().x - x) < 1;
            return false;
        });
    }
};

TEST_F(AircraftLaunchAcrossClientsUnderCloudDuelist, EveryCopyLaunchesItsOwnMissileFromItsNextRail) {
    ReloadEverywhere();
    // The owner alone pulls the trigger. Clients 1 and 2 are given no target and must launch from
    // what they are told.
    clients.As(0, [&] {
        Plane* plane = devices[0].plane;
        plane->SetTarget(devices[0].enemy);
        plane->SetTargetPosition(devices[0].enemy->transform()->position());
        plane->SetAimPoint(
            VehicleController::AimPointInfo(devices[0].enemy->transform()->position(), devices[0].enemy));
        plane->UseSecondaryWeapon(Type::Missile_SACLOS);
    });
    clients.Tick(3);
    ASSERT_EQ(Flying(), (std::vector<std::size_t>{1, 1, 1})) << log.Text();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        EXPECT_TRUE(LatestFrom(i, -10)) << "client " << i << ": the first rail";
        clients.As(i, [&] {
            EXPECT_EQ(devices[i].plane->currentRocketLaunchPointIndex, 1) << i;
            EXPECT_FALSE(devices[i].plane->GetWeapon(Type::Missile_SACLOS)->IsReloaded()) << i;
        });
    }
    // No reload has been made since the first launch, so the refusal comes from the racks; the
    // same event goes through after ReloadEverywhere below.
    Send(0, EventInfo_IIIV(ANN, static_cast<int>(Type::Missile_SACLOS), ENEMY, Vector3()));
    EXPECT_EQ(Flying(), (std::vector<std::size_t>{1, 1, 1})) << "a second launch waits for the reload";

    ReloadEverywhere();
    Send(0, EventInfo_IIIV(ANN, static_cast<int>(Type::Missile_SACLOS), ENEMY, Vector3()));
    // Two each, because the first missiles are still in flight.
    ASSERT_EQ(Flying(), (std::vector<std::size_t>{2, 2, 2})) << log.Text();
    for (std::size_t i = 0; i < devices.size(); ++i)
        EXPECT_TRUE(LatestFrom(i, 10)) << "client " << i << ": then the second rail";
}

TEST_F(AircraftLaunchAcrossClientsUnderCloudDuelist,
       ALaunchToldByAnotherThanTheOwnerOrOffItsTargetIsIgnored) {
    // With all racks loaded, a launch that fails to appear has been refused for the event's sake
    // and not for a reload.
    ReloadEverywhere();
    const int missile = static_cast<int>(Type::Missile_SACLOS);
    // Sent by client 1 in Ann's name: what counts is who sent the event, not the player number
    // written in it.
    Send(1, EventInfo_IIIV(ANN, missile, ENEMY, Vector3()));
    EXPECT_EQ(Flying(), (std::vector<std::size_t>{0, 0, 0})) << "Bob may not launch Ann's missiles";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "not its owner 1, is ignored")) << log.Text();
    // A comparison with NaN is false, so a check written as "farther than the limit" would let
    // such a point pass.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One thing is wrong in each: an unknown target 55, a point that is not a number, a point 50 m
    // off the target, an unknown shell type 99, and a known type that is no guided missile.
    for (const EventInfo_IIIV& bad :
         {EventInfo_IIIV(ANN, missile, 55, Vector3()),
          EventInfo_IIIV(ANN, missile, ENEMY, Vector3(nan, 0, 0)),
          EventInfo_IIIV(ANN, missile, ENEMY, Vector3(0, 0, 50)), EventInfo_IIIV(ANN, 99, ENEMY, Vector3()),
          EventInfo_IIIV(ANN, static_cast<int>(Type::Landmine), ENEMY, Vector3())})
        Send(0, bad);
    EXPECT_EQ(Flying(), (std::vector<std::size_t>{0, 0, 0}));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "an unusable point is ignored")) << log.Text();
    // The event is well formed but names player 2, and the only plane here is that of player 1.
    Send(0, EventInfo_IIIV(2, missile, ENEMY, Vector3()));
    EXPECT_EQ(Flying(), (std::vector<std::size_t>{0, 0, 0})) << "another plane's launch";
    // About 0.7 m off the target's centre, which still counts as on it. It also shows that the
    // refused events did not use up the loaded missiles, as nothing was reloaded in between.
    Send(0, EventInfo_IIIV(ANN, missile, ENEMY, Vector3(0.5F, 0.5F, 0)));
    EXPECT_EQ(Flying(), (std::vector<std::size_t>{1, 1, 1})) << "a point on the target";
}

}  // namespace
