/*
 * Builds the surroundings in which tests drive TutorialsController and records what it does. SetUp
 * starts the bus, loads the bundles and points the static hooks of the game classes at this
 * fixture, so the controller's questions are answered from test-owned fields and its effects land
 * in lists and counters. A test then sets the progress, makes the controller and announces a
 * hangar start, in that order, because the chooser reads the progress once it runs. TearDown takes
 * the hooks off again, since they outlive the fixture they point into.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Content.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/UICamera.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/tutorials/hangar/TutorialsController.h"

namespace testing_support {

// The container of the test's scene, as a scene context of the hangar gives it; nothing above it.
class TutorialSceneContext : public engine::di::Context {
public:
    void Awake() override { Run(nullptr); }

protected:
    void InjectServed() override {}
};

// The hangar as the tutorials see it: the bus, the title's real "tutorials" bundle, a scene container, an
// interface camera, the profile's saves counted and the tutorials' events recorded. The controller is made by
// the test, as the project context makes it.
class HangarTutorialsTest : public ::testing::Test {
protected:
    // Declared first, so the engine is up before the other members are constructed and goes down
    // only after they are destroyed.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    // Read at each call of the hangarGui hook, so a test may flip it between two runs of the
    // chooser.
    bool inHangar = true;
    int saves = 0;
    // The tutorial events sent, in order: "Initialized", "Started:N", "Completed:N".
    std::vector<std::string> events;
    // Filled by the makeSteps hook in call order; a repeated tutorial shows up as a second entry.
    std::vector<Tutorials> stepsMade;
    // Keyed by the hook's name. A name that was never set reads as false, so a misspelled key goes
    // unnoticed and simply answers no.
    std::map<std::string, bool> answers;
    engine::ui::UICamera* camera = nullptr;
    TutorialSceneContext* context = nullptr;

    void SetUp() override {
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        const std::string bundles = engine::Content::Root() + "/bundles";
        engine::Application::SetStreamingAssetsPath(bundles);
        auto* managerObject = engine::GameObject::Create("AssetBundleManager");
        // Keeps the manager alive through tests that change scenes.
        engine::Object::DontDestroyOnLoad(managerObject);
        auto* manager = managerObject->AddComponent<AssetBundles::AssetBundleManager>();
        engine::di::Container none;
        manager->Inject(none);
        AssetBundles::AssetBundleManager::SetSourceAssetBundleAbsoluteDirectory(bundles);
        HelpTools::SetInterfaceNameSource([] { return std::string("DeepReign"); });
        auto operation = AssetBundles::AssetBundleManager::Initialize();
        // A failed load ends SetUp here: gtest then skips the test body but still calls TearDown,
        // which must therefore cope with hooks that were never connected.
        ASSERT_TRUE(t.TickUntil([&] { return operation->IsDone(); }, 30)) << log.Text();

        auto* gui = engine::GameObject::Create("Hangar2D");
        camera = gui->AddComponent<engine::ui::UICamera>();
        camera->SetOrthographicSize(300);
        context = engine::GameObject::Create("SceneContext")->AddComponent<TutorialSceneContext>();

        GameData::hangarGui = [this]() -> std::optional<GameData::SceneGui> {
            if (!inHangar)
                return std::nullopt;
            return GameData::SceneGui{camera, nullptr};
        };
        GameData::battleGui = []() -> std::optional<GameData::SceneGui> { return std::nullopt; };
        GameData::loadingGui = []() -> std::optional<GameData::SceneGui> { return std::nullopt; };
        // Counts the save and reports it as failed within the same call. Nothing is stored, so
        // tests check the progress held in ProfileInfo.
        ProfileInfo::sendSave = [this](const std::string&, int64_t, int64_t) {
            ++saves;
            ProfileInfo::SaveFailed({nullptr, {}, "the test keeps no server"});
        };
        ProfileInfo::reportStats = [](const std::string&, const std::string&,
                                      const std::vector<std::pair<std::string, std::string>>&) {};
        ConnectControllerHooks();
        Dispatcher::Subscribe(EventId::TutorialsInitialized,
                              Dispatcher::EventSubscribeHandler::Bind(this, &HangarTutorialsTest::OnEvent));
        Dispatcher::Subscribe(EventId::TutorialStarted,
                              Dispatcher::EventSubscribeHandler::Bind(this, &HangarTutorialsTest::OnEvent));
        Dispatcher::Subscribe(EventId::TutorialCompleted,
                              Dispatcher::EventSubscribeHandler::Bind(this, &HangarTutorialsTest::OnEvent),
                              0);
        ProfileInfo::EULA = true;
        // A static that would carry over from an earlier test. One that needs the first hangar
        // visit sets it to true itself, after SetUp.
        HangarController::FirstEnter = false;
    }

    // The hooks are static and several lambdas capture this fixture, so leaving one connected
    // would let a later call reach a destroyed object. gtest runs this before the members go,
    // while the engine still lives.
    void TearDown() override {
        TutorialsController::makeSteps = nullptr;
        for (core::Hook<bool()>* hook : BoolHooks())
            *hook = nullptr;
        TutorialsController::sceneSuperWeaponStep = nullptr;
        TutorialsController::closeLeaderboard = nullptr;
        GameData::hangarGui = nullptr;
        GameData::battleGui = nullptr;
        GameData::loadingGui = nullptr;
        ProfileInfo::sendSave = nullptr;
        ProfileInfo::reportStats = nullptr;
        HelpTools::SetInterfaceNameSource(nullptr);
        Dispatcher::ResetForTests();
    }

    // Pointers to the static hooks themselves, so clearing through the list clears the real ones.
    // A new yes/no hook belongs both here and in ConnectControllerHooks, or it stays connected
    // after the test.
    static std::vector<core::Hook<bool()>*> BoolHooks() {
        return {&TutorialsController::hasUpgradedModule,     &TutorialsController::hasCamouflage,
                &TutorialsController::hasSuperWeaponBought,  &TutorialsController::camouflageStepsExist,
                &TutorialsController::superWeaponStepExists, &TutorialsController::enoughMoneyForSuperWeapon,
                &TutorialsController::hasUpgradedCrew,       &TutorialsController::hasConsumable};
    }

    void ConnectControllerHooks() {
        // Only notes the tutorial and adds nothing to the group, so the groups tests see have no
        // steps under them.
        TutorialsController::makeSteps = [this](Tutorials tutorial, const engine::Template&,
                                                engine::GameObject&) { stepsMade.push_back(tutorial); };
        // The inner lambda copies the name, as the parameter is gone once the outer one returns,
        // but looks the answer up at each call. Changing an answer in the middle of a test
        // therefore takes effect at the controller's next question.
        const auto answer = [this](std::string name) { return [this, name] { return answers[name]; }; };
        TutorialsController::hasUpgradedModule = answer("hasUpgradedModule");
        TutorialsController::hasCamouflage = answer("hasCamouflage");
        TutorialsController::hasSuperWeaponBought = answer("hasSuperWeaponBought");
        TutorialsController::camouflageStepsExist = answer("camouflageStepsExist");
        TutorialsController::superWeaponStepExists = answer("superWeaponStepExists");
        TutorialsController::enoughMoneyForSuperWeapon = answer("enoughMoneyForSuperWeapon");
        TutorialsController::hasUpgradedCrew = answer("hasUpgradedCrew");
        TutorialsController::hasConsumable = answer("hasConsumable");
        // By default the scene has no such step; tests that need one replace this hook before the
        // hangar starts.
        TutorialsController::sceneSuperWeaponStep = [] { return static_cast<engine::GameObject*>(nullptr); };
        TutorialsController::closeLeaderboard = [] {};
    }

    void OnEvent(EventId id, EventInfo* info) {
        // The cast gives null for a null info or another type, and the entry then has no number. A
        // TutorialCompleted whose int1 is 3 becomes "Completed:3". The last branch takes whatever
        // is neither of the first two events, so subscribing this handler to a further event needs
        // a branch of its own.
        const auto* numbered = dynamic_cast<const EventInfo_I*>(info);
        const std::string number = numbered ? ":" + std::to_string(numbered->int1) : "";
        if (id == EventId::TutorialsInitialized)
            events.push_back("Initialized");
        else if (id == EventId::TutorialStarted)
            events.push_back("Started" + number);
        else
            events.push_back("Completed" + number);
    }

    // The profile's progress: the tutorials named done, every other one not.
    static void Progress(std::initializer_list<Tutorials> done) {
        // Writes an explicit false for each value up to and including buyConsumable, wiping what
        // an earlier case left. A tutorial added beyond that value would need this bound moved.
        for (int32_t i = 0; i <= static_cast<int32_t>(Tutorials::buyConsumable); ++i)
            ProfileInfo::accomplishedTutorials[static_cast<Tutorials>(i)] = false;
        for (Tutorials tutorial : done)
            ProfileInfo::accomplishedTutorials[tutorial] = true;
    }
    // Every tutorial before `current` done.
    static void DoneUpTo(Tutorials current) {
        Progress({});
        // The current tutorial itself stays undone: for vehicleUpgrade, value 3, the entries 0, 1
        // and 2 are set, which are battleTutorial, enterName and goToBattle.
        for (int32_t i = 0; i < static_cast<int32_t>(current); ++i)
            ProfileInfo::accomplishedTutorials[static_cast<Tutorials>(i)] = true;
    }

    // The returned pointer belongs to its game object and dangles once the controller destroys
    // itself, as it does when every tutorial is done; such tests ask Instance() instead.
    TutorialsController* MakeController() {
        auto* object = engine::GameObject::Create("TutorialsController");
        auto* controller = object->AddComponent<TutorialsController>();
        engine::di::Container none;
        // Injection is done by hand because the object is not made through a container; this one
        // has nothing bound.
        controller->Inject(none);
        return controller;
    }

    // A hangar start as the hangar announces it, and the frames the chooser's template load takes.
    void HangarStarts(int frames = 10) {
        // The chooser's first step already runs inside this call, and the ticks carry it on. A
        // test in which the chooser has to wait passes more frames, such as 600.
        Dispatcher::Send<EventId::AfterHangarInit>();
        t.Tick(frames);
    }
};

}  // namespace testing_support
