/*
 * Checks the colours that the buttons show through presses, shots and reload messages. Each test
 * builds a button under a TestEngine, gives it known colours, drives its UIItem with Press and
 * Release, and reads the sprite colour back at once, without a tick. Shots are reported by calling
 * SimulateReloading, and reloads arrive as WeaponReloaded through the Dispatcher.
 */
#include "game/hud/buttons/FireButtonColours.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/HudTestSupport.h"

namespace {

using engine::Color;
using engine::GameObject;
using ShellType = GunShellInfo::ShellType;
using hud::testing::Child;

// The four colours differ from one another, so a failed comparison shows which field was painted
// instead.
const Color normal{1, 1, 1, 1};
const Color pushed{0, 1, 0, 1};
const Color reloading{1, 0, 0, 1};
const Color reloadingPushed{0, 0, 1, 1};

class FireButtonColoursTest : public ::testing::Test {
protected:
    // The object stays inactive until its references are set, so the button is activated with its
    // touch item and sprite in place.
    template <class Button>
    Button* Make() {
        GameObject* object = GameObject::Create("Fire");
        object->SetActive(false);
        auto* button = object->AddComponent<Button>();
        button->fireButton = Child(object, "Item")->AddComponent<engine::ui::UIItem>();
        button->sprFireButton = Child(object, "Sprite")->AddComponent<engine::ui::Sprite>();
        object->SetActive(true);
        return button;
    }
    // FireButtonKQ has no normalPushedColor; the requires check drops that assignment for it and
    // lets one helper serve both families.
    template <class Button>
    static void Colours(Button& b) {
        b.normalColor = normal;
        b.reloadingColor = reloading;
        b.reloadingPushedColor = reloadingPushed;
        if constexpr (requires { b.normalPushedColor; })
            b.normalPushedColor = pushed;
    }
    static void Reloaded(ShellType shellType) {
        EventInfo_I info(static_cast<int>(shellType));
        Dispatcher::Send<EventId::WeaponReloaded>(info);
    }

    engine::testing::TestEngine t;
};

TEST_F(FireButtonColoursTest,
       TheTankButtonsShowPressAndReloadByColourAndTheReloadRecoloursOnlyAReleasedButton) {
    auto* nr = Make<FireButtonNR>();
    nr->sprCenterFireButton = Child(nr->gameObject(), "Centre")->AddComponent<engine::ui::Sprite>();
    // Both buttons exist before the first pass, so each reload message reaches both of them. The
    // checks in a pass look only at the button that the pass has coloured.
    for (FireButtonCV* b :
         {static_cast<FireButtonCV*>(Make<FireButtonCV>()), static_cast<FireButtonCV*>(nr)}) {
        Colours(*b);
        const auto colour = [b] { return b->sprFireButton->color(); };
        b->fireButton->Press();
        EXPECT_EQ(colour(), pushed);
        b->fireButton->Release();
        EXPECT_EQ(colour(), normal);
        b->SimulateReloading();
        EXPECT_EQ(colour(), normal) << "a shot redraws nothing";
        b->fireButton->Press();
        EXPECT_EQ(colour(), reloadingPushed);
        Reloaded(ShellType::Usual);
        EXPECT_FALSE(b->IsReloading());
        EXPECT_EQ(colour(), reloadingPushed) << "held: the colour waits for the release";
        b->fireButton->Release();
        EXPECT_EQ(colour(), normal);

        // The flag and the colour part ways here: the flag answers only to the button's own shell
        // kind, while a released button is repainted on any reload message.
        b->SimulateReloading();
        Reloaded(ShellType::Missile_SACLOS);
        EXPECT_TRUE(b->IsReloading()) << "another shell kind's reload";
        EXPECT_EQ(colour(), normal) << "recoloured all the same";
    }
    // The centre was painted along with the main sprite during the second pass.
    EXPECT_EQ(nr->sprCenterFireButton->color(), normal);
}

TEST_F(FireButtonColoursTest, TheCarButtonShowsTheReloadingPushedColourOnEveryPress) {
    auto* b = Make<FireButtonKQ>();
    Colours(*b);
    b->fireButton->Press();
    EXPECT_EQ(b->sprFireButton->color(), reloadingPushed) << "also when ready";
    b->fireButton->Release();
    EXPECT_EQ(b->sprFireButton->color(), normal);
    // The shot alone changes no colour; the release after it is what brings out the reloading
    // colour.
    b->SimulateReloading();
    b->fireButton->Press();
    b->fireButton->Release();
    EXPECT_EQ(b->sprFireButton->color(), reloading);
}

TEST_F(FireButtonColoursTest, TheModernButtonGlowsWhileHeldAndTintsItsIconWhileReloading) {
    auto* b = Make<FireButtonVM>();
    b->sprIcon = Child(b->gameObject(), "Icon")->AddComponent<engine::ui::Sprite>();
    b->sprGlow = Child(b->gameObject(), "Glow")->AddComponent<engine::ui::Sprite>();
    b->sprIconNormalColor = normal;
    b->sprIconReloadingColor = reloading;
    // The tint appears with the press, since the report of the shot only sets the flag.
    b->SimulateReloading();
    b->fireButton->Press();
    EXPECT_TRUE(b->sprGlow->gameObject()->activeSelf());
    EXPECT_EQ(b->sprIcon->color(), reloading);
    // The reload arrives while the button is held: the icon loses its tint at once, and the glow
    // goes out only with the release.
    Reloaded(ShellType::Usual);
    EXPECT_EQ(b->sprIcon->color(), normal);
    b->fireButton->Release();
    EXPECT_FALSE(b->sprGlow->gameObject()->activeSelf());
}

}  // namespace
