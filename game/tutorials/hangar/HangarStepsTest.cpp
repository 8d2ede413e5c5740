/*
 * Drives the hangar's tutorial steps through the real bus, pager and profile data, and reads back
 * what they show, request and record. A test sets the player's progress and belongings, opens a
 * page, makes the steps, sends the hangar's start and then plays events in the order the game
 * would. The profile, catalogues and bus are global, so the fixtures fill them in their
 * constructors and the destructors empty them again. Derived fixtures add a catalogue, a crew
 * shop, a vehicle-shop window or consumables. No tutorials controller is made here, so tests set
 * by hand the marks that it would make.
 */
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
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/BodykitData.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/CrewShop.h"
#include "game/hangar/HangarModuleWindow.h"
#include "game/hangar/RightPanel.h"
#include "game/hangar/VehicleShop.h"
#include "game/tutorials/hangar/BoosterTutorialsBQ.h"
#include "game/tutorials/hangar/CamouflageTutorials.h"
#include "game/tutorials/hangar/ConsumableTutorials.h"
#include "game/tutorials/hangar/CrewTutorials.h"
#include "game/tutorials/hangar/EnterNameTutorial.h"
#include "game/tutorials/hangar/GoToBattleTutorial.h"
#include "game/tutorials/hangar/HangarTutorialsBQ.h"
#include "game/tutorials/hangar/ModuleUpgradeTutorials.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/tutorials/hangar/VehicleTutorials.h"
#include "game/ui/ChangeElementStateRequestInfo.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;

// The hangar's pages, a player's progress and the bus around the steps: a step is made on its own holder,
// initialised by the hangar's start, and what it shows, asks and records is read back.
class HangarStepsTest : public ::testing::Test {
protected:
    // The engine is the first member, so it is built before everything the fixture creates and
    // destroyed after the other members.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    std::vector<int32_t> voices;
    std::vector<int32_t> completed;
    std::vector<std::string> saves;
    // The latest panel request: whether it names the right panel, and the state it asks for.
    std::optional<std::pair<bool, bool>> rightPanelRequest;

    // The hooks stand in for the parts of the game around the hangar. The controller is reported
    // as not initialised, so a step waits for the event sent by HangarStarted(), and a test can
    // make several steps before the first of them starts.
    HangarStepsTest() {
        GUIPager::hangarControllerExists = [] { return false; };
        GUIPager::logScreen = [](const std::string&, const std::string&) {};
        GUIPager::reportVisit = [](const std::string&, const std::string&) {};
        HangarPage::isHangarControllerInitialized = [] { return false; };
        // Each save is kept as its whole document. A test can therefore tell a tutorial that was
        // only marked, which leaves this list empty, from one that was marked and saved.
        ProfileInfo::sendSave = [this](const std::string& document, int64_t, int64_t) {
            saves.push_back(document);
        };
        // Voices and completions are kept in order with their repeats, since several tests count
        // how often the same number was sent.
        Dispatcher::Subscribe<EventId::VoiceRequired>(Dispatcher::Handler<EventId::VoiceRequired>(
            [this](EventInfo_I& info) { voices.push_back(info.int1); }));
        Dispatcher::Subscribe<EventId::TutorialCompleted>(Dispatcher::Handler<EventId::TutorialCompleted>(
            [this](EventInfo_I& info) { completed.push_back(info.int1); }));
        Dispatcher::Subscribe<EventId::ChangeElementStateRequest>(
            Dispatcher::Handler<EventId::ChangeElementStateRequest>([this](EventInfo_U& info) {
                // Other requests can travel in the same event, so a payload that is not of this
                // type is passed over. Only the last request is kept: (true, false) means the
                // right panel was asked to go off, (true, true) that it was asked to come back.
                if (const ChangeElementStateRequestInfo* request = ChangeElementStateRequestInfo::From(info))
                    rightPanelRequest = {request->ForMe<RightPanel>(), request->state};
            }));
        MakePager();
    }
    // The handlers and the save hook hold this fixture's address. The body of a destructor runs
    // before the members are destroyed, so the bus and the hooks are emptied while the lists they
    // write to still exist. What is not reset here would carry over into the next test, as all of
    // it is global.
    ~HangarStepsTest() override {
        GameData::vehicleInfos->clear();
        GameData::patternsSortedByPosition = {};
        GameData::vehiclesSortedByPosition = {};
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
        // The pager is switched on only when its list is complete, so nothing that runs at
        // activation can meet an empty list. A page that a test opens has to be named in the loop
        // below.
        object->SetActive(false);
        auto* pager = object->AddComponent<GUIPager>();
        for (const char* name : {"EnterName", "MainMenu", "Armory", "PatternShop", "VehicleShopWindow",
                                 "CrewShopPage", "AmmunitionPage"}) {
            GUIPager::Page page;
            page.name = name;
            page.objects.emplace_back(GameObject::Create(name));
            pager->pages.push_back(std::move(page));
        }
        object->SetActive(true);
    }
    // The tick lets the steps finish the refresh that a page change starts. Several tests leave a
    // page and come back to it just to make the steps look again at data that changed without an
    // event.
    void Open(const std::string& page) {
        GUIPager::SetActivePage(page, false, -1);
        t.Tick();
    }
    // The first `done` tutorials done, the rest not.
    static void Progress(int done) {
        // Tutorials count from 0, and the loop includes the last one. Progress(3) marks 0, 1 and 2
        // as done and leaves 3, vehicleUpgrade, as the current one; Progress(8) leaves only
        // buyConsumable open. Tutorials that an earlier call had marked are opened again when they
        // lie at or above the new limit.
        for (int tutorial = 0; tutorial <= static_cast<int>(Tutorials::buyConsumable); ++tutorial)
            ProfileInfo::accomplishedTutorials[static_cast<Tutorials>(tutorial)] = tutorial < done;
    }
    // Ships owned, by id, each with that many rented camouflages.
    static void Own(std::initializer_list<std::pair<int32_t, int>> ships) {
        // The whole fleet is replaced, so modules, crews and decals set on a ship before are lost
        // as well. Tests therefore call this first and add such things afterwards. The camouflages
        // of a ship get the ids 1 to n, so {1, 3} gives ship 1 the camouflages 1, 2 and 3.
        ProfileInfo::vehicleUpgrades->clear();
        for (const auto& [id, camouflages] : ships) {
            auto upgrades = std::make_shared<VehicleUpgrades>(id, 0, std::nullopt, ModuleType::None, 0, 0, 0);
            for (int i = 1; i <= camouflages; ++i)
                upgrades->ownedCamouflages.emplace(i, PurchasedPattern(i, 24));
            ProfileInfo::vehicleUpgrades[id] = upgrades;
        }
    }
    static void UpgradeAModule() {
        // Ship 1 gets a new record with its cannon at level 1. The old record goes with all it
        // held, while the other ships stay as they are.
        auto upgrades = std::make_shared<VehicleUpgrades>(
            1, 0, VehicleUpgrades::ModuleLevelMap{{ModuleType::Cannon, 1}}, ModuleType::None, 0, 0, 0);
        ProfileInfo::vehicleUpgrades[1] = upgrades;
    }

    // A step on its own holder, in a group.
    template <class Step>
    Step* Make(GameObject* group = nullptr) {
        // The holder stays inactive until its wrapper and the step are in place, because the step
        // reaches the wrapper through the holder once it wakes. The group only serves as the
        // parent; without one the holder stands at the top of the scene.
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
        // A test may send this again to show what a second start does. Steps that had started
        // before are then expected not to repeat their work.
        Dispatcher::Send<EventId::AfterHangarInit>();
        t.Tick();
    }
    template <class Step>
    Step* MakeStarted() {
        // The step gets its start on the page and progress that hold at this moment, so both have
        // to be set before the call. A step whose tutorial is already settled can close during the
        // tick; the Ref that a test puts the result in is then false.
        Step* step = Make<Step>();
        HangarStarted();
        return step;
    }
    static bool Shown(const Tutorial* step) {
        // What counts is the wrapper's own switch, not whether the step would be active. A missing
        // step or holder reads as not shown, so a destroyed step can be asked too.
        return step && step->Holder() && step->Holder()->Wrapper()->activeSelf();
    }
    static int Count(const std::vector<int32_t>& list, int32_t value) {
        return static_cast<int>(std::count(list.begin(), list.end(), value));
    }
};

