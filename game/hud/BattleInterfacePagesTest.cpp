/*
 * Runs the hangar and battle editors against a small template of five controls, with the platform
 * questions and the hangar's back action replaced by hooks. The hangar page goes through
 * PlayerPrefs and ProfileInfo, the battle page takes its records from ProfileInfo, and the tests
 * compare the copy, the live controls and the store after each step. The last test drives the
 * screen filter on its own objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/BattleInterfaceRecord.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/BattleInterfaceAgent.h"
#include "game/hud/BattleInterfaceBattlePage.h"
#include "game/hud/BattleInterfaceFilters.h"
#include "game/hud/BattleInterfaceHangarPage.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"

namespace {

using engine::PlayerPrefs;
using engine::Vector2;
using engine::Vector3;

// Five controls A..E with ids 1..5, each at (10 * id, 0) and scale 1; E only for touch screens.
constexpr const char* LAYOUT = R"({"name": "Layout", "components": [
  {"type": "BattleInterfacePrefabHolder", "fields": {"battleInterfaceAgents":
    ["Layout/A", "Layout/B", "Layout/C", "Layout/D", "Layout/E"]}},
  {"type": "BattleInterfaceSwitchInterFaceButtons", "fields": {"ObjectsForTouchIface": ["Layout/E"]}}],
 "children": [
  {"name": "A", "position": [10, 0, 0], "components": [{"type": "BattleInterfaceAgent", "fields": {"id": 1}}]},
  {"name": "B", "position": [20, 0, 0], "components": [{"type": "BattleInterfaceAgent", "fields": {"id": 2}}]},
  {"name": "C", "position": [30, 0, 0], "components": [{"type": "BattleInterfaceAgent", "fields": {"id": 3}}]},
  {"name": "D", "position": [40, 0, 0], "components": [{"type": "BattleInterfaceAgent", "fields": {"id": 4}}]},
  {"name": "E", "position": [50, 0, 0], "components": [{"type": "BattleInterfaceAgent", "fields": {"id": 5}}]}]})";

class BattleInterfacePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        // The record list is static and outlives each test, so it is emptied on both sides; a
        // leftover record would move controls in the next test.
        ProfileInfo::battleInterfaceAgents->clear();
    }
    void TearDown() override { ProfileInfo::battleInterfaceAgents->clear(); }

    static engine::ui::Button* MakeButton(const char* name, engine::Transform* parent) {
        return engine::GameObject::Create(name, parent)->AddComponent<engine::ui::Button>();
    }
    BattleInterfaceHangarPage* MakeHangarPage() {
        auto* object = engine::GameObject::Create("BattleInterfacePage");
        // The page stays inactive while its references are filled in, so that it starts up with
        // the template and buttons in place. Activation and the tick then take it through Create
        // and Start, after which the stored layout is already applied.
        object->SetActive(false);
        auto* wrapper = engine::GameObject::Create("Wrapper", object->transform());
        auto* page = object->AddComponent<BattleInterfaceHangarPage>();
        page->TransformInstance = object->transform();
        page->battleInterfacePrefab = layout.get();
        page->btnOK = MakeButton("btnOK", wrapper->transform());
        page->btnSave = MakeButton("btnSave", wrapper->transform());
        page->btnReset = MakeButton("btnReset", wrapper->transform());
        object->SetActive(true);
        engine.Tick();
        return page;
    }
    // The battle screen's live controls 1..5 and the page that applies the layout to them.
    BattleInterfaceBattlePage* MakeBattlePage() {
        auto* hud = engine::GameObject::Create("Hud");
        liveControls = engine::GameObject::Create("Controls", hud->transform());
        // The live controls start where the template puts their twins, at 10 times the id, so a
        // place that differs must come from a record. The control with id n is live[n - 1].
        for (int id = 1; id <= 5; ++id) {
            auto* control = engine::GameObject::Create("Live" + std::to_string(id), liveControls->transform());
            control->transform()->SetLocalPosition({10.0F * id, 0, 0});
            auto* agent = control->AddComponent<BattleInterfaceAgent>();
            agent->id = id;
            live.push_back(agent);
        }
        // The page is a sibling of the controls and not their child, so hiding the controls leaves
        // the editor on screen.
        auto* object = engine::GameObject::Create("BattleInterfacePage", hud->transform());
        object->SetActive(false);
        auto* wrapper = engine::GameObject::Create("Wrapper", object->transform());
        auto* page = object->AddComponent<BattleInterfaceBattlePage>();
        page->wrapper = wrapper;
        page->TransformInstance = object->transform();
        page->battleInterfacePrefab = layout.get();
        page->btnBack = MakeButton("btnBack", wrapper->transform());
        page->btnSave = MakeButton("btnSave", wrapper->transform());
        page->btnReset = MakeButton("btnReset", wrapper->transform());
        page->controls = liveControls;
        for (BattleInterfaceAgent* agent : live)
            page->agentsFromControls.emplace_back(agent);
        object->SetActive(true);
        engine.Tick();
        return page;
    }
    // Returns null for an id the copy does not have.
    static BattleInterfaceAgent* Agent(const BattleInterfacePrefabHolder& holder, int32_t id) {
        return holder.AgentById(id);
    }

    engine::testing::TestEngine engine;
    std::unique_ptr<engine::Template> layout = std::make_unique<engine::Template>("Layout", LAYOUT);
    core::HookSwap<decltype(HangarPage::isHangarControllerInitialized)> hangarReady{
        HangarPage::isHangarControllerInitialized, [] { return false; }};
    // The hook reads this member on each call, so a test picks the kind of screen by setting it
    // before the page or filter is activated.
    bool touch = true;
    core::HookSwap<decltype(BattleGUI::touchSupported)> touchHook{BattleGUI::touchSupported, [this] { return touch; }};
    core::HookSwap<decltype(BattleGUI::isWebPlatform)> web{BattleGUI::isWebPlatform, [] { return false; }};
    // Counts the calls of the hangar's back action in place of really leaving a page.
    int backs = 0;
    core::HookSwap<decltype(BattleInterfaceHangarPage::hangarBack)> back{BattleInterfaceHangarPage::hangarBack,
                                                                           [this] { ++backs; }};
    engine::GameObject* liveControls = nullptr;
    std::vector<BattleInterfaceAgent*> live;
};

// The store holds id 9, which no control has, and id 2. Matching by id moves only control 2, and
// the save at the end of Start replaces the two records with one for each of the five controls.
TEST_F(BattleInterfacePagesTest, TheHangarPageReadsTheStoredLayoutByIdAndKeepsOnlyItsOwnControls) {
    BattleInterfaceAgent::Save({BattleInterfaceRecord::Of(9, {1, 1}, {1, 1, 1}),
                                BattleInterfaceRecord::Of(2, {-70, 35}, {1.5F, 1.5F, 1})});
    BattleInterfaceHangarPage* page = MakeHangarPage();
    BattleInterfacePrefabHolder* holder = page->battleInterfacePrefabHolder.get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(Agent(*holder, 2)->PositionV2(), Vector2(-70, 35));
    EXPECT_EQ(Agent(*holder, 2)->Scale(), Vector3(1.5F, 1.5F, 1));
    // The default is still the template's (20, 0), because it was taken before the record moved
    // the control to (-70, 35).
    EXPECT_EQ(Agent(*holder, 2)->positionV2Default, Vector2(20, 0));

    const std::vector<BattleInterfaceRecord> stored = BattleInterfaceAgent::Load();
    ASSERT_EQ(stored.size(), 5U);
    // The new records follow the copy's own order, ids 1 to 5, not the order in which they were
    // stored.
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i].id, static_cast<int32_t>(i + 1));
    EXPECT_EQ(stored[1].PositionOr({}), Vector2(-70, 35));
    EXPECT_EQ(ProfileInfo::battleInterfaceAgents->size(), 5U);
    // Applying the stored layout is not an edit, so leaving right away would ask nothing.
    EXPECT_FALSE(holder->isParamsModified());
}

// Control 1 is stored at (-5, 5) while the template has it at (10, 0), so a reset and a return to
// the saved layout give different places.
TEST_F(BattleInterfacePagesTest, ResetMarksTheCopyAndLeavingAsksAndANoRestoresTheSavedLayout) {
    testing_support::MakeMessageBox();
    BattleInterfaceAgent::Save({BattleInterfaceRecord::Of(1, {-5, 5}, {2, 2, 2})});
    BattleInterfaceHangarPage* page = MakeHangarPage();
    BattleInterfacePrefabHolder* holder = page->battleInterfacePrefabHolder.get();
    ASSERT_NE(holder, nullptr);
    page->SetActive(true);
    page->btnReset->Click();
    EXPECT_TRUE(holder->isParamsModified());
    EXPECT_EQ(Agent(*holder, 1)->PositionV2(), Vector2(10, 0));
    page->btnOK->Click();
    // The tick gives the message box time to show. The page has already gone back by then, as the
    // count of 1 proves, without waiting for an answer.
    engine.Tick();
    EXPECT_TRUE(MessageBox::IsShown());
    EXPECT_EQ(backs, 1);
    // The answer is handed straight to the handler, so the test does not depend on the buttons of
    // the box.
    page->SaveChangesQuestion(MessageBox::Answer::No);
    EXPECT_EQ(Agent(*holder, 1)->PositionV2(), Vector2(-5, 5));
    EXPECT_EQ(Agent(*holder, 1)->Scale(), Vector3(2, 2, 2));
    // The reset touched only the copy, so the store has kept (-5, 5) throughout.
    EXPECT_EQ(BattleInterfaceAgent::Load()[0].PositionOr({}), Vector2(-5, 5));
}

TEST_F(BattleInterfacePagesTest, TheHangarPageSavesAMoveAndTheCopyShowsOnlyWithThePage) {
    BattleInterfaceHangarPage* page = MakeHangarPage();
    BattleInterfacePrefabHolder* holder = page->battleInterfacePrefabHolder.get();
    ASSERT_NE(holder, nullptr);
    // After start-up the copy exists but is hidden; it follows the page's active state from here
    // on.
    EXPECT_FALSE(holder->gameObject()->activeSelf());
    page->SetActive(true);
    EXPECT_TRUE(holder->gameObject()->activeSelf());
    Agent(*holder, 3)->SetPositionV2({33, 44});
    // The capture begins after the page was made, so the message found below can only come from
    // the click.
    engine::testing::LogCapture log;
    page->btnSave->Click();
    // Records are stored in the order of the copy, so index 2 is the control with id 3.
    EXPECT_EQ(BattleInterfaceAgent::Load()[2].PositionOr({}), Vector2(33, 44));
    EXPECT_TRUE(log.Contains("[BattleInterface] The layout of 5 controls is saved.")) << log.Text();
    page->btnOK->Click();
    // Nothing was left unsaved after the click on save, and the back button still leaves once.
    EXPECT_EQ(backs, 1);
    page->SetActive(false);
    EXPECT_FALSE(holder->gameObject()->activeSelf());
}

// The layout passes from one page to the other through the records in ProfileInfo, with the hangar
// page gone before the battle page is made.
TEST_F(BattleInterfacePagesTest, ALayoutSavedInTheHangarOutlivesThePageAndReachesTheBattleByIdAlone) {
    BattleInterfaceHangarPage* page = MakeHangarPage();
    page->SetActive(true);
    Agent(*page->battleInterfacePrefabHolder.get(), 4)->SetPositionV2({-80, 60});
    Agent(*page->battleInterfacePrefabHolder.get(), 4)->SetScale({1.3F, 1.3F, 1.3F});
    page->btnSave->Click();
    engine::Object::Destroy(page->gameObject());
    // Lets the destruction of the page finish, so nothing of it can take part in the battle below.
    engine.Tick(2);
    // Saved entries in another order than the battle's own list still reach the control of their id.
    std::reverse(ProfileInfo::battleInterfaceAgents->begin(), ProfileInfo::battleInterfaceAgents->end());

    engine::testing::LogCapture log;
    MakeBattlePage();
    // In the reversed list the record of id 4 comes second, so matching by position would have
    // moved Live2 instead of Live4.
    EXPECT_EQ(live[3]->PositionV2(), Vector2(-80, 60));
    EXPECT_EQ(live[3]->Scale(), Vector3(1.3F, 1.3F, 1.3F));
    // Control 1 has a record too, but it was saved at the template's place and so stays at (10,
    // 0).
    EXPECT_EQ(live[0]->PositionV2(), Vector2(10, 0));
    // The log rounds places to whole numbers and writes the scale with two decimals, so 1.3 reads
    // 1.30.
    EXPECT_TRUE(log.Contains("[BattleInterface] The saved layout puts Live4 at (-80, 60), scale 1.30."));
}

TEST_F(BattleInterfacePagesTest, AShortSavedListMovesOnlyItsControlsAndANonTouchScreenHidesTouchOnlyOnes) {
    // Set before the page is made, because the copy's filter asks for the kind of screen when it
    // is enabled.
    touch = false;
    ProfileInfo::battleInterfaceAgents = {BattleInterfaceRecord::Of(1, {1, 1}, {1, 1, 1}),
                                          BattleInterfaceRecord::Of(2, {2, 2}, {1, 1, 1}),
                                          BattleInterfaceRecord::Of(5, {5, 5}, {1, 1, 1})};
    BattleInterfaceBattlePage* page = MakeBattlePage();
    EXPECT_EQ(live[0]->PositionV2(), Vector2(1, 1));
    EXPECT_EQ(live[1]->PositionV2(), Vector2(2, 2));
    // Controls 3 and 4 have no record and keep the places they were built with.
    EXPECT_EQ(live[2]->PositionV2(), Vector2(30, 0));
    EXPECT_EQ(live[3]->PositionV2(), Vector2(40, 0));
    EXPECT_TRUE(live[0]->gameObject()->activeSelf());
    // The copy's filter hides E, and applying the record of id 5 passes that on to the live
    // control. The filter knows only the copy's controls, so the live one depends on its record
    // for this.
    EXPECT_FALSE(live[4]->gameObject()->activeSelf());
    EXPECT_FALSE(Agent(*page->battleInterfacePrefabHolder.get(), 5)->gameObject()->activeSelf());
    EXPECT_TRUE(live[3]->gameObject()->activeSelf());
}

TEST_F(BattleInterfacePagesTest, TheBattleEditorOpensOverTheHiddenControlsAndSavesToThemAndToTheStore) {
    BattleInterfaceBattlePage* page = MakeBattlePage();
    BattleInterfacePrefabHolder* holder = page->battleInterfacePrefabHolder.get();
    ASSERT_NE(holder, nullptr);
    // Called directly because the fixture makes no button for opening the editor.
    page->OnBattleInterfaceBtnClick();
    EXPECT_FALSE(liveControls->activeSelf());
    EXPECT_TRUE(holder->gameObject()->activeSelf());
    EXPECT_TRUE(page->wrapper->activeSelf());
    Agent(*holder, 2)->SetPositionV2({-20, 15});
    page->btnSave->Click();
    // The save reaches the live control at once, even though the controls are hidden while the
    // editor is open.
    EXPECT_EQ(live[1]->PositionV2(), Vector2(-20, 15));
    EXPECT_EQ(BattleInterfaceAgent::Load().size(), 5U);
    EXPECT_EQ(ProfileInfo::battleInterfaceAgents[1].PositionOr({}), Vector2(-20, 15));
    page->btnReset->Click();
    EXPECT_TRUE(holder->isParamsModified());
    // The reset puts the copy back at (20, 0) while the live control keeps the saved (-20, 15);
    // only another save would move it.
    EXPECT_EQ(Agent(*holder, 2)->PositionV2(), Vector2(20, 0));
    EXPECT_EQ(live[1]->PositionV2(), Vector2(-20, 15));
    page->btnBack->Click();
    EXPECT_TRUE(liveControls->activeSelf());
    EXPECT_FALSE(holder->gameObject()->activeSelf());
    // Leaving clears the flag as it raises the question, so this does not mean that the reset was
    // saved.
    EXPECT_FALSE(holder->isParamsModified());
}

// The second event has to reach a page that the first one switched off, so the subscription must
// not depend on the page being active.
TEST_F(BattleInterfacePagesTest, TheScoreTableHidesTheBattleEditor) {
    BattleInterfaceBattlePage* page = MakeBattlePage();
    EventInfo_B shown(true);
    Dispatcher::Send<EventId::OnStatTableChangeVisibility>(shown);
    EXPECT_FALSE(page->gameObject()->activeSelf());
    EventInfo_B hidden(false);
    Dispatcher::Send<EventId::OnStatTableChangeVisibility>(hidden);
    EXPECT_TRUE(page->gameObject()->activeSelf());
}

TEST_F(BattleInterfacePagesTest, TheScreenFilterHidesDestroysOrRefusesByItsReaction) {
    using Filter = BattleInterfaceDestroySelfWhenNonTouchIface;
    // The field active is compared only when the object survives, so its value has no effect in
    // the row that destroys.
    struct Case {
        Filter::PropertyReaction reaction;
        Filter::TargetPlatform target;
        bool touchScreen;
        bool active;
        bool destroyed;
        bool logged;
    };
    // The rows cover a screen that matches, a mismatch that hides, one that destroys, a target of
    // None that matches no screen and so hides even with touch, and the reaction Any, which logs
    // an error and leaves the object active.
    const Case cases[] = {
        {Filter::PropertyReaction::Hide, Filter::TargetPlatform::Touch, true, true, false, false},
        {Filter::PropertyReaction::Hide, Filter::TargetPlatform::Touch, false, false, false, false},
        {Filter::PropertyReaction::Destroy, Filter::TargetPlatform::NonTouch, true, true, true, false},
        {Filter::PropertyReaction::Hide, Filter::TargetPlatform::None, true, false, false, false},
        {Filter::PropertyReaction::Any, Filter::TargetPlatform::NonTouch, true, true, false, true},
    };
    for (const Case& c : cases) {
        touch = c.touchScreen;
        engine::testing::LogCapture log;
        auto* object = engine::GameObject::Create("Filtered");
        // Inactive until both fields are set; otherwise the filter could wake with its defaults,
        // which destroy the object on a screen without touch.
        object->SetActive(false);
        auto* filter = object->AddComponent<Filter>();
        filter->reaction = c.reaction;
        filter->targetPlatform = c.target;
        // The reference turns null once the object is destroyed, which the plain pointer cannot
        // show.
        const engine::Ref<engine::GameObject> ref(object);
        object->SetActive(true);
        engine.Tick();
        // Checked before the object is used again, since the pointer is no longer valid after a
        // destruction.
        ASSERT_EQ(ref.get() == nullptr, c.destroyed);
        if (!c.destroyed) {
            EXPECT_EQ(object->activeSelf(), c.active);
        }
        EXPECT_EQ(log.Contains("What reaction do you want"), c.logged);
    }
}

}  // namespace
