/*
 * Checks the leaderboard row menus from the click to its effect: where the menu opens, which
 * entries it offers, and what a join request sends and shows. Most tests build a menu with named
 * entries, open it on a made-up row and compare the visible entries or the position. The join
 * tests add a local game server and an automatic answer to the question box. Further tests cover
 * the clan search URL and the button that opens the leaderboard page. Profile and option values
 * are static, so the base fixture resets them around each test.
 */
#include "game/scores/ScoresMenuBehaviour.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/chat/ClansManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/data/Clan.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/StandInServerForTests.h"
#include "game/scores/ScoresButton.h"
#include "game/scores/ScoresItem.h"
#include "game/social/FriendsManager.h"
#include "game/ui/ContextMenu.h"
#include "game/ui/ContextMenuForTests.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::GameObject;

core::JsonNode Parse(const char* text) {
    core::JsonNode node;
    std::string error;
    // A non-fatal check, because the fatal ones can't be used in a function that returns a value.
    // Bad text marks the test as failed and the node is still returned.
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

using testing_support::MakeMenu;

std::vector<std::string> Shown(const MenuBehaviour& menu) {
    return testing_support::ShownEntries(menu);
}

// The x of 40 is fixed, and the position test expects the menu to keep it.
engine::ui::UIItem* ClickItemAt(float y) {
    GameObject* row = GameObject::Create("Row");
    row->transform()->SetPosition({40, y, 0});
    return row->AddComponent<engine::ui::UIItem>();
}

// The common preparation sits in the constructor and destructor rather than in SetUp and TearDown.
// ClanJoinRequestTest overrides those two without calling the base, and still gets the resets and
// the dispatcher.
class ScoresMenuBehaviourTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;

    ScoresMenuBehaviourTest() {
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    }
    // Runs after the TearDown of a derived fixture and after its members are gone, so the local
    // server has been destroyed by the time the profile is reset.
    ~ScoresMenuBehaviourTest() override {
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        Dispatcher::ResetForTests();
    }
};

// The menu opens at the clicked row and is moved back inside the visible scroll area when it would leave it.
TEST_F(ScoresMenuBehaviourTest, TheMenuOpensAtTheRowAndStaysInsideTheScrollArea) {
    auto* menu = MakeMenu<ScoresMenuBehaviourClan>({"ClanInfo", "ClanJoin"});
    auto* area = GameObject::Create("Area")->AddComponent<engine::ui::Layout>();
    // The visible area reaches from -100 to 100 in height.
    area->SetBounds({-200, -100}, {200, 100});
    menu->SetScrollArea(area);
    struct Case {
        const char* where;
        float rowY;
        float menuY;
    };
    // The menu is 150 high and hangs from its origin.
    for (const Case& c :
         {Case{"below the bottom", -20, 50}, Case{"above the top", 150, 100}, Case{"inside", 90, 90}}) {
        // At -20 the menu would span -170 to -20, so its origin rises to -100 + 150 = 50. At 150
        // it would span 0 to 150 and drops to the top edge at 100. At 90 it spans -60 to 90 and
        // stays.
        menu->SetContextMenuPosition(ClickItemAt(c.rowY), nullptr);
        const engine::Vector3 at = menu->contextMenu->transform()->position();
        EXPECT_FLOAT_EQ(at.y, c.menuY) << c.where;
        EXPECT_FLOAT_EQ(at.x, 40) << c.where;
    }
    // A missing clicked item ends the call with a log line before the menu is moved.
    menu->SetContextMenuPosition(nullptr, nullptr);
    EXPECT_TRUE(log.Contains("SetContextMenuPosition(). Some Parameters are null!"));
}

