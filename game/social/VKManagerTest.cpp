/*
 * Drives VKManager against a scripted page whose answers are keyed by API method name, so a test
 * changes the outcome by setting or erasing an entry. The fixture sets the page address and
 * default answers, Make adds the component, and ticks of the test engine move its routines along.
 * Results are read from the manager, the login counter, the captured log and the page's console
 * lines.
 */
#include "game/social/VKManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/sdk/PageScript.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/social/CallbackPool.h"
#include "game/social/ScriptedPage.h"

namespace {

using engine::GameObject;
using engine::sdk::PageScript;

constexpr const char* ADDRESS = "https://vk.example/app?api_id=1&viewer_id=42&auth_key=sig42&access_token=tok";

// A VK adapter in a page of its own client; the page answers what the test sets.
class VKManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The page state is static and shared between tests, so it is reset before and after each
        // one.
        PageScript::ResetForTests();
        PageScript::SetPageAddress(ADDRESS);
        page = GameObject::Create("Page")->AddComponent<ScriptedPage>();
        // Answers for a complete start-up, except that 8194 is 8192 + 2 and lacks the 4 of
        // NEEDED_PERMISSIONS, so the permission check at the end reports a denial.
        page->answers = {
            {"users.get", R"({"response":[{"uid":42,"first_name":"Ivan","last_name":"Petrov",)"
                          R"("photo":"http://vk.example/p/42.png"}]})"},
            {"friends.getAppUsers", R"({"response":[7,8,9]})"},
            {"account.getAppPermissions", R"({"response":8194})"},
        };
    }
    void TearDown() override { PageScript::ResetForTests(); }

    // The counter is attached before any tick, so a login raised during the ticks that follow is
    // counted.
    VKManager* Make() {
        vk = GameObject::Create("VKManager")->AddComponent<VKManager>();
        vk->LoginSucceed += [this](ISocialService*) { ++logins; };
        return vk;
    }
    // Compares whole lines; a line that merely begins with the text does not match.
    bool ConsoleHas(const std::string& line) const {
        for (const std::string& written : PageScript::ConsoleLines())
            if (written == line)
                return true;
        return false;
    }

    // Members are built in this order and destroyed in reverse: the states have to exist before
    // the scope that refers to them, and both surround the engine.
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    ScriptedPage* page = nullptr;
    VKManager* vk = nullptr;
    int logins = 0;
};

// The second address covers the odd cases: the repeated viewer_id keeps 8, "flag" has no "=" and
// sets nothing, and api_id ends at the second "?" as 3.
TEST_F(VKManagerTest, TheLaunchParametersComeFromThePagesAddress) {
    struct Case {
        const char* address;
        const char* protocol;
        const char* viewer;
        const char* api;
    };
    for (const Case& c : {Case{"https://vk.example/app?api_id=1&viewer_id=42", "https", "42", "1"},
                          Case{"http://vk.example/app?viewer_id=7&viewer_id=8&flag&api_id=3?x=1", "http", "8", "3"},
                          Case{"https://vk.example/app", "https", "", ""}}) {
        PageScript::SetPageAddress(c.address);
        VKManager* adapter = GameObject::Create("VK")->AddComponent<VKManager>();
        // Called directly, so the parser is tested without waiting for Init.
        adapter->GetUrlVars();
        EXPECT_EQ(adapter->Protocol, c.protocol) << c.address;
        EXPECT_EQ(adapter->UserId(), c.viewer) << c.address;
        EXPECT_EQ(adapter->API_id(), c.api) << c.address;
        EXPECT_FALSE(adapter->url_vars.contains("x")) << "the text after a second ? is no parameter";
        GameObject::Destroy(adapter->gameObject());
        t.Tick();
    }
}

// "Aleksandr", a blank and "Ivanovich1" make 9 + 1 + 10 = 20 characters, just within the limit.
// One more makes 21, so 17 are kept, "Aleksandr Ivanovi", and the dots bring it back to 20.
TEST_F(VKManagerTest, ADisplayNameOfTwentyCharactersStaysWholeALongerOneIsCut) {
    VKData whole{.FirstName = "Aleksandr", .LastName = "Ivanovich1"};
    EXPECT_EQ(whole.FormatName(), "Aleksandr Ivanovich1");
    VKData cut{.FirstName = "Aleksandr", .LastName = "Ivanovich12"};
    EXPECT_EQ(cut.FormatName(), "Aleksandr Ivanovi...");
    EXPECT_EQ(cut.FormatName().size(), 20U);
    cut.FirstName = "changed";
    EXPECT_EQ(cut.FormatName(), "Aleksandr Ivanovi...") << "the name is computed once";
}

