/*
 * Drives the map cards and the mode stickers with calls for help handed to a HelpCallController
 * and checks what each one shows. A test lists rooms with CallersRoom, sends calls with Receive
 * and builds the cards with OpenPage; calls sent before the page opens have to be picked up from
 * the controller, later ones have to reach cards that already exist. End times are offsets from
 * now, which SetUp takes once, and an end time of 0 withdraws a call. HelpCallStickersTest adds
 * the mode tab to the same setup, so one call can be followed in a card and a sticker together.
 */
#include "game/hangar/HelpCallMapSelection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/matchmaking/HelpCallMatchMaker.h"
#include "game/battle/matchmaking/MatchmakingTestSupport.h"
#include "game/chat/HelpCallController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/time/Clock.h"
#include "game/data/BroadcastLinkForTests.h"
#include "game/data/GameData.h"
#include "game/data/MapInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/hangar/HangarForTests.h"
#include "game/hangar/MapSelection.h"
#include "game/hangar/MapSelectorItemPool.h"

namespace {

using GameMode = GameData::GameMode;
using engine::rooms::StringTable;
using engine::rooms::Value;
using HV::HelpCall::HelpCall;
using HV::HelpCall::SenderArea;

constexpr MapId Map1 = MapId::scnb_dr_map_01;
constexpr MapId Map2 = MapId::scnb_dr_map_02;
// The group of vehicle 1, installed at the start. Vehicle 2 gets ownGroup + 1, that is 4, so a
// call for group 4 starts to fit once the player switches vehicles.
constexpr int32_t ownGroup = 3;

// The field values are object paths inside the template, so renaming a child means changing its
// path as well. The helpCall part starts inactive: a card that finds no call has to leave it that
// way to read as "none".
const char* kHelpCallCard = R"({"name": "HelpCallCard", "components": [
  {"type": "HelpCallMapSelector", "fields": {"UiItem": "HelpCallCard", "UiToggleButton": "HelpCallCard",
     "playersCountWrapper": "HelpCallCard/players", "lblPlayersCount": "HelpCallCard/players/value",
     "helpCallObjectsWrapper": "HelpCallCard/helpCall", "senderNickName": "HelpCallCard/helpCall/sender",
     "remainingTime": "HelpCallCard/helpCall/time"}},
  {"type": "Button"}, {"type": "ToggleButton"}],
 "children": [
  {"name": "helpCall", "active": false, "children": [
    {"name": "sender", "components": [{"type": "Label"}]}, {"name": "time", "components": [{"type": "Label"}]}]},
  {"name": "players", "children": [{"name": "value", "components": [{"type": "Label"}]}]}]})";
const char* kRandomCard = R"({"name": "RandomCard", "components": [
  {"type": "RandomMapSelectorItem", "fields": {"UiItem": "RandomCard", "UiToggleButton": "RandomCard"}},
  {"type": "Button"}, {"type": "ToggleButton"}]})";

// The map selection of a player in the lobby of a room server, in deathmatch mode with a vehicle of group 3;
// its map cards are help-call cards and the calls come through the controller as the messenger hands them.
class HelpCallCardsTest : public matchmaking_testing::LobbyFixture {
protected:
    // Declared before the engine and the container, hence destroyed after both; the container is
    // given a pointer to it in SetUp.
    HV::HelpCall::HelpCallController controller;
    engine::testing::TestEngine t;
    HV::Broadcast::BroadcastLinkForTests link;
    engine::di::Container container;
    // Built from the container, so it has to be declared after it.
    MapSelectorItemPool pool{container, {}};
    std::unique_ptr<engine::Template> helpCard = engine::Template::Parse("HelpCallCard", kHelpCallCard);
    std::unique_ptr<engine::Template> randomCard = engine::Template::Parse("RandomCard", kRandomCard);
    // Null until OpenPage runs; Card dereferences it, so a test opens the page before asking for a
    // card.
    MapSelection* selection = nullptr;
    double now = 0;

