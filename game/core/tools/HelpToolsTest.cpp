/*
 * Checks the shared helpers of HelpTools, from angle and colour arithmetic to enum parsing and
 * list comparison. Most tests walk a table of cases in a loop, so a new edge case is usually one
 * more row. Helpers that touch state beyond their arguments have fixtures: one clears the kept
 * bundle prefix and its source around each test, one runs a test engine for labels, sprites and
 * transforms, and one captures the log. The scene tests take references first and destroy objects
 * afterwards, since skipping dead elements is part of what the setters promise.
 */
#include "game/core/tools/HelpTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"

namespace helptools_test {

using engine::LogType;
using engine::Vector3;

// The values are deliberately out of step with the declaration order: Gold comes first but is 2,
// while Silver is the lowest at 1. That separates "first member" from "lowest value" in the short
// form of TryParseToEnum.
enum class Tab : int { Gold = 2, Silver = 1, Kits = 3 };

// TryParseToEnum calls EnumNameTable(T{}) without a qualifier and finds this by argument-dependent
// lookup, so it has to stay in the namespace of Tab. It must be constexpr because the short form
// stores the table in a constexpr variable.
constexpr auto EnumNameTable(Tab) {
    using enum Tab;
    return std::to_array<engine::EnumEntry<Tab>>({{Gold, "Gold"}, {Silver, "Silver"}, {Kits, "Kits"}});
}

class HelpToolsBundleTest : public ::testing::Test {
protected:
    // The prefix and its source outlive a single test, so they are cleared before, in case another
    // test has made a prefix, and after, so that none is passed on.
    void SetUp() override { HelpTools::ResetForTests(); }
    void TearDown() override { HelpTools::ResetForTests(); }

    // How often the source has been called.
    int asked = 0;
    // The source captures the fixture by pointer and must not outlive it; the reset in TearDown
    // drops it in time. The name is captured by value.
    void SetTitle(std::string name) {
        HelpTools::SetInterfaceNameSource([this, name] {
            ++asked;
            return name;
        });
    }
};

TEST_F(HelpToolsBundleTest, PrefixIsTheLowerCasedTitleAndTheNameKeepsItsCase) {
    SetTitle("DeepReign");
    EXPECT_EQ(HelpTools::GameBundle("minimap"), "deepreign/minimap");
    EXPECT_EQ(HelpTools::GameBundle(""), "deepreign/");
    // Only the title is lower-cased; the bundle name goes through with its capital T.
    EXPECT_EQ(HelpTools::GameBundle("Tutorials"), "deepreign/Tutorials");
    // Three bundle names cost one question to the source, because the prefix is kept after the
    // first.
    EXPECT_EQ(asked, 1);
}

TEST_F(HelpToolsBundleTest, ThePrefixOnceMadeIsKept) {
    SetTitle("DeepReign");
    HelpTools::GameBundle("minimap");
    // A new source does not undo a prefix that is already made, so NovaRidge never shows up in the
    // result.
    SetTitle("NovaRidge");
    EXPECT_EQ(HelpTools::GameBundle("tutorials"), "deepreign/tutorials");
}

TEST_F(HelpToolsBundleTest, AskedBeforeTheTitleIsKnownLogsAndDoesNotKeepAnEmptyPrefix) {
    engine::testing::LogCapture capture;
    EXPECT_EQ(HelpTools::GameBundle("minimap"), "minimap");
    EXPECT_EQ(capture.Errors(), 1);

    // The same process asks again after the failure. Had the failed call kept an empty prefix,
    // this one would still answer "minimap" alone.
    SetTitle("DeepReign");
    EXPECT_EQ(HelpTools::GameBundle("minimap"), "deepreign/minimap");
}

TEST(HelpToolsTest, OpenURLHandsTheAddressToThePlatform) {
    // The list of opened addresses belongs to the process, so it is emptied on both sides of the
    // test for the exact comparison to hold.
    engine::Application::ResetForTests();
    HelpTools::OpenURL("https://example.org/store");
    EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{"https://example.org/store"});
    engine::Application::ResetForTests();
}

