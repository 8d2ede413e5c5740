/*
 * Tests the chat menu with a fake chat window in place of the real one. The base fixture builds
 * the friends, the viewer's profile and a chat area of fixed bounds, and its tests open the menu
 * on made-up rows and check the entries, the place and the closing. A derived fixture adds a local
 * server and a message box that answers Yes by itself, so a question leads straight to its
 * request. Profile, options, dispatcher and HTTP manager are static state, which the fixtures
 * reset so that tests do not affect each other.
 */
#include "game/chat/hangar/ChatMenuBehaviour.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/chat/IChatWindow.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/StandInServerForTests.h"
#include "game/social/FriendsManager.h"
#include "game/ui/ContextMenu.h"
#include "game/ui/ContextMenuForTests.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::GameObject;
using testing_support::ShownEntries;

// The entries built into the test menu. The expected lists below keep this order, since they are
// compared as sequences.
const std::vector<std::string> allEntries{"PlayerInfo",      "AddToFriends",  "RemoveFromFriends",
                                          "SendChatMessage", "ChatComplaint", "ChatBan",
                                          "Blacklist"};

// Its fields can be changed in the middle of a test, and the nicknames it is given are recorded
// instead of going into an input line.
class FakeChatWindow : public IChatWindow {
public:
    engine::ui::Layout* area = nullptr;
    engine::ui::ScrollArea* scroll = nullptr;
    bool clanPage = false;
    std::vector<std::string> inserted;

    engine::ui::Layout* ChatScrollAreaUILayout() const override { return area; }
    engine::ui::ScrollArea* ChatScrollArea() const override { return scroll; }
    bool IsClanPageShown() const override { return clanPage; }
    float SpacingBetweenMessages() const override { return 4; }
    void InsertNickName(const std::string& nickName) override { inserted.push_back(nickName); }
};

// The set-up sits in the constructor and not in SetUp, so a derived fixture can write its own
// SetUp without having to call this one.
class ChatMenuBehaviourTest : public ::testing::Test {
protected:
    // Declared first, so the engine exists before the constructor makes its objects and outlives
    // the other members.
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    FakeChatWindow window;
    FriendsManager* friends = nullptr;

    ChatMenuBehaviourTest() {
        // The reset has to come before the viewer's id is set to 1, or it would wipe it.
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        ProfileInfo::profileId = 1;
        friends = GameObject::Create("Friends")->AddComponent<FriendsManager>();
        core::JsonNode rows;
        std::string error;
        // The viewer is player 1 and player 10 is the friend; an id that is not in these rows,
        // such as 7, stands for a stranger.
        EXPECT_TRUE(core::ParseJson(R"([{"id": 1, "status": 1}, {"id": 10, "status": 1}])", rows, error));
        friends->SetFriendsScoresData(rows);
        auto* areaObject = GameObject::Create("ScrollArea");
        window.area = areaObject->AddComponent<engine::ui::Layout>();
        // The area spans -200 to 200 in height, the limits that the placement test measures
        // against.
        window.area->SetBounds({-300, -200}, {300, 200});
        window.scroll = areaObject->AddComponent<engine::ui::ScrollArea>();
    }
    ~ChatMenuBehaviourTest() override {
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        Dispatcher::ResetForTests();
    }

    // Window and friends manager are handed over while the menu is being made, because its Awake
    // already reads the window's layout and scroll area. The tick lets the new menu start before a
    // test uses it.
    ChatMenuBehaviour* Menu() {
        auto* menu =
            testing_support::MakeMenu<ChatMenuBehaviour>(allEntries, [this](ChatMenuBehaviour* made) {
                made->chatController = &window;
                made->friendsManager = friends;
            });
        t.Tick();
        return menu;
    }
    // The row reaches 50 to the side and 20 up and down from its centre, so a name at y 100 has
    // its upper right corner at (50, 120).
    static engine::ui::UIItem* Name(float y) {
        GameObject* row = GameObject::Create("Name");
        row->transform()->SetPosition({0, y, 0});
        row->AddComponent<engine::ui::Layout>()->SetBounds({-50, -20}, {50, 20});
        return row->AddComponent<engine::ui::UIItem>();
    }
    static engine::ui::Layout* LayoutOf(engine::ui::UIItem* item) {
        return item->gameObject()->GetComponent<engine::ui::Layout>();
    }
};

