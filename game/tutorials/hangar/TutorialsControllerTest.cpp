#include "game/tutorials/hangar/TutorialsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/services/Loading.h"
#include "game/tutorials/hangar/TutorialsForTests.h"

namespace {

using testing_support::HangarTutorialsTest;
using Events = std::vector<std::string>;

class TutorialsControllerTest : public HangarTutorialsTest {
protected:
    int ChooserRuns() const {
        int runs = 0;
        for (const auto& line : log.Lines())
            if (line.message.starts_with("TutorialsController.InitEventHandler: Starting Init coroutine"))
                ++runs;
        return runs;
    }
    std::vector<std::string> GroupNames(const TutorialsController& controller) const {
        std::vector<std::string> names;
        for (const auto& [tutorial, group] : controller.tutorialGroups)
            if (group)
                names.push_back(group->name());
        return names;
    }
};

// Each tutorial of the naval title as a hangar start finds it: the group made (or none), the steps asked
// for, the tutorial marked on the way and the events of the run.
TEST_F(TutorialsControllerTest, TheChooserMakesTheCurrentTutorialsGroupOrTestsOnWhenItsPurchaseIsMade) {
    struct Case {
        const char* name;
        Tutorials current;
        std::vector<std::string> answered;
        bool nickEntered;
        std::vector<Tutorials> steps;
        std::vector<std::string> groups;
        Events events;
    };
    const std::vector<Case> cases = {
        {"enterName",
         Tutorials::enterName,
         {},
         false,
         {Tutorials::enterName},
         {"enterName"},
         {"Initialized", "Started:1"}},
        // The name is already set: enterName is marked without a save or an event, and the next index is
        // worked on at once.
        {"name set",
         Tutorials::enterName,
         {},
         true,
         {Tutorials::goToBattle},
         {"goToBattle"},
         {"Initialized", "Started:2"}},
        {"goToBattle",
         Tutorials::goToBattle,
         {},
         false,
         {Tutorials::goToBattle},
         {"goToBattle"},
         {"Initialized", "Started:2"}},
        {"vehicleUpgrade",
         Tutorials::vehicleUpgrade,
         {},
         false,
         {Tutorials::vehicleUpgrade},
         {"vehicleUpgrade"},
         {"Initialized", "Started:3"}},
        // The module is upgraded already: the completion starts a run of its own at the next index, and the
        // first run finds that run's group.
        {"module upgraded",
         Tutorials::vehicleUpgrade,
         {"hasUpgradedModule"},
         false,
         {Tutorials::buyCamouflage},
         {"buyCamouflage"},
         {"Completed:3", "Initialized", "Started:4"}},
        {"buyVehicle", Tutorials::buyVehicle, {}, false, {}, {}, {"Initialized", "Started:5"}},
        {"buySuperWeapons", Tutorials::buySuperWeapons, {}, false, {}, {}, {"Initialized", "Started:6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DoneUpTo(c.current);
        ProfileInfo::nickEntered = c.nickEntered;
        answers.clear();
        for (const std::string& name : c.answered)
            answers[name] = true;
        stepsMade.clear();
        events.clear();
        TutorialsController* controller = MakeController();
        HangarStarts();
        EXPECT_EQ(stepsMade, c.steps);
        EXPECT_EQ(GroupNames(*controller), c.groups);
        EXPECT_EQ(events, c.events);
        for (const std::string& group : c.groups)
            EXPECT_NE(controller->transform()->Find(group), nullptr)
                << "the group hangs under the controller";
        EXPECT_EQ(saves, 0) << "the chooser's own marks are not saved";
        engine::Object::Destroy(controller->gameObject());
        t.Tick();
        ProfileInfo::nickEntered = false;
    }
}

// Progress {battleTutorial, goToBattle}: the index is 1, so the current tutorial is enterName although
// goToBattle is done; a second run while its group stands makes no second group.
TEST_F(TutorialsControllerTest, TheFirstUndoneTutorialIsCurrentAndARunAtAStandingGroupMakesNoOther) {
    Progress({Tutorials::battleTutorial, Tutorials::goToBattle});
    TutorialsController* controller = MakeController();
    HangarStarts();
    EXPECT_EQ(controller->CurrentTutorial(), Tutorials::enterName);
    HangarStarts();
    EXPECT_EQ(stepsMade, std::vector<Tutorials>{Tutorials::enterName});
    EXPECT_EQ(events, (Events{"Initialized", "Started:1"})) << "the second run ends without its events";
    EXPECT_TRUE(log.Contains("TutorialsController.Init currentTutorial: enterName"));
}

// While the camouflage steps live, the run at buySuperWeapons waits for them in its one pass, frame after
// frame, and then activates the scene's super-weapon step; it never nests a fresh run per test.
TEST_F(TutorialsControllerTest, AtSuperWeaponsTheChooserWaitsForTheCamouflageStepsInOneRun) {
    DoneUpTo(Tutorials::buySuperWeapons);
    answers["camouflageStepsExist"] = true;
    engine::GameObject* superWeaponStep = engine::GameObject::Create("GoToSuperWeaponTutorial");
    superWeaponStep->SetActive(false);
    TutorialsController::sceneSuperWeaponStep = [&] { return superWeaponStep; };
    TutorialsController* controller = MakeController();
    HangarStarts(600);
    EXPECT_FALSE(superWeaponStep->activeSelf());
    EXPECT_TRUE(events.empty());
    const std::string text = log.Text();
    answers["camouflageStepsExist"] = false;
    t.Tick(10);
    EXPECT_TRUE(superWeaponStep->activeSelf());
    EXPECT_EQ(controller->superWeaponTutorial.get(), superWeaponStep);
    EXPECT_EQ(events, (Events{"Initialized", "Started:6"}));
    EXPECT_EQ(ChooserRuns(), 1);
    int passes = 0;
    for (std::size_t at = text.find("currentTutorial: buySuperWeapons"); at != std::string::npos;
         at = text.find("currentTutorial: buySuperWeapons", at + 1))
        ++passes;
    EXPECT_EQ(passes, 1) << "no test repeated while the steps lived";
}

// A purchase that is already made marks each tutorial in turn; all done, the controller goes away.
TEST_F(TutorialsControllerTest, ACompletedTitleDestroysTheController) {
    DoneUpTo(Tutorials::crewUpgrade);
    MakeController();
    HangarStarts();
    EXPECT_EQ(TutorialsController::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(
        "TutorialsController.Init AllTutorialsCompleted: destroying TutorialsController and quitting."));
    EXPECT_TRUE(events.empty());
}

// Outside the hangar only the battle tutorial is worked on: the run ends before it loads anything.
TEST_F(TutorialsControllerTest, OutsideTheHangarARunAtAHangarTutorialEndsAtOnce) {
    inHangar = false;
    DoneUpTo(Tutorials::goToBattle);
    MakeController();
    HangarStarts();
    EXPECT_TRUE(stepsMade.empty());
    EXPECT_TRUE(events.empty());
}

// At the battle tutorial after the first hangar visit nothing is entered; the run still tells it started.
TEST_F(TutorialsControllerTest, ALaterRunAtTheBattleTutorialEntersNoBattle) {
    Progress({});
    MakeController();
    HangarStarts();
    EXPECT_EQ(Loading::SceneToLoad(), "");
    EXPECT_EQ(events, (Events{"Initialized", "Started:0"}));
}

// The car title has no training battle: a new player's first profile load marks the battle tutorial done and
// saves it rather than take the player into battle, and the hangar goes on with the next tutorial.
class TutorialsControllerUnderRumbleDash : public TutorialsControllerTest {};

TEST_F(TutorialsControllerUnderRumbleDash, ANewPlayerStartsInTheHangarWithTheBattleTutorialDone) {
    HangarController::FirstEnter = true;
    inHangar = false;
    Progress({});
    MakeController();
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    t.Tick(10);
    EXPECT_EQ(Loading::SceneToLoad(), "");
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials->at(Tutorials::battleTutorial));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(log.Contains(
        "TutorialsController: the title has no training battle; a new player starts in the hangar."));
    inHangar = true;
    HangarStarts();
    EXPECT_EQ(stepsMade, (std::vector<Tutorials>{Tutorials::enterName}));
}

// The first profile load after the battle tutorial is done stops the profile-load trigger for the run; the
// testing override leaves the tutorials below it done and itself undone at every load.
TEST_F(TutorialsControllerTest, ProfileLoadsStopOnceTheBattleTutorialIsDoneAndTheOverrideSetsTheProgress) {
    TutorialsController* controller = MakeController();
    controller->overrideTutorial = true;
    controller->overridedTutorial = Tutorials::vehicleUpgrade;
    Progress({Tutorials::vehicleUpgrade, Tutorials::buyCamouflage});
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_EQ(ProfileInfo::TutorialIndex(), 3);
    EXPECT_FALSE(ProfileInfo::accomplishedTutorials->at(Tutorials::vehicleUpgrade));
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials->at(Tutorials::buyCamouflage));
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    t.Tick(10);
    EXPECT_EQ(ChooserRuns(), 0);
    HangarStarts();
    EXPECT_EQ(ChooserRuns(), 1) << "hangar starts still run the chooser";
}

// The shop events mark the tutorial they teach, once: saved at once but for the module purchase, whose
// completion waits for the delivery.
TEST_F(TutorialsControllerTest, PurchasesMarkTheirTutorialsAndSave) {
    DoneUpTo(Tutorials::buyVehicle);
    MakeController();
    EventInfo_I camo(12);
    Progress({Tutorials::battleTutorial});
    Dispatcher::Send<EventId::CamouflageBought>(camo);
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials->at(Tutorials::buyCamouflage));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(events, (Events{"Completed:4"}));
    Dispatcher::Send<EventId::CamouflageBought>(camo);
    EXPECT_EQ(saves, 1) << "a second camouflage teaches nothing";

