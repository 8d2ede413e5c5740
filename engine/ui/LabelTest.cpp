/*
 * Checks how inline colour codes split a text into runs, how a label measures itself, how fonts
 * are found by name and how a text input drives its label. The colour cases call ParseInlineColors
 * directly from a table; the other tests start a TestEngine before they create an object. Sizes in
 * the LabelTest fixture mostly rest on its own font, 12 wide a character and 30 high a line, so
 * "abcd" measures 48 by 30. Where a test walks through steps, they act on the same labels and
 * build on each other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/scene/FieldCopy.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Font.h"
#include "engine/ui/InlineText.h"
#include "engine/ui/Label.h"

namespace engine::ui {
namespace {

struct Run {
    std::string text;
    Color color;
};

struct InlineCase {
    const char* name;
    const char* text;
    Color labelColor;
    std::string plain;
    std::vector<Run> runs;
};

const Color kRed(1, 0, 0, 1);
// Built from the same four bytes as the code ^CFFC800FF, so the expected colour comes from bytes
// and not from rounded decimals.
const Color kGold = Color(Color32(0xFF, 0xC8, 0x00, 0xFF));

// A code's colour is multiplied by the label's: red (1, 0, 0, 1) under (1, 1, 1, 0.5) gives (1, 0,
// 0, 0.5). A code that is too short or in lower case stays in the text, and a code with no text
// after it makes no run.
const InlineCase kInlineCases[] = {
    {"NoCodes", "Battle", Color::white(), "Battle", {{"Battle", Color::white()}}},
    {"CodeColoursWhatFollows", "^CFF0000FF1500", Color::white(), "1500", {{"1500", kRed}}},
    {"TextBeforeCodeKeepsLabelColour",
     "Price: ^CFFC800FF20",
     Color::white(),
     "Price: 20",
     {{"Price: ", Color::white()}, {"20", kGold}}},
    {"CodeIsTintedByLabelColour", "^CFF0000FFx", Color(1, 1, 1, 0.5F), "x", {{"x", Color(1, 0, 0, 0.5F)}}},
    {"RepeatedCodesLeaveNoEmptyRun", "^CFFC800FF^CFF0000FF5", Color::white(), "5", {{"5", kRed}}},
    {"CodeAtTheEndColoursNothing", "ok^CFF0000FF", Color::white(), "ok", {{"ok", Color::white()}}},
    {"LowerCaseDigitsAreText",
     "^Cff0000ffA",
     Color::white(),
     "^Cff0000ffA",
     {{"^Cff0000ffA", Color::white()}}},
    {"ShortCodeIsText", "^CFF00", Color::white(), "^CFF00", {{"^CFF00", Color::white()}}},
    {"EmptyText", "", Color::white(), "", {}},
};

class InlineColors : public ::testing::TestWithParam<InlineCase> {};

TEST_P(InlineColors, SplitIntoPlainTextAndRuns) {
    const InlineCase& c = GetParam();
    StyledText styled = ParseInlineColors(c.text, c.labelColor);
    EXPECT_EQ(styled.plain, c.plain);
    // Stops here on a wrong count, since the loop indexes styled.runs by the expected number.
    ASSERT_EQ(styled.runs.size(), c.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i) {
        EXPECT_EQ(styled.plain.substr(styled.runs[i].start, styled.runs[i].length), c.runs[i].text) << i;
        EXPECT_EQ(styled.runs[i].color, c.runs[i].color) << i;
    }
}

// The case's name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Label, InlineColors, ::testing::ValuesIn(kInlineCases),
                         [](const auto& info) { return std::string(info.param.name); });

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fonts::Register({"LabelTest/fntShare", 12.0F, 30.0F});
        label = GameObject::Create("lbl")->AddComponent<Label>();
        label->SetFont("LabelTest/fntShare");
    }

    // Constructed before SetUp runs, so the engine is there when the first object is created.
    testing::TestEngine t;
    Label* label = nullptr;
};

TEST_F(LabelTest, CodesAreInterpretedOnlyWithInlineStyling) {
    label->SetText("^CFF0000FF100");
    EXPECT_EQ(label->PlainText(), "^CFF0000FF100");
    ASSERT_EQ(label->ColorRuns().size(), 1u);
    EXPECT_EQ(label->ColorRuns()[0].color, Color::white());

    // No new SetText here: the switch alone must make the label read its stored text again.
    label->SetInlineStyling(true);
    EXPECT_EQ(label->PlainText(), "100");
    ASSERT_EQ(label->ColorRuns().size(), 1u);
    EXPECT_EQ(label->ColorRuns()[0].color, kRed);
}

TEST_F(LabelTest, WidthCountsShownCharactersOfTheLongestLine) {
    struct Case {
        const char* text;
        bool styling;
        float width, height;
    };
    // Widths are characters times 12 and heights are lines times 30: the longest of the three
    // lines has 6 characters, so 72 by 90. "Да" is 4 bytes but 2 characters, so 24. With styling
    // off the ten characters of the code count too, 12 * 12 = 144. An empty text has no height
    // either.
    const Case cases[] = {
        {"abcd", false, 48, 30},        {"ab\nabcdef\nabc", false, 72, 90}, {"Да", false, 24, 30},
        {"^CFF0000FFab", true, 24, 30}, {"^CFF0000FFab", false, 144, 30},   {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        label->SetInlineStyling(c.styling);
        EXPECT_EQ(label->MeshDimensionsForString(c.text), Vector2(c.width, c.height)) << c.text;
    }
    label->SetInlineStyling(false);
    label->SetScale(Vector3(0.5F, 2.0F, 1.0F));
    label->SetText("abcd");
    EXPECT_EQ(label->Size(), Vector2(24, 60)) << "the label's scale applies";
}

TEST_F(LabelTest, SizeFollowsEachChangeOfWhatItIsMeasuredFrom) {
    label->SetText("abcd");
    ASSERT_EQ(label->Size(), Vector2(48, 30));
    // The order matters, as each step keeps what the earlier ones set. From "scale" on the width
    // is doubled: the missing font gives 2 * 10 * 2 = 40 by the default metrics, then 2 * 5 * 2 =
    // 20 and 2 * 6 * 2 = 24. The last two steps touch only Fonts, so the label must notice the
    // change by itself.
    const struct Step {
        const char* name;
        std::function<void()> change;
        Vector2 size;
    } steps[] = {
        {"text", [&] { label->SetText("ab"); }, Vector2(24, 30)},
        {"styling", [&] { label->SetText("^CFF0000FFab"); }, Vector2(144, 30)},
        {"styling on", [&] { label->SetInlineStyling(true); }, Vector2(24, 30)},
        {"scale", [&] { label->SetScale(Vector3(2, 1, 1)); }, Vector2(48, 30)},
        {"font", [&] { label->SetFont("LabelTest/missing"); }, Vector2(40, 20)},
        {"font registered", [&] { Fonts::Register({"LabelTest/missing", 5.0F, 7.0F}); }, Vector2(20, 7)},
        {"font changed in place", [&] { Fonts::Register({"LabelTest/missing", 6.0F, 8.0F}); }, Vector2(24, 8)},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(label->Size(), step.size) << step.name;
        EXPECT_EQ(label->Size(), label->MeshDimensionsForString(label->text())) << step.name;
    }
}

TEST_F(LabelTest, SizeFollowsATextAndAFontWrittenThroughTheFields) {
    label->SetText("abcd");
    ASSERT_EQ(label->Size(), Vector2(48, 30));
    Fonts::Register({"LabelTest/fntCopied", 5.0F, 7.0F});
    auto* other = GameObject::Create("other")->AddComponent<Label>();
    other->SetFont("LabelTest/fntShare");
    // The setters are called on other, and label gets the values through CopyFields after it has
    // already been measured once. The "font" step still has the text "ab", so 2 * 5 = 10 by 7.
    const struct Step {
        const char* name;
        std::function<void()> change;
        Vector2 size;
    } steps[] = {
        {"text", [&] { other->SetText("ab"); }, Vector2(24, 30)},
        {"font", [&] { other->SetFont("LabelTest/fntCopied"); }, Vector2(10, 7)},
        {"both", [&] {
             other->SetText("abc");
             other->SetFont("LabelTest/fntShare");
         }, Vector2(36, 30)},
    };
    for (const Step& step : steps) {
        step.change();
        ASSERT_TRUE(CopyFields(*other, *label)) << step.name;
        EXPECT_EQ(label->Size(), step.size) << step.name;
    }
}

TEST_F(LabelTest, UnknownFontUsesDefaultMetrics) {
    label->SetFont("LabelTest/missing");
    label->SetText("abc");
    EXPECT_EQ(label->font(), "LabelTest/missing");
    EXPECT_FLOAT_EQ(label->Size().x, 3 * Fonts::Default().characterWidth);
}

TEST_F(LabelTest, TextChangedIsRaisedOnlyForADifferentText) {
    std::vector<std::string> seen;
    // The handler reads the text back from the label, so this also checks that the new text is
    // stored before the event is raised.
    label->textChanged() += [&] { seen.push_back(label->text()); };
    label->SetText("a");
    label->SetText("a");
    label->SetText("b");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(LabelFont, LoadsFromResourcesAndRefusesMalformedMetrics) {
    testing::TempContent content;
    testing::TestEngine t;
    content.Write("resources/LabelFontTest/Fonts/fntShare.json",
                  R"({"characterWidth": 8, "lineHeight": 16})");
    content.Write("resources/LabelFontTest/Fonts/fntBad.json", R"({"characterWidth": -1})");

    auto* label = GameObject::Create("lbl")->AddComponent<Label>();
    label->SetFont("LabelFontTest/Fonts/fntShare");
    EXPECT_FLOAT_EQ(label->fontData().characterWidth, 8);
    EXPECT_FLOAT_EQ(label->fontData().lineHeight, 16);

    EXPECT_EQ(Fonts::Load("LabelFontTest/Fonts/fntNone"), nullptr);
    // Created after the absent font was asked for, just ahead of the malformed one, whose error
    // line must name the font.
    testing::LogCapture log;
    EXPECT_EQ(Fonts::Load("LabelFontTest/Fonts/fntBad"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "fntBad"));
}

TEST(TextInput, LabelShowsTextOrEmptyDisplayText) {
    testing::TestEngine t;
    auto* object = GameObject::Create("input");
    auto* label = object->AddComponent<Label>();
    auto* input = object->AddComponent<TextInput>();
    input->SetLabel(label);
    input->SetEmptyDisplayText("Enter name");
    EXPECT_EQ(label->text(), "Enter name");
    std::vector<std::string> typed;
    input->textChanged() += [&](TextInput* changed) { typed.push_back(changed->text()); };
    input->SetText("Captain");
    input->SetText("Captain");
    EXPECT_EQ(label->text(), "Captain");
    EXPECT_EQ(typed, (std::vector<std::string>{"Captain"}));
    input->SetText("");
    EXPECT_EQ(label->text(), "Enter name");
    EXPECT_EQ(input->label(), label);

    input->SetIsPassword(true);
    EXPECT_EQ(label->text(), "Enter name") << "an empty password input shows its prompt";
    input->SetText("пароль1");
    // Seven marks for seven characters, though the text is 13 bytes in UTF-8; the input itself
    // still returns what was typed.
    EXPECT_EQ(label->text(), "*******") << "a mark a character, the text never";
    EXPECT_EQ(input->text(), "пароль1");
}

}  // namespace
}  // namespace engine::ui