TEST(HelpToolsTest, ApproximatelyIsStrictlyBelowTheTolerance) {
    // The numbers here are exact in binary, so the difference is exactly 0.5 and the case tests
    // the strict bound without rounding noise.
    EXPECT_FALSE(HelpTools::Approximately(1.0F, 1.5F, 0.5F));
    EXPECT_TRUE(HelpTools::Approximately(1.5F, 1.25F, 0.5F));
    EXPECT_FALSE(HelpTools::Approximately(2.0, 2.25, 0.25));
    // In double, 0.1 + 0.2 misses 0.3 by about 5.6e-17, well within 1e-15.
    EXPECT_TRUE(HelpTools::Approximately(0.1 + 0.2, 0.3, 1e-15));
    // With a tolerance of zero the answer is false whatever the values, as no absolute difference
    // is strictly below zero.
    EXPECT_FALSE(HelpTools::Approximately(0.1F + 0.2F, 0.3F, 0.0F));
}

TEST(HelpToolsTest, ApplySensitivityBlendsTowardsCubeAndCubeRoot) {
    struct Case {
        float value;
        float sensitivity;
        float expected;
    };
    // For a value of 0.5 the cubic end is 0.125. Sensitivity 0.25 is halfway from there to
    // neutral, giving (0.125 + 0.5) / 2 = 0.3125, and 0.75 is halfway to the other end, giving
    // (0.5 + 0.8140052) / 2 = 0.6570026. That upper end is PowerA's estimate, not the true cube
    // root 0.7937, which is also why a full 1.0 comes out as 0.9806719. Negative values mirror the
    // positive ones.
    for (const Case& c : {Case{0.5F, 0.0F, 0.125F}, Case{-0.5F, 0.0F, -0.125F}, Case{0.5F, 0.25F, 0.3125F},
                          Case{0.5F, 0.5F, 0.5F}, Case{0.5F, 0.5000005F, 0.5F}, Case{0.5F, 0.75F, 0.6570026F},
                          Case{0.5F, 1.0F, 0.8140052F}, Case{-0.5F, 1.0F, -0.8140052F},
                          Case{1.0F, 1.0F, 0.9806719F}, Case{0.0F, 1.0F, 0.0F}}) {
        EXPECT_NEAR(HelpTools::ApplySensitivity(c.value, c.sensitivity), c.expected, 1e-6F)
            << c.value << " at " << c.sensitivity;
    }
    // Compared exactly, unlike the cases above: this close to 0.5 the value must come back
    // untouched, not blended by a tiny amount.
    EXPECT_EQ(HelpTools::ApplySensitivity(0.3F, 0.5000005F), 0.3F) << "within 0.000001 of neutral";
}

TEST(HelpToolsTest, PowerAIsTheBitTrickApproximation) {
    // The exponent is one third in float precision. The true result is about 0.7937, so the
    // estimate is some 2.6 percent high; the tight tolerance pins the approximation itself, and a
    // more accurate formula would fail here.
    EXPECT_NEAR(HelpTools::PowerA(0.5, 0.3333333432674408), 0.8140052112836997, 1e-15);
    EXPECT_NEAR(HelpTools::PowerA(1.0, 0.3333333432674408), 0.9806718829174201, 1e-15);
    // Outside the trick's domain, but its integer steps stay defined (the sanitizer build checks).
    EXPECT_TRUE(std::isfinite(HelpTools::PowerA(-0.5, 0.3333333432674408)));
    // For negative bases only a finite result is asked for; no particular value is promised.
    EXPECT_TRUE(std::isfinite(HelpTools::PowerA(-8.0, 0.3333333432674408)));
}

