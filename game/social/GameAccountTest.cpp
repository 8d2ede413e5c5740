/*
 * Drives the account page through its real buttons, HTTP manager and pager against a game server
 * started for each test. `SetUp` builds the scene in dependency order and ends with the account
 * page open; the tests then set the inputs, click, tick the engine until the server has answered
 * and look at the page, the profile and the recorded calls. Much of the state is static and
 * outlives a test, so it is reset both before and after.
 */
#include "game/social/GameAccount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/social/SocialService.h"
#include "game/social/SocialSettings.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"
#include "game/ui/TweenBase.h"
#include "game/ui/UpDownButtons.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/LocalServerTesting.h"

namespace {

using engine::GameObject;

// Notes each logout in a list it does not own, which must outlive the service.
class RecordingService : public SocialService {
public:
    explicit RecordingService(std::vector<std::string>& order) : order_(order) {}
    void Logout() override { order_.push_back("logout"); }

private:
    std::vector<std::string>& order_;
};

// Counts the plays instead of animating, so a test can tell which input was pointed out and how
// often.
class CountingTween : public TweenBase {
public:
    int plays = 0;
    void Play() override { ++plays; }
};

// The game account page beside the main menu in a pager, on a stand-in game server.
class GameAccountTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::TempContent content;
    gameserver::LocalServer server;
    engine::di::Container container;
    GameAccount* page = nullptr;
    engine::ui::TextInput* email = nullptr;
    engine::ui::TextInput* password = nullptr;
    CountingTween* emailTween = nullptr;
    CountingTween* passTween = nullptr;
    // Declared ahead of `network`, which keeps a reference to it: members are built in this order
    // and destroyed in reverse, so the list is there for the service's whole life.
    std::vector<std::string> order;
    RecordingService network{order};

    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        Localizer::ResetForTests();
        ::unsetenv(Http::Manager::authKeyVariable);
        // The hooks stand in for the hangar, so the pager can switch pages without a hangar
        // controller, and screens and visits are reported nowhere.
        GUIPager::hangarControllerExists = [] { return true; };
        GUIPager::logScreen = [](const std::string&, const std::string&) {};
        GUIPager::reportVisit = [](const std::string&, const std::string&) {};
        HangarPage::isHangarControllerInitialized = [] { return true; };
        SocialSettings::service = &network;
        std::string error;
        // The clock is fixed, so the server's time does not depend on when the test runs.
        ASSERT_TRUE(server.Start({.clock = [] { return std::int64_t{1'700'000'000}; }}, error)) << error;
        // Written before the `Localizer` component is created. The two keys are the ones the page
        // asks for: its title and the message after a registration.
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblGameAccountTitle=%%0Game%%1 account%%2\n"
                      "successfulRegistrationMessage=The password is on its way\n");
        auto* loggers = GameObject::Create("Loggers");
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        // Injected from the container, so the loggers have to be installed into it first.
        container.Inject(*GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        MessageBox::splashCamera = [] { return static_cast<engine::ui::UICamera*>(nullptr); };
        MessageBox::hideSplash = [] {};
        testing_support::MakeMessageBox();

        GameObject* object = GameObject::Create(GameAccount::PAGE_NAME);
        // Inactive while it is put together: `Awake` reads the label and button references, and a
        // button still unset at that point would never get its handler.
        object->SetActive(false);
        page = object->AddComponent<GameAccount>();
        email = GameObject::Create("email", object->transform())->AddComponent<engine::ui::TextInput>();
        password = GameObject::Create("password", object->transform())->AddComponent<engine::ui::TextInput>();
        page->email = email;
        page->password = password;
        emailTween = email->gameObject()->AddComponent<CountingTween>();
        passTween = password->gameObject()->AddComponent<CountingTween>();
        page->emailTween = emailTween;
        page->passTween = passTween;
        page->lblGameAccountTitle =
            GameObject::Create("lblTitle", object->transform())->AddComponent<engine::ui::Label>();
        for (auto [name, button] : {std::pair{"btnLogin", &page->btnLogin},
                                    {"btnRegister", &page->btnRegister},
                                    {"btnPassRecovery", &page->btnPassRecovery}}) {
            GameObject* child = GameObject::Create(name, object->transform());
            // The `Button` has to sit on the same object as the `ActivatedUpDownButton`, because
            // `Bind` finds it through that component; without it a click would reach no handler.
            child->AddComponent<engine::ui::Button>();
            *button = child->AddComponent<ActivatedUpDownButton>();
        }
        object->SetActive(true);

        GameObject* pagerObject = GameObject::Create("Pager");
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        for (GameObject* pageObject : {object, GameObject::Create("MainMenu")}) {
            GUIPager::Page entry;
            // The entry takes the object's name, so the first page is called `PAGE_NAME`, which
            // `OnPageChanged` compares with, and the second "MainMenu", which the page opens after
            // a login or a registration.
            entry.name = pageObject->name();
            entry.objects.emplace_back(pageObject);
            pager->pages.push_back(std::move(entry));
        }
        pagerObject->SetActive(true);
        t.Tick();
        // Every test starts from the account page already open; the ticks let the switch settle
        // before it is checked.
        GUIPager::SetActivePage(GameAccount::PAGE_NAME, true, -1);
        t.Tick(2);
        ASSERT_EQ(GUIPager::ActivePageName(), GameAccount::PAGE_NAME);
    }
    void TearDown() override {
        // `network` dies with the fixture, so the static pointer to it must not stay behind.
        SocialSettings::service = nullptr;
        GUIPager::hangarControllerExists = nullptr;
        GUIPager::logScreen = nullptr;
        GUIPager::reportVisit = nullptr;
        HangarPage::isHangarControllerInitialized = nullptr;
        MessageBox::splashCamera = nullptr;
        MessageBox::hideSplash = nullptr;
        // The login test sets this to Yes; left so, it would answer the message boxes of later
        // tests too.
        MessageBox::automaticAnswer = MessageBox::Answer::Uncertain;
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        Localizer::ResetForTests();
        Dispatcher::ResetForTests();
    }

    int Requests(const std::string& path) const { return gameserver::testing::RequestCount(server, path); }
    // `count` is the total for the path since the server started, not the number of new requests:
    // the login test waits for 1 and then for 2 on the same path.
    bool TickUntilAnswered(const std::string& path, int count) {
        return gameserver::testing::TickUntilAnswered(t, server, path, count);
    }
    void Click(const engine::Ref<ActivatedUpDownButton>& button) {
        // Goes through the `Button`, so the connection made in `Bind` is tested along with the
        // handler. A failed assertion ends only this helper, not the test that called it.
        ASSERT_TRUE(button->GetComponent<engine::ui::Button>()->Click());
    }
};

TEST_F(GameAccountTest, AnEmptyInputShakesAndNothingIsSent) {
    struct Case {
        const char* email;
        const char* password;
        int emailPlays;
        int passPlays;
    };
    for (const Case& c : {Case{"", "", 1, 1}, Case{"wolf@example.org", "", 0, 1}, Case{"", "secret", 1, 0}}) {
        email->SetText(c.email);
        password->SetText(c.password);
        // Zeroed for each row, so the counts belong to one click: with "" and "secret" only the
        // address tween plays, giving 1 and 0.
        emailTween->plays = passTween->plays = 0;
        Click(page->btnLogin);
        EXPECT_EQ(emailTween->plays, c.emailPlays) << c.email << "/" << c.password;
        EXPECT_EQ(passTween->plays, c.passPlays) << c.email << "/" << c.password;
    }
    // The password still holds "secret" from the last row; registering looks at the address alone.
    email->SetText("");
    emailTween->plays = 0;
    Click(page->btnRegister);
    EXPECT_EQ(emailTween->plays, 1);
    // Gives a request sent by mistake the time to arrive before the server's list is found empty.
    t.Tick(5);
    EXPECT_TRUE(server.Server()->Received().empty());
    EXPECT_TRUE(order.empty()) << "no social logout without a login";
}

// Registering mails the password; logging in with it logs the social network out first, takes the
// account's stored profile in place of the local one and opens the main menu. A wrong password says why.
TEST_F(GameAccountTest, ALoginTakesTheAccountsProfileAndOpensTheMainMenu) {
    int loadedFromServer = 0;
    ProfileInfo::profileLoadedFromServer = [&loadedFromServer] { ++loadedFromServer; };
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Silver": 300})"));
    email->SetText("wolf@example.org");
    // Answers the registration message at once, which runs the callback that opens the main menu.
    MessageBox::automaticAnswer = MessageBox::Answer::Yes;
    Click(page->btnRegister);
    ASSERT_TRUE(TickUntilAnswered("/player/registration/register", 1));
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << "the registration message leads to the main menu";
    const std::optional<std::string> mailed = server.Server()->MailedPassword("wolf@example.org");
    ASSERT_TRUE(mailed);

    GUIPager::SetActivePage(GameAccount::PAGE_NAME, true, -1);
    t.Tick(2);
    // One character too many makes the password wrong while the address stays registered, so the
    // refusal comes from the server and not from the page's test for empty inputs.
    password->SetText(*mailed + "x");
    Click(page->btnLogin);
    ASSERT_TRUE(TickUntilAnswered("/player/login", 1));
    EXPECT_EQ(GUIPager::ActivePageName(), GameAccount::PAGE_NAME) << "a refused login stays";
    EXPECT_EQ(loadedFromServer, 0);

    // A marker value: if the balance is still 7 after the login, the local profile was not
    // replaced.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Silver": 7})"));
    password->SetText(*mailed);
    Click(page->btnLogin);
    // One logout for the refused login and one for this click. It is checked before the second
    // answer is awaited, because the logout happens in the click itself.
    EXPECT_EQ(order, (std::vector<std::string>{"logout", "logout"}));
    ASSERT_TRUE(TickUntilAnswered("/player/login", 2));
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    EXPECT_NE(ProfileInfo::Silver(), 7) << "the account's stored profile replaced the local one";
    EXPECT_EQ(loadedFromServer, 1) << "the analytics learn the account's profile";
    // The hook refers to a local counter, so it is cleared before that goes out of scope.
    ProfileInfo::profileLoadedFromServer = nullptr;
}

TEST_F(GameAccountTest, TheStoredAddressFillsTheInputWhenThePageOpens) {
    email->SetText("typed@example.org");
    // Leaving and coming back raises the page event again; `OnPageChanged` acts only on the
    // return.
    GUIPager::SetActivePage("MainMenu", true, -1);
    GUIPager::SetActivePage(GameAccount::PAGE_NAME, true, -1);
    t.Tick(2);
    EXPECT_EQ(email->text(), "typed@example.org") << "without a stored address the input keeps its text";
    // Now an address is stored, so the same round trip overwrites the typed one.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Email": "wolf@example.org"})"));
    GUIPager::SetActivePage("MainMenu", true, -1);
    GUIPager::SetActivePage(GameAccount::PAGE_NAME, true, -1);
    t.Tick(2);
    EXPECT_EQ(email->text(), "wolf@example.org");
}

TEST_F(GameAccountTest, TheChecksOfAddressAndPassword) {
    struct Case {
        const char* email;
        const char* password;
        bool emailValid;
        bool passValid;
    };
    // Address and password are judged apart, so a row may mix a good one with a bad one. "@b" and
    // "ab@" lack a character on one side of the sign. The password lengths are 4, 3, 20, 21 and 6,
    // so the rows touch both limits and step just past each; the last has six characters in twelve
    // bytes.
    for (const Case& c :
         {Case{"a@b", "four", true, true}, Case{"@b", "abc", false, false},
          Case{"ab@", "twentycharacterslong", false, true},
          Case{"x@y.z", "twenty-one characters", true, false}, Case{"A@B", "пароль", true, true}}) {
        email->SetText(c.email);
        password->SetText(c.password);
        EXPECT_EQ(page->IsEmailValid(), c.emailValid) << c.email;
        EXPECT_EQ(page->IsPassValid(), c.passValid) << c.password;
    }
}

}  // namespace