// With tutorial 0 done, enterName is current at index 1. The step is shown, hidden by a page
// change and shown again on the return.
TEST_F(HangarStepsTest, EnterNameShowsOnlyOnTheNicknamePageAndAsksForItsVoiceOnce) {
    Progress(1);
    Open("EnterName");
    engine::Ref<EnterNameTutorial> step = MakeStarted<EnterNameTutorial>();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->Index(), 1);
    EXPECT_EQ(step->Page(), "EnterName");
    // Make() called the object "TutorialHolder", so this name shows that the step has renamed its
    // own object.
    EXPECT_EQ(step->gameObject()->name(), "EnterNameTutorial");
    EXPECT_TRUE(Shown(step.get()));
    EXPECT_TRUE(log.Contains("[Tutorial] EnterNameTutorial starts on the page 'EnterName'."));

    Open("MainMenu");
    EXPECT_FALSE(Shown(step.get()));
    Open("EnterName");
    EXPECT_TRUE(Shown(step.get()));
    // The step appeared twice on its page, but the voice belongs to the lesson and not to each
    // appearance.
    EXPECT_EQ(Count(voices, EnterNameTutorial::ENTER_NAME_LESSON_VOICE), 1);
}

TEST_F(HangarStepsTest, EnterNameClosesOnAManualNameChangeOnlyWhileItsTutorialIsCurrent) {
    // Index 2 is current while the step belongs to index 1. The event reaches the step all the
    // same, since it is subscribed from Awake on, and must be turned down by the test of the
    // current tutorial.
    Progress(2);
    Open("EnterName");
    engine::Ref<EnterNameTutorial> step = MakeStarted<EnterNameTutorial>();
    EXPECT_FALSE(Shown(step.get())) << "another tutorial is current";
    Dispatcher::Send<EventId::NickNameManuallyChanged>();
    t.Tick();
    EXPECT_TRUE(step) << "a name change outside its tutorial leaves the step";
    EXPECT_TRUE(completed.empty());

    // Neither a page change nor a tick comes between this and the event. The step was last seen
    // hidden, and yet it closes: what decides is the progress at the moment of the event, not
    // whether the step is on screen.
    Progress(1);
    Dispatcher::Send<EventId::NickNameManuallyChanged>();
    t.Tick();
    EXPECT_FALSE(step);
    EXPECT_EQ(completed, std::vector<int32_t>{1});
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::enterName]);
    ASSERT_EQ(saves.size(), 1u);
    // The count of saves alone would not show that the mark was set before the document was
    // written, so the text of the document is searched for it.
    EXPECT_NE(saves[0].find(R"("enterName":true)"), std::string::npos) << saves[0];
    EXPECT_TRUE(log.Contains("[Tutorial] EnterNameTutorial ends."));
}

// A name entered, or the given one kept.
class EnterNameSettledTest : public HangarStepsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EnterNameSettledTest, TheStepClosesAtOnceAndRecordsItsTutorial) {
    Progress(1);
    // Exactly one of the two flags is set in each run, so either of them has to be enough to
    // settle the name.
    ProfileInfo::nickEntered = GetParam();
    ProfileInfo::nickRejected = !GetParam();
    Open("EnterName");
    engine::Ref<EnterNameTutorial> step = MakeStarted<EnterNameTutorial>();
    EXPECT_FALSE(step);
    EXPECT_EQ(completed, std::vector<int32_t>{1});
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::enterName]);
    EXPECT_EQ(saves.size(), 1u);
    // The step closes within its own start. The refresh made before the closing must not have
    // asked for the voice, or the player would hear a lesson that is already over.
    EXPECT_EQ(Count(voices, EnterNameTutorial::ENTER_NAME_LESSON_VOICE), 0);
}

// Bool() gives false and true, so the test runs once with a rejected name and once with an entered
// one.
INSTANTIATE_TEST_SUITE_P(EnteredOrRejected, EnterNameSettledTest, ::testing::Bool());

// The right panel is followed together with the step: it goes off while the step points at the
// button and has to come back as soon as the page changes, or it would stay hidden on the other
// pages.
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
    // The main menu was opened a second time, so the step showed twice and asked for its voice
    // once.
    EXPECT_EQ(Count(voices, GoToBattleTutorial::GO_TO_BATTLE_LESSON_VOICE), 1);

    Dispatcher::Send<EventId::WentToBattle>();
    t.Tick();
    EXPECT_FALSE(step);
    EXPECT_EQ(completed, std::vector<int32_t>{2});
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::goToBattle]);
    EXPECT_EQ(saves.size(), 1u);
}

// Index 3 is current, so goToBattle at index 2 is over. The departure must neither close the step
// nor mark or save the tutorial a second time.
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
    // The four steps of this chain share a parent and are all made before the hangar's start. They
    // live side by side through the whole test, and the page, the progress and the events decide
    // which of them shows.
    GameObject* group = GameObject::Create("vehicleUpgrade");
    engine::Ref<GoToModuleShopTutorial> toShop = Make<GoToModuleShopTutorial>(group);
    engine::Ref<BuyModuleUpgradeTutorial> buy = Make<BuyModuleUpgradeTutorial>(group);
    engine::Ref<GoBackTutorial> back = Make<GoBackTutorial>(group);
    // This step serves several tutorials, so its page and index come from outside. They are set
    // before the start, as the start is when a step begins to use them.
    back->SetParams("Armory", 3);
    engine::Ref<GoToBattleAfterModuleUpgradeTutorial> battleAfter =
        Make<GoToBattleAfterModuleUpgradeTutorial>(group);
    HangarStarted();
    EXPECT_EQ(toShop->Page(), "MainMenu");
    EXPECT_EQ(buy->Page(), "Armory");
    EXPECT_EQ(battleAfter->Page(), "MainMenu");
    for (const Tutorial* step :
         {static_cast<const Tutorial*>(toShop.get()), static_cast<const Tutorial*>(buy.get()),
          static_cast<const Tutorial*>(back.get()), static_cast<const Tutorial*>(battleAfter.get())})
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
    // The level, the mark and the event follow in this order because the steps read the profile
    // while they handle the event. Sent first, the event would let them refresh against a ship
    // without an upgrade.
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
    // The step that points to battle belongs to the same lesson and must not ask for its voice
    // again.
    EXPECT_EQ(Count(voices, GoToModuleShopTutorial::VEHICLE_UPGRADE_LESSON_VOICE), 1);

    Dispatcher::Send<EventId::WentToBattle>();
    t.Tick();
    EXPECT_FALSE(battleAfter);
    EXPECT_EQ(GoToBattleAfterModuleUpgradeTutorial::Instance(), nullptr);
    EXPECT_TRUE(saves.empty()) << "the step after the upgrade records nothing";
    EXPECT_TRUE(completed.empty());
}

// All three steps find the upgrade at their start and each reports tutorial 3, which makes three
// reports. The mark is the same each time, so the repeats change nothing in the profile.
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
    // The ship has entries for two modules, both at level 0. An entry alone is not an upgrade; the
    // level in it has to be at least 1. The check before this one covers a player without any
    // ship.
    ProfileInfo::vehicleUpgrades[1] = std::make_shared<VehicleUpgrades>(
        1, 0, VehicleUpgrades::ModuleLevelMap{{ModuleType::Cannon, 0}, {ModuleType::Armor, 0}},
        ModuleType::None, 0, 0, 0);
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
        // This override is a plain function that hands on the base's routine, so the count rises
        // when a refresh asks for the routine and not when the routine later runs. That is why the
        // test can read it straight after Send, without a tick.
        ++refreshes;
        return BuyModuleUpgradeTutorial::RefreshingRoutine();
    }
};