TEST(HelpToolsTest, ClampAngleComparesByTheShortWayRound) {
    struct Case {
        float value;
        float expected;
    };
    // From 350 the short way to 10 is 20 degrees ahead, so min wins. From 100, min lies 90 behind
    // and max 20 behind, so max wins. -300 is the same direction as 60, inside the range, and
    // comes back as -300 without being brought into 0 to 360. Both bounds count as inside.
    for (const Case& c : {Case{350.0F, 10.0F}, Case{100.0F, 80.0F}, Case{45.0F, 45.0F},
                          Case{-300.0F, -300.0F}, Case{10.0F, 10.0F}, Case{80.0F, 80.0F}}) {
        // Exact equality is right here, since the result is one of the three arguments and not a
        // computed angle.
        EXPECT_EQ(HelpTools::ClampAngle(c.value, 10.0F, 80.0F), c.expected) << c.value;
    }
}

TEST(HelpToolsTest, SignedAngleTakesItsSignFromTheAxis) {
    struct Case {
        Vector3 from;
        Vector3 to;
        Vector3 axis;
        float expected;
    };
    // The cross product of right and forward points down, so against the up axis the angle is -90;
    // swapping the vectors or turning the axis over flips the sign. For opposite vectors the cross
    // product vanishes and gives no sign, and the answer is 180, not -180. The {2, 0, 0} case
    // shows that length plays no part.
    for (const Case& c : {Case{Vector3::right(), Vector3::forward(), Vector3::up(), -90.0F},
                          Case{Vector3::forward(), Vector3::right(), Vector3::up(), 90.0F},
                          Case{Vector3::right(), Vector3::forward(), Vector3::down(), 90.0F},
                          Case{Vector3::right(), Vector3::left(), Vector3::up(), 180.0F},
                          Case{{2, 0, 0}, {1, 0, 1}, Vector3::up(), -45.0F},
                          Case{Vector3::right(), Vector3::right(), Vector3::up(), 0.0F}}) {
        EXPECT_NEAR(HelpTools::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-4F);
        EXPECT_EQ(HelpTools::AngleSigned(c.from, c.to, c.axis), HelpTools::SignedAngle(c.from, c.to, c.axis));
    }
}

TEST(HelpToolsTest, ColorCodeIsTruncatedUnclampedHex) {
    struct Case {
        engine::Color color;
        std::string prefix;
        std::string expected;
    };
    // 0.5 * 255 = 127.5 is cut to 127, which is 7F. Nothing is clamped, so a component can take
    // more than two digits: 2.0 gives 510, or 1FE, and -0.1 gives -25, written as the 32-bit
    // pattern FFFFFFE7. The Color32 case shows that byte values survive the trip through float
    // despite the truncation.
    for (const Case& c :
         {Case{engine::Color::red(), "^C", "^CFF0000FF"}, Case{{0.5F, 0.5F, 0.5F, 0.5F}, "^C", "^C7F7F7F7F"},
          Case{engine::Color(engine::Color32(12, 34, 56, 78)), "", "0C22384E"},
          Case{{2.0F, 0.0F, 0.0F, 1.0F}, "#", "#1FE0000FF"},
          Case{{-0.1F, 0.0F, 0.0F, 1.0F}, "", "FFFFFFE70000FF"}}) {
        EXPECT_EQ(HelpTools::To2DToolKitColorFormatString(c.color, c.prefix), c.expected);
    }
}

TEST(HelpToolsTest, FirstLetterUpperTheRestLowerInEveryScriptOfTheGame) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The first character is raised even if it has no case: "123 ABC" keeps its 1 and still lowers
    // the letters. Characters of several bytes in UTF-8 must be handled whole. The byte FF is not
    // valid UTF-8; it passes through unchanged and the rest is still lowered. Its literal is split
    // because A, B and C would otherwise be read as more hex digits of the escape.
    for (const Case& c : {Case{"", ""}, Case{"hELLO wORLD", "Hello world"}, Case{"123 ABC", "123 abc"},
                          Case{"ПРИВЕТ, ЁЛКА", "Привет, ёлка"}, Case{"ёж", "Ёж"}, Case{"éCOLE", "École"},
                          Case{"ĐẠI HỌC", "Đại học"}, Case{"ƯỚC MƠ", "Ước mơ"}, Case{"ÿES", "Ÿes"},
                          Case{"ΣΟΦΊΑ", "Σοφία"}, Case{"STRAßE", "Straße"}, Case{"中文ABC", "中文abc"},
                          Case{"\xFF"
                               "ABC",
                               "\xFF"
                               "abc"}}) {
        EXPECT_EQ(HelpTools::MakeFirstLetterBigAndSmallAnother(c.text), c.expected) << c.text;
    }
}

