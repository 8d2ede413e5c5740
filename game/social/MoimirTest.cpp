/*
 * Drives the Mail.Ru adapter against a scripted page instead of a real one. A test sends page
 * messages addressed by game object name and method name, then ticks the engine so that the
 * adapter's routines can move on. Outcomes are read from the login counter, the captured log and
 * the page's recorded calls and console lines. The fixture sets up the page and its friends answer
 * before the adapter exists, and the last test covers the Mail.Ru user data on its own.
 */
#include "game/social/Moimir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/sdk/PageScript.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/data/ProfileInfo.h"
#include "game/social/CallbackPool.h"
#include "game/social/MailRuUserData.h"
#include "game/social/ScriptedPage.h"

namespace {

using engine::GameObject;
using engine::LogType;
using engine::sdk::PageScript;

// A Mail.Ru adapter in a page of its own client; the page sends the launch data when the test says.
class MoimirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The page script keeps its state in statics, so calls and console lines of one test would
        // otherwise reach the next.
        PageScript::ResetForTests();
        page = GameObject::Create("Page")->AddComponent<ScriptedPage>();
        page->answers["GetFriendsAppUsers"] = R"([{"uid":"21"}])";
        mailru = GameObject::Create("Moimir")->AddComponent<Moimir>();
        // Subscribed before the first tick, so a login cannot be raised unseen.
        mailru->LoginSucceed += [this](ISocialService*) { ++logins; };
        t.Tick();
    }
    void TearDown() override { PageScript::ResetForTests(); }

    void SendLaunchData(const std::string& params, const std::string& profile) {
        PageScript::Send("Moimir", "GetAppParametersCallback", params);
        PageScript::Send("Moimir", "GetProfileInfoCallback", profile);
    }

    // Members are built in this order and destroyed in reverse: the scope refers to the states
    // above it, and the engine goes down while both still stand.
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    ScriptedPage* page = nullptr;
    Moimir* mailru = nullptr;
    int logins = 0;
};

// The signed text joins the sorted key=value pairs without a separator and leaves out sig: app_id,
// session_key and vid give "app_id=900session_key=s1vid=77".
TEST_F(MoimirTest, TheLoginFollowsParametersProfileAndFriendsAndSignsWithTheSortedParameters) {
    ProfileInfo::SetPlayerName("Captain");
    SendLaunchData(R"({"vid":"77","session_key":"s1","sig":"abc","app_id":"900"})", R"({"pic_small":"https://m.example/77.png"})");
    ASSERT_TRUE(t.TickUntil([this] { return logins > 0; }, 40)) << log.Text();
    // Further ticks after the first login, so that a second one would show in the count.
    t.Tick(5);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(mailru->GetAuthParams(),
              (SocialAuthParams{{"mailru", "77"}, {"signature", "abc"}, {"params", "app_id=900session_key=s1vid=77"}}));
    EXPECT_EQ(mailru->GetFriendsAppUsersIds(), std::vector<std::string>{"21"});
    EXPECT_EQ(mailru->AvatarUrl(), "https://m.example/77.png");
    // The profile sent holds just pic_small: the name comes from the player's own profile, and a
    // picture size that was not sent reads as empty text.
    EXPECT_EQ(mailru->profile_info["first_name"], "Captain");
    EXPECT_EQ(mailru->profile_info["pic_50"], "");
    EXPECT_EQ(PageScript::Calls().front().function, "InstallEventListener");
    EXPECT_EQ(PageScript::Calls().front().parameters,
              R"({"event":"app.friendsInvitation","operation":"FriendInvitationCallback"})");
}

// "[1]" is valid JSON but an array, so profile_loaded stays false and the start-up waits until its
// time limit.
TEST_F(MoimirTest, AProfileThatIsNoObjectNeverCountsAndTheStartUpEndsWithoutALogin) {
    SendLaunchData(R"({"vid":"77"})", "[1]");
    t.TickSeconds(CallbackPool::ANSWER_TIMEOUT_SECONDS + 1);
    EXPECT_EQ(logins, 0);
    EXPECT_FALSE(mailru->profile_loaded);
    EXPECT_TRUE(log.Contains("The page did not send the launch parameters and profile within 30 s"));
}

TEST_F(MoimirTest, WhatTheNetworkDoesNotOfferFailsAsNotImplemented) {
    mailru->Login();
    mailru->Logout();
    mailru->JoinGroup("1");
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_TRUE(log.Contains(LogType::Error, "Moimir.JoinGroup: not implemented on this network"));
}

TEST_F(MoimirTest, AnUploadTheGameServerRefusesEndsInItsFailureAndAPostShowsIt) {
    std::string failure;
    mailru->StartCoroutine(mailru->UploadImage(nullptr, [](const std::string&) {},
                                               [&failure](const std::string& text) { failure = text; }));
    t.Tick(5);
    EXPECT_TRUE(failure.starts_with("/upload/screenshot failed? result - ")) << failure;

    // Post takes no callbacks, so its failure is looked for on the page's console; only the fixed
    // start of the line is compared.
    mailru->Post("hello", nullptr);
    t.Tick(5);
    bool shown = false;
    for (const std::string& line : PageScript::ConsoleLines())
        shown = shown || line.starts_with("/upload/screenshot failed? result - ");
    EXPECT_TRUE(shown);
}

// Needs no page and no adapter, hence no fixture. Empty names are returned as they are, each with
// a logged error, and a repeated GetCommandArgs leaves the data initiated.
TEST(MailRuUserDataTest, EmptyNamesAreLoggedAndTheDataIsInitiatedOnce) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    auto* data = GameObject::Create("MailRu")->AddComponent<HV::MailRuUserData>();
    EXPECT_EQ(data->Locale(), "ru-RU");
    EXPECT_EQ(data->Currency(), "RUB");
    EXPECT_EQ(data->UserName(), "");
    EXPECT_EQ(data->UserID(), "");
    EXPECT_TRUE(log.Contains(LogType::Error, "[MailRu] personalName is empty!"));
    EXPECT_TRUE(log.Contains(LogType::Error, "[MailRu] userId is empty!"));
    data->GetCommandArgs();
    data->GetCommandArgs();
    EXPECT_TRUE(data->IsInitiated());
}

}  // namespace
