/*
 * Tests the ground titles' sights: the shared gliding and scaling first, then one module after
 * another under zoom, reload, aim, lock, death and respawn. MakeSight builds a module around a
 * test's own fields, and MyTank gives the battle a tank with a turret for the sights that need a
 * gun or a line of fire. State changes arrive as bus events, while movement and the braces'
 * positions need a tick before they can be read. Sprite names, positions and scales serve as the
 * visible result.
 */
#include "game/hud/gunsights/Module_GunSightTanks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using hud::testing::Child;
using hud::testing::ME;

// A module of the family with its wrapper, made while its object is off so the scene's fields are in
// place when it wakes.
template <class Module, class Setup>
Module* MakeSight(Setup setup) {
    GameObject* object = GameObject::Create("GunSight");
    object->SetActive(false);
    auto* module = object->AddComponent<Module>();
    GameObject* wrapper = Child(object, "Wrapper");
    module->wrapper = wrapper->AddComponent<StateEventSender>();
    setup(*module, wrapper);
    object->SetActive(true);
    return module;
}

class GunSightTanksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        // The looks the sights switch between, all in the one collection that Sprite() assigns;
        // the tests tell the looks apart by name, so the equal sizes do not matter.
        engine::ui::SpriteCollections::Register(
            engine::ui::SpriteCollection("Sights", {{"gunsight_standart", {8, 8}},
                                                    {"gunsight_zoomed", {8, 8}},
                                                    {"gunsight_frame_static", {8, 8}},
                                                    {"gunsight_frame_target", {8, 8}},
                                                    {"gunsight_crosshair_static", {8, 8}},
                                                    {"gunsight_crosshair_target", {8, 8}}}));
        // The main camera that world points are projected through to place a sight on the screen.
        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>();
    }
    void TearDown() override { ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false; }

    static engine::ui::Sprite* Sprite(GameObject* parent, const char* name) {
        auto* sprite = Child(parent, name)->AddComponent<engine::ui::Sprite>();
        sprite->SetCollection("Sights");
        return sprite;
    }
    // The own tank, its turret at the origin looking along z.
    static TankController* MyTank() {
        GameObject* tank = GameObject::Create("Mine");
        auto* controller = tank->AddComponent<TankController>();
        // The turret hangs under the body and exists before the controller becomes the main
        // vehicle; the last test turns it to move the line of fire.
        Child(Child(tank, "Body"), "Turret");
        controller->data = battle::testing::Record("Me");
        controller->data->playerId = ME;
        battle::testing::MakeMainVehicle(controller);
        return controller;
    }

    engine::testing::TestEngine t;
};

TEST_F(GunSightTanksTest, ASightGlidesATenthOfTheWayUnlessFarOffAndShrinksWithDistance) {
    GameObject* object = GameObject::Create("Sight");
    engine::Transform& sight = *object->transform();
    struct Move {
        float from, expected;
    };
    // One call from 199 covers a tenth, 19.9, and leaves 179.1. From 201 it goes all the way to 0,
    // so the limit for gliding lies between the two.
    for (const Move m : {Move{199, 199 - 19.9F}, Move{201, 0}}) {
        sight.SetPosition({m.from, 0, 0});
        Module_GunSightTank::SmoothMove(sight, Vector3());
        EXPECT_NEAR(sight.position().x, m.expected, 1e-3F) << "from " << m.from;
    }
    struct Scale {
        float distance, scale;
    };
    // The expected scales fit 50 / distance held between 2 x 0.8 and 2 x 1: 50 / 27.777 is 1.8, 50
    // / 10 = 5 is cut to 2, and 50 / 100 = 0.5 is raised to 1.6.
    for (const Scale s :
         {Scale{10, 2}, Scale{25, 2}, Scale{50, 1.6F}, Scale{100, 1.6F}, Scale{27.777F, 1.8F}}) {
        Module_GunSightTank::ScaleByDistance(sight, s.distance, 0.8F, 1);
        EXPECT_NEAR(sight.localScale().x, s.scale, 1e-3F) << s.distance;
        EXPECT_EQ(sight.localScale().z, 1);
    }
}

