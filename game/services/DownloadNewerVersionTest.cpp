/*
 * Tests the update window on its real template, placed over a pager whose one page is the main
 * menu. The fixture writes a one-line localisation file, waits for it to load, builds the pager
 * and only then instantiates the window. Hooks replace the web check and the quit, so a test can
 * switch the platform and count quits. Most steps go through the hangar event or real button
 * clicks, then read the active state of the window, its buttons and the page behind.
 */
#include "game/services/DownloadNewerVersion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/core/tools/HookSwap.h"

namespace {

using core::HookSwap;

using engine::GameObject;

// The title's window from its template over a hangar pager that shows its main menu.
class DownloadNewerVersionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Template* made = engine::Resources::LoadTemplate("DeepReign/GUIPrefabs/Common/UpdateGameDR");
        ASSERT_NE(made, nullptr);
        content = std::make_unique<engine::testing::TempContent>();
        // The four placeholders take, in order, the text colour, the name colour, the product name
        // and the text colour again.
        content->Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                       "lblNewVersionUpdate=%%0A new %%1%%2%%3 is out\n");
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        // The texts load over several frames, and the window asks for one as soon as it is shown.
        ASSERT_TRUE(engine.TickUntil([] { return Localizer::Loaded(); }));

        GameObject* pagerObject = GameObject::Create("Pager");
        // Kept inactive while its pages are filled in, so that the pager starts up with a complete
        // list.
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        GUIPager::Page page;
        page.name = "MainMenu";
        mainMenu = GameObject::Create("MainMenu");
        page.objects.emplace_back(mainMenu);
        pager->pages.push_back(std::move(page));
        pagerObject->SetActive(true);
        GUIPager::SetActivePage("MainMenu", false, -1);
        ASSERT_TRUE(mainMenu->activeSelf());

        // Capturing starts just before the template is instantiated, so an error logged while the
        // window is created fails the set-up.
        engine::testing::LogCapture log;
        window = engine::Instantiate(made)->GetComponent<DownloadNewerVersion>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(log.Errors(), 0) << log.Text();
    }
    // The dispatcher keeps static state, which would otherwise carry this test's subscriptions
    // into the next.
    void TearDown() override { Dispatcher::ResetForTests(); }

    bool Shown() const { return window->wrapper->activeSelf(); }
    bool BackShown() const { return window->btnBack->activeSelf(); }
    bool QuitShown() const { return window->btnQuitGame->activeSelf(); }
    static bool Click(GameObject* object) { return object->GetComponent<engine::ui::Button>()->Click(); }
    static void EnterHangar() { Dispatcher::Send<EventId::AfterHangarInit>(); }

    // The hook below reads this at call time, so a test can change the platform halfway through.
    bool web = false;
    int quits = 0;
    HookSwap<decltype(DownloadNewerVersion::isWebPlatform)> webHook{DownloadNewerVersion::isWebPlatform,
                                                                    [this] { return web; }};
    // Counts the quits instead of performing them, which lets a test go on after a button that
    // quits.
    HookSwap<decltype(ProfileInfo::quitGameFromHangar)> quitHook{ProfileInfo::quitGameFromHangar,
                                                                 [this] { ++quits; }};
    HookSwap<decltype(GUIPager::hangarControllerExists)> hangarHook{GUIPager::hangarControllerExists,
                                                                    [] { return true; }};
    HookSwap<decltype(GUIPager::logScreen)> screenHook{GUIPager::logScreen,
                                                       [](const std::string&, const std::string&) {}};
    HookSwap<decltype(GUIPager::reportVisit)> visitHook{GUIPager::reportVisit,
                                                        [](const std::string&, const std::string&) {}};
    // Declared after the hooks and therefore destroyed before them: whatever the engine tears down
    // still meets the replaced functions.
    engine::testing::TestEngine engine;
    std::unique_ptr<engine::testing::TempContent> content;
    GameObject* mainMenu = nullptr;
    DownloadNewerVersion* window = nullptr;
};

