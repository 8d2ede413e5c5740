/*
 * Runs a real pager in a test engine and checks what an outsider can see of it: the objects
 * switched on, the history, the bus events and the screen log. The fixture swaps the static hooks
 * for lambdas that record into its own lists, and puts the former ones back when a test ends.
 * Tests build a pager with MakePager, open pages through the static calls and compare the lists.
 * Switches that wait for data, and the queues, move on with engine.Tick(), so in those tests the
 * place of each tick matters.
 */
#include "game/ui/GUIPager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/ui/HangarPage.h"

namespace {

using engine::GameObject;

// Notes both queue hooks in one list, so their order can be compared. Activated also writes the
// active page's name, which proves that the switch is already done when the hook runs.
class QueuedWindow : public engine::Script, public IQueueablePage {
public:
    // Has to be set before the page is opened from the queue, since both hooks write through it
    // unchecked.
    std::vector<std::string>* calls = nullptr;
    void BeforeActivation() override { calls->push_back("BeforeActivation"); }
    void Activated() override { calls->push_back("Activated:" + GUIPager::ActivePageName()); }
};

// The hooks are static and outlive a test, so they are saved in the member initialisers, which run
// before the constructor body replaces them. The bus is also made there, so it exists when the
// body subscribes to it.
class GUIPagerTest : public ::testing::Test {
protected:
    GUIPagerTest() {
        // Reads the member at each call, so a test may choose the hangar case at any point before
        // the page is opened.
        GUIPager::hangarControllerExists = [this] { return inHangar; };
        // Written as "previous>screen", the same form as the entries of changes, so one switch
        // reads alike in both lists.
        GUIPager::logScreen = [this](const std::string& screen, const std::string& previous) {
            screens.push_back(previous + ">" + screen);
        };
        GUIPager::reportVisit = [](const std::string&, const std::string&) {};
        // Keeps HangarPage::Start from initialising the pages in these tests.
        HangarPage::isHangarControllerInitialized = [] { return false; };
        Dispatcher::Subscribe<EventId::PageChanged>(engine::MakeDelegate(this, &GUIPagerTest::OnPageChanged));
        Dispatcher::Subscribe<EventId::VoiceRequired>(engine::MakeDelegate(this, &GUIPagerTest::OnVoice));
    }
    ~GUIPagerTest() override {
        GUIPager::hangarControllerExists = savedController;
        GUIPager::logScreen = savedLogScreen;
        GUIPager::reportVisit = savedVisit;
        HangarPage::isHangarControllerInitialized = savedInitialized;
    }

    void OnPageChanged(EventInfo_U& info) {
        changes.push_back(info[0].AsString() + ">" + info[1].AsString());
    }
    void OnVoice(EventInfo_I& info) { voices.push_back(info.int1); }

    // A pager whose pages each switch one object of the page's name.
    GUIPager* MakePager(const std::vector<std::string>& names) {
        GameObject* object = GameObject::Create("Pager");
        // The object stays off while the pages are filled in. On an active object the pager would
        // wake inside AddComponent, still without pages, and switch itself off, as the last test
        // shows.
        object->SetActive(false);
        auto* pager = object->AddComponent<GUIPager>();
        for (const std::string& name : names) {
            GUIPager::Page page;
            page.name = name;
            GameObject* content = GameObject::Create(name);
            objects.push_back(content);
            page.objects.emplace_back(content);
            pager->pages.push_back(std::move(page));
        }
        object->SetActive(true);
        return pager;
    }
    // Gives the names in the order the pages were made, not the order they were opened, so an
    // expected list follows the names handed to MakePager.
    std::vector<std::string> Shown() const {
        std::vector<std::string> on;
        for (GameObject* object : objects)
            if (object->activeSelf())
                on.push_back(object->name());
        return on;
    }
    static std::vector<std::string> History() {
        std::vector<std::string> names;
        for (const HistoryPage& entry : GUIPager::PagesHistory())
            names.push_back(entry.PageName);
        return names;
    }
    // Opens with voice id -1, the default of PageOptions. Tests that care about the voice call
    // SetActivePage themselves.
    static void Open(const std::string& name, bool addToHistory = true) {
        GUIPager::SetActivePage(name, addToHistory, -1);
    }

