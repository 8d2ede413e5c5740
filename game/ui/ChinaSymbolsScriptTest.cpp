/*
 * Checks that the mesh follows the label's text and colour, that the label stays hidden, and that
 * both stop being linked once the script is destroyed. Make sets up a label and an inactive object
 * with mesh and script, then activates it, which runs the script's first copy.
 */
#include "game/ui/ChinaSymbolsScript.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextMesh.h"

namespace {

// These characters take three bytes each in UTF-8, so a cut by bytes would not give the fourteen
// expected below.
constexpr const char* kTwentyCharacters = "一二三四五六七八九十百千万亿甲乙丙丁戊己";
constexpr const char* kFirstFourteen = "一二三四五六七八九十百千万亿";

class ChinaSymbolsScriptTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::ui::Label* label = nullptr;
    engine::ui::TextMesh* mirror = nullptr;
    ChinaSymbolsScript* script = nullptr;

    // The label and its mirror as a scene document sets them up: fields first, then the wake.
    void Make(const std::string& text, engine::Color labelColor) {
        label = engine::GameObject::Create("lblName")->AddComponent<engine::ui::Label>();
        label->SetText(text);
        label->SetColor(labelColor);
        auto* object = engine::GameObject::Create("ChinaText");
        object->SetActive(false);
        mirror = object->AddComponent<engine::ui::TextMesh>();
        script = object->AddComponent<ChinaSymbolsScript>();
        script->originalTextMesh = label;
        script->chinaTextMesh = mirror;
        script->orderInLayer = 7;
        // The alpha of 1 shows that hiding forces it to 0 whatever the field holds.
        script->color = engine::Color(0.2F, 0.4F, 0.6F, 1.0F);
        object->SetActive(true);
    }
};

TEST_F(ChinaSymbolsScriptTest, TheMeshShowsTheLabelsTextCutToMaxCharsInTheLabelsColour) {
    const engine::Color gold(1.0F, 0.8F, 0.1F, 1.0F);
    Make(kTwentyCharacters, gold);
    EXPECT_EQ(mirror->text(), kFirstFourteen);
    EXPECT_EQ(mirror->color(), gold);
    EXPECT_EQ(label->color(), engine::Color(0.2F, 0.4F, 0.6F, 0.0F)) << "the label is hidden, not emptied";
    EXPECT_EQ(label->text(), kTwentyCharacters);
    EXPECT_EQ(mirror->sortingOrder(), 7);

    label->SetText("短名");
    EXPECT_EQ(mirror->text(), "短名");
    t.Tick();
    EXPECT_EQ(mirror->color(), gold) << "the first frame finds the label hidden and keeps the colour";
}

TEST_F(ChinaSymbolsScriptTest, ReEnablingHidesALabelShownMeanwhile) {
    Make("名字", engine::Color::white());
    t.Tick();
    script->gameObject()->SetActive(false);
    label->SetColor(engine::Color::green());
    // Changing the order away from 7 proves that OnEnable applies it again, not just the first
    // time.
    mirror->SetSortingOrder(0);
    script->gameObject()->SetActive(true);
    EXPECT_EQ(mirror->color(), engine::Color::green());
    EXPECT_EQ(label->alpha(), 0.0F);
    EXPECT_EQ(mirror->sortingOrder(), 7);
}

TEST_F(ChinaSymbolsScriptTest, OnceDestroyedTheScriptNoLongerFollowsTheLabel) {
    Make("名字", engine::Color::white());
    engine::Object::Destroy(script);
    // The tick lets the destruction finish, and with it the unsubscribing, before the label
    // changes.
    t.Tick();
    label->SetText("新名字");
    EXPECT_EQ(mirror->text(), "名字");
}

}  // namespace
