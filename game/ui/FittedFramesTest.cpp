/*
 * Checks the sizes both frame components give their sprites, with real labels in a test engine.
 * Objects are mostly assembled inactive and then switched on, so that waking finds everything in
 * place. Text changes are expected to resize the frame at once, without another tick. Expected
 * sizes follow from 10 units a character and 20 a line.
 */
#include "game/ui/FittedFrames.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Labels in the default font: 10 units a character, 20 a line.
class FittedFramesTest : public ::testing::Test {
protected:
    engine::testing::TestEngine engine;
};

// Hello is 50 by 20, and at scale 2 by 0.5 the frame becomes 40 by 55.
TEST_F(FittedFramesTest, FrameGrowsAroundTheTextAndHidesWithoutText) {
    GameObject* object = GameObject::Create("Hint");
    object->SetActive(false);
    auto* label = object->AddComponent<engine::ui::Label>();
    label->SetText("Hello");
    GameObject* frameObject = GameObject::Create("sprFrame", object->transform());
    auto* frame = frameObject->AddComponent<engine::ui::SlicedSprite>();
    frame->SetScale(Vector3(2, 0.5F, 1));
    auto* stretch = object->AddComponent<StretchImageByText>();
    object->SetActive(true);
    engine.Tick();
    EXPECT_EQ(frame->dimensions(), Vector2(std::ceil(50 / 2.0F + 15), std::ceil(20 / 0.5F + 15)));

    // The longest line sets the width, so it stays 40, while two lines raise the height to 40 /
    // 0.5 + 15 = 95.
    label->SetText("Hi\nthere");
    EXPECT_EQ(frame->dimensions(), Vector2(std::ceil(50 / 2.0F + 15), std::ceil(40 / 0.5F + 15)));
    // The height stays at the 95 left by the previous text and only the width follows, down to 30.
    stretch->dontStretchHeight = true;
    label->SetText("Hey");
    EXPECT_EQ(frame->dimensions(), Vector2(std::ceil(30 / 2.0F + 15), std::ceil(40 / 0.5F + 15)));

    // Only the child is switched off. The component stays active, still hears the next change and
    // can show the frame again.
    label->SetText("");
    EXPECT_FALSE(frameObject->activeSelf());
    label->SetText("Back");
    EXPECT_TRUE(frameObject->activeSelf());
}

TEST_F(FittedFramesTest, ZeroScaleCollapsesTheFrameAndMissingPartsAreReported) {
    GameObject* object = GameObject::Create("Hint");
    auto* label = object->AddComponent<engine::ui::Label>();
    label->SetText("Hello");
    GameObject* frameObject = GameObject::Create("sprFrame", object->transform());
    auto* frame = frameObject->AddComponent<engine::ui::SlicedSprite>();
    // Only one axis is zero, which already collapses both dimensions.
    frame->SetScale(Vector3(0, 1, 1));
    engine::testing::LogCapture log;
    object->AddComponent<StretchImageByText>();
    engine.Tick();
    EXPECT_EQ(frame->dimensions(), Vector2::zero());
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "StretchImageByText. Some scale is 0 in object Hint/sprFrame"));

    // The object has neither a label nor a child, and the tick brings the first report. Awake has
    // passed by the time the label is added, so the reference is set by hand; the frame is then
    // the part still missing.
    GameObject* bare = GameObject::Create("Bare");
    auto* inert = bare->AddComponent<StretchImageByText>();
    engine.Tick();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Object Bare. TextMesh not found on this object!"));
    bare->AddComponent<engine::ui::Label>();
    inert->textMesh = bare->GetComponent<engine::ui::Label>();
    inert->StretchImage(EventId::OnLanguageChange, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Label Bare. Image to stretch not found!"));
}

TEST_F(FittedFramesTest, BoundsFrameKeepsItsInitialHeightPlusTheAdditionAtEveryUpdate) {
    GameObject* object = GameObject::Create("Badge");
    object->SetActive(false);
    auto* label = GameObject::Create("Label", object->transform())->AddComponent<engine::ui::Label>();
    auto* sprite = GameObject::Create("Bg", object->transform())->AddComponent<engine::ui::SlicedSprite>();
    sprite->SetDimensions(Vector2(10, 40));
    // The references are assigned after the component is added, so it must not wake before
    // SetActive(true). Waking earlier would miss the initial height of 40.
    auto* stretch = object->AddComponent<StretchImageByTextsBounds>();
    stretch->textMesh = label;
    stretch->sprite = sprite;
    stretch->addToTextHeight = 6;
    label->SetText("12345");
    object->SetActive(true);
    engine.Tick();
    EXPECT_EQ(sprite->dimensions(), Vector2(std::ceil(25 + 30.0F), 46));
    // Three updates follow: text, language and enabling. If each added 6 to the last height, it
    // would reach 64 instead of 46.
    label->SetText("1234567");
    Dispatcher::Send<EventId::OnLanguageChange>();
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(sprite->dimensions(), Vector2(std::ceil(35 + 30.0F), 46)) << "the height does not creep up";

    // With no addition the height returns to the initial 40, and one character gives 10 / 2 + 30 =
    // 35.
    stretch->addToTextHeight = 0;
    label->SetText("1");
    EXPECT_EQ(sprite->dimensions(), Vector2(35, 40));
}

}  // namespace