TEST_F(VKManagerTest, TheStartUpReadsThePlayerAndFriendsThenReportsTheLoginOnce) {
    Make();
    ASSERT_TRUE(t.TickUntil([this] { return logins > 0; }, 100)) << log.Text();
    // The extra ticks would let a second login show up, and they give the permission check, which
    // starts after the login, time to write its line.
    t.Tick(10);
    EXPECT_EQ(logins, 1);
    ASSERT_TRUE(VKManager::MyData.live());
    EXPECT_EQ(VKManager::MyData->FormatName(), "Ivan Petrov");
    EXPECT_EQ(vk->AvatarUrl(), "https://vk.example/p/42.png");
    EXPECT_EQ(vk->GetFriendsAppUsersIds(), (std::vector<std::string>{"7", "8", "9", "42"}));
    EXPECT_EQ(vk->GetAuthParams(),
              (SocialAuthParams{{"vkontakte", "42"}, {"api_id", "1"}, {"signature", "sig42"}}));
    EXPECT_TRUE(ConsoleHas("Init: needed permissions denied.")) << "8194 lacks the photo right";
    EXPECT_FALSE(vk->IsLoggedIn());
    EXPECT_EQ(vk->Player(), nullptr);

    // The new answer is shorter than the old one, so ids left over from the first list would be
    // noticed.
    page->answers["friends.getAppUsers"] = R"({"response":[5]})";
    vk->StartCoroutine(vk->GetFriendsList());
    t.Tick(5);
    EXPECT_EQ(vk->GetFriendsAppUsersIds(), (std::vector<std::string>{"5", "42"})) << "a reload replaces the list";
}

// Without an entry for users.get the call gets no answer and has to run into the pool's timeout;
// the extra second leaves Init time to log. The second manager has no viewer_id and stops before
// its first request, so a few ticks are enough.
TEST_F(VKManagerTest, APageThatNeverAnswersEndsTheStartUpWithoutALogin) {
    page->answers.erase("users.get");
    Make();
    t.TickSeconds(CallbackPool::ANSWER_TIMEOUT_SECONDS + 1);
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(log.Contains("the player's VK data did not come: no login")) << log.Text();

    PageScript::SetPageAddress("https://vk.example/app?api_id=1");
    GameObject::Create("VK2")->AddComponent<VKManager>()->LoginSucceed += [this](ISocialService*) { ++logins; };
    t.Tick(3);
    EXPECT_TRUE(log.Contains("no viewer_id in the page's address: no login"));
    EXPECT_EQ(logins, 0);
}

// Against the needed 8198, the answer 8198 matches exactly and 16383 has all 14 low bits set, so
// extra rights do no harm. 8194 lacks the 4, and an answer without "response" reads as 0.
TEST_F(VKManagerTest, ThePermissionCheckNeedsEveryBit) {
    Make();
    for (auto [answer, granted] : {std::pair{R"({"response":8198})", true},
                                   {R"({"response":16383})", true},
                                   {R"({"response":8194})", false},
                                   {R"({})", false}}) {
        page->answers["account.getAppPermissions"] = answer;
        // Starts at -1, so a completion that was not called fails the expectation for either
        // outcome.
        int result = -1;
        vk->StartCoroutine(vk->CheckPermissions(VKManager::NEEDED_PERMISSIONS, [&result](bool ok) { result = ok; }));
        t.Tick(5);
        EXPECT_EQ(result, granted ? 1 : 0) << answer;
    }
}

// The first answer has no address, so the transfer is skipped. The second has one, but the
// transfer fails and leaves no host reply. Both end in the same error.
TEST_F(VKManagerTest, APhotoWithoutAnUploadAddressOrWhoseUploadFailsIsAnError) {
    Make();
    // Lets the start-up requests finish before the photo calls begin.
    t.Tick(10);
    for (const char* uploadServer : {R"({"response":{}})", R"({"response":{"upload_url":"https://up.vk.example/u"}})"}) {
        page->answers["photos.getWallUploadServer"] = uploadServer;
        std::string failure;
        bool succeeded = false;
        vk->StartCoroutine(vk->UploadImage(nullptr, [&succeeded](const std::string&) { succeeded = true; },
                                           [&failure](const std::string& text) { failure = text; }));
        t.Tick(20);
        EXPECT_EQ(failure, "Error uploading photo") << uploadServer;
        EXPECT_FALSE(succeeded);
    }
    // Upload writes this line before it posts, which shows that the second case got as far as the
    // transfer.
    EXPECT_TRUE(ConsoleHas("Upload, uploadUrl: https://up.vk.example/u"));
    EXPECT_FALSE(ConsoleHas("Upload, response: ")) << "no game server answered the upload";
}

}  // namespace
