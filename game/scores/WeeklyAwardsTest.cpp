/*
 * Runs both award pages inside a small scene with a pager, a main menu and the two pages, built
 * anew for each test. A test puts JSON into the profile or the options, sends the hangar events or
 * opens the prize table directly, and compares what the labels, rows and frames then hold.
 * Options, profile and prize map are shared state outside the scene, so SetUp resets them first
 * and switches leagues off; a test that needs leagues turns them on before it reads a document.
 */
#include "game/scores/WeeklyAwards.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/MoneyWidgets.h"

namespace {

using engine::GameObject;
using HV::Models::League;
using HV::Models::WeeklyAwardsArea;

core::JsonNode Parse(const std::string& text) {
    core::JsonNode node;
    std::string error;
    // EXPECT rather than ASSERT, which cannot stand in a function that returns a value; bad JSON
    // fails the test but does not stop it.
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

void Leagues(bool on) {
    const core::JsonNode section = Parse(on ? R"({"isEnabled": true, "playerLeagues": [
        {"league": "Bronze", "minExperience": 0, "maxExperience": 999}]})"
                                            : R"({"isEnabled": false})");
    HV::Models::Leagues::Load(&section);
}

GameObject* Child(GameObject* parent, const char* name) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetParent(parent->transform());
    return object;
}

HV::Models::AwardForPlace Row(GameObject* parent, const std::string& name) {
    HV::Models::AwardForPlace row;
    GameObject* container = Child(parent, name.c_str());
    row.awardContainer = container;
    GameObject* place = Child(container, "place");
    place->AddComponent<engine::ui::Label>();
    row.awardPlace = place->AddComponent<LabelLocalizationAgent>();
    row.awardAmount = Child(container, "amount")->AddComponent<engine::ui::Label>();
    row.moneyIcon = Child(container, "icon")->AddComponent<MoneyIcon>();
    return row;
}

class WeeklyAwardsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.02};
    WeeklyAwards* awards = nullptr;
    WeeklyAwardsInfo* info = nullptr;

    void SetUp() override {
        GameDataOptions::ResetOptionsForTests();
        ProfileInfo::ResetForTests();
        // The prize map is read once and kept, so without this reset a test could be served the
        // prizes of the one before it.
        WeeklyAwardsInfo::ResetForTests();
        Leagues(false);
        GameObject* pagerObject = GameObject::Create("Pager");
        // The pager stays inactive until its page list is set, and the pages until their fields
        // are bound, since their Awake reads layoutToBeResized.
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        GameObject* page = GameObject::Create(WeeklyAwards::PAGE_NAME);
        page->SetActive(false);
        awards = page->AddComponent<WeeklyAwards>();
        // regionLabel and btnShare are not bound, so the tests also run the branches for missing
        // widgets.
        awards->awardLabel = Child(page, "lblArea")->AddComponent<engine::ui::Label>();
        awards->awardForPlace = Row(page, "award");
        awards->btnTake = Child(page, "btnTake")->AddComponent<engine::ui::Button>();
        awards->layoutToBeResized = Frame(page, {-260, -170}, {260, 170});
        GameObject* infoPage = GameObject::Create(WeeklyAwardsInfo::PAGE_NAME);
        infoPage->SetActive(false);
        info = infoPage->AddComponent<WeeklyAwardsInfo>();
        info->selectedArea = Child(infoPage, "lblArea")->AddComponent<engine::ui::Label>();
        info->lblLeague = Child(infoPage, "lblLeague")->AddComponent<engine::ui::Label>();
        info->layoutToBeResized = Frame(infoPage, {-280, -230}, {280, 230});
        GameObject* place = Child(infoPage, "lblPlace");
        place->AddComponent<engine::ui::Label>();
        info->playerPlace = place->AddComponent<LabelLocalizationAgent>();
        for (int i = 1; i <= 4; ++i)
            info->awardsForPlaces.push_back(Row(infoPage, "prize" + std::to_string(i)));
        infoPage->SetActive(false);
        GUIPager::Page menu;
        menu.name = "MainMenu";
        menu.objects.emplace_back(GameObject::Create("MainMenu"));
        GUIPager::Page awardPage;
        awardPage.name = WeeklyAwards::PAGE_NAME;
        awardPage.objects.emplace_back(page);
        awardPage.queueablePage = page;
        // The page has to have subscribed before HangarStarts sends AfterHangarInit, although
        // nothing has opened it by then.
        awardPage.awakeOnLoad = true;
        GUIPager::Page infoEntry;
        infoEntry.name = WeeklyAwardsInfo::PAGE_NAME;
        infoEntry.objects.emplace_back(infoPage);
        infoEntry.awakeOnLoad = true;
        pager->pages = {menu, awardPage, infoEntry};
        pagerObject->SetActive(true);
        GUIPager::SetActivePage("MainMenu", true, -1);
        t.Tick();
    }
    void TearDown() override {
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
    }
    // The first event fills the award queue and asks for the page; the ticks give the pager up to
    // five frames to open it. The loop ends without a failure either way, so the test checks the
    // active page itself.
    void HangarStarts() {
        Dispatcher::Send<EventId::AfterHangarInit>();
        Dispatcher::Send<EventId::OnReadyToStartWindowsQueue>();
        for (int frame = 0; frame < 5 && GUIPager::ActivePageName() != WeeklyAwards::PAGE_NAME; ++frame)
            t.Tick();
    }
    static engine::ui::Layout* Frame(GameObject* page, engine::Vector2 min, engine::Vector2 max) {
        GameObject* frame = Child(page, "Frame");
        // A start away from zero lets a test tell an untouched x of 5 from a reset one, and a
        // moved y from the original 20.
        frame->transform()->SetLocalPosition({5, 20, 0});
        auto* layout = frame->AddComponent<engine::ui::Layout>();
        layout->SetBounds(min, max);
        return layout;
    }
    // The frame's top and its window's height above the page.
    static std::pair<float, float> FrameOf(const engine::ui::Layout& layout) {
        return {layout.boundsMax().y, layout.transform()->localPosition().y};
    }
    std::string Shown() const {
        const auto& shown = awards->Shown();
        if (!shown || !shown->Award)
            return "none";
        return HV::Models::WeeklyAwardsAreaKey(shown->Area) + " " + std::to_string(shown->Place) + ": " +
               awards->awardForPlace.awardAmount->PlainText() +
               (awards->awardForPlace.moneyIcon->IsGold() ? " gold" : " silver");
    }
    void Take() {
        awards->btnTake->Click();
        t.Tick();
    }
    // The text in world is pasted in as raw JSON and must be a whole array. Call this before the
    // info page is first used in a test, since the prizes are parsed once. Country has one prize
    // of 7 Gold, and "endTime" is passed over as it names no area.
    void GivePrizes(const std::string& world) {
        GameData::tournamentAwardsJSONPrefs.live().emplace(std::make_shared<const core::JsonNode>(
            Parse(R"({"endTime": 1, "world": )" + world +
                  R"(, "country": [{"place": 1, "price": {"currency": "Gold", "value": 7}}]})")));
    }
    // One text per row, "1=500" for example, or "-" for a hidden one. The check for a visible row
    // comes first because a row not yet filled may have no parameter to read.
    std::vector<std::string> Prizes() const {
        std::vector<std::string> rows;
        for (const HV::Models::AwardForPlace& row : info->awardsForPlaces)
            rows.push_back(row.awardContainer->activeSelf()
                               ? *row.awardPlace->parameter + "=" + row.awardAmount->PlainText()
                               : "-");
        return rows;
    }
};

