/*
 * Drives the nickname page from typed text and button clicks to the pager, the local server and
 * the analytics records. The fixture builds the page with its widgets, a settings page, a pager
 * with two entries and the services they need, then opens the nickname page before each test.
 * Submitted names are caught in a list and answered by the test, while refusals and reports travel
 * to the local server and are awaited frame by frame. Static hooks and services are shared state,
 * so they are reset before and after each test.
 */
#include "game/hangar/EnterNickName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarForTests.h"
#include "game/net/HttpManager.h"
#include "game/services/AnalyticsTestSupport.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"
#include "game/ui/Settings.h"
#include "game/ui/StateNotifiers.h"
#include "tools/gameserver/Fault.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/LocalServerTesting.h"

namespace {

using engine::GameObject;

// One caught nickname change. The test plays the server by calling one of the two callbacks.
struct NickCall {
    std::string nick;
    std::function<void()> onSuccess;
    std::function<void(int32_t, const std::string&)> onFailure;
};

// Returns the object inactive, so the caller can add and wire components before switching it on.
// The widgets of the nickname page go under its "Wrapper" child.
GameObject* PageObject(const char* name) {
    GameObject* root = GameObject::Create(name);
    root->SetActive(false);
    GameObject::Create("Wrapper", root->transform())->AddComponent<StateActiveChangeNotifier>();
    return root;
}

// The nickname page in a hangar whose pager knows it and the main menu, on a stand-in server; the settings
// page's nickname change is answered by the test.
class EnterNickNameTest : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last and outlives the server and the container.
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return true; }};
    engine::testing::TempContent content;
    gameserver::LocalServer server;
    engine::di::Container container;
    EnterNickName* page = nullptr;
    engine::ui::TextInput* input = nullptr;
    std::vector<NickCall> nickCalls;
    // Counts the NickNameManuallyChanged events, which Leave sends once for each successful way
    // out.
    int nickChanged = 0;

    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        Localizer::ResetForTests();
        ::unsetenv(Http::Manager::authKeyVariable);
        std::string error;
        // The server's clock is fixed, so its time is the same in each run. If the start fails,
        // the assertion ends SetUp and GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE(server.Start({.clock = [] { return std::int64_t{1'700'000'000}; }}, error)) << error;
        // Written before the Localizer is created. The first entry is the hint that the typing
        // test expects for an empty input.
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblEnterLoginHeader=Enter your name\nlblBadNickName=Bad name\n");
        auto* loggers = GameObject::Create("Loggers");
        loggers->SetActive(false);
        // The loggers go into the container before the HTTP manager is injected from it.
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        container.Inject(*GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        MakeMessageBox();

        Settings::goToBank = [](int32_t, bool, bool) {};
        // Keeps the callbacks instead of answering, so a test can look at the page while the
        // request is still open and then choose the outcome.
        Settings::changeNickName = [this](const std::string& nick, std::function<void()> onSuccess,
                                          std::function<void(int32_t, const std::string&)> onFailure) {
            nickCalls.push_back({nick, std::move(onSuccess), std::move(onFailure)});
        };
        Dispatcher::Subscribe<EventId::NickNameManuallyChanged>(
            engine::MakeDelegate(this, &EnterNickNameTest::OnNickNameChanged));

        // Submit goes through Settings, and the refusal test expects the settings page to open the
        // message box.
        GameObject* settings = PageObject("Settings");
        settings->AddComponent<Settings>();
        settings->SetActive(true);

        GameObject* object = PageObject("EnterName");
        page = object->AddComponent<EnterNickName>();
        GameObject* wrapper = object->transform()->Find("Wrapper")->gameObject();
        input = GameObject::Create("Input", wrapper->transform())->AddComponent<engine::ui::TextInput>();
        auto* shown =
            GameObject::Create("lblPlayerName", wrapper->transform())->AddComponent<engine::ui::Label>();
        // Ties the typed text to the label. The page submits the label's text, so a name set on
        // the input reaches Submit only through this link.
        input->SetLabel(shown);
        page->thisUiItem = input;
        page->playerName = shown;
        page->nickChangePrice =
            GameObject::Create("lblPrice", wrapper->transform())->AddComponent<engine::ui::Label>();
        // Registered before the sprite picks the collection, with the two sprite names that Show
        // chooses between.
        engine::ui::SpriteCollections::Register(
            engine::ui::SpriteCollection("Currencies", {{"gold", {8, 8}}, {"silver", {8, 8}}}));
        page->nickChangeCurrencySprite =
            GameObject::Create("sprCurrency", wrapper->transform())->AddComponent<engine::ui::Sprite>();
        page->nickChangeCurrencySprite->SetCollection("Currencies");
        page->btnSubmit =
            GameObject::Create("btnSubmit", wrapper->transform())->AddComponent<engine::ui::Button>();
        page->btnLater =
            GameObject::Create("btnLater", wrapper->transform())->AddComponent<engine::ui::Button>();
        // Switched on only now because Create skips a button that isn't set, which would leave
        // that button without a handler.
        object->SetActive(true);

        GameObject* pagerObject = GameObject::Create("Pager");
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        // The nickname page has a HangarPage component and is entered as such. The main menu is a
        // bare object, so it goes into the entry's object list. Entry names come from the object
        // names and must match the names passed to SetActivePage.
        for (GameObject* pageObject : {object, GameObject::Create("MainMenu")}) {
            GUIPager::Page entry;
            entry.name = pageObject->name();
            if (auto* hangarPage = pageObject->GetComponent<HangarPage>())
                entry.hangarPage = hangarPage;
            else
                entry.objects.emplace_back(pageObject);
            pager->pages.push_back(std::move(entry));
        }
        pagerObject->SetActive(true);
        // One frame lets the pager start before a page is asked for, and two more let the page
        // open. The assertion below makes sure that each test begins on the nickname page.
        t.Tick();
        GUIPager::SetActivePage(EnterNickName::PAGE_NAME, false, -1);
        t.Tick(2);
        ASSERT_EQ(GUIPager::ActivePageName(), EnterNickName::PAGE_NAME);
    }
    // The nickname hook captures this fixture, and the dispatcher holds a delegate to it. Both
    // must go before the fixture does, or a later call would reach a destroyed object.
    void TearDown() override {
        Settings::goToBank = nullptr;
        Settings::changeNickName = nullptr;
        MessageBox::splashCamera = nullptr;
        MessageBox::hideSplash = nullptr;
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        Localizer::ResetForTests();
        Dispatcher::ResetForTests();
    }

    void OnNickNameChanged(EventInfo_SimpleEvent&) { ++nickChanged; }
    // The camera and splash hooks are set before the box is built. A null camera and an empty
    // function are enough here, as nothing is drawn.
    void MakeMessageBox() {
        MessageBox::splashCamera = [] { return static_cast<engine::ui::UICamera*>(nullptr); };
        MessageBox::hideSplash = [] {};
        testing_support::MakeMessageBox();
    }
    int Requests(const std::string& path) const { return gameserver::testing::RequestCount(server, path); }
    // Replies arrive while frames run, so a test must tick until the server has answered `count`
    // requests on the path.
    bool TickUntilAnswered(const std::string& path, int count) {
        return gameserver::testing::TickUntilAnswered(t, server, path, count);
    }
};

