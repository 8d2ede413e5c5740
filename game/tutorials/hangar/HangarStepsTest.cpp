#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/RightPanel.h"
#include "game/tutorials/hangar/EnterNameTutorial.h"
#include "game/tutorials/hangar/GoToBattleTutorial.h"
#include "game/tutorials/hangar/ModuleUpgradeTutorials.h"
#include "game/ui/ChangeElementStateRequestInfo.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"

namespace {

using engine::GameObject;

// The hangar's pages, a player's progress and the bus around the steps: a step is made on its own holder,
// initialised by the hangar's start, and what it shows, asks and records is read back.
class HangarStepsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    std::vector<int32_t> voices;
    std::vector<int32_t> completed;
    std::vector<std::string> saves;
    // The latest panel request: whether it names the right panel, and the state it asks for.
    std::optional<std::pair<bool, bool>> rightPanelRequest;

    HangarStepsTest() {
        GUIPager::hangarControllerExists = [] { return false; };
        GUIPager::logScreen = [](const std::string&, const std::string&) {};
        GUIPager::reportVisit = [](const std::string&, const std::string&) {};
        HangarPage::isHangarControllerInitialized = [] { return false; };
        ProfileInfo::sendSave = [this](const std::string& document, int64_t, int64_t) {
            saves.push_back(document);
        };
        Dispatcher::Subscribe<EventId::VoiceRequired>(
            Dispatcher::Handler<EventId::VoiceRequired>([this](EventInfo_I& info) { voices.push_back(info.int1); }));
        Dispatcher::Subscribe<EventId::TutorialCompleted>(Dispatcher::Handler<EventId::TutorialCompleted>(
            [this](EventInfo_I& info) { completed.push_back(info.int1); }));
        Dispatcher::Subscribe<EventId::ChangeElementStateRequest>(
            Dispatcher::Handler<EventId::ChangeElementStateRequest>([this](EventInfo_U& info) {
                if (const ChangeElementStateRequestInfo* request = ChangeElementStateRequestInfo::From(info))
                    rightPanelRequest = {request->ForMe<RightPanel>(), request->state};
            }));
        MakePager();
    }
    ~HangarStepsTest() override {
        ProfileInfo::ResetForTests();
        Dispatcher::ResetForTests();
        GUIPager::hangarControllerExists = nullptr;
        GUIPager::logScreen = nullptr;
        GUIPager::reportVisit = nullptr;
        HangarPage::isHangarControllerInitialized = nullptr;
        ProfileInfo::sendSave = nullptr;
    }

    static void MakePager() {
        GameObject* object = GameObject::Create("Pager");
        object->SetActive(false);
        auto* pager = object->AddComponent<GUIPager>();
        for (const char* name : {"EnterName", "MainMenu", "Armory"}) {
            GUIPager::Page page;
            page.name = name;
            page.objects.emplace_back(GameObject::Create(name));
            pager->pages.push_back(std::move(page));
        }
        object->SetActive(true);
    }
    void Open(const std::string& page) {
        GUIPager::SetActivePage(page, false, -1);
        t.Tick();
    }
    // The first `done` tutorials done, the rest not.
    static void Progress(int done) {
        for (int tutorial = 0; tutorial <= static_cast<int>(Tutorials::buyConsumable); ++tutorial)
            ProfileInfo::accomplishedTutorials[static_cast<Tutorials>(tutorial)] = tutorial < done;
    }
    static void UpgradeAModule() {
        auto upgrades = std::make_shared<VehicleUpgrades>(1, 0, VehicleUpgrades::ModuleLevelMap{{ModuleType::Cannon, 1}},
                                                          ModuleType::None, 0, 0, 0);
        ProfileInfo::vehicleUpgrades[1] = upgrades;
    }