TEST_F(WeeklyAwardsTest, TheAwardsWonShowOneAfterTheOtherOncePerProfileLoad) {
    // Clans stands before world in the text, yet the world awards are expected first. Three awards
    // take three presses: two bring up the next award, and the third finds the queue empty.
    ProfileInfo::weeklyAwardsDict.live() = Parse(R"({
        "clans": [{"place": 2, "price": {"currency": "Silver", "value": 1500}}],
        "world": [{"place": 1, "price": {"currency": "Gold", "value": 500}},
                  {"place": 7, "price": {"currency": "Gold", "value": 100}}]})");
    HangarStarts();
    ASSERT_EQ(GUIPager::ActivePageName(), WeeklyAwards::PAGE_NAME);
    EXPECT_EQ(Shown(), "world 1: 500 gold");
    Take();
    EXPECT_EQ(Shown(), "world 7: 100 gold");
    Take();
    EXPECT_EQ(Shown(), "clans 2: " + ProfileInfo::Price::Silver(1500).LocalizedValue() + " silver")
        << "areas in their order, whatever the document's";
    Take();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << "the last press closes the page";

    // Queueing emptied the profile's copy, so the second start has nothing to add.
    EXPECT_TRUE(ProfileInfo::weeklyAwardsDict->empty());
    HangarStarts();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << "a hangar without a new profile load shows none";
}

TEST_F(WeeklyAwardsTest, WorldAndClansFramesLoseAHeaderRowOnBothPages) {
    using Frame = std::pair<float, float>;
    ProfileInfo::weeklyAwardsDict.live() = Parse(R"({
        "world": [{"place": 1, "price": {"currency": "Gold", "value": 500}}],
        "country": [{"place": 2, "price": {"currency": "Gold", "value": 50}}],
        "clans": [{"place": 2, "price": {"currency": "Silver", "value": 1500}}]})");
    HangarStarts();
    ASSERT_EQ(Shown(), "world 1: 500 gold");
    // The top comes down by the row of 85, from 170 to 85, and the window by half of that, 20 -
    // 42.5 = -22.5; the bottom does not move.
    EXPECT_EQ(FrameOf(*awards->layoutToBeResized), (Frame{85, -22.5F}));
    EXPECT_EQ(awards->layoutToBeResized->boundsMin().y, -170);
    Take();
    ASSERT_EQ(Shown(), "country 2: 50 gold");
    EXPECT_EQ(FrameOf(*awards->layoutToBeResized), (Frame{170, 20})) << "a named area keeps its header row";
    Take();
    // Measured from the remembered frame, so a second shrink gives the same numbers as the first.
    EXPECT_EQ(FrameOf(*awards->layoutToBeResized), (Frame{85, -22.5F}));
    EXPECT_EQ(awards->layoutToBeResized->transform()->localPosition().x, 5);

    GivePrizes(R"([{"place": 1, "price": {"currency": "Gold", "value": 500}}])");
    ASSERT_TRUE(info->ShowWeeklyAwardsInfoPage(std::nullopt, "Country", "DE", std::nullopt));
    EXPECT_EQ(FrameOf(*info->layoutToBeResized), (Frame{230, 20}));
    ASSERT_TRUE(info->ShowWeeklyAwardsInfoPage(std::nullopt, "world", "", std::nullopt));
    EXPECT_EQ(FrameOf(*info->layoutToBeResized), (Frame{145, -22.5F}));
}

TEST_F(WeeklyAwardsTest, ABadAwardIsLeftOutAndTheLeagueChoosesThePrize) {
    Leagues(true);
    ProfileInfo::SetLeague(League::Bronze);
    // Each world entry takes another path. Place 0 has a Bronze price, so its place is checked and
    // it throws; the bare text is no object; place 3 has prices for two leagues; place 4 has none
    // for Bronze. Region has no prices at all, and "city" is no area.
    const core::JsonNode document = Parse(R"({
        "world": [{"place": 0, "prices": [{"league": "bronze", "price": {"value": 5}}]},
                  "text",
                  {"place": 3, "prices": [{"league": "SILVER", "price": {"currency": "Gold", "value": 9}},
                                          {"league": "bronze", "price": {"currency": "Gold", "value": 4}}]},
                  {"place": 4, "prices": [{"league": "Silver", "price": {"currency": "Gold", "value": 9}}]}],
        "region": [{"place": 0}],
        "city": [{"place": 1, "prices": []}]})");
    const HV::Models::WeeklyAwardsByArea read = HV::Models::AwardsFromJSON(&document);
    ASSERT_EQ(read.size(), 2u) << "an area with awards only; no city area";
    const auto& world = read.at(WeeklyAwardsArea::World);
    ASSERT_EQ(world.size(), 2u) << "place 0 and the text are left out";
    EXPECT_EQ(world[0].Award, ProfileInfo::Price::Gold(4)) << "the player's own league";
    // The other league's price is kept for the info page, which can ask for a league other than
    // the player's.
    EXPECT_EQ(world[0].LeagueAwardDict->at(League::Silver), ProfileInfo::Price::Gold(9));
    EXPECT_FALSE(world[1].Award) << "no price for the player's league";
    EXPECT_FALSE(read.at(WeeklyAwardsArea::Region)[0].Award) << "no prices: the place is not checked";
}