// The friend entries follow the friend list's status of the row's player.
TEST_F(ScoresMenuBehaviourTest, TheFriendEntriesFollowTheFriendList) {
    // Makes player 1 the local player, whose own row must not offer friendship.
    ProfileInfo::profileId = 1;
    auto* friends = GameObject::Create("Friends")->AddComponent<FriendsManager>();
    auto* menu = MakeMenu<ScoresMenuBehaviourPlayer>({"PlayerInfo", "AddToFriends", "RemoveFromFriends"});
    menu->friendsManager = friends;
    // The expected lists follow the order of the names given to MakeMenu. The table below holds
    // references to them, so they are named locals that outlive it.
    const std::vector<std::string> info{"PlayerInfo"};
    const std::vector<std::string> add{"PlayerInfo", "AddToFriends"};
    const std::vector<std::string> remove{"PlayerInfo", "RemoveFromFriends"};
    // Without a friend list the status of player 7 is unknown, so neither adding nor removing is
    // offered.
    menu->ShowContextMenu(ClickItemAt(0), nullptr, HV::Models::Player(7, "Wahoo"));
    EXPECT_EQ(Shown(*menu), info) << "before a list was taken";

    // Player 7 is left out on purpose, to stand for somebody who is not on the list. Player 1 is
    // on it, to show that being the local player outweighs the status.
    friends->SetFriendsScoresData(Parse(R"([{"id": 1, "status": 1}, {"id": 10, "status": 0},
        {"id": 11, "status": 1}, {"id": 12, "status": 2}, {"id": 13, "status": 3}])"));
    struct Case {
        int32_t id;
        const std::vector<std::string>& entries;
    };
    // Statuses 0, 1 and 2 offer removal; status 3 and a player not on the list offer adding. One
    // menu goes through all cases, so an entry left over from the previous row would show up here.
    for (const Case& c :
         {Case{1, info}, Case{7, add}, Case{10, remove}, Case{11, remove}, Case{12, remove}, Case{13, add}}) {
        menu->ShowContextMenu(ClickItemAt(0), nullptr, HV::Models::Player(c.id, "Row"));
        EXPECT_EQ(Shown(*menu), c.entries) << "player " << c.id;
        EXPECT_TRUE(menu->contextMenu->wrapper->activeSelf());
    }
}

// The join entry needs a player in no clan, at the account level, and a clan with room.
TEST_F(ScoresMenuBehaviourTest, TheJoinEntryNeedsNoClanTheAccountLevelAndRoom) {
    auto* menu = MakeMenu<ScoresMenuBehaviourClan>({"ClanInfo", "ClanJoin"});
    // The player's own clan has a different id from the clicked one, so the refusal comes from
    // being in a clan at all.
    HV::Models::Clan own;
    own.id = 3;
    struct Case {
        bool inClan;
        int32_t members;
        int32_t level;
        bool join;
    };
    // From the accepted case of 9 members at level 4, the next two cases change one value each:
    // level 3 is too low, and 10 members fill the clan. The last has room and a high level, so
    // membership alone hides the entry.
    for (const Case& c : {Case{false, 9, 4, true}, Case{false, 9, 3, false}, Case{false, 10, 4, false},
                          Case{true, 5, 20, false}}) {
        // Set for each case, since nullopt has to clear the clan of an earlier one.
        ProfileInfo::SetClan(c.inClan ? std::optional<HV::Models::Clan>(own) : std::nullopt);
        ProfileInfo::level = c.level;
        HV::Models::Clan clan;
        clan.id = 1000100;
        clan.membersCount = c.members;
        menu->ShowContextMenu(ClickItemAt(0), nullptr, clan);
        const std::vector<std::string> expected =
            c.join ? std::vector<std::string>{"ClanInfo", "ClanJoin"} : std::vector<std::string>{"ClanInfo"};
        EXPECT_EQ(Shown(*menu), expected) << c.members << " members, level " << c.level;
    }
}

