/*
 * Tests the help-call agent together with the chat window, the platoons and the friends list,
 * without a server. The fixture fills the game data and the container; MakeWindow then adds the
 * window, and tests push in replies, platoon lists and calls by hand. The results are mostly read
 * back as page transcripts and item counts. Times are offsets in seconds from `now`, so -100 lies
 * before the start and 100 after it. Calls must be switched on before MakeWindow, since that is
 * when the agent starts tracking.
 */
#include "game/chat/HelpCallChatAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UIItem.h"
#include "game/chat/ChatController.h"
#include "game/chat/ChatItemPlatoonCreated.h"
#include "game/chat/ChatManager.h"
#include "game/chat/ChatPage.h"
#include "game/chat/HelpCallController.h"
#include "game/chat/PlatoonsController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/BroadcastLinkForTests.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "game/data/MapInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/social/FriendsManager.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"

namespace HV::HelpCall {
namespace {

using HV::Models::ChatRoom;
using HV::Platoons::Models::Platoon;

// Label paths start at the template's own root, so "Message/name" is the child "name" of
// "Message". Renaming a root means changing its paths too. The layout bounds make each item 400 by
// 40.
constexpr const char* MESSAGE_ITEM = R"({"name": "Message", "components": [
  {"type": "Layout", "fields": {"boundsMin": [-200, -20], "boundsMax": [200, 20]}},
  {"type": "ChatItemMessage", "fields": {"nameLabel": "Message/name", "messageLabel": "Message/text"}}],
 "children": [{"name": "name", "components": [{"type": "Label"}]},
              {"name": "text", "components": [{"type": "Label"}]}]})";
constexpr const char* FRIEND_ITEM = R"({"name": "Friend", "components": [
  {"type": "Layout", "fields": {"boundsMin": [-200, -20], "boundsMax": [200, 20]}},
  {"type": "ChatItemMessageFriendsPage", "fields": {"nameLabel": "Friend/name", "messageLabel": "Friend/text"}}],
 "children": [{"name": "name", "components": [{"type": "Label"}]},
              {"name": "text", "components": [{"type": "Label"}]}]})";
// The button's UIItem sits on the root itself, which is why buttonUIItem is just "Help". The click
// test presses it through this field.
constexpr const char* HELP_ITEM = R"({"name": "Help", "components": [
  {"type": "Layout", "fields": {"boundsMin": [-200, -20], "boundsMax": [200, 20]}},
  {"type": "ChatItemMessageButton", "fields": {"nameLabel": "Help/name", "messageLabel": "Help/text",
     "buttonUIItem": "Help"}},
  {"type": "UIItem"}],
 "children": [{"name": "name", "components": [{"type": "Label"}]},
              {"name": "text", "components": [{"type": "Label"}]}]})";
// The text label takes its wording from the key lblPlatoonCreated, which SetUp writes into the
// language file.
constexpr const char* PLATOON_ITEM = R"({"name": "Platoon", "components": [
  {"type": "Layout", "fields": {"boundsMin": [-200, -20], "boundsMax": [200, 20]}},
  {"type": "ChatItemPlatoonCreatedFriendsPage", "fields": {"nameLabel": "Platoon/name",
     "platoonCreatedLabel": "Platoon/text"}}],
 "children": [{"name": "name", "components": [{"type": "Label"}]},
              {"name": "text", "components": [{"type": "Label"},
                 {"type": "LabelLocalizationAgent", "fields": {"key": "lblPlatoonCreated"}}]}]})";

