/*
 * Drives a ship's weapon turret, salvo fire and view turret frame by frame in a test engine and
 * checks the resulting angles, events and shot times. The fixture builds one player ship with its
 * own tuning; a test moves the fixed aim, calls Turn to lay the mounts, then fires and ticks the
 * clock. Ticking alone does not lay the turret, so a test decides in which frames it turns.
 * Dispatcher handlers and swapped hooks record what the ship reports. The later tests hang a
 * camera rig on the ship through ViewTurret for centring and look-point movement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/aiming/AimingController.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/ShellControllerTB.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/VariablesCollectionData.h"

namespace {

using engine::Vector3;
using Halvo::Range::Range;

// At 90 degrees a second one frame turns the turret 90 * 0.02 = 1.8 degrees, the step behind the
// 88.2, 86.4 and 91.8 expected below.
constexpr float STEP = 0.02F;

// An aim that stays where the test puts it.
class FixedAim : public AimingController {
public:
    FixedAim(VehicleController& owner, Vector3 point) : AimingController(owner, {}) {
        targetPosition = point;
    }
    // Left empty so that an aiming pass cannot overwrite the point the test has set.
    void Aiming() override {}
    void Move(Vector3 point) { targetPosition = point; }
};

// The local player's ship at the origin facing +z with its main gun's turret registered; top speed 10, so a
// turret speed factor of 9 turns it 90 degrees a second. Its usual gun reloads in 10 s.
class ShipWeaponsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The controls hook is static and outlives the fixture, so it is saved here and put back
        // in TearDown; left in place, its lambda would refer to a destroyed fixture.
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
        Tuning({});
        engine::GameObject* object = engine::GameObject::Create("Ship");
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(1);
        auto* parameters = object->AddComponent<VehicleParameters>();
        // The parameters point at the fixture's own collection, which is why a later call to
        // Tuning changes the behaviour of a ship that already exists.
        parameters->variablesCD = tuning.get();
        weaponTurret = engine::GameObject::Create("WeaponTurret", object->transform())->transform();
        parameters->Set(InnerTransformEnum::WeaponTurret, weaponTurret);
        ship = object->AddComponent<ShipController>();
        shells = object->AddComponent<ShellControllerTB>();
        ship->data = std::make_shared<TankData>();
        ship->data->playerId = 1;
        ship->data->rof = 6;
        battle::testing::MakeMainVehicle(ship);
        ship->SetMaxSpeedPure(10 * ShipController::TB_SPEED_RATIO);
        ship->SetIsAvailable(true);
        // Ownership passes to the ship below; the raw pointer is kept to move the aim and is good
        // only while the ship holds this controller.
        aim = new FixedAim(*ship, Vector3(0, 0, 500));
        ship->SetAimingController(std::unique_ptr<AimingController>(aim));
        // Both handlers capture the fixture, so they must be gone before it is; TearDown resets
        // the dispatcher for that.
        Dispatcher::Subscribe<EventId::CanUseWeapon>(Dispatcher::Handler<EventId::CanUseWeapon>(
            [this](EventInfo_B& info) { canUse.push_back(info.bool1); }));
        Dispatcher::Subscribe<EventId::MyTankShots>(
            Dispatcher::Handler<EventId::MyTankShots>([this](EventInfo_I&) { ++salvoShots; }));
        t.Tick();
    }
    void TearDown() override {
        VehicleController::controls = savedControls;
        Dispatcher::ResetForTests();
    }

    // Rebuilds the whole collection: floats pushed by a test and an earlier ban area are dropped,
    // so a test calls this first and adds to floatsArray afterwards.
    void Tuning(std::vector<VariablesCollectionFloatItem> extra, bool banAbeam = false) {
        tuning->floatsArray = {{VariablesCollectionFloatEnum::WeaponTurretSpeedRotation, 9},
                               {VariablesCollectionFloatEnum::MaxAimingDistance, 1000},
                               {VariablesCollectionFloatEnum::CountShootShell, 5},
                               {VariablesCollectionFloatEnum::DelayShootShell, 275}};
        // Extras go in front of the defaults and do not replace them: with DelayShootShell 325 the
        // array holds 325 and, behind it, 275. The salvo test counts on the front one being found.
        tuning->floatsArray.insert(tuning->floatsArray.begin(), extra.begin(), extra.end());
        tuning->rangesArray.clear();
        if (banAbeam)
            tuning->rangesArray = {{VariablesCollectionRangeEnum::ShotBanArea, Range(80, 100)}};
    }

    // Turns the weapon mounts each frame, as the ship's frame update does.
    void Turn(int frames) {
        // The mounts turn first and the clock moves after, so Turn(1) is exactly one step of 1.8
        // degrees and the state checked afterwards is that of the last rotation.
        for (int i = 0; i < frames; ++i) {
            ship->RotationWeaponTurrets();
            t.Tick();
        }
    }

    void Reload() {
        // Replaces a gun that is already there, so each call starts from a fresh one. Only
        // PrimaryFire needs it here; the salvo tests call DoPrimaryFireAsync directly, without a
        // gun in the map.
        ship->weapons.insert_or_assign(GunShellInfo::ShellType::Usual,
                                       Weapon(*ship, GunShellInfo::ShellType::Usual));
        ship->weapons.at(GunShellInfo::ShellType::Usual).InstantReload();
        ship->weapons.at(GunShellInfo::ShellType::Usual).UpdateReloadingProgress();
    }

    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    ScriptedControls hands;
    std::unique_ptr<VariablesCollectionData> tuning = std::make_unique<VariablesCollectionData>("Ship");
    ShipController* ship = nullptr;
    ShellControllerTB* shells = nullptr;
    engine::Transform* weaponTurret = nullptr;
    FixedAim* aim = nullptr;
    // One entry for each announcement, so comparing the whole vector also proves that an unchanged
    // state is not announced again.
    std::vector<bool> canUse;
    // Counts salvos and not shells: five shells raise it by one.
    int salvoShots = 0;

private:
    core::Hook<VehicleControls*()>::Function savedControls;
};

// Walks one turret through laying, reversing, the shot ban and a missing aim. Each part starts
// from the pose the part before it left, so the order matters.
TEST_F(ShipWeaponsTest, TheMainGunsTurretTurnsTowardTheAimAtItsSpeedAndIsReadyOnceOnIt) {
    aim->Move(Vector3(500, 0, 0));
    Turn(1);
    EXPECT_NEAR(weaponTurret->localEulerAngles().y, 1.8F, 0.01F) << "90 degrees a second";
    EXPECT_NEAR(ship->DeltaAngleBetweenWeaponAndTarget(), -88.2F, 0.01F) << "signed, from the aim";
    EXPECT_FALSE(ship->IsReadyShoot());
    EXPECT_EQ(canUse, std::vector<bool>{true}) << "the first aimed frame decides the shot ban";
    // 88.2 degrees remain, which is 49 steps of 1.8; the fiftieth frame finds the turret already
    // on the aim.
    Turn(50);
    EXPECT_NEAR(weaponTurret->localEulerAngles().y, 90, 0.01F);
    EXPECT_TRUE(ship->IsReadyShoot());

    // The 1 in z decides the direction. The new heading is about -89.9 degrees, so from 90 the way
    // through ahead is 179.9 degrees and the way through astern 180.1.
    aim->Move(Vector3(-500, 0, 1));
    Turn(1);
    EXPECT_LT(weaponTurret->localEulerAngles().y, 90) << "the shorter way round, through ahead";
    EXPECT_FALSE(ship->IsReadyShoot());

    // The aim at heading 90 lies inside the ban range of 80 to 100. 200 frames allow 360 degrees
    // of turning, so the turret surely arrives and only the ban can hold the shot back.
    Tuning({}, true);
    aim->Move(Vector3(500, 0, 0));
    Turn(200);
    EXPECT_NEAR(std::abs(ship->DeltaAngleBetweenWeaponAndTarget()), 0, 0.01F);
    EXPECT_FALSE(ship->IsReadyShoot()) << "on the aim but inside the shot-ban arc";
    EXPECT_EQ(canUse, (std::vector<bool>{true, false}));

    const engine::Quaternion before = weaponTurret->rotation();
    aim->Move(Vector3::zero());
    Turn(5);
    EXPECT_EQ(weaponTurret->rotation(), before) << "no aim point leaves the mounts as they are";
}

// Lets the turret come to rest on its aim, changes one input, and checks that the very next frame
// turns it one step the right way. This guards against a resting turret that misses a change in
// the hull, the aim or its own rotation.
TEST_F(ShipWeaponsTest, ATurretOnItsAimTurnsAgainOnceAnythingItTurnsFromMoves) {
    struct Case {
        const char* change;
        std::function<void()> make;
        // yaw is the turret's angle on the hull one frame after the change; aimHeading is the
        // direction to the aim in the world. Sailing to z 500 puts the aim at heading 135, so the
        // turret goes from 90 to 91.8. Turning the hull by 30 leaves the heading at 90 but needs
        // only 60 on the hull, so it goes back to 88.2.
        float yaw;
        float aimHeading;
    };
    const std::vector<Case> cases{
        {"the hull turns", [this] { ship->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 0)); },
         88.2F, 90},
        {"the hull sails on", [this] { ship->transform()->SetPosition(Vector3(0, 0, 500)); }, 91.8F, 135},
        {"the aim moves", [this] { aim->Move(Vector3(0, 0, 500)); }, 88.2F, 0},
        {"the turret is turned by another hand", [this] { weaponTurret->SetLocalRotation({}); }, 1.8F, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The cases share one ship, so hull, turret and aim are all put back before each of them.
        ship->transform()->SetPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
        weaponTurret->SetLocalRotation({});
        aim->Move(Vector3(500, 0, 0));
        Turn(60);
        ASSERT_NEAR(weaponTurret->localEulerAngles().y, 90, 0.01F);
        // Two more frames at rest, so that the change meets a turret that has already stopped
        // turning.
        Turn(2);
        c.make();
        Turn(1);
        EXPECT_NEAR(weaponTurret->localEulerAngles().y, c.yaw, 0.01F);
        EXPECT_NEAR(ship->LastWeaponTurretRotation().eulerAngles().y, c.aimHeading, 0.01F)
            << "the world's heading to the aim";
    }
}

TEST_F(ShipWeaponsTest, AHullTurnedAndHeeledLaysItsTurretAndGunOnTheAim) {
    // The three targets are about 502, 424 and 401 away, all nearer than the 1000 set here, and
    // the gun is expected on the straight line to each.
    Tuning({{VariablesCollectionFloatEnum::ShellDistanceDirectShot, 1000}});
    engine::Transform* cannon = engine::GameObject::Create("WeaponCannon", weaponTurret)->transform();
    // The gun sits above and ahead of the turret's axis but not to its side, so one yaw can serve
    // both. The line to the aim is therefore measured from the cannon further down and not from
    // the turret.
    cannon->SetLocalPosition(Vector3(0, 1, 2));
    ship->GetComponent<VehicleParameters>()->Set(InnerTransformEnum::WeaponCannon, cannon);
    // Heading east and heeled, so the mounts' frames are neither the world's nor level.
    ship->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 8));
    for (const Vector3 target : {Vector3(0, 40, 500), Vector3(-300, 0, -300), Vector3(400, -20, 10)}) {
        aim->Move(target);
        // 250 frames allow 450 degrees, more than the half turn that is the longest way between
        // two targets.
        Turn(250);
        EXPECT_TRUE(ship->IsReadyShoot()) << target.x << " " << target.z;
        const Vector3 toAim = (target - cannon->position()).normalized();
        // A dot product of unit vectors above the cosine of 0.5 degrees means that the two
        // directions are less than half a degree apart.
        EXPECT_GT(Vector3::Dot(cannon->forward(), toAim), std::cos(0.5F * engine::Mathf::Deg2Rad))
            << "the gun looks along the line to the aim, " << target.x << " " << target.z;
        const engine::Quaternion local = weaponTurret->localRotation();
        EXPECT_EQ(local.x, 0);
        EXPECT_EQ(local.z, 0) << "the turret only turns about the deck's up";
    }
}

TEST_F(ShipWeaponsTest, FireAsksForTheTurretOnTheAimAndTheGunReloaded) {
    // Fire is switched on and pressed from the start, so the first refusal can come only from the
    // turret. It already points at the aim ahead, yet it counts as ready only after a frame has
    // laid it.
    ship->SetPrimaryFireIsOn(true);
    hands.Press("Fire Primary");
    EXPECT_FALSE(ship->IsRequirePrimaryFire()) << "the turret has not laid yet";
    Turn(1);
    EXPECT_TRUE(ship->IsRequirePrimaryFire());

    EXPECT_FALSE(ship->PrimaryFire()) << "no usual gun yet";
    Reload();
    EXPECT_TRUE(ship->PrimaryFire());
    EXPECT_FALSE(ship->PrimaryFire()) << "the shot started the reload";
}

// Pins the salvo's timing: the first shot leaves at the call, the others follow 0.25 s apart, and
// the salvo is counted one more delay after the fifth shot.
TEST_F(ShipWeaponsTest, ASalvoReleasesItsShotsAtTheDelayAndThenCountsTheSalvo) {
    // Frames and delays that add up exactly, so each wait ends on a frame.
    constexpr double FRAME = 1.0 / 64;
    t.SetFrameSeconds(FRAME);
    Tuning({{VariablesCollectionFloatEnum::DelayShootShell, 325}});
    Turn(1);
    ASSERT_TRUE(ship->IsReadyShoot());
    const float start = engine::Time::time();
    ship->DoPrimaryFireAsync();
    // A delay of 0.25 s is 16 frames, so the shots fall on frames 0, 16, 32, 48 and 64 and the
    // salvo ends on frame 80. After 79 frames all five are out and the count has not been raised.
    t.Tick(79);
    EXPECT_EQ(ship->ShotId(), 0) << "raised only after the last delay";
    const auto& published = shells->Published();
    ASSERT_EQ(published.size(), 5u);
    for (int ord = 0; ord < 5; ++ord)
        EXPECT_FLOAT_EQ(published.at(ord).time - start, 0.25F * static_cast<float>(ord)) << ord;
    t.Tick(2);
    EXPECT_EQ(ship->ShotId(), 1) << "1.25 s after the press";
    EXPECT_EQ(salvoShots, 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "fired a salvo of 5 shots (salvo 1)")) << log.Text();
}

TEST_F(ShipWeaponsTest, ThePlayersShipReportsItsTurretsRemainingTurnAndItsSalvoToTheBattleScreen) {
    std::vector<float> turns;
    std::vector<GunShellInfo::ShellType> fired;
    // The swaps are declared after the vectors their lambdas write to, so they are destroyed
    // before them.
    core::HookSwap<decltype(ShipController::moveIndicatorRotationTurret)> turn{
        ShipController::moveIndicatorRotationTurret, [&](float deltaAngle) { turns.push_back(deltaAngle); }};
    core::HookSwap<decltype(VehicleController::simulateFireButtonReloading)> reload{
        VehicleController::simulateFireButtonReloading,
        [&](GunShellInfo::ShellType shellType) { fired.push_back(shellType); }};
    aim->Move(Vector3(500, 0, 0));
    Turn(2);
    ASSERT_EQ(turns.size(), 2u) << "every frame the turret turns to an aim";
    // The reported angle is turret minus aim: 1.8 - 90 after the first frame and 3.6 - 90 after
    // the second.
    EXPECT_NEAR(turns[0], -88.2F, 0.01F);
    EXPECT_NEAR(turns[1], -86.4F, 0.01F);
    aim->Move(Vector3::zero());
    Turn(3);
    EXPECT_EQ(turns.size(), 2u) << "nothing without an aim point";

    aim->Move(Vector3(0, 0, 500));
    Turn(60);
    ASSERT_TRUE(ship->IsReadyShoot());
    ship->DoPrimaryFireAsync();
    EXPECT_TRUE(fired.empty()) << "the button is told when the salvo is over";
    // 100 frames are 2 s, enough for the five delays to run out and the button to be told once.
    t.Tick(100);
    EXPECT_EQ(fired, std::vector<GunShellInfo::ShellType>{GunShellInfo::ShellType::Usual});
}

TEST_F(ShipWeaponsTest, ShotsOfATurretOffTheAimAreSkippedKeepingTheirOrder) {
    Turn(1);
    // The first shot leaves inside this call, before the aim moves, and is the one counted below.
    ship->DoPrimaryFireAsync();
    aim->Move(Vector3(500, 0, 0));
    // The turret needs 50 frames, 1 s, to reach the new aim. The other four shots fall due in that
    // time and are dropped, not held back until the turret is ready.
    Turn(60);
    EXPECT_EQ(shells->Published().size(), 1u) << "only the shot before the turret left the aim";
    EXPECT_EQ(ship->ShotId(), 1);

    aim->Move(Vector3(0, 0, 500));
    Turn(1);
    ASSERT_FALSE(ship->IsReadyShoot());
    ship->DoPrimaryFireAsync();
    // Ticks without Turn, so the turret stays 88.2 degrees off its aim for the whole salvo and no
    // shot can leave.
    t.Tick(60);
    EXPECT_EQ(ship->ShotId(), 1) << "a salvo without a shot is not counted";
    EXPECT_EQ(salvoShots, 1);
}

}  // namespace

namespace {

// The view turret of the fixture's ship with its camera holder 10 m behind and 5 m above it and its look
// point ahead.
struct ViewTurret {
    engine::Transform* view = nullptr;
    engine::Transform* holder = nullptr;
    engine::Transform* look = nullptr;

    // The parts must be registered in the ship's parameters as well as parented. The look point
    // lies 0.1 below the holder's height, so a level ship starts with it just under the camera's
    // horizon.
    explicit ViewTurret(ShipController& ship) {
        auto* parameters = ship.GetComponent<VehicleParameters>();
        view = engine::GameObject::Create("Review", ship.transform())->transform();
        holder = engine::GameObject::Create("ForCam", view)->transform();
        holder->SetLocalPosition(Vector3(0, 5, -10));
        look = engine::GameObject::Create("LookPoint", view)->transform();
        look->SetLocalPosition(Vector3(0, 4.9F, 100));
        parameters->Set(InnerTransformEnum::Review, view);
        parameters->Set(InnerTransformEnum::ForCam, holder);
        parameters->Set(InnerTransformEnum::LookPoint, look);
    }
};

// Yaw 330 has to grow to 360 and yaw 20 has to shrink to 0. DeltaAngle maps them to -30 and 20, so
// one distance from ahead serves both directions.
TEST_F(ShipWeaponsTest, CentringTurnsTheViewTurretTheShortWayAndEndsJustShortOfAFullTurn) {
    ship->SetAimingController(nullptr);
    ship->SetMaxSpeedPure(1000);
    ViewTurret turret(*ship);
    struct Case {
        float yaw;
        bool endsAtOnce;
    };
    // 359.995 is only 0.005 degrees from ahead and ends centring in the same call, without waiting
    // to pass 360.
    for (const Case& c : {Case{359.995F, true}, Case{330, false}, Case{20, false}}) {
        SCOPED_TRACE(c.yaw);
        turret.view->SetLocalEulerAngles(Vector3(0, c.yaw, 0));
        ship->SetTurretCentering(true);
        ship->TurretRotation();
        if (c.endsAtOnce) {
            EXPECT_FALSE(ship->TurretCentering());
            continue;
        }
        const float first = engine::Mathf::DeltaAngle(0, turret.view->localEulerAngles().y);
        EXPECT_LT(std::abs(first), std::abs(engine::Mathf::DeltaAngle(0, c.yaw))) << "toward ahead";
        // The limit of 200 frames makes centring that does not end fail the check below, where an
        // open loop would hang.
        for (int i = 0; i < 200 && ship->TurretCentering(); ++i) {
            t.Tick();
            ship->TurretRotation();
            EXPECT_LE(std::abs(engine::Mathf::DeltaAngle(0, turret.view->localEulerAngles().y)),
                      std::abs(first));
        }
        EXPECT_NEAR(engine::Mathf::DeltaAngle(0, turret.view->localEulerAngles().y), 0, 0.01F);
    }
}

// A collision pitches and heels the hull while the band holds the look point down to the holder's height:
// righted again, the point is still straight ahead of the view, where the aim ray meets the sea and ships.
TEST_F(ShipWeaponsTest, ALookPointHeldInItsBandStaysOnItsTrackWhileTheHullIsTilted) {
    tuning->floatsArray.push_back({VariablesCollectionFloatEnum::RatioSpeedAimVertical, 10});
    tuning->floatsArray.push_back({VariablesCollectionFloatEnum::RatioMinAimApproach, 1});
    ViewTurret turret(*ship);
    ship->transform()->SetEulerAngles(Vector3(-30, 0, 25));
    turret.look->SetLocalPosition(Vector3(0, 60, 100));
    ship->TranslateLookPoint();
    EXPECT_NEAR(turret.look->position().y, turret.holder->position().y, 1e-3F) << "held to the band's top";
    ship->transform()->SetEulerAngles(Vector3::zero());
    const Vector3 local = turret.look->localPosition();
    // With x still 0 and z still 100, the point must have been moved along the hull's own up. A
    // move along the world's up would show as a sideways and forward error once the hull is level.
    EXPECT_NEAR(local.x, 0, 1e-3F);
    EXPECT_NEAR(local.z, 100, 1e-3F);
    EXPECT_LT(local.y, 60);
}

TEST_F(ShipWeaponsTest, AClonesLookPointPitchesTowardATargetAcrossTheHorizon) {
    tuning->floatsArray.push_back({VariablesCollectionFloatEnum::RatioSpeedAimVertical, 10});
    tuning->floatsArray.push_back({VariablesCollectionFloatEnum::RatioMinAimApproach, 1});
    ViewTurret turret(*ship);
    const float before = turret.look->position().y;
    // The target is at height 7 and the point starts at 4.9, on the other side of the holder's
    // height of 5. One call must take a small step upward, not jump to the target.
    ship->TranslateLookPointSimulate(Vector3(0, 7, 100));
    EXPECT_NEAR(turret.look->position().y - before, 0.04F, 1e-3F) << "up toward the target above the horizon";
}

}  // namespace
