/*
 * Tests the feedback page and the support button against a game server run inside the test. The
 * fixture builds the engine objects, the HTTP manager, the texts and a message box, then a page
 * with two inputs and a report button. Tests type and click through Press, tick the engine until
 * the server has answered, and compare the form's counters with the requests the server received.
 */
#include "game/services/FeedbackForm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/app/Application.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/ui/Indicator.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBoxForTests.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/LocalServerTesting.h"

namespace {

using engine::GameObject;

class FeedbackFormTest : public ::testing::Test {
protected:
    engine::testing::TempContent content;
    engine::testing::TestEngine t;
    gameserver::LocalServer server;
    engine::di::Container container;
    engine::ClientStates device;
    // Built from the member above it, so the states must be declared first; they are also
    // destroyed after the scope.
    engine::ClientStatesScope deviceScope{device};
    engine::testing::LogCapture log;
    MessageBox* box = nullptr;
    FeedbackForm* form = nullptr;

    // Order matters here: the server must run before its URL and key are read, and the texts must
    // be on disk before the Localizer is created.
    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        std::string error;
        // The server's clock stands still, so its answers don't depend on when the test runs.
        ASSERT_TRUE(server.Start({.clock = [] { return std::int64_t{1'700'000'000}; }}, error)) << error;
        auto* loggers = GameObject::Create("Loggers");
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
        container.Inject(*GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        Localizer::ResetForTests();
        // The two errors get different wordings, so a test can tell from the shown text which
        // check refused the input.
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "FeedbackMessageValidationError=Write your message\nEmailValidationError=Give your address\n");
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        box = testing_support::MakeMessageBox();

        GameObject* page = GameObject::Create("FeedbackForm");
        // Kept inactive while it is put together: Awake subscribes to btnReport just once, so the
        // reference must be set before the page becomes active.
        page->SetActive(false);
        form = page->AddComponent<FeedbackForm>();
        const auto input = [page](const char* name) {
            GameObject* object = GameObject::Create(name, page->transform());
            auto* field = object->AddComponent<engine::ui::TextInput>();
            field->SetLabel(GameObject::Create("lblText", object->transform())->AddComponent<engine::ui::Label>());
            return field;
        };
        form->emailTextInput = input("EmailInput");
        form->messageTextInput = input("MessageInput");
        // btnClose stays unset, which Awake allows by checking the reference before it subscribes.
        form->btnReport = GameObject::Create("btnReport", page->transform())->AddComponent<engine::ui::UIItem>();
        page->SetActive(true);
        // Lets Start run, which attaches the length limits the first test relies on.
        t.Tick();
    }
    // The manager, application, dispatcher and localizer keep static state, which would otherwise
    // carry over into the next test.
    void TearDown() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        Dispatcher::ResetForTests();
        Localizer::ResetForTests();
    }

    int Posts() const { return gameserver::testing::RequestCount(server, "/player/feedback"); }
    // An empty result means that no box is open, so a search for an error text in it fails.
    std::string Shown() const { return MessageBox::IsShown() ? box->textMesh->text() : std::string(); }
    // The texts go through the inputs and so through their length limits, and the click takes the
    // same path as a player's press. Report has run by the time this returns.
    void Press(const std::string& message, const std::string& email) {
        form->messageTextInput->SetText(message);
        form->emailTextInput->SetText(email);
        form->btnReport->Click();
    }
};

TEST_F(FeedbackFormTest, TypedOrPastedTextsAreCutToTheirLongestAtOnceWholeCharactersKept) {
    // One character over the limit is the smallest text that must be cut; the address below is
    // tried the same way with 321.
    form->messageTextInput->SetText(std::string(301, 'm'));
    EXPECT_EQ(form->messageTextInput->text(), std::string(300, 'm'));
    form->emailTextInput->SetText(std::string(321, 'e'));
    EXPECT_EQ(form->emailTextInput->text(), std::string(320, 'e'));
    std::string sea;
    // Builds 301 letters of two bytes each, 602 bytes in all. Cutting to 300 characters must leave
    // 600 bytes, while a cut by bytes would leave 150 letters.
    for (int i = 0; i < 301; ++i)
        sea += "\xD0\xBC";  // a two-byte letter
    form->messageTextInput->SetText(sea);
    EXPECT_EQ(form->messageTextInput->text(), sea.substr(0, 600)) << "300 characters, not 300 bytes";
    form->messageTextInput->SetText(std::string(300, 'm'));
    EXPECT_EQ(form->messageTextInput->text().size(), 300U) << "a text at the bound stays";
}

TEST_F(FeedbackFormTest, AnEmptyMessageIsRefusedBeforeTheAddressAndOnlyTheAtSignIsAskedOfIt) {
    struct Case {
        std::string message, email, shown;
    };
    // The second case has a passable address and still gets the message error; the third has a
    // message, so the address check is reached.
    for (const Case& c : {Case{"", "", "Write your message"}, Case{"", "me@x", "Write your message"},
                          Case{"Help", "no at sign", "Give your address"}}) {
        Press(c.message, c.email);
        t.Tick();
        EXPECT_NE(Shown().find(c.shown), std::string::npos) << c.message << "/" << c.email << ": " << Shown();
        // Closes the box before the next case, so that each case reads its own error and not the
        // one before it.
        box->okButton->GetComponent<engine::ui::Button>()->Click();
        t.Tick();
    }
    // Gives a request started by mistake time to reach the server before the counts are compared
    // with 0.
    t.Tick(3);
    EXPECT_EQ(form->Sent(), 0);
    EXPECT_EQ(Posts(), 0);

    Press("The rudder sticks", "name@");
    // Checked before any tick, because Report raises the counter itself and does not wait for the
    // answer.
    EXPECT_EQ(form->Sent(), 1) << "a name with the at sign passes";
    ASSERT_TRUE(gameserver::testing::TickUntilAnswered(t, server, "/player/feedback", 1));
    EXPECT_EQ(Posts(), 1) << "one press, one post";
    EXPECT_TRUE(form->LastSucceeded());
    EXPECT_TRUE(log.Contains("Feedback successfully submitted to the server."));
    // The body is the form's text with its fields in the order they were added, message before
    // email.
    const std::string body = server.Server()->Received()[0].body;
    EXPECT_LT(body.find("message="), body.find("email=")) << body;
    EXPECT_EQ(form->messageTextInput->text(), "The rudder sticks") << "the texts stay";
}

TEST_F(FeedbackFormTest, ARefusedMessageIsLoggedWithTheServersErrorAndThePageKeepsItsTexts) {
    // The tab passes the form's own checks, as the text isn't empty and the address has an at
    // sign. The refusal therefore comes from the server and ends in ReportFailed.
    Press("two\tcolumns", "me@x");
    ASSERT_TRUE(gameserver::testing::TickUntilAnswered(t, server, "/player/feedback", 1));
    EXPECT_FALSE(form->LastSucceeded());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Feedback's submission request failed with error: "));
    EXPECT_EQ(form->messageTextInput->text(), "two\tcolumns");
}

TEST_F(FeedbackFormTest, TheSupportButtonShowsTheUnreadCountKeepsItAtZeroAndOpensTheSupportPage) {
    GameObject* object = GameObject::Create("btnSupport");
    // Inactive until the indicator is assigned, as with the page above.
    object->SetActive(false);
    auto* item = object->AddComponent<engine::ui::UIItem>();
    auto* button = object->AddComponent<SupportButton>();
    GameObject* badge = GameObject::Create("indicator", object->transform());
    auto* indicator = badge->AddComponent<Indicator>();
    indicator->lblValue = GameObject::Create("value", badge->transform())->AddComponent<engine::ui::Label>();
    button->unreadIndicator = indicator;
    object->SetActive(true);

    // The count is set before the event is sent because the handler reads ProfileInfo and takes
    // nothing from the event.
    ProfileInfo::unreadMessages = 3;
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_EQ(indicator->lblValue->text(), "3");
    // The second event is used here, so the two sends together cover both subscriptions.
    ProfileInfo::unreadMessages = 0;
    Dispatcher::Send<EventId::AfterHangarInit>();
    EXPECT_EQ(indicator->lblValue->text(), "3") << "a count of 0 leaves the badge";

    item->Click();
    ASSERT_EQ(engine::Application::OpenedURLs().size(), 1U);
    // rfind with position 0 returns 0 just when the URL begins with the given text. What follows
    // "token=" is left unchecked.
    EXPECT_EQ(engine::Application::OpenedURLs()[0].rfind(server.Url() + "/public/profile/feedback?token=", 0), 0U)
        << engine::Application::OpenedURLs()[0];
}

}  // namespace
