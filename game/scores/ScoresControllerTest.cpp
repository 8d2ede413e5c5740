/*
 * Drives a ScoresController through whole board documents and checks the pages, carousel panels,
 * preferred page and scroll that come out. The fixture builds a small panel by hand, with two
 * carousels, a scroll area, row templates and a friends page, then each test feeds JSON through
 * Apply, which runs the controller's coroutine to its end. Profile, game data, leagues, dispatcher
 * and the PanelSwitch hooks are global state, so the constructor sets them and the destructor puts
 * them back. Expectations read the controller after Apply returns, since the pages are built over
 * several frames.
 */
#include "game/scores/ScoresController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/Clan.h"
#include "game/data/GameData.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/ScoresBoardsForTests.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresPage.h"
#include "game/ui/PanelSwitch.h"

namespace {

using engine::GameObject;

using testing_support::LoadLeagues;

constexpr auto Parse = testing_support::ParseBoards;
constexpr auto Rows = testing_support::BoardRows;

class ScoresControllerTest : public ::testing::Test {
protected:
    // Declared first, so the engine is built before the other members and destroyed after them.
    engine::testing::TestEngine frames;
    ScoresController* controller = nullptr;
    PanelSwitch* areas = nullptr;
    PanelSwitch* periods = nullptr;
    FriendsScoresPage* friends = nullptr;
    // The two hooks are static members of PanelSwitch. These initialisers read them before the
    // constructor body replaces them, and the destructor writes them back.
    decltype(PanelSwitch::playClip)::Function savedClip = PanelSwitch::playClip.Get();
    decltype(PanelSwitch::isScoresReceived)::Function savedScores = PanelSwitch::isScoresReceived.Get();
    // Numbers of the heard events as text, in order of arrival. Apply waits on the size and
    // compares the order.
    std::vector<std::string> events;

    // Global state is reset first, the objects are built and wired next, and the panel goes live
    // last.
    ScoresControllerTest() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        LoadLeagues(R"({})");
        PanelSwitch::playClip = [](const std::string&) { return true; };
        // The carousels ask this hook whether boards have arrived. It can be called while the
        // panel is still being built, so it answers false until the controller exists.
        PanelSwitch::isScoresReceived = [this] { return controller && controller->IsScoresReceived(); };
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        for (EventId id : {EventId::ScoresHighlightedItemsReady, EventId::ScoresBoxActivated})
            Dispatcher::Subscribe(id, Dispatcher::EventSubscribeHandler([this](EventId heard, EventInfo*) {
                                      events.push_back(std::to_string(static_cast<int>(heard)));
                                  }));
        GameObject* panel = GameObject::Create("ScoresPanel");
        // Inactive while it is put together, so the controller and carousels become active only
        // once every reference below is set.
        panel->SetActive(false);
        auto* scroll =
            GameObject::Create("ScrollArea", panel->transform())->AddComponent<engine::ui::ScrollArea>();
        scroll->SetVisibleAreaLength(100);
        // The order of the keys fixes the panel indexes that the tests use: 0 is world, 1 region,
        // 2 city, 3 clans, 4 friends.
        areas = Carousel(panel, "topSwitcher", {"world", "region", "city", "clans", "friends"});
        periods = Carousel(panel, "leftSwitcher", {"week", "allTime"});
        GameObject* templates = GameObject::Create("Templates", panel->transform());
        // An inactive parent keeps the row templates inactive in the hierarchy even after the
        // panel itself is switched on.
        templates->SetActive(false);
        friends = GameObject::Create("Friends", scroll->transform())->AddComponent<FriendsScoresPage>();
        controller = panel->AddComponent<ScoresController>();
        controller->scrollableArea = scroll;
        controller->topSwitcher = areas;
        controller->leftSwitcher = periods;
        controller->friendsScores = friends;
        controller->playerItemPrefab =
            testing_support::MakeRowTemplate<ScoresItemPlayer>(templates, "PlayerRow");
        controller->clanItemPrefab = testing_support::MakeRowTemplate<ScoresItemClan>(templates, "ClanRow");
        controller->scoresItemLeagueHeader =
            testing_support::MakeRowTemplate<ScoresItemLeagueHeader>(templates, "LeagueHeader");
        // The friends page makes its own rows through AddItem, so it needs the template and the
        // scroll area as well as the controller.
        friends->scoresItemPrefab = controller->playerItemPrefab.get();
        friends->scrollArea = scroll;
        panel->SetActive(true);
        frames.Tick();
    }
    // The scores hook and the dispatcher handlers capture this fixture, so both must be gone
    // before its members are destroyed. The leagues go back to the empty document because one test
    // enables them.
    ~ScoresControllerTest() override {
        LoadLeagues(R"({})");
        PanelSwitch::playClip = savedClip;
        PanelSwitch::isScoresReceived = savedScores;
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }

    // Adds a carousel whose panels carry just a key, in the order given.
    static PanelSwitch* Carousel(GameObject* parent, const char* name, std::vector<std::string> keys) {
        auto* carousel = GameObject::Create(name, parent->transform())->AddComponent<PanelSwitch>();
        for (const std::string& key : keys) {
            PanelSwitch::PanelOpts panel;
            panel.key = key;
            carousel->panels.push_back(panel);
        }
        return carousel;
    }
    // Runs one document through the controller and returns when both awaited events were heard, or
    // after 500 frames if they never come. Clearing the events afterwards lets a test call it
    // again.
    void Apply(const std::string& document) {
        controller->StartCoroutine(controller->ScoresReceived(Parse(document)));
        for (int i = 0; i < 500 && events.size() < 2; ++i)
            frames.Tick();
        // A failed ASSERT leaves this helper, not the test that called it, so the test's later
        // expectations still run and may fail too.
        ASSERT_EQ(events, (std::vector<std::string>{"39", "30"}));
        events.clear();
    }
    // Keys of the panels still visible, in carousel order.
    std::vector<std::string> Shown(PanelSwitch* carousel) const {
        std::vector<std::string> keys;
        for (const PanelSwitch::PanelOpts& panel : carousel->panels)
            if (!panel.isHidden)
                keys.push_back(panel.key);
        return keys;
    }
    // Keys have the form period_area, such as week_world, and come in the order in which the
    // controller's page container is walked.
    std::vector<std::string> PageKeys() const {
        std::vector<std::string> keys;
        for (const auto& [key, page] : controller->Pages())
            keys.push_back(key);
        return keys;
    }
    // The first key is the period and the second the area. Clans and friends have no period, so
    // for them the first is empty.
    std::pair<std::string, std::string> Preferred() {
        std::pair<std::string, std::string> keys;
        controller->GetPreferredScoresPage(keys.first, keys.second);
        return keys;
    }
};

TEST_F(ScoresControllerTest, OnePagePerPeriodAndAreaAndPanelsWithoutAPageHide) {
    // Rows takes the first place and the number of rows, so the week's world board gets three rows
    // from place 1 and the region board two from place 10.
    Apply(R"({"week": {"world": {"leaderBoard": )" + Rows(1, 3) + R"(},
                       "region": {"name": "UNKNOWN", "leaderBoard": )" +
          Rows(10, 2) + R"(},
                       "city": {"leaderBoard": )" +
          Rows(20, 1) + R"(}},
              "allTime": {"world": {"leaderBoard": )" +
          Rows(1, 2) + R"(}}})");
    // The region page exists although its panel is hidden below: hiding follows the board's name,
    // not the absence of a page.
    EXPECT_EQ(PageKeys(),
              (std::vector<std::string>{"week_world", "week_region", "week_city", "allTime_world"}));
    EXPECT_EQ(Shown(areas), (std::vector<std::string>{"world", "city", "friends"}))
        << "an UNKNOWN region hides; clans has no page; friends always stays";
    EXPECT_EQ(areas->panels[2].secondLabel, "Unknown") << "a city without a name";
    EXPECT_EQ(controller->Page("week_world")->PageItems().size(), 3u);
    EXPECT_TRUE(controller->IsScoresReceived());

    // A second document replaces the first, so the world panel that was visible a moment ago must
    // hide. The empty region board is there to keep the document from being empty.
    Apply(R"({"week": {"region": {"name": "Bavaria", "leaderBoard": []}}})");
    EXPECT_TRUE(areas->panels[0].isHidden) << "no world area in any period";
}

TEST_F(ScoresControllerTest, LeagueBoardsRegroupUnderTheirPeriodAndArea) {
    LoadLeagues(R"({"isEnabled": true})");
    // Must exist before Apply, because the messages checked below are logged while the document is
    // processed.
    engine::testing::LogCapture log;
    Apply(R"({"gold": {"week": {"world": {"name": "W", "leaderBoard": )" + Rows(1, 1) + R"(}}},
              "silver": {"week": {"world": {"leaderBoard": )" +
          Rows(5, 2) + R"(}}},
              "bronze": {"week": {"world": {"leaderBoard": []}}},
              "broken": 7})");
    // The incoming league, period, area order has become period, area, league. The area's name
    // comes from gold, the one league that gives it.
    const core::JsonNode& world = (*controller->ScoresData())["week"]["world"];
    EXPECT_EQ(world["name"], "W");
    ASSERT_TRUE(world["leaderBoard"].is_object());
    // Gold, silver and bronze. Bronze keeps its entry although its list is empty, while the league
    // whose value is 7 gets none.
    EXPECT_EQ(world["leaderBoard"].size(), 3u);
    // Gold's header and row, silver's header and rows; bronze has none and is passed over.
    ScoresPage* page = controller->Page("week_world");
    // Gold gives 1 header and 1 row, silver 1 header and 2 rows, 5 in all. Silver's header
    // therefore sits at index 2.
    ASSERT_EQ(page->PageItems().size(), 5u);
    EXPECT_NE(dynamic_cast<ScoresItemLeagueHeader*>(page->PageItems()[2].get()), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can't get Bronze league leaderboard for week - world"));
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "The leaderboards of league 'broken' are not an object"));

    // League keys are matched by case, so GOLD counts as no known league. The page pointer taken
    // earlier is still used: the page object survives the new document and is emptied.
    Apply(R"({"GOLD": {"week": {"world": {"leaderBoard": )" + Rows(1, 1) + R"(}}}})");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "No leagues leaderboards for week - world"));
    EXPECT_TRUE(page->PageItems().empty());
}

