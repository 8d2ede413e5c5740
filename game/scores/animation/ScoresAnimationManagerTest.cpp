/*
 * Tests the choice of a climb and the window that replays it, on a fake leaderboard and
 * hand-written JSON boards. The first fixture builds a manager per simulated hangar visit, places
 * own rows on boards and sends the two ready events, or calls the selection steps directly. The
 * second adds a window wired by hand and drives it frame by frame until its animation ends. Much
 * of the state involved is static, so the fixture resets it before and after each test.
 */
#include "game/scores/animation/ScoresAnimationManager.h"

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
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/scores/IScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresMenuBehaviour.h"
#include "game/scores/ScoresPage.h"
#include "game/scores/animation/ScoresAnimation.h"
#include "game/scores/animation/ScoresAnimationController.h"
#include "game/services/AnalyticsTestSupport.h"
#include "game/social/FriendsManager.h"
#include "game/social/SocialServiceForTests.h"
#include "game/social/SocialSettings.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/UpDownButtons.h"

namespace {

using namespace Halvo::Scores::Animation;

// Uses EXPECT because the function returns a value, where a fatal ASSERT does not compile; after a
// parse error the test goes on with whatever the node holds.
core::JsonNode Parse(const std::string& text) {
    core::JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// The leaderboard as the change manager and the window see it: the own rows by board, the document and
// the row template.
class Boards : public IScoresController {
public:
    // Filled by the fixture's Own with rows that stay editable, so a test can move a player after
    // the manager has saved the old place.
    HighlightedItems highlighted;
    core::JsonNode document = core::JsonNode::object();
    ScoresItemPlayer* playerTemplate = nullptr;

    // Not null even for an empty document, so tests reach the handling of missing boards rather
    // than of a missing document.
    const core::JsonNode* ScoresData() const override { return &document; }
    engine::Routine ScoresReceived(core::JsonNode) override { co_return; }
    void UpdatePlayer(const HV::Models::Player&) override {}
    void ShowWeeklyAwardsInfoPage(std::optional<HV::Models::League>) override {}
    const HighlightedItems& HighlightedItemByAreaByTime() const override { return highlighted; }
    ScoresItemPlayer* PlayerItemPrefab() const override { return playerTemplate; }
    ScoresItemClan* ClanItemPrefab() const override { return nullptr; }
    ScoresItemCreateClan* CreateClanItemPrefab() const override { return nullptr; }
    ScoresItemLeagueHeader* ScoresItemLeagueHeaderPrefab() const override { return nullptr; }
    // With no friends page the manager finds no friends row to save or compare, so friends climbs
    // are passed in by hand where a test needs them.
    FriendsScoresPage* FriendsScoresPageOf() const override { return nullptr; }
    engine::ui::Layout* ScoresScrollAreaUILayout() const override { return nullptr; }
    engine::ui::Layout* MainUILayout() const override { return nullptr; }
};

// Rows as the server sends them: `count` players from place 1, the own one with id 7.
std::string Rows(int count, int ownPlace) {
    // Other players get ids from 101 up, so they cannot be mistaken for the own id 7 in these
    // short lists. An own place outside 1 to count, such as 0, gives a board without the player.
    core::JsonNode rows = core::JsonNode::array();
    for (int place = 1; place <= count; ++place)
        rows.push_back({{"id", place == ownPlace ? 7 : 100 + place},
                        {"nickName", "P"},
                        {"score", 1000 - place},
                        {"place", place}});
    return rows.dump();
}

class ScoresAnimationManagerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine frames{0.02};
    Boards boards;
    ScoresAnimationManager* manager = nullptr;
    // In order of creation, so ownRows[0] is the first row a test placed with Own.
    std::vector<ScoresItemPlayer*> ownRows;

    ScoresAnimationManagerTest() {
        // The order matters: the profile id is set after the reset that would clear it, and the
        // dispatcher exists before the first manager wakes and subscribes. Leagues are loaded as
        // disabled, so a board's "leaderBoard" is a plain list unless a test turns them on.
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        ScoresAnimationManager::ResetForTests();
        ProfileInfo::profileId = 7;
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        NewVisit();
        const core::JsonNode off = Parse(R"({"isEnabled": false})");
        HV::Models::Leagues::Load(&off);
    }
    ~ScoresAnimationManagerTest() override {
        ScoresAnimationManager::ResetForTests();
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
        // Tests set this static flag to false to get past the visit that only saves; the next test
        // must start on a first visit again.
        HangarController::FirstEnter = true;
    }
    // Each hangar visit has a manager of its own.
    void NewVisit() {
        // The old manager goes at once, so it has unsubscribed before the new one listens. Its
        // flags and picked change go with it, while the saved places remain.
        if (manager)
            engine::Object::DestroyImmediate(manager->gameObject());
        engine::GameObject* object = engine::GameObject::Create("ScoresAnimationManager");
        // Inactive while it is set up, so that Awake runs with the fake leaderboard already
        // assigned and does not look for the real one.
        object->SetActive(false);
        manager = object->AddComponent<ScoresAnimationManager>();
        manager->scoresController = &boards;
        object->SetActive(true);
    }
    // The own row of a board at a place.
    void Own(const std::string& time, const std::string& area, int place, int score) {
        auto* row = engine::GameObject::Create("Own")->AddComponent<ScoresItemPlayer>();
        row->SetPlace(place);
        row->SetScore(score);
        ownRows.push_back(row);
        // try_emplace leaves an existing entry alone, so the assignment at the end is what
        // replaces the row when a board is given a second one.
        boards.highlighted.try_emplace(time).first->second.try_emplace(area, row).first->second = row;
    }
    // The scores are fixed at 0 and 10, since the selection looks at places only.
    static LeaderboardDelta Delta(const std::string& time, const std::string& area, int from, int to) {
        return {time, area, {from, 0}, {to, 10}, std::nullopt};
    }
    // Gives the order and the animation of the changes as one string. No result at all reads as
    // "", and a change without a period starts with the underscore, as in "_friends:place".
    static std::string Keys(const std::optional<std::vector<LeaderboardDelta>>& deltas) {
        std::string keys;
        for (const LeaderboardDelta& delta : deltas.value_or(std::vector<LeaderboardDelta>()))
            keys += (keys.empty() ? "" : " ") + delta.time.value_or("") + "_" + delta.area + ":" +
                    (delta.animation == Animation::TransitionNumbers ? "numbers" : "place");
        return keys;
    }
    void BothReady() {
        Dispatcher::Send<EventId::ScoresHighlightedItemsReady>();
        Dispatcher::Send<EventId::FriendsScoresHighlightedItemsReady>();
    }
};

TEST_F(ScoresAnimationManagerTest, OnlyAClimbSinceTheLastComparisonIsAChange) {
    Own("week", "world", 14, 120);
    Own("week", "region", 3, 120);
    Own("allTime", "world", 20, 500);
    // On a first visit both events only save, which gives the comparison below its old places: 14,
    // 3 and 20.
    BothReady();
    ASSERT_TRUE(ScoresAnimationManager::OldLeaderboardItemByAreaByTime());
    EXPECT_FALSE(manager->deltaToShow) << "the first hangar visit only saves";

    HangarController::FirstEnter = false;
    ownRows[0]->SetPlace(11);
    ownRows[1]->SetPlace(3);
    ownRows[2]->SetPlace(21);
    // This board appears after the save, so it has no old place to climb from.
    Own("week", "city", 1, 5);
    // Called directly instead of through the events, so the saved places stay as they were and no
    // board data is needed.
    const auto deltas = manager->LeaderboardDeltas();
    ASSERT_TRUE(deltas);
    ASSERT_EQ(deltas->size(), 1u) << "the same place, a fall and a board not saved are no change";
    const LeaderboardDelta& delta = (*deltas)[0];
    EXPECT_EQ(delta.time, "week");
    EXPECT_EQ(delta.area, "world");
    EXPECT_EQ(delta.PlaceDelta(), 3);
    // Only the place was changed on the row, so the new score equals the old one.
    EXPECT_EQ(delta.newLeaderboardItem.score, 120);
    EXPECT_FALSE(delta.animation);
}

TEST_F(ScoresAnimationManagerTest, TheBestClimbIsChosenPlaceChangesFirst) {
    // The own row's position decides the animation: second of 12 in week/world, fourth and fifth
    // of 8 in the two allTime boards, but last of 40 in week/region and the only one in week/city.
    boards.document = Parse(R"({"week": {"world": {"leaderBoard": )" + Rows(12, 2) + R"(},
        "region": {"leaderBoard": )" +
                            Rows(40, 40) + R"(}, "city": {"leaderBoard": )" + Rows(1, 1) + R"(}},
        "allTime": {"world": {"leaderBoard": )" +
                            Rows(8, 4) + R"(}, "region": {"leaderBoard": )" + Rows(8, 5) + R"(}}})");
    const core::JsonNode friends = Parse(Rows(3, 1));
    struct Case {
        const char* what;
        std::vector<LeaderboardDelta> deltas;
        std::string expected;
    };
    // In the first case 80 to 40 has the largest ratio, 0.5, yet comes last because number
    // transitions follow all place changes. In the second both ratios are 0.5, so they share a map
    // key and one survives. The clans case is empty because the reset profile has no clan.
    const std::vector<Case> cases{
        {"by ratio: 3 to 2 (0.33) before 50 to 40 (0.2); the last row counts its numbers",
         {Delta("allTime", "world", 50, 40), Delta("week", "world", 3, 2), Delta("week", "region", 80, 40)},
         "week_world:place allTime_world:place week_region:numbers"},
        {"the same ratio: the later wins",
         {Delta("allTime", "world", 10, 5), Delta("allTime", "region", 10, 5)},
         "allTime_region:place"},
        {"a one-row list is the player's last row", {Delta("week", "city", 4, 1)}, "week_city:numbers"},
        {"clans need a clan", {Delta("week", "clans", 4, 1)}, ""},
        {"friends come from the friends' rows",
         {{std::nullopt, "friends", {4, 0}, {1, 9}, std::nullopt}},
         "_friends:place"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Keys(manager->GetDeltasToShow(c.deltas, &boards.document, &friends)), c.expected) << c.what;
    // None of these climbs is on the friends board, yet the missing friends' rows still end the
    // selection.
    EXPECT_FALSE(manager->GetDeltasToShow(cases[0].deltas, &boards.document, nullptr))
        << "without the friends' rows nothing is chosen";
}

TEST_F(ScoresAnimationManagerTest, APlaceChangeNeedsMoreThanOneRow) {
    boards.document = Parse(R"({"week": {"world": {"leaderBoard": )" + Rows(1, 1) + R"(},
        "region": {"leaderBoard": )" +
                            Rows(5, 2) + R"(}}})");
    // The animation is set by hand, since the check relies on the selection having decided it
    // already.
    LeaderboardDelta one = Delta("week", "world", 3, 1);
    one.animation = Animation::ChangePlace;
    LeaderboardDelta five = Delta("week", "region", 3, 2);
    five.animation = Animation::ChangePlace;
    // The same one-row board passes as a number transition, which shows that the row count matters
    // only for place changes.
    LeaderboardDelta numbers = one;
    numbers.animation = Animation::TransitionNumbers;
    EXPECT_FALSE(manager->CheckScoresDataForDelta(one, &boards.document, nullptr));
    EXPECT_TRUE(manager->CheckScoresDataForDelta(five, &boards.document, nullptr));
    EXPECT_TRUE(manager->CheckScoresDataForDelta(numbers, &boards.document, nullptr));
}

TEST_F(ScoresAnimationManagerTest, AClimbQueuesTheWindowOnlyAfterBothBoardsReport) {
    boards.document = Parse(R"({"week": {"world": {"leaderBoard": )" + Rows(12, 11) + R"(}}})");
    Own("week", "world", 14, 120);
    BothReady();
    // The first visit has saved place 14. The second gets a new manager with clear flags, so both
    // boards must report again before anything is compared.
    HangarController::FirstEnter = false;
    NewVisit();
    ownRows[0]->SetPlace(11);
    // The selection needs the friends' rows even for a world climb; without this manager no change
    // would be picked.
    engine::GameObject::Create("FriendsManager")->AddComponent<FriendsManager>()->SetFriendsScoresData(
        Parse(Rows(1, 1)));
    Dispatcher::Send<EventId::ScoresHighlightedItemsReady>();
    EXPECT_FALSE(manager->deltaToShow) << "the friends board has not reported";
    // An event that arrives alone must not save, or the climb would be lost before it is compared.
    EXPECT_EQ(ScoresAnimationManager::OldLeaderboardItemByAreaByTime()->at("week").at("world").place, 14);
    Dispatcher::Send<EventId::FriendsScoresHighlightedItemsReady>();
    ASSERT_TRUE(manager->deltaToShow);
    // The own row is 11th of 12, so someone is below it and the change is a place change.
    EXPECT_EQ(Keys(std::vector{*manager->deltaToShow}), "week_world:place");
    EXPECT_TRUE(manager->safeToSaveOldLeaderboardItems);
    EXPECT_EQ(ScoresAnimationManager::OldLeaderboardItemByAreaByTime()->at("week").at("world").place, 11)
        << "the new places are saved whatever follows";
}

class ScoreChangeWindowTest : public ScoresAnimationManagerTest {
protected:
    ScoresAnimationController* window = nullptr;
    NumbersTransition* numbers = nullptr;
    engine::GameObject* frame = nullptr;

    // Reads the order from the first child, the background sprite the fixture puts under each
    // menu.
    static int MenuOrder(const ScoresMenuBehaviour& menu) {
        return menu.transform()
            ->GetChild(0)
            ->gameObject()
            ->GetComponent<engine::ui::Sprite>()
            ->sortingOrder();
    }

    ScoreChangeWindowTest() {
        engine::GameObject* templates = engine::GameObject::Create("Templates");
        // The inactive parent keeps the row template itself out of the running scene; it only
        // serves as the page's template.
        templates->SetActive(false);
        engine::GameObject* row = engine::GameObject::Create("PlayerRow", templates->transform());
        row->AddComponent<engine::ui::Layout>()->SetBounds({-100, -50}, {100, 0});
        row->AddComponent<engine::ui::UIItem>();
        boards.playerTemplate = row->AddComponent<ScoresItemPlayer>();
        engine::GameObject* object = engine::GameObject::Create("Window");
        // The window stays inactive until every reference is set, so it wakes fully wired.
        object->SetActive(false);
        window = object->AddComponent<ScoresAnimationController>();
        window->scoresController = &boards;
        window->scrollableArea =
            engine::GameObject::Create("Scroll", object->transform())->AddComponent<engine::ui::ScrollArea>();
        window->leaderboardArea =
            engine::GameObject::Create("Title", object->transform())->AddComponent<engine::ui::Label>();
        window->regionLabel =
            engine::GameObject::Create("Region", object->transform())->AddComponent<engine::ui::Label>();
        numbers =
            engine::GameObject::Create("Numbers", object->transform())->AddComponent<NumbersTransition>();
        window->transitionNumbersAnimation = numbers;
        window->changingPlaceAnimation =
            engine::GameObject::Create("Place", object->transform())->AddComponent<PlaceChange>();
        for (auto* button : {&window->btnOk, &window->btnShare}) {
            engine::GameObject* look = engine::GameObject::Create("Button", object->transform());
            *button = look->AddComponent<ActivatedUpDownButton>();
        }
        frame = engine::GameObject::Create("Frame", object->transform());
        // The height of 10 and the bounds of -290 to 290 are the designed values against which the
        // frame test measures its shifts.
        frame->transform()->SetLocalPosition({0, 10, 0});
        window->layoutToBeResized = frame->AddComponent<engine::ui::Layout>();
        window->layoutToBeResized->SetBounds({-240, -290}, {240, 290});
        window->scrollAreaUILayout = window->scrollableArea->gameObject()->AddComponent<engine::ui::Layout>();
        // Both menus use the player kind, as the tests need only the background's sorting order
        // and the link to the scroll area.
        for (auto* menu : {&window->playerMenuBehaviour, &window->clanMenuBehaviour}) {
            engine::GameObject* root = engine::GameObject::Create("Menu");
            engine::GameObject::Create("Background", root->transform())
                ->AddComponent<engine::ui::Sprite>()
                ->SetSortingOrder(3);
            *menu = root->AddComponent<ScoresMenuBehaviourPlayer>();
        }
        object->SetActive(true);
    }
};

TEST_F(ScoreChangeWindowTest, TheWindowShowsThePlayersLeagueAndWaitsForTheAnimation) {
    const core::JsonNode on = Parse(R"({"isEnabled": true, "playerLeagues": [
        {"league": "Bronze", "minExperience": 0, "maxExperience": 999}]})");
    // Turns leagues on for this test alone; the fixture's constructor loads them as disabled for
    // the next one.
    HV::Models::Leagues::Load(&on);
    ProfileInfo::SetLeague(HV::Models::League::Bronze);
    // With leagues on, "leaderBoard" maps lower-case league names to lists. Bronze has 6 rows and
    // silver 2, so the count below shows which list was taken.
    const core::JsonNode document = Parse(R"({"week": {"region": {"name": "Bavaria", "leaderBoard": {
        "bronze": )" + Rows(6, 6) + R"(, "silver": )" +
                                          Rows(2, 1) + R"(}}}})");
    LeaderboardDelta delta = Delta("week", "region", 9, 6);
    delta.animation = Animation::TransitionNumbers;
    ASSERT_TRUE(window->Init(&document, nullptr, delta));
    EXPECT_EQ(window->scoresPage->PageItems().size(), 6u) << "the rows of the player's league";
    EXPECT_EQ(window->regionLabel->PlainText(), "Bavaria");
    // The moving row starts at the old place and shows the new one, 6, only when the animation is
    // over.
    EXPECT_EQ(window->scoresItemToMove->Place(), 9);
    window->Show();
    frames.Tick();
    EXPECT_FALSE(window->btnOk->Activated());
    EXPECT_FALSE(window->btnShare->Activated());
    // The limit of 500 frames keeps an animation that never ends from hanging the test; the checks
    // after it would fail instead.
    for (int frame = 0; frame < 500 && window->IsAnimating(); ++frame)
        frames.Tick();
    // One frame more, so that the routine waiting for the end can run before the buttons are
    // checked.
    frames.Tick();
    EXPECT_FALSE(window->IsAnimating());
    EXPECT_TRUE(window->btnOk->Activated()) << "both buttons come back together at the end";
    EXPECT_TRUE(window->btnShare->Activated());
    EXPECT_EQ(window->scoresItemToMove->Place(), 6);