// Tests that need live objects. GoogleTest builds a new fixture for each test, so each gets its
// own TestEngine.
class HelpToolsSceneTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;

    template <class T>
    T* Make(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    // Destroys the whole game object, not just the component, and runs one tick so that the
    // destruction has gone through before the test continues.
    void DestroyNow(engine::Component* component) {
        engine::Object::Destroy(component->gameObject());
        t.Tick();
    }
};

TEST_F(HelpToolsSceneTest, ClampLabelTextDropsWholeCharactersFromTheEnd) {
    struct Case {
        std::string text;
        float width;
        std::string expected;
    };
    // The default font takes 10 units per character.
    for (const Case& c : {Case{"Hello", 30.0F, "Hel"}, Case{"Hello", 5.0F, ""}, Case{"Привет", 30.0F, "При"},
                          Case{"中文字", 25.0F, "中文"}}) {
        auto* label = Make<engine::ui::Label>("label");
        label->SetText(c.text);
        HelpTools::ClampLabelText(label, c.width);
        EXPECT_EQ(label->text(), c.expected) << c.text;
    }
}

TEST_F(HelpToolsSceneTest, ClampLabelTextLeavesAFittingLabelUntouched) {
    auto* label = Make<engine::ui::Label>("label");
    label->SetText("Hello");
    int changes = 0;
    // Subscribed after SetText, so that the setup is not counted. Zero changes means a fitting
    // label is not even given its own text again.
    label->textChanged() += [&] { ++changes; };
    HelpTools::ClampLabelText(label, 50.0F);
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_EQ(changes, 0);
}

TEST_F(HelpToolsSceneTest, ClampLabelTextOfNoLabelLogs) {
    engine::testing::LogCapture capture;
    HelpTools::ClampLabelText(nullptr, 10.0F);
    // An assertion that stops the test, because the next lines index the first entry.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].type, LogType::Error);
    EXPECT_EQ(capture.Lines()[0].message, "ClampLabelText. lbl is NULL!");
}

TEST_F(HelpToolsSceneTest, LabelAndSpriteSettersSkipDestroyedAndEmptyElements) {
    engine::ui::SpriteCollections::Register(
        engine::ui::SpriteCollection("HelpToolsTest/Atlas", {{"iconA", {8, 8}}, {"iconB", {16, 8}}}));
    auto* keptLabel = Make<engine::ui::Label>("kept");
    auto* goneLabel = Make<engine::ui::Label>("gone");
    auto* keptSprite = Make<engine::ui::Sprite>("kept");
    auto* goneSprite = Make<engine::ui::Sprite>("gone");
    keptSprite->SetCollection("HelpToolsTest/Atlas");
    // The z of 7 is unlike any number passed later, so it shows whether the two-number scale
    // setter leaves z alone.
    keptSprite->SetScale({1, 1, 7});
    // The dead and the empty entries stand before the live one, so a setter that stopped at the
    // first of them, instead of skipping it, would leave the kept element unchanged and fail.
    std::vector<engine::Ref<engine::ui::Label>> labels{goneLabel, nullptr, keptLabel};
    std::vector<engine::Ref<engine::ui::Sprite>> sprites{goneSprite, nullptr, keptSprite};
    DestroyNow(goneLabel);
    DestroyNow(goneSprite);

    HelpTools::SetTextToAllLabelsInCollection(labels, "ready");
    HelpTools::SetSpriteToAllSpritesInCollection(sprites, "iconB");
    HelpTools::SetColorToAllSpritesInCollection(sprites, engine::Color::blue());
    EXPECT_EQ(keptLabel->text(), "ready");
    EXPECT_EQ(keptSprite->spriteName(), "iconB");
    EXPECT_EQ(keptSprite->color().b, 1.0F);
    EXPECT_EQ(keptSprite->color().r, 0.0F);

    HelpTools::SetScaleToAllSpritesInCollection(sprites, 2.0F, 3.0F);
    EXPECT_EQ(keptSprite->scale(), Vector3(2, 3, 7)) << "keeps its z";
    HelpTools::SetScaleToAllSpritesInCollection(sprites, Vector3(4, 5, 6));
    EXPECT_EQ(keptSprite->scale(), Vector3(4, 5, 6));
}

