#include "game/core/tools/MiscTools.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/text/Culture.h"
#include "game/core/time/DateTime.h"

namespace {

using core::DateTime;
using core::DateTimeKind;

TEST(MiscToolsRandomTest, WeightedIndexFollowsTheWeights) {
    MiscTools::random->Seed(11);
    constexpr int Draws = 40'000;
    struct Case {
        std::vector<int> weights;
        std::vector<double> shares;
    };
    for (const Case& c : {Case{{0, 0, 5}, {0, 0, 1}}, Case{{1, 1}, {0.5, 0.5}}, Case{{3, 1}, {0.75, 0.25}},
                          Case{{0, 2, 0, 2}, {0, 0.5, 0, 0.5}}}) {
        std::vector<int> counts(c.weights.size());
        for (int i = 0; i < Draws; ++i)
            ++counts.at(MiscTools::GetRandomIndex(c.weights));
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (c.shares[i] == 0)
                EXPECT_EQ(counts[i], 0) << "weight 0 drawn at " << i;
            else
                EXPECT_NEAR(counts[i] / double(Draws), c.shares[i], 0.015) << i;
        }
    }
}

TEST(MiscToolsRandomTest, WeightedIndexOfNothingIsZeroAndBadTotalsThrow) {
    EXPECT_EQ(MiscTools::GetRandomIndex(std::vector<int>{0, 0, 0}), 0);
    EXPECT_EQ(MiscTools::GetRandomIndex(std::vector<int>{}), 0);
    EXPECT_EQ(MiscTools::GetRandomIndex(std::vector<int>{INT_MAX}), 0);
    EXPECT_THROW(MiscTools::GetRandomIndex(std::vector<int>{2, -3}), std::out_of_range);
    EXPECT_THROW(MiscTools::GetRandomIndex(std::vector<int>{INT_MAX, 1}), std::out_of_range);
}

TEST(MiscToolsRandomTest, SeveralPicksWithZeroTotalTakeTheLastOfTheLargestWeight) {
    struct Case {
        std::vector<int> weights;
        std::vector<std::string> values;
        std::string expected;
    };
    for (const Case& c :
         {Case{{0, 0}, {"a", "b"}, "b"}, Case{{-3, 3, -3, 3}, {"a", "b", "c", "d"}, "d"},
          Case{{-2, 1, 1}, {"a", "b", "c"}, "c"}, Case{{0}, {"a"}, "a"}, Case{{}, {"a"}, ""}}) {
        EXPECT_EQ(MiscTools::GetRandomFromSeveral<std::string>(c.weights, c.values, 3),
                  std::vector<std::string>(3, c.expected));
    }
}