    // A step on its own holder, in a group.
    template <class Step>
    Step* Make(GameObject* group = nullptr) {
        GameObject* copy = GameObject::Create("TutorialHolder", group ? group->transform() : nullptr);
        copy->SetActive(false);
        auto* holder = copy->AddComponent<TutorialHolder>();
        holder->wrapper = GameObject::Create("Wrapper", copy->transform());
        Step* step = copy->AddComponent<Step>();
        copy->SetActive(true);
        t.Tick();
        return step;
    }
    // The hangar finishes its start after the steps were made: each initialises then.
    void HangarStarted() {
        Dispatcher::Send<EventId::AfterHangarInit>();
        t.Tick();
    }
    template <class Step>
    Step* MakeStarted() {
        Step* step = Make<Step>();
        HangarStarted();
        return step;
    }
    static bool Shown(const Tutorial* step) {
        return step && step->Holder() && step->Holder()->Wrapper()->activeSelf();
    }
    static int Count(const std::vector<int32_t>& list, int32_t value) {
        return static_cast<int>(std::count(list.begin(), list.end(), value));
    }
};

TEST_F(HangarStepsTest, EnterNameShowsOnlyOnTheNicknamePageAndAsksForItsVoiceOnce) {
    Progress(1);
    Open("EnterName");
    engine::Ref<EnterNameTutorial> step = MakeStarted<EnterNameTutorial>();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->Index(), 1);
    EXPECT_EQ(step->Page(), "EnterName");
    EXPECT_EQ(step->gameObject()->name(), "EnterNameTutorial");
    EXPECT_TRUE(Shown(step.get()));
    EXPECT_TRUE(log.Contains("[Tutorial] EnterNameTutorial starts on the page 'EnterName'."));

    Open("MainMenu");
    EXPECT_FALSE(Shown(step.get()));
    Open("EnterName");
    EXPECT_TRUE(Shown(step.get()));
    EXPECT_EQ(Count(voices, EnterNameTutorial::ENTER_NAME_LESSON_VOICE), 1);
}

TEST_F(HangarStepsTest, EnterNameClosesOnAManualNameChangeOnlyWhileItsTutorialIsCurrent) {
    Progress(2);
    Open("EnterName");
    engine::Ref<EnterNameTutorial> step = MakeStarted<EnterNameTutorial>();
    EXPECT_FALSE(Shown(step.get())) << "another tutorial is current";
    Dispatcher::Send<EventId::NickNameManuallyChanged>();
    t.Tick();
    EXPECT_TRUE(step) << "a name change outside its tutorial leaves the step";
    EXPECT_TRUE(completed.empty());

    Progress(1);
    Dispatcher::Send<EventId::NickNameManuallyChanged>();
    t.Tick();
    EXPECT_FALSE(step);
    EXPECT_EQ(completed, std::vector<int32_t>{1});
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::enterName]);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_NE(saves[0].find(R"("enterName":true)"), std::string::npos) << saves[0];
    EXPECT_TRUE(log.Contains("[Tutorial] EnterNameTutorial ends."));
}

// A name entered, or the given one kept.
class EnterNameSettledTest : public HangarStepsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EnterNameSettledTest, TheStepClosesAtOnceAndRecordsItsTutorial) {
    Progress(1);
    ProfileInfo::nickEntered = GetParam();
    ProfileInfo::nickRejected = !GetParam();
    Open("EnterName");
    engine::Ref<EnterNameTutorial> step = MakeStarted<EnterNameTutorial>();
    EXPECT_FALSE(step);
    EXPECT_EQ(completed, std::vector<int32_t>{1});
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::enterName]);
    EXPECT_EQ(saves.size(), 1u);
    EXPECT_EQ(Count(voices, EnterNameTutorial::ENTER_NAME_LESSON_VOICE), 0);
}

INSTANTIATE_TEST_SUITE_P(EnteredOrRejected, EnterNameSettledTest, ::testing::Bool());

