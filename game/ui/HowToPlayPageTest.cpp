/*
 * Drives the how-to-play page through a small hangar scene written as JSON: a pager with two
 * pages, and the page with its two series and its buttons. The fixture replaces static hooks of
 * the pager and the page, loads the scene and finds the page; its destructor puts the hooks back.
 * The tests open pages through the pager, step with the page's methods or with clicks, and judge
 * by which panels are on and by the log. The last test builds its objects by hand to cover missing
 * panels and a page without a series.
 */
#include "game/ui/HowToPlayPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/GUIPager.h"

namespace {

using engine::GameObject;

// The page as the hangar holds it: both series inside the wrapper, the touch one with three panels.
const char* kHangar = R"({"objects": [
  {"name": "Pager", "components": [{"type": "GUIPager", "fields": {"pages": [
     {"name": "MainMenu"},
     {"name": "HowToPlay", "hangarPage": "HowToPlayPage"}]}}]},
  {"name": "HowToPlayPage",
   "components": [{"type": "HowToPlayPage", "fields": {
       "forPC": "HowToPlayPage/Wrapper/PC", "forMobile": "HowToPlayPage/Wrapper/Mobile",
       "buttonNext": "HowToPlayPage/Wrapper/btnNext", "buttonPrevious": "HowToPlayPage/Wrapper/btnPrevious"}}],
   "children": [{"name": "Wrapper", "children": [
     {"name": "PC", "components": [{"type": "HowToPlayAdvicesManager", "fields": {
         "advices": ["HowToPlayPage/Wrapper/PC/Keys"]}}],
      "children": [{"name": "Keys"}]},
     {"name": "Mobile", "components": [{"type": "HowToPlayAdvicesManager", "fields": {
         "advices": ["HowToPlayPage/Wrapper/Mobile/Move", "HowToPlayPage/Wrapper/Mobile/Aim",
                     "HowToPlayPage/Wrapper/Mobile/Fire"]}}],
      "children": [
        {"name": "Move", "children": [{"name": "lbl", "components": [{"type": "Label", "fields": {"text": "Steer"}}]}]},
        {"name": "Aim"}, {"name": "Fire"}]},
     {"name": "btnNext", "components": [{"type": "Button"}]},
     {"name": "btnPrevious", "components": [{"type": "Button"}]}]}]}
]})";

class HowToPlayPageTest : public ::testing::Test {
protected:
    HowToPlayPageTest() {
        // The hooks are replaced before the scene loads, so its objects meet the replacements from
        // the moment they wake.
        GUIPager::hangarControllerExists = [] { return false; };
        GUIPager::logScreen = [](const std::string&, const std::string&) {};
        GUIPager::reportVisit = [](const std::string&, const std::string&) {};
        HangarPage::isHangarControllerInitialized = [] { return false; };
        content.Write("scenes/HowToPlayHangar.json", kHangar);
        engine::SceneManager::LoadScene("HowToPlayHangar");
        engine.Tick();
        page = GameObject::Find("HowToPlayPage")->GetComponent<HowToPlayPage>();
    }
    // The hooks are static and outlive the test, so without this later tests in the same process
    // would run with the replacements.
    ~HowToPlayPageTest() override {
        GUIPager::hangarControllerExists = savedExists;
        GUIPager::logScreen = savedLogScreen;
        GUIPager::reportVisit = savedVisit;
        HangarPage::isHangarControllerInitialized = savedInitialized;
    }

    // A page with window-data handlers opens at the next frame.
    void Open(const std::string& name) {
        GUIPager::SetActivePage(name, true, -1);
        engine.Tick();
    }
    // The names of the panels of a series that are switched on.
    static std::vector<std::string> Shown(const HowToPlayAdvicesManager* series) {
        // Dereferences each entry, so it suits only a series whose panels all exist, as in the
        // scene above.
        std::vector<std::string> on;
        for (const engine::Ref<GameObject>& advice : series->advices)
            if (advice->activeSelf())
                on.push_back(advice->name());
        return on;
    }
    // Gives a name only when exactly one panel is on; otherwise a text such as "(2 panels)" fails
    // the comparison and tells why.
    static std::string Showing(const HowToPlayAdvicesManager* series) {
        std::vector<std::string> on = Shown(series);
        return on.size() == 1 ? on[0] : "(" + std::to_string(on.size()) + " panels)";
    }

    // Member initialisers run before the constructor's body, so these copies hold the hooks as
    // they were before the replacement.
    decltype(GUIPager::hangarControllerExists)::Function savedExists = GUIPager::hangarControllerExists.Get();
    decltype(GUIPager::logScreen)::Function savedLogScreen = GUIPager::logScreen.Get();
    decltype(GUIPager::reportVisit)::Function savedVisit = GUIPager::reportVisit.Get();
    decltype(HangarPage::isHangarControllerInitialized)::Function savedInitialized =
        HangarPage::isHangarControllerInitialized.Get();
    engine::testing::TempContent content;
    // Members are built in the order they are declared: the engine has to stand before the bus,
    // whose object is created in it, and it is destroyed before the content it reads.
    engine::testing::TestEngine engine;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    HowToPlayPage* page = nullptr;
};

