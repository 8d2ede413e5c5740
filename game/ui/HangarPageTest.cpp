/*
 * Checks which hooks a HangarPage calls, and in what order, as the hangar starts, the profile
 * reloads and the wrapper is switched. A recording page writes each hook's name into the fixture's
 * list, and the tests compare that list after sending bus events or switching the wrapper. The
 * hook that tells whether the hangar is initialised is static, so tests set it before the first
 * tick, when Start reads it, and TearDown restores it. The last tests cover the window-data
 * handlers and ShowHideGUIPage.
 */
#include "game/ui/HangarPage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;

// Records the order of its hooks.
class RecordingPage : public HangarPage {
public:
    std::vector<std::string>* calls = nullptr;
    // Makes Show fail after it has recorded itself, so a failed attempt is still seen in the list.
    bool throwOnShow = false;

    void Init() override { calls->push_back("Init"); }
    void Show() override {
        calls->push_back("Show");
        if (throwOnShow)
            throw std::runtime_error("no podium");
    }
    void Hide() override { calls->push_back("Hide"); }
    void ProfileChanged() override { calls->push_back("ProfileChanged"); }
};

class HangarPageTest : public ::testing::Test {
protected:
    void TearDown() override { HangarPage::isHangarControllerInitialized = savedController; }

    // A page set up before it wakes, as a scene document sets it.
    RecordingPage* MakePage(const std::string& wrapperName = "Wrapper", bool throwOnShow = false) {
        GameObject* object = GameObject::Create("Page");
        // Kept off until the wrapper is a child and calls is set. Switching the object on below
        // wakes the page, which then finds its wrapper by name.
        object->SetActive(false);
        GameObject* wrapper = GameObject::Create(wrapperName);
        wrapper->transform()->SetParent(object->transform());
        auto* page = object->AddComponent<RecordingPage>();
        page->calls = &calls;
        page->throwOnShow = throwOnShow;
        object->SetActive(true);
        return page;
    }
    // Goes past the page's SetActive to the wrapper itself; the page hears of it through the
    // notifier either way.
    void Wrapper(RecordingPage* page, bool on) { page->m_wrapper->gameObject()->SetActive(on); }
    static void HangarStarts() { Dispatcher::Send<EventId::AfterHangarInit>(); }
    static void ProfileReloads() { Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>(); }

    decltype(HangarPage::isHangarControllerInitialized)::Function savedController =
        HangarPage::isHangarControllerInitialized.Get();
    // Outlives the engine: its teardown disables the pages, which still record their Hide.
    std::vector<std::string> calls;
    engine::testing::TestEngine engine;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
};

// A page switched on early stays silent, even after a tick has run its Start, because the hook
// says the hangar isn't ready. The start event then brings all three calls, and the second event
// adds none.
TEST_F(HangarPageTest, APageShownAtHangarStartIsInitialisedUpdatedAndShownInOrder) {
    HangarPage::isHangarControllerInitialized = [] { return false; };
    RecordingPage* page = MakePage();
    EXPECT_FALSE(page->IsActive());
    page->SetActive(true);
    engine.Tick();
    EXPECT_TRUE(calls.empty());
    HangarStarts();
    HangarStarts();
    EXPECT_EQ(calls, (std::vector<std::string>{"Init", "ProfileChanged", "Show"}));
}

// Uses the lower-case name as well, so the second lookup in Awake is covered.
TEST_F(HangarPageTest, AHiddenPageGetsOneProfileChangeRightBeforeItsNextShow) {
    HangarPage::isHangarControllerInitialized = [] { return false; };
    RecordingPage* page = MakePage("wrapper");
    // Comes before the page is initiated, so it leaves no trace: the start brings one
    // ProfileChanged, not two.
    ProfileReloads();
    HangarStarts();
    EXPECT_EQ(calls, (std::vector<std::string>{"Init", "ProfileChanged"}));
    calls.clear();
    ProfileReloads();
    ProfileReloads();
    EXPECT_TRUE(calls.empty());
    // The two reloads while hidden give one ProfileChanged before this Show. The reload that
    // follows finds the page shown and is passed on at once, so the last Show comes without one.
    Wrapper(page, true);
    ProfileReloads();
    Wrapper(page, false);
    Wrapper(page, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"ProfileChanged", "Show", "ProfileChanged", "Hide", "Show"}));
}

