#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/battle/vehicles/ground/TemplatesTestSupport.h"
#include "game/core/bus/Dispatcher.h"

namespace {

using engine::Vector3;

// The ridge title's training tank from its template, driven by the hands on flat ground, before a house as
// the land map has them (8 wide, 12 deep, its walls 7 high from a metre below the ground).
class TankAtAHouseUnderNovaRidge : public ::testing::Test {
protected:
    static constexpr float HOUSE_SOUTH = 10;

    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
        auto* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
        ground->transform()->SetPosition(Vector3(0, -0.5F, 0));
        ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(400, 1, 400));
        auto* house = engine::GameObject::Create("House02");
        house->transform()->SetPosition(Vector3(0, -1, HOUSE_SOUTH + 6));
        auto* walls = house->AddComponent<engine::BoxCollider>();
        walls->SetCenter(Vector3(0, 3.5F, 0));
        walls->SetSize(Vector3(8, 7, 12));
    }
    void TearDown() override {
        VehicleController::controls = savedControls;
        Dispatcher::ResetForTests();
        device.reset();
    }

    void Spawn(Vector3 at, engine::Quaternion heading) {
        const std::string name = "01_NR_battle";
        source = engine::Template::Parse(
            name, templates_testing::Read(templates_testing::Content() / "bundles" / "Android" / "novaridge" /
                                          "vehicles" / (name + ".json")));
        ASSERT_NE(source, nullptr);
        engine::GameObject* object = engine::Instantiate(source.get(), at, heading);
        ASSERT_NE(object, nullptr);
        tank = object->GetComponent<TankController>();
        auto* view = object->GetComponent<engine::rooms::NetworkView>();
        ASSERT_TRUE(tank != nullptr && view != nullptr);
        view->SetViewID(1001);
        auto record = battle::testing::Record("Ann");
        record->speed = 56;
        view->SetInstantiationData(InstantiationDataPlayer::Create(record, 0, 1)->GetObjectArray());
        ASSERT_TRUE(tank->OnPhotonInstantiate({0, 0, view}));
        battle::testing::FinishSpawns(t);
        ASSERT_TRUE(tank->IsInitialized() && tank->IsAvailable()) << log.Text();
        // What the battle's hit mask leaves the wheels' rays: all but the tank's own layer.
        tank->SetHitExceptSelfLayer(engine::LayerMask::GetMask({"Default", "Terrain", "Enemy", "CritZone"}));
    }
    // The highest the tank's origin rose and the most its nose pitched up while the hands held the controls.
    void Hold(float throttle, float steering, float seconds) {
        hands.SetAxis("Move Forward/Backward", throttle);
        hands.SetAxis("Turn Left/Right", steering);
        const int steps = static_cast<int>(seconds / 0.02F);
        for (int i = 0; i < steps; ++i) {
            t.Tick();
            highest = std::max(highest, tank->transform()->position().y);
            const float up = std::clamp(tank->transform()->forward().y, -1.0F, 1.0F);
            pitch = std::max(pitch, std::asin(up) * engine::Mathf::Rad2Deg);
        }
    }

    engine::testing::TestEngine t{0.02F};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    core::Hook<VehicleControls*()>::Function savedControls;
    ScriptedControls hands;
    std::unique_ptr<engine::Template> source;
    TankController* tank = nullptr;
    float highest = -1e9F;
    float pitch = 0;
};

// A tank driven on into a house's wall, head on or at a slant, turning or not, stays on the ground before it:
// the wall stops it, it does not ride up the wall. Not so yet: its body takes the full forward speed again at
// every step, so the wall's push, met first by the gun's collider high over the centre of mass, lifts its nose
// (about 11 degrees head on); turning against the wall it creeps up until it stands on its tracks on the wall,
// its wheels' rays on the wall and not on terrain, and hops there on the ground test's moments. Disabled until
// that is mended.
TEST_F(TankAtAHouseUnderNovaRidge, DISABLED_ATankPressedIntoAWallStaysOnTheGround) {
    struct Case {
        float x;
        float yaw;
        float steering;
    };
    for (const Case c : {Case{0, 0, 0}, Case{-1, 30, 0}, Case{1, -45, 0}, Case{0, 0, 1}, Case{3.5F, 15, -0.5F}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", yaw " << c.yaw << ", steering " << c.steering);
        const Vector3 start(c.x, 0.1F, HOUSE_SOUTH - 9);
        const engine::Quaternion heading = engine::Quaternion::Euler(0, c.yaw, 0);
        if (tank == nullptr)
            ASSERT_NO_FATAL_FAILURE(Spawn(start, heading));
        else
            tank->Respawn(start, heading, true);
        Hold(0, 0, 1);
        const float standing = tank->transform()->position().y;
        highest = standing;
        pitch = 0;
        Hold(1, c.steering, 15);
        EXPECT_LT(highest, standing + 0.5F) << "up the wall";
        EXPECT_LT(pitch, 10) << "its nose up";
    }
}

}  // namespace
