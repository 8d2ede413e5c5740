/*
 * Checks SafeLinq on empty input, ties, NaN, dictionaries and predicates. Tied elements carry
 * distinct names, since equal ints could not show which one was kept.
 */
#include "game/core/collections/SafeLinq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Orders by rank alone, so elements with different names can tie.
struct Ranked {
    int rank;
    std::string name;
    bool operator<(const Ranked& other) const { return rank < other.rank; }
};

TEST(SafeLinqTest, EmptySequencesGiveTheEmptyValue) {
    EXPECT_EQ(SafeLinq::Max(std::vector<int>{}), 0);
    EXPECT_EQ(SafeLinq::Min(std::vector<float>{}), 0.0f);
    EXPECT_EQ(SafeLinq::Max(std::vector<std::string>{}), "");
    auto entry = SafeLinq::Max(std::map<int, std::string>{});
    EXPECT_EQ(entry.first, 0);
    EXPECT_EQ(entry.second, "");
}

TEST(SafeLinqTest, TiesKeepTheEarliestElement) {
    EXPECT_EQ(SafeLinq::Max(std::vector<int>{3, 7, 7}), 7);
    std::vector<Ranked> ranked{{2, "late"}, {1, "first"}, {1, "second"}, {2, "later"}};
    EXPECT_EQ(SafeLinq::Min(ranked).name, "first");
    EXPECT_EQ(SafeLinq::Max(ranked).name, "late");
}

TEST(SafeLinqTest, NaNIsBelowEveryNumber) {
    // NaN comes first here on purpose: a plain less-than comparison with it is always false, so 1
    // would not replace it.
    EXPECT_EQ(SafeLinq::Max(std::vector<float>{NAN, 1.0f, -3.0f}), 1.0f);
    EXPECT_TRUE(std::isnan(SafeLinq::Min(std::vector<float>{1.0f, NAN, -3.0f})));
    EXPECT_TRUE(std::isnan(SafeLinq::Max(std::vector<double>{NAN, NAN})));
}

TEST(SafeLinqTest, DictionaryFormsCompareKeysAndReturnTheWholeEntry) {
    // Neither the greatest nor the least key was inserted first or last.
    std::unordered_map<int, std::string> unsorted{{5, "five"}, {9, "nine"}, {1, "one"}, {7, "seven"}};
    EXPECT_EQ(SafeLinq::Max(unsorted), (std::pair<int, std::string>{9, "nine"}));
    EXPECT_EQ(SafeLinq::Min(unsorted), (std::pair<int, std::string>{1, "one"}));
}

TEST(SafeLinqTest, CountChecksItsPredicate) {
    std::vector<int> values{1, 2, 3, 4};
    EXPECT_EQ(SafeLinq::Count(values, [](int v) { return v % 2 == 0; }), 2);
    // An empty std::function converts to false, which Count tests before it visits an element.
    std::function<bool(int)> missing;
    EXPECT_THROW(SafeLinq::Count(values, missing), std::invalid_argument);
}

}  // namespace
