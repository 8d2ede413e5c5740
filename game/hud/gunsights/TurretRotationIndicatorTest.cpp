/*
 * Exercises the turret indicator with a vehicle whose turret the test turns by hand, and with
 * events sent over the bus. The first test steps through the fade states tick by tick; the others
 * cover pressing, the button setting and the battle tutorial. Timing rests on the 0.1 s frame set
 * in SetUp, so tick counts translate directly into seconds and alpha.
 */
#include "game/hud/gunsights/Module_TurretRotationIndicator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/VehicleControls.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;
using State = Module_TurretRotationIndicator::AlphaState;
using hud::testing::Child;

// A vehicle whose turret is a plain child, turned by the test.
class TurretedVehicle : public VehicleController {
public:
    // Hands out the child set by the test, so its local rotation alone decides where the turret
    // points.
    engine::Transform* Turret() const override { return turretPart; }
    engine::Transform* turretPart = nullptr;
};

class TurretRotationIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At 0.1 s a tick the default speeds give a rise of 0.3 and a fall of 0.1 per tick, and
        // the wait of 2 s lasts 20 ticks.
        engine.SetFrameSeconds(0.1);
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    }
    // The tutorial table and the preferences are static and outlive the fixture, so both are put
    // back for the next test.
    void TearDown() override {
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
        engine::PlayerPrefs::ResetForTests();
    }

    Module_TurretRotationIndicator* MakeIndicator() {
        GameObject* object = GameObject::Create("TurretIndicator");
        // Kept inactive until the references are filled in, so that Awake finds them set.
        object->SetActive(false);
        auto* module = object->AddComponent<Module_TurretRotationIndicator>();
        GameObject* wrapper = Child(object, "Wrapper");
        module->wrapper = wrapper->AddComponent<StateEventSender>();
        module->initialState = false;
        module->sprTurret = Child(wrapper, "Turret")->AddComponent<engine::ui::SlicedSprite>();
        module->uiitem = Child(wrapper, "Touch")->AddComponent<engine::ui::UIItem>();
        fading = Child(wrapper, "Ring")->AddComponent<engine::ui::SlicedSprite>();
        module->gameObjectsToChangeAlpha.emplace_back(fading->gameObject());
        object->SetActive(true);
        return module;
    }
    void MyShip() {
        GameObject* object = GameObject::Create("Mine");
        ship = object->AddComponent<TurretedVehicle>();
        Child(object, "Body");
        ship->turretPart = Child(object, "Turret")->transform();
        ship->data = battle::testing::Record("Me");
        battle::testing::MakeMainVehicle(ship);
    }
    // Yaw in degrees relative to the hull, as the rotation is local to the vehicle.
    void TurnTurret(float yaw) { ship->turretPart->SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0)); }

    // Declared before the input and so built first and destroyed last. It shares its name with the
    // namespace, but a name before :: is looked up only among namespaces and types, so
    // engine::ui::Sprite still resolves.
    engine::testing::TestEngine engine;
    InputFacadeControls vehicleInput;
    engine::ui::Sprite* fading = nullptr;
    TurretedVehicle* ship = nullptr;
};