TEST_F(GunSightTanksTest, TheFirstTanksSightKeepsItsZoomedLookWhateverTheDistanceAndHidesWithTheTank) {
    auto* sight = MakeSight<Module_GunSightCV>(
        [](Module_GunSightCV& m, GameObject* wrapper) { m.targetGunSight = Sprite(wrapper, "Target"); });
    hud::testing::OwnShip(ME);
    EXPECT_FALSE(sight->targetGunSight->gameObject()->activeSelf());
    // At a distance of 100 the scale is at its lower end, 1.6, which makes the change under zoom
    // easy to see.
    sight->ShowTargetGunSight({0, 0, 100}, 100);
    EXPECT_TRUE(sight->targetGunSight->gameObject()->activeSelf());
    EXPECT_NEAR(sight->targetGunSight->transform()->localScale().x, 1.6F, 1e-4F);

    EventInfo_B zoomed(true);
    Dispatcher::Send<EventId::ZoomStateChanged>(zoomed);
    EXPECT_EQ(sight->targetGunSight->spriteName(), "gunsight_zoomed");
    // The same distance as before now gives 2, so a zoomed sight no longer shrinks with distance.
    sight->ShowTargetGunSight({0, 0, 100}, 100);
    EXPECT_EQ(sight->targetGunSight->transform()->localScale(), Vector3(2, 2, 1));

    // The own player stands second here, so a sight that looked at the wrong number would hide.
    EventInfo_III otherKilled(ME + 1, ME, 0);
    Dispatcher::Send<EventId::TankKilled>(otherKilled);
    EXPECT_TRUE(sight->targetGunSight->gameObject()->activeSelf());
    EventInfo_III killed(ME, ME + 1, 0);
    Dispatcher::Send<EventId::TankKilled>(killed);
    EXPECT_FALSE(sight->targetGunSight->gameObject()->activeSelf());
}

TEST_F(GunSightTanksTest, TheWheeledSightsBracesCloseInWithTheReloadAndItsFrameFollowsOnlyAKnownLock) {
    auto* sight = MakeSight<Module_GunSightGH>([](Module_GunSightGH& m, GameObject* wrapper) {
        m.gunsightWrapper = Child(wrapper, "Sight");
        m.leftBrace = Sprite(m.gunsightWrapper.get(), "Left");
        // The left brace's x gives the closed distance of 10, and additiveX widens it to 30 at the
        // start of a reload. The right brace is given no place of its own: it mirrors the left one
        // and takes over its height of 3.
        m.leftBrace->transform()->SetLocalPosition({-10, 3, 0});
        m.rightBrace = Sprite(m.gunsightWrapper.get(), "Right");
        m.sprCrosshair = Sprite(m.gunsightWrapper.get(), "Crosshair");
        m.additiveX = 20;
        m.targetLockGunsightWrapper = Child(wrapper, "Lock");
        m.targetLockGunsight =
            Child(m.targetLockGunsightWrapper.get(), "Frame")->AddComponent<engine::ui::SlicedSprite>();
        m.minTargetLockGunsightSize = {40, 30};
    });
    EXPECT_EQ(sight->leftBrace->spriteName(), "gunsight_frame_static");
    TankController* mine = MyTank();
    Weapon& gun =
        mine->weapons.emplace(GunShellInfo::ShellType::Usual, Weapon(*mine, GunShellInfo::ShellType::Usual))
            .first->second;
    // Half reloaded, the braces have half of the 20 still to go: 10 + 20 x 0.5 = 20.
    gun.RegisterShot(0.5F);
    t.Tick();
    EXPECT_FLOAT_EQ(sight->CurPos(), 20) << "halfway between 30 and 10";
    EXPECT_EQ(sight->rightBrace->transform()->localPosition(), Vector3(20, 3, 0));
    // So close to 1 counts as reloaded. Were the braces still moved, they would stand at about
    // 10.001 and not at 20.
    gun.RegisterShot(0.99995F);
    t.Tick();
    EXPECT_FLOAT_EQ(sight->CurPos(), 20) << "reloaded: the braces stay";

    EventInfo_IIB aimed(ME, 5, true);
    Dispatcher::Send<EventId::TargetAimed>(aimed);
    EXPECT_EQ(sight->sprCrosshair->spriteName(), "gunsight_crosshair_target");
    // The state is already Target, and a request for the fixed sight must not take it back.
    sight->ShowStaticGunSight({0, 0, 50});
    EXPECT_EQ(sight->State(), Module_GunSightGH::States::Target) << "no fixed sight while aiming";

    // No vehicle has the number 42, so the lock finds no target and the frame stays hidden.
    EventInfo_IB unknown(42, true);
    Dispatcher::Send<EventId::TargetLockChanged>(unknown);
    EXPECT_EQ(sight->LockedTarget(), nullptr);
    EXPECT_FALSE(sight->targetLockGunsight->gameObject()->activeSelf());
    // The own tank doubles as the target: once listed under its number, the lock can find it.
    BattleController::AllVehicles()->insert_or_assign(ME, engine::Ref<VehicleController>(mine));
    EventInfo_IB locked(ME, true);
    Dispatcher::Send<EventId::TargetLockChanged>(locked);
    EXPECT_EQ(sight->LockedTarget(), mine);
    EXPECT_TRUE(sight->targetLockGunsight->gameObject()->activeSelf());
    EventInfo_IB lost(0, false);
    Dispatcher::Send<EventId::TargetLockChanged>(lost);
    EXPECT_FALSE(sight->targetLockGunsight->gameObject()->activeSelf());
}