    decltype(GUIPager::hangarControllerExists)::Function savedController =
        GUIPager::hangarControllerExists.Get();
    decltype(GUIPager::logScreen)::Function savedLogScreen = GUIPager::logScreen.Get();
    decltype(GUIPager::reportVisit)::Function savedVisit = GUIPager::reportVisit.Get();
    decltype(HangarPage::isHangarControllerInitialized)::Function savedInitialized =
        HangarPage::isHangarControllerInitialized.Get();
    // Stands before bus because members are initialised in order of declaration and the
    // Dispatcher's object is created in this engine.
    engine::testing::TestEngine engine;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    bool inHangar = false;
    std::vector<GameObject*> objects;
    std::vector<std::string> changes;
    std::vector<std::string> screens;
    std::vector<int32_t> voices;
};

// Follows one long walk through the pages. The main menu is never listed in the history, even when
// opened with addToHistory, and the last Back leads to it.
TEST_F(GUIPagerTest, PagesSwitchWithTheirObjectsAndTheHistoryGivesBackItsTargets) {
    MakePager({"MainMenu", "A", "B", "C"});
    EXPECT_TRUE(Shown().empty());
    Open("MainMenu");
    EXPECT_EQ(changes, (std::vector<std::string>{">MainMenu"}));
    EXPECT_TRUE(History().empty());
    GUIPager::SetActivePage("A", true, 7);
    Open("B");
    EXPECT_EQ(History(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(GUIPager::Instance()->PrevPageName(), "A");
    // C is left out of the history by its flag. B and A are in it already, so opening them again
    // neither repeats nor moves them: the list stays A, B and does not become B, A.
    Open("C", false);
    Open("B");
    Open("A");
    EXPECT_EQ(History(), (std::vector<std::string>{"A", "B"}));
    changes.clear();
    // Opening the page that is already active does nothing and sends no event.
    Open("A");
    EXPECT_TRUE(changes.empty());

    // With the history at A, B, the first Back leaves the unlisted C for the last entry, B, and
    // removes nothing. The second drops B and opens A; the third drops A and, with nothing left,
    // opens the main menu.
    Open("C", false);
    GUIPager::Back();
    EXPECT_EQ(GUIPager::ActivePageName(), "B");
    GUIPager::Back();
    EXPECT_EQ(GUIPager::ActivePageName(), "A");
    EXPECT_EQ(History(), (std::vector<std::string>{"A"}));
    GUIPager::Back();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(changes, (std::vector<std::string>{"A>C", "C>B", "B>A", "A>MainMenu"}));
    EXPECT_EQ(screens.back(), "A>MainMenu");
    EXPECT_EQ(voices.front(), -1);
    EXPECT_EQ(voices[1], 7);
    // One voice event for each real switch, even with id -1: seven by Open and SetActivePage, the
    // repeated A not counted, and three by Back.
    EXPECT_EQ(voices.size(), 10u);
}

TEST_F(GUIPagerTest, WithoutAPagerOpeningSaysSoAndNothingIsActive) {
    engine::testing::LogCapture log;
    Open("MainMenu");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "GUIPager.SetActivePage(), Instance == null"));
    EXPECT_EQ(GUIPager::ActivePage(), nullptr);
    EXPECT_EQ(GUIPager::ActivePageName(), "");
    EXPECT_TRUE(changes.empty());
}

// The failed name still enters the history, though no page is active. Opening A is then a real
// switch and not a repeat, and its event has an empty former page.
TEST_F(GUIPagerTest, AnUnknownPageOutsideTheHangarLeavesNoPageActiveSoTheFormerOneOpensAgain) {
    MakePager({"MainMenu", "A"});
    Open("MainMenu");
    Open("A");
    engine::testing::LogCapture log;
    Open("Nowhere");
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "There is no page with name Nowhere in pager. All pages disactivated."));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(GUIPager::ActivePageName(), "");
    EXPECT_EQ(History(), (std::vector<std::string>{"A", "Nowhere"}));
    changes.clear();
    Open("A");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(changes, (std::vector<std::string>{">A"}));
}

