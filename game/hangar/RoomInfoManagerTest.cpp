/*
 * Runs the manager against a real room client and an in-memory room server, with a pager, a map
 * selection page and a match maker that counts its calls. Tests open pages through the pager, tick
 * frames until the connection or the room list has caught up, then read what a card shows, how
 * often the match maker was asked and whether the client is connected. Setup leaves the main menu
 * open and the client unconnected, so a connection seen later was made by opening the map
 * selection.
 */
#include "game/hangar/RoomInfoManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/base/EnumNames.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/battle/GameManager.h"
#include "game/battle/base/IMatchMaker.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/time/Clock.h"
#include "game/data/GameData.h"
#include "game/data/MapInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarForTests.h"
#include "game/hangar/MapSelection.h"
#include "game/hangar/MapSelectorItem.h"
#include "game/hangar/MapSelectorItemPool.h"
#include "game/ui/GUIPager.h"

namespace {

using engine::GameObject;
using GameMode = GameData::GameMode;

constexpr MapId OpenMap = MapId::scnb_dr_map_01;
// Registered in SetUp with 5 where the other maps have 1, above the level 3 given to the profile,
// which is what locks it.
constexpr MapId LockedMap = MapId::scnb_dr_map_03;
constexpr const char* MAP_SELECTION = "MapSelection";

// Counts the players of every map as it was told and remembers how often it was asked.
class CountingMatchMaker final : public Matchmaking::IMatchMaker {
public:
    // A map without an entry counts as having no players, so its card shows "0" rather than
    // nothing.
    std::map<MapId, int> counts;
    std::optional<std::string> previousRoom;
    int asked = 0;

    const std::optional<std::string>& PreviousRoom() const override { return previousRoom; }
    void SetPreviousRoom(std::optional<std::string> room) override { previousRoom = std::move(room); }
    int GetTeamForNewPlayer(const TankData&) override { return 0; }
    std::optional<std::string> SelectExistingRoom(const std::string&) override { return std::nullopt; }
    // The count goes back through the reference parameter, while the result stays empty because no
    // room is ever chosen. Each call raises asked, which lets a test detect a refresh even when
    // the shown number stays the same.
    std::optional<std::string> SelectNewRoom(MapId mapId, bool, int& playersCount, int) override {
        ++asked;
        const auto found = counts.find(mapId);
        playersCount = found == counts.end() ? 0 : found->second;
        return std::nullopt;
    }
};

// The fields refer to objects by their path from the card's root. The card carries both a count
// label and a waiting indicator inside one wrapper, so hiding the wrapper hides both.
const char* kMapCard = R"({"name": "MapCard", "components": [
  {"type": "MapSelector", "fields": {"UiItem": "MapCard", "UiToggleButton": "MapCard",
     "playersCountWrapper": "MapCard/players", "lblPlayersCount": "MapCard/players/value",
     "waitingIndicator": "MapCard/players/waiting"}},
  {"type": "Button"}, {"type": "ToggleButton"}],
 "children": [{"name": "players", "children": [{"name": "value", "components": [{"type": "Label"}]},
   {"name": "waiting"}]}]})";
// Has no wrapper, label or indicator: the random map shows no player count.
const char* kRandomCard = R"({"name": "RandomCard", "components": [
  {"type": "RandomMapSelectorItem", "fields": {"UiItem": "RandomCard", "UiToggleButton": "RandomCard"}},
  {"type": "Button"}, {"type": "ToggleButton"}]})";

// The date is arbitrary but fixed; the time-out depends on the time of day alone.
double UnixSeconds(int hour, int minute, int second) {
    return Clock::DateTimeToUnixTimeStamp(
        core::DateTime(2026, 12, 28, hour, minute, second, 0, core::DateTimeKind::Utc));
}

