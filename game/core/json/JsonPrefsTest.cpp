/*
 * Reads small JSON documents through the public getters of JsonPrefs to pin down path resolution,
 * conversions, defaults, groups and logging. Many cases share one text, Document, which each test
 * parses into its own view, so groups opened in one test don't reach another. The defaults passed
 * in mostly differ from the value a successful read would give, often -1, so a fallback can't be
 * mistaken for a conversion. The tables print the key or path when a row fails. Where log lines
 * are part of the behaviour, a LogCapture is set up before the calls that write them.
 */
#include "game/core/json/JsonPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/testing/LogCapture.h"
#include "game/core/json/Json.h"

namespace {

using engine::LogType;
using engine::testing::LogCapture;

// The nested part is "a": a/b is a list with 10 at index 0 and a dictionary at index 1, so a/b/1/c
// reaches 7. The flat keys mostly describe the form of their value, such as a number held as text
// or a comma in an unusual place.
constexpr const char* Document = R"({
    "a": {"b": [10, {"c": 7}]},
    "k": null,
    "half": 2.5, "threeHalves": 3.5, "minusHalf": -2.5, "big": 3000000000,
    "seven": "7", "blankSeven": " -7 ", "twelvePointZero": "12.0",
    "yes": true, "no": false, "dict": {}, "list": [],
    "commaHalf": "2,5", "leadingComma": ",5", "commaAfterPoint": "1.5,3", "thousand": "1,000",
    "hugeText": "1e39", "hugeFloat": 1e300,
    "upperTrue": "TRUE", "blankFalse": " false ", "wordYes": "yes", "one": "1", "zero": "0",
    "five": 5, "zeroFloat": 0.0,
    "tenth": 0.1, "e15": 1.0e15, "e14": 1.0e14, "longFraction": 123456789.123456789, "small": 0.00001
})";

TEST(JsonPrefsTest, PathsWalkDictionariesAndListIndexes) {
    JsonPrefs prefs(Document);
    struct Case {
        const char* path;
        int expected;
    };
    // Empty segments are skipped, so "/a//b/0/" means a/b/0. A list index is read as a number that
    // may carry blanks or a plus sign, while dictionary keys must match in letter case. An index
    // past the end, a negative or non-numeric one, and a step into a scalar or null all give the
    // default.
    for (Case c : {Case{"a/b/1/c", 7}, Case{"a/b/0", 10}, Case{"/a//b/0/", 10}, Case{"a/b/ 1 /c", 7},
                   Case{"a/b/+0", 10}, Case{"a/b/2", -1}, Case{"a/b/-1", -1}, Case{"a/b/x", -1},
                   Case{"a/B/0", -1}, Case{"a/b/0/c", -1}, Case{"k/x", -1}}) {
        EXPECT_EQ(prefs.ValueInt(c.path, -1), c.expected) << c.path;
    }
}

TEST(JsonPrefsTest, JsonNullIsPresentAndReadsAsEmpty) {
    JsonPrefs prefs(Document);
    EXPECT_TRUE(prefs.Contains("k"));
    core::JsonNode fallback = 5;
    ASSERT_NE(prefs.Value("k", &fallback), nullptr);
    // The returned node has to be the tree's null, not the fallback holding 5.
    EXPECT_TRUE(prefs.Value("k", &fallback)->is_null());
    // A null converts to zero, false or empty text. The default of 9 is kept for paths that don't
    // resolve or values that don't convert, and null is neither.
    EXPECT_EQ(prefs.ValueInt("k", 9), 0);
    EXPECT_EQ(prefs.ValueLong("k", 9), 0);
    EXPECT_EQ(prefs.ValueDouble("k", 9), 0.0);
    EXPECT_FALSE(prefs.ValueBool("k", true));
    EXPECT_EQ(prefs.ValueString("k", "fallback"), "");
    EXPECT_FALSE(prefs.Contains("missing"));
    EXPECT_EQ(prefs.Value("missing", &fallback), &fallback);
}

