/*
 * Checks ActivationScript on an indicator built from a JSON template with a label and a sprite as
 * children. Each fixture test creates its own indicator through Make, changes its state and reads
 * the children back. A last test covers a script without states and the plain base class.
 */
#include "game/ui/ActivationScript.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"

namespace {

using engine::GameObject;

// Three looks of a ping indicator: look 0 hides the bars, 1 shows them green with a text, 2 only
// recolours them and swaps the icon's picture.
std::string Indicator(int initState) {
    // Look 0 also names a child that does not exist, so applying it shows that an absent object is
    // skipped. Look 1 has no description, which makes StateString fall back to the number.
    return R"({"name": "Indicator", "components": [{"type": "ActivationScript", "fields": {
      "initState": )" +
           std::to_string(initState) + R"(,
      "states": [
        {"description": "none", "elementsArray": [
          {"go": "Indicator/Bars", "stateData": {"changeActivityEnabled": true, "isActive": false}},
          {"go": "Indicator/Missing"}]},
        {"elementsArray": [
          {"go": "Indicator/Bars", "stateData": {"changeActivityEnabled": true, "isActive": true,
             "colorEnabled": true, "color": [0, 1, 0, 1], "textEnabled": true, "text": "good",
             "localPositionEnabled": true, "localPosition": [1, 2, 3],
             "localRotationEnabled": true, "localRotation": [0, 90, 0],
             "localScaleEnabled": true, "localScale": [2, 2, 2]}},
          {"go": "Indicator/Icon", "stateData": {"textEnabled": true, "text": "", "sizeEnabled": true,
             "size": [30, 20, 0]}}]},
        {"description": "bad", "elementsArray": [
          {"go": "Indicator/Bars", "stateData": {"colorEnabled": true, "color": [1, 0, 0, 1]}},
          {"go": "Indicator/Icon", "stateData": {"textEnabled": true, "text": "bad"}}]}
      ]}}],
     "children": [
       {"name": "Bars", "components": [{"type": "Label", "fields": {"text": "?"}}]},
       {"name": "Icon", "components": [{"type": "SlicedSprite", "fields": {"collection": "Ping", "sprite": "good",
                                                                            "dimensions": [10, 10]}}]}
     ]})";
}

class ActivationScriptTest : public ::testing::Test {
protected:
    // The icon refers to this collection by name, so it is registered before any indicator is
    // created.
    ActivationScriptTest() {
        engine::ui::SpriteCollections::Register(
            engine::ui::SpriteCollection("Ping", {{"good", {8, 8}}, {"bad", {8, 8}}}));
    }
    ActivationScript* Make(int initState) {
        // The fixture keeps each template until the test ends. Holding them by unique_ptr keeps
        // their addresses steady when a second Make grows the vector.
        templates.push_back(std::make_unique<engine::Template>("Indicator", Indicator(initState)));
        GameObject* object = engine::Instantiate(templates.back().get());
        return object ? object->GetComponent<ActivationScript>() : nullptr;
    }
    engine::ui::Label* Bars(ActivationScript* script) {
        return script->transform()->Find("Bars")->gameObject()->GetComponent<engine::ui::Label>();
    }

    // Members are destroyed in reverse order, so the templates go while the engine still exists.
    // Keep the engine declared first.
    engine::testing::TestEngine engine;
    std::vector<std::unique_ptr<engine::Template>> templates;
};

TEST_F(ActivationScriptTest, InitialStateIsClampedAndAppliedAtCreation) {
    // Three looks allow 0 to 2, so 7 is applied as 2 and, further down, -3 as 0. No SetState is
    // called: creation alone must apply the look.
    ActivationScript* script = Make(7);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->State(), 2);
    EXPECT_EQ(script->initState, 2);
    EXPECT_EQ(Bars(script)->color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(script->StateString(), "bad");

    ActivationScript* fromStart = Make(-3);
    EXPECT_EQ(fromStart->State(), 0);
    EXPECT_FALSE(Bars(fromStart)->gameObject()->activeSelf());
    EXPECT_EQ(fromStart->StateString(), "none");
}

TEST_F(ActivationScriptTest, ALookTouchesOnlyWhatItSwitchesOn) {
    // Starts with the bars hidden, so look 1 has to show them again itself.
    ActivationScript* script = Make(0);
    auto* bars = Bars(script);
    auto* icon = script->transform()->Find("Icon")->gameObject()->GetComponent<engine::ui::SlicedSprite>();
    script->SetState(1);
    EXPECT_TRUE(bars->gameObject()->activeSelf());
    EXPECT_EQ(bars->text(), "good");
    EXPECT_EQ(bars->color(), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(bars->transform()->localPosition(), engine::Vector3(1, 2, 3));
    // The angle is read back from the stored rotation, so it is compared with a tolerance.
    EXPECT_NEAR(bars->transform()->localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(bars->transform()->localScale(), engine::Vector3(2, 2, 2));
    EXPECT_EQ(icon->spriteName(), "good");
    EXPECT_EQ(icon->dimensions(), engine::Vector2(30, 20));
    EXPECT_EQ(script->StateString(), "1");

    // Look 2 sets only the colour of the bars. They must therefore stay visible and keep the text
    // "good" from look 1 while turning from green to red.
    script->SetState(2);
    EXPECT_TRUE(bars->gameObject()->activeSelf());
    EXPECT_EQ(bars->text(), "good");
    EXPECT_EQ(bars->color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(icon->spriteName(), "bad");
}

TEST_F(ActivationScriptTest, StatesOutOfRangeOrRepeatedApplyNothing) {
    ActivationScript* script = Make(1);
    auto* bars = Bars(script);
    // A marker: if look 1 were applied again, it would write "good" over this text.
    bars->SetText("changed since");
    // 1 is the current state, 3 is one past the last look and -1 lies below the first.
    for (int value : {1, 3, -1})
        script->SetState(value);
    EXPECT_EQ(script->State(), 1);
    EXPECT_EQ(bars->text(), "changed since");
}

TEST_F(ActivationScriptTest, ActivatedTogglesBetweenTheActiveAndInactiveLooks) {
    // The template leaves activeState and inactiveState at their defaults, 1 and 0, so activating
    // means look 1.
    ActivationScript* script = Make(0);
    EXPECT_FALSE(script->Activated());
    script->SetActivated(true);
    EXPECT_EQ(script->State(), 1);
    EXPECT_TRUE(script->Activated());
    Bars(script)->SetText("kept");
    script->SetActivated(true);
    EXPECT_EQ(Bars(script)->text(), "kept");
    script->SetActivated(false);
    EXPECT_EQ(script->State(), 0);
    EXPECT_FALSE(Bars(script)->gameObject()->activeSelf());
}

TEST(ActivationScriptWithoutStatesTest, StaysAtZeroAndTheBaseKeepsWhatItIsGiven) {
    engine::testing::TestEngine engine;
    auto* script = GameObject::Create("Empty")->AddComponent<ActivationScript>();
    script->SetState(0);
    // Asks for state 1, which SetState rejects because there are no states, so the number stays 0.
    // The base class below has no such range and keeps 5 as given.
    script->SetActivated(true);
    EXPECT_EQ(script->State(), 0);
    EXPECT_EQ(script->StateString(), "0");
    auto* base = GameObject::Create("Base")->AddComponent<ActivationScriptBase>();
    base->SetState(5);
    base->SetActivated(true);
    EXPECT_EQ(base->State(), 5);
    EXPECT_TRUE(base->Activated());
}

}  // namespace
