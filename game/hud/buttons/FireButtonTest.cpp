/*
 * Follows a touch on the naval button all the way to the action that the vehicle reads, and checks
 * the button's icons, overlay and reload bar. Press and Release change the look at once, but the
 * touch controller is written at the input update, so the tests call Tick before they read an
 * action through InputFacadeControls. Reload messages are sent through the Dispatcher, and bar
 * progress comes from a real Weapon on a main vehicle built for the test.
 */
#include "game/hud/buttons/FireButtonDR.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputMapping.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/UIItem.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/VehicleControls.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/ui/ProgressBar.h"

namespace {

using engine::GameObject;
using ShellType = GunShellInfo::ShellType;
using hud::testing::Child;

class FireButtonTest : public ::testing::Test {
protected:
    // A button as the battle scene lays it out: its touch item, both icons, the pressed overlay and the bar.
    FireButtonDR* MakeButton(ShellType shellType) {
        GameObject* object = GameObject::Create("Fire");
        // Held inactive until the shell kind and the parts are set, because Awake already writes
        // to the reload bar.
        object->SetActive(false);
        auto* button = object->AddComponent<FireButtonDR>();
        button->shellType = shellType;
        button->fireButton = Child(object, "Item")->AddComponent<engine::ui::UIItem>();
        button->sprIconOn = Child(object, "IconOn")->AddComponent<engine::ui::SlicedSprite>();
        button->sprIconOff = Child(object, "IconOff")->AddComponent<engine::ui::SlicedSprite>();
        button->objDown = Child(object, "Down");
        button->reloadBar = Child(object, "Reload")->AddComponent<ProgressBar>();
        object->SetActive(true);
        return button;
    }
    // The event carries the shell kind as a plain number, which each listening button compares
    // with its own kind.
    static void SendReloaded(ShellType shellType) {
        EventInfo_I info(static_cast<int>(shellType));
        Dispatcher::Send<EventId::WeaponReloaded>(info);
    }
    static bool Shown(engine::Component* part) { return part->gameObject()->activeSelf(); }