// Twenty Latin letters are cut to 14 bytes. The Cyrillic name also has 20 characters and keeps 14,
// but those take 27 bytes: 13 letters of two bytes and one underscore. A cut at 14 bytes would
// keep about half as many.
TEST_F(EnterNickNameTest, ATypedNameKeepsItsFirstFourteenCharactersNeverSplittingOne) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    const Case cases[] = {
        {"abcdefghijklmnopqrst", "abcdefghijklmn"},
        {"Адмирал_Нельсон_Флот", "Адмирал_Нельсо"},
        {"Nelson", "Nelson"},
    };
    for (const Case& c : cases) {
        input->SetText(c.typed);
        EXPECT_EQ(input->text(), c.kept) << c.typed;
        EXPECT_EQ(page->playerName->text(), c.kept) << c.typed;
    }
    // The text was "Nelson" before, so this is a real change to empty, the case in which the page
    // sets the hint.
    input->SetText("");
    EXPECT_EQ(input->emptyDisplayText(), "Enter your name");
}

TEST_F(EnterNickNameTest, ShowsThePriceOfALaterChangeInItsCurrency) {
    GameData::changeNickPrice = ProfileInfo::Price::Gold(1500);
    // Show reads the price only when the page opens, so the page has to be left and opened again
    // for a new price to appear.
    GUIPager::SetActivePage("MainMenu", false, -1);
    GUIPager::SetActivePage(EnterNickName::PAGE_NAME, false, -1);
    t.Tick(2);
    EXPECT_EQ(page->nickChangePrice->text(), ProfileInfo::Price::Gold(1500).LocalizedValue());
    EXPECT_EQ(page->nickChangeCurrencySprite->spriteName(), "gold");

    GameData::changeNickPrice = ProfileInfo::Price(300, ProfileInfo::PriceCurrency::Silver);
    GUIPager::SetActivePage("MainMenu", false, -1);
    GUIPager::SetActivePage(EnterNickName::PAGE_NAME, false, -1);
    t.Tick(2);
    EXPECT_EQ(page->nickChangeCurrencySprite->spriteName(), "silver");
}