TEST_F(HangarStepsTest, GoToBattleHidesTheRightPanelOnTheMainMenuAndClosesOnTheWayToBattle) {
    Progress(2);
    Open("MainMenu");
    engine::Ref<GoToBattleTutorial> step = MakeStarted<GoToBattleTutorial>();
    EXPECT_EQ(step->Index(), 2);
    EXPECT_EQ(step->Page(), "MainMenu");
    EXPECT_TRUE(Shown(step.get()));
    EXPECT_EQ(rightPanelRequest, std::make_pair(true, false));
    Open("Armory");
    EXPECT_FALSE(Shown(step.get()));
    EXPECT_EQ(rightPanelRequest, std::make_pair(true, true)) << "a page change releases the panel";
    Open("MainMenu");
    EXPECT_EQ(Count(voices, GoToBattleTutorial::GO_TO_BATTLE_LESSON_VOICE), 1);

    Dispatcher::Send<EventId::WentToBattle>();
    t.Tick();
    EXPECT_FALSE(step);
    EXPECT_EQ(completed, std::vector<int32_t>{2});
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::goToBattle]);
    EXPECT_EQ(saves.size(), 1u);
}

TEST_F(HangarStepsTest, GoToBattleStaysWhenItsTutorialIsAlreadyDone) {
    Progress(3);
    Open("MainMenu");
    engine::Ref<GoToBattleTutorial> step = MakeStarted<GoToBattleTutorial>();
    EXPECT_FALSE(Shown(step.get()));
    Dispatcher::Send<EventId::WentToBattle>();
    t.Tick();
    EXPECT_TRUE(step);
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(saves.empty());
}

TEST_F(HangarStepsTest, TheModuleStepsLeadToTheShopAndBackOnceTheUpgradeArrives) {
    Progress(3);
    Open("MainMenu");
    GameObject* group = GameObject::Create("vehicleUpgrade");
    engine::Ref<GoToModuleShopTutorial> toShop = Make<GoToModuleShopTutorial>(group);
    engine::Ref<BuyModuleUpgradeTutorial> buy = Make<BuyModuleUpgradeTutorial>(group);
    engine::Ref<GoBackTutorial> back = Make<GoBackTutorial>(group);
    back->SetParams("Armory", 3);
    engine::Ref<GoToBattleAfterModuleUpgradeTutorial> battleAfter =
        Make<GoToBattleAfterModuleUpgradeTutorial>(group);
    HangarStarted();
    EXPECT_EQ(toShop->Page(), "MainMenu");
    EXPECT_EQ(buy->Page(), "Armory");
    EXPECT_EQ(battleAfter->Page(), "MainMenu");
    for (const Tutorial* step : {static_cast<const Tutorial*>(toShop.get()), static_cast<const Tutorial*>(buy.get()),
                                 static_cast<const Tutorial*>(back.get()),
                                 static_cast<const Tutorial*>(battleAfter.get())})
        EXPECT_EQ(step->Index(), 3);
    EXPECT_EQ(BuyModuleUpgradeTutorial::Instance(), buy.get());
    EXPECT_EQ(GoToBattleAfterModuleUpgradeTutorial::Instance(), battleAfter.get());

    Open("MainMenu");
    EXPECT_TRUE(Shown(toShop.get()));
    EXPECT_FALSE(Shown(battleAfter.get()));
    EXPECT_EQ(Count(voices, GoToModuleShopTutorial::VEHICLE_UPGRADE_LESSON_VOICE), 1);
    Open("Armory");
    EXPECT_FALSE(Shown(toShop.get()));
    EXPECT_TRUE(Shown(buy.get()));
    EXPECT_FALSE(Shown(back.get()));

    // Bought, not yet arrived: the tutorial is not done and nothing points back.
    EventInfo_I bought(1);
    Dispatcher::Send<EventId::ModuleBought>(bought);
    t.Tick();
    EXPECT_TRUE(Shown(buy.get()));
    EXPECT_FALSE(Shown(back.get()));

    // The controller marks the tutorial when the module arrives; the go-back step refreshes after it.
    UpgradeAModule();
    ProfileInfo::accomplishedTutorials[Tutorials::vehicleUpgrade] = true;
    EventInfo_U received;
    Dispatcher::Send<EventId::ModuleReceived>(received);
    t.Tick();
    EXPECT_TRUE(buy->JustReceivedModule());
    EXPECT_FALSE(Shown(buy.get()));
    EXPECT_TRUE(Shown(back.get()));

    Open("MainMenu");
    EXPECT_FALSE(Shown(back.get()));
    EXPECT_TRUE(Shown(battleAfter.get()));
    EXPECT_EQ(rightPanelRequest, std::make_pair(true, false));
    EXPECT_EQ(Count(voices, GoToModuleShopTutorial::VEHICLE_UPGRADE_LESSON_VOICE), 1);

    Dispatcher::Send<EventId::WentToBattle>();
    t.Tick();
    EXPECT_FALSE(battleAfter);
    EXPECT_EQ(GoToBattleAfterModuleUpgradeTutorial::Instance(), nullptr);
    EXPECT_TRUE(saves.empty()) << "the step after the upgrade records nothing";
    EXPECT_TRUE(completed.empty());
}