TEST_F(HangarStepsTest, APurchaseStepLeavesNoCopyOfItsRefreshBehindWhenDestroyed) {
    Progress(3);
    Open("Armory");
    CountingPurchaseStep* step = MakeStarted<CountingPurchaseStep>();
    // The start has refreshed the step already. From here on the count holds only what the
    // purchase event causes.
    step->refreshes = 0;
    EventInfo_I bought(1);
    Dispatcher::Send<EventId::ModuleBought>(bought);
    EXPECT_EQ(step->refreshes, 2) << "its own and its base's subscription";

    // The hook is called by hand, so the object lives on and could still be reached by a forgotten
    // subscription. Had the object been destroyed, such a leftover would not show up in the count.
    step->OnDestroy();
    step->refreshes = 0;
    Dispatcher::Send<EventId::ModuleBought>(bought);
    EventInfo_U received;
    Dispatcher::Send<EventId::ModuleReceived>(received);
    EXPECT_EQ(step->refreshes, 0);
    // The flag has to stay false as well: the arrival of a module was sent after the hook and must
    // no longer reach the step.
    EXPECT_FALSE(step->JustReceivedModule());
    EXPECT_EQ(BuyModuleUpgradeTutorial::Instance(), nullptr);
}

// The catalogue entries a test offers; the ship of group 1 installed, so a camouflage costs its first price.
class CatalogueStepsTest : public HangarStepsTest {
protected:
    // The catalogue lists hold plain pointers, so these vectors own the entries. They only grow: a
    // new offer replaces the list, while the entries of earlier offers stay alive. Growth moves
    // the owning pointers, not the entries they point to.
    std::vector<std::unique_ptr<PatternData>> patterns;
    std::vector<std::unique_ptr<VehicleInfo>> ships;

    CatalogueStepsTest() {
        // Prices are given per ship group, and the entries made below carry a single price.
        // Installing a ship of group 1 makes that price the one that counts.
        GameData::vehicleInfos->emplace(1, VehicleInfo(JsonPrefs(R"({"id": 1, "tankGroup": 1})")));
        ProfileInfo::SetInstalledVehicle(1);
    }
    // By catalogue position: id, price in silver ("S") or gold ("G"), VIP only.
    void OfferPatterns(std::initializer_list<std::tuple<int32_t, const char*, int32_t, bool>> offered) {
        std::vector<const PatternData*> sorted;
        for (const auto& [id, currency, value, vip] : offered) {
            // The tuple {2, "S", 900, false} becomes {"id": 2, "vip": 0, "lifetime": 24,
            // "pricesToGroups": [{"currency": "Silver", "value": 900}]}. Only "G" gives gold;
            // other text gives silver. The order of the tuples is the order of the catalogue.
            const std::string json = "{\"id\": " + std::to_string(id) + ", \"vip\": " + (vip ? "1" : "0") +
                                     R"(, "lifetime": 24, "pricesToGroups": [{"currency": ")" +
                                     (std::string(currency) == "G" ? "Gold" : "Silver") + R"(", "value": )" +
                                     std::to_string(value) + "}]}";
            patterns.push_back(std::make_unique<PatternData>(JsonPrefs(json)));
            sorted.push_back(patterns.back().get());
        }
        GameData::patternsSortedByPosition = sorted;
    }
    void OfferShips(std::initializer_list<std::tuple<int32_t, const char*, int32_t>> offered) {
        std::vector<const VehicleInfo*> sorted;
        for (const auto& [id, currency, value] : offered) {
            // The tuple {2, "S", 100} becomes {"id": 2, "tankGroup": 1, "price": {"currency":
            // "Silver", "value": 100}}. Unlike a camouflage, a ship has one price and not a list
            // by group.
            const std::string json = "{\"id\": " + std::to_string(id) +
                                     R"(, "tankGroup": 1, "price": {"currency": ")" +
                                     (std::string(currency) == "G" ? "Gold" : "Silver") + R"(", "value": )" +
                                     std::to_string(value) + "}}";
            ships.push_back(std::make_unique<VehicleInfo>(JsonPrefs(json)));
            sorted.push_back(ships.back().get());
        }
        GameData::vehiclesSortedByPosition = sorted;
    }
    static void Money(int32_t silver, int32_t gold) {
        ProfileInfo::silver = silver;
        ProfileInfo::gold = gold;
    }
};

TEST_F(CatalogueStepsTest, OnTheFreeShipOnlyASecondCamouflageCountsAsTheirOwn) {
    struct Case {
        int32_t installed;
        std::initializer_list<std::pair<int32_t, int>> owned;
        bool has;
    };
    // The cases name ship 1 and the free ship side by side, so they need a title whose free ship
    // is not ship 1; otherwise the two entries would fall on the same key.
    const int32_t free = GameData::CurGameFreeVehicleId();
    // With the free ship installed, its own first camouflage does not count and neither do the
    // three on ship 1. With ship 1 installed, the single one on the free ship is enough, though
    // ship 1 itself has none.
    const Case cases[] = {
        {free, {{free, 1}}, false},     {free, {{free, 2}}, true},       {free, {{free, 1}, {1, 3}}, false},
        {1, {{free, 1}, {1, 0}}, true}, {1, {{free, 0}, {1, 0}}, false},
    };
    for (const Case& c : cases) {
        Own(c.owned);
        ProfileInfo::SetInstalledVehicle(c.installed);
        EXPECT_EQ(GoToPatternShopTutorial::HasCamouflage(), c.has) << "installed " << c.installed;
    }
}

TEST_F(CatalogueStepsTest, TheTargetIsTheCheapestCamouflageOfTheFirstCurrencyWhoseCheapestThePlayerCanPay) {
    struct Case {
        const char* what;
        std::initializer_list<std::tuple<int32_t, const char*, int32_t, bool>> offered;
        int32_t silver;
        int32_t gold;
        bool affordable;
        int32_t target;
    };
    // The order of the cases matters, as the target is kept from one to the next. In the last case
    // silver 900 exceeds 100 and gold 90 exceeds 50, so the check fails and the target is still 10
    // from the case before. In the fourth, silver 900 is out of reach of 100, but gold 20 is
    // within 50, so the target is 8.
    const Case cases[] = {
        {"silver before a cheaper gold one", {{1, "G", 5, false}, {2, "S", 900, false}}, 1000, 100, true, 2},
        {"the cheapest silver one", {{3, "S", 900, false}, {4, "S", 300, false}}, 1000, 0, true, 4},
        {"equal prices keep the catalogue's order",
         {{5, "S", 300, false}, {6, "S", 300, false}},
         1000,
         0,
         true,
         5},
        {"silver out of reach: gold", {{7, "S", 900, false}, {8, "G", 20, false}}, 100, 50, true, 8},
        {"VIP camouflages are never the target",
         {{9, "S", 10, true}, {10, "S", 500, false}},
         1000,
         0,
         true,
         10},
        {"nothing affordable keeps the last target",
         {{11, "S", 900, false}, {12, "G", 90, false}},
         100,
         50,
         false,
         10},
    };
    for (const Case& c : cases) {
        OfferPatterns(c.offered);
        Money(c.silver, c.gold);
        // The check of the money also chooses the target, so it has to come before the target is
        // read.
        EXPECT_EQ(GoToPatternShopTutorial::HasEnoughMoneyToBuyCamouflage(), c.affordable) << c.what;
        EXPECT_EQ(GoToPatternShopTutorial::NeededPatternCellId(), c.target) << c.what;
    }
}

