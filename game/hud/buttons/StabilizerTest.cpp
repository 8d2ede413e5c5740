/*
 * Checks the stabiliser button against a real ship, with scripted controls in place of the
 * player's. The fixture hooks the controls, makes the ship the main vehicle, wires the button and
 * then announces the vehicle, which is when the button learns its ship and resting alpha. One test
 * holds the key, the other presses and releases the item.
 */
#include "game/hud/buttons/Stabilizer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/HudTestSupport.h"

namespace {

using engine::GameObject;
using engine::Quaternion;

constexpr float STEP = 0.02F;

// The own ship rolled 40 degrees and the button, dimmed to 0.4, on the item it is pressed by.
class StabilizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The controls hook is static and the replacement captures this fixture, so TearDown has
        // to put the old one back before the fixture is gone.
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
        BattleController* battle = battle::testing::AddController();
        ship = GameObject::Create("Ship")->AddComponent<SpaceshipController>();
        ship->data = std::make_shared<TankData>();
        ship->data->playerId = hud::testing::ME;
        ship->transform()->SetRotation(start);
        battle->SetMainVehicle(ship);

        GameObject* object = GameObject::Create("Stabilizer");
        // The button looks for its touchable item when it awakes, so the object is activated only
        // after the item and the icon are in place.
        object->SetActive(false);
        item = object->AddComponent<engine::ui::UIItem>();
        button = object->AddComponent<Stabilizer>();
        button->sprStabilize = hud::testing::Child(object, "Icon")->AddComponent<engine::ui::Sprite>();
        button->sprStabilize->SetAlpha(0.4F);
        object->SetActive(true);
        // Sent last: the handler reads both the main vehicle and the icon's alpha, which must
        // already be 0.4.
        Dispatcher::Send<EventId::MainTankAppeared>();
    }
    void TearDown() override { VehicleController::controls = savedControls; }
    // The angle between the starting and the current rotation, in degrees, whichever axis the ship
    // turned about.
    float Turned() const { return Quaternion::Angle(start, ship->transform()->rotation()); }

    engine::testing::TestEngine t{STEP};
    core::Hook<VehicleControls*()>::Function savedControls;
    ScriptedControls hands;
    const Quaternion start = Quaternion::Euler(0, 30, 40);
    SpaceshipController* ship = nullptr;
    engine::ui::UIItem* item = nullptr;
    Stabilizer* button = nullptr;
};

// Ten steps of 0.02 s make 0.2 s, so a single levelling turns the ship by 0.2 times its speed. If
// each step's call added a levelling of its own, the angle would come out larger.
TEST_F(StabilizerTest, HoldingTheKeyKeepsTheButtonLitAndLevelsTheShipOnceAtATime) {
    hands.SetAxis(Stabilizer::AXIS, 1);
    t.Tick(10);
    EXPECT_FLOAT_EQ(button->sprStabilize->alpha(), 1);
    EXPECT_TRUE(ship->isStabilizing);
    EXPECT_NEAR(Turned(), 10 * ship->stabilizationSpeed * STEP, 0.05F) << "one levelling, not one a step";
    // The limit of 100 ticks makes a levelling that never ends fail the test instead of hanging
    // it.
    ASSERT_TRUE(t.TickUntil([&] { return !ship->isStabilizing; }, 100));
    EXPECT_NEAR(ship->transform()->eulerAngles().z, 0, 0.01F);
    EXPECT_FLOAT_EQ(button->sprStabilize->alpha(), 1) << "still held";
}

// The release brings back 0.4, the alpha recorded when the vehicle appeared, not a fixed value. It
// affects only the icon: the ship is still levelling afterwards.
TEST_F(StabilizerTest, ThePressLightsTheButtonAndTheReleaseDimsItAgain) {
    ASSERT_TRUE(item->Press());
    EXPECT_FLOAT_EQ(button->sprStabilize->alpha(), 1);
    EXPECT_TRUE(ship->isStabilizing);
    t.Tick();
    ASSERT_TRUE(item->Release());
    EXPECT_FLOAT_EQ(button->sprStabilize->alpha(), 0.4F);
    EXPECT_TRUE(ship->isStabilizing) << "the levelling goes on";
}

}  // namespace