TEST(MiscToolsRandomTest, SeveralPicksFollowTheWeightsWithRepetition) {
    MiscTools::random->Seed(5);
    std::vector<char> values{'a', 'b', 'c'};
    std::vector<char> picks =
        MiscTools::GetRandomFromSeveral<char>(std::vector<int>{1, 0, 3}, values, 20'000);
    ASSERT_EQ(picks.size(), 20'000U);
    std::map<char, int> counts;
    for (char pick : picks)
        ++counts[pick];
    EXPECT_EQ(counts['b'], 0);
    EXPECT_NEAR(counts['a'] / 20'000.0, 0.25, 0.015);
    EXPECT_NEAR(counts['c'] / 20'000.0, 0.75, 0.015);
    EXPECT_TRUE(MiscTools::GetRandomFromSeveral<char>(std::vector<int>{1}, values, 0).empty());
}

TEST(MiscToolsRandomTest, SeveralPicksRejectMissingValuesAndNegativeTotals) {
    std::vector<int> values{1};
    EXPECT_THROW(MiscTools::GetRandomFromSeveral<int>(std::vector<int>{1, 1}, values, 1),
                 std::invalid_argument);
    EXPECT_THROW(MiscTools::GetRandomFromSeveral<int>(std::vector<int>{-1}, values, 1), std::out_of_range);
}

TEST(MiscToolsRandomTest, ShuffleReachesEveryOrderEvenly) {
    MiscTools::random->Seed(3);
    std::map<std::array<int, 3>, int> orders;
    for (int i = 0; i < 12'000; ++i) {
        std::array<int, 3> list{0, 1, 2};
        MiscTools::Shuffle(list);
        ++orders[list];
    }
    ASSERT_EQ(orders.size(), 6U);
    for (const auto& [order, count] : orders)
        EXPECT_NEAR(count, 2000, 150);

    std::vector<int> single{7};
    MiscTools::Shuffle(single);
    EXPECT_EQ(single, std::vector<int>{7});
}

TEST(MiscToolsRandomTest, TryComparesTheDrawWithTheProbability) {
    MiscTools::random->Seed(8);
    int hits = 0;
    for (int i = 0; i < 20'000; ++i) {
        EXPECT_TRUE(MiscTools::Try(1.0F));
        EXPECT_FALSE(MiscTools::Try(-0.01F));
        hits += MiscTools::Try(0.25F) ? 1 : 0;
    }
    EXPECT_NEAR(hits / 20'000.0, 0.25, 0.015);
}

TEST(MiscToolsNumberTest, RoundToSteps) {
    struct Case {
        int value;
        int step;
        bool alwaysDown;
        int expected;
    };
    for (Case c : {Case{100, 20, false, 100}, Case{110, 20, false, 100}, Case{111, 20, false, 120},
                   Case{15, 10, false, 10}, Case{16, 10, false, 20}, Case{-16, 10, false, -10},
                   Case{100, 20, true, 80}, Case{101, 20, true, 100}, Case{119, 20, true, 100},
                   Case{15, 5, true, 15}, Case{14, 5, true, 10}, Case{0, 5, true, 0},
                   Case{INT_MAX, 10, false, 2'147'483'640}, Case{INT_MIN, 10, true, -2'147'483'640}}) {
        EXPECT_EQ(MiscTools::Round(c.value, c.step, c.alwaysDown), c.expected)
            << c.value << " step " << c.step << (c.alwaysDown ? " down" : "");
    }
    EXPECT_THROW(MiscTools::Round(5, 0, false), std::domain_error);
}

TEST(MiscToolsNumberTest, InvertSignTurnsZeroNegative) {
    EXPECT_EQ(MiscTools::InvertSign(2.5F), -2.5F);
    EXPECT_EQ(MiscTools::InvertSign(-2.5F), 2.5F);
    EXPECT_TRUE(std::signbit(MiscTools::InvertSign(0.0F)));
    EXPECT_TRUE(std::signbit(MiscTools::InvertSign(-0.0F)));
}

class MiscToolsCultureTest : public ::testing::Test {
protected:
    void TearDown() override { MiscTools::SetPlayerCulture(nullptr); }
};

TEST_F(MiscToolsCultureTest, NumbersGroupOnlyWhileAPlayerCultureIsSet) {
    EXPECT_EQ(MiscTools::GetCultureSpecificFormatOfNumber(1'234'567), "1234567");
    EXPECT_EQ(MiscTools::GetCultureSpecificFormatOfNumber(-1234), "-1234");
    struct Case {
        const char* culture;
        int number;
        const char* expected;
    };
    for (Case c : {Case{"en-US", 1'234'567, "1,234,567"}, Case{"ru-RU", 1'234'567, "1\u00A0234\u00A0567"},
                   Case{"de-DE", 1'234'567, "1.234.567"}, Case{"fr-FR", 12'345, "12\u202F345"},
                   Case{"en-US", 999, "999"}, Case{"en-US", 0, "0"}, Case{"en-US", -1234, "-1,234"},
                   Case{"ar-SA", -1234, "1,234-"}, Case{"en-GB", INT_MIN, "-2,147,483,648"}}) {
        MiscTools::SetPlayerCulture(core::Culture::Find(c.culture));
        EXPECT_EQ(MiscTools::GetCultureSpecificFormatOfNumber(c.number), c.expected) << c.culture;
    }
}

class MiscToolsTimeTest : public ::testing::Test {
protected:
    void SetUp() override { DateTime::SetDeviceUtcOffset(0); }
    void TearDown() override { DateTime::SetDeviceUtcOffset(std::nullopt); }
};

TEST_F(MiscToolsTimeTest, TimestampsCountWholeSecondsFrom1971Utc) {
    struct Case {
        DateTime date;
        double expected;
    };
    for (const Case& c : {Case{DateTime(1971, 1, 1, 0, 0, 30, 900, DateTimeKind::Utc), 30},
                          Case{DateTime(1970, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc), -1},
                          Case{DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc), -31'536'000},
                          Case{DateTime(1972, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc), 31'536'000},
                          Case{DateTime(2024, 2, 29, 12, 0, 0, 0, DateTimeKind::Utc), 1'677'672'000}}) {
        EXPECT_EQ(MiscTools::ConvertToUnixTimestamp(c.date), c.expected);
    }
}

TEST_F(MiscToolsTimeTest, LocalAndUnmarkedDatesCountAsDeviceTime) {
    EXPECT_EQ(MiscTools::unixOrigin(), 0);
    DateTime::SetDeviceUtcOffset(3 * 3600);
    DateTime origin(1971, 1, 1);
    EXPECT_EQ(MiscTools::ConvertToUnixTimestamp(origin), -10'800);
    EXPECT_EQ(MiscTools::ConvertToUnixTimestamp(DateTime(1971, 1, 1, 0, 0, 0, 0, DateTimeKind::Local)),
              -10'800);
    EXPECT_EQ(MiscTools::ConvertToUnixTimestamp(DateTime(1971, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)), 0);
    DateTime::SetDeviceUtcOffset(-5 * 3600);
    EXPECT_EQ(MiscTools::ConvertToUnixTimestamp(origin), 18'000);
    // Fixed at the first use.
    EXPECT_EQ(MiscTools::unixOrigin(), 0);
}

TEST_F(MiscToolsTimeTest, TimestampsBecomeDates) {
    DateTime start = MiscTools::TimestampToDate(0, true);
    EXPECT_EQ(start, DateTime(1971, 1, 1));
    EXPECT_EQ(start.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(MiscTools::TimestampToDate(31'536'000, true), DateTime(1972, 1, 1));

    DateTime::SetDeviceUtcOffset(3 * 3600);
    DateTime local = MiscTools::TimestampToDate(0, false);
    EXPECT_EQ(local, DateTime(1971, 1, 1, 3, 0, 0));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);

    DateTime unmarked = MiscTools::ConvertFromUnixTimestamp(86'400.0625);
    EXPECT_EQ(unmarked, DateTime(1971, 1, 2, 0, 0, 0, 63));
    EXPECT_EQ(unmarked.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(MiscTools::ConvertFromUnixTimestamp(-0.0625), DateTime(1970, 12, 31, 23, 59, 59, 937));
    EXPECT_THROW(MiscTools::ConvertFromUnixTimestamp(std::nan("")), std::out_of_range);
    EXPECT_THROW(MiscTools::ConvertFromUnixTimestamp(1e12), std::out_of_range);
}

class MiscToolsLayerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::LayerMask::SetLayerName(8, "Ships"); }
    void TearDown() override { engine::LayerMask::ResetForTests(); }
};

TEST_F(MiscToolsLayerTest, MasksFromNamesSetBit31ForUnknownNames) {
    EXPECT_EQ(MiscTools::GetLayerMask({"Water", "UI"}), 0x30);
    EXPECT_EQ(MiscTools::GetLayerMask({"Ships", "Nowhere"}), static_cast<int>(0x80000100U));
    EXPECT_EQ(MiscTools::ExcludeLayersFromMask(0x131, {"Water", "Ships"}), 0x21);
    EXPECT_EQ(MiscTools::ExcludeLayerFromMask(-1, 31), INT_MAX);
    EXPECT_EQ(MiscTools::ExcludeLayerFromMask(0x3, 32), 0x2);
}

TEST_F(MiscToolsLayerTest, LayerNumbersCountModulo32) {
    struct Case {
        int mask;
        int layer;
        bool expected;
    };
    for (Case c : {Case{0x2, 1, true}, Case{0x2, 33, true}, Case{0x2, 2, false}, Case{INT_MIN, -1, true},
                   Case{INT_MIN, 31, true}, Case{INT_MAX, 31, false}}) {
        EXPECT_EQ(MiscTools::CheckIfLayerInMask(c.mask, c.layer), c.expected) << c.mask << " " << c.layer;
    }
}

TEST_F(MiscToolsLayerTest, ShowMaskLayersNamesEverySetBit) {
    engine::testing::LogCapture log;
    MiscTools::ShowMaskLayers("hit", 0x111 | (1 << 9));
    MiscTools::ShowMaskLayers("none", 0);
    ASSERT_EQ(log.Lines().size(), 2U);
    EXPECT_EQ(log.Lines()[0].message, "Mask 'hit': Default(0), Water(4), Ships(8), (9)");
    EXPECT_EQ(log.Lines()[1].message, "Mask 'none': ");
    EXPECT_EQ(log.Lines()[0].type, engine::LogType::Log);
}

class MiscToolsHierarchyTest : public ::testing::Test {
protected:
    engine::testing::TestEngine engine;
    engine::Transform* root = engine::GameObject::Create("Root")->transform();
    engine::Transform* panel = engine::GameObject::Create("Panel", root)->transform();
    engine::Transform* button = engine::GameObject::Create("Button", panel)->transform();
    engine::Transform* side = engine::GameObject::Create("Side", root)->transform();
};

TEST_F(MiscToolsHierarchyTest, PathsAndRoots) {
    EXPECT_EQ(MiscTools::GetGameObjectPath(*button->gameObject()), "/Root/Panel/Button");
    EXPECT_EQ(MiscTools::GetGameObjectPath(*root->gameObject()), "/Root");
    EXPECT_EQ(MiscTools::GetFullTransformName(button), "Root/Panel/Button");
    EXPECT_EQ(MiscTools::GetFullTransformName(root), "Root");
    EXPECT_EQ(MiscTools::GetFullTransformName(nullptr), "(null)");
    EXPECT_EQ(MiscTools::GetTopParentTransform(button), root);
    EXPECT_EQ(MiscTools::GetTopParentTransform(root), root);
    EXPECT_EQ(MiscTools::GetTopParentTransform(nullptr), nullptr);
}

TEST_F(MiscToolsHierarchyTest, LayersChangeDownTheWholeTreeOnly) {
    engine::Transform* other = engine::GameObject::Create("Other")->transform();
    MiscTools::ChangeLayersRecursively(*panel, "Water");
    EXPECT_EQ(panel->gameObject()->layer(), 4);
    EXPECT_EQ(button->gameObject()->layer(), 4);
    EXPECT_EQ(root->gameObject()->layer(), 0);
    EXPECT_EQ(side->gameObject()->layer(), 0);
    MiscTools::ChangeLayersRecursively(*root, "UI");
    for (engine::Transform* t : {root, panel, button, side})
        EXPECT_EQ(t->gameObject()->layer(), 5) << t->Path();
    EXPECT_EQ(other->gameObject()->layer(), 0);
}

TEST_F(MiscToolsHierarchyTest, UnknownLayerNameChangesNothing) {
    engine::testing::LogCapture log;
    MiscTools::ChangeLayersRecursively(*root, "Nowhere");
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    for (engine::Transform* t : {root, panel, button, side})
        EXPECT_EQ(t->gameObject()->layer(), 0) << t->Path();
}

TEST(MiscToolsTextTest, Base64OfUtf8BytesBothWays) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                   Case{"foobar", "Zm9vYmFy"}, Case{"\xC3\xA9\xFF", "w6n/"}, Case{"\xFB\xEF", "++8="}}) {
        EXPECT_EQ(MiscTools::Base64Encode(c.text), c.expected) << c.text;
        EXPECT_EQ(MiscTools::Base64Decode(c.expected), c.text) << c.expected;
    }
    for (const char* bad : {"Zg=", "Zg==Zg==", "Z===", "Zm9v!A==", "=Zm9", "Zm 9"})
        EXPECT_EQ(MiscTools::Base64Decode(bad), std::nullopt) << bad;
}

TEST(MiscToolsTextTest, SmallTextHelpers) {
    EXPECT_EQ(MiscTools::FindFirstInString("ab1c2", [](char c) { return c >= '0' && c <= '9'; }), 2);
    EXPECT_EQ(MiscTools::FindFirstInString("abc", [](char c) { return c == 'x'; }), -1);
    EXPECT_EQ(MiscTools::FindFirstInString("", [](char) { return true; }), -1);
    int value = 0;
    EXPECT_EQ(MiscTools::CheckIfNull(&value, "camera"), "camera is NOT NULL");
    EXPECT_EQ(MiscTools::CheckIfNull(nullptr, "camera"), "camera is NULL");
    EXPECT_FALSE(MiscTools::IsDeviceAppleIphone());
}

TEST(MiscToolsBoundsTest, SumHoldsBothBoxes) {
    engine::Bounds a({0, 0, 0}, {2, 2, 2});
    engine::Bounds b({3, -1, 0}, {2, 4, 1});
    engine::Bounds sum = MiscTools::SumBounds(a, b);
    EXPECT_EQ(sum.min(), engine::Vector3(-1, -3, -1));
    EXPECT_EQ(sum.max(), engine::Vector3(4, 1, 1));
    EXPECT_EQ(sum.center(), engine::Vector3(1.5F, -1, 0));
    EXPECT_EQ(MiscTools::SumBounds(a, a), a);
}

struct Entry {
    int key;
    char tag;
    bool operator<(const Entry& other) const { return key < other.key; }
    bool operator==(const Entry& other) const { return key == other.key && tag == other.tag; }
};

TEST(MiscToolsOrderedListTest, KeepsOrderAndEqualValuesInInsertionOrder) {
    MiscTools::OrderedLinkedList<Entry> list;
    for (Entry e : {Entry{3, 'a'}, Entry{1, 'b'}, Entry{2, 'c'}, Entry{1, 'd'}, Entry{3, 'e'}, Entry{0, 'f'}})
        list.Add(e);
    std::string tags;
    for (const Entry& e : list)
        tags += e.tag;
    EXPECT_EQ(tags, "fbdcae");
    EXPECT_TRUE(list.Contains({1, 'd'}));
    EXPECT_FALSE(list.Contains({1, 'x'}));
    list.Clear();
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_FALSE(list.Contains({1, 'd'}));
}

}  // namespace