TEST_F(ScoresControllerTest, ThePreferredPageIsOneWhereThePlayerIsNotAmongTheLeaders) {
    // Third on every board: the search runs through and stops on the last board it visited.
    ProfileInfo::profileId = 3;
    // Without outer braces, so the same two boards can be joined with clans in the week and also
    // stand alone as the allTime object.
    const std::string boards =
        R"("world": {"leaderBoard": )" + Rows(1, 4) + R"(}, "region": {"leaderBoard": )" + Rows(1, 4) + "}";
    const std::string third = "{" + boards + "}";
    Apply(R"({"week": {)" + boards + R"(, "clans": {"leaderBoard": [{"id": 4, "name": "Reef", "place": 9}]}},
              "allTime": )" +
          third + "}");
    EXPECT_EQ(Preferred(), std::make_pair(std::string("allTime"), std::string("region")))
        << "a player without a clan passes the clans board over";
    EXPECT_EQ(controller->MyPlace(), 3);

    // In a clan with a clans board: the clans, whatever the places.
    HV::Models::Clan clan;
    clan.id = 4;
    ProfileInfo::SetClan(clan);
    // Clan id 4 matches the row in the clans board, whose place 9 plays no part in the choice.
    EXPECT_EQ(Preferred(), std::make_pair(std::string(), std::string("clans")));
    // Needed for the next steps, where the clans answer would otherwise come before the period
    // boards.
    ProfileInfo::SetClan(std::nullopt);

    // Not on the week's world board at all: that board is the one.
    Apply(R"({"week": {"world": {"leaderBoard": )" + Rows(10, 4) + R"(}, "region": {"leaderBoard": []}},
              "allTime": )" +
          third + "}");
    EXPECT_EQ(Preferred(), std::make_pair(std::string("week"), std::string("world")));

    // Seventh among friends.
    ProfileInfo::profileId = 7;
    // The boards of the last Apply stay loaded, and player 7 is missing from the week's world
    // board too. The friends answer must therefore win over it.
    friends->Clear();
    for (const core::JsonNode& row : Parse(Rows(1, 8)))
        friends->AddItem(&row);
    friends->Reposition();
    EXPECT_EQ(Preferred(), std::make_pair(std::string(), std::string("friends")));
}

TEST_F(ScoresControllerTest, APageKeepsItsScrollAndOnlyItsFirstOpeningScrollsToTheOwnRow) {
    ProfileInfo::profileId = 6;
    // Player 6 is on both boards, so each page has a highlighted row to scroll to.
    Apply(R"({"week": {"world": {"leaderBoard": )" + Rows(1, 9) + R"(}, "region": {"leaderBoard": )" +
          Rows(1, 9) + "}}}");
    areas->SwitchTo("world");
    periods->SwitchTo("week");
    ScoresPage* world = controller->Page("week_world");
    ASSERT_EQ(controller->CurrentKey(), "week_world");
    EXPECT_TRUE(world->gameObject()->activeSelf());
    frames.Tick();
    // First opening: the scroll area stands at the own row's clamped position.
    EXPECT_FLOAT_EQ(controller->scrollableArea->Value(), world->HighlightedItem()->ScrollPosition());
    // A value unlike the own row's, so that a kept scroll can be told from a fresh scroll to the
    // row.
    controller->scrollableArea->SetValue(0.25f);

    areas->SwitchTo("region");
    EXPECT_FALSE(world->gameObject()->activeSelf());
    // Both pages share one scroll area. Moving it while region is open shows that 0.25 comes back
    // from the world page and is not merely left over.
    controller->scrollableArea->SetValue(0.9f);
    areas->SwitchTo("world");
    EXPECT_FLOAT_EQ(controller->scrollableArea->Value(), 0.25f);
    EXPECT_FALSE(world->scrollToHighlightedItem) << "a second opening keeps the scroll";
}

}  // namespace