    const core::JsonNode plain = Parse(R"({"week": {"region": {"leaderBoard": )" + Rows(6, 6) + R"(}}})");
    // Init must refuse data it cannot lay out, because the manager then returns to the main menu
    // instead of opening the window.
    EXPECT_FALSE(window->Init(&plain, nullptr, delta)) << "with leagues a list is no league map";
    const core::JsonNode noOwnRow =
        Parse(R"({"week": {"region": {"leaderBoard": {"bronze": )" + Rows(3, 0) + R"(}}}})");
    EXPECT_FALSE(window->Init(&noOwnRow, nullptr, delta)) << "a page without the player's row";
}

TEST_F(ScoreChangeWindowTest, WhileTheClimbPlaysItsRowsAndBackgroundTakeNoTouchAndTheMenusDrawOnTop) {
    const core::JsonNode document =
        Parse(R"({"week": {"region": {"name": "Bavaria", "leaderBoard": )" + Rows(6, 6) + R"(}}})");
    LeaderboardDelta delta = Delta("week", "region", 9, 6);
    delta.animation = Animation::TransitionNumbers;
    ASSERT_TRUE(window->Init(&document, nullptr, delta));
    EXPECT_EQ(window->scoresPage->scoresMenuBehaviour.get(), window->playerMenuBehaviour.get());
    EXPECT_EQ(window->playerMenuBehaviour->scoresScrollAreaUILayout.get(), window->scrollAreaUILayout.get());
    // Collects the scroll area first and then each row, so six rows give seven states to compare
    // in one go.
    const auto touchable = [this] {
        std::vector<bool> states{window->scrollableArea->enabled()};
        for (const auto& row : window->scoresPage->PageItems())
            states.push_back(row->UiItem()->enabled());
        return states;
    };
    window->Show();
    // The backgrounds start at order 3 and are expected at 23 once the window shows, for both
    // menus although only the player one belongs to this board.
    EXPECT_EQ(MenuOrder(*window->playerMenuBehaviour), 23);
    EXPECT_EQ(MenuOrder(*window->clanMenuBehaviour), 23);
    EXPECT_EQ(touchable(), std::vector<bool>(7, false));
    EXPECT_FALSE(window->scrollableArea->PressBackground());
    for (int frame = 0; frame < 500 && window->IsAnimating(); ++frame)
        frames.Tick();
    frames.Tick();
    EXPECT_EQ(touchable(), std::vector<bool>(7, true)) << "the animation is over";
}