// The hangar's pager with the map selection page and two others, the page's cards of an open map, a locked
// map and the random map, and the player's room client on a room server of its own, not yet connected.
class RoomInfoManagerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return true; }};
    // Declared before the client, which keeps a pointer to it, so the client is destroyed first.
    engine::rooms::RoomServer rooms;
    engine::rooms::RoomClient client;
    engine::di::Container container;
    CountingMatchMaker matchMaker;
    MapSelectorItemPool pool{container, {}};
    std::unique_ptr<engine::Template> mapCard = engine::Template::Parse("MapCard", kMapCard);
    std::unique_ptr<engine::Template> randomCard = engine::Template::Parse("RandomCard", kRandomCard);
    MapSelection* selection = nullptr;
    RoomInfoManager* manager = nullptr;

    void SetUp() override {
        // The client knows its server and is serviced every frame, but nothing connects it here.
        client.SetServerSettings({"DeepReign", "1", &rooms});
        client.ServiceEveryFrame();
        Dispatcher::SetRoomClient(&client);

        GameData::SetServerDataReceived(true);
        GameData::isConsumableEnabled = false;
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        GameData::gameModes = {GameMode::Deathmatch, GameMode::Team};
        // One point past the threshold puts the profile at level 3, short of the locked map's 5.
        ProfileInfo::SetExperience(ProfileInfo::ExperienceForLevel(3) + 1);
        // The game data is static, so maps left by an earlier test are dropped first.
        GameData::allMapsDic->clear();
        for (const MapInfo& map :
             {MapInfo(OpenMap, true, 1, false, 1), MapInfo(MapId::scnb_dr_map_02, true, 1, false, 1),
              MapInfo(LockedMap, true, 5, false, 1), MapInfo(MapId::random_map, true, 1, false, 1)})
            GameData::allMapsDic->insert_or_assign(map.id, map);
        GameData::UpdateAvailableMaps();
        // Noon leaves far more than 40 seconds of the day, so tests that do not set the time
        // themselves get the full time-out.
        GameData::ReceiveServerTime(static_cast<std::int64_t>(UnixSeconds(12, 0, 0)));
        matchMaker.counts[OpenMap] = 3;

        GameObject* pagerObject = GameObject::Create("Pager");
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        for (const char* name : {"MainMenu", MAP_SELECTION, "Settings"}) {
            GUIPager::Page page;
            page.name = name;
            pager->pages.push_back(std::move(page));
        }
        pagerObject->SetActive(true);

        // Bound before the page is added, because the container that builds the page has to know
        // them by then.
        container.BindInstance<Matchmaking::IMatchMaker>(&matchMaker);
        container.BindInstance(&pool);
        selection = testing_support::AddMapSelectionPage(container, mapCard.get(), randomCard.get());
        selection->SetMapsList();

        manager = AddManager();
        Open("MainMenu");
    }
    // The client is a member of the fixture; the dispatcher would otherwise be left with a
    // dangling pointer.
    void TearDown() override { Dispatcher::SetRoomClient(nullptr); }

    // The reference is set after the component is added. That is harmless, as Awake does not read
    // it and FillInfo checks it for null.
    RoomInfoManager* AddManager() {
        auto* added = GameObject::Create("RoomInfoManager")->AddComponent<RoomInfoManager>();
        added->mapSelection = selection;
        return added;
    }
    void Open(const std::string& page) {
        GUIPager::SetActivePage(page, true, -1);
        t.Tick();
    }
    // Finds a card by its object's name, which is the name of the map's enum value. Null means
    // that there is no such card or that it has no player count.
    PlayerCountMapSelector* Card(MapId id) const {
        for (const auto& card : selection->MapSelectors())
            if (card->gameObject()->name() == engine::EnumName(id))
                return dynamic_cast<PlayerCountMapSelector*>(card.get());
        return nullptr;
    }
    // What the card shows in place of its count: the count, "waiting", or nothing.
    std::string Shown(MapId id) const {
        const PlayerCountMapSelector* card = Card(id);
        // Checked first, because the indicator's own flag may still be set while its wrapper is
        // hidden.
        if (!card || !card->playersCountWrapper->activeSelf())
            return "";
        if (card->waitingIndicator->activeSelf())
            return "waiting";
        return card->lblPlayersCount->text();
    }
    // The list has to arrive before the lobby is checked; the flag alone would not prove that the
    // client is still there.
    bool InLobbyWithList() {
        return t.TickUntil([] { return RoomInfoManager::IsReceivedRoomListUpdate(); }, 30) &&
               client.InLobby();
    }
};