TEST_F(TurretRotationIndicatorTest, TheTurretSpriteTurnsWithTheTurretAndTheRingFadesInWaitsAndFadesOut) {
    MyShip();
    Module_TurretRotationIndicator* module = MakeIndicator();
    EXPECT_FLOAT_EQ(fading->alpha(), 0) << "the idle alpha";
    TurnTurret(3.9F);
    engine.Tick();
    EXPECT_EQ(module->State(), State::Idle) << "within the permitted 4 degrees";
    TurnTurret(30);
    engine.Tick();
    EXPECT_NEAR(module->sprTurret->transform()->localEulerAngles().z, 30, 0.01);
    EXPECT_EQ(module->State(), State::Rise);
    EXPECT_NEAR(fading->alpha(), 0.3F, 1e-4);
    // With the tick before, five steps of 0.3 add up past 1, so the rise is over and the wait has
    // begun.
    engine.Tick(4);
    EXPECT_EQ(module->State(), State::Wait);

    // 1.5 s of waiting, then one tick turned away, then 1.9 s more. Without the restart the 2 s
    // would have run out long before the check.
    TurnTurret(0);
    engine.Tick(15);
    TurnTurret(10);
    engine.Tick();
    TurnTurret(0);
    engine.Tick(19);
    EXPECT_EQ(module->State(), State::Wait) << "turning away restarted the two seconds";
    // Brings the time since the last turn to 2.2 s, enough to end the wait and start falling.
    engine.Tick(3);
    EXPECT_EQ(module->State(), State::Fall);
    EXPECT_LT(fading->alpha(), 1);
    const float fallen = fading->alpha();

    // The opposite direction: the deviation counts to either side.
    TurnTurret(-20);
    engine.Tick();
    EXPECT_EQ(module->State(), State::Rise);
    EXPECT_NEAR(fading->alpha(), fallen + 0.3F, 1e-4) << "rises again from where it was";
    TurnTurret(0);
    // The wait takes about 20 ticks and a full fade about 10, so 100 is a generous limit.
    ASSERT_TRUE(engine.TickUntil([&] { return module->State() == State::Idle; }, 100));
    EXPECT_FLOAT_EQ(module->CurAlpha(), 0);
}

TEST_F(TurretRotationIndicatorTest, PressedWhileShownItCentresTheTurretAndHidingItLetsGo) {
    Module_TurretRotationIndicator* module = MakeIndicator();
    EXPECT_FALSE(module->FeedsInput());
    // No vehicle exists in this test, so the event alone has to show the indicator.
    Dispatcher::Send<EventId::MainTankAppeared>();
    ASSERT_TRUE(module->IsActive());
    ASSERT_TRUE(module->uiitem->Press());
    engine.Tick();
    EXPECT_TRUE(vehicleInput.GetButton("Center Turret"));

    // True means the table is now visible. The test never releases the item, so hiding must drop
    // the button by itself.
    EventInfo_B tableShown(true);
    Dispatcher::Send<EventId::OnStatTableChangeVisibility>(tableShown);
    EXPECT_FALSE(module->IsActive());
    EXPECT_FALSE(module->FeedsInput());
    engine.Tick();
    EXPECT_FALSE(vehicleInput.GetButton("Center Turret")) << "the turret must not keep centring";
}

TEST_F(TurretRotationIndicatorTest, WithoutTheTurretButtonSettingPressingNeverCentres) {
    // Written before the indicator is made, so the setting is already there when it wakes. The
    // indicator still appears; only the press has no effect.
    engine::PlayerPrefs::SetInt("TurretButtonActive", 0);
    Module_TurretRotationIndicator* module = MakeIndicator();
    Dispatcher::Send<EventId::MainTankAppeared>();
    ASSERT_TRUE(module->IsActive());
    module->uiitem->Press();
    engine.Tick();
    EXPECT_FALSE(vehicleInput.GetButton("Center Turret"));
}

TEST_F(TurretRotationIndicatorTest, DuringTheBattleTutorialItStaysHiddenWhateverHappens) {
    // Undoes what SetUp granted. The test then supplies an own vehicle, both events and a 90
    // degree turn, so only the tutorial can be what keeps it hidden.
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    MyShip();
    Module_TurretRotationIndicator* module = MakeIndicator();
    Dispatcher::Send<EventId::MainTankAppeared>();
    EventInfo_B tableHidden(false);
    Dispatcher::Send<EventId::OnStatTableChangeVisibility>(tableHidden);
    TurnTurret(90);
    engine.Tick(5);
    EXPECT_FALSE(module->IsActive());
    EXPECT_FALSE(module->FeedsInput());
    EXPECT_EQ(module->State(), State::Idle);
}

}  // namespace