// Nothing happens on waking. The first tick runs Start, which initialises the page since the hook
// answers true, and the later start event is ignored. Show is missing because the page is still
// hidden.
TEST_F(HangarPageTest, APageMadeAfterTheHangarStartedInitialisesBeforeItsFirstFrame) {
    HangarPage::isHangarControllerInitialized = [] { return true; };
    MakePage();
    EXPECT_TRUE(calls.empty());
    engine.Tick();
    HangarStarts();
    EXPECT_EQ(calls, (std::vector<std::string>{"Init", "ProfileChanged"}));
}

// The failing page is made first and so hears the event first. If its exception got out of
// HangarInit, the second page's three calls would be missing.
TEST_F(HangarPageTest, AThrowingShowAtHangarStartIsLoggedAndTheOtherPagesGoOn) {
    HangarPage::isHangarControllerInitialized = [] { return false; };
    RecordingPage* failing = MakePage("Wrapper", true);
    RecordingPage* other = MakePage();
    failing->SetActive(true);
    other->SetActive(true);
    engine::testing::LogCapture log;
    HangarStarts();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Error: no podium, !"));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Init", "ProfileChanged", "Show", "Init", "ProfileChanged", "Show"}));
}

TEST_F(HangarPageTest, WithoutAWrapperThePageSaysWhereAndStaysHidden) {
    engine::testing::LogCapture log;
    GameObject* object = GameObject::Create("Bank");
    // The object is active, so the page wakes and logs inside this call. Its list may stay null
    // because no hook runs here: the hangar doesn't start, and there is no wrapper to report a
    // switch.
    auto* page = object->AddComponent<RecordingPage>();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Wrapper must be set on /Bank for proper work!"));
    page->SetActive(true);
    EXPECT_FALSE(page->IsActive());
}

TEST_F(HangarPageTest, WindowDataAnswersTheLastHandlersOperationAndTheBaseIsDoneAtOnce) {
    RecordingPage* page = MakePage();
    ParamDict data;
    std::shared_ptr<engine::AsyncOperation> own = page->WindowDataChanged.Invoke(data);
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isDone());
    auto pending = std::make_shared<engine::AsyncOperation>();
    auto later = [pending](const ParamDict&) { return pending; };
    page->WindowDataChanged.Add(HangarPage::WindowDataHandler(later));
    EXPECT_EQ(page->WindowDataChanged.Invoke(data), pending);
    // Takes away the page's own handler and leaves the added one, so the answer is still pending.
    page->Destroy();
    // A delegate wrapped anew from the same lambda doesn't equal the one added, so this removes
    // nothing. To remove such a handler, keep the delegate that was added.
    page->WindowDataChanged.Remove(HangarPage::WindowDataHandler(later));
    EXPECT_EQ(page->WindowDataChanged.Invoke(data), pending);
}

TEST_F(HangarPageTest, AShowHidePageGoesBackToItsPlaceAndHidesAfterALocalisationLoad) {
    GameObject* object = GameObject::Create("Window");
    auto* window = object->AddComponent<ShowHideGUIPage>();
    // Set after waking, which is early enough because the position is read only when the object is
    // moved.
    window->defaultPagePosition = engine::Vector3(0, 5, 0);
    object->transform()->SetLocalPosition(engine::Vector3(3, 3, 3));
    Dispatcher::Send<EventId::AfterLocalizationLoad>();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(object->transform()->localPosition(), engine::Vector3(0, 5, 0));
    // Moved away again, so the next check proves that showing the page also puts it back.
    object->transform()->SetLocalPosition(engine::Vector3(3, 3, 3));
    window->MoveToDefaultPositionAndShow();
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(object->transform()->localPosition(), engine::Vector3(0, 5, 0));
}

}  // namespace
