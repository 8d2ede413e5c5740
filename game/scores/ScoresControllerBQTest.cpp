/*
 * Drives the tabbed leaderboard page in a hand-built scene and checks the pages, tabs, panels and
 * log messages that come of each answer. The fixture wires a controller to its strip, toggle,
 * panels and row templates, records calls to the award hook and counts the event that ends a
 * filling. Five of the tests feed JSON through Apply, which ticks frames until that event arrives,
 * and then read the controller or switch pages with Show. The countdown test sends dispatcher
 * events instead, and the last test instantiates a parsed template. Much of the state involved is
 * static, so the fixture resets it before and after each test.
 */
#include "game/scores/ScoresControllerBQ.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICamera.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/time/Clock.h"
#include "game/data/Clan.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/ScoresBoardsForTests.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresPage.h"
#include "game/scores/WeeklyAwards.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/TabControl.h"

namespace {

using engine::GameObject;
using Location = LeaderboardLocation;
using Span = LeaderboardTimeSpan;

using testing_support::LoadLeagues;

constexpr auto Parse = testing_support::ParseBoards;
constexpr auto Rows = testing_support::BoardRows;
// Row ids run upward from `first`, and a test puts the player on a board by choosing profileId:
// Board(1, 3) includes id 2, while Board(5, 2) holds only 5 and 6.
std::string Board(int first, int count) {
    return R"({"leaderBoard": )" + Rows(first, count) + "}";
}

// The animal title's leaderboard page as its scene holds it: the tab strip with the friends tab, tab
// templates for World, Country and Clans (none for Region), the period toggle and the two right panels.
class ScoresControllerBQTest : public ::testing::Test {
protected:
    // Declared first so that it exists before the constructor creates objects and is destroyed
    // after the other members.
    engine::testing::TestEngine frames;
    ScoresControllerBQ* controller = nullptr;
    TabControl* strip = nullptr;
    engine::ui::ToggleButton* toggle = nullptr;
    FriendsScoresPage* friends = nullptr;
    engine::ui::Anchor* anchor = nullptr;
    engine::ui::UICamera* guiCamera = nullptr;
    // The fixture owns the template and the entries in tabsCollection get only its pointer, so it
    // has to last as long as the controller may make tabs. The "Tab" in toggleButton names the
    // template's own root, which carries the button.
    std::unique_ptr<engine::Template> tabTemplate = engine::Template::Parse("Tab", R"({"name": "Tab",
        "components": [{"type": "ToggleButton"}, {"type": "Layout"}, {"type": "Tab", "fields": {"toggleButton": "Tab"}}]})");
    // Taken by the member initializer, before the constructor body replaces the hook, so the
    // destructor can put back what was there.
    decltype(ScoresController::showWeeklyAwardsInfo)::Function savedInfo =
        ScoresController::showWeeklyAwardsInfo.Get();
    // One entry per call of the award hook, written as area|name|place, with "none" for a missing
    // place.
    std::vector<std::string> opened;
    Dispatcher* runner = nullptr;
    // Counts ScoresHighlightedItemsReady events; Apply compares it before and after to learn that
    // an answer has been worked through.
    int ready = 0;