TEST_F(CatalogueStepsTest, TheCamouflageStepsLeadToTheShopAndAfterTheRentalToBattle) {
    Progress(4);
    Own({{1, 0}});
    // Camouflage 11 costs nothing, so it can be paid without setting any money, and being cheaper
    // than 3000 it becomes the target. Its id differs from its place in the list, so the test
    // would notice a step that confused the two.
    OfferPatterns({{11, "S", 0, false}, {1, "S", 3000, false}});
    Open("MainMenu");
    GameObject* group = GameObject::Create("buyCamouflage");
    engine::Ref<GoToPatternShopTutorial> toShop = Make<GoToPatternShopTutorial>(group);
    engine::Ref<BuyPatternTutorial> buy = Make<BuyPatternTutorial>(group);
    engine::Ref<GoToBattleAfterBuyingCamoTutorial> battleAfter =
        Make<GoToBattleAfterBuyingCamoTutorial>(group);
    engine::Ref<GoBackTutorial> back = Make<GoBackTutorial>(group);
    back->SetParams("PatternShop", 4);
    HangarStarted();
    EXPECT_EQ(toShop->Page(), "MainMenu");
    EXPECT_EQ(buy->Page(), "PatternShop");
    EXPECT_EQ(battleAfter->Page(), "MainMenu");
    for (const Tutorial* step :
         {static_cast<const Tutorial*>(toShop.get()), static_cast<const Tutorial*>(buy.get()),
          static_cast<const Tutorial*>(battleAfter.get())})
        EXPECT_EQ(step->Index(), 4);
    EXPECT_EQ(BuyPatternTutorial::Instance(), buy.get());
    EXPECT_EQ(GoToBattleAfterBuyingCamoTutorial::Instance(), battleAfter.get());
    EXPECT_TRUE(Shown(toShop.get()));
    EXPECT_EQ(GoToPatternShopTutorial::NeededPatternCellId(), 11);
    EXPECT_FALSE(Shown(battleAfter.get()));
    EXPECT_EQ(Count(voices, GoToPatternShopTutorial::BUY_CAMOUFLAGE_LESSON_VOICE), 1);

    // No shop, so nothing selected: nothing to rent.
    Open("PatternShop");
    EXPECT_FALSE(Shown(toShop.get()));
    EXPECT_FALSE(Shown(buy.get()));
    EXPECT_FALSE(GoToPatternShopTutorial::CanBuySelectedCamouflage());

    // The rental: the purchase step hears of it before any refresh; the controller marks the tutorial.
    bool flaggedBeforeRefresh = false;
    Dispatcher::Subscribe<EventId::CamouflageBought>(
        Dispatcher::Handler<EventId::CamouflageBought>(
            [&](EventInfo_I&) { flaggedBeforeRefresh = buy && buy->JustReceivedCamouflage(); }),
        TutorialsController::SUBSCRIBE_PRIORITY);
    // The rented camouflage and the mark are in the profile before the event goes out, because the
    // steps refresh while they handle it.
    Own({{1, 1}});
    ProfileInfo::accomplishedTutorials[Tutorials::buyCamouflage] = true;
    EventInfo_I rented(11);
    Dispatcher::Send<EventId::CamouflageBought>(rented);
    t.Tick();
    EXPECT_TRUE(flaggedBeforeRefresh);
    // The way back belongs to the shop's page, which is still open, so it can show before the
    // player returns to the main menu.
    EXPECT_TRUE(Shown(back.get()));

    Open("MainMenu");
    EXPECT_FALSE(Shown(toShop.get()));
    EXPECT_FALSE(Shown(back.get()));
    EXPECT_TRUE(Shown(battleAfter.get()));
    EXPECT_EQ(rightPanelRequest, std::make_pair(true, false));

    Dispatcher::Send<EventId::WentToBattle>();
    t.Tick();
    EXPECT_FALSE(battleAfter);
    EXPECT_EQ(GoToBattleAfterBuyingCamoTutorial::Instance(), nullptr);
    EXPECT_TRUE(saves.empty()) << "the step after the rental records nothing";
    EXPECT_TRUE(completed.empty());
}

TEST_F(CatalogueStepsTest, ACamouflageAlreadyHadIsMarkedByEachStepWithoutASave) {
    Progress(4);
    Own({{1, 1}});
    Open("MainMenu");
    Make<GoToPatternShopTutorial>();
    Make<BuyPatternTutorial>();
    engine::Ref<GoToBattleAfterBuyingCamoTutorial> battleAfter = Make<GoToBattleAfterBuyingCamoTutorial>();
    HangarStarted();
    // One report comes from each of the three steps. The second start further down adds none,
    // unlike the crew steps, which test and report again at every start.
    EXPECT_EQ(Count(completed, 4), 3);
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::buyCamouflage]);
    EXPECT_TRUE(saves.empty());
    HangarStarted();
    EXPECT_EQ(Count(completed, 4), 3) << "each step starts once";
    // The tutorial is marked and no longer current, yet this step shows: it follows the camouflage
    // already owned and not the tutorial index.
    EXPECT_TRUE(Shown(battleAfter.get()));
}

TEST_F(CatalogueStepsTest, TheWayToTheCamouflageShopWaitsWhileTheModuleUpgradeStillPointsToBattle) {
    Progress(4);
    Own({{1, 0}});
    OfferPatterns({{11, "S", 0, false}});
    Open("MainMenu");
    // The two module steps are there because the way to the camouflage shop has to look beyond its
    // own tutorial. Index 4 is current all the time; the arrival of a module alone turns the step
    // from shown to hidden.
    engine::Ref<BuyModuleUpgradeTutorial> module = Make<BuyModuleUpgradeTutorial>();
    Make<GoToBattleAfterModuleUpgradeTutorial>();
    engine::Ref<GoToPatternShopTutorial> toShop = Make<GoToPatternShopTutorial>();
    HangarStarted();
    EXPECT_TRUE(Shown(toShop.get())) << "no upgrade has arrived";
    EventInfo_U received;
    Dispatcher::Send<EventId::ModuleReceived>(received);
    // Leaving the main menu and returning makes the step decide again after the module has
    // arrived.
    Open("Armory");
    Open("MainMenu");
    EXPECT_TRUE(module->JustReceivedModule());
    EXPECT_FALSE(Shown(toShop.get()));
}

TEST_F(CatalogueStepsTest, OnlyAThirdShipBesidesTheFreeOneCountsAsOtherShips) {
    const int32_t free = GameData::CurGameFreeVehicleId();
    // Ship 1 and the free one are what a player may have without buying, so two ships are not
    // enough. The last case owns ship 7 but only two ships in all, and it does not count either.
    // Ship 7 has to differ from the title's free ship.
    Own({{1, 0}, {free, 0}});
    EXPECT_FALSE(GoToVehicleShopTutorial::HasOtherVehicles());
    Own({{1, 0}, {free, 0}, {7, 0}});
    EXPECT_TRUE(GoToVehicleShopTutorial::HasOtherVehicles());
    Own({{free, 0}, {7, 0}});
    EXPECT_FALSE(GoToVehicleShopTutorial::HasOtherVehicles());
}

TEST_F(CatalogueStepsTest, TheShipToBuyIsTheFirstGoldOneThePlayerCanPayElseTheFirstSilverOne) {
    struct Case {
        const char* what;
        std::initializer_list<std::tuple<int32_t, const char*, int32_t>> offered;
        int32_t silver;
        int32_t gold;
        bool affordable;
        int32_t target;
    };
    // The target carries over between cases, so their order matters. In the second, gold ship 4
    // costs 900 against 100; ship 5 at 10 would be payable but is not tried, and silver ship 2 at
    // 100 is taken. In the last, 900 is out of reach in both currencies, so the check fails and
    // the target remains 3 from the case before.
    const Case cases[] = {
        {"gold before silver", {{2, "S", 100}, {4, "G", 100}}, 1000, 1000, true, 4},
        {"only the first gold ship is tried",
         {{4, "G", 900}, {5, "G", 10}, {2, "S", 100}},
         1000,
         100,
         true,
         2},
        {"the starting ship is never the target", {{1, "S", 10}, {3, "S", 100}}, 1000, 0, true, 3},
        {"nothing affordable keeps the last target", {{4, "G", 900}, {2, "S", 900}}, 100, 100, false, 3},
    };
    GameObject* shopObject = GameObject::Create("VehicleShop");
    VehicleShop* shop = shopObject->AddComponent<VehicleShop>();
    // The ship costs 10 gold against 100 owned. Money is no obstacle, so the refusal can only come
    // from the shop, whose list has not been filled yet.
    OfferShips({{4, "G", 10}});
    Money(0, 100);
    GoToVehicleShopTutorial::CheckMoney(EventId{}, nullptr);
    EXPECT_FALSE(GoToVehicleShopTutorial::HasEnoughMoneyToBuyVehicle())
        << "a shop never filled changes nothing";
    // An empty list that exists already counts as filled; the cells themselves play no part in the
    // choice.
    shop->Selectors().emplace();
    for (const Case& c : cases) {
        OfferShips(c.offered);
        Money(c.silver, c.gold);
        GoToVehicleShopTutorial::CheckMoney(EventId{}, nullptr);
        EXPECT_EQ(GoToVehicleShopTutorial::HasEnoughMoneyToBuyVehicle(), c.affordable) << c.what;
        EXPECT_EQ(GoToVehicleShopTutorial::NeededShopVehicleCellId(), c.target) << c.what;
    }
}