// A parse error is reported with its text but does not stop the test, which goes on with whatever
// the node holds.
core::JsonNode Parse(const std::string& text) {
    core::JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// The chat window of one hangar with the process's platoons and help calls beside it, the clock on the
// server's whole second of the start.
class ChatCallsTest : public ::testing::Test {
protected:
    // Members are constructed in this order and destroyed in reverse, so the scope over `device`
    // is in place before the test engine exists and outlasts it.
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t;
    engine::testing::TempContent content;
    engine::testing::LogCapture log;
    Broadcast::BroadcastLinkForTests link;
    engine::di::Container container;
    // The window refers to these templates by Ref and the fixture owns them, so they have to live
    // as long as the test uses the window.
    engine::Template messageItem{"Message", MESSAGE_ITEM};
    engine::Template friendItem{"Friend", FRIEND_ITEM};
    engine::Template helpItem{"Help", HELP_ITEM};
    engine::Template platoonItem{"Platoon", PLATOON_ITEM};
    HelpCallController calls;
    HV::Platoons::PlatoonsController* platoons = nullptr;
    ChatController* window = nullptr;
    ChatManager* manager = nullptr;
    int64_t now = 0;

    void SetUp() override {
        // Localizer keeps state beyond a single test, so it is reset here and again in TearDown.
        // The language file is written before the Localizer component is created.
        Localizer::ResetForTests();
        // scnb_dr_map_02 gets a name and scnb_dr_map_03 gets none; the first test relies on that.
        // The %%0 is where the map's name goes, as in "created a platoon on Straits".
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "scnb_dr_map_02=Straits\nlblPlatoonCreated=created a platoon on %%0\n"
                      "lblMessageHelpCall=Help me!\nChatNoMessagesYet=No messages yet\n");
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        ProfileInfo::profileId = 1;
        // Rounded down just as the agent does for its items, so an item made within this second
        // has a creation time equal to `now`.
        now = static_cast<int64_t>(std::floor(GameData::CorrectedCurrentTimeStamp()));
        link.now = static_cast<double>(now);
        GameData::allMapsDic->emplace(MapId::scnb_dr_map_02,
                                      MapInfo(MapId::scnb_dr_map_02, true, 0, false, 0));
        GameData::allMapsDic->emplace(MapId::scnb_dr_map_03,
                                      MapInfo(MapId::scnb_dr_map_03, true, 0, false, 0));
        GameData::gameModes =
            std::vector<GameData::GameMode>{GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        // Call uses vehicle 11, so its messages begin with "[Corvette]".
        GameData::vehicleInfos->emplace(11, VehicleInfo(JsonPrefs(R"({"id": 11, "tankName": "Corvette"})")));
        calls.SetIsEnabled(true);
        container.BindInstance(&calls);
        platoons = engine::GameObject::Create("PlatoonsController")
                       ->AddComponent<HV::Platoons::PlatoonsController>();
        container.BindInstance(platoons);
        // Registers a page factory under an id. The plain page takes the empty id and the two
        // friend pages their class names; `make` decides which component goes on the new object.
        auto bindPage = [&](auto make, const std::string& id) {
            container.BindInstance(std::make_unique<ChatPage::Factory>(container, make), id);
        };
        bindPage([](engine::GameObject& o) -> ChatPage* { return o.AddComponent<ChatPage>(); }, "");
        bindPage([](engine::GameObject& o) -> ChatPage* { return o.AddComponent<FriendsChatPage>(); },
                 "FriendsChatPage");
        bindPage([](engine::GameObject& o) -> ChatPage* { return o.AddComponent<FriendChatPage>(); },
                 "FriendChatPage");
        container.BindInstance(std::make_unique<ChatItem::Factory>(container));
        container.BindSingle<HelpCallChatAgent>();
        auto* transport = engine::GameObject::Create("ChatManager");
        // The transport stays inactive throughout; tests hand the replies to the window themselves
        // through ChatDataReceived.
        transport->SetActive(false);
        manager = transport->AddComponent<ChatManager>();
        container.BindInstance(manager);
    }

    void TearDown() override { Localizer::ResetForTests(); }

    // Sets the prefabs before Inject, so they are there when the window is wired up. With `shown`
    // false the component is added to an inactive object, as for a chat that was never opened.
    void MakeWindow(bool shown = true) {
        auto* object = engine::GameObject::Create("Chat");
        object->SetActive(shown);
        window = object->AddComponent<ChatController>();
        window->chatMessagePrefab = engine::Ref<engine::Template>(&messageItem);
        window->chatMessageFriendsPagePrefab = engine::Ref<engine::Template>(&friendItem);
        window->chatItemMessageButton = engine::Ref<engine::Template>(&helpItem);
        // One friends-page template serves both platoon prefabs, so platoon lines look alike on
        // all pages.
        window->platoonCreatedPrefab = engine::Ref<engine::Template>(&platoonItem);
        window->platoonCreatedFriendsPagePrefab = engine::Ref<engine::Template>(&platoonItem);
        window->scrollArea = engine::Ref<engine::ui::ScrollArea>(
            engine::GameObject::Create("Area", object->transform())->AddComponent<engine::ui::ScrollArea>());
        container.BindInstance(window);
        container.Inject(*window);
    }
    HelpCallChatAgent& Agent() { return *container.Resolve<HelpCallChatAgent>(); }

    // A country reply of messages (id, seconds from now) from player 9.
    static core::JsonNode CountryReply(std::initializer_list<std::pair<int, int64_t>> messages, int64_t now) {
        core::JsonNode list = core::JsonNode::array();
        for (const auto& [id, at] : messages)
            list.push_back({{"messageId", id},
                            {"message", "m" + std::to_string(id)},
                            {"createTime", now + at},
                            {"id", 9},
                            {"nickName", "Nine"}});
        return {{"ban", 0},
                {"messages", {{"country", {{"name", "DE"}, {"code", "de"}, {"messages", list}}}}}};
    }
    // `created` and `expires` are offsets from now: -50 and 900 mean a platoon made 50 seconds ago
    // that lasts another 900. A negative `expires` makes one that is already over.
    core::JsonNode PlatoonJson(int id, int creator, const char* nick, int64_t created, int64_t expires,
                               const char* map = "scnb_dr_map_02") const {
        return {{"id", id},
                {"mapName", map},
                {"createTime", now + created},
                {"expirationTime", now + expires},
                {"player", {{"id", creator}, {"nickName", nick}}}};
    }
    // Hands over the whole list, not an addition: a platoon left out of the next call is no longer
    // listed.
    void ListPlatoons(std::vector<core::JsonNode> list) {
        const core::JsonNode array(list);
        platoons->TakeList(HV::Platoons::PlatoonsController::BuildList(&array));
    }
    // The room name comes from the player's id, so two calls by one player are equal whatever
    // `lasts` says. Map 1002 is the one named Straits, and the second 2 is the game mode, Team.
    void Call(int32_t player, const char* nick, SenderArea area, double lasts = 100) {
        calls.HandleNewHelpCall(
            HV::HelpCall::HelpCall("room-" + std::to_string(player), 1002, 2, 11,
                                   static_cast<double>(now) + lasts, player, nick, 2, 0, 0, "", false, 40),
            area);
    }
    std::string Shown(ChatRoom room) { return window->Transcript(room, 100); }
};

// Checks the merged order on the country page, then that repeated data adds nothing, and last that
// a changed list adds just its new platoon.
TEST_F(ChatCallsTest, TheCountryPageInterleavesPlatoonsAndHelpCallsByTime) {
    MakeWindow();
    Call(5, "Pike", SenderArea::Friends);
    // Pike's platoon (-50) and Eel's call (tracked at about 0) both fall between m1 (-100) and m2
    // (100). Within that gap the call is expected ahead of the platoon, although the platoon is
    // older. Orca's (200) follows m2, and Tern's map has no name.
    ListPlatoons({PlatoonJson(1, 5, "Pike", -50, 900), PlatoonJson(2, 6, "Orca", 200, 900),
                  PlatoonJson(3, 7, "Tern", -40, 900, "scnb_dr_map_03")});
    Call(8, "Eel", SenderArea::Country);
    window->ChatDataReceived(CountryReply({{1, -100}, {2, 100}}, now), ChatRoom::Country);
    EXPECT_EQ(Shown(ChatRoom::Country),
              "Nine: m1\n"
              "Eel: [Corvette] - [Straits] Help me!\n"
              "Pike created a platoon on Straits\n"
              "Nine: m2\n"
              "Orca created a platoon on Straits")
        << "oldest first; a map without a name in this language is not announced, a friends' call not here";

    window->ChatDataReceived(CountryReply({{1, -100}, {2, 100}}, now), ChatRoom::Country);
    // The same room and caller with a later end, so it is the call already marked for the country
    // room and gets no second message.
    Call(8, "Eel", SenderArea::Country, 200);
    EXPECT_EQ(window->PageOf(ChatRoom::Country)->ItemCount(), 5) << "nothing shown twice";

    // Platoon 2 has left the list, but its line stays on the page; platoon 4 is the one addition,
    // which takes the count from 5 to 6.
    ListPlatoons({PlatoonJson(1, 5, "Pike", -50, 900), PlatoonJson(4, 9, "Nine", 300, 900)});
    EXPECT_EQ(window->Transcript(ChatRoom::Country, 1), "Nine created a platoon on Straits")
        << "a changed list announces what the page does not show yet";
    EXPECT_EQ(window->PageOf(ChatRoom::Country)->ItemCount(), 6);
}

TEST_F(ChatCallsTest, ANewCountryCallShowsAtOnceAndLeavesEveryPageWhenItExpires) {
    // Player 8 is made a friend, since the test later opens a private chat with him.
    engine::GameObject::Create("Friends")->AddComponent<FriendsManager>()->SetFriendsScoresData(
        Parse(R"([{"id": 8, "nickName": "Eel", "status": 1}])"));
    MakeWindow();
    window->ChatDataReceived(CountryReply({{1, -100}}, now), ChatRoom::Country);
    std::vector<std::string> indicator;
    engine::Connection lit = ChatManager::ChatButtonIndicatorUpdated().Subscribe(
        [&](std::string text) { indicator.push_back(text); });
    Call(8, "Eel", SenderArea::Country);
    // The second delivery adds the two friend rooms to the same item. It lights the indicator
    // again, hence two "!", but the country page keeps m1 and a single call.
    Call(8, "Eel", SenderArea::Friends);
    lit.Disconnect();
    EXPECT_EQ(indicator, (std::vector<std::string>{"!", "!"}));
    EXPECT_EQ(window->PageOf(ChatRoom::Country)->ItemCount(), 2) << "one country message for both deliveries";
    window->OpenChatWithFriend(HV::Models::Player(8, "Eel"));
    window->ChatDataReceived(
        Parse(core::Format(R"({{"messages": {{"8": {{"id": 8, "nickName": "Eel", "messages":
        [{{"messageId": 3, "message": "hi", "createTime": {0}, "senderId": 8}}]}}}}, "requests": []}})",
                           now - 10)),
        ChatRoom::Friend);
    EXPECT_EQ(Shown(ChatRoom::Friend), "Eel: hi\nEel: [Corvette] - [Straits] Help me!");

    // An expiration time of 0 withdraws the call of the same room and caller. Both pages lose
    // their button, because each message has its own subscription to the call's expiry, and the
    // agent drops the item.
    calls.HandleNewHelpCall(
        HV::HelpCall::HelpCall("room-8", 1002, 2, 11, 0, 8, "Eel", 2, 0, 0, "", false, 40),
        SenderArea::Country);
    t.Tick();
    EXPECT_EQ(Shown(ChatRoom::Country), "Nine: m1");
    EXPECT_EQ(Shown(ChatRoom::Friend), "Eel: hi");
    EXPECT_TRUE(Agent().Items().empty());
}

