/*
 * Drives the top-down rig through real engine frames and bus events, with the turret stick and the
 * aim distance replaced by fixed test values. The fixture registers two animals and announces the
 * own one, after which each test sets the stick, lets time pass and compares the rig's lead and
 * place with worked-out numbers. Frames last 0.02 s, and the lead nears its goal by a share of the
 * gap per frame, so the tests wait several seconds and allow a small remainder.
 */
#include "game/cameras/GroundCameraBQ.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/cameras/CameraTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// An animal whose turret stick a test sets, aiming 20 m.
class StickAnimal : public TankControllerBQ {
public:
    Vector2 stick;
    Vector2 TurretAxis() override { return stick; }
    float MaxAimDistance() const override { return 20; }
};

// Builds an animal with its own data object, since the player id lives there. The id must match
// the key the fixture registers the animal under and the ids in the kill event.
StickAnimal* Animal(const char* name, int playerId, Vector3 at) {
    auto* animal = engine::GameObject::Create(name)->AddComponent<StickAnimal>();
    animal->transform()->SetPosition(at);
    animal->data = std::make_shared<TankData>();
    animal->data->playerId = playerId;
    return animal;
}

// The top-down rig 20 m above and 10 m south of the followed animal, its lead reaching half the 20 m aim
// distance; the own animal (player 1) at the origin and another (player 2) 30 m east.
class GroundCameraBQUnderBeastQuarrels : public ::testing::Test {
protected:
    GroundCameraBQUnderBeastQuarrels() : engine(0.02) {
        EXPECT_TRUE(engine::ProjectLayers::Load());
        // Records each zoom announcement, so that a test can prove that none was sent.
        Dispatcher::Subscribe<EventId::ZoomStateChanged>(Dispatcher::Handler<EventId::ZoomStateChanged>(
            [this](EventInfo_B& info) { zoomAnnounced.push_back(info.bool1); }));
        engine::GameObject* rigObject = engine::GameObject::Create("BattleCamera");
        rigObject->SetTag("MainCamera");
        rigObject->AddComponent<engine::Camera>();
        rig = rigObject->AddComponent<GroundCameraBQ>();
        rig->camDeltaDefault = DELTA;
        mine = Animal("Mine", 1, Vector3::zero());
        other = Animal("Other", 2, Vector3(30, 0, 0));
        auto* controller = engine::GameObject::Create("BattleController")->AddComponent<BattleController>();
        controller->SetMainVehicle(mine);
        BattleController::AllVehicles()->try_emplace(1, mine);
        BattleController::AllVehicles()->try_emplace(2, other);
        // Sent last, once the main vehicle and both registry entries are in place for whatever
        // handles the event.
        Dispatcher::Send<EventId::MainTankAppeared>();
    }
    // The zoom handler captures this fixture, so the subscriptions must not outlive it into the
    // next test.
    ~GroundCameraBQUnderBeastQuarrels() override { Dispatcher::ResetForTests(); }

    Vector3 Lead() const { return rig->TurretDirectionOffset(); }

    static constexpr Vector3 DELTA{0, 20, -10};
    engine::testing::TestEngine engine;
    cameras::testing::CameraHooksAnswerNone hooks;
    GroundCameraBQ* rig = nullptr;
    StickAnimal* mine = nullptr;
    StickAnimal* other = nullptr;
    std::vector<bool> zoomAnnounced;
};

TEST_F(GroundCameraBQUnderBeastQuarrels, TheRigLeadsTowardsTheAimStickAndTheLeadFadesWhenItRests) {
    engine.Tick();
    EXPECT_EQ(rig->transform()->position(), DELTA) << "above and behind the own animal";
    mine->stick = Vector2(0, 1);
    engine.Tick();
    // Half of the 20 m aim distance is 10 m, and one frame at speed 1 covers 0.02 of that, which
    // is 0.2 m.
    EXPECT_NEAR(Lead().z, 10 * 0.02F, 1e-4F) << "a fiftieth of the way to half the aim distance north";
    // Each frame leaves 0.98 of the gap, so after 300 frames about 0.23 percent of 10 m remains,
    // some 2 cm and within the tolerance.
    engine.TickSeconds(6);
    EXPECT_NEAR(Lead().z, 10, 0.05F);
    EXPECT_NEAR((rig->transform()->position() - (DELTA + Lead())).magnitude(), 0, 1e-3F);
    EXPECT_NEAR(Vector3::Angle(rig->transform()->forward(), Lead() - rig->transform()->position()), 0, 0.01F)
        << "looking at the point ahead of the animal";
    mine->stick = Vector2(1, 0);
    engine.TickSeconds(6);
    EXPECT_NEAR(Lead().x, 10, 0.05F) << "the stick's right is the screen's right";
    EXPECT_NEAR(Lead().z, 0, 0.05F);

    // Just under the 0.4 threshold, so the goal is zero and the lead from the previous step must
    // fade.
    mine->stick = Vector2(0.39F, 0);
    engine.TickSeconds(6);
    EXPECT_NEAR(Lead().magnitude(), 0, 0.05F) << "a slight deflection gives no lead";
    // The stick is fully deflected here, so only the auto-aim target can be what holds the lead at
    // zero.
    mine->stick = Vector2(1, 0);
    mine->SetTargetAutoAim(other);
    engine.TickSeconds(6);
    EXPECT_NEAR(Lead().magnitude(), 0, 0.05F) << "nor does the auto-aim";
}

TEST_F(GroundCameraBQUnderBeastQuarrels, TheKillerIsFollowedFromAboveWithoutLeadAndTheRigNeverZooms) {
    // Builds up a lead first; otherwise the zero lead expected after the switch would prove
    // nothing.
    mine->stick = Vector2(0, 1);
    engine.TickSeconds(1);
    Dispatcher::Send<EventId::ChangeZoomState>();
    engine.Tick();
    EXPECT_FALSE(rig->IsZoomed());
    // Player 1, the own animal, is killed by player 2.
    EventInfo_III killed(1, 2, 0);
    Dispatcher::Send<EventId::TankKilled>(killed);
    Dispatcher::Send<EventId::DeathAnimationDone>();
    engine.Tick();
    EXPECT_EQ(rig->VehicleInView(), other);
    EXPECT_EQ(Lead(), Vector3::zero());
    EXPECT_EQ(rig->transform()->position(), other->transform()->position() + DELTA);
    // This rig's switch to the killer changes only the vehicle in view and not the state, so the
    // killer is shown by the regular motion.
    EXPECT_FALSE(rig->IsFollowingKiller()) << "in its regular state";
    EXPECT_TRUE(zoomAnnounced.empty());
    Dispatcher::Send<EventId::MyTankRespawned>();
    engine.Tick();
    EXPECT_EQ(rig->VehicleInView(), mine);
    EXPECT_EQ(rig->Killer(), nullptr);
}

TEST_F(GroundCameraBQUnderBeastQuarrels, TheSettingsDistanceSetsHowFarTheLeadReaches) {
    GroundCameraBQ::SetRatioTurretOffset(1);
    mine->stick = Vector2(0, 1);
    // Longer than in the other tests because the goal is twice as far: 400 frames leave about 6 mm
    // of the 20 m.
    engine.TickSeconds(8);
    EXPECT_NEAR(Lead().z, 20, 0.05F);
}

}  // namespace