TEST_F(CatalogueStepsTest, TheShipShopPointsAtTheTargetCellThenAtBuyUntilAShipIsInstalled) {
    Progress(5);
    Own({{1, 0}});
    GameObject* shopObject = GameObject::Create("VehicleShop");
    // The list has to exist before the steps start. Without it the check of the money changes
    // nothing and there would be no target to point at.
    shopObject->AddComponent<VehicleShop>()->Selectors().emplace();
    OfferShips({{2, "S", 100}});
    Money(1000, 0);
    Open("VehicleShopWindow");
    engine::Ref<SelectVehicleTutorial> select = Make<SelectVehicleTutorial>();
    engine::Ref<BuyVehicleTutorial> buy = Make<BuyVehicleTutorial>();
    HangarStarted();
    EXPECT_EQ(select->Page(), "VehicleShopWindow");
    EXPECT_EQ(select->Index(), 5);
    EXPECT_EQ(GoToVehicleShopTutorial::NeededShopVehicleCellId(), 2);
    EXPECT_TRUE(Shown(select.get()));
    EXPECT_FALSE(Shown(buy.get()));

    // The selected ship is the target, so the first pointer has done its work and the second takes
    // over. At no point of this test do both show.
    EventInfo_I target(2);
    Dispatcher::Send<EventId::VehicleSelected>(target);
    t.Tick();
    EXPECT_FALSE(Shown(select.get()));
    EXPECT_TRUE(Shown(buy.get()));
    EXPECT_EQ(BuyVehicleTutorial::Instance(), buy.get());

    // The installed ship is the one that was installed before, and the profile is not touched. It
    // is the event that sets the flag. Selecting the target once more would bring back the
    // purchase pointer if the flag were not looked at.
    EventInfo_I installed(1);
    Dispatcher::Send<EventId::VehicleInstalled>(installed);
    Dispatcher::Send<EventId::VehicleSelected>(target);
    t.Tick();
    EXPECT_TRUE(buy->JustInstalledVehicle());
    EXPECT_FALSE(Shown(select.get()));
    EXPECT_FALSE(Shown(buy.get())) << "an installation ends both pointers";
}

// The step is hidden, as only ship 1 is owned, but it still hears the departure and closes.
// Tutorial 5 is current, so the closing marks and saves it. The steps after a module upgrade or a
// rental differ here: their tutorials are marked before the player leaves, and they record
// nothing.
TEST_F(CatalogueStepsTest, TheShipStepAfterThePurchaseClosesTheTutorialOnlyWhileItIsCurrent) {
    Progress(5);
    Own({{1, 0}});
    Open("MainMenu");
    engine::Ref<GoToBattleAfterBuyingVehicleTutorial> after = Make<GoToBattleAfterBuyingVehicleTutorial>();
    HangarStarted();
    EXPECT_FALSE(Shown(after.get()));
    Dispatcher::Send<EventId::WentToBattle>();
    t.Tick();
    EXPECT_FALSE(after);
    EXPECT_EQ(completed, std::vector<int32_t>{5});
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::buyVehicle]);
    EXPECT_EQ(saves.size(), 1u);
}

// Owned crews by their levels, crew ids from 1.
void CrewsAt(std::initializer_list<int32_t> levels) {
    // All crews are replaced. CrewsAt({1, 1, 2}) gives crews 1 and 2 level 1 and crew 3 level 2,
    // so the place in the list decides the id.
    std::map<int32_t, CrewUpgrades> crews;
    int32_t id = 0;
    for (int32_t level : levels) {
        CrewUpgrades crew(++id);
        crew.SetLevel(level);
        crews.emplace(id, crew);
    }
    ProfileInfo::crewUpgrades = crews;
}

// Level 1 is where a crew starts and does not count. One crew at level 2 is enough, whatever the
// others have.
TEST_F(HangarStepsTest, ACrewCountsAsUpgradedFromLevelTwo) {
    CrewsAt({1, 1});
    EXPECT_FALSE(GoToCrewShopTutorial::HasUpgradedCrew());
    CrewsAt({1, 2});
    EXPECT_TRUE(GoToCrewShopTutorial::HasUpgradedCrew());
}

// The crew shop's list of three crews and the module window, shut.
class CrewShopStepsTest : public HangarStepsTest {
protected:
    engine::Ref<engine::ui::ToggleButtonGroup> crews;
    engine::Ref<GameObject> window;

    CrewShopStepsTest() {
        GameObject* list = GameObject::Create("CrewGroup");
        crews = list->AddComponent<engine::ui::ToggleButtonGroup>();
        // The buttons are selected by an index from 0, while the crews count from 1: button 2
        // stands for crew 3. The tests below depend on this shift.
        std::vector<engine::ui::ToggleButton*> buttons;
        for (int i = 1; i <= 3; ++i)
            buttons.push_back(GameObject::Create("btnCrew_" + std::to_string(i), list->transform())
                                  ->AddComponent<engine::ui::ToggleButton>());
        crews->SetToggleButtons(buttons);
        GameObject* shopObject = GameObject::Create("CrewShop");
        // Shop and window are wired while inactive, so both wake with their group and wrapper in
        // place.
        shopObject->SetActive(false);
        shopObject->AddComponent<CrewShop>()->toggleButtonGroup = crews.get();
        shopObject->SetActive(true);
        GameObject* windowObject = GameObject::Create("ModuleWindow");
        windowObject->SetActive(false);
        window = GameObject::Create("Wrapper", windowObject->transform());
        windowObject->AddComponent<HangarModuleWindowBQ>()->wrapper =
            window->AddComponent<StateActiveChangeNotifier>();
        // The wrapper stands for the open window. It starts shut while the object around it is
        // active, so the window exists for the steps but is not open; tests open it by switching
        // on the wrapper alone.
        window->SetActive(false);
        windowObject->SetActive(true);
        t.Tick();
    }
};

TEST_F(CrewShopStepsTest, TheBuyArrowShowsOnlyWithTheWindowOpenAndTheInstalledCrewSelected) {
    Progress(7);
    CrewsAt({1, 1, 1});
    Own({{1, 0}});
    ProfileInfo::SetInstalledVehicle(1);
    // Crew 3 serves on the installed ship. It is the last in the list, index 2, so a step that
    // mistook the id for the index would look for a button that is not there.
    ProfileInfo::vehicleUpgrades[1]->crewID = 3;
    Open("CrewShopPage");
    engine::Ref<BuyCrewTutorial> buy = MakeStarted<BuyCrewTutorial>();
    EXPECT_EQ(buy->Page(), "CrewShopPage");
    EXPECT_EQ(buy->Index(), 7);
    EXPECT_EQ(BuyCrewTutorial::Instance(), buy.get());
    struct Case {
        bool windowOpen;
        int selected;
        bool shown;
    };
    // Window and selection each have to fit on their own: index 2 with the window shut hides the
    // arrow, and so does index 0 with the window open. The last case repeats the second to show
    // that the arrow comes back after it was hidden.
    for (const Case c :
         {Case{false, 2, false}, Case{true, 2, true}, Case{true, 0, false}, Case{true, 2, true}}) {
        window->SetActive(c.windowOpen);
        crews->SetSelectedIndex(c.selected);
        // The event comes after both changes, so the steps judge the window and the selection
        // together and not a state halfway between them.
        Dispatcher::Send<EventId::TutorialsInitialized>();
        t.Tick(2);
        EXPECT_EQ(Shown(buy.get()), c.shown) << "window " << c.windowOpen << ", crew " << c.selected;
    }

    // The level-up arrives: the crew stands at level 2 and the arrow goes.
    CrewsAt({1, 1, 2});
    EventInfo_U upgraded;
    Dispatcher::Send<EventId::CrewUpgraded>(upgraded);
    t.Tick(2);
    EXPECT_TRUE(buy->JustUpgradedCrew());
    EXPECT_FALSE(Shown(buy.get()));
}

// Init is called a second time by hand and reports tutorial 7 again. The mark is already set by
// then, so the repeat leaves the profile as it was, and nothing is saved either time.
TEST_F(HangarStepsTest, EveryStartOfACrewStepMarksACrewUpgradedBeforeIt) {
    Progress(7);
    CrewsAt({2});
    Open("MainMenu");
    engine::Ref<GoToCrewShopTutorial> toShop = MakeStarted<GoToCrewShopTutorial>();
    EXPECT_EQ(Count(completed, 7), 1);
    toShop->Init(EventId{}, nullptr);
    EXPECT_EQ(Count(completed, 7), 2) << "the crew test runs at each start";
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::crewUpgrade]);
    EXPECT_TRUE(saves.empty());
    EXPECT_FALSE(Shown(toShop.get()));
}