    engine::testing::TestEngine engine;
    InputFacadeControls vehicleInput;
};

TEST_F(FireButtonTest, AHeldButtonHoldsTheActionOfItsShellKindForTheVehicleThroughTheFacade) {
    struct Case {
        ShellType shellType;
        const char* action;
    };
    // Each pair ties a shell kind to the action mapped to the touch element of the same number.
    for (const Case& c :
         {Case{ShellType::Usual, "Fire Primary"}, Case{ShellType::Missile_SACLOS, "Launch Rocket"},
          Case{ShellType::Flare, "Launch Flare"}}) {
        FireButtonDR* button = MakeButton(c.shellType);
        ASSERT_TRUE(button->fireButton->Press());
        EXPECT_FALSE(vehicleInput.GetButton(c.action)) << "written at the next input update";
        engine.Tick();
        EXPECT_TRUE(vehicleInput.GetButtonDown(c.action)) << c.action;
        EXPECT_TRUE(Halvo::Input::TouchController()->GetButtonValue(static_cast<int>(c.shellType)));
        // Two more frames without a new press show that the value is written again as long as the
        // touch lasts.
        engine.Tick(2);
        EXPECT_TRUE(vehicleInput.GetButton(c.action)) << "held while the touch holds it";
        button->fireButton->Release();
        engine.Tick();
        EXPECT_FALSE(vehicleInput.GetButton(c.action));
        // The button is destroyed, and a frame passes, before the next case builds its own, so the
        // cases do not share a live button.
        engine::Object::Destroy(button->gameObject());
        engine.Tick();
    }
}

// Covers both halves of disabling: the held element is released, and the per-update write stops.
TEST_F(FireButtonTest, AButtonDisabledWhileHeldLetsItsElementGoAndWritesNoMore) {
    FireButtonDR* button = MakeButton(ShellType::Usual);
    button->fireButton->Press();
    engine.Tick();
    ASSERT_TRUE(vehicleInput.GetButton("Fire Primary"));
    button->gameObject()->SetActive(false);
    engine.Tick();
    EXPECT_FALSE(vehicleInput.GetButton("Fire Primary")) << "a hidden button must not keep the gun firing";
    // Element 0 belongs to ShellType::Usual, the kind this button was made with.
    EXPECT_FALSE(Halvo::Input::TouchController()->GetButtonValue(0));
    // Another writer of the element is not overwritten by the hidden button.
    Halvo::Input::TouchController()->SetButtonValue(0, true);
    engine.Tick();
    EXPECT_TRUE(vehicleInput.GetButton("Fire Primary"));
}

// Walks through one reload: shot, progress, a foreign reload message, then the button's own.
TEST_F(FireButtonTest, AShotShowsTheOffIconUntilItsOwnShellKindReloadsAndTheBarFollowsTheVehicle) {
    FireButtonDR* button = MakeButton(ShellType::Usual);
    EXPECT_FLOAT_EQ(button->reloadBar->Percentage(), 1);

    // The bar reads the main vehicle, so one has to be registered, with a weapon of the button's
    // kind.
    VehicleController* mine = GameObject::Create("Mine")->AddComponent<VehicleController>();
    mine->data = battle::testing::Record("Me");
    battle::testing::MakeMainVehicle(mine);
    Weapon& gun = mine->weapons.emplace(ShellType::Usual, Weapon(*mine, ShellType::Usual)).first->second;
    // Sets the progress that the vehicle will report: 0.3 here, so the bar should read 0.3 after
    // the next frame.
    gun.RegisterShot(0.3F);

    button->SimulateReloading();
    EXPECT_TRUE(button->IsReloading());
    EXPECT_TRUE(Shown(button->sprIconOff.get()));
    EXPECT_FALSE(Shown(button->sprIconOn.get()));
    engine.Tick();
    EXPECT_FLOAT_EQ(button->reloadBar->Percentage(), 0.3F);

    // The foreign message fills the bar for a moment but leaves the flag set, so Update writes 0.3
    // again on the next frame.
    SendReloaded(ShellType::Flare);
    EXPECT_TRUE(button->IsReloading()) << "another weapon's reload";
    EXPECT_TRUE(Shown(button->sprIconOff.get()));
    EXPECT_FLOAT_EQ(button->reloadBar->Percentage(), 1) << "full for that frame";
    engine.Tick();
    EXPECT_FLOAT_EQ(button->reloadBar->Percentage(), 0.3F);

    SendReloaded(ShellType::Usual);
    EXPECT_FALSE(button->IsReloading());
    EXPECT_TRUE(Shown(button->sprIconOn.get()));
    EXPECT_FALSE(Shown(button->sprIconOff.get()));
    // The gun now reports 0.6, yet the bar stays at 1 because the button is no longer reloading.
    gun.RegisterShot(0.6F);
    engine.Tick();
    EXPECT_FLOAT_EQ(button->reloadBar->Percentage(), 1) << "a ready button leaves its bar alone";
}

TEST_F(FireButtonTest, ThePressedOverlayFollowsTheTouchAndASimulatedClickDrawsButFiresNothing) {
    FireButtonDR* button = MakeButton(ShellType::Usual);
    button->fireButton->Press();
    EXPECT_TRUE(button->objDown->activeSelf());
    button->fireButton->Release();
    EXPECT_FALSE(button->objDown->activeSelf());

    // The click is drawn without a touch on the item, so the input update that follows finds
    // nothing held and the action stays off.
    button->SimulateClick();
    EXPECT_TRUE(Shown(button->sprIconOn.get())) << "the click draws the look";
    engine.Tick();
    EXPECT_FALSE(vehicleInput.GetButton("Fire Primary"));
}

}  // namespace