TEST_F(EnterNickNameTest, AnAcceptedNameOpensTheMainMenuAndARefusedOneStays) {
    using analytics::testing::AnalyticsListener;
    // Made before the click, so that it hears whatever the page reports from then on.
    AnalyticsListener listener;
    input->SetText("Nelson");
    ASSERT_TRUE(page->btnSubmit->Click());
    ASSERT_EQ(nickCalls.size(), 1u);
    EXPECT_EQ(nickCalls[0].nick, "Nelson");
    // Submit sends the report before it asks for the name change, and the report travels to the
    // server by itself, so it is awaited although the change is already caught.
    ASSERT_TRUE(TickUntilAnswered("/player/log", 1));
    const std::vector<gameserver::PlayerReport> reports = server.Server()->Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().location, "enterNicknamePage");
    EXPECT_EQ(reports.back().action, "submitNewNickname");
    ASSERT_EQ(reports.back().query.size(), 1u);
    EXPECT_EQ(reports.back().query[0], (std::pair<std::string, std::string>("nickname", "Nelson")));

    // The page passes Settings only a success callback, so a failure never reaches Leave: no page
    // change, no event and no analytics record.
    nickCalls[0].onFailure(1001, "INTERNAL_INVALID_NICKNAME");
    t.Tick(2);
    EXPECT_EQ(GUIPager::ActivePageName(), EnterNickName::PAGE_NAME) << "the page stays";
    EXPECT_EQ(nickChanged, 0);
    EXPECT_TRUE(MessageBox::IsShown()) << "the settings page says why";
    EXPECT_TRUE(AnalyticsListener::Records().empty()) << "no choice was made";

    // The typed name is still there, so a second click makes a second request without typing
    // again.
    ASSERT_TRUE(page->btnSubmit->Click());
    ASSERT_EQ(nickCalls.size(), 2u);
    nickCalls[1].onSuccess();
    t.Tick(2);
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    EXPECT_EQ(nickChanged, 1);
    // The order is fixed by Leave, which logs the selection first and sends the mobile event
    // second.
    EXPECT_EQ(AnalyticsListener::Records(),
              (std::vector<std::string>{R"(select {"Enter Name":"True"})",
                                        R"(mobile Other Event {"Enter Name":"True"})"}));
}

// Postponing asks the server alone and must not touch the settings page, hence the empty list of
// nickname calls. The event is still sent once, and both records carry "False".
TEST_F(EnterNickNameTest, KeepingTheGivenNameOpensTheMainMenuOnceTheServerAgrees) {
    using analytics::testing::AnalyticsListener;
    AnalyticsListener listener;
    ASSERT_TRUE(page->btnLater->Click());
    ASSERT_TRUE(TickUntilAnswered("/player/rejectNickName", 1));
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    EXPECT_EQ(nickChanged, 1);
    EXPECT_TRUE(nickCalls.empty());
    EXPECT_EQ(AnalyticsListener::Records(),
              (std::vector<std::string>{R"(select {"Enter Name":"False"})",
                                        R"(mobile Other Event {"Enter Name":"False"})"}));
}

TEST_F(EnterNickNameTest, AFailedRefusalIsReportedAndThePageStays) {
    gameserver::Fault fault;
    fault.kind = gameserver::Fault::Kind::Refuse;
    fault.errorCode = 1002;
    // The fault is used up by the refused nickname request, so the exception report that follows
    // can still reach the server.
    fault.times = 1;
    server.Server()->SetFault(fault);
    analytics::testing::AnalyticsListener listener;
    ASSERT_TRUE(page->btnLater->Click());
    // The report is sent from the handler of the failed answer. Once it has arrived, the failure
    // has been handled and the page's state can be checked.
    ASSERT_TRUE(TickUntilAnswered("/player/log", 1));
    EXPECT_EQ(GUIPager::ActivePageName(), EnterNickName::PAGE_NAME);
    EXPECT_EQ(nickChanged, 0);
    EXPECT_TRUE(analytics::testing::AnalyticsListener::Records().empty());
    const std::vector<gameserver::PlayerReport> reports = server.Server()->Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().location, "Exception");
    EXPECT_EQ(reports.back().action, "EnterNickName.EnterNickLater");
}

// No button is pressed here. The loaded profile alone must close the page through ProfileChanged,
// which acts only while the nickname page is the active one.
TEST_F(EnterNickNameTest, AProfileWithTheNameEnteredLeavesThePage) {
    ProfileInfo::nickEntered = true;
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    t.Tick(2);
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
}

}  // namespace