    ScoresControllerBQTest() {
        GameData::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        // A running week: nothing asks the server for the next end.
        GameDataOptions::weeklyTournamentEndTime =
            static_cast<int64_t>(GameData::CorrectedCurrentTimeStamp()) + 100000;
        ProfileInfo::ResetForTests();
        WeeklyAwardsInfo::ResetForTests();
        LoadLeagues("{}");
        // The hook is static while the lambda captures this fixture, so it must not outlive the
        // test; the destructor restores savedInfo for that reason.
        ScoresController::showWeeklyAwardsInfo = [this](std::optional<int32_t> place, const std::string& area,
                                                        const std::string& name,
                                                        std::optional<HV::Models::League>) {
            opened.push_back(area + "|" + name + "|" + (place ? std::to_string(*place) : "none"));
        };
        guiCamera = GameObject::Create("GuiCamera")->AddComponent<engine::ui::UICamera>();
        GameData::hangarGui = [this] { return GameData::SceneGui{guiCamera, nullptr}; };
        runner = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        Dispatcher::Subscribe(EventId::ScoresHighlightedItemsReady,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo*) { ++ready; }));

        GameObject* page = GameObject::Create("LeaderboardPage");
        // Kept inactive until every reference below is assigned, so that activating it at the end
        // of the constructor finds a fully wired controller.
        page->SetActive(false);
        auto* scroll =
            GameObject::Create("ScrollArea", page->transform())->AddComponent<engine::ui::ScrollArea>();
        scroll->SetVisibleAreaLength(100);
        GameObject* tabs = GameObject::Create("Tabs", page->transform());
        strip = tabs->AddComponent<TabControl>();
        strip->toggleButtonGroup = tabs->AddComponent<engine::ui::ToggleButtonGroup>();
        strip->tabsContainer =
            GameObject::Create("Container", tabs->transform())->AddComponent<engine::ui::LayoutContainer>();
        // Created without a parent. The first test expects it at the front of the strip's
        // container, so putting it there is the controller's work and not the fixture's.
        GameObject* friendsTab = GameObject::Create("FriendsTab");
        friendsTab->AddComponent<engine::ui::Layout>();
        auto* friendsTabScript = friendsTab->AddComponent<Tab>();
        friendsTabScript->toggleButton = friendsTab->AddComponent<engine::ui::ToggleButton>();
        toggle = GameObject::Create("TimeSpan", page->transform())->AddComponent<engine::ui::ToggleButton>();
        GameObject* weekly = GameObject::Create("WeeklyAwardInfo", page->transform());
        GameObject* placeLabel = GameObject::Create("lblPlace", weekly->transform());
        placeLabel->AddComponent<engine::ui::Label>();
        auto* weeklyLabel = placeLabel->AddComponent<LabelLocalizationAgent>();
        GameObject* plain = GameObject::Create("PlainRightPanel", page->transform());
        GameObject* corner = GameObject::Create("Corner", page->transform());
        // Inactive and without a camera, which is the state the first test needs to see the
        // controller hand it the interface camera.
        corner->SetActive(false);
        anchor = corner->AddComponent<engine::ui::Anchor>();
        GameObject* templates = GameObject::Create("Templates", page->transform());
        templates->SetActive(false);
        friends = GameObject::Create("Friends", scroll->transform())->AddComponent<FriendsScoresPage>();

        controller = page->AddComponent<ScoresControllerBQ>();
        controller->scrollableArea = scroll;
        controller->tabControl = strip;
        controller->friendsTab = friendsTabScript;
        controller->timeSpanToggleButton = toggle;
        controller->friendsScores = friends;
        controller->weeklyAwardInfoPanel.panel = weekly;
        controller->weeklyAwardInfoPanel.label = weeklyLabel;
        controller->plainRightPanel = plain;
        controller->playerItemPrefab =
            testing_support::MakeRowTemplate<ScoresItemPlayer>(templates, "PlayerRow");
        controller->clanItemPrefab = testing_support::MakeRowTemplate<ScoresItemClan>(templates, "ClanRow");
        controller->scoresItemLeagueHeader =
            testing_support::MakeRowTemplate<ScoresItemLeagueHeader>(templates, "LeagueHeader");
        for (Location location : {Location::World, Location::Country, Location::Clans})
            controller->tabsCollection.push_back({location, tabTemplate.get()});
        // An entry with no template is a different case from a working tab: it lets a Region board
        // arrive for which no tab can be made.
        controller->tabsCollection.push_back({Location::Region, nullptr});
        // The friends page is a separate component with its own references, so it needs the row
        // template and the scroll area given to it as well as to the controller.
        friends->scoresItemPrefab = controller->playerItemPrefab.get();
        friends->scrollArea = scroll;
        // Activation comes last, and one tick follows so that the tests begin with a page that has
        // had its first frame.
        page->SetActive(true);
        frames.Tick();
    }
    ~ScoresControllerBQTest() override {
        GameDataOptions::ResetOptionsForTests();
        LoadLeagues("{}");
        ScoresController::showWeeklyAwardsInfo = savedInfo;
        Dispatcher::ResetForTests();
        WeeklyAwardsInfo::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }

    // Runs one answer to its end. Pages fill a row a frame, so the frames are ticked until the
    // ready event comes, with 500 as the limit that stops a stuck coroutine from hanging the run.
    // The document goes in by value, so the coroutine does not depend on the caller's string. A
    // failed assertion here leaves only Apply; the calling test goes on.
    void Apply(const std::string& document) {
        const int before = ready;
        runner->StartCoroutine(controller->ScoresReceived(Parse(document)));
        for (int i = 0; i < 500 && ready == before; ++i)
            frames.Tick();
        ASSERT_EQ(ready, before + 1) << "the own rows are announced once per answer";
    }
    // Names come in the strip's own order, so comparisons against this list check the order of the
    // tabs as well as their presence.
    std::vector<std::string> TabNames() const {
        std::vector<std::string> names;
        for (const auto& [key, tab] : strip->Tabs())
            names.push_back(key.name);
        return names;
    }
    // The page shown, as "Period/Location", or "none".
    std::string Current() const {
        const ScoresPage* page = controller->CurrentPage();
        return page ? engine::EnumName(page->period) + "/" + engine::EnumName(page->location) : "none";
    }
    // The toggle is set before the tab because the period shown is taken from the toggle's state.
    // Changing it may first switch the page of the tab still open; the OnTabChanged call then
    // settles on the wanted one. It calls the controller directly and does not press a tab in the
    // strip.
    void Show(Location location, bool allTime) {
        toggle->SetIsOn(allTime);
        controller->OnTabChanged(location);
    }
};