TEST_F(HowToPlayPageTest, ThePageUsesTheTouchSeriesAndWrapsAroundAtBothEnds) {
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->currentAdvicesManager, page->forMobile);
    // Awake alone has made this choice; no page has been opened yet.
    EXPECT_FALSE(page->forPC->gameObject()->activeSelf());
    EXPECT_TRUE(page->forMobile->gameObject()->activeSelf());
    Open("HowToPlay");
    const HowToPlayAdvicesManager* touch = page->forMobile.get();
    EXPECT_EQ(Showing(touch), "Move");
    struct Step {
        bool next;
        const char* shown;
    };
    // The third step wraps from the last panel to the first, the fourth wraps straight back, and
    // the last one wraps backwards again after walking down to the first.
    for (Step step : {Step{true, "Aim"}, Step{true, "Fire"}, Step{true, "Move"}, Step{false, "Fire"},
                      Step{false, "Aim"}, Step{false, "Move"}, Step{false, "Fire"}}) {
        if (step.next)
            page->NextAdvice();
        else
            page->PreviousAdvice();
        EXPECT_EQ(Showing(touch), step.shown) << (step.next ? "next" : "previous");
    }
    // Fire is the third panel, so the stored index has been wrapped to 2 and not left at -1.
    EXPECT_EQ(touch->currentAdviceIndex, 2);
}

TEST_F(HowToPlayPageTest, OpeningThePageAgainStartsAtTheFirstPanel) {
    Open("HowToPlay");
    // Two steps leave the series on its last panel, so that a return to the first one can be seen.
    page->NextAdvice();
    page->NextAdvice();
    EXPECT_EQ(Showing(page->forMobile.get()), "Fire");
    Open("MainMenu");
    EXPECT_FALSE(page->IsActive());
    Open("HowToPlay");
    EXPECT_TRUE(page->IsActive());
    // The return comes from the series' OnEnable, which runs again when the page's objects are
    // switched back on.
    EXPECT_EQ(Showing(page->forMobile.get()), "Move");
    EXPECT_EQ(page->forMobile->currentAdviceIndex, 0);
}

TEST_F(HowToPlayPageTest, ItsButtonsPageThroughTheAdvicesAndTheRunShowsEachAdviceRead) {
    engine::testing::LogCapture log;
    // The ready line is written by the page's Init, so this event has to lead there; the 3 is the
    // size of the touch series, not of the one with a single panel.
    Dispatcher::Send<EventId::AfterHangarInit>();
    EXPECT_TRUE(log.Contains("[HowToPlay] The how-to-play page is ready with 3 advices for touch play."))
        << log.Text();
    Open("HowToPlay");
    // Mobile is the name of the series' object, and Steer comes straight from the label under
    // Move, which has no localisation agent.
    EXPECT_TRUE(log.Contains("[HowToPlay] Mobile shows advice 1 of 3: Steer")) << log.Text();
    GameObject* wrapper = GameObject::Find("HowToPlayPage/Wrapper");
    auto* next = wrapper->transform()->Find("btnNext")->gameObject()->GetComponent<engine::ui::Button>();
    auto* previous =
        wrapper->transform()->Find("btnPrevious")->gameObject()->GetComponent<engine::ui::Button>();
    ASSERT_TRUE(next->Click());
    EXPECT_EQ(Showing(page->forMobile.get()), "Aim");
    // Aim has no label, so nothing follows the colon.
    EXPECT_TRUE(log.Contains("[HowToPlay] Mobile shows advice 2 of 3: "));
    // Two steps back from Aim: the first reaches Move, the second wraps round to Fire.
    ASSERT_TRUE(previous->Click());
    ASSERT_TRUE(previous->Click());
    EXPECT_EQ(Showing(page->forMobile.get()), "Fire");
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST(HowToPlayAdvices, SeriesWithoutPanelsAndPagesWithoutSeriesIgnoreTheButtons) {
    engine::testing::TestEngine engine;
    auto* empty = GameObject::Create("Empty")->AddComponent<HowToPlayAdvicesManager>();
    empty->NextAdvice();
    empty->PreviousAdvice();
    // An empty series returns before it stores anything, so even -3 leaves the index at 0.
    empty->SetActiveAdvice(-3);
    EXPECT_EQ(empty->currentAdviceIndex, 0);

    auto* series = GameObject::Create("Series")->AddComponent<HowToPlayAdvicesManager>();
    GameObject* first = GameObject::Create("First");
    GameObject* lost = GameObject::Create("Lost");
    series->advices = {first, lost};
    // The list still has two entries, but the second reference now yields null.
    engine::Object::DestroyImmediate(lost);
    series->NextAdvice();
    // The lost panel keeps its turn: the index moves to 1 and First goes off, with nothing shown
    // in its stead.
    EXPECT_EQ(series->currentAdviceIndex, 1);
    EXPECT_FALSE(first->activeSelf());
    // Index 2 is past the last entry, 1, and wraps to 0.
    series->NextAdvice();
    EXPECT_TRUE(first->activeSelf());

    GameObject* object = GameObject::Create("HowToPlayPage");
    // While the object is off the new component does not wake, so Awake runs only at the switch-on
    // below, when the child is in place.
    object->SetActive(false);
    GameObject::Create("Wrapper")->transform()->SetParent(object->transform());
    auto* page = object->AddComponent<HowToPlayPage>();
    object->SetActive(true);
    // With no touch series set, the current one is unset too, and both steps below do nothing.
    EXPECT_FALSE(page->currentAdvicesManager);
    page->NextAdvice();
    page->PreviousAdvice();
}

}  // namespace
