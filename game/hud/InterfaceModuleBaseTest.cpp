/*
 * Tests the module base with a subclass that counts state changes and records what the wrapper
 * reports. Each test builds a module with its own show and hide lists, then drives it by events or
 * direct calls. Together they cover the hidden start, duplicate and shared ids, destruction and a
 * missing wrapper.
 */
#include "game/hud/InterfaceModuleBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;

// Separates the two hooks: the counter rises with each SetActive that finds a wrapper, while the
// list holds the states the wrapper itself announced.
class CountingModule : public InterfaceModuleBase {
public:
    int stateChanges = 0;
    std::vector<bool> wrapperStates;

protected:
    void AfterStateChange() override { ++stateChanges; }
    void OnWrapperStateChanged(StateEventSender*, bool en) override { wrapperStates.push_back(en); }
};

class InterfaceModuleBaseTest : public ::testing::Test {
protected:
    CountingModule* MakeModule(std::vector<EventId> show, std::vector<EventId> hide) {
        GameObject* object = GameObject::Create("Module");
        // Awake reads the wrapper and both lists, so the object stays inactive until they are
        // filled.
        object->SetActive(false);
        GameObject* wrapperObject = GameObject::Create("Wrapper");
        wrapperObject->transform()->SetParent(object->transform(), false);
        auto* module = object->AddComponent<CountingModule>();
        module->wrapper = wrapperObject->AddComponent<StateEventSender>();
        module->eventsToShow = std::move(show);
        module->eventsToHide = std::move(hide);
        object->SetActive(true);
        return module;
    }
    static void SendScoreTable(bool shown) {
        EventInfo_B info(shown);
        Dispatcher::Send<EventId::OnStatTableChangeVisibility>(info);
    }

    engine::testing::TestEngine engine;
};

TEST_F(InterfaceModuleBaseTest, HiddenFromCreationUntilAListedEventShowsItAndAnotherHidesIt) {
    CountingModule* module = MakeModule({EventId::MainTankAppeared}, {EventId::OnStatTableChangeVisibility});
    EXPECT_FALSE(module->IsActive());
    // Only the wrapper is hidden; the module's own object must stay active to hear the event.
    EXPECT_TRUE(module->gameObject()->activeSelf());
    Dispatcher::Send<EventId::MainTankAppeared>();
    EXPECT_TRUE(module->IsActive());
    // Stops the test here if nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(module->wrapperStates.empty());
    EXPECT_TRUE(module->wrapperStates.back());
    // The payload says shown, yet the module hides: the list the id stands in decides, not the
    // value.
    SendScoreTable(true);
    EXPECT_FALSE(module->IsActive());
    EXPECT_FALSE(module->wrapperStates.back());
}

TEST_F(InterfaceModuleBaseTest, AnIdListedTwiceIsHeardOnceAndAnIdInBothListsEndsHidden) {
    CountingModule* module =
        MakeModule({EventId::MainTankAppeared, EventId::MainTankAppeared, EventId::BattleGUIIntialized},
                   {EventId::BattleGUIIntialized});
    // Taken after creation, because setting the initial state has already raised the counter.
    const int before = module->stateChanges;
    Dispatcher::Send<EventId::MainTankAppeared>();
    // A second subscription for the doubled id would make this two.
    EXPECT_EQ(module->stateChanges, before + 1);
    Dispatcher::Send<EventId::BattleGUIIntialized>();
    EXPECT_FALSE(module->IsActive());

    engine::testing::LogCapture log;
    engine::Object::DestroyImmediate(module->gameObject());
    // A handler left behind would now run on a destroyed module; the log must stay free of errors.
    Dispatcher::Send<EventId::MainTankAppeared>();
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(InterfaceModuleBaseTest, ToggleFlipsTheWrapperOnceAndAModuleWithoutOneStaysPut) {
    CountingModule* module = MakeModule({}, {});
    module->SetActive(true);
    const int before = module->stateChanges;
    module->Toggle();
    EXPECT_FALSE(module->IsActive());
    EXPECT_EQ(module->stateChanges, before + 1);

    module->wrapper = nullptr;
    module->SetActive(true);
    // Without a wrapper the module reads as inactive, and the counter below shows that SetActive
    // returned before its hook.
    EXPECT_FALSE(module->IsActive());
    EXPECT_EQ(module->stateChanges, before + 1);
}

}  // namespace