    // The dispatcher is created first, so it exists while the base fixture sets itself up. The
    // controller is switched on and the bindings are made here, before a test can build a page
    // that injects them.
    void SetUp() override {
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        LobbyFixture::SetUp();
        GameData::SetMode(GameMode::Deathmatch);
        ProfileInfo::profileId = 7;
        // Gives vehicle 1 the group 3 and vehicle 2 the group 4, so changing currentVehicle from 1
        // to 2 changes which calls fit.
        for (int32_t id : {1, 2})
            GameData::vehicleInfos->insert_or_assign(
                id, VehicleInfo(JsonPrefs(R"({"id": )" + std::to_string(id) + R"(, "tankGroup": )" +
                                          std::to_string(id == 1 ? ownGroup : ownGroup + 1) + "}")));
        ProfileInfo::currentVehicle = 1;
        GameData::allMapsDic->clear();
        for (const MapInfo& map : {MapInfo(Map1, true, 1, false, 1), MapInfo(Map2, true, 1, false, 1)})
            GameData::allMapsDic->insert_or_assign(map.id, map);
        GameData::UpdateAvailableMaps();
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene(GameData::HangarSceneName()));
        now = GameData::CorrectedCurrentTimeStamp();
        // The link shares the tests' starting moment, so a call's end at now + 600 is measured
        // from the same zero as the timers run through the link.
        link.now = now;
        controller.SetIsEnabled(true);
        container.BindInstance(&controller);
        container.BindInstance(&pool);
        // Transient, so each card receives a matchmaker of its own and one card's choice of room
        // cannot overwrite another's. The tests cast MatchMaker() back to this type to read the
        // chosen call.
        container.BindTransientWhenInjectedInto<Matchmaking::IMatchMaker, Matchmaking::HelpCallMatchMaker,
                                                HelpCallMapSelector>();
    }
    // The reverse of SetUp: the dispatcher outlasts the base fixture's teardown and is reset last,
    // leaving no static state to the next test.
    void TearDown() override {
        LobbyFixture::TearDown();
        Dispatcher::ResetForTests();
    }

    // A caller's deathmatch room in the lobby, with one player in it.
    void CallersRoom(const std::string& name, GameMode mode = GameMode::Deathmatch) {
        // Starts from properties the matchmaker accepts and replaces just the mode, so a room
        // differs from an acceptable one in that single respect.
        StringTable lobby = matchmaking_testing::AcceptableRoom();
        lobby.Set(std::string(Halvo::Constants::PhotonPropertyKey::GAME_MODE),
                  Value(static_cast<int32_t>(mode)));
        AddRoom(name, lobby);
    }
    // The defaults describe a call that fits the player at the start: Map1, group 3, deathmatch. A
    // test overrides one of them to make a call unsuitable for that one reason. The expiration is
    // an absolute time; sending a caller's call again with 0 withdraws it.
    void Receive(int32_t caller, const std::string& room, double expiration, MapId map = Map1,
                 int32_t group = ownGroup, GameMode mode = GameMode::Deathmatch) {
        // The nickname is derived from the id, so caller 12 is "Caller12" and a card's text tells
        // which call it took.
        controller.HandleNewHelpCall(
            HelpCall(room, static_cast<int32_t>(map), group, 1, expiration, caller,
                     "Caller" + std::to_string(caller), static_cast<int32_t>(mode), 0, 0, "", false, 10),
            SenderArea::Country);
    }
    void OpenPage() {
        selection = testing_support::AddMapSelectionPage(container, helpCard.get(), randomCard.get());
        selection->SetMapsList();
    }
    // Cards of other types fail the cast and are skipped. Null means that the map has no help-call
    // card, which the tests assert against before using the result.
    HelpCallMapSelector* Card(MapId map) const {
        for (const auto& card : selection->MapSelectors())
            if (auto* help = dynamic_cast<HelpCallMapSelector*>(card.get()); help && help->Info().id == map)
                return help;
        return nullptr;
    }
    // The caller the card offers, or "none" with its help parts hidden; "shown without a call" is a fault.
    static std::string Offered(const HelpCallMapSelector& card) {
        // Reads the wrapper's own flag, not that of its parents, so the answer does not depend on
        // whether the page around the card is visible. Comparing the result with a caller's name
        // checks the choice and the visibility at once.
        const bool shown = card.helpCallObjectsWrapper->activeSelf();
        if (!card.CurrentHelpCall())
            return shown ? "shown without a call" : "none";
        return shown ? card.CurrentHelpCall()->PlayerNickName : "hidden with a call";
    }
};

