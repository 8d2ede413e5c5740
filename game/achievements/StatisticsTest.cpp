/*
 * Exercises the statistics page on a small hand-built object tree: the nickname form, the clans
 * button, the hangar's statistics button and the choice of total keys. The fixture assigns only
 * the references these tests need, and leaves others to be found by object name or skipped.
 * Handlers are attached when the page is activated, so the tests can drive it through text
 * changes, profile events and clicks.
 */
#include "game/achievements/Statistics.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/Clan.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarForTests.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"

namespace {

using engine::GameObject;

class StatisticsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    Statistics* page = nullptr;
    engine::ui::TextInput* input = nullptr;
    LabelLocalizationAgent* clansLabel = nullptr;

    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform());
        return object;
    }

    void SetUp() override {
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        ProfileInfo::SetPlayerName("Captain");
        GameObject* object = GameObject::Create("Statistics");
        // Create reads the flag and the references to decide which handlers to attach, so the
        // object stays inactive until all of them are set.
        object->SetActive(false);
        page = object->AddComponent<Statistics>();
        page->isOnAdditionalInfo = true;
        for (auto* button : {&page->btnAchievements, &page->btnRating, &page->btnClans, &page->btnSubmit})
            *button = Child(object, "button");
        // The CinderVale branch of SetupButtons finds this button by name, so the shared name
        // "button" would not do.
        page->btnClans->SetName("btnClans");
        page->btnClans->AddComponent<engine::ui::Button>();
        page->btnStatistics = Child(object, "btnStatistics");
        page->btnStatistics->AddComponent<engine::ui::Button>();
        // This child is not assigned to page->btnOk; SetupButtons reaches it by name alone.
        Child(object, "btnOk");
        // btnClansAgents stays empty, which makes the page fall back to the child named
        // "lblClans".
        GameObject* label = Child(page->btnClans.get(), "lblClans");
        label->AddComponent<engine::ui::Label>();
        clansLabel = label->AddComponent<LabelLocalizationAgent>();
        page->wrapperEnterName = Child(object, "form");
        page->lblOk = Child(object, "lblOk");
        page->nickChangeObjects = {Child(object, "paid")};
        input = Child(object, "input")->AddComponent<engine::ui::TextInput>();
        page->nickInput = input;
        object->SetActive(true);
    }
    void TearDown() override {
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        Dispatcher::ResetForTests();
    }
};

TEST_F(StatisticsTest, TheNicknameIsCutAtOnceAndTheSameNameOffersNoSubmit) {
    page->ShowEnterName();
    EXPECT_EQ(input->text(), "Captain");
    EXPECT_FALSE(page->btnSubmit->activeSelf());
    // Fifteen letters go in and fourteen remain; the nested text change then enables submit, as
    // the cut text still differs from "Captain".
    input->SetText("ABCDEFGHIJKLMNO");
    EXPECT_EQ(input->text(), "ABCDEFGHIJKLMN");
    EXPECT_TRUE(page->btnSubmit->activeSelf());
    input->SetText("Captain");
    EXPECT_FALSE(page->btnSubmit->activeSelf());
    // The early return leaves the form open and does not reach the settings call, whose log line
    // would otherwise show up.
    page->SubmitEnterName();
    EXPECT_FALSE(log.Contains("No settings page")) << "the same name sends nothing";
    EXPECT_TRUE(page->wrapperEnterName->activeSelf());

    EXPECT_TRUE(page->lblOk->activeSelf()) << "a first change is free";
    EXPECT_FALSE(page->nickChangeObjects[0]->activeSelf());
    // The flag is read when the text changes, so a new text is needed before the objects switch
    // over.
    ProfileInfo::nickEntered = true;
    input->SetText("Skipper");
    EXPECT_FALSE(page->lblOk->activeSelf());
    EXPECT_TRUE(page->nickChangeObjects[0]->activeSelf());
}