// The same request with the hangar present ends on the main menu, which empties the history. The
// last event goes straight from A to MainMenu and never names the unknown page.
TEST_F(GUIPagerTest, AnUnknownPageInTheHangarFallsBackToTheMainMenu) {
    inHangar = true;
    MakePager({"MainMenu", "A"});
    Open("MainMenu");
    Open("A");
    engine::testing::LogCapture log;
    Open("Nowhere");
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "There is no page with name Nowhere in pager. Go to MainMenu"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(changes.back(), "A>MainMenu");
}

// A page with a HangarPage may hold up its own opening: the switch waits for the operation its
// window-data handler returns.
TEST_F(GUIPagerTest, APageOpensOnceItsWindowDataAreTaken) {
    GUIPager* pager = MakePager({"MainMenu", "Bank"});
    GameObject* object = GameObject::Create("BankPage");
    // The child has to be there before AddComponent, because HangarPage looks for its wrapper
    // while it wakes.
    GameObject::Create("Wrapper")->transform()->SetParent(object->transform());
    auto* page = object->AddComponent<HangarPage>();
    auto pending = std::make_shared<engine::AsyncOperation>();
    std::string seen;
    // Added after the handler that HangarPage adds for itself on waking. Invoke answers with the
    // last handler's operation, so the pager waits for pending and not for the base's finished
    // one.
    page->WindowDataChanged.Add(HangarPage::WindowDataHandler([&](const ParamDict& data) {
        seen = std::any_cast<std::string>(data.at("tab"));
        return pending;
    }));
    pager->pages[1].hangarPage = page;
    Open("MainMenu");
    ParamDict data;
    data["tab"] = std::string("gold");
    GUIPager::SetActivePage("Bank", true, -1, data);
    EXPECT_EQ(seen, "gold");
    // Between the two pages nothing is shown: the old page's object is already off and the new one
    // is not on yet, while the active name is still the old one.
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    pending->Complete();
    // Gives the waiting switch a frame in which to notice the finished operation and open the
    // page.
    engine.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "Bank");
    EXPECT_TRUE(page->IsActive());
    EXPECT_EQ(std::any_cast<std::string>(GUIPager::ActivePage()->WindowData()->at("tab")), "gold");
}

// A player who presses Back again while a page still takes its data goes on from that page, and only the
// page gone to last is shown: the one still waiting does not come up beside it.
TEST_F(GUIPagerTest, APageStillTakingItsDataIsOvertakenByTheNextSwitch) {
    GUIPager* pager = MakePager({"MainMenu", "Settings", "Editor"});
    GameObject* object = GameObject::Create("SettingsPage");
    GameObject* wrapper = GameObject::Create("Wrapper");
    wrapper->transform()->SetParent(object->transform());
    auto* page = object->AddComponent<HangarPage>();
    auto ready = std::make_shared<engine::AsyncOperation>();
    ready->Complete();
    auto pending = std::make_shared<engine::AsyncOperation>();
    int asked = 0;
    // The first opening of Settings gets a finished operation and goes through. The second,
    // reached by Back from Editor, hangs on pending and leaves time for another switch to overtake
    // it.
    page->WindowDataChanged.Add(HangarPage::WindowDataHandler([&](const ParamDict&) {
        return ++asked == 1 ? ready : pending;
    }));
    pager->pages[1].hangarPage = page;
    Open("MainMenu");
    Open("Settings");
    engine.Tick();
    ASSERT_EQ(GUIPager::ActivePageName(), "Settings");
    Open("Editor");
    GUIPager::Back();
    // Asks for the page the pager is already switching to, which must not start a second switch.
    GUIPager::SetActivePage("Settings", false, -1);
    EXPECT_EQ(asked, 2) << "the page on its way is not asked again";
    // Goes on from Settings, the page under way, although it is not active yet. Its entry is the
    // last in the history, so this Back leads to the main menu.
    GUIPager::Back();
    engine.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    // Only now does the overtaken switch get its data. Two ticks give it time to come up wrongly,
    // and it must not.
    pending->Complete();
    engine.Tick();
    engine.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_FALSE(page->IsActive());
}

