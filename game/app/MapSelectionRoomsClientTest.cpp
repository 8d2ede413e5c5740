#include <gtest/gtest.h>

#include <string>

#include "engine/base/EnumNames.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/RoomClient.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/app/TestClients.h"
#include "game/battle/base/IMatchMaker.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/MapSelection.h"
#include "game/hangar/MapSelectorItem.h"
#include "game/hangar/RoomInfoManager.h"
#include "game/ui/GUIPager.h"

namespace {

using deepreign::testing::UnexpectedErrors;
using engine::testing::LogCapture;

constexpr int kRoadFrames = 3000;
// Level 4, past the tutorial: the battle button opens the map selection.
constexpr char seasonedPlayer[] = R"({"Experience": 1500,
  "CompletedTutorials": {"battleTutorial": true, "enterName": true, "goToBattle": true}})";

const PlayerCountMapSelector* FirstMapCard() {
    const MapSelection* page = engine::FindObjectOfType<MapSelection>();
    if (!page)
        return nullptr;
    for (const engine::Ref<MapSelectorItem>& card : page->MapSelectors()) {
        const auto* counted = dynamic_cast<const PlayerCountMapSelector*>(card.get());
        if (counted && counted->Info().id == MapId::scnb_dr_map_01)
            return counted;
    }
    return nullptr;
}

// What the card of the first map shows in place of its count: the count, "waiting", or nothing.
std::string FirstMapCount() {
    const PlayerCountMapSelector* card = FirstMapCard();
    if (!card)
        return "no card";
    if (!card->playersCountWrapper->activeSelf())
        return "";
    return card->waitingIndicator->activeSelf() ? "waiting" : card->lblPlayersCount->text();
}

// The hangar of the title's scene: its map selection counts the players while it is open, on a connection
// of its own that the page's end closes.
TEST(MapSelectionRoomsClientTest, TheHangarsMapSelectionCountsPlayersOnAConnectionThatEndsWithThePage) {
    LogCapture log;
    deepreign::testing::TestClients clients(seasonedPlayer);
    clients.Add();
    engine::testing::Lockstep& lockstep = clients.Clients();
    ASSERT_TRUE(lockstep.TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kRoadFrames))
        << log.Text();
    engine::rooms::RoomClient& room = clients.Room(0);
    EXPECT_FALSE(room.InLobby());

    HangarController::Instance()->btnToBattle->Click();
    ASSERT_EQ(GUIPager::ActivePageName(), "MapSelection");
    EXPECT_EQ(FirstMapCount(), "waiting") << "until the lobby's list has come";
    ASSERT_TRUE(lockstep.TickUntil([] { return RoomInfoManager::IsReceivedRoomListUpdate(); }, 30));
    EXPECT_TRUE(room.InLobby());
    EXPECT_EQ(FirstMapCount(), "0") << "no room on the map";

    GUIPager::Back();
    ASSERT_TRUE(lockstep.Tick(2));
    EXPECT_NE(GUIPager::ActivePageName(), "MapSelection");
    EXPECT_FALSE(room.IsConnected());
    EXPECT_FALSE(RoomInfoManager::IsReceivedRoomListUpdate());
    EXPECT_EQ(UnexpectedErrors(log), 0) << log.Text();
}

// Another player's battle on the first map is counted on its card, and its room is the one the card's
// matchmaker keeps for the battle entry.
TEST(MapSelectionRoomsClientTest, ABattleOfAnotherPlayerIsCountedAndItsRoomKeptForTheEntry) {
    LogCapture log;
    deepreign::testing::TestClients clients(seasonedPlayer);
    const std::size_t watcher = clients.Add();
    deepreign::ClientOptions fighting;
    fighting.script.map = std::string(engine::EnumName(MapId::scnb_dr_map_01));
    fighting.script.battleSeconds = 600;
    const std::size_t fighter = clients.Add(fighting);
    engine::testing::Lockstep& lockstep = clients.Clients();
    ASSERT_TRUE(lockstep.TickUntil(
        [&] {
            return clients.Root(watcher).RoadCompleted() &&
                   lockstep.As(fighter, [&] { return clients.Root(fighter).Whereabouts() == "in battle"; });
        },
        kRoadFrames))
        << log.Text();
    const std::string battleRoom = lockstep.As(fighter, [&] {
        const auto* room = clients.Room(fighter).CurrentRoom();
        return room ? room->Name() : std::string();
    });
    ASSERT_FALSE(battleRoom.empty());

    // As in the program, the page opens a connection of its own, in the lobby of the game's version, where
    // the fighter's battle connection made its room.
    lockstep.As(watcher, [&] {
        clients.Room(watcher).Disconnect();
        HangarController::Instance()->btnToBattle->Click();
    });
    ASSERT_TRUE(
        lockstep.TickUntil([&] { return lockstep.As(watcher, [] { return FirstMapCount(); }) == "1"; }, 60))
        << lockstep.As(watcher, [] { return FirstMapCount(); });
    lockstep.As(watcher, [&] {
        const PlayerCountMapSelector* card = FirstMapCard();
        ASSERT_TRUE(card && card->MatchMaker());
        EXPECT_EQ(card->MatchMaker()->PreviousRoom(), battleRoom);
    });
}

}  // namespace
