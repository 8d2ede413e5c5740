/*
 * Drives the OK adapter against a scripted page that answers calls by method name with fixed text.
 * The tests send the launch messages themselves, tick the engine and then read the login count,
 * the log and what the page recorded, so each step of the start-up can be held back or left out.
 * Start-up, group membership, upload, invitation and parameter text are covered, the last without
 * any page traffic. Answers must be in place before the adapter makes the call that needs them.
 */
#include "game/social/Odnoklassniki.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/sdk/PageScript.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/social/CallbackPool.h"
#include "game/social/ScriptedPage.h"

namespace {

using engine::GameObject;
using engine::sdk::PageScript;
using SocialNetworks::Odnoklassniki;

// Counts recorded calls by searching their parameter text for "method":"name". The closing quote
// keeps a longer method name from matching, and the search relies on the parameters being written
// without spaces.
int CallsOf(const std::string& method) {
    int count = 0;
    for (const auto& call : PageScript::Calls())
        count += call.parameters.find(R"("method":")" + method + "\"") != std::string::npos ? 1 : 0;
    return count;
}

// Compares whole lines, so a caller has to give the prefix and the text exactly as written.
bool ConsoleHas(const std::string& line) {
    for (const std::string& written : PageScript::ConsoleLines())
        if (written == line)
            return true;
    return false;
}

// An OK adapter in a page of its own client; the page sends the launch data when the test says.
class OdnoklassnikiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the static page state, so that call counts and console lines start from nothing
        // in each test.
        PageScript::ResetForTests();
        page = GameObject::Create("Page")->AddComponent<ScriptedPage>();
        // The third friend has no uid and must be left out, so the list read later has two
        // entries.
        page->answers["GetFriendsAppUsers"] = R"([{"uid":"11"},{"uid":"12"},{"name":"no uid"}])";
        ok = GameObject::Create("Odnoklassniki")->AddComponent<Odnoklassniki>();
        // Subscribed before the first tick, so that no login goes uncounted.
        ok->LoginSucceed += [this](ISocialService*) { ++logins; };
        t.Tick();
    }
    void TearDown() override { PageScript::ResetForTests(); }

    void SendLaunchData(const std::string& params, const std::string& profile) {
        PageScript::Send("Odnoklassniki", "GetAppParametersCallback", params);
        PageScript::Send("Odnoklassniki", "GetProfileInfoCallback", profile);
    }

    // The order matters: the scope refers to the states declared above it, and since members are
    // destroyed in reverse, the engine ends before the states do.
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    ScriptedPage* page = nullptr;
    Odnoklassniki* ok = nullptr;
    int logins = 0;
};