TEST_F(HelpToolsSceneTest, RotationSetterSetsTheLocalRotationOfLiveTransforms) {
    auto* parent = engine::GameObject::Create("parent");
    // The turned parent makes the child's local and world rotation differ. A setter that wrote the
    // world rotation would leave another local rotation and fail the comparison below.
    parent->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    auto* kept = engine::GameObject::Create("kept", parent->transform());
    auto* gone = engine::GameObject::Create("gone");
    std::vector<engine::Ref<engine::Transform>> transforms{gone->transform(), kept->transform()};
    engine::Object::Destroy(gone);
    t.Tick();

    const engine::Quaternion rotation = engine::Quaternion::Euler(0, 0, 30);
    HelpTools::SetRotationToAllObjectsInCollection(transforms, rotation);
    EXPECT_EQ(kept->transform()->localRotation(), rotation);
}

// Has just the two methods the element setters call. They are templates, so it need not derive
// from InterfaceElement, and plain pointers serve as the handles.
struct FakeElement {
    engine::Color color = engine::Color::white();
    engine::Color GetColor() const { return color; }
    void SetColor(engine::Color value) { color = value; }
};

TEST(HelpToolsTest, InterfaceElementSettersSkipEmptyHandlesAndAlphaKeepsTheColour) {
    FakeElement first;
    FakeElement second;
    std::vector<FakeElement*> elements{&first, nullptr, &second};
    HelpTools::SetColorToAllInterfaceElementsInCollection(elements, engine::Color(0.2F, 0.4F, 0.6F, 0.8F));
    // Reads each colour back and replaces only the alpha: 0.8 becomes 0.25 while red, green and
    // blue stay as the call before set them.
    HelpTools::SetAlphaToAllInterfaceElementsInCollection(elements, 0.25F);
    for (const FakeElement* element : {&first, &second}) {
        EXPECT_EQ(element->color.r, 0.2F);
        EXPECT_EQ(element->color.g, 0.4F);
        EXPECT_EQ(element->color.b, 0.6F);
        EXPECT_EQ(element->color.a, 0.25F);
    }
}

TEST(HelpToolsTest, IsEmptyCollectionCountsAMissingOneAsEmpty) {
    const std::vector<int> none;
    const std::vector<int> one{1};
    // The element type has to be spelled out, since a bare nullptr gives the template nothing to
    // deduce it from.
    EXPECT_TRUE(HelpTools::IsEmptyCollection<std::vector<int>>(nullptr));
    EXPECT_TRUE(HelpTools::IsEmptyCollection(&none));
    EXPECT_FALSE(HelpTools::IsEmptyCollection(&one));
}

// The capture starts with the fixture, before the test body, so counting lines covers exactly what
// the test itself logs.
class HelpToolsEnumTest : public ::testing::Test {
protected:
    engine::testing::LogCapture capture;
};

