/*
 * Drives the Facebook adapter through a recorded device library whose Graph calls go to a local
 * social service; the second fixture adds a local game server. A test usually stores a login,
 * creates the adapter, then ticks the engine until an event, a log line or a recorded call shows
 * the result. The library, the hosts, the dispatcher and the game options are shared by the whole
 * process, so SetUp prepares them and TearDown puts them back. The login has to be stored before
 * the adapter's first ticks, because that is when the adapter looks for it.
 */
#include "game/social/Facebook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Texture2D.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/sdk/FacebookSdk.h"
#include "engine/sdk/SocialHosts.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/social/SocialInviteBonus.h"
#include "game/social/SocialSettings.h"
#include "game/ui/GUIPager.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/socialserver/SocialServer.h"

namespace {

using engine::GameObject;
using engine::sdk::FacebookSdk;
using SocialNetworks::Facebook;

// The prefix is compared with the first argument only, so "/me/likes/" picks the page checks out
// of all the "API" calls. An empty prefix accepts every call of the method, even one recorded
// without arguments; with a prefix, the emptiness test keeps arguments[0] from being read on such
// a call.
int CountCalls(const std::string& method, const std::string& argumentPrefix = {}) {
    int count = 0;
    for (const FacebookSdk::Call& call : FacebookSdk::Calls())
        count += call.method == method &&
                 (argumentPrefix.empty() ||
                  (!call.arguments.empty() && call.arguments[0].starts_with(argumentPrefix)));
    return count;
}

// The adapter on the device's library, whose Graph calls reach the social networks' stand-in service.
class FacebookTest : public ::testing::Test {
protected:
    // A failed assertion here ends SetUp and gtest skips the test body, but TearDown still runs.
    // The service is started first because the hosts are then given its address.
    void SetUp() override {
        FacebookSdk::ResetForTests();
        std::string error;
        ASSERT_TRUE(social.Start(error)) << error;
        engine::sdk::SocialHosts::SetService(social.Url());
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::Application::SetProductName("DeepReign");
        // The id has to be a JSON string: under "fb" a number counts as no page at all, as the
        // page check test shows.
        GameDataOptions::socialGroups = core::JsonNode{{"fb", "90501"}};
    }
    // The fixture's members are still alive here and go only afterwards, so the hosts stop
    // pointing at the social service before that service is destroyed.
    void TearDown() override {
        engine::sdk::SocialHosts::SetService("");
        FacebookSdk::ResetForTests();
        GameDataOptions::socialGroups = core::JsonNode::object();
        Dispatcher::ResetForTests();
    }

    // A login the library kept from an earlier run, with these permissions.
    void StoreLogin(const std::string& uid, std::vector<std::string> permissions) {
        // The token is issued by the service itself, so Graph calls made with it are accepted,
        // unlike the made-up one the friends test stores later. It is also kept in token, to be
        // compared with the authentication parameters.
        const socialserver::Grant grant = social.Network().Issue(socialserver::Network::Fb, uid).value();
        token = grant.accessToken;
        FacebookSdk::SetStoredLogin({uid, grant.accessToken, std::move(permissions)});
    }