TEST_F(WeeklyAwardsTest, TheInfoPageListsTheAreasPrizesByPlace) {
    // Five prizes for four rows; the one of place 11 is fifth in the list and falls away.
    GivePrizes(R"([{"place": 1, "price": {"currency": "Gold", "value": 500}},
                   {"place": 2, "price": {"currency": "Gold", "value": 300}},
                   {"place": 3, "price": {"currency": "Gold", "value": 200}},
                   {"place": 4, "price": {"currency": "Silver", "value": 5000}},
                   {"place": 11, "price": {"currency": "Silver", "value": 1}}])");
    ASSERT_TRUE(info->ShowWeeklyAwardsInfoPage(12, "world", "", std::nullopt));
    EXPECT_EQ(GUIPager::ActivePageName(), WeeklyAwardsInfo::PAGE_NAME);
    EXPECT_EQ(Prizes(),
              (std::vector<std::string>{"1=500", "2=300", "3=200",
                                        "4 - 10=" + ProfileInfo::Price::Silver(5000).LocalizedValue()}))
        << "the fifth prize is not shown";
    EXPECT_EQ(*info->playerPlace->parameter, "12");
    EXPECT_FALSE(info->lblLeague->gameObject()->activeSelf());

    // A second opening with fewer prizes: the three rows filled before have to disappear, and so
    // does the player's place.
    ASSERT_TRUE(info->ShowWeeklyAwardsInfoPage(std::nullopt, "Country", "DE", std::nullopt));
    EXPECT_EQ(info->weeklyAwardsAreaKey, WeeklyAwardsArea::Country);
    EXPECT_EQ(Prizes(), (std::vector<std::string>{"1=7", "-", "-", "-"}));
    EXPECT_FALSE(info->playerPlace->gameObject()->activeSelf());

    // Two different refusals: "city" matches no area, while "region" is an area but has no entry
    // in the map.
    EXPECT_FALSE(info->ShowWeeklyAwardsInfoPage(1, "city", "", std::nullopt)) << "no such area";
    EXPECT_FALSE(info->ShowWeeklyAwardsInfoPage(1, "region", "", std::nullopt)) << "no prizes for it";
    EXPECT_FALSE(WeeklyAwardsInfo::WeeklyAwardAreaFromKey(""));
    EXPECT_EQ(WeeklyAwardsInfo::WeeklyAwardAreaFromKey("CLANS"), WeeklyAwardsArea::Clans);
}

TEST_F(WeeklyAwardsTest, WithLeaguesTheInfoPageNeedsALeagueWithPrizes) {
    Leagues(true);
    // The award has prices for Bronze and Gold. The league passed to the page decides, so Gold
    // gives 90 and Silver refuses the page; the player's own league plays no part.
    GivePrizes(R"([{"place": 1, "prices": [{"league": "Bronze", "price": {"currency": "Gold", "value": 50}},
                                           {"league": "Gold", "price": {"currency": "Gold", "value": 90}}]}])");
    EXPECT_FALSE(info->ShowWeeklyAwardsInfoPage(1, "world", "", std::nullopt)) << "no league given";
    EXPECT_FALSE(info->ShowWeeklyAwardsInfoPage(1, "world", "", League::Silver)) << "no prize of that league";
    EXPECT_NE(GUIPager::ActivePageName(), WeeklyAwardsInfo::PAGE_NAME);
    ASSERT_TRUE(info->ShowWeeklyAwardsInfoPage(1, "world", "", League::Gold));
    EXPECT_EQ(Prizes(), (std::vector<std::string>{"1=90", "-", "-", "-"}));
    EXPECT_TRUE(info->lblLeague->gameObject()->activeSelf());
}

}  // namespace