TEST_F(ChatCallsTest, AClickLeadsToTheCallersBattleOrConversation) {
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    MakeWindow();
    engine::GameObject::Create("Pager")->AddComponent<GUIPager>();
    std::vector<int32_t> switched;
    // Stands in for the search through the map cards, so the test needs no map selection page and
    // can see which map a click asks for.
    core::HookSwap<decltype(HelpCallChatAgent::switchOnMapCard)> cards{
        HelpCallChatAgent::switchOnMapCard, [&](engine::di::Container&, int32_t mapId) {
            switched.push_back(mapId);
            return true;
        }};
    window->ChatDataReceived(CountryReply({{1, -100}}, now), ChatRoom::Country);
    Call(8, "Eel", SenderArea::All);
    // The front item is the newest. The line of m1 has no ChatItemMessageButton, so a non-null
    // result also shows that the call was put on the page at once.
    auto* help = window->PageOf(ChatRoom::Country)
                     ->containerSizer->items()
                     .front()
                     .layout->GetComponent<ChatItemMessageButton>();
    ASSERT_NE(help, nullptr);
    help->buttonUIItem->Click();
    EXPECT_EQ(switched, (std::vector<int32_t>{1002}));
    EXPECT_EQ(GameData::Mode(), GameData::GameMode::Team) << "the call's mode";

    // Moved away from the call's mode, so a click that was followed by mistake would show up as
    // Team.
    GameData::SetMode(GameData::GameMode::Deathmatch);
    // This call ended one second before now. It still gets a button, but the click stops at the
    // time check, before the mode or the page is touched.
    Call(9, "Ray", SenderArea::Country, -1);
    auto* ended = window->PageOf(ChatRoom::Country)
                      ->containerSizer->items()
                      .front()
                      .layout->GetComponent<ChatItemMessageButton>();
    ASSERT_NE(ended, help);
    ended->buttonUIItem->Click();
    EXPECT_EQ(switched.size(), 1u) << "a call past its end leads nowhere";
    EXPECT_EQ(GameData::Mode(), GameData::GameMode::Deathmatch);
}

