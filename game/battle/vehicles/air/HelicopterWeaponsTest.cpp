/*
 * Flies helicopters in a simulated engine and checks their gun, missiles, flares, target capture,
 * threat warnings, damage effects and crash. Tests drive them with scripted controls, ticks and
 * events sent in another actor's name, then read the recorded events and the shell pools. The
 * pools are stocked with known counts, so a drop in idle shells is the proof of a launch. The
 * first fixture runs one client and imitates the other players, while the second runs three
 * clients on one room server. Both replace process-wide hooks in SetUp and put the saved ones back
 * in TearDown, because the hooks outlive a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/audio/AudioSource.h"
#include "engine/di/Container.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/VehicleWeapons.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/battle/vehicles/weapons/GuidedItemTestSupport.h"
#include "game/battle/vehicles/weapons/ItemRoomTestSupport.h"
#include "game/battle/vehicles/weapons/SACLOSMissile.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using namespace battle::testing;
using engine::Quaternion;
using engine::Vector3;
using Type = GunShellInfo::ShellType;
using engine::rooms::Array;

// Seconds per tick: 50 ticks make one second, which is where the limit in Captured comes from.
constexpr float STEP = 0.02F;
constexpr float HEIGHT = 150;

// Shells that stay near where they are launched (a copy adds its last known speed), so that a test sees
// where each left from and counts them out of the pool.
constexpr char RESTING_SHELL[] =
    R"({"components": [{"type": "Shell", "fields": {"speed": 0, "maxDistance": 100000}}]})";
constexpr char MISSILE[] = R"({"components": [{"type": "SACLOSMissileRQ", "fields": {"speed": 0}}]})";

// Fills the client's pool of a shell template with idle shells; the helicopter titles' shells are not in the
// test bundles.
void Stock(const std::string& name, const char* json, int count,
           std::vector<std::unique_ptr<engine::Template>>& templates) {
    // The caller's vector owns the template. The shells below are made from its last element, the
    // one just parsed.
    templates.push_back(engine::Template::Parse(name, json));
    ShellPoolManager::PreloadShells();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = engine::Instantiate(templates.back().get());
        object->SetActive(false);
        Shell* shell = object->GetComponent<Shell>();
        // Set by hand before the return, because ReturnToPool gets the shell alone and FlaresAt
        // later recognises flares by this name.
        shell->shellName = name;
        ShellPoolManager::ReturnToPool(*shell);
    }
}

void StockAll(std::vector<std::unique_ptr<engine::Template>>& templates) {
    // ShotsOn subtracts the idle shells from this same 40, so the two numbers have to change
    // together.
    Stock("Shell_1", RESTING_SHELL, 40, templates);
    Stock("Shell_Flare", RESTING_SHELL, 10, templates);
    Stock("Shell_SACLOSMissile", MISSILE, 10, templates);
}

std::size_t Idle(const char* name) {
    const ShellPool* pool = ShellPoolManager::Pool(name);
    // A pool that does not exist counts as empty, so a test can ask for any name.
    return pool != nullptr ? pool->IdleCount() : 0;
}

// A helicopter of the view's owner facing +z, spawned as the battle spawns one: a gun point, two missile
// points and a flare point under its body, and a hull of 6 x 3 x 10 m that its gun fires from outside.
HelicopterController* SpawnHelicopter(const std::string& name, int viewId, Vector3 at, int team) {
    auto* object = engine::GameObject::Create(name);
    // The object stays inactive until its components, points and sounds are in place, so
    // activation meets a complete helicopter.
    object->SetActive(false);
    object->SetLayer(engine::LayerMask::NameToLayer(team == 0 ? "Player" : "Enemy"));
    object->transform()->SetPosition(at);
    auto* view = object->AddComponent<engine::rooms::NetworkView>();
    view->SetViewID(viewId);
    // Without this, physics would pull the helicopter down from the height at which the tests
    // compare positions.
    object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(6, 3, 10));
    auto* helicopter = object->AddComponent<HelicopterController>();
    // Makes a child at a local offset, so the launch points move and turn with the helicopter.
    // Half of the 10 m hull is 5 m, so the gun at z = 7 clears the nose by 2 m.
    const auto point = [&](const char* child, Vector3 local) {
        engine::Transform* made = engine::GameObject::Create(child, object->transform())->transform();
        made->SetLocalPosition(local);
        return made;
    };
    point("ShotPoint", Vector3(0, 0, 5));
    helicopter->shootEffectPoints.emplace_back(point("Gun", Vector3(0, -1, 7)));
    helicopter->rocketLaunchPoints.emplace_back(point("RocketLeft", Vector3(-2, -1, 2)));
    helicopter->rocketLaunchPoints.emplace_back(point("RocketRight", Vector3(2, -1, 2)));
    helicopter->flareLaunchPoint = point("Flares", Vector3(0, -1, -4));
    // One clip serves for both sounds: the tests ask whether the threat sound plays, not which
    // clip it is.
    helicopter->rocketThreatSound = engine::DataAssets::Load<engine::AudioClip>("Velmora/Sounds/TankReload");
    helicopter->shootingSound = helicopter->rocketThreatSound;
    object->SetActive(true);
    auto record = Record(name, team);
    // These figures have to be set before the instantiation data is built from the record a few
    // lines below.
    record->speed = 100;
    record->rof = 60;
    record->flareRof = 600;
    record->attack = 100;
    record->rocketAttack = 10;
    record->takenDamageRatio = 1;
    view->SetInstantiationData(InstantiationDataPlayer::Create(record, 0, 8)->GetObjectArray());
    // The spawn callback is called by hand with the view. EXPECT is used because gtest's fatal
    // ASSERT macros work only in functions that return void, and this one returns the helicopter.
    EXPECT_TRUE(helicopter->OnPhotonInstantiate({0, 0, view}));
    return helicopter;
}

// One client alone in a room: the local player's own helicopter (player 1) at 150 m, facing +z, and other
// players' copies where tests put them; the radar sees 100 m, so capture reaches 400 m. Every event the
// helicopter sends is recorded.
class HelicopterWeaponsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(StartBattleInRoom(t, container, server, device, controller));
        StockAll(templates);
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
        savedRadar = VehicleLinks::radarVisibleDistance.Get();
        VehicleLinks::radarVisibleDistance = [] { return 100.0F; };
        ProfileInfo::isAutoShooting = false;
        Record<EventId::StartBurstAimedFire>(starts);
        Record<EventId::StopBurstAimedFire>(stops);
        Record<EventId::SecondaryWeaponUsed>(used);
        Record<EventId::SecondaryWeaponUsedHL>(launches);
        Record<EventId::MissileThreat>(threatNotices);
        Record<EventId::FlareLaunchRequired>(flareNotices);
        Record<EventId::HelicopterKilled>(shotDown);
        mine = SpawnHelicopter("Ann", 1001, Vector3(0, HEIGHT, 0), 0);
        FinishSpawns(t);
        ASSERT_TRUE(mine->IsInitialized() && mine->IsAvailable() && mine->IsMain()) << log.Text();
        controller->SetMainVehicle(mine);
        mine->ResetMasks(true);
        // The recorders are subscribed before the spawn, so whatever the spawn sent is dropped
        // here and each test begins with empty lists.
        Clear();
    }
    void TearDown() override {
        // The scripted hook captures this fixture, so it has to be replaced before the fixture is
        // destroyed.
        VehicleController::controls = savedControls;
        VehicleLinks::radarVisibleDistance = savedRadar;
        ProfileInfo::isAutoShooting = false;
        GameData::consumableInfos.live().reset();
        // The recording handlers hold references to the fixture's vectors, so the dispatcher is
        // reset while those vectors still exist.
        Dispatcher::ResetForTests();
        // Released by hand, because plain member destruction runs in reverse order and would
        // destroy the lists and the scripted controls, declared after the device, before it.
        device.reset();
    }
    // The payload type follows from the event id, so a list of the wrong type does not compile.
    // The handler keeps a reference to `into` and appends a copy of each event. SpawnHelicopter's
    // Record(name, team) is a different, free function.
    template <EventId id, class Info = EventInfoOf<id>>
    void Record(std::vector<Info>& into) {
        Dispatcher::Subscribe<id>(Dispatcher::Handler<id>([&into](Info& info) { into.push_back(info); }));
    }
    void Clear() {
        starts.clear();
        stops.clear();
        used.clear();
        launches.clear();
        threatNotices.clear();
        flareNotices.clear();
        shotDown.clear();
    }

    // Another player's helicopter (of Ann's clan when friendly), in play where it stands.
    HelicopterController* Other(int playerId, Vector3 at, bool friendly = false) {
        // View ids follow the pattern of Ann's 1001: player 2 gets 2001 and player 3 gets 3001. A
        // friend joins her team 0, and below they also share a clan name.
        HelicopterController* other =
            SpawnHelicopter("Other" + std::to_string(playerId), playerId * 1000 + 1, at, friendly ? 0 : 1);
        FinishSpawns(t);
        StreamInPlay(*other);
        t.Tick();
        EXPECT_TRUE(other->IsAvailable() && !other->IsMine()) << log.Text();
        if (friendly)
            mine->data->clanName = other->data->clanName = "Crew";
        // Held where a test puts it: no stream moves it.
        other->SetEnabled(false);
        return other;
    }
    // Ticks until the helicopter has captured `target`; false when it does not within a second.
    bool Captured(HelicopterController* target) {
        // Ticks at least until the target matches, so a test can move a helicopter and then wait
        // for the capture to follow.
        return t.TickUntil([&] { return mine->Target() == target; }, 50);
    }
    // Flares resting at the point.
    static int FlaresAt(Vector3 point) {
        // A centimetre of tolerance is enough because the stocked flares have a speed of 0 of
        // their own and stay about where they were launched.
        int count = 0;
        for (Shell* shell : engine::FindObjectsOfType<Shell>())
            if (shell->shellName == "Shell_Flare" &&
                Vector3::Distance(shell->transform()->position(), point) < 0.01F)
                ++count;
        return count;
    }
    // The order of the items matters, as the tests read them by index: player, shell kind, target,
    // consumable, added speed, shell id, time. The -1 in fourth place says that no consumable was
    // spent.
    std::shared_ptr<EventInfo_U> Launch(int playerId, Type type, int targetId, int shellId) {
        return std::make_shared<EventInfo_U>(Array{playerId, static_cast<int>(type), targetId, -1, 10.0F,
                                                   shellId, device->client.ServiceTime()});
    }
    // Keeps just the on/off value of each notice, so a test can compare the whole sequence and
    // catch a repeated or missing notice as well as a wrong last one.
    static std::vector<bool> Flags(const std::vector<EventInfo_B>& notices) {
        std::vector<bool> flags;
        for (const EventInfo_B& notice : notices)
            flags.push_back(notice.bool1);
        return flags;
    }
    // The missile `shellId` of `shooter` at `victim` as the shooter's client tells it.
    void MissileState(bool active, int shellId, int victim = 1, int shooter = 2) {
        // The shooter is also the sending actor, so by default Bob's client reports his own
        // missile flying at Ann. A test that needs a different sender builds the event itself.
        FromActor(shooter, EventId::ShellStateChanged,
                  std::make_shared<EventInfo_BIIII>(active, victim, shooter,
                                                    static_cast<int>(Type::Missile_SACLOS), shellId));
    }

    // Declared first and so destroyed last, after the container, the server and the device that
    // work within it.
    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<RoomDevice> device;
    BattleController* controller = nullptr;
    ShipHooksAnswerNone hooks;
    std::vector<std::unique_ptr<engine::Template>> templates;
    core::Hook<VehicleControls*()>::Function savedControls;
    core::Hook<float()>::Function savedRadar;
    ScriptedControls hands;
    HelicopterController* mine = nullptr;
    std::vector<EventInfo_III> starts;
    std::vector<EventInfo_III> stops;
    std::vector<EventInfo_IIIV> used;
    std::vector<EventInfo_U> launches;
    std::vector<EventInfo_B> threatNotices;
    std::vector<EventInfo_B> flareNotices;
    std::vector<EventInfo_IIV> shotDown;
};

// Adds nothing to the fixture; it gives the tests below their suite name.
class HelicopterWeaponsUnderRotorQuarrel : public HelicopterWeaponsFixture {};

TEST_F(HelicopterWeaponsUnderRotorQuarrel, HoldingFireOnACapturedTargetShootsAndLaunchesInOneFrame) {
    HelicopterController* bob = Other(2, Vector3(0, HEIGHT, 100));
    ASSERT_TRUE(Captured(bob)) << log.Text();
    ASSERT_TRUE(mine->IsMissileReady());
    Clear();
    // Taken before the button is pressed, so that one idle missile fewer afterwards shows the
    // launch took its shell from the pool.
    const std::size_t missiles = Idle("Shell_SACLOSMissile");
    hands.Press("Fire Primary");
    ASSERT_TRUE(t.TickUntil([&] { return !starts.empty(); }, 5));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].int1, 1);
    EXPECT_EQ(starts[0].int3, 2) << "the gun's victim";
    ASSERT_EQ(launches.size(), 1u) << "the missile left in the same frame";
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].int2, static_cast<int>(Type::Missile_SACLOS));
    EXPECT_EQ(used[0].int3, 2);
    EXPECT_EQ(launches[0][5].AsInt(), 121) << "player 1, guided missile, first launch";
    EXPECT_EQ(Idle("Shell_SACLOSMissile"), missiles - 1);
    EXPECT_FALSE(mine->IsMissileReady()) << "the launch is registered on the missile";

    // The gun goes on at its rate, one announcement per shot and an end between shots.
    t.TickSeconds(0.5);
    // At ten shots a second, half a second adds about five to the first one. The range of 4 to 6
    // leaves room for the rounding of shots to ticks.
    EXPECT_GE(starts.size(), 4u);
    EXPECT_LE(starts.size(), 6u);
    // The end of the latest shot may not have been sent yet, so the ends may trail the starts by
    // one.
    EXPECT_GE(stops.size(), starts.size() - 1);
    EXPECT_EQ(launches.size(), 1u) << "the missile reloads for a second";
}

TEST_F(HelicopterWeaponsUnderRotorQuarrel, AutomaticShootingFiresOnlyAtACapturedTarget) {
    ProfileInfo::isAutoShooting = true;
    t.TickSeconds(0.3);
    EXPECT_TRUE(starts.empty()) << "nothing to shoot at";
    HelicopterController* bob = Other(2, Vector3(0, HEIGHT, 100));
    ASSERT_TRUE(Captured(bob));
    t.TickSeconds(0.3);
    EXPECT_FALSE(starts.empty()) << "no button held";
    EXPECT_TRUE(launches.empty()) << "the missile waits for the button";
    // Ann faces +z, so z = -100 is straight behind her. The distance is unchanged, which leaves
    // the direction as the reason for losing the target.
    bob->transform()->SetPosition(Vector3(0, HEIGHT, -100));
    t.Tick(3);
    EXPECT_EQ(mine->Target(), nullptr) << "behind the gun";
    // Counted after the target is lost: shots fired during the three ticks above do not matter,
    // but none may follow.
    const std::size_t shots = starts.size();
    t.TickSeconds(0.3);
    EXPECT_EQ(starts.size(), shots);
}

TEST_F(HelicopterWeaponsUnderRotorQuarrel, AFlareNamesNoTargetAndLeavesFromTheFlarePointOnEveryCopy) {
    HelicopterController* bob = Other(2, Vector3(0, HEIGHT, 100));
    ASSERT_TRUE(Captured(bob));
    Clear();
    // Launched by a direct call instead of a button, with -1 for no consumable.
    mine->UseSecondaryWeapon(Type::Flare, -1);
    ASSERT_EQ(used.size(), 1u);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(used[0].int3, -1) << "though a target is captured";
    EXPECT_EQ(launches[0][2].AsInt(), -1);
    EXPECT_EQ(launches[0][5].AsInt(), 0) << "a flare carries no missile id";
    EXPECT_EQ(FlaresAt(mine->flareLaunchPoint->position()), 1);

    // Bob's client tells of his flare with a target: his copy here fires it from his flare point, at nothing.
    FromActor(2, EventId::SecondaryWeaponUsedHL, Launch(2, Type::Flare, 1, 0));
    EXPECT_EQ(FlaresAt(bob->flareLaunchPoint->position()), 1);
    // Still one, so Bob's flare did not also leave from Ann's helicopter.
    EXPECT_EQ(FlaresAt(mine->flareLaunchPoint->position()), 1);
}

TEST_F(HelicopterWeaponsUnderRotorQuarrel, OnlyTheOwnerOfAHelicopterLaunchesFromItAndOnlyWhatItCouldHave) {
    HelicopterController* bob = Other(2, Vector3(0, HEIGHT, 100));
    const double now = device->client.ServiceTime();
    // NaN makes every ordered comparison false, so a plain check against an upper limit would let
    // it through; it needs a row of its own beside the speed that is too high.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        int actor;
        Array launch;
        bool launched;
    };
    // A missile id joins player, kind and count: 221 is player 2, kind 2, launch 1. By the same
    // reading 1221 belongs to player 12, and 22 ends after the kind with no count. The later
    // missile rows use new ids, so a refusal cannot be put down to a repeated one. The last two
    // rows check the number of items and their types: 10 is an integer where 10.0F is expected.
    const std::vector<Case> cases = {
        {"Bob's own missile at Ann", 2, Array{2, 2, 1, -1, 10.0F, 221, now}, true},
        {"told by another actor", 3, Array{2, 2, 1, -1, 10.0F, 222, now}, false},
        {"an id of another player's", 2, Array{2, 2, 1, -1, 10.0F, 1221, now}, false},
        {"an id of the player alone", 2, Array{2, 2, 1, -1, 10.0F, 22, now}, false},
        {"a flare with an id", 2, Array{2, 3, -1, -1, 10.0F, 7, now}, false},
        {"an unknown target", 2, Array{2, 2, 77, -1, 10.0F, 223, now}, false},
        {"an unknown shell kind", 2, Array{2, 42, 1, -1, 10.0F, 0, now}, false},
        {"a speed that is no number", 2, Array{2, 2, 1, -1, nan, 224, now}, false},
        {"a speed beyond any helicopter's", 2, Array{2, 2, 1, -1, 1e9F, 225, now}, false},
        {"a time long past", 2, Array{2, 2, 1, -1, 10.0F, 226, now - 3600}, false},
        {"an item missing", 2, Array{2, 2, 1, -1, 10.0F, 227}, false},
        {"a speed as an integer", 2, Array{2, 2, 1, -1, 10, 228, now}, false},
    };
    for (const Case& c : cases) {
        // Both pools are added up, so one comparison covers missile and flare rows alike.
        const std::size_t before = Idle("Shell_SACLOSMissile") + Idle("Shell_Flare");
        FromActor(c.actor, EventId::SecondaryWeaponUsedHL, std::make_shared<EventInfo_U>(c.launch));
        EXPECT_EQ(Idle("Shell_SACLOSMissile") + Idle("Shell_Flare") < before, c.launched) << c.what;
    }
    // Just the first row may launch, so the missile this search ends on has to be 221, with the
    // time from the message and Bob as its owner.
    const SACLOSMissileRQ* missile = nullptr;
    for (SACLOSMissileRQ* flying : engine::FindObjectsOfType<SACLOSMissileRQ>())
        missile = flying;
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->ID(), 221);
    EXPECT_EQ(missile->CreationTimestamp, now);
    EXPECT_EQ(missile->Owner(), bob);
}

TEST_F(HelicopterWeaponsUnderRotorQuarrel, ShellConsumablesLaunchTheirShellAndTellWhenTheyHaveReloaded) {
    AddToCatalogue(Consumable(8, "None", false, R"("prefabName": "Shell_Flare")"));
    AddToCatalogue(Consumable(20, "Enemy", true, R"("prefabName": "Shell_Missile_ATGW")"));
    AddToCatalogue(Consumable(21, "None", false, R"("prefabName": "Shell_SACLOSMissile")"));
    std::vector<EventInfo_I> reloads;
    Record<EventId::WeaponReloaded>(reloads);
    // Maps a consumable's id to its count: two of item 8, one each of 20 and 21.
    mine->WeaponsPart().InitConsumables({{8, 2}, {20, 1}, {21, 1}});
    // Rates are per minute: 60 seconds divided by a ten-second reload gives 6.
    EXPECT_FLOAT_EQ(mine->missileATGWROF, 6) << "once per ten-second reload of the super weapon";
    EXPECT_FLOAT_EQ(mine->GetROF(Type::Missile_ATGW), 6);
    // A kind with no rate is an error for the caller, not a rate of 0.
    EXPECT_THROW(mine->GetROF(Type::Landmine), std::out_of_range);
    // Without the "Shell_" prefix, Flare and Missile_ATGW are shell types but SACLOSMissile is
    // not, as the type is called Missile_SACLOS. Three items therefore give two watches.
    EXPECT_EQ(mine->InvokeOnUpdate.size(), 2u) << "no watch for a template that names no shell kind";
    t.Tick();
    // The other watch may report as well, so only the flare's notices are counted.
    const auto flareReloads = [&] {
        return std::count_if(reloads.begin(), reloads.end(), [](const EventInfo_I& info) {
            return info.int1 == static_cast<int>(Type::Flare);
        });
    };
    EXPECT_EQ(flareReloads(), 1) << "ready from the start";
    t.Tick(3);
    EXPECT_EQ(flareReloads(), 1) << "told once";

    // Player 1 spends consumable 20. This local hides the fixture's `used` list for the rest of
    // the test.
    EventInfo_II used(1, 20);
    Dispatcher::Send<EventId::ConsumableUsed>(used);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0][1].AsInt(), static_cast<int>(Type::Missile_SACLOS))
        << "the super weapon flies as a missile";
    EXPECT_EQ(launches[0][3].AsInt(), 20);
    FromActor(2, EventId::ConsumableUsed, std::make_shared<EventInfo_II>(1, 8));
    EXPECT_EQ(launches.size(), 1u) << "another actor does not spend Ann's consumables";
}

TEST_F(HelicopterWeaponsUnderRotorQuarrel, MissileIdsJoinThePlayerTheKindAndTheCountAndStayWithinAnInt) {
    mine->data->playerId = 12;
    // Player 12, kind 2 and count 1 are written one after another as 1221. The next call raises
    // the count and gives 1222.
    EXPECT_EQ(mine->GetNewShellID(Type::Missile_SACLOS), 1221);
    EXPECT_EQ(mine->GetNewShellID(Type::Missile_SACLOS), 1222);
    EXPECT_EQ(mine->GetNewShellID(Type::Missile_SACLOS), 1223);
    EXPECT_EQ(mine->GetNewShellID(Type::Flare), 1231) << "each kind counts for itself";
    mine->data->playerId = 99999999;
    // Three missile ids were issued above, so the count is now 4: joining 99999999, 2 and 4 gives
    // 9999999924, above the int limit of 2147483647. The count belongs to the helicopter's shell
    // kind and did not restart with the new player id.
    EXPECT_EQ(mine->GetNewShellID(Type::Missile_SACLOS), std::nullopt) << "9999999924";
    mine->data->playerId = 1;

    // The next count would be 100000000, which behind player 1 and kind 2 makes 12100000000, again
    // too large. The launch has to stop before any event is sent, and the missile stays ready.
    mine->launchedShellsCount[Type::Missile_SACLOS] = 99999999;
    mine->UseSecondaryWeapon(Type::Missile_SACLOS, -1);
    EXPECT_TRUE(used.empty() && launches.empty()) << "no launch with an id beyond an int";
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "exceeds an int"));
    EXPECT_TRUE(mine->IsMissileReady());
}

TEST_F(HelicopterWeaponsUnderRotorQuarrel, TheFirstMissileOnTheHelicopterIsAThreatUntilTheLastIsGone) {
    Other(2, Vector3(0, HEIGHT, 300));
    MissileState(true, 221);
    EXPECT_EQ(Flags(threatNotices), std::vector<bool>{true});
    EXPECT_TRUE(mine->IsTargetOfSACLOS());
    EXPECT_TRUE(mine->rocketThreatAudio->isPlaying());
    MissileState(true, 222);
    // The same missile is reported twice. Threats are keyed by missile id, so the repeat must not
    // need a second end.
    MissileState(true, 222);
    EXPECT_EQ(Flags(threatNotices), std::vector<bool>{true}) << "a second missile says nothing";
    MissileState(false, 221);
    EXPECT_EQ(Flags(threatNotices), std::vector<bool>{true});
    MissileState(false, 223);
    EXPECT_EQ(mine->threats.size(), 1u) << "an end of a missile never seen";
    // The last known missile ends, and only now does the warning go off.
    MissileState(false, 222);
    EXPECT_EQ(Flags(threatNotices), (std::vector<bool>{true, false}));
    EXPECT_EQ(Flags(flareNotices), std::vector<bool>{false}) << "no flare was ready to ask for";
    EXPECT_FALSE(mine->rocketThreatAudio->isPlaying());

    // Names Bob as the shooter but comes from actor 3, so it is sent directly instead of through
    // MissileState.
    FromActor(3, EventId::ShellStateChanged,
              std::make_shared<EventInfo_BIIII>(true, 1, 2, static_cast<int>(Type::Missile_SACLOS), 224));
    EXPECT_TRUE(mine->threats.empty()) << "told by an actor who does not run the shooter";
    MissileState(true, 225, 2);
    MissileState(true, 226, 1, 2);
    EXPECT_EQ(mine->threats.size(), 1u) << "a missile on another helicopter";
    // The map leads from the missile's id to the player who shot it.
    EXPECT_EQ(mine->threats.at(226), 2) << "the shooter";
    Dispatcher::Send<EventId::FlareLaunched>();
    EXPECT_TRUE(mine->threats.empty()) << "the flare drew everything off";

    Clear();
    MissileState(true, 227);
    // Looked up by player id, since the pointer returned by Other was not kept.
    HelicopterController* bob =
        dynamic_cast<HelicopterController*>(BattleController::AllVehicles()->at(2).get());
    bob->Respawn(Vector3(0, HEIGHT, 300), Quaternion::identity(), true);
    EXPECT_EQ(Flags(threatNotices), std::vector<bool>{true}) << "another helicopter's respawn";
    EXPECT_TRUE(mine->rocketThreatAudio->isPlaying());
    mine->Respawn(Vector3(0, HEIGHT, 0), Quaternion::identity(), true);
    EXPECT_EQ(Flags(threatNotices), (std::vector<bool>{true, false})) << "the own respawn ends every threat";
    EXPECT_TRUE(mine->threats.empty());
}

TEST_F(HelicopterWeaponsUnderRotorQuarrel, CaptureTakesTheNearestHelicopterInTheConeAndTheLaterOneOnATie) {
    // Switched off while the others are placed: a captured target is kept, so a running scan could
    // settle on the first arrival and the tie would never be tested.
    mine->SetEnabled(false);
    HelicopterController* left = Other(2, Vector3(-30, HEIGHT, 200));
    HelicopterController* right = Other(3, Vector3(30, HEIGHT, 200));
    Other(4, Vector3(0, HEIGHT, 100), true);
    // Held exactly between the two.
    mine->CachedRigidbody()->SetIsKinematic(true);
    mine->transform()->SetPosition(Vector3(0, HEIGHT, 0));
    mine->SetEnabled(true);
    ASSERT_TRUE(Captured(right)) << "a friend is not captured; of two at one distance the later wins";
    // Now about 150 m away and nearer than the other, yet a held target is not exchanged for a
    // closer one.
    left->transform()->SetPosition(Vector3(-10, HEIGHT, 150));
    t.Tick(3);
    EXPECT_EQ(mine->Target(), right) << "the captured target stays while it can be captured";
    // About 300 m away and so within the 400 m reach, but some 88 degrees off the nose: the cone
    // decides here, not the distance.
    right->transform()->SetPosition(Vector3(300, HEIGHT, 10));
    ASSERT_TRUE(Captured(left)) << "out of the 25-degree cone";
    // Straight ahead, so only the distance of 450 m against the 400 m reach can end the capture.
    left->transform()->SetPosition(Vector3(0, HEIGHT, 450));
    t.Tick(3);
    EXPECT_EQ(mine->Target(), nullptr) << "beyond four times the radar's reach";
}

TEST_F(HelicopterWeaponsUnderRotorQuarrel, AHelicopterBehindTerrainIsNotCaptured) {
    Solid("Hill", Vector3(0, HEIGHT, 100), Vector3(50, 50, 5), "Terrain");
    HelicopterController* bob = Other(2, Vector3(0, HEIGHT, 200));
    // Several ticks are needed, because a missing capture proves something only once the scan has
    // had time to run.
    t.Tick(10);
    EXPECT_EQ(mine->Target(), nullptr);
    bob->transform()->SetPosition(Vector3(0, HEIGHT, 60));
    EXPECT_TRUE(Captured(bob)) << "in front of the hill";
}

TEST_F(HelicopterWeaponsUnderRotorQuarrel, DamageToNoHitPointsStartsTheCrashCreditedToTheLastAttacker) {
    Other(2, Vector3(0, HEIGHT, 300));
    Other(3, Vector3(50, HEIGHT, 300));
    // The report comes from the player who did the damage. Its first three items are the victim,
    // the damage and that same player.
    const auto hit = [&](int attacker, int damage) {
        FromActor(attacker, EventId::TankTakesDamage,
                  std::make_shared<EventInfo_U>(
                      Array{1, damage, attacker, 0, 1, BattleValues::FromVector3(Vector3())}));
    };
    hit(3, 100);
    EXPECT_EQ(mine->lastAttackerId, 3);
    EXPECT_FALSE(mine->IsCrashing());
    hit(2, 1000);
    // The second hit is larger than what was left, and the armor stops at 0 instead of going
    // negative.
    EXPECT_EQ(mine->Armor(), 0);
    EXPECT_TRUE(mine->IsCrashing());
    EXPECT_TRUE(mine->IsAvailable()) << "it falls before it dies";
    ASSERT_EQ(shotDown.size(), 1u);
    EXPECT_EQ(shotDown[0].int2, 2);
    // A hit during the fall changes neither the credit nor the number of kill events.
    hit(3, 10);
    EXPECT_EQ(mine->lastAttackerId, 2) << "the kill stays with who began the crash";
    EXPECT_EQ(shotDown.size(), 1u);
}

TEST_F(HelicopterWeaponsUnderRotorQuarrel, FireAndSmokeShowAndDarkenWithTheDamage) {
    auto* fire = engine::GameObject::Create("Fire", mine->transform());
    // The particles sit on a child of the effect, so the darkening has to reach below the object
    // that is switched on and off.
    auto* flames =
        engine::GameObject::Create("Flames", fire->transform())->AddComponent<engine::ParticleSystem>();
    auto* smoke = engine::GameObject::Create("Smoke", mine->transform());
    mine->fireEffect = fire;
    mine->smokeEffect = smoke;
    struct Case {
        int quality;
        int armor;
        bool fireShown;
        bool smokeShown;
    };
    // Fire begins at a higher armor than smoke: at quality 2, 450 shows fire alone and 360 shows
    // both. At quality 1 neither appears, even at 90.
    for (const Case& c : {Case{2, 900, false, false}, Case{2, 450, true, false}, Case{2, 360, true, true},
                          Case{1, 90, false, false}, Case{3, 0, true, true}}) {
        mine->qualityLevel = c.quality;
        mine->SetArmor(c.armor);
        // The event repeats the armor just set, so a handler reading either one sees the same
        // number.
        EventInfo_II changed(1, c.armor);
        Dispatcher::Send<EventId::TankHealthChanged>(changed);
        EXPECT_EQ(fire->activeSelf(), c.fireShown) << c.quality << " " << c.armor;
        EXPECT_EQ(smoke->activeSelf(), c.smokeShown) << c.quality << " " << c.armor;
    }
    fire->SetActive(true);
    // The table ended at 0 armor, so the half value is set and announced again before the colour
    // is read.
    mine->SetArmor(450);
    EventInfo_II half(1, 450);
    Dispatcher::Send<EventId::TankHealthChanged>(half);
    EXPECT_FLOAT_EQ(flames->startColor().g, 0.235F) << "halfway to the fire's final colour";
}

// Ann's client (the master), Bob's and Cal's on one in-process room server, each player with a helicopter
// of its own, in a row 40 m apart; every client makes every helicopter, as the battle's spawn does. Only
// Ann's gun fires.
class HelicopterShotsAcrossClientsUnderRotorQuarrel : public TwoClientsWithShips {
protected:
    static constexpr std::size_t CLIENTS = 3;
    // Each client stocks its own pools, so each keeps its own templates.
    std::array<std::vector<std::unique_ptr<engine::Template>>, CLIENTS> templates;
    // Ann's burst starts as heard on each client; the braces start every count at 0.
    std::array<int, CLIENTS> told{};
    core::Hook<VehicleControls*()>::Function savedControls;
    core::Hook<float()>::Function savedRadar;
    ScriptedControls hands;

    void SetUp() override {
        savedBodykit = ShieldItem::bodykitShowShield.Get();
        ShieldItem::bodykitShowShield = [](VehicleController&, bool, float) { return false; };
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
        savedRadar = VehicleLinks::radarVisibleDistance.Get();
        VehicleLinks::radarVisibleDistance = [] { return 100.0F; };
        // A fatal failure inside a helper ends only that helper. This macro makes it end SetUp as
        // well.
        ASSERT_NO_FATAL_FAILURE(StartClients(CLIENTS));
        ASSERT_NO_FATAL_FAILURE(CreateRoom());
        ASSERT_TRUE(Join(1));
        ASSERT_TRUE(Join(2));
        for (std::size_t i = 0; i < CLIENTS; ++i)
            clients.As(i, [&] {
                StockAll(templates[i]);
                // Players 1 to 3 stand at x = 40, 80 and 120 with views 1001, 2001 and 3001. Every
                // client uses the same view ids, so each copy matches its owner's helicopter.
                for (int player = 1; player <= static_cast<int>(CLIENTS); ++player)
                    SpawnHelicopter("Player" + std::to_string(player), player * 1000 + 1,
                                    Vector3(40.0F * static_cast<float>(player), HEIGHT, 0),
                                    player == 1 ? 0 : 1);
                Dispatcher::Subscribe<EventId::StartBurstAimedFire>(
                    Dispatcher::Handler<EventId::StartBurstAimedFire>([this, i](EventInfo_III& info) {
                        if (info.int1 == 1)
                            ++told[i];
                    }));
            });
        ASSERT_TRUE(AllInPlay(static_cast<int>(CLIENTS)));
        for (std::size_t i = 0; i < CLIENTS; ++i)
            clients.As(i, [&] {
                // Client indexes start at 0 and player ids at 1, so client 0 owns player 1, Ann.
                VehicleController* own = Vehicle(i, static_cast<int>(i) + 1);
                devices[i].controller->SetMainVehicle(own);
                // All clients read the same scripted hands, so a pressed button would fire every
                // helicopter's gun; this leaves the gun on for Ann's alone.
                own->SetPrimaryFireIsOn(i == 0);
            });
    }
    void TearDown() override {
        // The base goes first, so code that still reads the hooks while the clients shut down
        // finds the scripted ones.
        TwoClientsWithShips::TearDown();
        VehicleController::controls = savedControls;
        VehicleLinks::radarVisibleDistance = savedRadar;
    }
    int ShotsOn(std::size_t i) {
        // Counts the shells missing from the stock of 40. That equals the shots fired as long as
        // none returns, which the resting shells' speed of 0 and long maximum distance provide
        // for.
        return clients.As(i, [&] { return 40 - static_cast<int>(Idle("Shell_1")); });
    }
};

TEST_F(HelicopterShotsAcrossClientsUnderRotorQuarrel,
       EveryCopyFiresExactlyTheShotsItsOwnerToldOfOneEventEach) {
    hands.Press("Fire Primary");
    TickSeconds(1);
    hands.Release("Fire Primary");
    // Time for the last announcements to reach the other two clients before the counts are
    // compared.
    TickSeconds(1);
    const int fired = ShotsOn(0);
    EXPECT_GE(fired, 8) << "ten a second at the gun's rate";
    EXPECT_LE(fired, 12);
    // The exact number depends on timing, so the other clients are compared with what Ann fired
    // and not with a constant.
    EXPECT_EQ(told, (std::array<int, CLIENTS>{fired, fired, fired})) << "one announcement per shot";
    EXPECT_EQ(ShotsOn(1), fired);
    EXPECT_EQ(ShotsOn(2), fired);
    TickSeconds(0.5);
    EXPECT_EQ(ShotsOn(1), fired) << "a copy fires nothing after its owner stopped";
}

}  // namespace