    // The handlers are attached before any tick, so events raised while the adapter starts are not
    // missed. A second call replaces the adapter pointer, but the counters and lists go on from
    // their earlier values.
    Facebook* MakeAdapter() {
        adapter = GameObject::Create("SocialSettings")->AddComponent<Facebook>();
        adapter->InitializationFinished +=
            [this](ISocialService*, SocialInitializationState state) { initialised.push_back(state); };
        // Whether the user is known is noted at the moment of the event; after further ticks the
        // name request may have answered and the difference would be lost.
        adapter->LoginSucceed += [this](ISocialService*) {
            ++loginsSucceeded;
            playerAtLogin = adapter->Player() != nullptr;
        };
        adapter->LoginFail += [this] { ++loginsFailed; };
        adapter->GroupJoined += [this](std::string id) { joined.push_back(std::move(id)); };
        return adapter;
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the log
    // capture and the service.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    socialserver::SocialServer social;
    std::string token;
    // Not owned: the component belongs to its game object. After that object is destroyed the
    // pointer must not be used until MakeAdapter sets it again.
    Facebook* adapter = nullptr;
    std::vector<SocialInitializationState> initialised;
    int loginsSucceeded = 0;
    int loginsFailed = 0;
    bool playerAtLogin = false;
    std::vector<std::string> joined;
};

// The stored permissions cover both needed ones, so no login is asked for. The wait is for the
// player and not for the login event, because the event comes first and the name only with a later
// Graph answer.
TEST_F(FacebookTest, AStoredLoginWithTheNeededPermissionsLogsInAtStartAndNamesThePlayerLater) {
    StoreLogin("9001", {"public_profile", "email"});
    MakeAdapter();
    ASSERT_TRUE(t.TickUntil([&] { return adapter->Player() != nullptr; }));
    EXPECT_EQ(initialised, std::vector{SocialInitializationState::Success});
    EXPECT_EQ(loginsSucceeded, 1);
    EXPECT_FALSE(playerAtLogin) << "outside the hangar the login is told before the name request answers";
    EXPECT_EQ(CountCalls("LogInWithReadPermissions"), 0);

    const HV::Models::Player* player = adapter->Player();
    ASSERT_TRUE(player->Social());
    EXPECT_EQ(player->Social()->FirstName, "Sam");
    EXPECT_EQ(player->Social()->LastName, "Harbor");
    EXPECT_EQ(adapter->Uid(), "9001");
    EXPECT_EQ(adapter->AvatarUrl(), social.Url() + "/fb/9001/picture?type=square");
    EXPECT_EQ(player->Social()->AvatarURL, adapter->AvatarUrl());
    // The id is set long after the adapter started and still shows up in the parameters, so it is
    // read when they are asked for and not remembered from the start.
    FacebookSdk::SetAppId("77");
    EXPECT_EQ(adapter->GetAuthParams(),
              (SocialAuthParams{{"facebook", "9001"}, {"fbApp", "77"}, {"socialToken", token}}));
    EXPECT_TRUE(log.Contains("[Facebook] logged in as Sam Harbor (id 9001)")) << log.Text();
}

// The stored login lacks "email", so it is not used as it is: the library is asked once, for the
// full list and not just for the lacking permission.
TEST_F(FacebookTest, AStoredLoginLackingAPermissionAsksForTheLoginAgain) {
    StoreLogin("9001", {"public_profile"});
    MakeAdapter();
    t.Tick(5);
    ASSERT_EQ(CountCalls("LogInWithReadPermissions"), 1);
    EXPECT_EQ(FacebookSdk::Calls().back().method, "API") << "the granted login then reads the user";
    // The list is held in a local so that the iterator found below points into something that
    // stays alive. It needs no check against end(), since the count of 1 was asserted above.
    const std::vector<FacebookSdk::Call> calls = FacebookSdk::Calls();
    const auto asked = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
        return call.method == "LogInWithReadPermissions";
    });
    EXPECT_EQ(asked->arguments, (std::vector<std::string>{"public_profile", "email"}));
}

// Initialisation succeeds even with nobody logged in. The parameters then keep an empty "facebook"
// entry and have no "socialToken" entry, which appears only in the logged-in test.
TEST_F(FacebookTest, WithoutATokenTheIdentityIsEmptyAndARefusedLoginFails) {
    MakeAdapter();
    t.Tick(3);
    EXPECT_EQ(initialised, std::vector{SocialInitializationState::Success});
    EXPECT_EQ(adapter->Uid(), "");
    EXPECT_EQ(adapter->AvatarUrl(), "");
    EXPECT_EQ(adapter->GetAuthParams(), (SocialAuthParams{{"facebook", ""}, {"fbApp", "0"}}));
    EXPECT_EQ(adapter->Player(), nullptr);

    adapter->Login();
    t.Tick(3);
    EXPECT_EQ(loginsFailed, 1);
    EXPECT_EQ(loginsSucceeded, 0);
    EXPECT_TRUE(log.Contains("Not logged in to Facebook!!!"));
}