    events.clear();
    EventInfo_I module(3);
    Dispatcher::Send<EventId::ModuleBought>(module);
    EXPECT_EQ(events, (Events{"Completed:3"}));
    EXPECT_FALSE(ProfileInfo::accomplishedTutorials->at(Tutorials::vehicleUpgrade));
    EventInfo_U received(engine::rooms::Array{engine::rooms::Value(int32_t{1})});
    Dispatcher::Send<EventId::ModuleReceived>(received);
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials->at(Tutorials::vehicleUpgrade));
    EXPECT_EQ(saves, 2);
}

// A super weapon bought while no super-weapon step lives marks its tutorial; while the step lives it is the
// step's, and money changes show the step exactly while the player can pay.
TEST_F(TutorialsControllerTest, SuperWeaponPurchasesAndMoneyChangesGoToTheStepWhileItLives) {
    DoneUpTo(Tutorials::buySuperWeapons);
    engine::GameObject* superWeaponStep = engine::GameObject::Create("GoToSuperWeaponTutorial");
    TutorialsController::sceneSuperWeaponStep = [&] { return superWeaponStep; };
    MakeController();
    HangarStarts();
    answers["hasSuperWeaponBought"] = true;
    answers["superWeaponStepExists"] = true;
    EventInfo_I bought(2);
    Dispatcher::Send<EventId::ConsumableBought>(bought);
    EXPECT_FALSE(ProfileInfo::accomplishedTutorials->at(Tutorials::buySuperWeapons));
    EventInfo_II money(0, 100);
    Dispatcher::Send<EventId::ProfileMoneyChange>(money);
    EXPECT_FALSE(superWeaponStep->activeSelf()) << "the player cannot pay";
    answers["enoughMoneyForSuperWeapon"] = true;
    Dispatcher::Send<EventId::ProfileMoneyChange>(money);
    EXPECT_TRUE(superWeaponStep->activeSelf());

    answers["superWeaponStepExists"] = false;
    Dispatcher::Send<EventId::ConsumableBought>(bought);
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials->at(Tutorials::buySuperWeapons));
    EXPECT_EQ(saves, 1);
}

