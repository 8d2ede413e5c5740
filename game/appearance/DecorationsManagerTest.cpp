/*
 * Checks the reading and the filtering of decorations against small catalogues written as JSON.
 * Parse and Entry make the input, and the fixture captures the log and resets GameData around each
 * test. The reading tests look at the returned catalogue, while the filter test first stores it in
 * GameData, where the static filter looks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "game/appearance/DecorationsManager.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/JsonView.h"

namespace {

using core::JsonNode;
using engine::LogType;
using Target = DecorationsData::DecorationsTarget;

JsonNode Parse(const std::string& text) {
    JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// The targetId is inserted as raw JSON, so the caller chooses its kind: R"("4")" gives a string,
// "7" a number and R"("")" an empty string.
std::string Entry(int32_t id, const char* target, const char* targetId, const char* extra = "") {
    return std::string(R"({"id": )") + std::to_string(id) + R"(, "target": ")" + target +
           R"(", "type": "Flag", "rarity": "Usual", "special": false, "targetId": )" + targetId + extra + "}";
}

class DecorationsManagerTest : public ::testing::Test {
protected:
    // The capture lives as long as the fixture, so it holds the errors of the whole test.
    engine::testing::LogCapture log;
    DecorationsManager manager;

    DecorationsManagerTest() { GameData::ResetForTests(); }
    ~DecorationsManagerTest() override { GameData::ResetForTests(); }

    std::vector<int32_t> Ids(const std::vector<const DecorationsData*>& list) {
        std::vector<int32_t> ids;
        for (const DecorationsData* decoration : list)
            ids.push_back(decoration->Id());
        return ids;
    }
};

TEST_F(DecorationsManagerTest, TheCatalogueKeepsTheGoodEntriesInOrderAndSkipsBadOnesAndRepeatedIds) {
    // Of the six entries, 5, 2 and 1 load. The "x1" of entry 3 does not parse as a target id, the
    // second 5 is a repeat, and the bare "text" is no decoration. The result keeps list order, not
    // id order.
    JsonNode tanksData =
        Parse(R"({"tanks": [], "decorations": [)" + Entry(5, "Tank", R"("")") + ", " +
              Entry(3, "Tank", R"("x1")") + ", " + Entry(2, "Crew", R"("4")") + ", " +
              Entry(5, "Crew", R"("")") + ", " + R"("text", )" + Entry(1, "Tank", "7") + "]}");
    // The offer for 2 must reach its entry; the one for 9 has none and must do no harm.
    JsonNode options = Parse(R"({"DiscountOfferItems": {"DecorationOffers": [
        {"id": 2, "discount": 30, "endTime": 4000000000}, {"id": 9, "discount": 50, "endTime": 4000000000}]}})");
    OrderedMap<int32_t, DecorationsData> catalogue =
        manager.FromJsonToPropertyData(tanksData, JsonView(options));
    std::vector<int32_t> ids;
    for (const auto& [id, decoration] : catalogue)
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int32_t>{5, 2, 1}));
    // The second entry of id 5 has the target Crew, so Tank shows which of the two was kept.
    EXPECT_EQ(catalogue.find(5)->second.Target(), Target::Tank) << "the first entry of an id stays";
    EXPECT_EQ(catalogue.find(2)->second.DiscountVal(), 30);
    // A target id written as a number is read just as one written as a string.
    EXPECT_EQ(catalogue.find(1)->second.TargetId(), 7);
    EXPECT_FALSE(tanksData.contains("decorations"));
    EXPECT_TRUE(tanksData.contains("tanks"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Decoration 5 occurs twice"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Error while parsing DecorationData"));
}

TEST_F(DecorationsManagerTest, WithoutADecorationListTheCatalogueIsEmptyAndTheMissingKeyLogged) {
    JsonNode tanksData = Parse(R"({"tanks": []})");
    JsonNode options = Parse("{}");
    EXPECT_TRUE(manager.FromJsonToPropertyData(tanksData, JsonView(options)).empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "No value with key 'decorations'"));
}

TEST_F(DecorationsManagerTest, FiltersKeepCatalogueOrderAndTakeDecorationsForEveryTargetOfTheKind) {
    JsonNode tanksData =
        Parse(R"({"decorations": [)" + Entry(8, "Tank", R"("")") + ", " + Entry(3, "Tank", R"("2")") + ", " +
              Entry(6, "Crew", R"("")") + ", " + Entry(1, "Tank", R"("5")") + "]}");
    JsonNode options = Parse("{}");
    // The filter reads the stored catalogue, so the result has to be placed there first.
    GameData::decorationInfos = manager.FromJsonToPropertyData(tanksData, JsonView(options));
    EXPECT_EQ(Ids(DecorationsManager::GetFiltredDecorationInfos(Target::Tank)),
              (std::vector<int32_t>{8, 3, 1}));
    // Entry 8 has an empty target id and fits every tank, 3 is made for tank 2, and 1 is made for
    // tank 5 and drops out.
    EXPECT_EQ(Ids(DecorationsManager::GetFiltredDecorationInfos(Target::Tank, 2)),
              (std::vector<int32_t>{8, 3}));
    // No entry is made for tank 9, so only the general one is left.
    EXPECT_EQ(Ids(DecorationsManager::GetFiltredDecorationInfos(Target::Tank, 9)), (std::vector<int32_t>{8}));
    EXPECT_EQ(Ids(DecorationsManager::GetFiltredDecorationInfos(Target::Crew, 9)), (std::vector<int32_t>{6}));
    EXPECT_TRUE(DecorationsManager::GetFiltredDecorationInfos(Target::None).empty());
}

}  // namespace