// The cut begins between 23:59:19, where exactly 86399 - 86359 = 40 seconds remain, and 23:59:20,
// where 39 do. The cases on both sides of it would expose an error of one second.
TEST(RoomInfoManagerTimeoutTest, TheMapSelectionStaysConnectedFortySecondsAtMostAndNotPastTheServersDay) {
    struct Case {
        int hour, minute, second;
        float delay;
    };
    for (const Case& c :
         {Case{0, 0, 0, 40}, Case{12, 0, 0, 40}, Case{23, 59, 0, 40}, Case{23, 59, 19, 40},
          Case{23, 59, 20, 39}, Case{23, 59, 30, 29}, Case{23, 59, 58, 1}, Case{23, 59, 59, 0}}) {
        const core::DateTime at(2026, 12, 28, c.hour, c.minute, c.second, 0, core::DateTimeKind::Utc);
        EXPECT_FLOAT_EQ(RoomInfoManager::MapSelectTimeoutDelay(at), c.delay)
            << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST_F(RoomInfoManagerTest, TheOpenedPageConnectsAndShowsWaitingIndicatorsUntilTheFirstRoomList) {
    EXPECT_EQ(Shown(OpenMap), "") << "no count before the page is opened";
    Open(MAP_SELECTION);
    // One frame after opening, the list has not arrived yet, so the card must wait instead of
    // showing an old or zero count.
    EXPECT_EQ(Shown(OpenMap), "waiting");
    EXPECT_EQ(Shown(LockedMap), "") << "a locked map shows no count";
    EXPECT_TRUE(client.IsConnected());
    ASSERT_TRUE(InLobbyWithList()) << "the connection goes into the lobby, whose list follows";
    EXPECT_EQ(Shown(OpenMap), "3");
    EXPECT_EQ(Shown(MapId::scnb_dr_map_02), "0");
    const int asked = matchMaker.asked;
    // A second client on the same server and room version creates a room, which changes the list
    // that the player's client receives.
    engine::rooms::RoomClient other;
    ASSERT_TRUE(other.Connect("DeepReign", GameManager::PhotonRoomVersion(), rooms));
    other.ServiceEveryFrame();
    ASSERT_TRUE(t.TickUntil([&] { return other.InLobby() || other.JoinLobby(); }, 10));
    ASSERT_TRUE(other.CreateRoom("another", {}));
    ASSERT_TRUE(t.TickUntil([&] { return matchMaker.asked > asked; }, 10)) << "every later list counts again";
}

// The page left for is "Settings" and not the main menu, since the time-out itself opens the main
// menu and a timer left running would go unnoticed there.
TEST_F(RoomInfoManagerTest, LeavingThePageDisconnectsAndTheFlagFallsWithTheDisconnection) {
    Open(MAP_SELECTION);
    ASSERT_TRUE(InLobbyWithList());
    Open("Settings");
    EXPECT_FALSE(client.IsConnected());
    // The flag falls with the notice of the disconnection, which needs a few frames to arrive.
    t.Tick(2);
    EXPECT_FALSE(RoomInfoManager::IsReceivedRoomListUpdate());
    // Longer than the 40 seconds of the time-out.
    t.TickSeconds(45);
    EXPECT_EQ(GUIPager::ActivePageName(), "Settings") << "the time-out went with the page";

    Open(MAP_SELECTION);
    EXPECT_EQ(Shown(OpenMap), "waiting") << "a new connection waits for its own list";
    EXPECT_TRUE(InLobbyWithList());
}

TEST_F(RoomInfoManagerTest, AModeChangeRefreshesOnlyTheOpenPageWhileAVehicleInstallationRefreshesOnAnyPage) {
    Open(MAP_SELECTION);
    ASSERT_TRUE(InLobbyWithList());
    Open("Settings");
    int asked = matchMaker.asked;
    GameData::SetMode(GameMode::Team);
    EXPECT_EQ(matchMaker.asked, asked) << "a mode change on another page";
    EventInfo_I installed(2);
    Dispatcher::Send<EventId::VehicleInstalled>(installed);
    // Three questions match the three maps other than the random one, the locked map included.
    EXPECT_EQ(matchMaker.asked, asked + 3) << "every card with a count, on another page";

    Open(MAP_SELECTION);
    asked = matchMaker.asked;
    GameData::SetMode(GameMode::Deathmatch);
    EXPECT_EQ(matchMaker.asked, asked + 3) << "a mode change on the map selection";
    // The reopened page has a new connection whose list may not be there yet, so either a count or
    // "waiting" is accepted; only an empty card would show that the refresh came before the
    // rebuild.
    EXPECT_NE(Shown(OpenMap), "") << "the list rebuilt for the mode is counted after the rebuild";
}

// At 23:59:30 the delay is 29 seconds, running from the opening of the page, so the wait for the
// lobby uses up part of it. After 28 more seconds the page must still be open, and after 29.5 it
// must be gone.
TEST_F(RoomInfoManagerTest, TheTimeOutDisconnectsAndOpensTheMainMenu) {
    GameData::ReceiveServerTime(static_cast<std::int64_t>(UnixSeconds(23, 59, 30)));
    Open(MAP_SELECTION);
    ASSERT_TRUE(InLobbyWithList());
    t.TickSeconds(28);
    EXPECT_EQ(GUIPager::ActivePageName(), MAP_SELECTION);
    EXPECT_TRUE(client.IsConnected());
    t.TickSeconds(1.5);
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << "29 s before the server's day ends";
    EXPECT_FALSE(client.IsConnected());
    t.Tick(2);
    EXPECT_FALSE(RoomInfoManager::IsReceivedRoomListUpdate());
}

// The hangar goes away with the map selection open when the player sets off to battle from it.
TEST_F(RoomInfoManagerTest, AManagerGoneWithThePageOpenClosesItsConnectionAndNeitherCountsNorConnects) {
    Open(MAP_SELECTION);
    ASSERT_TRUE(InLobbyWithList());
    GameObject::Destroy(manager->gameObject());
    t.Tick();
    EXPECT_FALSE(client.IsConnected()) << "the page's connection went with it";
    EXPECT_FALSE(RoomInfoManager::IsReceivedRoomListUpdate()) << "the battle waits for a list of its own";
    // From here on a call to the match maker could only come from a subscription that outlived the
    // manager, so the number must not move through the events and page changes below.
    const int asked = matchMaker.asked;
    EventInfo_I installed(2);
    Dispatcher::Send<EventId::VehicleInstalled>(installed);
    GameData::SetMode(GameMode::Team);
    Open("MainMenu");
    Open(MAP_SELECTION);
    EXPECT_EQ(matchMaker.asked, asked);
    // The page is open again, but connecting is the manager's work and there is no manager now.
    EXPECT_FALSE(client.IsConnected());

    Open("MainMenu");
    // The new manager wakes with the client outside the lobby, so the flag has to be down before
    // its page opens and the card waits for a fresh list.
    manager = AddManager();
    EXPECT_FALSE(RoomInfoManager::IsReceivedRoomListUpdate());
    Open(MAP_SELECTION);
    EXPECT_EQ(Shown(OpenMap), "waiting");
}

}  // namespace