TEST_F(ScoresControllerBQTest, PeriodsAndAreasReadInAnyCaseAndOthersAreDropped) {
    engine::testing::LogCapture log;
    // Each way of being dropped appears once here: "city" is an unknown area, "day" an unknown
    // period, and the week's country is a known key with a null board. The odd casing of "ALLTIME"
    // and "world" must still match.
    Apply(R"({"ALLTIME": {"world": )" + Board(1, 3) + R"(, "city": )" + Board(10, 2) + R"(},
              "week": {"World": )" +
          Board(1, 2) + R"(, "city": )" + Board(10, 1) + R"(, "country": null},
              "day": {"world": )" +
          Board(1, 1) + "}}");
    const core::JsonNode& data = *controller->ScoresData();
    // The stored document carries the title's own spelling of the keys and has no trace of city,
    // day or the null country.
    EXPECT_EQ(data.dump(), Parse(R"({"AllTime": {"World": )" + Board(1, 3) + R"(}, "Week": {"World": )" +
                                 Board(1, 2) + "}}")
                               .dump());
    ASSERT_NE(controller->Page(Span::AllTime, Location::World), nullptr);
    ASSERT_NE(controller->Page(Span::Week, Location::World), nullptr);
    EXPECT_EQ(controller->Page(Span::Week, Location::World)->PageItems().size(), 2u);
    EXPECT_EQ(controller->Page(Span::Week, Location::Country), nullptr) << "a null board makes no page";
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can't get leaderboard for Week/Country: data is null"));
    // Country gets a tab although its board was null and made no page, so a tab depends on the
    // area being named in the answer and not on a usable board.
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Friends", "World", "Country"})) << "no tab for a city";
    ASSERT_EQ(strip->tabsContainer->items().size(), 3u);
    EXPECT_EQ(strip->tabsContainer->items().front().layout->gameObject()->name(), "FriendsTab");

    // Id 2 is in the all-time rows 1 to 3 but not in the week's rows 5 and 6, so one answer covers
    // both a found and an absent own row.
    ProfileInfo::profileId = 2;
    Apply(R"({"allTime": {"world": )" + Board(1, 3) + R"(}, "week": {"world": )" + Board(5, 2) + "}}");
    const IScoresController::HighlightedItems& own = controller->HighlightedItemByAreaByTime();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own.at("AllTime").at("World"),
              controller->Page(Span::AllTime, Location::World)->HighlightedItem());
    EXPECT_EQ(own.at("AllTime").at("World")->Place(), 2);
    // A board without the own row still has its entry, holding null, so `at` finds the key and
    // readers must check the pointer.
    EXPECT_EQ(own.at("Week").at("World"), nullptr) << "not on the week's board";
    // World came again and was not doubled, and Country stays in the strip although this answer
    // does not mention it.
    EXPECT_EQ(TabNames().size(), 3u) << "a tab is made once";

    // "day" fails as a period; "week" passes but has nothing except an unknown area, so no board
    // remains. Apply still requires the ready event, so an answer with nothing usable must
    // announce itself too.
    Apply(R"({"day": {"world": )" + Board(1, 1) + R"(}, "week": {"city": )" + Board(1, 1) + "}}");
    EXPECT_EQ(controller->ScoresData(), nullptr) << "nothing this title names";
    EXPECT_EQ(anchor->camera(), guiCamera) << "an inactive anchor without a camera gets the interface's";
}