TEST(JsonPrefsTest, IntegerReadsRoundHalfToEvenAndRejectWhatDoesNotFit) {
    JsonPrefs prefs(Document);
    struct Case {
        const char* key;
        int expected;
    };
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The text
    // "12.0" is refused because an integer text can't have a decimal point, and 3000000000 because
    // it is above the int maximum of 2147483647.
    for (Case c : {Case{"half", 2}, Case{"threeHalves", 4}, Case{"minusHalf", -2}, Case{"seven", 7},
                   Case{"blankSeven", -7}, Case{"twelvePointZero", -1}, Case{"big", -1}, Case{"yes", 1},
                   Case{"no", 0}, Case{"dict", -1}, Case{"list", -1}}) {
        EXPECT_EQ(prefs.ValueInt(c.key, -1), c.expected) << c.key;
    }
    // The same number that was too large for an int fits in 64 bits, whereas 1e300 fits in
    // neither.
    EXPECT_EQ(prefs.ValueLong("big", -1), 3000000000);
    EXPECT_EQ(prefs.ValueLong("hugeFloat", -1), -1);
}

TEST(JsonPrefsTest, NumberTextsUseGroupSeparatorsAndDoubleRetriesWithAPoint) {
    JsonPrefs prefs(Document);
    // A comma is a group separator and is dropped without checking the size of the groups, so
    // "2,5" is 25 and not 2.5.
    EXPECT_EQ(prefs.ValueDouble("commaHalf", -1), 25.0);
    // The first read of ",5" fails, and the retry with a point in place of the comma reads ".5".
    // ValueFloat has no such retry, which is why it gives -1 for the same key below.
    EXPECT_EQ(prefs.ValueDouble("leadingComma", -1), 0.5);
    // Both reads fail here: a separator can't follow the decimal point, and the retry would see
    // "1.5.3".
    EXPECT_EQ(prefs.ValueDouble("commaAfterPoint", -1), -1.0);
    EXPECT_EQ(prefs.ValueFloat("thousand", -1), 1000.0f);
    EXPECT_EQ(prefs.ValueFloat("leadingComma", -1), -1.0f);
    // A text beyond the float range counts as a failed conversion, but a JSON number beyond it is
    // narrowed to infinity.
    EXPECT_EQ(prefs.ValueFloat("hugeText", -1), -1.0f);
    EXPECT_EQ(prefs.ValueFloat("hugeFloat", -1), std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.ValueFloat("yes", -1), 1.0f);
    EXPECT_EQ(prefs.ValueDouble("big", -1), 3e9);
    EXPECT_EQ(prefs.ValueDouble("dict", -1), -1.0);
}

TEST(JsonPrefsTest, BoolReadsOnlyTheTwoWordsFromTexts) {
    JsonPrefs prefs(Document);
    struct Case {
        const char* key;
        bool fallback;
        bool expected;
    };
    // "wordYes" runs with both defaults to show that the result follows the default. "one" and
    // "zero" use the default opposite to their numeric meaning, so reading the digits as a bool
    // would fail the row. Real numbers do convert, with anything but zero being true.
    for (Case c :
         {Case{"upperTrue", false, true}, Case{"blankFalse", true, false}, Case{"wordYes", true, true},
          Case{"wordYes", false, false}, Case{"one", false, false}, Case{"zero", true, true},
          Case{"five", false, true}, Case{"zeroFloat", true, false}, Case{"dict", true, true}}) {
        EXPECT_EQ(prefs.ValueBool(c.key, c.fallback), c.expected) << c.key << " default " << c.fallback;
    }
}

TEST(JsonPrefsTest, StringFormsOfEveryNodeKind) {
    JsonPrefs prefs(Document);
    struct Case {
        const char* key;
        const char* expected;
    };
    // Floating values keep at most 15 significant digits, so 123456789.123456789 ends in .123457.
    // The exponent form starts at 1E+15 on the large side and is in use at 1E-05 on the small
    // side. Containers give a fixed type name, not their JSON.
    for (Case c : {Case{"seven", "7"}, Case{"big", "3000000000"}, Case{"half", "2.5"}, Case{"tenth", "0.1"},
                   Case{"e15", "1E+15"}, Case{"e14", "100000000000000"},
                   Case{"longFraction", "123456789.123457"}, Case{"small", "1E-05"}, Case{"yes", "True"},
                   Case{"no", "False"}, Case{"list", "System.Collections.Generic.List`1[System.Object]"},
                   Case{"dict", "System.Collections.Generic.Dictionary`2[System.String,System.Object]"}}) {
        EXPECT_EQ(prefs.ValueString(c.key, "fallback"), c.expected) << c.key;
    }
    EXPECT_EQ(prefs.ValueString("missing", "fallback"), "fallback");
    EXPECT_EQ(prefs.ValueString("missing"), "");
}