TEST_F(HangarStepsTest, AfterTheCrewUpgradeTheMainMenuPointsToBattleAndTheDepartureEndsTheStep) {
    // The crew tutorial at index 7 is already done, as it would be after a level-up. The step has
    // to show although its own tutorial is no longer the current one.
    Progress(8);
    CrewsAt({2});
    Open("MainMenu");
    engine::Ref<GoToBattleAfterCrewUpgradeTutorial> after = MakeStarted<GoToBattleAfterCrewUpgradeTutorial>();
    Dispatcher::Send<EventId::TutorialsInitialized>();
    t.Tick();
    EXPECT_TRUE(Shown(after.get()));
    EXPECT_EQ(rightPanelRequest, std::make_pair(true, false));
    Dispatcher::Send<EventId::WentToBattle>();
    t.Tick();
    EXPECT_FALSE(after);
    EXPECT_TRUE(saves.empty());
}

TEST_F(CatalogueStepsTest, OnTheFreeVehicleOnlyASecondDecalCountsAsABooster) {
    const int32_t free = GameData::CurGameFreeVehicleId();
    struct Case {
        int32_t installed;
        int32_t decalsOnFree;
        int32_t decalsOnOther;
        bool has;
    };
    // With the free vehicle installed, one decal on it is not enough, two are, and three on the
    // other vehicle do not help. With vehicle 1 installed, a single decal on the free vehicle
    // counts.
    for (const Case c : {Case{free, 1, 0, false}, Case{free, 2, 0, true}, Case{free, 0, 3, false},
                         Case{1, 1, 0, true}, Case{1, 0, 0, false}}) {
        Own({{free, 0}, {1, 0}});
        // Own() deals only in camouflages, so the decals are added to the fresh records by hand.
        // Those records start without decals, so nothing is left over from the case before.
        for (int32_t i = 1; i <= c.decalsOnFree; ++i)
            ProfileInfo::vehicleUpgrades[free]->ownedDecals.emplace(i, PurchasedDecal(i, 24));
        for (int32_t i = 1; i <= c.decalsOnOther; ++i)
            ProfileInfo::vehicleUpgrades[1]->ownedDecals.emplace(i, PurchasedDecal(i, 24));
        ProfileInfo::SetInstalledVehicle(c.installed);
        EXPECT_EQ(BuyBoosterTutorialBase::HasBooster(), c.has)
            << "installed " << c.installed << ", decals " << c.decalsOnFree << "/" << c.decalsOnOther;
    }
}

// The animal title's vehicle-shop window: a workshop tab and the booster tab, three vehicle cells.
class BoosterStepsTest : public CatalogueStepsTest {
protected:
    engine::Ref<engine::ui::ToggleButtonGroup> tabs;
    engine::Ref<engine::ui::ToggleButtonGroup> vehicles;

    // The order of the names gives the index by which a button is selected: in the tabs 0 is the
    // workshop and 1 the boosters, and among the vehicles 0 is the installed one.
    static engine::ui::ToggleButtonGroup* Group(const std::string& name, std::vector<std::string> buttons) {
        GameObject* object = GameObject::Create(name);
        auto* group = object->AddComponent<engine::ui::ToggleButtonGroup>();
        std::vector<engine::ui::ToggleButton*> made;
        for (const std::string& button : buttons)
            made.push_back(
                GameObject::Create(button, object->transform())->AddComponent<engine::ui::ToggleButton>());
        group->SetToggleButtons(made);
        return group;
    }

    BoosterStepsTest() {
        tabs = Group("Tabs", {"tab_workshop", "tab_boost"});
        vehicles = Group("Vehicles", {"btnVehicle_1", "btnVehicle_2", "btnVehicle_3"});
        GameObject* shop = GameObject::Create("VehicleShopBQ");
        // The window wakes only after both groups are set, as the steps reach the tabs and the
        // vehicle cells through it.
        shop->SetActive(false);
        auto* window = shop->AddComponent<VehicleShopBQ>();
        window->tabs = tabs.get();
        window->toggleButtonGroup = vehicles.get();
        shop->SetActive(true);
        Own({{1, 0}});
        ProfileInfo::SetInstalledVehicle(1);
        t.Tick();
    }
    // A selection is followed by two ticks, so that a refresh begun in the first can finish before
    // the test looks.
    void Choose(engine::ui::ToggleButtonGroup* group, int index) {
        group->SetSelectedIndex(index);
        t.Tick(2);
    }
};

TEST_F(BoosterStepsTest, TheWindowPointsAtTheBoosterTabThenAtTheRentButtonForTheFirstVehicle) {
    Progress(4);
    Open("VehicleShopWindow");
    engine::Ref<GoToBoosterTabTutorialBQ> tab = Make<GoToBoosterTabTutorialBQ>();
    engine::Ref<BuyBoosterTutorialBQ> buy = Make<BuyBoosterTutorialBQ>();
    engine::Ref<GoToCurrentVehicleTutorialBoosterBQ> current = Make<GoToCurrentVehicleTutorialBoosterBQ>();
    HangarStarted();
    EXPECT_EQ(tab->Page(), "VehicleShopWindow");
    EXPECT_EQ(buy->Index(), 4);
    // Both steps register in the same place, so the order in which they are made decides which one
    // is found there.
    EXPECT_EQ(BuyBoosterTutorialBQ::Instance(), current.get()) << "the last one made registers";
    EXPECT_TRUE(Shown(tab.get()));
    EXPECT_FALSE(Shown(buy.get()));

    Choose(tabs.get(), 1);
    EXPECT_TRUE(tab->BoosterTabSelected());
    EXPECT_FALSE(Shown(tab.get())) << "a tab change refreshes at once";
    EXPECT_TRUE(Shown(buy.get()));
    EXPECT_FALSE(current->IsActive()) << "the installed vehicle is selected";

    // Index 2 is the third vehicle, while the first is installed. A booster could not be rented
    // for the installed vehicle from here, so the purchase pointer gives way to the one that leads
    // back to it.
    Choose(vehicles.get(), 2);
    EXPECT_FALSE(Shown(buy.get()));
    EXPECT_TRUE(current->IsActive());

    Choose(vehicles.get(), 0);
    Own({{1, 0}});
    ProfileInfo::vehicleUpgrades[1]->ownedDecals.emplace(5, PurchasedDecal(5, 24));
    // Putting a decal into the profile sends no event. Going to the other tab and back makes the
    // steps look again, now with the booster owned.
    Choose(tabs.get(), 0);
    Choose(tabs.get(), 1);
    EXPECT_FALSE(Shown(buy.get())) << "a booster owned";
    EXPECT_FALSE(Shown(tab.get()));
}

TEST_F(BoosterStepsTest, WithoutTheTitlesVehicleShopTheBuyStepNeverShowsAndTheIndexIsReported) {
    // The fixture has made the shop, so it is taken away again before any step exists.
    engine::Object::DestroyImmediate(VehicleShop::Instance()->gameObject());
    Progress(4);
    Open("VehicleShopWindow");
    engine::Ref<GoToCurrentVehicleTutorialBoosterBQ> current = Make<GoToCurrentVehicleTutorialBoosterBQ>();
    HangarStarted();
    EXPECT_FALSE(current->BoosterTabSelected());
    EXPECT_FALSE(current->ArrowPointer()) << "no vehicle cell to hang an arrow under";
    // Index 0 is what the step falls back on, but it is also the index of the first vehicle. Only
    // the message in the log tells the two apart.
    EXPECT_EQ(current->SelectedVehicleIndex(), 0);
    EXPECT_TRUE(log.Contains("GoToCurrentVehicleTutorialBoosterBQ can't return SelectedVehicleIndex"));
}