TEST_F(ScoresControllerBQTest, AnAreaWithoutATabTemplateIsLoggedAndItsPageStillFilled) {
    engine::testing::LogCapture log;
    // Two independent failures: Region has a good board but no tab template, while Clans has a
    // template but an object without a leaderBoard list. The first loses only its tab, the second
    // only its page.
    Apply(R"({"week": {"region": )" + Board(1, 4) + R"(, "clans": {"name": "x"}}})");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Missing prefab for Region"));
    ASSERT_NE(controller->Page(Span::Week, Location::Region), nullptr);
    EXPECT_EQ(controller->Page(Span::Week, Location::Region)->PageItems().size(), 4u);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can't get leaderboard for Week/Clans"));
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Friends", "Clans"}));

    // With leagues enabled the document has one more level: league, then period, then area. An
    // empty list for Gold's country is reported as a missing board. The league appears both as
    // "gold" and as "GOLD", and the region row under the second spelling is not used, which is why
    // Region is logged as having no boards.
    LoadLeagues(R"({"isEnabled": true})");
    Apply(R"({"gold": {"week": {"country": {"leaderBoard": []}, "world": {"leaderBoard": )" + Rows(1, 2) +
          R"(}}}, "silver": {"week": {"world": {"leaderBoard": )" + Rows(3, 1) + R"(}}},
              "GOLD": {"week": {"region": {"leaderBoard": )" +
          Rows(1, 1) + "}}}}");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can't get Gold league leaderboard for Week/Country"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "No leagues leaderboards for Week/Region"))
        << log.Text();
    // Gold's header and two rows, then silver's header and row.
    EXPECT_EQ(controller->Page(Span::Week, Location::World)->PageItems().size(), 5u);
    // The stored document is not a copy of the page's items: its board has two entries where the
    // page holds five, headers included.
    EXPECT_EQ((*controller->ScoresData())["Week"]["World"]["leaderBoard"].size(), 2u);
}

TEST_F(ScoresControllerBQTest, FriendsAlwaysShowAllTimeAndTheToggleShowsOnlyWhereTwoPeriodsHavePages) {
    Apply(R"({"allTime": {"world": )" + Board(1, 3) + R"(}, "week": {"world": )" + Board(1, 2) +
          R"(, "country": )" + Board(1, 2) + "}}");
    // World has boards for both periods and Country only for the week, so they differ in whether
    // the toggle is worth showing. Country with the toggle on expects "none": there is no fallback
    // to the period that does have a page. Friends ignores the toggle's state altogether.
    struct Case {
        Location tab;
        bool allTime;
        const char* shown;
        bool toggleShown;
    };
    const Case cases[] = {
        {Location::Friends, false, "AllTime/Friends", false},
        {Location::Friends, true, "AllTime/Friends", false},
        {Location::World, false, "Week/World", true},
        {Location::World, true, "AllTime/World", true},
        {Location::Country, false, "Week/Country", false},
        {Location::Country, true, "none", false},
    };
    for (const Case& c : cases) {
        Show(c.tab, c.allTime);
        EXPECT_EQ(Current(), c.shown) << engine::EnumName(c.tab) << " " << c.allTime;
        EXPECT_EQ(toggle->gameObject()->activeSelf(), c.toggleShown)
            << engine::EnumName(c.tab) << " " << c.allTime;
    }
    // The toggle keeps the tab and changes the period; the page left keeps its scroll.
    Show(Location::World, false);
    controller->scrollableArea->SetValue(0.25f);
    // Only the toggle changes here, without a call to OnTabChanged, so the controller's own toggle
    // handler has to swap the page. It must store the scroll value under the page being left: 0.25
    // is expected for Week/World after AllTime/World has opened.
    toggle->SetIsOn(true);
    EXPECT_EQ(Current(), "AllTime/World");
    EXPECT_FLOAT_EQ(controller->Options().at(Span::Week).at(Location::World).position, 0.25f);
    EXPECT_FALSE(controller->Page(Span::Week, Location::World)->gameObject()->activeSelf());

    engine::testing::LogCapture log;
    // An empty tab is reported in the log and is not treated as a choice of page.
    controller->OnTabChanged(std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "OnTabChanged: tab == null"));
}

TEST_F(ScoresControllerBQTest, TheWeeklyAwardPanelShowsOnlyOnAWeeklyAwardAreaWithAnOwnRow) {
    // Awards are given for world, country and clans but not for region. Region can therefore show
    // the panel hidden for want of awards even though the player, id 3, is on its board.
    GameData::tournamentAwardsJSONPrefs.live().emplace(std::make_shared<const core::JsonNode>(
        Parse(R"({"endTime": 1, "world": [{"place": 1, "price": {"currency": "Gold", "value": 7}}],
                  "country": [{"place": 1, "price": {"currency": "Gold", "value": 7}}],
                  "clans": [{"place": 1, "price": {"currency": "Gold", "value": 7}}]})")));
    ProfileInfo::profileId = 3;
    Apply(R"({"allTime": {"world": )" + Board(1, 4) + R"(}, "week": {"world": )" + Board(1, 4) +
          R"(, "region": )" + Board(1, 4) + R"(, "country": )" + Board(10, 2) + "}}");
    struct Case {
        const char* what;
        Location tab;
        bool allTime;
        bool weekly;
    };
    // Each row after the first takes away one condition for the panel: the weekly period, the own
    // row (country holds ids 10 and 11), or the area's awards. The plain panel is expected to be
    // the exact opposite each time, so one of the two is always on.
    const Case cases[] = {
        {"a weekly world page with the own row", Location::World, false, true},
        {"all time", Location::World, true, false},
        {"no own row", Location::Country, false, false},
        {"an area without awards", Location::Region, false, false},
        {"friends", Location::Friends, false, false},
    };
    for (const Case& c : cases) {
        Show(c.tab, c.allTime);
        EXPECT_EQ(controller->weeklyAwardInfoPanel.panel->activeSelf(), c.weekly) << c.what;
        EXPECT_EQ(controller->plainRightPanel->activeSelf(), !c.weekly) << c.what;
    }
    // The loop ended on the friends tab, so the weekly world page is opened again before its label
    // is read.
    Show(Location::World, false);
    EXPECT_EQ(controller->weeklyAwardInfoPanel.label->parameter, "3");
    // The overload without a league works from the current page, so the area and place recorded by
    // the hook come from Week/World.
    controller->ShowWeeklyAwardsInfoPage();
    EXPECT_EQ(opened, (std::vector<std::string>{"World||3"})) << "the area by name, no display name";
}

// The search looks for a board where the player is beyond the leaders or missing, and takes the
// last board visited when there is none. A clan with a clans tab, or a low enough place among
// friends, decides the location alone and leaves the period empty. The cases share one controller,
// so clan, friends rows and profile id are set again for each.
TEST_F(ScoresControllerBQTest, ThePreferredPageIsOneWhereThePlayerIsNotAmongTheLeaders) {
    struct Case {
        const char* what;
        std::string document;
        bool inClan;
        int friendsPlace;
        std::optional<Span> period;
        std::optional<Location> location;
    };
    const std::string third = Board(1, 4);
    const Case cases[] = {
        {"third everywhere: the last board visited",
         R"({"allTime": {"world": )" + third + R"(, "region": )" + third + R"(}, "week": {"country": )" +
             third + "}}",
         false, 0, Span::Week, Location::Country},
        {"ninth on all time's second board",
         R"({"allTime": {"world": )" + third + R"(, "region": )" + Board(-5, 10) +
             R"(}, "week": {"world": )" + third + "}}",
         false, 0, Span::AllTime, Location::Region},
        {"not on the board at all",
         R"({"week": {"world": )" + Board(10, 4) + R"(, "region": )" + third + "}}", false, 0, Span::Week,
         Location::World},
        {"a clan's board is passed over without a clan",
         R"({"week": {"clans": {"leaderBoard": [{"id": 4, "name": "Reef", "place": 9}]}, "world": )" + third +
             "}}",
         false, 0, Span::Week, Location::World},
        {"in a clan with a clans tab", R"({"week": {"clans": {"leaderBoard": []}, "world": )" + third + "}}",
         true, 0, std::nullopt, Location::Clans},
        {"seventh among friends", R"({"week": {"world": )" + third + "}}", false, 7, std::nullopt,
         Location::Friends},
        {"third among friends", R"({"week": {"world": )" + third + "}}", false, 3, Span::Week,
         Location::World},
    };
    for (const Case& c : cases) {
        ProfileInfo::profileId = 3;
        if (c.inClan) {
            HV::Models::Clan clan;
            clan.id = 4;
            ProfileInfo::SetClan(clan);
        } else {
            ProfileInfo::SetClan(std::nullopt);
        }
        friends->Clear();
        if (c.friendsPlace > 0) {
            // The friends page picks out the own row by the current profile id, so the id is
            // changed while the rows are added: 7 among the ids 1 to 8 gives seventh place. It
            // returns to 3 before Apply, because the boards are read with that id.
            ProfileInfo::profileId = c.friendsPlace;
            for (const core::JsonNode& row : Parse(Rows(1, 8)))
                friends->AddItem(&row);
            friends->Reposition();
            ProfileInfo::profileId = 3;
        }
        Apply(c.document);
        // Fresh, empty values for each case, so a period left unset by the call cannot be mistaken
        // for one from the case before.
        std::optional<Span> period;
        std::optional<Location> location;
        controller->GetPreferredScoresPage(period, location);
        EXPECT_EQ(period, c.period) << c.what;
        EXPECT_EQ(location, c.location) << c.what;
    }
    // The answer opens the preferred page: week's world, the toggle off.
    EXPECT_EQ(Current(), "Week/World");
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(ScoresControllerBQTest, TheCountdownAloneRunsFromTheHangarsStartUntilTheComponentGoes) {
    LoadLeagues(R"({"isEnabled": true})");
    // A league is set so that a caption for it would be possible; the later comparison with the
    // bare timer string shows that none is added.
    ProfileInfo::SetLeague(HV::Models::League::Silver);
    GameDataOptions::weeklyTournamentEndTime = 0;
    // The expected text comes from the same clock function, so the test does not depend on how the
    // timer is formatted.
    const std::string zero = Clock::GetTimerString(0, false);
    auto* label = GameObject::Create("Timer")->AddComponent<engine::ui::Label>();
    controller->timer = label;
    // "x" is a marker: if it is still there after an event, nothing wrote to the label.
    label->SetText("x");
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_EQ(label->text(), "x") << "no countdown before the hangar is up";
    Dispatcher::Send<EventId::AfterHangarInit>();
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_EQ(label->text(), zero) << "the countdown alone, without the league's caption";
    label->SetText("x");
    // A language change rewrites the label at once, without waiting for the next tick of the
    // timer.
    Dispatcher::Send<EventId::OnLanguageChange>();
    EXPECT_EQ(label->text(), zero);

    label->SetText("x");
    engine::Object::Destroy(controller->gameObject());
    // The frame lets the destruction take effect before the events are sent. The label is on an
    // object of its own, so it can still be read afterwards.
    frames.Tick();
    // AfterHangarInit is sent again as well, since a handler left behind for it could start the
    // countdown anew.
    for (EventId id : {EventId::TimerTick, EventId::OnLanguageChange, EventId::AfterHangarInit})
        Dispatcher::Send(id, nullptr);
    EXPECT_EQ(label->text(), "x");
}

TEST_F(ScoresControllerBQTest, AScenesDocumentSetsItsTabTemplatesAndParts) {
    // The scene form gives tabs as enum numbers, where 3 is Country and 1 is Clans, and refers to
    // the toggle by a path that starts at the root's name. The entries keep the order of the list,
    // and an entry without a prefab loads with an empty reference.
    const std::unique_ptr<engine::Template> page =
        engine::Template::Parse("Leaderboard", R"({"name": "Leaderboard",
        "components": [{"type": "ScoresControllerBQ", "fields": {"tabsCollection": [{"scoreTab": 3}, {"scoreTab": 1}],
            "timeSpanToggleButton": "Leaderboard/TimeSpan", "minPlaceForNextPanelSwitch": 7}}],
        "children": [{"name": "TimeSpan", "components": [{"type": "ToggleButton"}]}]})");
    ASSERT_NE(page, nullptr);
    GameObject* copy = engine::Instantiate(page.get());
    auto* made = copy->GetComponent<ScoresControllerBQ>();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->tabsCollection.size(), 2u);
    EXPECT_EQ(made->tabsCollection[0].scoreTab, Location::Country);
    EXPECT_EQ(made->tabsCollection[1].scoreTab, Location::Clans);
    EXPECT_FALSE(made->tabsCollection[0].prefab);
    EXPECT_EQ(made->minPlaceForNextPanelSwitch, 7);
    ASSERT_TRUE(made->timeSpanToggleButton);
    EXPECT_EQ(made->timeSpanToggleButton->gameObject()->name(), "TimeSpan");
}

}  // namespace