// A row's click opens its menu for the row's player; the create-clan row opens the clan search.
TEST_F(ScoresMenuBehaviourTest, RowClicksOpenTheirMenus) {
    auto* menu = MakeMenu<ScoresMenuBehaviourPlayer>({"PlayerInfo"});
    GameObject* object = GameObject::Create("Row");
    // The object stays inactive until both components are on it, so the row finds its UIItem when
    // it wakes.
    object->SetActive(false);
    object->AddComponent<engine::ui::UIItem>();
    auto* row = object->AddComponent<ScoresItemPlayer>();
    object->SetActive(true);
    row->Init(HV::Models::Player(9, "Marlin"), 4, "", menu);
    // Proves that the menu was closed before, so the check after the click can't pass on an
    // already open one.
    ASSERT_FALSE(menu->contextMenu->wrapper->activeSelf());
    ASSERT_TRUE(row->UiItem()->Click());
    EXPECT_TRUE(menu->contextMenu->wrapper->activeSelf());
    ASSERT_TRUE(menu->ScoresPlayer().has_value());
    EXPECT_EQ(menu->ScoresPlayer()->Id(), 9);

    // Clears the record of opened URLs, so the single entry expected below comes from this click.
    engine::Application::ResetForTests();
    GameObject::Create("Clans")->AddComponent<ClansManager>();
    GameObject* create = GameObject::Create("CreateClan");
    create->SetActive(false);
    create->AddComponent<engine::ui::UIItem>();
    create->AddComponent<ScoresItemCreateClan>();
    create->SetActive(true);
    Http::Manager::ResetForTests();
    // No server has to listen there: the test looks at the URL that was opened and not at an
    // answer.
    Http::Manager::SetCurrentServer("http://127.0.0.1:1");
    create->GetComponent<engine::ui::UIItem>()->Click();
    ASSERT_EQ(engine::Application::OpenedURLs().size(), 1u);
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test. What follows "token=" is left open.
    EXPECT_EQ(
        engine::Application::OpenedURLs()[0].rfind("http://127.0.0.1:1/public/profile/searchClans?token=", 0),
        0u)
        << engine::Application::OpenedURLs()[0];
    Http::Manager::ResetForTests();
}

TEST(ClansManagerTest, AClanNameStaysOnePathSegment) {
    HV::Models::Clan clan;
    // The space becomes %20 and the slash %2F. An unescaped slash would split the name into two
    // path segments, "Reef Wardens" and "2".
    clan.name = "Reef Wardens/2";
    EXPECT_EQ(ClansManager::ParticularClanRoute(clan), "/public/profile/searchClans/Reef%20Wardens%2F2");
}

// The join request goes to the server only from the profile's join level on, and says so.
class ClanJoinRequestTest : public ScoresMenuBehaviourTest {
protected:
    engine::testing::TempFolder data{"clan-join-test"};
    gameserver::LocalServer server;
    engine::di::Container container;

