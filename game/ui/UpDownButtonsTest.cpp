/*
 * Checks the two button classes through their items and the objects they alter. MakeButton builds
 * a complete ActivatedUpDownButton on an inactive object and wakes it last, so its activation is
 * applied at waking. The tests then flip the activation or press and release the item, and read
 * back alphas, colours and active flags. The recolouring button is put together in its own test.
 */
#include "game/ui/UpDownButtons.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"

namespace {

using engine::Color;
using engine::GameObject;

// The pointers are null until MakeButton fills them, so a test must call it before using them.
class UpDownButtonsTest : public ::testing::Test {
protected:
    // A button whose faded object has a sprite and a label, and whose hidden object a sprite.
    ActivatedUpDownButton* MakeButton(bool activated, bool alwaysActive = false) {
        object = GameObject::Create("Button");
        // Kept inactive while it is wired up, so that the button wakes with its item, objects and
        // flags in place.
        object->SetActive(false);
        item = object->AddComponent<engine::ui::UIItem>();
        down = GameObject::Create("Down", object->transform());
        on = GameObject::Create("On", object->transform());
        off = GameObject::Create("Off", object->transform());
        faded = GameObject::Create("Faded", object->transform());
        fadedSprite = faded->AddComponent<engine::ui::Sprite>();
        fadedSprite->SetColor(Color(0.2F, 0.4F, 0.6F, 1));
        fadedLabel = faded->AddComponent<engine::ui::Label>();
        hidden = GameObject::Create("Hidden", object->transform());
        hiddenSprite = hidden->AddComponent<engine::ui::Sprite>();
        auto* button = object->AddComponent<ActivatedUpDownButton>();
        button->SetUIItem(item);
        button->SetDownStateGO(down);
        button->activatedGO = on;
        // The null entry checks that an empty place in a list does no harm to the others.
        button->disactivatedObjects = {off, nullptr};
        button->objectsToChangeAlpha = {faded};
        button->objectsToHide = {hidden};
        button->alwaysActiveUIItem = alwaysActive;
        // The button has not woken yet, so this just stores the value; switching the object on
        // applies it.
        button->SetActivated(activated);
        object->SetActive(true);
        return button;
    }

    engine::testing::TestEngine engine;
    GameObject* object = nullptr;
    engine::ui::UIItem* item = nullptr;
    GameObject* down = nullptr;
    GameObject* on = nullptr;
    GameObject* off = nullptr;
    GameObject* faded = nullptr;
    engine::ui::Sprite* fadedSprite = nullptr;
    engine::ui::Label* fadedLabel = nullptr;
    GameObject* hidden = nullptr;
    engine::ui::Sprite* hiddenSprite = nullptr;
};

TEST_F(UpDownButtonsTest, DeactivatedBeforeWakingShowsTheUnavailableLookFromTheStart) {
    ActivatedUpDownButton* button = MakeButton(false);
    EXPECT_FALSE(button->Activated());
    EXPECT_FALSE(item->enabled());
    // A disabled item turns the press down, so the down-state object must stay off too.
    EXPECT_FALSE(item->Press());
    EXPECT_FALSE(down->activeSelf());
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    // 0.6 is the default inactiveAlpha and reaches both widgets of the one object, while the
    // hidden sprite goes to 0.
    EXPECT_FLOAT_EQ(fadedSprite->alpha(), 0.6F);
    EXPECT_FLOAT_EQ(fadedLabel->alpha(), 0.6F);
    EXPECT_EQ(fadedSprite->color(), Color(0.2F, 0.4F, 0.6F, 0.6F)) << "only the alpha changes";
    EXPECT_FLOAT_EQ(hiddenSprite->alpha(), 0);

    // The button is awake now, so the change shows at once, without a tick.
    button->SetActivated(true);
    EXPECT_TRUE(item->enabled());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_FLOAT_EQ(fadedSprite->alpha(), 1);
    EXPECT_FLOAT_EQ(hiddenSprite->alpha(), 1);
}

TEST_F(UpDownButtonsTest, AlwaysActiveItemStaysClickableAndARepeatedValueChangesNothing) {
    ActivatedUpDownButton* button = MakeButton(true, true);
    // Changed behind the button's back as a marker: if the repeated true were applied again, the
    // sprite would read 0.9 instead of 1.
    button->activeAlpha = 0.9F;
    button->SetActivated(true);
    EXPECT_FLOAT_EQ(fadedSprite->alpha(), 1) << "the same value is not applied again";
    button->SetActivated(false);
    EXPECT_TRUE(item->enabled());
    EXPECT_FLOAT_EQ(fadedSprite->alpha(), 0.6F);
    // This time the value differs from the stored false, so the look is applied and the new 0.9
    // arrives.
    button->SetActivated(true);
    EXPECT_FLOAT_EQ(hiddenSprite->alpha(), 0.9F);

    EXPECT_TRUE(item->Press());
    EXPECT_TRUE(down->activeSelf());
    // The item is released while the button is switched off and cannot follow it. The down-state
    // object was left on by the press, and the next enabling has to clear it.
    object->SetActive(false);
    item->Release();
    object->SetActive(true);
    EXPECT_FALSE(down->activeSelf()) << "switched on, it shows the released look";
}

TEST_F(UpDownButtonsTest, PressedButtonRecoloursItsSpritesAndLabels) {
    GameObject* buttonObject = GameObject::Create("Velmora");
    buttonObject->SetActive(false);
    auto* uiItem = buttonObject->AddComponent<engine::ui::UIItem>();
    GameObject* content = GameObject::Create("Content", buttonObject->transform());
    auto* sprite = content->AddComponent<engine::ui::Sprite>();
    auto* label = content->AddComponent<engine::ui::Label>();
    auto* button = buttonObject->AddComponent<VelmoraUpDownButton>();
    button->SetUIItem(uiItem);
    // Besides the real content there is a null entry and an object with neither sprite nor label;
    // both must be passed over.
    button->objectsToChangeColor = {content, nullptr, GameObject::Create("Empty")};
    // Four different colours, so that a mix-up of up with down, or of sprite with label, fails the
    // test.
    button->upStateSpriteColor = Color(1, 0, 0, 1);
    button->downStateSpriteColor = Color(0, 1, 0, 1);
    button->upStateLabelColor = Color(0, 0, 1, 1);
    button->downStateLabelColor = Color(1, 1, 0, 1);
    buttonObject->SetActive(true);
    // The button paints its released colours in Start, which has not run until a frame passes.
    engine.Tick();
    EXPECT_EQ(sprite->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(label->color(), Color(0, 0, 1, 1));
    uiItem->Press();
    EXPECT_EQ(sprite->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(label->color(), Color(1, 1, 0, 1));
    uiItem->Release();
    EXPECT_EQ(sprite->color(), Color(1, 0, 0, 1));
    // Disabling the component takes its handlers off the item. The item itself still works, so a
    // press goes through without a repaint.
    button->SetEnabled(false);
    uiItem->Press();
    EXPECT_EQ(sprite->color(), Color(1, 0, 0, 1)) << "switched off, it no longer follows its item";
}

}  // namespace