TEST(JsonPrefsTest, NumbersWithoutAPointAreIntegers) {
    // An exponent alone doesn't make a number floating: 1e3 is the integer 1000, while 1.0 stays
    // floating because of its point. 9223372036854775808 is one above the signed 64-bit maximum
    // and 1e-3 isn't whole, so both are held as doubles.
    JsonPrefs prefs(R"({"exp": 1e3, "pointed": 1.0, "beyond": 9223372036854775808, "fraction": 1e-3})");
    ASSERT_TRUE(prefs.Value("exp")->is_number_integer());
    EXPECT_EQ(prefs.ValueString("exp"), "1000");
    ASSERT_TRUE(prefs.Value("pointed")->is_number_float());
    EXPECT_EQ(prefs.ValueString("pointed"), "1");
    ASSERT_TRUE(prefs.Value("beyond")->is_number_float());
    // The double is exactly 2^63, one too many for a 64-bit signed result, so the default comes
    // back.
    EXPECT_EQ(prefs.ValueLong("beyond", -1), -1);
    EXPECT_EQ(prefs.ValueDouble("beyond"), 9223372036854775808.0);
    EXPECT_TRUE(prefs.Value("fraction")->is_number_float());
}

TEST(JsonPrefsTest, GroupsNestAndEachEndsWhole) {
    JsonPrefs prefs(Document);
    prefs.BeginGroup("a");
    EXPECT_EQ(prefs.Group(), "a");
    // This one call pushes two segments, "b" and "1". Group names only the last, and the matching
    // EndGroup has to remove both to land back in "a".
    prefs.BeginGroup("b/1");
    EXPECT_EQ(prefs.Group(), "1");
    EXPECT_EQ(prefs.ValueInt("c", -1), 7);
    prefs.EndGroup();
    EXPECT_EQ(prefs.Group(), "a");
    EXPECT_EQ(prefs.ValueInt("b/0", -1), 10);
    // An empty prefix still opens a group, so its EndGroup closes that one and leaves "a" open.
    // Without this, paired calls would drift out of step.
    prefs.BeginGroup("");
    prefs.EndGroup();
    EXPECT_EQ(prefs.Group(), "a");
    prefs.EndGroup();
    EXPECT_EQ(prefs.Group(), "");
    EXPECT_EQ(prefs.ValueInt("seven", -1), 7);
    // With no group open, a further EndGroup leaves the view at the root.
    prefs.EndGroup();
    EXPECT_EQ(prefs.ValueInt("seven", -1), 7);
}

TEST(JsonPrefsTest, MissingGroupReadsDefaultsUntilItEnds) {
    JsonPrefs prefs(Document);
    // Inside a group that doesn't resolve, lookups must not fall back to the root, where "seven"
    // does exist.
    prefs.BeginGroup("missing");
    EXPECT_EQ(prefs.ValueInt("seven", -1), -1);
    EXPECT_EQ(prefs.ValueString("seven", "fallback"), "fallback");
    EXPECT_FALSE(prefs.Contains("seven"));
    EXPECT_TRUE(prefs.ChildKeys().empty());
    EXPECT_TRUE(prefs.ChildGroups().empty());
    prefs.EndGroup();
    EXPECT_EQ(prefs.ValueInt("seven", -1), 7);
}

