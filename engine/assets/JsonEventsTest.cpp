/*
 * Holds ScanJson and ParseTree to nlohmann's own parser, whose output is the expected value here
 * instead of events written out by hand. Texts of the first list must give the same event log and
 * stop at the same event; those of the second must come back as Unsure. Both lists then go through
 * ParseTree, where an Unsure scan falls back on the library, so the trees have to agree whichever
 * path built them.
 */
#include "engine/assets/JsonEvents.h"

#include "engine/assets/JsonTreeBuilder.h"
#include "engine/testing/JsonEventLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

using EventLog = testing::JsonEventLog;

std::vector<std::string> LibraryEvents(const std::string& text, std::size_t stopAt = SIZE_MAX) {
    EventLog log(stopAt);
    Json::sax_parse(text.begin(), text.end(), &log);
    return log.events;
}

// The integer rows straddle the limits where the kind of number changes: 18446744073709551615 is
// the largest unsigned 64-bit value, and one more is read as a float, as is one below
// -9223372036854775808.
const std::vector<std::string> kWellFormed = {
    R"({"name": "Hull", "components": [{"type": "Box", "size": [1, 2.5, 1e3]}]})",
    R"({"a": 1, "b": 2, "a": {"x": [3]}, "c": {"d": {"e": {}}, "f": []}})",
    " \t\r\n[ [ ] , { } , [ [ [ 1 ] ] ] ] \n",
    R"("alone")",
    "null",
    R"([true, false, null, "", {"": ""}])",
    R"(["\" \\ \/ \b \f \n \r \t", "\u0041\u00e9\u20AC\ud83d\ude00", "a\u0000b"])",
    "[\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xed\x9f\xbf \xef\xbf\xbf \xf4\x8f\xbf\xbf\"]",
    "[0, -0, 7, -7, 0.5, -0.0, 1E2, 1e+2, 1e-2, 2.5e-3, 10.25E+30, 123456789.123456789]",
    "[9223372036854775807, 9223372036854775808, -9223372036854775808, -9223372036854775809]",
    "[18446744073709551615, 18446744073709551616, 1.7976931348623157e308, 2.2250738585072014e-308]",
};

// Malformed, or read the library's own way (a byte-order mark, a number out of a double's range).
const std::vector<std::string> kLeftToTheLibrary = {
    "", "   ", "{", "[1,]", R"({"a": 1,})", R"({"a" 1})", R"({1: 2})", "[1] [2]", "[01]", "[1.]",
    "[.5]", "[1e]", "[-]", "[+1]", "[tru]", "[nul]", "[\"a]", "[\"\\x\"]", "[\"\\u12G4\"]",
    "[\"\\ud83d\"]", "[\"\\ude00\"]", "[\"\\ud83d\\u0041\"]", "[\"tab\there\"]", "[\"\xc0\xaf\"]",
    "[\"\xe0\x80\xaf\"]", "[\"\xed\xa0\x80\"]", "[\"\xf4\x90\x80\x80\"]", "[\"\xc3\"]", "[\"\xff\"]",
    "[1e400]", "[-1e400]", "\xef\xbb\xbf[1]", "/* note */ [1]", "[1] // note", "[1]x",
};

TEST(JsonEventsTest, AWellFormedTextGivesTheLibrarysEventsAndStopsWhereTheHandlerAsks) {
    for (const std::string& text : kWellFormed) {
        const std::vector<std::string> library = LibraryEvents(text);
        EventLog log;
        EXPECT_EQ(ScanJson(text, log), JsonScan::Done) << text;
        EXPECT_EQ(log.events, library) << text;
        // The last event is a stopping point too: "null" gives a single event, so stopping at 1
        // must report Stopped, not Done, though no value is left to read.
        for (std::size_t stop = 1; stop <= library.size(); ++stop) {
            EventLog stopping(stop);
            EXPECT_EQ(ScanJson(text, stopping), JsonScan::Stopped) << text << " at " << stop;
            EXPECT_EQ(stopping.events, LibraryEvents(text, stop)) << text << " at " << stop;
        }
    }
}

TEST(JsonEventsTest, WhatTheLibraryRefusesOrReadsItsOwnWayIsLeftToIt) {
    for (const std::string& text : kLeftToTheLibrary) {
        // Events logged before the scan gives up are not compared; BuildTree likewise starts over
        // with a fresh tree and builder.
        EventLog log;
        EXPECT_EQ(ScanJson(text, log), JsonScan::Unsure) << text;
    }
}

// Of the same kinds of value throughout: the library takes an integer, an unsigned and a float of one value
// as equal.
std::string Kinds(const Json& tree) {
    // type_name() is "number" for all three kinds, hence the suffix. [1, 2.5] gives "array
    // 0:numberu; 1:numberf;", as items() names array elements by index.
    std::string kinds = tree.type_name();
    if (tree.is_number())
        kinds += tree.is_number_float() ? "f" : tree.is_number_unsigned() ? "u" : "i";
    if (tree.is_structured())
        for (const auto& [key, value] : tree.items())
            kinds += " " + key + ":" + Kinds(value) + ";";
    return kinds;
}

TEST(JsonEventsTest, ATreeIsTheLibrarysOwnParseAndAMalformedTextIsDiscarded) {
    std::vector<std::string> texts = kWellFormed;
    texts.insert(texts.end(), kLeftToTheLibrary.begin(), kLeftToTheLibrary.end());
    for (const std::string& text : texts) {
        // With exceptions turned off, a malformed text yields a discarded value, which ParseTree
        // has to match.
        const Json library = Json::parse(text, nullptr, false);
        const Json tree = ParseTree(text);
        ASSERT_EQ(tree.is_discarded(), library.is_discarded()) << text;
        if (!library.is_discarded()) {
            EXPECT_EQ(tree, library) << text;
            EXPECT_EQ(Kinds(tree), Kinds(library)) << text;
        }
    }
}

}  // namespace
}  // namespace engine