TEST_F(HangarStepsTest, EachModuleStepMarksAnUpgradeMadeBeforeItStarted) {
    Progress(3);
    UpgradeAModule();
    ASSERT_TRUE(GoToModuleShopTutorial::HasUpgradedModule());
    Open("MainMenu");
    Make<GoToModuleShopTutorial>();
    Make<BuyModuleUpgradeTutorial>();
    Make<GoToBattleAfterModuleUpgradeTutorial>();
    HangarStarted();
    EXPECT_EQ(Count(completed, 3), 3);
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::vehicleUpgrade]);
    EXPECT_TRUE(saves.empty()) << "the mark waits for the next save";
}

TEST_F(HangarStepsTest, OnlyAModuleAtLevelOneOrMoreCountsAsUpgraded) {
    EXPECT_FALSE(GoToModuleShopTutorial::HasUpgradedModule());
    ProfileInfo::vehicleUpgrades[1] = std::make_shared<VehicleUpgrades>(
        1, 0, VehicleUpgrades::ModuleLevelMap{{ModuleType::Cannon, 0}, {ModuleType::Armor, 0}}, ModuleType::None, 0, 0, 0);
    EXPECT_FALSE(GoToModuleShopTutorial::HasUpgradedModule());
    UpgradeAModule();
    EXPECT_TRUE(GoToModuleShopTutorial::HasUpgradedModule());
}

// Destruction runs the step's hook; a copy of Refresh left on the bus would still reach a step whose object
// lives on.
class CountingPurchaseStep : public BuyModuleUpgradeTutorial {
public:
    int refreshes = 0;
    engine::Routine RefreshingRoutine() override {
        ++refreshes;
        return BuyModuleUpgradeTutorial::RefreshingRoutine();
    }
};

TEST_F(HangarStepsTest, APurchaseStepLeavesNoCopyOfItsRefreshBehindWhenDestroyed) {
    Progress(3);
    Open("Armory");
    CountingPurchaseStep* step = MakeStarted<CountingPurchaseStep>();
    step->refreshes = 0;
    EventInfo_I bought(1);
    Dispatcher::Send<EventId::ModuleBought>(bought);
    EXPECT_EQ(step->refreshes, 2) << "its own and its base's subscription";

    step->OnDestroy();
    step->refreshes = 0;
    Dispatcher::Send<EventId::ModuleBought>(bought);
    EventInfo_U received;
    Dispatcher::Send<EventId::ModuleReceived>(received);
    EXPECT_EQ(step->refreshes, 0);
    EXPECT_FALSE(step->JustReceivedModule());
    EXPECT_EQ(BuyModuleUpgradeTutorial::Instance(), nullptr);
}

}  // namespace