// The card offers the latest-ending call whose room is joinable, points its matchmaker at that room, and
// shows the caller and the room's count; a room played last goes behind the others.
TEST_F(HelpCallCardsTest, TheCardOffersTheLatestEndingJoinableCallAndTheLastRoomLast) {
    CallersRoom("early");
    CallersRoom("late");
    CallersRoom("team", GameMode::Team);
    Receive(11, "early", now + 300);
    Receive(12, "late", now + 600);
    // No room named "gone" is listed, so this call is a candidate, and the first one by end time,
    // but cannot be joined.
    Receive(13, "gone", now + 900);
    // This call and the next two each miss the Map1 card by one property: map, group or mode. They
    // end later than the other three, so any that slipped through the check would take the front
    // place and show up below.
    Receive(14, "late", now + 990, Map2);
    Receive(15, "late", now + 990, Map1, ownGroup + 1);
    Receive(16, "team", now + 990, Map1, ownGroup, GameMode::Team);
    OpenPage();

    HelpCallMapSelector* card = Card(Map1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->gameObject()->name(), "HelpCall scnb_dr_map_01");
    ASSERT_EQ(card->HelpCalls().size(), 3U) << "another map, group or mode makes no candidate";
    EXPECT_EQ(card->HelpCalls().front()->PlayerNickName, "Caller13") << "the latest-ending first";
    // The candidates stand in the order 13, 12, 11 by their ends at 900, 600 and 300. Caller13 is
    // passed over for want of a room, which leaves Caller12.
    EXPECT_EQ(Offered(*card), "Caller12") << "the room of Caller13 is not listed";
    EXPECT_EQ(card->senderNickName->text(), "Caller12");
    EXPECT_EQ(card->lblPlayersCount->text(), "1");
    auto* matchMaker = dynamic_cast<Matchmaking::HelpCallMatchMaker*>(card->MatchMaker());
    ASSERT_NE(matchMaker, nullptr);
    EXPECT_EQ(matchMaker->HelpCallThatCreatedThisRoom->PlayerId, 12);
    EXPECT_EQ(matchMaker->PreviousRoom(), "late");
    // The call that the Map1 card turned down is good here, although it names the same room
    // "late".
    EXPECT_EQ(Offered(*Card(Map2)), "Caller14");

    // With "late" as the last room, Caller12 moves behind the others: Caller13 is tried first and
    // still has no room, then Caller11 is taken. UpdateRoomStatus is what makes the card choose
    // again.
    auto* guard = engine::GameObject::Create("Guard")->AddComponent<Disconnect::BattleConnectManager>();
    guard->SetLastRoomName("late");
    card->UpdateRoomStatus(false);
    EXPECT_EQ(Offered(*card), "Caller11") << "a call for another room than the last goes first";
    EXPECT_EQ(matchMaker->PreviousRoom(), "early");
    // A last room that no candidate names pushes nobody back, so the order by end time decides
    // again.
    guard->SetLastRoomName("nowhere");
    card->UpdateRoomStatus(false);
    EXPECT_EQ(Offered(*card), "Caller12");
}

// An ending or withdrawn chosen call gives way to the next joinable one at once, and the last to none; a
// second delivery of a call keeps one entry for it, in its new place.
TEST_F(HelpCallCardsTest, TheCardSwitchesWhenItsCallEndsAndKeepsOneEntryPerCall) {
    CallersRoom("first");
    CallersRoom("second");
    Receive(11, "first", now + 300);
    Receive(12, "second", now + 600);
    OpenPage();
    HelpCallMapSelector* card = Card(Map1);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(Offered(*card), "Caller12");

    // The same caller again, now ending at 900 instead of 300. The old entry has to go, or the
    // list would hold three, and the order changes from 12, 11 to 11, 12.
    Receive(11, "first", now + 900);
    EXPECT_EQ(card->HelpCalls().size(), 2U);
    EXPECT_EQ(Offered(*card), "Caller11") << "renewed, it now ends last";

    Receive(11, "first", 0);
    EXPECT_EQ(Offered(*card), "Caller12") << "withdrawn";
    // One second past the end of Caller12's call at 600. Caller11's was withdrawn above, so
    // nothing is left to fall back on.
    link.RunTimersDueBy(601);
    EXPECT_TRUE(card->HelpCalls().empty()) << "the second call's end came";
    EXPECT_EQ(Offered(*card), "none");
    auto* matchMaker = dynamic_cast<Matchmaking::HelpCallMatchMaker*>(card->MatchMaker());
    ASSERT_NE(matchMaker, nullptr);
    // The matchmaker has to drop the call together with the card; otherwise the plain card would
    // still lead into the ended call's room.
    EXPECT_FALSE(matchMaker->HelpCallThatCreatedThisRoom.has_value());
}