// Who the player is, who looks and what the options allow decide the complaint, ban and blacklist entries.
TEST_F(ChatMenuBehaviourTest, TheEntriesFollowThePlayerTheViewerAndTheOptions) {
    using Privileges = ProfileInfo::PlayerPrivileges;
    // The privilege, level and options describe the viewer, while playerId is the player whose
    // name is clicked. The reason is printed when a case fails.
    struct Case {
        const char* why;
        Privileges privilege;
        int32_t level;
        bool complaints;
        bool clanPage;
        int32_t playerId;
        std::vector<std::string> entries;
    };
    // Levels 9 and 8 lie on either side of the default complaint limit. Level 20 with complaints
    // off shows that the switch counts even for a high level. Id 1 is the viewer's own name, which
    // loses the friend, complaint, ban and blacklist entries.
    const std::vector<Case> cases{
        {"a stranger at the complaint level",
         Privileges::None,
         9,
         true,
         false,
         7,
         {"PlayerInfo", "AddToFriends", "SendChatMessage", "ChatComplaint", "Blacklist"}},
        {"below the complaint level",
         Privileges::None,
         8,
         true,
         false,
         7,
         {"PlayerInfo", "AddToFriends", "SendChatMessage", "Blacklist"}},
        {"complaints off",
         Privileges::None,
         20,
         false,
         false,
         7,
         {"PlayerInfo", "AddToFriends", "SendChatMessage", "Blacklist"}},
        {"a friend",
         Privileges::None,
         9,
         true,
         false,
         10,
         {"PlayerInfo", "RemoveFromFriends", "SendChatMessage", "ChatComplaint", "Blacklist"}},
        {"the own name", Privileges::None, 9, true, false, 1, {"PlayerInfo", "SendChatMessage"}},
        {"a moderator on a stranger",
         Privileges::Moderator,
         9,
         true,
         false,
         7,
         {"PlayerInfo", "AddToFriends", "SendChatMessage", "ChatComplaint", "ChatBan", "Blacklist"}},
        {"a moderator on the own name",
         Privileges::Moderator,
         9,
         true,
         false,
         1,
         {"PlayerInfo", "SendChatMessage"}},
        {"a moderator on the clan page",
         Privileges::Moderator,
         9,
         true,
         true,
         7,
         {"PlayerInfo", "AddToFriends", "SendChatMessage", "ChatComplaint", "ChatBan", "Blacklist"}},
        {"the clan page",
         Privileges::None,
         9,
         true,
         true,
         7,
         {"PlayerInfo", "AddToFriends", "SendChatMessage", "ChatComplaint", "Blacklist"}},
    };
    // One menu serves the whole table, so a case also shows that entries left from the opening
    // before it are hidden or shown anew.
    ChatMenuBehaviour* menu = Menu();
    for (const Case& c : cases) {
        ProfileInfo::SetPlayerPrivilege(static_cast<int32_t>(c.privilege));
        ProfileInfo::level = c.level;
        GameDataOptions::chatIsComplaintsEnabled = c.complaints;
        window.clanPage = c.clanPage;
        engine::ui::UIItem* name = Name(0);
        menu->ShowContextMenu(name, LayoutOf(name), HV::Models::Player(c.playerId, "Wahoo"));
        EXPECT_EQ(ShownEntries(*menu), c.entries) << c.why;
    }
    EXPECT_TRUE(log.Contains("[ChatMenu] The chat menu of Wahoo offers PlayerInfo"));
}