TEST_F(ScoreChangeWindowTest, AWorldFrameIsOneHeaderRowLowerAndARegionFrameAsDesigned) {
    struct Case {
        const char* area;
        float top;
        float y;
    };
    // The header row is 85 high: the top drops from 290 to 205 and the centre by half of that,
    // from 10 to -32.5. World comes again after region to show that shifts do not add up; counted
    // from the last position the second would end lower still.
    for (const Case& c : {Case{"world", 205, -32.5F}, Case{"region", 290, 10}, Case{"world", 205, -32.5F}}) {
        const core::JsonNode document =
            Parse(std::string(R"({"week": {")") + c.area + R"(": {"name": "Bavaria", "leaderBoard": )" +
                  Rows(6, 6) + "}}}");
        LeaderboardDelta delta = Delta("week", c.area, 9, 6);
        delta.animation = Animation::TransitionNumbers;
        ASSERT_TRUE(window->Init(&document, nullptr, delta)) << c.area;
        EXPECT_EQ(window->layoutToBeResized->boundsMax().y, c.top) << c.area;
        EXPECT_EQ(window->layoutToBeResized->boundsMin().y, -290) << c.area;
        EXPECT_EQ(frame->transform()->localPosition().y, c.y)
            << c.area << ": from the designed place each time";
    }
}

TEST_F(ScoreChangeWindowTest, WorldAndFriendsBoardsNameNoRegion) {
    LeaderboardDelta world = Delta("allTime", "world", 9, 6);
    world.animation = Animation::TransitionNumbers;
    const core::JsonNode document =
        Parse(R"({"allTime": {"world": {"leaderBoard": )" + Rows(6, 6) + R"(}}})");
    ASSERT_TRUE(window->Init(&document, nullptr, world));
    EXPECT_EQ(window->regionLabel->PlainText(), "");
    // The page's name is built from the period and the area, joined by an underscore; the friends
    // board below has no period and so begins with the underscore.
    EXPECT_EQ(window->scoresPage->gameObject()->name(), "ContentallTime_world");

    // The document passed along holds no friends board, so the page can only come from the
    // separate friends' rows.
    LeaderboardDelta friends{std::nullopt, "friends", {3, 0}, {2, 10}, Animation::TransitionNumbers};
    const core::JsonNode rows = Parse(Rows(2, 2));
    ASSERT_TRUE(window->Init(&document, &rows, friends));
    EXPECT_EQ(window->scoresPage->gameObject()->name(), "Content_friends");
    EXPECT_EQ(window->regionLabel->PlainText(), "");
}

TEST_F(ScoreChangeWindowTest, ASharedClimbIsPostedAtTheFramesEndAndReportedAsANewRecord) {
    analytics_testing::ListenToMobileAnalytics();
    analytics_testing::ListenToAnalytics();
    ProfileInfo::level = 5;
    // Set directly, without Init, because sharing needs only the change itself; 9 to 6 puts a gain
    // of 3 into the expected text.
    window->delta = Delta("week", "world", 9, 6);
    const std::string text = Localizer::GetText("textSharePlaceIncrease", window->delta.PlaceDelta());

    engine::testing::LogCapture log;
    // With no network set, the share must end in a log line and leave both kinds of analytics
    // empty, so a failed share is not counted as a post.
    window->SharePlaceIncrease();
    frames.Tick();
    EXPECT_NE(log.Text().find("no social network to post to"), std::string::npos) << log.Text();
    EXPECT_TRUE(analytics_testing::SocialPosts().empty()) << "nothing was posted";
    EXPECT_TRUE(analytics_testing::MobileReports().empty());

    auto* network = engine::GameObject::Create("Network")->AddComponent<social::testing::FakeNetwork>();
    SocialSettings::service = network;
    window->SharePlaceIncrease();
    // Right after the call nothing is posted yet; the post with its picture and the reports follow
    // in the next tick.
    EXPECT_TRUE(network->posts.empty()) << "the picture is taken once the frame is drawn";
    frames.Tick();
    EXPECT_EQ(network->posts, (std::vector<std::string>{text + " +picture"}));
    EXPECT_EQ(analytics_testing::SocialPosts(), (std::vector<std::string>{"vk|New Record Experience"}));
    EXPECT_EQ(
        analytics_testing::MobileReports(),
        (std::vector<std::string>{R"(Other Event {"Social Post":{"New Record Experience":["Level 5"]}})"}));
    // The service pointer is static and would otherwise still point to this test's network in
    // later tests.
    SocialSettings::service = nullptr;
}

}  // namespace
