/*
 * Exercises the store behind ParsedDocuments through its static calls. Equal pointers from Of show
 * that a tree was kept, unequal ones that a text was parsed anew, and KeptBytes shows what the
 * store still counts. The store lasts as long as the process, so the fixture empties it around
 * each test and puts the default bound back.
 */
#include "engine/assets/ParsedDocuments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Equal as the library compares trees, and of the same kinds of value throughout: the library takes an
// integer, an unsigned and a float of one value as equal.
bool SameTree(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    // The type is compared first because == alone takes 1 and 1.0 as equal. Equal sizes are what
    // let the loops below walk both trees while testing only the end of `a`.
    if (a.type() != b.type() || a.size() != b.size() || a != b)
        return false;
    if (a.is_object()) {
        // Walking both in step compares the members' order as well as their values.
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !SameTree(*i, *j))
                return false;
    } else if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameTree(a[i], b[i]))
                return false;
    }
    return true;
}

class ParsedDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override { ParsedDocuments::Clear(); }
    void TearDown() override {
        // Clear leaves the bound as it is, so a bound set by one test would otherwise carry over
        // to the next.
        ParsedDocuments::SetMaxBytes(ParsedDocuments::kDefaultMaxBytes);
        ParsedDocuments::Clear();
    }
};

TEST_F(ParsedDocumentsTest, OneTextIsParsedOnceAndReadsAsItsOwnParse) {
    const std::string text = R"({"name": "Hull", "components": [{"type": "Box", "size": [1, 2.5, 1e3]}]})";
    const ParsedDocuments::Tree first = ParsedDocuments::Of(text);
    ASSERT_NE(first, nullptr);
    // The copy has its own buffer, so a match can only come from the text's content, not its
    // address.
    EXPECT_EQ(ParsedDocuments::Of(std::string(text)), first) << "an equal text read elsewhere shares the tree";
    EXPECT_EQ(*first, nlohmann::ordered_json::parse(text));
    EXPECT_EQ(first->begin().key(), "name") << "members keep their order";

    const ParsedDocuments::Tree other = ParsedDocuments::Of(R"({"name": "Deck"})");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ((*other)["name"], "Deck");
    // The count is of text bytes, not of the trees' memory, and the first text counts once though
    // it was asked for twice.
    EXPECT_EQ(ParsedDocuments::KeptBytes(), text.size() + std::string(R"({"name": "Deck"})").size());
}

TEST_F(ParsedDocumentsTest, ATreeIsTheLibrarysOwnParseInItsMembersOrderAndKindsOfNumber) {
    // The first text repeats "a", which must keep its first place and take its last value, giving
    // the order a, b, c. The others mix signed, unsigned and float numbers, which SameTree tells
    // apart.
    for (const std::string text : {
             R"({"a": 1, "b": 2, "a": {"x": [3]}, "c": {"d": {"e": {}}, "f": []}})",
             R"([{"k": [{"k": {"k": "v"}}]}, {"j": 1, "i": -2, "h": 3.0, "g": 18446744073709551615}])",
             R"({"n": null, "t": true, "f": false, "s": "\u00e9\n", "x": 1e3, "y": -0, "z": 12345678901234567890})",
             R"("alone")",
             R"(  [[], {}, [[[1]]]]  )",
         }) {
        const ParsedDocuments::Tree tree = ParsedDocuments::Of(text);
        ASSERT_NE(tree, nullptr) << text;
        EXPECT_TRUE(SameTree(*tree, nlohmann::ordered_json::parse(text))) << text << "\n" << tree->dump();
    }
}

TEST_F(ParsedDocumentsTest, LongTextsOfOneLengthThatDifferInOneByteAnywhereEachHaveTheirOwnTree) {
    const std::string filler(20'000, 'x');
    std::vector<std::string> texts;
    // Each text is 20009 bytes, so TextHash samples 256 bytes at either end and 8 bytes every 317.
    // Positions 300 and 7777 fall at offsets 307 and 7784, between samples: those two texts hash
    // alike and only the whole comparison separates them. The first and last positions lie within
    // the sampled ends.
    for (const std::size_t at : {std::size_t{0}, std::size_t{300}, std::size_t{7'777}, std::size_t{19'999}}) {
        std::string value = filler;
        value[at] = 'y';
        texts.push_back(R"({"t": ")" + value + R"("})");
    }
    std::vector<ParsedDocuments::Tree> trees;
    for (const std::string& text : texts)
        trees.push_back(ParsedDocuments::Of(text));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_NE(trees[i], nullptr);
        EXPECT_EQ((*trees[i])["t"], nlohmann::ordered_json::parse(texts[i])["t"]) << i;
        EXPECT_EQ(ParsedDocuments::Of(std::string(texts[i])), trees[i]) << i;
    }
}

TEST_F(ParsedDocumentsTest, AMalformedTextIsNotKeptAndTellsWhy) {
    for (const std::string bad : {"", "{", R"({"a": 1,})", "[1] [2]"}) {
        EXPECT_EQ(ParsedDocuments::Of(bad), nullptr) << bad;
        EXPECT_FALSE(ParsedDocuments::ErrorOf(bad).empty()) << bad;
    }
    // Of returns null before it reaches the insertion, so a failed parse adds nothing to the
    // count.
    EXPECT_EQ(ParsedDocuments::KeptBytes(), 0U);
    EXPECT_TRUE(ParsedDocuments::ErrorOf("[1]").empty());
}

TEST_F(ParsedDocumentsTest, TheLeastRecentlyAskedForGoPastTheBoundAndTreesInUseStayWhole) {
    const std::string a = R"({"a": "aaaaaaaaaaaaaaaaaaaaaa"})";
    const std::string b = R"({"b": "bbbbbbbbbbbbbbbbbbbbbb"})";
    const std::string c = R"({"c": "cccccccccccccccccccccc"})";
    // Room for exactly two of these equally long texts, as Trim drops entries only while the total
    // exceeds the bound.
    ParsedDocuments::SetMaxBytes(a.size() * 2);
    const ParsedDocuments::Tree treeA = ParsedDocuments::Of(a);
    const ParsedDocuments::Tree treeB = ParsedDocuments::Of(b);
    EXPECT_EQ(ParsedDocuments::Of(a), treeA) << "asked for again, a is now the most recent";
    const ParsedDocuments::Tree treeC = ParsedDocuments::Of(c);
    EXPECT_EQ(ParsedDocuments::KeptBytes(), a.size() + c.size());
    EXPECT_EQ(ParsedDocuments::Of(a), treeA);
    const ParsedDocuments::Tree againB = ParsedDocuments::Of(b);
    // treeB still holds the old tree, so the new one cannot reuse its address and the pointers
    // must differ.
    EXPECT_NE(againB, treeB) << "b went first and is parsed anew";
    EXPECT_EQ(*againB, *treeB);
    EXPECT_EQ((*treeB)["b"], "bbbbbbbbbbbbbbbbbbbbbb") << "a tree dropped by the store lives on with its users";

    // Longer than the whole bound by itself, so Of returns its tree before inserting and no
    // smaller text is pushed out for it.
    const std::string large = R"({"large": ")" + std::string(a.size() * 2, 'x') + R"("})";
    const ParsedDocuments::Tree treeLarge = ParsedDocuments::Of(large);
    ASSERT_NE(treeLarge, nullptr);
    EXPECT_NE(ParsedDocuments::Of(large), treeLarge) << "a text over the bound is parsed but not kept";
    EXPECT_LE(ParsedDocuments::KeptBytes(), a.size() * 2);
}

}  // namespace
}  // namespace engine
