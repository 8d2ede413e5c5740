/*
 * Checks that WriteJson and ParseJson undo each other: doubles come back bit for bit equal in
 * value, members keep their order, and repeated keys and invalid bytes are settled in a fixed way.
 * Exact texts are compared for chosen cases, and a long pseudo-random run covers the rest of the
 * double range.
 */
#include "game/core/json/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// A parse failure is recorded with the parser's message but doesn't end the test, so the caller
// still gets a node.
core::JsonNode Parse(const std::string& text) {
    core::JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

TEST(WriteJsonTest, DoublesAreWrittenAsTheShortestTextThatReadsBackAsTheSameDouble) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        // A general-purpose writer gives 7.1235294117647054 here, one digit more than needed.
        {7.123529411764705, "7.123529411764705"},
        {47.20787746170679, "47.20787746170679"},
        {0.1, "0.1"},
        {10.0, "10.0"},
        {0.0, "0.0"},
        {-2.5, "-2.5"},
        {1e21, "1e+21"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::WriteJson(core::JsonNode(c.value)), c.text) << c.text;
}

TEST(WriteJsonTest, EveryFiniteDoubleReadsBackAsItselfAndADoubleStaysADouble) {
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 random(7);
    for (int i = 0; i < 100'000; ++i) {
        double value = 0;
        const std::uint64_t bits = random();
        std::memcpy(&value, &bits, sizeof value);
        // Even rounds use raw bit patterns, which reach extreme exponents and also NaN and
        // infinity, skipped below. Odd rounds replace them with quotients of everyday size.
        if (i % 2 == 1)
            value = static_cast<double>(random() % 1'000'000) / static_cast<double>(1 + random() % 1000);
        if (!std::isfinite(value))
            continue;
        const std::string text = core::WriteJson(core::JsonNode(value));
        const core::JsonNode back = Parse(text);
        ASSERT_EQ(back.get<double>(), value) << text;
        // A whole double is written with ".0" so that it doesn't turn into an integer. From 1e15
        // up only the value is compared, not the kind of number.
        if (value < 1e15 && value > -1e15) {
            ASSERT_TRUE(back.is_number_float()) << text;
        }
    }
}

TEST(WriteJsonTest, DocumentsKeepTheirMemberOrderTypesAndTexts) {
    const std::string text =
        R"({"b":1,"a":[true,null,-7,2.25,{"z":"line\nbreak","y":{}}],"c":"\u00e9","d":[],"e":18446744073709551615})";
    // 18446744073709551615 doesn't fit a signed 64-bit integer, so it becomes the nearest double,
    // 2^64, and ends in 616.0. The escaped é is written as the character itself, while the line
    // break stays escaped.
    EXPECT_EQ(
        core::WriteJson(Parse(text)),
        R"({"b":1,"a":[true,null,-7,2.25,{"z":"line\nbreak","y":{}}],"c":"é","d":[],"e":18446744073709551616.0})");
    // The byte 0xff can't occur in UTF-8. Names and texts both get U+FFFD, the bytes ef bf bd, in
    // its place.
    core::JsonNode badText = core::JsonNode::object();
    badText["name\xff"] = std::string("a\xffz");
    EXPECT_EQ(core::WriteJson(badText), "{\"name\xef\xbf\xbd\":\"a\xef\xbf\xbdz\"}");
}

TEST(ParseJsonTest, NestedMembersKeepTheirOrderAndAKeyMetTwiceItsFirstPlaceAndLastValue) {
    // In the second row the later "a" replaces the earlier object whole, with no merging, yet
    // stays ahead of "b". The last two rows repeat names at different depths or in sibling
    // objects, which aren't duplicates.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        {R"({"a":{"x":[1,{"y":2,"y":{"z":[]}}]},"b":[[],{}],"a":{"w":0}})", R"({"a":{"w":0},"b":[[],{}]})"},
        {R"([{"k":[{"k":{"k":"v"}}]},{"j":1,"i":2,"h":3}])", R"([{"k":[{"k":{"k":"v"}}]},{"j":1,"i":2,"h":3}])"},
        {R"({"o":{"p":{"q":1},"r":2},"s":{"p":{"q":3}}})", R"({"o":{"p":{"q":1},"r":2},"s":{"p":{"q":3}}})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::WriteJson(Parse(c.text)), c.written) << c.text;
}

}  // namespace
