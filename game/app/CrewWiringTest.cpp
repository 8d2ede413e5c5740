#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/appearance/CrewManager.h"
#include "game/core/json/Json.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"

namespace {

// This title makes no crew manager, so the options' crews stay unread; a title that makes one has them
// read into the catalogue as the options arrive.
TEST(CrewWiringTest, TheOptionsCrewsReachTheCatalogueOnlyThroughACrewManager) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    clients.Add();
    ASSERT_TRUE(clients.Clients().Tick());
    EXPECT_EQ(CrewManager::instance.get(), nullptr);
    EXPECT_FALSE(GameData::crewInfos);

    const auto tanks = [] {
        return core::JsonNode::parse(R"({"crews": {"info": [{"id": 3, "name": "Deck"}],
            "speedupUpgradesPrices": {"inventionTime": [8], "prices": [4]}}})");
    };
    core::JsonNode unread = tanks();
    GameDataOptions::readCrews(unread);
    EXPECT_TRUE(unread.contains("crews"));
    EXPECT_FALSE(GameData::crewInfos);

    engine::GameObject::Create("CrewManager")->AddComponent<CrewManager>();
    core::JsonNode read = tanks();
    GameDataOptions::readCrews(read);
    EXPECT_FALSE(read.contains("crews"));
    ASSERT_TRUE(GameData::crewInfos);
    EXPECT_EQ(GameData::crewInfos->at(3).crewName, "Deck");
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
}

}  // namespace
