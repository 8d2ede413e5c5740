/*
 * Tests how point names are read, which children become points and which of them are drawn. The
 * fixture puts its points at x 10, 20, 30 and so on in the order of their names, so the x of a
 * returned position tells which point was chosen.
 */
#include "game/battle/rules/BonusPoints.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/tools/MiscTools.h"

namespace {

class BonusPointsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;

    // The children must be in place before the component is added, because the registry collects
    // them once, in Awake, and does not look again.
    BonusPoints* Registry(std::initializer_list<const char*> names) {
        auto* root = engine::GameObject::Create("BonusPoints");
        float x = 0;
        for (const char* name : names) {
            auto* point = engine::GameObject::Create(name);
            point->transform()->SetParent(root->transform());
            point->transform()->SetPosition(engine::Vector3(x += 10, 0, 0));
        }
        return root->AddComponent<BonusPoints>();
    }
};

TEST_F(BonusPointsTest, ReadsAPointsNumberFromItsFirstDigitOn) {
    const std::map<std::string, std::optional<int>> cases{{"BonusPoint01", 1},     {"Point0", 0},
                                                          {"Point12b", 0},         {"7", 7},
                                                          {"Point", std::nullopt}, {"Point99999999999", 0}};
    for (const auto& [name, number] : cases)
        EXPECT_EQ(BonusPoints::PointNumber(name), number) << name;
}

TEST_F(BonusPointsTest, KeepsTheFirstOfTwoPointsOfOneNumberAndSaysSo) {
    Registry({"BonusPoint01", "BonusPoint02", "Point02", "Buoy"});
    ASSERT_EQ(BonusPoints::Points().size(), 2u);
    // The second child stands at 20 and the rejected "Point02" at 30, so this x proves that the
    // first one was kept. "Buoy" has no digit and is missing from the count of two.
    EXPECT_FLOAT_EQ(BonusPoints::Points().at(2)->position().x, 20);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Invalid bonus point number (2)"));
}

TEST_F(BonusPointsTest, DrawsOnlyAmongTheFreePointsPointZeroIncluded) {
    Registry({"Point0", "Point1", "Point2"});
    MiscTools::random->Seed(5);
    BonusPoints::LockPoint(0);
    BonusPoints::LockPoint(2);
    // The repeated lock must not put 2 into the list twice.
    BonusPoints::LockPoint(2);
    EXPECT_EQ(BonusPoints::Instance()->Occupied(), (std::vector<int>{0, 2}));
    // With two of three points locked, twenty draws in a row must all give point 1; a draw that
    // ignored the locks would hardly manage that by chance.
    for (int i = 0; i < 20; ++i) {
        int number = -1;
        EXPECT_FLOAT_EQ(BonusPoints::GetRandomPoint(number).x, 20);
        EXPECT_EQ(number, 1);
    }
    BonusPoints::LockPoint(1);
    // Starts at a value that is neither a point nor the failure mark, so the -1 below must have
    // been written by the call.
    int number = 5;
    EXPECT_EQ(BonusPoints::GetRandomPoint(number), engine::Vector3());
    EXPECT_EQ(number, -1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "All points is occupied! (points/occupied: 3/3)"));

    BonusPoints::UnlockPoint(0);
    EXPECT_FLOAT_EQ(BonusPoints::GetRandomPoint(number).x, 10);
    EXPECT_EQ(number, 0) << "a freed point 0 is drawn again";
}

TEST_F(BonusPointsTest, AnEmptyMapHasNoPointToGive) {
    Registry({});
    int number = 0;
    BonusPoints::GetRandomPoint(number);
    EXPECT_EQ(number, -1);
}

}  // namespace