// Member 9002 likes the page and 9001 does not, and both answers cost one Graph request. A
// missing, empty or numeric "fb" entry is answered with false without any request.
TEST_F(FacebookTest, ThePageCheckTellsTheLikeAndKeepsTheGroupsOnAnError) {
    struct Case {
        const char* uid;
        core::JsonNode groups;
        std::optional<bool> member;
        int graphCalls;
    };
    const std::vector<Case> cases{{"9002", core::JsonNode{{"fb", "90501"}}, true, 1},
                                  {"9001", core::JsonNode{{"fb", "90501"}}, false, 1},
                                  {"9001", core::JsonNode::object(), false, 0},
                                  {"9001", core::JsonNode{{"fb", ""}}, false, 0},
                                  {"9001", core::JsonNode{{"fb", 90501}}, false, 0}};
    for (const Case& c : cases) {
        // Each case begins with a reset library and its own login, so the user of the case before
        // has no part in it.
        FacebookSdk::ResetForTests();
        StoreLogin(c.uid, {"public_profile", "email"});
        Facebook* fb = MakeAdapter();
        t.Tick(3);
        GameDataOptions::socialGroups = c.groups;
        // Counted after the start ticks and subtracted below, so a check made during the start is
        // not taken for the one under test.
        const int before = CountCalls("API", "/me/likes/");
        // The optional keeps "no answer yet" apart from an answer of false, which four of the five
        // cases expect.
        std::optional<bool> member;
        fb->CheckAppPage([&](bool m) { member = m; });
        ASSERT_TRUE(t.TickUntil([&] { return member.has_value(); })) << c.uid << " " << c.groups.dump();
        EXPECT_EQ(member, c.member) << c.groups.dump();
        EXPECT_EQ(CountCalls("API", "/me/likes/") - before, c.graphCalls) << c.groups.dump();
        // Once the request is answered the page is listed whether or not the player likes it; only
        // IsMember differs between 9002 and 9001.
        if (c.graphCalls == 1) {
            ASSERT_EQ(fb->AllSocialGroups()->size(), 1u);
            const SocialNetworkGroup& group = *fb->AllSocialGroups()->front();
            EXPECT_EQ(group.Info().Id(), "90501");
            EXPECT_EQ(group.Info().Name(), "DeepReign App Page");
            EXPECT_EQ(group.Info().Url(), "https://www.facebook.com/90501");
            EXPECT_EQ(group.IsMember(), *c.member);
            EXPECT_EQ(group.SocialService(), fb);
        }
        // The old adapter is destroyed and given a tick before the next case makes its own, so two
        // adapters do not react to the same events.
        GameObject::Destroy(fb->gameObject());
        t.Tick();
    }

    // A page the network does not know: the groups read before stay.
    std::optional<bool> member;
    GameDataOptions::socialGroups = core::JsonNode{{"fb", "90501"}};
    StoreLogin("9002", {"public_profile", "email"});
    Facebook* fb = MakeAdapter();
    t.Tick(3);
    fb->CheckAppPage([&](bool m) { member = m; });
    ASSERT_TRUE(t.TickUntil([&] { return member.has_value(); }));
    GameDataOptions::socialGroups = core::JsonNode{{"fb", "no-page"}};
    // Without the reset the wait below would end at once on the answer of the first check.
    member.reset();
    fb->CheckAppPage([&](bool m) { member = m; });
    ASSERT_TRUE(t.TickUntil([&] { return member.has_value(); }));
    // The answer and the stored list part ways here: the callback gets false for the failed check,
    // while the kept group still says the player is a member.
    EXPECT_FALSE(*member);
    ASSERT_EQ(fb->AllSocialGroups()->size(), 1u);
    EXPECT_TRUE(fb->AllSocialGroups()->front()->IsMember());
    EXPECT_TRUE(log.Contains("Facebook.CheckAppPage Error: ")) << log.Text();
}

// However many logins come before the options, the options bring one page check.
TEST_F(FacebookTest, LoginsBeforeTheOptionsCheckThePageOnce) {
    StoreLogin("9002", {"public_profile", "email"});
    MakeAdapter();
    ASSERT_TRUE(t.TickUntil([&] { return loginsSucceeded == 1; }));
    // Logging out and pressing the button makes a second login before the options arrive, the
    // situation in which a subscription made per login would show.
    adapter->Logout();
    adapter->OnFacebookButtonClicked();
    ASSERT_TRUE(t.TickUntil([&] { return loginsSucceeded == 2; }));
    EXPECT_EQ(CountCalls("API", "/me/likes/"), 0);

    Dispatcher::Send<EventId::ServerDataReceived>();
    ASSERT_TRUE(t.TickUntil([&] { return adapter->AllSocialGroups()->size() == 1; }));
    // The extra ticks give a second request time to appear; with one subscription per login the
    // count would be 2 here and not 1.
    t.Tick(5);
    EXPECT_EQ(CountCalls("API", "/me/likes/"), 1);
    Dispatcher::Send<EventId::ServerDataReceived>();
    t.Tick(5);
    EXPECT_EQ(CountCalls("API", "/me/likes/"), 2) << "each arrival of the options checks again, once";
}

