/*
 * Checks how values read from one parsed JSON dictionary convert to numbers, bools, texts,
 * containers and enumerations, then how byte-form texts, random picks and map lookups behave.
 * Reads through ExtractOrDefault show a refused conversion as the default coming back, while
 * direct calls to Extract also show the return value, the untouched output and the logged line.
 * The random picks draw from the shared MiscTools::random, so a test seeds it first when its
 * result has to repeat.
 */
#include "game/core/collections/CollectionExtensions.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "game/core/json/Json.h"

namespace shop {

enum class Currency : int { Silver = 0, Gold = 1 };

// Sits in the namespace of Currency so that an unqualified call with a Currency argument finds it
// by argument-dependent lookup.
constexpr auto EnumNameTable(Currency) {
    using enum Currency;
    return std::to_array<engine::EnumEntry<Currency>>({{Silver, "Silver"}, {Gold, "Gold"}});
}

}  // namespace shop

namespace {

using core::JsonNode;
using engine::LogType;
using engine::testing::LogCapture;
using shop::Currency;

// Uses EXPECT_TRUE because the ASSERT macros need a function that returns void; after a parse
// failure the test is marked failed but goes on with whatever the node holds.
JsonNode Parse(std::string_view text) {
    JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

class CollectionExtensionsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts from its own freshly
    // parsed tree.
    JsonNode dict = Parse(R"({
        "seven": 7, "half": 2.5, "threeHalves": 3.5, "big": 3000000000, "negative": -1, "nothing": null,
        "floatText": "1.5", "intText": "12", "pointText": "12.0", "word": "True", "yes": true, "zero": 0,
        "twelve": 12, "tenth": 0.1, "list": [1, 2], "dict": {"a": 1},
        "goldLower": "gold", "two": "2", "twoNumber": 2, "unknown": "Copper", "both": "Silver, Gold"
    })");
};

TEST_F(CollectionExtensionsTest, NumbersConvertByValueAndRoundHalfToEven) {
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "seven", -1), 7);
    // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves up
    // would give 3 and 4.
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "half", -1), 2);
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "threeHalves", -1), 4);
    // 3000000000 is above the int32 maximum of 2147483647, so the read is refused and the default
    // stays; the 64-bit read below takes it whole.
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "big", -1), -1);
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "big", std::int64_t{-1}), 3000000000);
    // A negative number is refused for an unsigned output instead of wrapping round to a huge
    // value.
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "negative", std::uint64_t{9}), 9u);
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "intText", -1), 12);
    // Text must be a plain integer for an int output: "12" converts but "12.0" does not, although
    // the JSON number 2.5 is accepted and rounded.
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "pointText", -1), -1);
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "yes", -1), 1);
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "floatText", -1.0f), 1.5f);
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "seven", -1.0), 7.0);
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "list", -1), -1);
}

TEST_F(CollectionExtensionsTest, NullNeverBecomesANumberOrBool) {
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "nothing", -1), -1);
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "nothing", -1.0), -1.0);
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "nothing", true), true);
    // A text or a list accepts null as a successful read of nothing, unlike numbers and bools.
    // Both outputs start out non-empty, so the checks prove that the read overwrote them.
    std::string text = "kept";
    EXPECT_TRUE(CollectionExtensions::Extract(dict, "nothing", text, true));
    EXPECT_EQ(text, "");
    core::JsonListRef list{&dict};
    EXPECT_TRUE(CollectionExtensions::Extract(dict, "nothing", list, true));
    EXPECT_EQ(list.node, nullptr);
}

TEST_F(CollectionExtensionsTest, BoolsFromNumbersAndWords) {
    EXPECT_TRUE(CollectionExtensions::ExtractOrDefault(dict, "word", false));
    EXPECT_TRUE(CollectionExtensions::ExtractOrDefault(dict, "seven", false));
    EXPECT_FALSE(CollectionExtensions::ExtractOrDefault(dict, "zero", true));
    // A numeric text counts as true here as well, so texts other than the words for true and false
    // can convert.
    EXPECT_TRUE(CollectionExtensions::ExtractOrDefault(dict, "intText", true));
}

