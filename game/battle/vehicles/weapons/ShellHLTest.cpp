/*
 * Flies ShellHL shells through a simulated battle and checks what they hit and where they turn.
 * The tests launch through Fire, advance the engine frame by frame and take the shell's object
 * going inactive as the end of its flight. Hits are read from ShellHitDispatcher's batch, which
 * stays in place offline because sending needs a room.
 */
#include "game/battle/vehicles/weapons/ShellHL.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/FlareRegular.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

using namespace battle::testing;
using Type = GunShellInfo::ShellType;
using engine::Vector3;

constexpr char SHELL_TEMPLATE[] = R"({"name": "Shell_1",
    "components": [{"type": "ShellHL", "fields": {"speed": 100, "maxDistance": 500}}]})";

// An offline battle: the gunship of the local player (id 1) at the origin facing +z and an enemy (id 2)
// 50 m ahead with a 4 m hull; the shell flies 2 m a frame.
class ShellHLTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.02};
    engine::testing::LogCapture log;
    engine::di::Container container;
    ShipHooksAnswerNone hooks;
    VehicleController* shooter = nullptr;
    VehicleController* enemy = nullptr;
    std::unique_ptr<engine::Template> shellTemplate;
    int missed = 0;

    void SetUp() override {
        // Layer names have to be loaded before Flare looks one up, and the bundles are awaited
        // before the controller and vehicles are made.
        ASSERT_TRUE(engine::ProjectLayers::Load());
        auto bundles = StartBundles(container);
        ASSERT_TRUE(t.TickUntil([&] { return bundles->IsDone(); }, 10));
        AddController();
        shooter = OfflineVehicle(1, true, Vector3(), "Player");
        BattleController::Instance()->SetMainVehicle(shooter);
        enemy = OfflineVehicle(2, false, Vector3(0, 0, 50), "Enemy");
        // Centred on the vehicle, so the 4 m box spans z 48 to 52 and its front face is at 48,
        // which the positions in the tests rely on.
        enemy->gameObject()->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4, 4, 4));
        enemy->SetMaxArmor(1000);
        enemy->SetArmor(1000);
        shellTemplate = engine::Template::Parse("Shell_1", SHELL_TEMPLATE);
        Dispatcher::Subscribe<EventId::TankShotMissed>(
            Dispatcher::Handler<EventId::TankShotMissed>([this](EventInfo_II&) { ++missed; }));
    }
    // The miss handler captures this fixture, so it must not be called once the test is over.
    void TearDown() override { Dispatcher::ResetForTests(); }

    // A flare the enemy released: a trigger ball on its layer, riding on it.
    void Flare(Vector3 at, float radius) {
        auto* object = engine::GameObject::Create("Flare");
        // The flare must be on a layer the shell's mask covers, or the shell would pass it without
        // the IFlare check being tried.
        object->SetLayer(engine::LayerMask::NameToLayer("Enemy"));
        object->transform()->SetPosition(at);
        // True keeps the world position just set, so the tests can give flare positions in world
        // coordinates.
        object->transform()->SetParent(enemy->transform(), true);
        auto* ball = object->AddComponent<engine::SphereCollider>();
        ball->SetIsTrigger(true);
        ball->SetRadius(radius);
        object->AddComponent<FlareRegular>()->SetInterceptionProbability(1);
    }

    ShellHL* Fire(VehicleController& owner, int victimId, Vector3 from = Vector3()) {
        engine::GameObject* object =
            engine::Instantiate(shellTemplate.get(), from, engine::Quaternion::identity());
        // Switched off first, so that being active afterwards is Activate's doing.
        object->SetActive(false);
        auto* shell = object->GetComponent<ShellHL>();
        shell->Activate(owner, 100, BattleController::HitMask(), victimId, Type::Usual);
        return shell;
    }

    static bool Flies(const ShellHL* shell) { return shell->gameObject()->activeSelf(); }
};

TEST_F(ShellHLTest, AFlareAloneInThePathIsFlownThroughAndTheHullBehindItIsHit) {
    Flare(Vector3(0, 0, 20), 1);
    ShellHL* shell = Fire(*shooter, 2);
    // The ball covers z 19 to 21, so a shell beyond 22 has left it behind and is still well short
    // of the hull at 48.
    ASSERT_TRUE(t.TickUntil([&] { return shell->transform()->position().z > 22; }, 30));
    EXPECT_TRUE(Flies(shell)) << "past the flare";
    ASSERT_TRUE(t.TickUntil([&] { return !Flies(shell); }, 30));
    EXPECT_NE(ShellHitDispatcher::Batched(1, 2, Type::Usual), nullptr) << log.Text();
    EXPECT_EQ(missed, 0);
}

TEST_F(ShellHLTest, AFlarePressedAgainstAHullDoesNotShieldIt) {
    // The ball's front is the hull's front face: a shell that took the flare for all it met would start its
    // next cast inside the hull and pass it unseen.
    Flare(Vector3(0, 0, 48.5F), 0.5F);
    // At 2 m a frame from 40.5 the shell reaches 46.5 after three steps, so the fourth, to 48.5,
    // meets ball and hull together at 48.
    ShellHL* shell = Fire(*shooter, 2, Vector3(0, 0, 40.5F));
    ASSERT_TRUE(t.TickUntil([&] { return !Flies(shell); }, 30));
    const ShellHitDispatcher::ShellHitInfo* batched = ShellHitDispatcher::Batched(1, 2, Type::Usual);
    ASSERT_NE(batched, nullptr) << log.Text();
    // The face at 48 less the hull's centre at 50 gives -2.
    EXPECT_NEAR(batched->LastHitPosition.z, -2, 0.1F) << "on the front face, in the victim's frame";
}

TEST_F(ShellHLTest, AnotherClientsCopyFollowsItsTargetOnlyWhileTheTargetIsAhead) {
    VehicleController* remote = OfflineVehicle(3, false, Vector3(), "Enemy");
    struct Case {
        const char* what;
        Vector3 target;
        bool turns;
    };
    for (const Case& c : {Case{"ahead to the right", Vector3(10, 0, 20), true},
                          Case{"behind to the right", Vector3(10, 0, -20), false}}) {
        enemy->transform()->SetPosition(c.target);
        ShellHL* shell = Fire(*remote, 2, Vector3(0, 5, 0));
        // One frame is enough to see a turn: toward the target ahead the heading gains x, while
        // for the one behind it stays exactly forward.
        t.Tick();
        const Vector3 heading = shell->transform()->forward();
        if (c.turns)
            EXPECT_GT(heading.x, 0.3F) << c.what;
        else
            EXPECT_EQ(heading, Vector3::forward()) << c.what;
        // Ends this copy before the enemy is moved for the next case.
        shell->Disactivate();
    }
}

}  // namespace