// A call whose time has just run out, before its end arrives, shows no time left rather than a negative one.
TEST_F(HelpCallCardsTest, ACallPastItsTimeShowsZeroLeft) {
    CallersRoom("room");
    // With 1.5 seconds left the label reads as 1 second: the fraction is dropped, not rounded up.
    Receive(11, "room", now + 1.5);
    OpenPage();
    HelpCallMapSelector* card = Card(Map1);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(Offered(*card), "Caller11");
    ASSERT_EQ(card->remainingTime->text(), Clock::GetTimerString(1, false));
    // Three seconds on, the difference would be about -1.5. The link's timers are not run here, so
    // the call is still the card's when the label is written again.
    t.TickSeconds(3);
    card->UpdateRoomStatus(false);
    EXPECT_EQ(card->remainingTime->text(), Clock::GetTimerString(0, false));
}

// The tab's page: a sticker per mode button, the configuration's later entry for a mode winning.
class HelpCallStickersTest : public HelpCallCardsTest {
protected:
    HelpCallMapSelectionTab* tab = nullptr;
    engine::ui::Sprite* deathmatch = nullptr;
    engine::ui::Sprite* team = nullptr;

    // The page stays inactive until the stickers are assigned and the container is injected, so
    // the tab has both when activation wakes it.
    void AddTab() {
        auto* page = engine::GameObject::Create("Modes");
        page->SetActive(false);
        const auto sticker = [page](const char* name) {
            return engine::GameObject::Create(name, page->transform())->AddComponent<engine::ui::Sprite>();
        };
        engine::ui::Sprite* unused = sticker("unused");
        deathmatch = sticker("deathmatch");
        team = sticker("team");
        tab = page->AddComponent<HelpCallMapSelectionTab>();
        // Deathmatch appears twice on purpose: the tab has to drive the later sprite. If the first
        // entry won, the sprite that Shown reads would not follow the calls.
        tab->helpCallGameModeStickers = {
            {GameMode::Deathmatch, unused}, {GameMode::Team, team}, {GameMode::Deathmatch, deathmatch}};
        tab->Inject(container);
        page->SetActive(true);
    }
    // In the order deathmatch, team.
    std::vector<bool> Shown() const {
        return {deathmatch->gameObject()->activeSelf(), team->gameObject()->activeSelf()};
    }
};

// The first call arrives while help calls are on and fits the player, so it would light the
// deathmatch sticker if the tab ignored the switch. The second checks the same for a call that
// arrives once the tab is awake.
TEST_F(HelpCallStickersTest, WithHelpCallsOffEveryStickerIsHidden) {
    Receive(11, "room", now + 300);
    controller.SetIsEnabled(false);
    AddTab();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
    Receive(12, "room", now + 600);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false})) << "and stays hidden";
}

// A sticker follows the live calls of its mode for the installed vehicle's group: new calls, their ends and a
// newly installed vehicle; the card of the call's map follows the vehicle as well.
TEST_F(HelpCallStickersTest, AStickerFollowsTheCallsOfItsModeForTheInstalledVehicle) {
    CallersRoom("room");
    Receive(11, "room", now + 300, Map1, ownGroup + 1);
    AddTab();
    OpenPage();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false})) << "another group's call";
    EXPECT_EQ(Offered(*Card(Map1)), "none");

    // The profile changes before the event goes out, so a handler that looks up the installed
    // vehicle already finds number 2 and its group 4.
    ProfileInfo::currentVehicle = 2;
    EventInfo_I installed(2);
    Dispatcher::Send<EventId::VehicleInstalled>(installed);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));
    EXPECT_EQ(Offered(*Card(Map1)), "Caller11") << "without a new call";

    // The call is for Map2 and the one listed room is a deathmatch room, yet the team sticker
    // lights: a sticker goes by the call's mode and group, not by its map or the room list.
    Receive(12, "room", now + 600, Map2, ownGroup + 1, GameMode::Team);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true}));
    // Sent with the default group 3 although the call was for group 4; the withdrawal still has to
    // find it. The team call is untouched, so its sticker stays.
    Receive(11, "room", 0);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true})) << "withdrawn";
    EXPECT_TRUE(tab->IsStickerShown(GameMode::Team));
}

}  // namespace