// In the naval title the menu hangs 128 to the right of the name's upper corner; one that would reach below
// the chat area opens upwards; scrolling the list closes it; addressing puts the nickname in the input line.
TEST_F(ChatMenuBehaviourTest, TheMenuOpensBesideTheNameInsideTheChatAreaAndClosesOnScroll) {
    ChatMenuBehaviour* menu = Menu();
    engine::ui::UIItem* high = Name(100);
    menu->ShowContextMenu(high, LayoutOf(high), HV::Models::Player(7, "Wahoo"));
    engine::Vector3 at = menu->contextMenu->transform()->position();
    // The name's right edge is at 50 and the title's offset adds 128, which makes 178. The offset
    // has no height, so the menu's top is level with the name's top at 100 + 20.
    EXPECT_FLOAT_EQ(at.x, 50 + 128);
    EXPECT_FLOAT_EQ(at.y, 120);
    EXPECT_GT(menu->sprBgRenderer->scale().y, 0);

    // This name's top is at -130, only 70 above the area's lower edge, so a menu that hangs down
    // from it would leave the area.
    engine::ui::UIItem* low = Name(-150);
    menu->ShowContextMenu(low, LayoutOf(low), HV::Models::Player(7, "Wahoo"));
    at = menu->contextMenu->transform()->position();
    // A negative height scale is how the background is turned over when the menu opens upwards.
    EXPECT_LT(menu->sprBgRenderer->scale().y, 0) << "flipped upwards";
    EXPECT_GE(menu->sprBgRenderer->WorldBounds().min().y, -200) << "inside the chat area";
    EXPECT_TRUE(menu->contextMenu->wrapper->activeSelf());

    // The content has to be longer than the visible part, 1000 against 400, for the list to have
    // something to scroll. Setting the value then moves it and raises the scroll event.
    window.scroll->SetContentLength(1000);
    window.scroll->SetVisibleAreaLength(400);
    window.scroll->SetValue(0.5F);
    EXPECT_FALSE(menu->contextMenu->wrapper->activeSelf()) << "a scroll closes the menu";

    // The scroll has closed the menu, so it is opened again; otherwise the last check would pass
    // without addressing having closed it.
    menu->ShowContextMenu(high, LayoutOf(high), HV::Models::Player(7, "Wahoo"));
    menu->SendChatMessage();
    EXPECT_EQ(window.inserted, (std::vector<std::string>{"Wahoo"}));
    EXPECT_FALSE(menu->contextMenu->wrapper->activeSelf());
}

// The blacklist and ban requests name the player by id; the server's refusal leaves the menu's blacklist
// as it was and shows no notice.
class ChatMenuRequestTest : public ChatMenuBehaviourTest {
protected:
    // Declared before the server, so the folder is removed only after the server that uses it is
    // gone.
    engine::testing::TempFolder data{"chat-menu-test"};
    gameserver::LocalServer server;
    engine::di::Container container;

    void SetUp() override {
        testing_support::MakeHttpManager(container);
        std::filesystem::create_directories(data.path());
        // The options file must exist before the server starts, as its path is handed over there.
        // An empty object is enough for these requests.
        std::ofstream(data.path() / "options.json") << "{}";
        std::string error;
        ASSERT_TRUE(
            server.Start({.optionsFile = data.path() / "options.json", .dataDir = data.path()}, error))
            << error;
        testing_support::UseServer(server);
        testing_support::MakeMessageBox();
        // The questions are answered without a click, so calling an entry's handler is enough to
        // send its request.
        MessageBox::automaticAnswer = MessageBox::Answer::Yes;
        t.Tick();
    }
    // The automatic answer is static as well; left at Yes it would answer the questions of later
    // tests.
    void TearDown() override {
        MessageBox::automaticAnswer = MessageBox::Answer::Uncertain;
        Http::Manager::ResetForTests();
    }
};

// Player 99999 is unknown to the server. The menu itself does not check this, so the request
// really goes out and it is the server that refuses it.
TEST_F(ChatMenuRequestTest, ARefusedRequestChangesNothing) {
    ChatMenuBehaviour* menu = Menu();
    engine::ui::UIItem* name = Name(0);
    menu->ShowContextMenu(name, LayoutOf(name), HV::Models::Player(99999, "Ghost"));
    menu->OnChatBlacklist();
    // Waits for the request to arrive with this player's id in its body. That proves it was sent,
    // without which the empty blacklist below would mean nothing.
    ASSERT_TRUE(testing_support::TickUntil(t, [&] {
        for (const gameserver::ReceivedRequest& request : server.Server()->Received())
            if (request.path == "/chat/blacklist/add" &&
                request.body.find("playerId=99999") != std::string::npos)
                return true;
        return false;
    }));
    // At this point the server has the request, but the client may not have handled the refusal
    // yet. These frames give a wrongly run success step the time to show itself.
    for (int i = 0; i < 20; ++i)
        t.Tick();
    EXPECT_TRUE(menu->BlacklistedPlayerIds().empty()) << "the server refuses an unknown player";

    // The menu still holds the same player, so the ban can be asked for without opening it again.
    menu->ChatBanQuestion();
    ASSERT_TRUE(testing_support::TickUntil(t, [&] {
        for (const gameserver::ReceivedRequest& request : server.Server()->Received())
            if (request.path == "/player/chatBan")
                return true;
        return false;
    }));
    for (int i = 0; i < 20; ++i)
        t.Tick();
    // The success step writes this log line just before its notice, so a missing line shows that
    // neither happened.
    EXPECT_FALSE(log.Contains("is banned from the chat")) << "a refused ban shows no notice";
}

}  // namespace