// The actions are queued before the page, yet the page is served first, and a queue item waits as
// long as another page than the main menu is open.
TEST_F(GUIPagerTest, QueuesServeOneItemAFrameOnTheMainMenuAndStartOnceForRepeatedReadyEvents) {
    GUIPager* pager = MakePager({"MainMenu", "DailyBonus", "Bank"});
    std::vector<std::string> calls;
    GameObject* window = GameObject::Create("Window");
    window->AddComponent<QueuedWindow>()->calls = &calls;
    pager->pages[1].queueablePage = window;
    Open("Bank");
    GUIPager::EnqueueAction([&] { calls.push_back("first action"); });
    GUIPager::EnqueueAction([&] { calls.push_back("second action"); });
    // An empty function may be queued too; it must neither break the run nor hold up the actions
    // before it.
    GUIPager::EnqueueAction({});
    GUIPager::EnqueuePage("DailyBonus", true, -1);
    EXPECT_TRUE(GUIPager::QueueContainsPage("DailyBonus"));
    engine::testing::LogCapture log;
    GUIPager::EnqueuePage("Lottery", true, -1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Pages doesn't have Lottery page"));

    Dispatcher::Send<EventId::OnReadyToStartWindowsQueue>();
    // A second ready event must not start a second run of the queues. Two runs would serve both
    // actions in the same frame, and the check after the first action would fail.
    Dispatcher::Send<EventId::OnReadyToStartWindowsQueue>();
    engine.Tick();
    EXPECT_TRUE(calls.empty());
    Open("MainMenu");
    engine.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"BeforeActivation", "Activated:DailyBonus"}));
    EXPECT_FALSE(GUIPager::QueueContainsPage("DailyBonus"));
    // DailyBonus is open during this tick, so the actions stay queued until the main menu is back.
    engine.Tick();
    Open("MainMenu");
    engine.Tick();
    EXPECT_EQ(calls.back(), "first action");
    engine.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"BeforeActivation", "Activated:DailyBonus", "first action",
                                               "second action"}));
}

// The missing hook object is logged as an error but costs only the two hook calls. The page opens
// inside the send, without a tick, and the voice id 3 given at queueing arrives with it.
TEST_F(GUIPagerTest, AQueuedPageWithoutItsHookObjectStillOpens) {
    MakePager({"MainMenu", "RateThisGame"});
    Open("MainMenu");
    GUIPager::EnqueuePage("RateThisGame", false, 3);
    engine::testing::LogCapture log;
    Dispatcher::Send<EventId::OnReadyToStartWindowsQueue>();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error,
                     "IQueuedPage castable component's GO for page RateThisGame is not set in GUIPager!"));
    EXPECT_EQ(GUIPager::ActivePageName(), "RateThisGame");
    EXPECT_EQ(voices.back(), 3);
}

// The first pager keeps the instance. A later one switches its own object off on waking, and so
// does one without pages, whose object is active here and therefore wakes inside AddComponent.
TEST_F(GUIPagerTest, ASecondPagerOrOneWithoutPagesSwitchesItselfOff) {
    GUIPager* first = MakePager({"MainMenu"});
    GUIPager* second = MakePager({"MainMenu"});
    EXPECT_EQ(GUIPager::Instance(), first);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    GameObject* empty = GameObject::Create("Empty");
    empty->AddComponent<GUIPager>();
    EXPECT_FALSE(empty->activeSelf());
    EXPECT_EQ(GUIPager::Instance(), first);
}

}  // namespace