TEST_F(HelpToolsEnumTest, OnlyMemberNamesParse) {
    struct Case {
        std::string text;
        bool ignoreCase;
        std::optional<Tab> expected;
    };
    // "2" is the value of Gold and still fails, as only names parse. Lists of names are not
    // combined, spaces are not trimmed, and the start of a name is not enough.
    for (const Case& c :
         {Case{"Gold", false, Tab::Gold}, Case{"Kits", true, Tab::Kits}, Case{"GOLD", true, Tab::Gold},
          Case{"sIlVeR", true, Tab::Silver}, Case{"GOLD", false, std::nullopt}, Case{"2", true, std::nullopt},
          Case{"-1", false, std::nullopt}, Case{"Gold,Kits", true, std::nullopt},
          Case{" Gold", true, std::nullopt}, Case{"", true, std::nullopt}, Case{"Gol", true, std::nullopt}}) {
        // Starts as Gold while the default is Kits, so a failed parse that left the value alone
        // would be noticed.
        Tab value = Tab::Gold;
        const bool parsed = HelpTools::TryParseToEnum(c.text, value, Tab::Kits, false, c.ignoreCase);
        EXPECT_EQ(parsed, c.expected.has_value()) << c.text;
        EXPECT_EQ(value, c.expected.value_or(Tab::Kits)) << c.text;
    }
    EXPECT_EQ(capture.Lines().size(), 0u);
}

TEST_F(HelpToolsEnumTest, AFailureWarnsOnlyWhenAsked) {
    Tab value;
    // Fails on case alone and asks for the warning; the next call fails too but stays silent, so
    // one line is logged in all.
    HelpTools::TryParseToEnum("GOLD", value, Tab::Kits, true, false);
    HelpTools::TryParseToEnum("Nope", value, Tab::Kits, false, true);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].type, LogType::Error);
    // The type is named with its namespace.
    EXPECT_EQ(capture.Lines()[0].message, "Can't parse value GOLD to enum of type helptools_test::Tab");
}

TEST_F(HelpToolsEnumTest, TheShortFormDefaultsToTheLowestValue) {
    Tab value = Tab::Kits;
    // The default is Silver, whose value 1 is the lowest, although Gold heads the table. The
    // failure also overwrites the Kits that value held before.
    EXPECT_FALSE(HelpTools::TryParseToEnum("Unknown", value, true));
    EXPECT_EQ(value, Tab::Silver);
    EXPECT_TRUE(HelpTools::TryParseToEnum("kits", value, true));
    EXPECT_EQ(value, Tab::Kits);
    EXPECT_EQ(capture.Lines().size(), 0u);
}

TEST_F(HelpToolsEnumTest, GetParsedEnumValueGivesTheMemberOrTheDefault) {
    EXPECT_EQ(HelpTools::GetParsedEnumValue("kits", Tab::Gold, false, true), Tab::Kits);
    // "kits" differs from the member only in case, so the exact match fails, gives Gold and logs
    // the one error counted below.
    EXPECT_EQ(HelpTools::GetParsedEnumValue("kits", Tab::Gold, true, false), Tab::Gold);
    EXPECT_EQ(capture.Count(LogType::Error), 1);
}

TEST(HelpToolsTest, CompareListsComparesMultisets) {
    using List = std::vector<int>;
    struct Case {
        // An empty optional stands for a missing list and is handed over as a null pointer.
        std::optional<List> a;
        std::optional<List> b;
        bool expected;
    };
    // {1, 2, 2} and {1, 1, 2} have the same size and the same distinct values, so only the counts
    // tell them apart: the first 1 uses up its count and is erased, and the second finds none. Two
    // empty lists are equal, but two missing ones are not.
    for (const Case& c : {Case{List{1, 2, 2}, List{2, 1, 2}, true}, Case{List{1, 2, 2}, List{1, 1, 2}, false},
                          Case{List{}, List{}, true}, Case{List{1, 2}, List{1, 2, 2}, false},
                          Case{List{1, 2, 3}, List{3, 2, 4}, false}, Case{List{1}, std::nullopt, false},
                          Case{std::nullopt, List{1}, false}, Case{std::nullopt, std::nullopt, false}}) {
        EXPECT_EQ(HelpTools::CompareLists(c.a ? &*c.a : nullptr, c.b ? &*c.b : nullptr), c.expected);
    }
    // The two "ann" sit at different addresses, so this also shows that elements are counted by
    // value, not by pointer.
    const std::vector<std::string> names{"ann", "bob", "ann"};
    const std::vector<std::string> shuffled{"ann", "ann", "bob"};
    EXPECT_TRUE(HelpTools::CompareLists(&names, &shuffled));
}

}  // namespace helptools_test