// GetFriendsAppUsersIds returns the list known so far and also starts a read of a newer one, so
// the first call comes back empty and the wait has to ask again until the answer is in.
TEST_F(FacebookTest, TheFriendsWhoPlayAreReadFromTheGraph) {
    StoreLogin("9001", {"public_profile", "email"});
    MakeAdapter();
    t.Tick(3);
    EXPECT_TRUE(adapter->GetFriendsAppUsersIds().empty()) << "nothing is known before the first answer";
    ASSERT_TRUE(t.TickUntil([&] { return !adapter->GetFriendsAppUsersIds().empty(); }));
    EXPECT_EQ(adapter->GetFriendsAppUsersIds(), std::vector<std::string>{"9002"}) << "9003 does not play";

    FacebookSdk::SetStoredLogin({"9001", "forged", {"public_profile", "email"}});
    // The returned list is dropped; the call is made for the request it starts, which fails
    // because the stored token was not issued by the service.
    adapter->GetFriendsAppUsersIds();
    ASSERT_TRUE(t.TickUntil([&] { return log.Contains("Facebook: getting friends failed: "); }));
    EXPECT_EQ(adapter->GetFriendsAppUsersIds(), std::vector<std::string>{"9002"})
        << "a failure keeps the list";
}

// Joining is told by focus events: opening the page sets the flag, losing the focus changes
// nothing, and regaining it reports the group and clears the flag.
TEST_F(FacebookTest, OpeningThePageCountsAsJoiningOnTheReturn) {
    StoreLogin("9001", {"public_profile", "email"});
    MakeAdapter();
    t.Tick(3);
    adapter->JoinGroup("90501");
    EXPECT_TRUE(adapter->IsAppPageOpened());
    EXPECT_EQ(engine::Application::OpenedURLs().back(), "https://www.facebook.com/90501");
    adapter->OnApplicationFocus(false);
    EXPECT_TRUE(joined.empty());
    adapter->OnApplicationFocus(true);
    EXPECT_EQ(joined, std::vector<std::string>{"90501"});
    EXPECT_FALSE(adapter->IsAppPageOpened());
    // The flag is already cleared, so a further return reports nothing and one opening counts as
    // one join.
    adapter->OnApplicationFocus(true);
    EXPECT_EQ(joined.size(), 1u);
}