TEST_F(DownloadNewerVersionTest, TheWindowIsNeededForANewerOrRequiredVersionOffTheWeb) {
    struct Case {
        bool web;
        bool important;
        std::string version;
        bool needed;
    };
    // The rows take no announcement, a version alone, the flag alone, and both on the web, where
    // the platform overrules them.
    for (const Case& c : std::vector<Case>{{false, false, "", false},
                                           {false, false, "2.0.1", true},
                                           {false, true, "", true},
                                           {true, true, "2.0.1", false}}) {
        web = c.web;
        ProfileInfo::SetImportantUpdate(c.important);
        ProfileInfo::SetVersion(c.version);
        EXPECT_EQ(DownloadNewerVersion::IsNeededToShowUpdateGameWindow(), c.needed)
            << "web " << c.web << ", important " << c.important << ", version \"" << c.version << "\"";
        // The same row is also sent through the event, which ties the window's showing to the
        // static check.
        EnterHangar();
        EXPECT_EQ(Shown(), c.needed);
        // Closing resets the window between rows; otherwise the third row's open window would fail
        // the fourth, which expects it hidden.
        window->ClosePopUpWindow();
    }
}

TEST_F(DownloadNewerVersionTest, AnOptionalUpdateShowsOnEveryHangarEntryAndHidesThePageBehindUntilClosed) {
    ProfileInfo::SetVersion("2.0.1");
    EXPECT_FALSE(Shown()) << "hidden until shown";
    // The second round shows that closing the window does not end its subscription and that the
    // page can be hidden again.
    for (int entry = 0; entry < 2; ++entry) {
        EnterHangar();
        EXPECT_TRUE(Shown());
        EXPECT_TRUE(BackShown());
        EXPECT_FALSE(QuitShown());
        // White, as FFFFFFFF, surrounds the name, and the name's own colour FFCC00FF comes from
        // the template.
        EXPECT_EQ(window->lblDescription->text(), "^CFFFFFFFFA new ^CFFCC00FFDeepReign^CFFFFFFFF is out");
        // The two waits bracket the one-second delay: at 0.5 s the page is still shown, at 1.1 s
        // it is hidden.
        engine.TickSeconds(0.5);
        EXPECT_TRUE(mainMenu->activeSelf());
        engine.TickSeconds(0.6);
        EXPECT_FALSE(mainMenu->activeSelf()) << "the page behind is hidden a second later";
        EXPECT_TRUE(Click(window->btnBack.get()));
        EXPECT_FALSE(Shown());
        EXPECT_TRUE(mainMenu->activeSelf());
    }
    EXPECT_EQ(quits, 0);
}

TEST_F(DownloadNewerVersionTest, AWindowClosedWithinTheSecondLeavesThePageBehindShown) {
    ProfileInfo::SetVersion("2.0.1");
    EnterHangar();
    engine.TickSeconds(0.5);
    window->ClosePopUpWindow();
    // This reaches 1.5 s after the entry, past the moment at which a hiding that was not cancelled
    // would have run.
    engine.TickSeconds(1.0);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(mainMenu->activeSelf());
}

TEST_F(DownloadNewerVersionTest, ARequiredUpdateOffersOnlyTheStoreAndQuitting) {
    engine::Application::ResetForTests();
    ProfileInfo::SetImportantUpdate(true);
    ProfileInfo::SetMarketURL("market://details?id=com.deepreign.game");
    // Shown directly, without the hangar event, so no hiding of the page is scheduled here.
    window->Show();
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(BackShown());
    EXPECT_TRUE(QuitShown());

    EXPECT_TRUE(Click(window->btnUpdate->gameObject()));
    EXPECT_EQ(engine::Application::OpenedURLs(),
              (std::vector<std::string>{"market://details?id=com.deepreign.game"}));
    // The store button quits as well, so the quit button's click below brings the count to two.
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Click(window->btnQuitGame.get()));
    EXPECT_EQ(quits, 2);
    EXPECT_EQ(engine::Application::OpenedURLs().size(), 1u) << "quitting opens nothing";
}

TEST_F(DownloadNewerVersionTest, WithoutAStoreAddressTheStoreButtonStillQuits) {
    engine::Application::ResetForTests();
    ProfileInfo::SetImportantUpdate(true);
    window->Show();
    // Called without a button, which the handler does not use.
    window->RedirectToPlayMarket();
    // One entry is expected rather than none: the open call is made even with no address set.
    EXPECT_EQ(engine::Application::OpenedURLs(), (std::vector<std::string>{""}));
    EXPECT_EQ(quits, 1);
}

}  // namespace