TEST_F(CollectionExtensionsTest, TextsFromScalarsButNotFromContainers) {
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "twelve", std::string("d")), "12");
    // A fraction comes out in its short form, without the trailing digits of its binary value, and
    // a bool comes out capitalised as "True".
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "tenth", std::string("d")), "0.1");
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "yes", std::string("d")), "True");
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "list", std::string("d")), "d");
}

TEST_F(CollectionExtensionsTest, ContainersMustBeOfTheRequestedKind) {
    core::JsonListRef list;
    ASSERT_TRUE(CollectionExtensions::Extract(dict, "list", list, true));
    // The result points at the node inside dict and is no copy, so it must not outlive the tree.
    EXPECT_EQ(list.node, &dict["list"]);
    core::JsonDictRef inner;
    LogCapture log;
    EXPECT_FALSE(CollectionExtensions::Extract(dict, "list", inner, true));
    EXPECT_EQ(inner.node, nullptr);
    EXPECT_TRUE(log.Contains(
        LogType::Error, "Dictionary parsing error. Value with key 'list' is List`1, Dictionary`2 expected."));
}

TEST_F(CollectionExtensionsTest, NecessaryReadsLogWhyTheyFailAndKeepTheOutput) {
    // One read and the error it should log; a null line means that nothing at all may be logged.
    struct Case {
        const char* key;
        bool necessary;
        const char* line;
    };
    for (Case c :
         {Case{"missing", true, "Dictionary parsing error. No value with key 'missing'"},
          Case{"big", true, "Dictionary parsing error. Value with key 'big' is Int64, Int32 expected."},
          Case{"nothing", true,
               "Dictionary parsing error. Value with key 'nothing' is null, Int32 expected."},
          Case{"dict", true,
               "Dictionary parsing error. Value with key 'dict' is Dictionary`2, Int32 expected."},
          Case{"missing", false, nullptr}, Case{"big", false, nullptr}}) {
        // Declared inside the loop so that each case counts just its own lines; one capture around
        // the loop would break the count of 1 from the second case on.
        LogCapture log;
        int output = 42;
        EXPECT_FALSE(CollectionExtensions::Extract(dict, c.key, output, c.necessary)) << c.key;
        EXPECT_EQ(output, 42) << c.key;
        if (c.line != nullptr) {
            EXPECT_EQ(log.Count(LogType::Error), 1) << c.key;
            EXPECT_TRUE(log.Contains(LogType::Error, c.line)) << log.Text();
        } else {
            EXPECT_TRUE(log.Lines().empty()) << c.key;
        }
    }
}

TEST_F(CollectionExtensionsTest, EnumerationsParseTextsAndNumbersWithoutLoggingFailures) {
    LogCapture log;
    Currency currency = Currency::Silver;
    EXPECT_TRUE(CollectionExtensions::Extract(dict, "goldLower", currency, true));
    EXPECT_EQ(currency, Currency::Gold);
    // A number in text form is accepted even when no enumerator has that value: "2" gives 2, while
    // Currency names only 0 and 1.
    EXPECT_TRUE(CollectionExtensions::Extract(dict, "two", currency, true));
    EXPECT_EQ(static_cast<int>(currency), 2);
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "twoNumber", Currency::Silver),
              static_cast<Currency>(2));
    // A comma-separated list of names parses too; Gold is also what or-ing Silver (0) with Gold
    // (1) gives.
    EXPECT_EQ(CollectionExtensions::ExtractOrDefault(dict, "both", Currency::Silver), Currency::Gold);
    // Moves the output off the 2 left by the earlier read, so the later comparison with Silver
    // shows that none of the three failed reads wrote to it.
    currency = Currency::Silver;
    EXPECT_FALSE(CollectionExtensions::Extract(dict, "unknown", currency, true));
    EXPECT_FALSE(CollectionExtensions::Extract(dict, "nothing", currency, true));
    EXPECT_FALSE(CollectionExtensions::Extract(dict, "tenth", currency, true));
    EXPECT_EQ(currency, Currency::Silver);
    EXPECT_TRUE(log.Lines().empty());
    // A missing key does log, unlike a value that fails to parse. The log was still empty just
    // before, so the one error belongs to this read.
    EXPECT_FALSE(CollectionExtensions::Extract(dict, "missing", currency, true));
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(CollectionExtensionsTest, ToJsonStringWritesCompactJson) {
    EXPECT_EQ(CollectionExtensions::ToJsonString(dict["dict"]), R"({"a":1})");
    EXPECT_EQ(CollectionExtensions::ToJsonString(Parse(R"([1, 2.5, "x", null, true])")),
              R"([1,2.5,"x",null,true])");
}