    // The files are written before the server starts, because Start is given their folder. The
    // HTTP manager is made first, and UseServer follows once the server runs.
    void SetUp() override {
        testing_support::MakeHttpManager(container);
        std::filesystem::create_directories(data.path());
        std::ofstream(data.path() / "options.json") << "{}";
        std::ofstream(data.path() / gameserver::GameServer::startProfileFileName)
            << R"({"Experience": 20000, "NickName": "Captain"})";
        // Seeds the clan that Join asks for; the id 1000100 has to agree here, in Join and in
        // Sent.
        std::ofstream(data.path() / gameserver::GameServer::boardSeedFileName)
            << R"({"clans": [{"id": 1000100, "name": "Reef Wardens", "membersCount": 7,
                              "scores": {"day": 1, "week": 2, "allTime": 3}}]})";
        std::string error;
        ASSERT_TRUE(server.Start({.optionsFile = data.path() / "options.json",
                                  .dataDir = data.path(),
                                  .clock = [] { return std::int64_t{1'700'000'000}; }},
                                 error))
            << error;
        testing_support::UseServer(server);
        testing_support::MakeMessageBox();
        // Answers the join question without a click. The setting is static, so TearDown puts it
        // back to Uncertain.
        MessageBox::automaticAnswer = MessageBox::Answer::Yes;
        t.Tick();
    }
    void TearDown() override {
        MessageBox::automaticAnswer = MessageBox::Answer::Uncertain;
        Http::Manager::ResetForTests();
    }
    // Counts the requests that match both the route and the clan id. The server keeps what it
    // received, so the number grows over the calls of Join within one test.
    std::size_t Sent() const {
        std::size_t sent = 0;
        for (const gameserver::ReceivedRequest& request : server.Server()->Received())
            sent += request.path == "/player/addClanRequest" &&
                    request.body.find("clanId=1000100") != std::string::npos;
        return sent;
    }
    // The messages shown while the request runs its course, by their kind and text.
    std::vector<std::string> Join(int32_t level) {
        ProfileInfo::level = level;
        auto* menu = MakeMenu<ScoresMenuBehaviourClan>({"ClanInfo", "ClanJoin"});
        HV::Models::Clan clan;
        clan.id = 1000100;
        clan.name = "Reef Wardens";
        // Opening the menu stores the clan; without it OnClanApplyToJoin would return before
        // asking anything.
        menu->ShowContextMenu(ClickItemAt(0), nullptr, clan);
        menu->OnClanApplyToJoin();
        std::vector<std::string> texts;
        // The server answers on its own thread: long enough in real time for the answer and its notice.
        for (int i = 0; i < 400; ++i) {
            // 400 rounds of at least 2 milliseconds give the server's thread 0.8 seconds or more.
            // The loop doesn't stop early, so a message that comes unexpectedly late is collected
            // too.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Without loaded texts both localised messages are empty: the kind tells them apart.
            if (const MessageBox::Data* shown = MessageBox::Instance()->data()) {
                const std::string seen =
                    (shown->type == MessageBox::Type::Question ? "question: " : "notice: ") + shown->text;
                // A box stays up for many rounds, so a text equal to the last one is taken as the
                // same message and recorded once.
                if (texts.empty() || texts.back() != seen)
                    texts.push_back(seen);
            }
            // The tick follows the look at the box, so the first sample shows what
            // OnClanApplyToJoin itself left there.
            t.Tick();
        }
        return texts;
    }
};

TEST_F(ClanJoinRequestTest, BelowTheJoinLevelNothingIsSent) {
    // The limit is inclusive: level 5 is below 6 and gets a notice instead of a request, while
    // level 6 passes.
    ProfileInfo::clanJoinMinLevel = 6;
    const std::vector<std::string> below = Join(5);
    EXPECT_EQ(below, (std::vector<std::string>{"question: ", "notice: Min Level is 10"}));
    EXPECT_EQ(Sent(), 0u);

    // The first attempt sent nothing, so the total of 1 belongs to this one.
    const std::vector<std::string> at = Join(6);
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(at, (std::vector<std::string>{"question: ", "notice: "})) << "the notice of the request sent";
}

// The hangar button opens the leaderboard page into the history, without a voice line.
TEST_F(ScoresMenuBehaviourTest, TheScoresButtonOpensTheLeaderboardPage) {
    // These hooks are static and shared with other tests, so their values are saved here and put
    // back at the end.
    const auto savedController = GUIPager::hangarControllerExists.Get();
    const auto savedLogScreen = GUIPager::logScreen.Get();
    const auto savedVisit = GUIPager::reportVisit.Get();
    const auto savedInitialized = HangarPage::isHangarControllerInitialized.Get();
    GUIPager::hangarControllerExists = [] { return false; };
    GUIPager::logScreen = [](const std::string&, const std::string&) {};
    GUIPager::reportVisit = [](const std::string&, const std::string&) {};
    HangarPage::isHangarControllerInitialized = [] { return false; };
    GameObject* pagerObject = GameObject::Create("Pager");
    pagerObject->SetActive(false);
    auto* pager = pagerObject->AddComponent<GUIPager>();
    // The pages are filled in while the pager is inactive, so they are complete when it wakes.
    for (const char* name : {"MainMenu", "ScoresPage"}) {
        GUIPager::Page page;
        page.name = name;
        page.objects.emplace_back(GameObject::Create(name));
        pager->pages.push_back(std::move(page));
    }
    pagerObject->SetActive(true);
    // Starts from another page, so ending on ScoresPage proves that the button switched to it.
    GUIPager::SetActivePage("MainMenu", false, -1);
    t.Tick(3);

    GameObject* button = GameObject::Create("btnScores");
    button->SetActive(false);
    button->AddComponent<engine::ui::UIItem>();
    button->AddComponent<ScoresButton>();
    button->SetActive(true);
    button->GetComponent<engine::ui::UIItem>()->Click();
    t.Tick(3);
    EXPECT_EQ(GUIPager::ActivePageName(), "ScoresPage");
    ASSERT_FALSE(GUIPager::PagesHistory().empty());
    // The newest history entry has to be the one made by the click, with the history flag set and
    // -1 as its voice event.
    EXPECT_EQ(GUIPager::PagesHistory().back().PageName, "ScoresPage");
    EXPECT_TRUE(GUIPager::PagesHistory().back().AddToHistory);
    EXPECT_EQ(GUIPager::PagesHistory().back().VoiceEventId, -1);

    GUIPager::hangarControllerExists = savedController;
    GUIPager::logScreen = savedLogScreen;
    GUIPager::reportVisit = savedVisit;
    HangarPage::isHangarControllerInitialized = savedInitialized;
}

}  // namespace