TEST_F(ChatCallsTest, AFriendsPlatoonStandsForHisOlderMessageEveryTimeThePageIsRebuilt) {
    auto* friends = engine::GameObject::Create("Friends")->AddComponent<FriendsManager>();
    friends->SetFriendsScoresData(Parse(R"([{"id": 5, "nickName": "Pike", "status": 1},
                                             {"id": 6, "nickName": "Orca", "status": 1}])"));
    // Both platoons were created at the same offset and differ in their end: Pike's lasts another
    // 900 seconds, Orca's ended 5 seconds ago.
    ProfileInfo::myPlatoonsObjectList =
        core::JsonNode::array({PlatoonJson(1, 5, "Pike", 10, 900), PlatoonJson(2, 6, "Orca", 10, -5)});
    // Makes the controller take up the list just stored in the profile; the assertion after it
    // stops the test if that did not happen.
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    ASSERT_NE(platoons->MyPlatoons(), nullptr);
    MakeWindow();
    window->InitFriendsRoom();
    const core::JsonNode reply = Parse(R"({"messages": {}, "requests": []})");
    // The second round repeats the same reply, which shows that the platoon line comes back after
    // a rebuild and that there is still one row per friend.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        window->ChatDataReceived(reply, ChatRoom::Friends);
        const std::string shown = Shown(ChatRoom::Friends);
        EXPECT_NE(shown.find("Pike created a platoon on Straits"), std::string::npos)
            << rebuild << ": " << shown;
        EXPECT_NE(shown.find("Orca: No messages yet"), std::string::npos)
            << "an expired platoon stands for nothing";
        EXPECT_EQ(window->PageOf(ChatRoom::Friends)->ItemCount(), 2);
    }
}