// Beside a game server: the invitation's bonus and the shared picture.
class FacebookOnServerTest : public FacebookTest {
protected:
    // The base fixture comes first, because the adapter made at the end needs its hosts,
    // dispatcher and options. The login is stored just before the adapter is made, for the same
    // reason as in the other tests.
    void SetUp() override {
        FacebookTest::SetUp();
        Http::Manager::ResetForTests();
        ::unsetenv(Http::Manager::authKeyVariable);
        std::string error;
        // A random part in the name gives each run a folder of its own, so UploadsKept sees only
        // files of this test.
        dataDir =
            std::filesystem::temp_directory_path() / ("fb-test-" + gameserver::RandomKey().substr(0, 12));
        ASSERT_TRUE(
            server.Start({.dataDir = dataDir, .clock = [] { return std::int64_t{1'700'000'000}; }}, error))
            << error;
        auto* loggers = GameObject::Create("Loggers");
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        // The manager is injected from the container, so the loggers are installed into it before.
        container.Inject(*GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        GUIPager::hangarControllerExists = [] { return true; };
        ProfileInfo::isFuelForInviteAvailable = true;
        // The adapter is read when the parameters are asked for, not here, where it is still null.
        // No request that needs them may go out before MakeAdapter below has run.
        Http::Manager::socialAuthParams = [this] { return adapter->GetAuthParams(); };
        StoreLogin("9001", {"public_profile", "email"});
        MakeAdapter();
        t.Tick(3);
    }
    // The hook for the parameters captures this fixture, so it is cleared while the fixture still
    // exists.
    void TearDown() override {
        GUIPager::hangarControllerExists = nullptr;
        Http::Manager::socialAuthParams = nullptr;
        Http::Manager::ResetForTests();
        FacebookTest::TearDown();
        // With an error code remove_all does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    // Gives bare file names, ready to be joined to the public address. The folder may not exist
    // before the first upload; the check makes that an empty list, where directory_iterator would
    // throw.
    std::vector<std::string> UploadsKept() const {
        std::vector<std::string> names;
        const std::filesystem::path folder = dataDir / "shared";
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path dataDir;
    gameserver::LocalServer server;
    engine::di::Container container;
};

TEST_F(FacebookOnServerTest, TheInvitationBonusIsToldOnlyWhenTheServerGaveIt) {
    struct Case {
        std::string answer;
        // What the server does with the bonus request; left empty in the cases that expect no such
        // request.
        std::optional<gameserver::Fault> fault;
        const char* logged;
        bool fuelAsked;
        // Also decides the expected analytics: one event when the bonus is told, none otherwise.
        bool fuelTold;
    };
    // The "to" entry may be a comma-separated string or an array: "9002,9003" counts two friends
    // and ["9002"] one. An empty array or a number counts nobody and cancels, and a missing entry
    // has a message of its own. The refused request shows that asking alone does not announce
    // fuel.
    const std::vector<Case> cases{
        {R"({"to":"9002,9003"})", gameserver::Fault{gameserver::Fault::Kind::Body, 0, R"({"status":1})"},
         "2 friends invited", true, true},
        {R"({"to":["9002"]})", gameserver::Fault{gameserver::Fault::Kind::Refuse, 100, {}}, "1 friends invited",
         true, false},
        {R"({"request":"1"})", std::nullopt, "Key 'to' not found in answer", false, false},
        {R"({"to":[]})", std::nullopt, "No one friend invited, cancel", false, false},
        {R"({"to":7})", std::nullopt, "No one friend invited, cancel", false, false},
    };
    int analytics = 0;
    SocialInviteBonus::logEvent = [&](const InviteBonusEvent& event) {
        EXPECT_EQ(event.action, InviteAnalyticsAction::GotViaFacebookInvitation);
        ++analytics;
    };
    for (const Case& c : cases) {
        // A fresh capture per case, because two cases wait for the same line and the second would
        // otherwise find the first one's.
        engine::testing::LogCapture caseLog;
        const int analyticsBefore = analytics;
        if (c.fault)
            server.Server()->SetFault(*c.fault);
        FacebookSdk::Script script;
        script.appRequest = {false, {}, c.answer};
        FacebookSdk::SetScript(script);
        // Marks where this case's requests begin, so that a bonus request of an earlier case is
        // not counted again.
        const std::size_t before = server.Server()->Received().size();
        adapter->InviteFriend();
        ASSERT_TRUE(t.TickUntil([&] { return caseLog.Contains(c.logged); })) << c.answer << caseLog.Text();
        // The line about the invited friends can come before the request reaches the server, so
        // the request is waited for separately.
        if (c.fuelAsked) {
            ASSERT_TRUE(t.TickUntil([&] { return server.Server()->Received().size() > before; }));
        }
        // Gives the answer time to be handled and, in the cancelled cases, an unwanted request
        // time to show up.
        t.Tick(30);
        const std::vector<gameserver::ReceivedRequest> received = server.Server()->Received();
        const bool asked = std::any_of(received.begin() + static_cast<std::ptrdiff_t>(before), received.end(),
                                       [](const auto& r) { return r.path == "/shop/fuelForInvite"; });
        EXPECT_EQ(asked, c.fuelAsked) << c.answer;
        EXPECT_EQ(caseLog.Contains("Fuel inreased by 10 for friends invite"), c.fuelTold) << c.answer;
        EXPECT_EQ(analytics - analyticsBefore, c.fuelTold ? 1 : 0) << c.answer;
        server.Server()->ClearFault();
    }
    // The hook refers to the local counter, so it is cleared before the counter goes out of scope.
    SocialInviteBonus::logEvent = nullptr;
}

TEST_F(FacebookOnServerTest, APostSharesThePageTheServerMadeOfTheSignedUpload) {
    auto picture = engine::Texture2D::Create(32, 16, engine::TextureFormat::RGBA32, false);
    // Colours one pixel per column; the modulo keeps the row inside the height of 16, so column 20
    // lands in row 4.
    for (int x = 0; x < 32; ++x)
        picture->SetPixel(x, x % 16, engine::Color(1, 0.5F, 0, 1));
    adapter->Post("unused", picture.get());
    ASSERT_TRUE(t.TickUntil([&] { return CountCalls("FeedShare") == 1; }, 600)) << log.Text();
    const std::vector<std::string> kept = UploadsKept();
    ASSERT_EQ(kept.size(), 1u);
    // The share is the last recorded call at this point. Its first argument is the link, which has
    // to end in the name of the one file the server kept.
    const std::string link = FacebookSdk::Calls().back().arguments.at(0);
    EXPECT_EQ(link, "https://share.deepreign.example/shared/" + kept[0]);
    ASSERT_TRUE(t.TickUntil([&] { return log.Contains("FB.FeedShare postId: 9001_1"); }));
    const std::vector<gameserver::ReceivedRequest> received = server.Server()->Received();
    const auto upload =
        std::find_if(received.begin(), received.end(), [](const auto& r) { return r.path == "/upload/fb"; });
    ASSERT_NE(upload, received.end());
    EXPECT_TRUE(upload->signatureValid) << "the upload goes through the signed pipeline";
    EXPECT_NE(upload->body.find("facebook=9001"), std::string::npos) << "with the common fields";
    EXPECT_EQ(upload->body.find("multipart"), std::string::npos);
}

TEST_F(FacebookOnServerTest, AReplyNamingAnotherPageSharesNothing) {
    auto picture = engine::Texture2D::Create(8, 8, engine::TextureFormat::RGBA32, false);
    // Each reply has an address that must be turned down: a plain http scheme, another host, the
    // right host name continued into another domain, an empty address and none. The third one is
    // why comparing only the beginning of the host is not enough.
    const std::vector<std::pair<std::string, const char*>> replies{
        {R"({"status":1,"url":"http://share.deepreign.example/shared/a.jpg"})",
         "server returned incorrect URL"},
        {R"({"status":1,"url":"https://elsewhere.example/shared/a.jpg"})", "server returned incorrect URL"},
        {R"({"status":1,"url":"https://share.deepreign.example.elsewhere.example/a"})",
         "server returned incorrect URL"},
        {R"({"status":1,"url":""})", "server returned incorrect URL"},
        {R"({"status":1})", "server returned incorrect URL"},
    };
    for (const auto& [reply, logged] : replies) {
        // All the replies lead to the same message, so each needs its own capture to prove that it
        // was logged again.
        engine::testing::LogCapture caseLog;
        server.Server()->SetFault({gameserver::Fault::Kind::Body, 0, reply, 1});
        adapter->Post("", picture.get());
        ASSERT_TRUE(t.TickUntil([&] { return caseLog.Contains(logged); })) << reply << caseLog.Text();
    }
    // Here the upload itself fails, so there is no address to judge and a different message is
    // expected.
    server.Server()->SetFault({gameserver::Fault::Kind::Refuse, 100, {}, 1});
    adapter->Post("", picture.get());
    ASSERT_TRUE(
        t.TickUntil([&] { return log.Contains("Facebook.Post: screenshot upload to server failed: "); }));
    t.Tick(10);
    // Covers all six posts above, the five with a wrong address and the refused one.
    EXPECT_EQ(CountCalls("FeedShare"), 0);
}

TEST_F(FacebookOnServerTest, APostWithoutAUserOpensTheLoginAndUploadsNothing) {
    // Undoes the login stored by SetUp, so the adapter is running but has no user when the post
    // comes.
    FacebookSdk::LogOut();
    auto picture = engine::Texture2D::Create(8, 8, engine::TextureFormat::RGBA32, false);
    const std::size_t before = server.Server()->Received().size();
    adapter->Post("", picture.get());
    t.Tick(10);
    ASSERT_EQ(CountCalls("LogInWithReadPermissions"), 1);
    const std::vector<FacebookSdk::Call> calls = FacebookSdk::Calls();
    const auto asked = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
        return call.method == "LogInWithReadPermissions";
    });
    // This login asks for two permissions more than the one at the start, "user_friends" and
    // "user_likes".
    EXPECT_EQ(asked->arguments,
              (std::vector<std::string>{"public_profile", "email", "user_friends", "user_likes"}));
    // Other requests may still reach the server, so the paths are checked and the total is not
    // expected to stay equal.
    for (const auto& r : server.Server()->Received())
        EXPECT_NE(r.path, "/upload/fb");
    EXPECT_GE(server.Server()->Received().size(), before);
}

}  // namespace