TEST(CollectionExtensionsRoomTextTest, ReadsLengthPrefixedUtf8AndAdvances) {
    // Three texts back to back. The index goes 0 + 4 + 3 = 7, then 7 + 4 + 0 = 11 for the empty
    // text, then 11 + 4 + 2 = 17, the end of the buffer. The last length counts bytes, not
    // characters: 0xC3 0xA9 is a single character.
    std::vector<std::uint8_t> bytes{0, 0, 0, 3, 'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 2, 0xC3, 0xA9};
    int index = 0;
    EXPECT_EQ(CollectionExtensions::StringFromPhotonBytes(bytes, index), "abc");
    EXPECT_EQ(index, 7);
    EXPECT_EQ(CollectionExtensions::StringFromPhotonBytes(bytes, index), "");
    EXPECT_EQ(index, 11);
    EXPECT_EQ(CollectionExtensions::StringFromPhotonBytes(bytes, index), "\xC3\xA9");
    EXPECT_EQ(index, 17);
}

TEST(CollectionExtensionsRandomTest, PicksCoverTheListAndEmptyListsDiffer) {
    // The fixed seed makes the 200 draws the same on each run, so the check that all three items
    // turn up cannot fail by chance.
    MiscTools::random->Seed(7);
    std::vector<int> items{10, 20, 30};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(CollectionExtensions::GetRandomItem(items));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
    std::array<int, 2> array{4, 5};
    EXPECT_TRUE(CollectionExtensions::GetRandomItemOrDefault(array) == 4 ||
                CollectionExtensions::GetRandomItemOrDefault(array) == 5);

    // With no items, GetRandomItem throws, GetRandomItemOrDefault gives an empty string and
    // GetRandomItemIndex gives 0, which is not a valid index into the list.
    std::vector<std::string> empty;
    EXPECT_THROW(CollectionExtensions::GetRandomItem(empty), std::out_of_range);
    EXPECT_EQ(CollectionExtensions::GetRandomItemOrDefault(empty), "");
    EXPECT_EQ(CollectionExtensions::GetRandomItemIndex(empty), 0);
}

TEST(CollectionExtensionsRandomTest, SameSeedRepeatsThePicks) {
    std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
    auto draw = [&] {
        std::vector<int> picks;
        for (int i = 0; i < 20; ++i)
            picks.push_back(CollectionExtensions::GetRandomItemIndex(items));
        return picks;
    };
    MiscTools::random->Seed(99);
    auto first = draw();
    // The first draw has advanced the shared generator by 20 picks, so it must be seeded again to
    // replay the same sequence.
    MiscTools::random->Seed(99);
    EXPECT_EQ(draw(), first);
}

TEST(CollectionExtensionsLookupTest, GetValueOrDefaultGivesTheEmptyValue) {
    std::map<std::string, int> counts{{"a", 3}};
    EXPECT_EQ(CollectionExtensions::GetValueOrDefault(counts, "a"), 3);
    // The lookup uses find on a const map, so asking for an absent key gives a zero without adding
    // an entry.
    EXPECT_EQ(CollectionExtensions::GetValueOrDefault(counts, "b"), 0);
    std::map<int, std::string> names{{1, "one"}};
    EXPECT_EQ(CollectionExtensions::GetValueOrDefault(names, 2), "");
}

}  // namespace