TEST_F(GunSightTanksTest, TheModernSightJumpsToTheGunsLineAtEachAppearanceAndGlidesAfter) {
    auto* sight = MakeSight<Module_GunSightVM>(
        [](Module_GunSightVM& m, GameObject* wrapper) { m.gunsightWrapper = Child(wrapper, "Sight"); });
    TankController* mine = MyTank();
    EventInfo_SimpleEvent appeared;
    Dispatcher::Send<EventId::MainTankAppeared>(appeared);
    t.Tick();
    // The turret looks along z from the origin, so the expected place is the projection of a point
    // 2000 units ahead, made with the modules' own ScreenPoint.
    const Vector3 onLine = Module_GunSightTank::ScreenPoint(mine->Turret()->position() + Vector3(0, 0, 2000));
    EXPECT_NEAR((sight->gunsightWrapper->transform()->position() - onLine).magnitude(), 0, 1e-3F) << "jumped";

    mine->Turret()->SetRotation(engine::Quaternion::Euler(0, 20, 0));
    t.Tick();
    const Vector3 turned =
        Module_GunSightTank::ScreenPoint(mine->Turret()->position() + mine->Turret()->forward() * 2000);
    // More than 1 unit left means it did not jump, and less than the whole way means it did move.
    const float left = (sight->gunsightWrapper->transform()->position() - turned).magnitude();
    EXPECT_GT(left, 1) << "glides";
    EXPECT_LT(left, (onLine - turned).magnitude());

    EventInfo_IIB aimed(ME, 5, true);
    Dispatcher::Send<EventId::TargetAimed>(aimed);
    // The sight has not yet reached the turned line, so without the aim this tick would move it
    // on; hence the exact comparison.
    const Vector3 held = sight->gunsightWrapper->transform()->position();
    t.Tick();
    EXPECT_EQ(sight->gunsightWrapper->transform()->position(), held) << "a target takes the wrapper";

    EventInfo_III killed(ME, ME + 1, 0);
    Dispatcher::Send<EventId::TankKilled>(killed);
    EXPECT_FALSE(sight->gunsightWrapper->activeSelf());
    EventInfo_I respawned(ME);
    Dispatcher::Send<EventId::TankRespawned>(respawned);
    EXPECT_TRUE(sight->gunsightWrapper->activeSelf());
    EXPECT_EQ(sight->State(), Module_GunSightVM::States::Static);
    // The sight was still short of the line when the tank died. Gliding on would leave a gap well
    // above the tolerance, so only a jump passes.
    t.Tick();
    const Vector3 now =
        Module_GunSightTank::ScreenPoint(mine->Turret()->position() + mine->Turret()->forward() * 2000);
    EXPECT_NEAR((sight->gunsightWrapper->transform()->position() - now).magnitude(), 0, 1e-3F)
        << "jumped again";
}

}  // namespace
