/*
 * Runs the chat window and the chat manager together on replies built in memory, with no server.
 * The fixture binds the page and item factories, then the window, then the manager, since each is
 * injected from what was bound before it. Tests hand replies either straight to the window or to
 * the manager, whose path also updates the request counts and publishes the indicator texts.
 * Results are read from the pages, the static indicator events, the tab strip and the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/chat/ChatController.h"
#include "game/chat/ChatManager.h"
#include "game/chat/ChatPage.h"
#include "game/chat/ChatTabs.h"
#include "game/chat/MyNewPlatoonsHandler.h"
#include "game/chat/PlatoonsController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/Titles.h"
#include "game/ui/Localizer.h"
#include "game/ui/TabControl.h"

namespace {

using HV::Models::ChatRoom;

// The label paths begin at the root's name, "Message". The layout is 400 wide and 40 high, from
// -200 to 200 and from -20 to 20.
constexpr const char* MESSAGE_ITEM = R"({"name": "Message", "components": [
  {"type": "Layout", "fields": {"boundsMin": [-200, -20], "boundsMax": [200, 20]}},
  {"type": "ChatItemMessage", "fields": {"nameLabel": "Message/name", "messageLabel": "Message/text"}}],
 "children": [{"name": "name", "components": [{"type": "Label"}]},
              {"name": "text", "components": [{"type": "Label"}]}]})";

core::JsonNode Parse(const std::string& text) {
    core::JsonNode node;
    std::string error;
    // An EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value. A bad text fails the test, yet the caller still gets a node.
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// A country reply of messages with these ids, each from player 9.
core::JsonNode CountryReply(std::initializer_list<int> ids, const char* name = "DE") {
    core::JsonNode messages = core::JsonNode::array();
    for (int id : ids)
        messages.push_back(
            {{"messageId", id}, {"message", "m" + std::to_string(id)}, {"id", 9}, {"nickName", "Nine"}});
    return {{"ban", 0},
            {"messages", {{"country", {{"name", name}, {"code", "de"}, {"messages", messages}}}}}};
}

class ChatWindowTest : public ::testing::Test {
protected:
    engine::ClientStates device;
    // Refers to `device`, so it must be declared after it. The engine comes after both and is
    // therefore destroyed while the scope is still in place.
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::Template messageItem{"Message", MESSAGE_ITEM};
    ChatController* window = nullptr;
    ChatManager* manager = nullptr;

    void SetUp() override {
        // The messages and requests in these tests come from other player ids, such as 9 and 11.
        ProfileInfo::profileId = 1;
        // Binds one page factory under an id. They all give back a ChatPage, but each adds its own
        // component to the object, so the id decides which kind of page is made.
        auto bindPage = [&](auto make, const std::string& id) {
            container.BindInstance(std::make_unique<ChatPage::Factory>(container, make), id);
        };
        bindPage([](engine::GameObject& o) -> ChatPage* { return o.AddComponent<ChatPage>(); }, "");
        bindPage([](engine::GameObject& o) -> ChatPage* { return o.AddComponent<ClanChatPage>(); },
                 "ClanChatPage");
        bindPage([](engine::GameObject& o) -> ChatPage* { return o.AddComponent<FriendsChatPage>(); },
                 "FriendsChatPage");
        bindPage([](engine::GameObject& o) -> ChatPage* { return o.AddComponent<FriendChatPage>(); },
                 "FriendChatPage");
        container.BindInstance(std::make_unique<ChatItem::Factory>(container));
        auto* object = engine::GameObject::Create("Chat");
        window = object->AddComponent<ChatController>();
        window->chatMessagePrefab = engine::Ref<engine::Template>(&messageItem);
        window->scrollArea = engine::Ref<engine::ui::ScrollArea>(
            engine::GameObject::Create("Area", object->transform())->AddComponent<engine::ui::ScrollArea>());
        // Bound before the manager is injected further down, so that the container can already
        // supply the window by then.
        container.BindInstance(window);
        container.Inject(*window);
        auto* transport = engine::GameObject::Create("ChatManager");
        // The manager is added and injected while its object is inactive, so that its fields are
        // filled before activation wakes it.
        transport->SetActive(false);
        manager = transport->AddComponent<ChatManager>();
        container.BindInstance(manager);
        container.Inject(*manager);
        transport->SetActive(true);
    }

    // Reads the ids in the order of the page's layout. The room must have a page and each of its
    // items must be a message: neither is checked, and an item of another kind would be a null
    // dereference.
    std::vector<int32_t> ShownIds(ChatRoom room) const {
        std::vector<int32_t> ids;
        for (const auto& item : window->PageOf(room)->containerSizer->items())
            ids.push_back(item.layout->GetComponent<ChatItemMessage>()->MessageOf().Id());
        return ids;
    }
};

TEST_F(ChatWindowTest, MessagesAreMergedByThePagesLastId) {
    window->ChatDataReceived(CountryReply({5, 6}), ChatRoom::Country);
    ASSERT_NE(window->PageOf(ChatRoom::Country), nullptr);
    EXPECT_EQ(window->CurrentChatPage(), window->PageOf(ChatRoom::Country));
    EXPECT_EQ(window->PageOf(ChatRoom::Country)->gameObject()->name(), "Content_Country");
    // Marks 5 and 6 as already seen, so the next reply of 5, 6 and 7 adds 7 alone.
    window->PageOf(ChatRoom::Country)->lastId = 6;
    window->ChatDataReceived(CountryReply({5, 6, 7}), ChatRoom::Country);
    EXPECT_EQ(ShownIds(ChatRoom::Country), (std::vector<int32_t>{7, 6, 5})) << "newest first, each once";
    EXPECT_EQ(window->PageOf(ChatRoom::Country)->lastId, 7);
    // The transcript takes the newest two but lists the older one first, the reverse of the order
    // on the page.
    EXPECT_EQ(window->Transcript(ChatRoom::Country, 2), "Nine: m6\nNine: m7");

    // A reply of another shape is dropped and the page keeps what it shows.
    window->ChatDataReceived(Parse(R"({"messages": [1, 2]})"), ChatRoom::Country);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "is not the chat's reply")) << log.Text();
    EXPECT_EQ(ShownIds(ChatRoom::Country).size(), 3u);
}

TEST_F(ChatWindowTest, AnUnknownCountryGetsNoPageAndAPageKeepsItsNewestHundred) {
    window->ChatDataReceived(CountryReply({1}, ChatController::UNKNOWN_AREA_NAME), ChatRoom::Country);
    EXPECT_EQ(window->PageOf(ChatRoom::Country), nullptr);
    window->ChatDataReceived(CountryReply({1}), ChatRoom::Country);
    ChatPage* page = window->PageOf(ChatRoom::Country);
    ASSERT_NE(page, nullptr);
    // With id 1 already shown, ids 2 to 101 bring 101 messages in all, one more than a page keeps.
    // They come one to a reply, so the limit is checked after each.
    for (int id = 2; id <= 101; ++id) {
        window->ChatDataReceived(CountryReply({id}), ChatRoom::Country);
        ASSERT_LE(page->ItemCount(), 100);
    }
    const std::vector<int32_t> ids = ShownIds(ChatRoom::Country);
    // From 101 down to 2 makes a hundred ids; only id 1 has been dropped.
    EXPECT_EQ(ids.front(), 101);
    EXPECT_EQ(ids.back(), 2) << "the oldest went first";
}

TEST_F(ChatWindowTest, TheLoadPayloadNamesEachRoomWithItsLastId) {
    EXPECT_EQ(manager->LoadPayload({}), R"({"country":{"lastMessageId":0},"friends":{"lastMessageId":0}})")
        << "no clan, no private page";
    window->ChatDataReceived(CountryReply({4}), ChatRoom::Country);
    // The 4 comes from the reply itself: the page's last id is not set by hand here.
    EXPECT_EQ(manager->LoadPayload({ChatRoom::Country}), R"({"country":{"lastMessageId":4}})");
    window->OpenChatWithFriend(HV::Models::Player(7, "Seven"));
    window->PageOf(ChatRoom::Friend)->lastId = 12;
    // While a private page exists, the friends entry carries that page's last id and the friend's
    // player id, 7, in place of the plain 0 above.
    EXPECT_EQ(manager->LoadPayload({ChatRoom::Friends}), R"({"friends":{"lastMessageId":12,"playerId":7}})");
    // The friends page has no route to send to, so a caller has to check for null.
    EXPECT_EQ(ChatManager::SendMessageRoute(ChatRoom::Friends), nullptr);
    EXPECT_STREQ(ChatManager::SendMessageRoute(ChatRoom::Clan), "/chat/setClanMessage");
    EXPECT_EQ(ChatManager::CountText(3, false), "3");
    EXPECT_EQ(ChatManager::CountText(0, false), "");
    // A count above zero wins over the new platoon mark; "!" appears only when the count is zero.
    EXPECT_EQ(ChatManager::CountText(3, true), "3");
    EXPECT_EQ(ChatManager::CountText(0, true), "!");
}

TEST_F(ChatWindowTest, AClanReplysRequestsAreCountedForTheIndicators) {
    std::vector<std::string> button, clanTab;
    // The events are static while the vectors are locals captured by reference, so both
    // connections have to end before the test does.
    engine::Connection a =
        ChatManager::ChatButtonIndicatorUpdated().Subscribe([&](std::string t) { button.push_back(t); });
    engine::Connection b =
        ChatManager::ClanTabIndicatorUpdated().Subscribe([&](std::string t) { clanTab.push_back(t); });
    const core::JsonNode reply = Parse(R"({"name": "Reef", "messages": [],
        "requests": [{"requestId": 3, "id": 11}, {"requestId": 4, "id": 12}]})");
    manager->ChatDataLoaded(reply, ChatRoom::Clan);
    // The same reply again: the count is replaced by 2, not raised to 4, and both events fire a
    // second time.
    manager->ChatDataLoaded(reply, ChatRoom::Clan);
    EXPECT_EQ(window->ClanRequests(), 2) << "every request of the reply counts, also those shown";
    EXPECT_EQ(ChatManager::CachedRequestsNumber(), 2);
    EXPECT_EQ(button, (std::vector<std::string>{"2", "2"}));
    EXPECT_EQ(clanTab, (std::vector<std::string>{"2", "2"}));
    manager->ChatDataLoaded(Parse(R"({"name": "Reef", "messages": [], "requests": []})"), ChatRoom::Clan);
    EXPECT_EQ(button.back(), "") << "no requests and no new platoon: an empty text";
    a.Disconnect();
    b.Disconnect();
}

// A friend's own platoon lights "!" on the button where no request counts, until the friends page is seen.
TEST_F(ChatWindowTest, AFriendsNewPlatoonMarksTheButtonUntilTheFriendsPageIsSeen) {
    // Platoon ids seen earlier are stored in the preferences; a stored 77 for player 1042 would
    // make the platoon below count as known.
    engine::PlayerPrefs::DeleteAll();
    engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    auto* platoons =
        engine::GameObject::Create("PlatoonsController")->AddComponent<HV::Platoons::PlatoonsController>();
    container.BindInstance(platoons);
    container.BindSingle<MyNewPlatoonsHandler>();
    // SetUp injected the window before the platoon handler was bound, so it is injected once more.
    container.Inject(*window);
    manager->myNewPlatoonsHandler = container.Resolve<MyNewPlatoonsHandler>();
    // Platoon 77 belongs to player 1042, the same id as the friend put into the room below. The
    // list is filled before the event is sent, so that whoever handles the event finds it.
    ProfileInfo::myPlatoonsObjectList =
        core::JsonNode::array({{{"id", 77}, {"mapName", "scnb_dr_map_02"}, {"player", {{"id", 1042}}}}});
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    std::vector<std::string> button;
    engine::Connection a =
        ChatManager::ChatButtonIndicatorUpdated().Subscribe([&](std::string t) { button.push_back(t); });
    HV::Models::FriendsRoom room{JsonPrefs("{}")};
    room.Messages.emplace_back(HV::Models::Player(1042, "Pike"), 1);
    manager->myNewPlatoonsHandler->CheckNewPlatoons(&room);

    // This reply has no requests, so a mark on the button can come only from the platoon.
    const core::JsonNode clanReply = Parse(R"({"name": "Reef", "messages": [], "requests": []})");
    manager->ChatDataLoaded(clanReply, ChatRoom::Clan);
    EXPECT_EQ(button.back(), "!");
    window->InitFriendsRoom();
    window->ChatDataReceived(CountryReply({1}), ChatRoom::Country);
    window->ChangeRoom(ChatRoom::Friends);
    EXPECT_FALSE(manager->myNewPlatoonsHandler->IsNewPlatoon()) << "the friends page is seen";
    // Seeing the page stores the owner's id with the platoon's id, and so the same platoon is not
    // new any more.
    EXPECT_EQ(engine::PlayerPrefs::GetString(MyNewPlatoonsHandler::LAST_PLATOON_IDS_PREFS_KEY),
              "{\"1042\":77}");
    // The same reply as before now gives an empty text, which shows that the mark went with the
    // visit and not with the reply.
    manager->ChatDataLoaded(clanReply, ChatRoom::Clan);
    EXPECT_EQ(button.back(), "");
    a.Disconnect();
    // The dispatcher was made by this test and not by the fixture, so the test has to reset it.
    Dispatcher::ResetForTests();
}

// A tap that ends a swipe of the hangar's right-hand column does not open the chat.
TEST_F(ChatWindowTest, TheButtonOpensTheChatUnlessTheRightPanelIsSwiped) {
    bool swiping = true;
    // A static hook that captures a local by reference; it is cleared on the last line, since a
    // later call would reach a variable that no longer exists.
    ChatManager::rightPanelSwiping = [&] { return swiping; };
    // Hidden first, because an object starts active and the opening could not be seen otherwise.
    window->gameObject()->SetActive(false);
    manager->OnChatButtonClicked();
    EXPECT_FALSE(window->gameObject()->activeSelf());
    swiping = false;
    manager->OnChatButtonClicked();
    EXPECT_TRUE(window->gameObject()->activeSelf());
    ChatManager::rightPanelSwiping = nullptr;
}

// The friends' tab lies in the window from the start, hidden with it and not yet awake: it joins the strip
// with the friends page, and while a friend's private page shows (which has no tab) it names the friend.
TEST_F(ChatWindowTest, TheFriendsTabJoinsTheStripAndNamesTheFriendOfAPrivatePage) {
    engine::GameObject* holder = engine::GameObject::Create("Window");
    // Inactive before any child is added, so nothing beneath it wakes until the holder is
    // activated later in the test.
    holder->SetActive(false);
    engine::GameObject* tabs = engine::GameObject::Create("Tabs", holder->transform());
    auto* group = tabs->AddComponent<engine::ui::ToggleButtonGroup>();
    auto* strip = tabs->AddComponent<TabControl>();
    strip->toggleButtonGroup = engine::Ref<engine::ui::ToggleButtonGroup>(group);
    strip->tabsContainer = engine::Ref<engine::ui::LayoutContainer>(
        engine::GameObject::Create("Strip", tabs->transform())->AddComponent<engine::ui::LayoutContainer>());
    engine::GameObject* friends = engine::GameObject::Create("Friends", strip->tabsContainer->transform());
    friends->AddComponent<engine::ui::Layout>()->SetBounds({-80, -22}, {80, 22});
    auto* tab = friends->AddComponent<FriendsTab>();
    tab->toggleButton =
        engine::Ref<engine::ui::ToggleButton>(friends->AddComponent<engine::ui::ToggleButton>());
    auto* caption =
        engine::GameObject::Create("lbl", friends->transform())->AddComponent<engine::ui::Label>();
    tab->labels.emplace_back(caption);
    window->tabControl = engine::Ref<TabControl>(strip);
    window->friendsTab = engine::Ref<FriendsTab>(tab);

    // Joins a tab that has not woken: the strip finds it by its key, which the tab's constructor
    // sets.
    window->InitFriendsRoom();
    EXPECT_EQ(strip->FindTab(TabKey::Of(ChatRoom::Friends)), tab);
    ASSERT_EQ(strip->tabsContainer->items().size(), 1u) << "the tab takes its place in the row";
    EXPECT_EQ(strip->tabsContainer->items()[0].layout.get(), friends->GetComponent<engine::ui::Layout>());
    // A second call must not add the tab to the row again.
    window->InitFriendsRoom();
    EXPECT_EQ(strip->tabsContainer->items().size(), 1u) << "once";

    holder->SetActive(true);
    window->ChatDataReceived(CountryReply({1}), ChatRoom::Country);
    window->OpenChatWithFriend(HV::Models::Player(7, "Seven"));
    EXPECT_EQ(window->CurrentChatPage(), window->PageOf(ChatRoom::Friend));
    EXPECT_EQ(caption->text(), "Seven");
    // The country tab was selected until now; an index of -1 means that it was released although
    // no other tab took its place.
    EXPECT_EQ(group->selectedIndex(), -1) << "no tab stays selected";
    window->ChangeRoom(ChatRoom::Country);
    EXPECT_EQ(caption->text(), Localizer::GetText("lblStatsFriends")) << "the tab's own caption again";
}

TEST_F(ChatWindowTest, NothingIsSentFromTheFriendsPageOrWithoutText) {
    auto* input = engine::GameObject::Create("Input")->AddComponent<engine::ui::TextInput>();
    window->messageInput = engine::Ref<engine::ui::TextInput>(input);
    window->InitFriendsRoom();
    // The friends page has to be the current one, for the page decides here that the text "hello"
    // is not sent.
    window->ChangeRoom(ChatRoom::Friends);
    input->SetText("hello");
    window->SendChatMessage();
    EXPECT_EQ(manager->Sent(), 0);
    EXPECT_EQ(input->text(), "hello") << "the input keeps its text";

    window->ChatDataReceived(CountryReply({1}), ChatRoom::Country);
    window->ChangeRoom(ChatRoom::Country);
    // The "hello" kept from above is removed, so that the nickname stands alone in the input.
    input->SetText({});
    window->InsertNickName("Nine");
    EXPECT_EQ(input->text(), "Nine, ");
    EXPECT_FALSE(window->SendEnabled()) << "a nickname alone does not enable sending";
    // Text after the "Nine, " prefix, here "hi", is what enables sending.
    input->SetText("Nine, hi");
    window->OnMessageChanged();
    EXPECT_TRUE(window->SendEnabled());
    // The limit depends on which game is running, so the expected value is chosen by the same
    // condition.
    EXPECT_EQ(window->MaxInputLength(), GameData::IsGame(Game::DeepReign)
                                            ? ChatController::MAX_MESSAGE_LENGTH_NAVAL
                                            : ChatController::MAX_MESSAGE_LENGTH);
}

}  // namespace