// At buyVehicle the next departure to battle counts as the purchase; the run at buySuperWeapons takes that
// back.
TEST_F(TutorialsControllerTest, AtBuyVehicleTheNextDepartureToBattleMarksItOnce) {
    DoneUpTo(Tutorials::buyVehicle);
    MakeController();
    HangarStarts();
    HangarStarts();
    Dispatcher::Send<EventId::WentToBattle>();
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials->at(Tutorials::buyVehicle));
    EXPECT_EQ(saves, 1) << "subscribed once however many runs";

    DoneUpTo(Tutorials::buySuperWeapons);
    HangarStarts();
    ProfileInfo::accomplishedTutorials[Tutorials::buyVehicle] = false;
    Dispatcher::Send<EventId::WentToBattle>();
    EXPECT_FALSE(ProfileInfo::accomplishedTutorials->at(Tutorials::buyVehicle));
}

// A scene change takes every group and its steps with it; the controller stays.
TEST_F(TutorialsControllerTest, AnActiveSceneChangeDestroysTheGroups) {
    DoneUpTo(Tutorials::goToBattle);
    TutorialsController* controller = MakeController();
    HangarStarts();
    ASSERT_EQ(controller->tutorialGroups.size(), 1u);
    const engine::Ref<engine::GameObject> group = controller->tutorialGroups.begin()->second;
    engine::Scene* next = engine::SceneManager::CreateScene("Elsewhere");
    engine::SceneManager::SetActiveScene(next);
    t.Tick();
    EXPECT_FALSE(group);
    EXPECT_TRUE(controller->tutorialGroups.empty());
    EXPECT_EQ(TutorialsController::Instance(), controller);
}

}  // namespace
