/*
 * Checks which of several hand-brake buttons the static query reads: the newest, with false before
 * the first exists and after the last is gone.
 */
#include "game/controls/input/HandBrakeButton.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/UIItem.h"

namespace {

HandBrakeButton* MakeButton() {
    auto* object = engine::GameObject::Create("HandBrake");
    // The object is already active, so the button is in the slot as soon as it is added, without a
    // tick; its item follows on the next line.
    auto* button = object->AddComponent<HandBrakeButton>();
    button->btnHandBrake = object->AddComponent<engine::ui::UIItem>();
    return button;
}

TEST(HandBrakeButtonTest, TheCarReadsTheNewestButtonUntilItIsGone) {
    engine::testing::TestEngine t;
    EXPECT_FALSE(HandBrakeButton::IsPressed()) << "no button on the screen";
    HandBrakeButton* first = MakeButton();
    first->btnHandBrake->Press();
    EXPECT_TRUE(HandBrakeButton::IsPressed());

    HandBrakeButton* second = MakeButton();
    // The first item is still pressed, so false here proves that its state no longer counts.
    EXPECT_FALSE(HandBrakeButton::IsPressed()) << "the newest button is the one read";
    second->btnHandBrake->Press();
    EXPECT_TRUE(HandBrakeButton::IsPressed());
    second->btnHandBrake->Release();
    EXPECT_FALSE(HandBrakeButton::IsPressed());

    engine::Object::DestroyImmediate(first->gameObject());
    second->btnHandBrake->Press();
    EXPECT_TRUE(HandBrakeButton::IsPressed()) << "an older button leaving changes nothing";
    engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_FALSE(HandBrakeButton::IsPressed());
}

}  // namespace