TEST_F(BoosterStepsTest, TheArrowToBattleIgnoresTheIndexAndClosesTheTutorialWhileItIsCurrent) {
    Progress(4);
    Open("MainMenu");
    engine::Ref<GoToBoosterShopTutorialBQ> message = Make<GoToBoosterShopTutorialBQ>();
    engine::Ref<GoToBoosterShopArrowBQ> arrow = Make<GoToBoosterShopArrowBQ>();
    engine::Ref<GoToBattleAfterBuyingBoosterBQ> after = Make<GoToBattleAfterBuyingBoosterBQ>();
    HangarStarted();
    EXPECT_TRUE(Shown(message.get()));
    EXPECT_TRUE(Shown(arrow.get()));
    EXPECT_FALSE(Shown(after.get()));
    // The message belongs to the main menu alone, while the arrow follows the player to other
    // pages. The crew shop is such a page, so the two part here.
    Open("CrewShopPage");
    EXPECT_FALSE(Shown(message.get()));
    EXPECT_TRUE(Shown(arrow.get())) << "the arrow shows on the pages the shop is reached from";

    // Vehicle 1 is installed and is not the free one, so a single decal makes the booster owned.
    // The page change then lets the steps notice it.
    ProfileInfo::vehicleUpgrades[1]->ownedDecals.emplace(5, PurchasedDecal(5, 24));
    Open("MainMenu");
    EXPECT_FALSE(Shown(arrow.get()));
    EXPECT_TRUE(Shown(after.get()));
    Dispatcher::Send<EventId::WentToBattle>();
    t.Tick();
    EXPECT_FALSE(after);
    // Nothing had marked tutorial 4 before, as no booster was owned at the start. The departure is
    // therefore what reports, marks and saves it, once each.
    EXPECT_EQ(completed, std::vector<int32_t>{4});
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::buyCamouflage]);
    EXPECT_EQ(saves.size(), 1u);
}

TEST_F(BoosterStepsTest, ABoosterOwnedWhenTheChainStartsMarksItsTutorialWithoutASave) {
    Progress(4);
    ProfileInfo::vehicleUpgrades[1]->ownedDecals.emplace(5, PurchasedDecal(5, 24));
    Open("MainMenu");
    Make<GoToBoosterShopTutorialBQ>();
    Make<BuyBoosterTutorialBQ>();
    HangarStarted();
    // Both steps find the booster at their start and each reports tutorial 4. The mark is left for
    // a later save to write.
    EXPECT_EQ(Count(completed, 4), 2);
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::buyCamouflage]);
    EXPECT_TRUE(saves.empty());
}

// The module window of the animal title, shut, beside its vehicle-shop window.
class AnimalModuleStepsTest : public BoosterStepsTest {
protected:
    engine::Ref<GameObject> window;

    // The window is wired while inactive and starts shut, and the vehicles of the fixture below it
    // stay available. Window and vehicle can so be changed independently.
    AnimalModuleStepsTest() {
        GameObject* windowObject = GameObject::Create("ModuleWindow");
        windowObject->SetActive(false);
        window = GameObject::Create("Wrapper", windowObject->transform());
        windowObject->AddComponent<HangarModuleWindowBQ>()->wrapper =
            window->AddComponent<StateActiveChangeNotifier>();
        window->SetActive(false);
        windowObject->SetActive(true);
        t.Tick();
    }
};

TEST_F(AnimalModuleStepsTest, TheModuleChainPointsAtTheTabThenTheInstalledVehicleThenTheBuyButton) {
    Progress(3);
    Open("VehicleShopWindow");
    engine::Ref<GoToModuleTabTutorialBQ> tab = Make<GoToModuleTabTutorialBQ>();
    engine::Ref<GoToCurrentVehicleTutorialBQ> current = Make<GoToCurrentVehicleTutorialBQ>();
    engine::Ref<BuyModuleUpgradeTutorialBQ> buy = Make<BuyModuleUpgradeTutorialBQ>();
    HangarStarted();
    t.Tick(2);
    for (const Tutorial* step :
         {static_cast<const Tutorial*>(tab.get()), static_cast<const Tutorial*>(current.get()),
          static_cast<const Tutorial*>(buy.get())}) {
        EXPECT_EQ(step->Index(), 3);
        EXPECT_EQ(step->Page(), "VehicleShopWindow");
    }
    struct Case {
        bool windowOpen;
        int selected;
        bool tab;
        bool current;
        bool buy;
    };
    // Each case lets one pointer through. A shut window asks for the tab even though the installed
    // vehicle, index 0, is selected; an open one with index 2 asks for the installed vehicle; only
    // an open one with index 0 points at the purchase.
    for (const Case c : {Case{false, 0, true, false, false}, Case{true, 2, false, true, false},
                         Case{true, 0, false, false, true}}) {
        window->SetActive(c.windowOpen);
        Choose(vehicles.get(), c.selected);
        Dispatcher::Send<EventId::TutorialsInitialized>();
        t.Tick(2);
        EXPECT_EQ(Shown(tab.get()), c.tab) << "window " << c.windowOpen << ", vehicle " << c.selected;
        EXPECT_EQ(current->IsActive(), c.current) << "window " << c.windowOpen << ", vehicle " << c.selected;
        EXPECT_EQ(Shown(buy.get()), c.buy) << "window " << c.windowOpen << ", vehicle " << c.selected;
    }
    // The three steps belong to one lesson. However often the pointer moves between them, its
    // voice is asked for once.
    EXPECT_EQ(Count(voices, GoToModuleShopTutorial::VEHICLE_UPGRADE_LESSON_VOICE), 1);
}

TEST_F(AnimalModuleStepsTest, TheWayBackShowsOnceThePurchaseArrivedWhateverTheTutorialIndex) {
    // Tutorial 6 is current although the step is set up with 3. Only the page and the arrival of
    // the module decide here, so the way back can still show when the progress has moved on.
    Progress(6);
    Open("VehicleShopWindow");
    engine::Ref<BuyModuleUpgradeTutorial> module = Make<BuyModuleUpgradeTutorial>();
    engine::Ref<GoBackTutorialBQ> back = Make<GoBackTutorialBQ>();
    back->SetParams("VehicleShopWindow", 3);
    HangarStarted();
    EXPECT_FALSE(Shown(back.get()));
    EventInfo_U received;
    Dispatcher::Send<EventId::ModuleReceived>(received);
    t.Tick();
    EXPECT_TRUE(module->JustReceivedModule());
    EXPECT_TRUE(Shown(back.get()));
    Open("MainMenu");
    EXPECT_FALSE(Shown(back.get()));
}

TEST_F(CrewShopStepsTest, TheAnimalTitlesCrewChainPointsAtTheTabThenTheInstalledCrewAndBackAfterTheLevelUp) {
    Progress(7);
    CrewsAt({1, 1, 1});
    Own({{1, 0}});
    ProfileInfo::SetInstalledVehicle(1);
    ProfileInfo::vehicleUpgrades[1]->crewID = 3;
    Open("CrewShopPage");
    engine::Ref<GoToCrewTabTutorialBQ> tab = Make<GoToCrewTabTutorialBQ>();
    engine::Ref<GoToCurrentCrewTutorialBQ> current = Make<GoToCurrentCrewTutorialBQ>();
    engine::Ref<GoBackTutorialBQ> back = Make<GoBackTutorialBQ>();
    // The same kind of step as in the module chain is used here with the crew page and index 7,
    // and it then waits for a level-up and not for a module.
    back->SetParams("CrewShopPage", 7);
    HangarStarted();
    t.Tick(2);
    EXPECT_EQ(tab->Page(), "CrewShopPage");
    EXPECT_TRUE(Shown(tab.get())) << "the window is shut";
    window->SetActive(true);
    crews->SetSelectedIndex(0);
    Dispatcher::Send<EventId::TutorialsInitialized>();
    t.Tick(2);
    EXPECT_FALSE(Shown(tab.get()));
    EXPECT_TRUE(current->IsActive()) << "another crew than the installed one is selected";
    crews->SetSelectedIndex(2);
    // There is no tick before this check: IsActive reads the selection at the moment it is asked.
    // Index 2 is crew 3, the one on the installed ship.
    EXPECT_FALSE(current->IsActive());

    // The profile has the new level before the event is sent, so the steps that refresh on it
    // already see crew 3 at level 2.
    CrewsAt({1, 1, 2});
    EventInfo_U upgraded;
    Dispatcher::Send<EventId::CrewUpgraded>(upgraded);
    t.Tick(2);
    EXPECT_TRUE(Shown(back.get())) << "the level-up reached the crew step, which the way back reads";
}

