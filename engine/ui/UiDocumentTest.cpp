/*
 * Loads one message box from a scene document, runs a frame and checks the components that come
 * out. The document, a font and a sprite collection are written as temporary content first, so the
 * test covers the way from JSON fields through references between objects to resources loaded by
 * path. Sizes and positions are compared with values worked out by hand from that content.
 */
#include <gtest/gtest.h>

#include "engine/app/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/UICamera.h"

namespace engine::ui {
namespace {

// The anchor names its camera by object and the text input names its label by a path from the
// root, so both kinds of reference are resolved here.
const char* kMessageBox = R"({"objects": [
  {"name": "GuiCamera", "position": [0, 0, -10], "components": [{"type": "UICamera", "fields": {"orthographicSize": 2}}]},
  {"name": "MessageBox", "components": [{"type": "Anchor", "fields": {
      "anchorPoint": 2, "offset": [-0.5, -0.25], "camera": "GuiCamera"}}],
   "children": [
     {"name": "lblText", "components": [{"type": "Label", "fields": {
        "text": "^CFF0000FFNo connection", "font": "UiDocumentTest/Fonts/fntShare", "inlineStyling": true,
        "color": [1, 1, 1, 0.5], "depth": 3, "pivot": 0, "scale": [2, 2, 1]}}]},
     {"name": "btnYes", "components": [
        {"type": "SlicedSprite", "fields": {"collection": "UiDocumentTest/Gui", "sprite": "btnOk",
                                            "dimensions": [300, 80], "borderLeft": 4, "borderTop": 2}},
        {"type": "Button"}]},
     {"name": "icon", "components": [{"type": "Sprite", "fields": {"collection": "UiDocumentTest/Gui",
                                                                  "sprite": "icoGold"}}]},
     {"name": "input", "components": [
        {"type": "Label"},
        {"type": "TextInput", "fields": {"emptyDisplayText": "Name", "label": "MessageBox/input"}}]}
   ]}
]})";

TEST(UiDocument, SceneDocumentBuildsEveryWidgetWithItsFields) {
    testing::TempContent content;
    testing::TestEngine t;
    content.Write("scenes/UiDocument.json", kMessageBox);
    // The document names the font and the collection by their path below resources, without the
    // extension.
    content.Write("resources/UiDocumentTest/Fonts/fntShare.json",
                  R"({"characterWidth": 5, "lineHeight": 9})");
    content.Write(
        "resources/UiDocumentTest/Gui.json",
        R"({"sprites": [{"name": "btnOk", "size": [64, 32]}, {"name": "icoGold", "size": [16, 16]}]})");
    // Capturing starts before the load, so an error logged while the scene is built fails the test
    // and its text is shown.
    testing::LogCapture log;
    SceneManager::LoadScene("UiDocument");
    t.Tick();
    ASSERT_EQ(log.Errors(), 0) << log.Text();

    auto* box = GameObject::Find("MessageBox");
    ASSERT_NE(box, nullptr);
    auto* anchor = box->GetComponent<Anchor>();
    auto* camera = GameObject::Find("GuiCamera")->GetComponent<UICamera>();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->camera(), camera);
    EXPECT_EQ(anchor->anchorPoint(), AnchorPoint::UpperRight);
    // The camera's orthographicSize of 2 is half the view's height; the screen's aspect gives half
    // the width. Starting with 2.0F keeps the division out of whole numbers.
    const float halfWidth = 2.0F * Screen::width() / Screen::height();
    // Anchor point 2 is the upper right corner, at (halfWidth, 2); the offset of (-0.5, -0.25)
    // brings y to 1.75.
    EXPECT_EQ(anchor->transform()->position(), Vector3(halfWidth - 0.5F, 1.75F, 0));

    auto* label = box->transform()->Find("lblText")->gameObject()->GetComponent<Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->PlainText(), "No connection");
    // The inline code gives red at full alpha, and the label's own alpha of 0.5 still applies to
    // it.
    EXPECT_EQ(label->ColorRuns()[0].color, Color(1, 0, 0, 0.5F));
    EXPECT_EQ(label->depth(), 3);
    EXPECT_EQ(label->pivot(), AnchorPoint::UpperLeft);
    // The 13 characters left after the inline code are 5 wide each and the line is 9 high; the
    // scale of 2 makes that 130 by 18.
    EXPECT_EQ(label->Size(), Vector2(13 * 5 * 2, 9 * 2)) << "font loaded from resources when the label woke";

    auto* yes = box->transform()->Find("btnYes")->gameObject();
    auto* sliced = yes->GetComponent<SlicedSprite>();
    ASSERT_NE(sliced, nullptr);
    // A sliced sprite takes its size from its dimensions, not from the 64 by 32 sprite it
    // stretches.
    EXPECT_EQ(sliced->Size(), Vector2(300, 80));
    EXPECT_FLOAT_EQ(sliced->borderLeft(), 4);
    EXPECT_FLOAT_EQ(sliced->borderTop(), 2);
    EXPECT_EQ(sliced->CurrentSprite()->size, Vector2(64, 32)) << "collection loaded from resources";
    // Asking for the base type finds the derived component.
    EXPECT_EQ(yes->GetComponent<Sprite>(), sliced);
    ASSERT_NE(yes->GetComponent<Button>(), nullptr);

    auto* icon = box->transform()->Find("icon")->gameObject()->GetComponent<Sprite>();
    EXPECT_EQ(icon->Size(), Vector2(16, 16));

    auto* input = box->transform()->Find("input")->gameObject();
    // Nothing has been typed, so the input shows its placeholder in the label that stands on the
    // same object.
    EXPECT_EQ(input->GetComponent<Label>()->text(), "Name");
}

}  // namespace
}  // namespace engine::ui
