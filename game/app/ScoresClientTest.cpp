#include <gtest/gtest.h>

#include <string>

#include "engine/object/Find.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresManager.h"
#include "game/scores/ScoresPage.h"

namespace {

constexpr int kRoadFrames = 600;

// The hangar's scene context binds the leaderboard and makes the score upload as it starts: the server's
// boards become the scene's pages, the player's own row among the seeded players.
TEST(ScoresClientTest, TheHangarUploadsTheScoreAtItsStartAndBuildsTheBoardsPages) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    clients.Add();
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kRoadFrames))
        << log.Text();
    EXPECT_NE(engine::FindObjectOfType<ScoresManager>(), nullptr);
    ASSERT_TRUE(clients.Clients().TickUntil(
        [] { return ScoresController::Instance() && ScoresController::Instance()->IsScoresReceived(); },
        600));
    ScoresController* controller = ScoresController::Instance();
    EXPECT_TRUE(log.Contains("Score 0 sent, boards received")) << log.Text();
    ScoresPage* world = controller->Page("week_world");
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->HighlightedItem(), nullptr);
    EXPECT_GT(world->HighlightedItem()->Place(), 1) << "the seeded players lead a new player";
    EXPECT_EQ(controller->CurrentKey(), "week_world");
    EXPECT_TRUE(controller->MyPlace().has_value());
}

}  // namespace