TEST_F(OdnoklassnikiTest, TheLoginIsReportedOnceAfterParametersProfileAndFriends) {
    // Time passes without launch data first, to show that the login waits for the page and not for
    // a number of ticks.
    t.Tick(5);
    EXPECT_EQ(logins, 0);
    SendLaunchData(R"({"logged_user_id":"501","session_key":"sk","auth_sig":"as"})", R"({"data":{"pic_1":"https://ok.example/501.png"}})");
    ASSERT_TRUE(t.TickUntil([this] { return logins > 0; }, 40)) << log.Text();
    // Twenty more ticks give a second login the chance to appear before the count is compared.
    t.Tick(20);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(ok->GetFriendsAppUsersIds(), (std::vector<std::string>{"11", "12"}));
    EXPECT_EQ(ok->AvatarUrl(), "https://ok.example/501.png");
    EXPECT_EQ(ok->GetAuthParams(),
              (SocialAuthParams{{"odnoklassniki", "501"}, {"session_key", "sk"}, {"signature", "as"}}));
    EXPECT_TRUE(ConsoleHas(R"(GetAppParametersCallback response: {"logged_user_id":"501","session_key":"sk","auth_sig":"as"})"));
}

// The parameters lack logged_user_id, so the user id reads as empty text and is still listed first
// in the sign-in data. The profile has a status but no data, which ends the wait all the same.
TEST_F(OdnoklassnikiTest, MissingParametersReadEmptyAndAProfileWithoutDataStillCompletesTheWait) {
    SendLaunchData(R"({"session_key":"sk"})", R"({"status":"ok"})");
    ASSERT_TRUE(t.TickUntil([this] { return logins > 0; }, 40));
    EXPECT_EQ(ok->UserId(), "");
    EXPECT_EQ(ok->GetAuthParams().front(), (std::pair<std::string, std::string>{"odnoklassniki", ""}));
    EXPECT_EQ(ok->AvatarUrl(), "");
}

TEST_F(OdnoklassnikiTest, APageThatNeverSendsItsFriendsEndsTheStartUpWithoutALogin) {
    // Removes the friends answer, so the page stays silent on that request. The empty launch
    // objects still count as received, which leaves the friends as the step that runs out of time.
    page->answers.clear();
    SendLaunchData("{}", "{}");
    t.TickSeconds(CallbackPool::ANSWER_TIMEOUT_SECONDS + 2);
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(log.Contains("The page did not send the friends within 30 s")) << log.Text();
}

TEST_F(OdnoklassnikiTest, ABlockedPlayerIsAMemberOtherStatusesAreNot) {
    for (auto [answer, member] : {std::pair{R"({"data":[{"status":"BLOCKED"}]})", true},
                                  {R"({"data":[{"status":"ADMIN"}]})", true},
                                  {R"({"data":[{"status":"PASSIVE"}]})", false},
                                  {R"({"status":"ok"})", false}}) {
        page->answers["group.getUserGroupsByIds"] = answer;
        // Starts at -1, so a completion that was never called differs from one called with false,
        // which stores 0.
        int result = -1;
        ok->StartCoroutine(ok->CheckGroupMembership([&result](bool isMember) { result = isMember; }));
        t.Tick(5);
        EXPECT_EQ(result, member ? 1 : 0) << answer;
    }
}

// The first half has joining credited and expects no group call. The second has only sharing
// credited, so the page is asked once and the status UNKNOWN leaves joined false.
TEST_F(OdnoklassnikiTest, APlayerAlreadyCreditedWithJoiningIsNotAskedAgain) {
    ProfileInfo::socialActivity = std::vector<SocialAction>{SocialAction::joined};
    ok->UpdateSocialActivity();
    t.Tick(3);
    EXPECT_EQ(CallsOf("group.getUserGroupsByIds"), 0);
    EXPECT_TRUE(log.Contains(R"([Odnoklassniki] social activity {"shared":false,"invited":false,"joined":true})"));

    ProfileInfo::socialActivity = std::vector<SocialAction>{SocialAction::shared};
    page->answers["group.getUserGroupsByIds"] = R"({"data":[{"status":"UNKNOWN"}]})";
    ok->UpdateSocialActivity();
    t.Tick(5);
    // The count covers the whole test; it is 1 because the first half made no such call.
    EXPECT_EQ(CallsOf("group.getUserGroupsByIds"), 1);
    EXPECT_TRUE(log.Contains(R"([Odnoklassniki] social activity {"shared":true,"invited":false,"joined":false})"));
}

// The photos are read in order and the last one wins, so t2 replaces t1, and a last photo without
// a token gives empty text even though t1 came before.
TEST_F(OdnoklassnikiTest, TheLastPhotoOfTheUploadDecides) {
    EXPECT_EQ(Odnoklassniki::PhotoToken(R"({"photos":{"a":{"token":"t1"},"b":{"token":"t2"}}})"), "t2");
    EXPECT_EQ(Odnoklassniki::PhotoToken(R"({"photos":{"a":{"token":"t1"},"b":{}}})"), "");
    EXPECT_EQ(Odnoklassniki::PhotoToken("not json"), "");

    // The page's reply is a quoted text holding an object, and no upload address can be read from
    // it. The routine ends before any picture is posted, so a null picture is enough here.
    page->answers["photosV2.getUploadUrl"] = R"("{\"data\":{}}")";
    std::string failure;
    ok->StartCoroutine(ok->UploadImage(nullptr, [](const std::string&) {}, [&failure](const std::string& text) {
        failure = text;
    }));
    t.Tick(10);
    EXPECT_EQ(failure, "Error uploading photo") << "no upload address";
}

TEST_F(OdnoklassnikiTest, ACancelledInvitationGrantsNothing) {
    // Three forms of no result: cancelled, missing and empty. Each is logged on arrival and then
    // refused.
    for (const char* answer : {R"({"result":"cancel"})", R"({})", R"({"result":""})"}) {
        PageScript::Send("Odnoklassniki", "FriendInviteCallback", answer);
        t.Tick(2);
        EXPECT_TRUE(ConsoleHas(std::string("FriendInviteCallback parameters: ") + answer));
    }
    // The console keeps the lines of all three messages, so the count shows that each one was
    // refused exactly once.
    int errors = 0;
    for (const std::string& line : PageScript::ConsoleLines())
        errors += line == "Error while friends invite" ? 1 : 0;
    EXPECT_EQ(errors, 3);
}

// No pairs give a bare {}, and ordinary pairs keep their order. In the last case the value
// 1","method":"x would, if written raw, close its own text and add a second key; escaped, it stays
// one value under uids.
TEST_F(OdnoklassnikiTest, TheParameterTextEscapesWhatWouldBreakIt) {
    EXPECT_EQ(Odnoklassniki::StringDictionaryToJSON({}), "{}");
    EXPECT_EQ(Odnoklassniki::StringDictionaryToJSON({{"method", "users.getInfo"}, {"uids", "1,2"}}),
              R"({"method":"users.getInfo","uids":"1,2"})");
    EXPECT_EQ(Odnoklassniki::StringDictionaryToJSON({{"uids", R"(1","method":"x)"}}),
              R"({"uids":"1\",\"method\":\"x"})");
}

}  // namespace