// Level 4 shows the clans button and level 3 hides it, which places the limit between them.
TEST_F(StatisticsTest, TheClansButtonFollowsTheClanAndHidesBelowTheAccountLevel) {
    ProfileInfo::level = 4;
    page->SetupButtons();
    EXPECT_TRUE(page->btnClans->activeSelf());
    EXPECT_TRUE(page->btnAchievements->activeSelf() && page->btnRating->activeSelf());
    EXPECT_EQ(clansLabel->key, "lblClanJoin");
    HV::Models::Clan clan;
    clan.id = 7;
    clan.name = "Reef";
    // No SetupButtons call follows, so the new key must come from the ClanChanged handler.
    ProfileInfo::SetClan(clan);
    EXPECT_EQ(clansLabel->key, "lblClan") << "ClanChanged relabels the button";
    ProfileInfo::level = 3;
    page->SetupButtons();
    EXPECT_FALSE(page->btnClans->activeSelf());
}

TEST_F(StatisticsTest, TheStatisticsButtonOpensTheTitlesPageAndSoundsBack) {
    using testing_support::Heard;
    // High enough that the level rule does not hide the clans button and blur what the title
    // decides.
    ProfileInfo::level = 10;
    GameObject* pagerObject = GameObject::Create("Pager");
    // The pages are filled in before the pager is activated.
    pagerObject->SetActive(false);
    auto* pager = pagerObject->AddComponent<GUIPager>();
    for (const char* name : {"MainMenu", Statistics::PAGE_NAME, Statistics::COMMON_STAT_PAGE}) {
        GUIPager::Page entry;
        entry.name = name;
        entry.objects.emplace_back(GameObject::Create(name));
        pager->pages.push_back(entry);
    }
    pagerObject->SetActive(true);
    GameObject* ok = page->transform()->Find("btnOk")->gameObject();
    struct Case {
        Game game;
        const char* opened;
        bool okActive;
        bool clansActive;
    };
    for (const Case& c : {Case{Game::DeepReign, Statistics::PAGE_NAME, false, true},
                          Case{Game::CinderVale, Statistics::COMMON_STAT_PAGE, true, true}}) {
        // Each case starts from the main menu, so the page opened by the previous click cannot
        // satisfy the check.
        GUIPager::SetActivePage("MainMenu", true, -1);
        t.Tick();
        page->game = c.game;
        // Switched off first: CinderVale has to turn it on, while DeepReign must leave it alone.
        ok->SetActive(false);
        testing_support::HangarSoundTable sounds({UIHangarSoundEnum::Back});
        page->btnStatistics->GetComponent<engine::ui::Button>()->Click();
        t.Tick();
        EXPECT_EQ(GUIPager::ActivePageName(), c.opened);
        EXPECT_EQ(ok->activeSelf(), c.okActive) << c.opened;
        EXPECT_EQ(page->btnClans->activeSelf(), c.clansActive) << c.opened;
        EXPECT_EQ(sounds.Heard(), Heard{"Back"}) << c.opened;
    }
    // The page still has CinderVale as its title from the last case, so only the active page has
    // changed when the clans button disappears.
    GUIPager::SetActivePage("MainMenu", true, -1);
    t.Tick();
    page->SetupButtons();
    EXPECT_TRUE(ok->activeSelf());
    EXPECT_FALSE(page->btnClans->activeSelf()) << "CinderVale hides clans outside its common page";
}

// Covers both conditions of the suffix: a shot key in an ordinary title and a non-shot key in a
// guided-shot title each stay unchanged.
TEST_F(StatisticsTest, GuidedShotTitlesReadTheirOwnShotKeys) {
    EXPECT_EQ(Statistics::TotalKey("TotalShoots", Game::DeepReign), "TotalShoots");
    EXPECT_EQ(Statistics::TotalKey("TotalHits", Game::CloudDuelist), "TotalHits_SACLOS");
    EXPECT_EQ(Statistics::TotalKey("OverralAccuracy", Game::RotorQuarrel), "OverralAccuracy_SACLOS");
    EXPECT_EQ(Statistics::TotalKey("TotalFrags", Game::RumbleDash), "TotalFrags");
}

}  // namespace