TEST(JsonPrefsTest, ChildrenSplitIntoContainersAndScalars) {
    // Names come in document order, and a null counts as a scalar. For a list the names are the
    // indexes as text.
    JsonPrefs dict(R"({"x": {}, "n": null, "z": 2, "y": []})");
    EXPECT_EQ(dict.ChildGroups(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(dict.ChildKeys(), (std::vector<std::string>{"n", "z"}));
    JsonPrefs list(R"([1, [2], {}])");
    EXPECT_EQ(list.ChildGroups(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(list.ChildKeys(), (std::vector<std::string>{"0"}));
}

TEST(JsonPrefsTest, EmptyKeyLogsOncePerCallAndGivesTheDefault) {
    JsonPrefs prefs(Document);
    LogCapture log;
    EXPECT_EQ(prefs.ValueInt("", 4), 4);
    EXPECT_FALSE(prefs.Contains(""));
    EXPECT_EQ(prefs.ValueString("", "d"), "d");
    prefs.BeginGroup("");
    EXPECT_EQ(prefs.Group(), "");
    // One error each from ValueInt, Contains, ValueString and BeginGroup.
    EXPECT_EQ(log.Count(LogType::Error), 4);
    EXPECT_TRUE(log.Contains(LogType::Error, "JsonPrefs: Can't read empty or null key!"));
    log.Clear();
    // "/" isn't an empty key, but it has no segments either, so it resolves to the current node
    // and logs nothing.
    EXPECT_TRUE(prefs.Contains("/"));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(JsonPrefsTest, ContainersAreTheTreesOwnNodes) {
    JsonPrefs prefs(Document);
    // Comparing addresses proves that the getter hands out the tree's node and not a copy.
    EXPECT_EQ(&prefs.ValueObjectList("a/b"), prefs.Value("a/b"));
    EXPECT_EQ(prefs.ValueObjectList("a/b").size(), 2u);
    // "a" is a dictionary, so the reference overload gives an empty list, while the pointer
    // overload passes back the caller's default.
    EXPECT_TRUE(prefs.ValueObjectList("a").is_array());
    EXPECT_TRUE(prefs.ValueObjectList("a").empty());
    EXPECT_EQ(prefs.ValueObjectList("a", nullptr), nullptr);
    EXPECT_EQ(prefs.ValueObjectList("k", nullptr), nullptr);
    EXPECT_EQ(&prefs.ValueObjectDict("a"), prefs.Value("a"));
    EXPECT_TRUE(prefs.ValueObjectDict("a/b").is_object());
    EXPECT_EQ(prefs.ValueObjectDict("a/b", nullptr), nullptr);
    EXPECT_NE(prefs.GetDataAsDictionary(), nullptr);
    EXPECT_EQ(JsonPrefs("[1]").GetDataAsDictionary(), nullptr);
}

TEST(JsonPrefsTest, SharedTreeOutlivesTheCaller) {
    auto tree = std::make_shared<core::JsonNode>(core::JsonNode::parse(R"({"inner": {"v": 3}})"));
    // The aliasing pointer points at the inner node but shares ownership of the whole tree. After
    // both resets the view holds the last reference, and the read is valid only because of it.
    std::shared_ptr<const core::JsonNode> inner(tree, &(*tree)["inner"]);
    JsonPrefs prefs(inner);
    tree.reset();
    inner.reset();
    EXPECT_EQ(prefs.ValueInt("v"), 3);
}

TEST(JsonPrefsTest, ToStringWritesTheWholeDocumentFromInsideAGroup) {
    JsonPrefs prefs(R"({"b": {"x": 1}, "a": [1.5, "t"]})");
    prefs.BeginGroup("b");
    EXPECT_EQ(prefs.ToString(), R"({"b":{"x":1},"a":[1.5,"t"]})");
}

TEST(JsonPrefsTest, UnreadableTextLogsAndEveryGetterGivesItsDefault) {
    LogCapture log;
    // The text breaks off after the colon. The parser's error is logged first, then a warning that
    // quotes the text, and the view is left on a null document.
    JsonPrefs prefs("{\"a\": ");
    EXPECT_TRUE(log.Contains(LogType::Error, "JsonPrefs: Can't deserialize JSON data, error: "));
    EXPECT_TRUE(log.Contains(LogType::Warning, "JsonPrefs: Deserialized data is null, {\"a\": "));
    EXPECT_EQ(prefs.ValueInt("a", 3), 3);
    EXPECT_EQ(prefs.ToString(), "null");

    log.Clear();
    // "null" is valid JSON, so it brings the warning without the error.
    JsonPrefs nullDocument("null");
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_TRUE(log.Contains(LogType::Warning, "JsonPrefs: Deserialized data is null, null"));
}

}  // namespace