// Help calls are off only while the window is made. The agent's Init returns early then, and
// switching them on afterwards leaves it without tracking.
TEST_F(ChatCallsTest, WithHelpCallsOffAtTheStartNoCallIsEverShown) {
    calls.SetIsEnabled(false);
    MakeWindow();
    calls.SetIsEnabled(true);
    window->ChatDataReceived(CountryReply({{1, -100}}, now), ChatRoom::Country);
    Call(8, "Eel", SenderArea::Country);
    window->ChatDataReceived(CountryReply({{2, 100}}, now), ChatRoom::Country);
    EXPECT_EQ(Shown(ChatRoom::Country), "Nine: m1\nNine: m2");
    // A null predicate accepts any item, so false here means the agent offers nothing at all, not
    // that a filter refused the call.
    EXPECT_FALSE(Agent().AddChatMessageIfTrue(window->PageOf(ChatRoom::Country), nullptr));
}

// The hangar's window is hidden until the chat is opened; left unopened, it goes with its scene without an
// OnDestroy.
TEST_F(ChatCallsTest, AWindowThatWentUnseenHearsNoMoreOfThePlatoons) {
    MakeWindow(false);
    // Confirms that even a hidden window has subscribed; without this check the last expectation
    // could pass without proving anything.
    EXPECT_FALSE(platoons->platoonsDataChanged().Empty());
    engine::Object::DestroyImmediate(window->gameObject());
    EXPECT_TRUE(platoons->platoonsDataChanged().Empty()) << "no handler is left to reach the window";
}

TEST(HelpCallChatAgentItemTest, RoomsFollowTheChannelsAndOnlyTheCountryIsMarked) {
    EXPECT_EQ(HelpCallChatAgentItem::RoomsOf(SenderArea::All),
              (std::vector<ChatRoom>{ChatRoom::Country, ChatRoom::Friend, ChatRoom::Friends}));
    EXPECT_EQ(HelpCallChatAgentItem::RoomsOf(SenderArea::Friends),
              (std::vector<ChatRoom>{ChatRoom::Friend, ChatRoom::Friends}));
    // A value with no flag set, as in a call whose SenderArea was never assigned.
    EXPECT_TRUE(HelpCallChatAgentItem::RoomsOf(SenderArea{}).empty());
    // A default call is enough, since the item's room handling does not look at its fields.
    HelpCallChatAgentItem item(std::make_shared<HV::HelpCall::HelpCall>(), 10);
    for (ChatRoom room : HelpCallChatAgentItem::RoomsOf(SenderArea::All)) {
        item.AddRoom(room);
        // All three rooms are marked in the same way, yet only the country's mark is kept; the
        // other two stay open so that rebuilt pages get the message again.
        item.MarkRoomAsUpdated(room);
    }
    EXPECT_TRUE(item.IsRoomUpdated(ChatRoom::Country));
    EXPECT_FALSE(item.IsRoomUpdated(ChatRoom::Friends));
    EXPECT_FALSE(item.IsRoomUpdated(ChatRoom::Friend));
    EXPECT_FALSE(item.ContainsRoom(ChatRoom::Clan));
}

}  // namespace
}  // namespace HV::HelpCall