// The animal title's consumable steps: a player of level 4 and a catalogue of one consumable.
class ConsumableStepsTest : public HangarStepsTest {
protected:
    ConsumableStepsTest() {
        // The level is worked out from the experience only when asked for, so both calls are
        // needed. 1500 gives level 4, which the first test checks because the others rest on it.
        ProfileInfo::SetExperience(1500);
        ProfileInfo::CalcLevel();
        // The catalogue is optional and has to be made before it can be filled. From level 0 on
        // the consumable is open to this player, so a test that says nothing about levels is not
        // held up by them.
        GameData::consumableInfos.live().emplace();
        AvailableFrom(0);
    }
    // The base fixture does not know this catalogue, so it is removed here and the next test
    // starts without one.
    ~ConsumableStepsTest() override { GameData::consumableInfos.live().reset(); }

    static void AvailableFrom(int32_t level) {
        // The single entry is replaced, so the catalogue has to exist when this is called. No
        // event goes out; a test opens a page afterwards to make the steps notice the new level.
        GameData::consumableInfos->clear();
        const std::string text = R"({"id": 1, "position": 1, "availabilityLevel": )" + std::to_string(level) +
                                 R"(, "name": "repair_kit", "countToBuy": 1, "maxInBattle": 2,
                                 "price": {"currency": "Silver", "value": 10}})";
        GameData::consumableInfos->emplace(1, std::make_unique<ConsumableInfo>(core::JsonNode::parse(text)));
    }
    static void Own(int32_t id, int count) {
        const std::string text = R"({"id": ")" + std::to_string(id) + R"(", "count": ")" +
                                 std::to_string(count) + R"(", "deathTime": "2147483647"})";
        // A second call for the same id replaces the count and does not add to it: Own(1, 0)
        // followed by Own(1, 2) leaves two pieces. In this fixture the name hides the base's Own,
        // which deals with ships.
        ProfileInfo::consumableInventory->insert_or_assign(
            id, ConsumableProfileData(core::JsonNode::parse(text)));
    }
};

TEST_F(ConsumableStepsTest, OnlyAPieceHeldCountsAsAConsumableAndOnlyALevelAboveTheAvailabilityOneCounts) {
    ASSERT_EQ(ProfileInfo::Level(), 4);
    EXPECT_FALSE(GoToAmmunitionTutorial::HasConsumable());
    Own(1, 0);
    EXPECT_FALSE(GoToAmmunitionTutorial::HasConsumable()) << "an entry without pieces";
    Own(1, 2);
    EXPECT_TRUE(GoToAmmunitionTutorial::HasConsumable());
    // The player's level 4 has to be above the availability level and not just equal to it: 3
    // passes, 4 and 5 do not.
    for (const auto& [level, reached] : {std::pair{3, true}, std::pair{4, false}, std::pair{5, false}}) {
        AvailableFrom(level);
        EXPECT_EQ(GoToAmmunitionTutorial::HasRequiredLevel(), reached) << "available from " << level;
    }
    GameData::consumableInfos.live().reset();
    EXPECT_FALSE(GoToAmmunitionTutorial::HasRequiredLevel()) << "no catalogue";
}

TEST_F(ConsumableStepsTest, BelowEveryAvailabilityLevelNeitherPointerShowsOnAnyPage) {
    Progress(8);
    Open("MainMenu");
    engine::Ref<GoToAmmunitionTutorial> toPage = Make<GoToAmmunitionTutorial>();
    engine::Ref<BuyAmmunitionTutorial> buy = Make<BuyAmmunitionTutorial>();
    HangarStarted();
    EXPECT_EQ(toPage->Index(), 8);
    EXPECT_EQ(toPage->Page(), "MainMenu");
    EXPECT_EQ(buy->Index(), 8);
    EXPECT_EQ(buy->Page(), "AmmunitionPage");
    struct Case {
        int32_t availableFrom;
        const char* page;
        bool toPage;
        bool buy;
    };
    // Each case opens another page than the one before, so every one of them brings a real page
    // change. At availability 4 both pointers stay hidden on both pages; at 3 the open page alone
    // decides which of them shows.
    for (const Case c : {Case{4, "AmmunitionPage", false, false}, Case{4, "MainMenu", false, false},
                         Case{3, "AmmunitionPage", false, true}, Case{3, "MainMenu", true, false}}) {
        // The level is set before the page is opened, because opening the page is what makes the
        // steps read it.
        AvailableFrom(c.availableFrom);
        Open(c.page);
        EXPECT_EQ(Shown(toPage.get()), c.toPage) << "available from " << c.availableFrom << " on " << c.page;
        EXPECT_EQ(Shown(buy.get()), c.buy) << "available from " << c.availableFrom << " on " << c.page;
    }
}

TEST_F(ConsumableStepsTest, APurchaseHidesBothPointersAndThenTheMainMenuPointsToBattle) {
    Progress(8);
    Open("AmmunitionPage");
    engine::Ref<GoToAmmunitionTutorial> toPage = Make<GoToAmmunitionTutorial>();
    engine::Ref<BuyAmmunitionTutorial> buy = Make<BuyAmmunitionTutorial>();
    engine::Ref<GoBackTutorialBQ> back = Make<GoBackTutorialBQ>();
    back->SetParams("AmmunitionPage", 8);
    engine::Ref<GoToBattleAfterBuyAmmunition> after = Make<GoToBattleAfterBuyAmmunition>();
    HangarStarted();
    EXPECT_EQ(BuyAmmunitionTutorial::Instance(), buy.get());
    EXPECT_EQ(GoToBattleAfterBuyAmmunition::Instance(), after.get());
    EXPECT_TRUE(Shown(buy.get()));
    EXPECT_FALSE(Shown(back.get()));

    // The piece is in the inventory before the event is sent, since the refresh that follows looks
    // at the inventory and not at the event.
    Own(1, 1);
    EventInfo_I bought(1);
    Dispatcher::Send<EventId::ConsumableBought>(bought);
    t.Tick();
    EXPECT_FALSE(Shown(buy.get())) << "the purchase refreshes the pointers";
    EXPECT_FALSE(ProfileInfo::accomplishedTutorials[Tutorials::buyConsumable])
        << "the next start or chooser run records it, not the purchase";
    EXPECT_TRUE(completed.empty());

    // The player owns a piece now, so the pointer to the ammunition page stays hidden on the main
    // menu and the pointer to battle takes its place. The way back is tied to the ammunition page
    // and shows again only when that is opened.
    Open("MainMenu");
    EXPECT_FALSE(Shown(toPage.get()));
    EXPECT_FALSE(Shown(back.get()));
    EXPECT_TRUE(Shown(after.get()));
    EXPECT_EQ(rightPanelRequest, std::make_pair(true, false));
    Open("AmmunitionPage");
    EXPECT_TRUE(Shown(back.get())) << "the way back once the consumable is owned";

    Dispatcher::Send<EventId::WentToBattle>();
    t.Tick();
    EXPECT_FALSE(after);
    EXPECT_TRUE(buy) << "without a controller there is no group to end";
    EXPECT_TRUE(saves.empty());
}

TEST_F(ConsumableStepsTest, AConsumableOwnedAtTheStartIsRecordedByEachStartOnceWithoutASave) {
    Progress(8);
    Own(1, 3);
    Open("MainMenu");
    engine::Ref<GoToAmmunitionTutorial> toPage = Make<GoToAmmunitionTutorial>();
    engine::Ref<GoToBattleAfterBuyAmmunition> after = Make<GoToBattleAfterBuyAmmunition>();
    HangarStarted();
    // Three reports come from two steps. The count is compared again after two more calls of Init,
    // and it has to stay at 3, where a crew step would report anew.
    EXPECT_EQ(Count(completed, 8), 3) << "once by the first step, twice by the step to battle";
    toPage->Init(EventId{}, nullptr);
    after->Init(EventId{}, nullptr);
    EXPECT_EQ(Count(completed, 8), 3) << "a step starts once";
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::buyConsumable]);
    EXPECT_TRUE(saves.empty());
    EXPECT_FALSE(Shown(toPage.get()));
    EXPECT_TRUE(Shown(after.get())) << "the step to battle does not look at the tutorial index";
}

}  // namespace
