/*
 * Checks what the Windows-store adapter still does without a login: its start, its empty identity
 * and the listing of the game's page. Most steps call the adapter directly; ticks are needed only
 * for its start and its routines, while data loads are sent through the dispatcher.
 */
#include "game/social/FacebookUWP.h"

#include <gtest/gtest.h>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"

namespace {

using engine::GameObject;
using SocialNetworks::FacebookUWP;

// The Windows-store adapter outside the hangar, on a client of its own with the game's Facebook page set.
class FacebookUWPTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        SetPage(R"({"fb":"4321"})");
        facebook = GameObject::Create("FacebookUWP")->AddComponent<FacebookUWP>();
        // Attached before the first tick, because the event is raised from Start.
        facebook->InitializationFinished += [this](ISocialService*, SocialInitializationState state) {
            states.push_back(state);
        };
    }
    static void SetPage(const char* groups) {
        core::JsonNode node;
        std::string error;
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(core::ParseJson(groups, node, error));
        GameData::socialGroups = std::move(node);
    }
    static void DataReceived() { Dispatcher::Send<EventId::ServerDataReceived>(); }

    // The client states come into force before the engine is built and, by reverse destruction,
    // stay until it is gone.
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    FacebookUWP* facebook = nullptr;
    std::vector<SocialInitializationState> states;
};

TEST_F(FacebookUWPTest, ItIsInitialisedOnItsFirstFrameWithNoGroupsAndNoIdentity) {
    // Start has not run before the first tick, so there is no list yet, which differs from the
    // empty one found after it.
    EXPECT_EQ(facebook->AllSocialGroups(), nullptr);
    t.Tick();
    EXPECT_EQ(states, std::vector<SocialInitializationState>{SocialInitializationState::Success});
    ASSERT_NE(facebook->AllSocialGroups(), nullptr);
    EXPECT_TRUE(facebook->AllSocialGroups()->empty());
    EXPECT_TRUE(facebook->IsInitialized());
    EXPECT_FALSE(facebook->IsLoggedIn());
    EXPECT_EQ(facebook->AvatarUrl(), "");
    EXPECT_EQ(facebook->GetAuthParams().front(), (std::pair<std::string, std::string>{"facebook", ""}));
}

TEST_F(FacebookUWPTest, AnEmptyOrMistypedPageEntryListsNothing) {
    // An empty string, a number and a missing entry all count as no page.
    for (const char* groups : {R"({"fb":""})", R"({"fb":4321})", R"({})"}) {
        SetPage(groups);
        facebook->InitAppPage();
        EXPECT_FALSE(facebook->appPage) << groups;
    }
}

TEST_F(FacebookUWPTest, OutsideTheHangarThePageIsListedOnEveryDataLoadAndSubscribedOnce) {
    t.Tick();
    // Two logins are run before any data arrives, to show that the second adds no subscription.
    facebook->StartCoroutine(facebook->LoginCallback());
    facebook->StartCoroutine(facebook->LoginCallback());
    t.Tick(2);
    EXPECT_FALSE(facebook->appPage);
    EXPECT_TRUE(log.Contains("GetFriendsAppUsersIds() NOT LOGGED IN"));
    DataReceived();
    // No tick is needed in between: the handler has run by the time Send returns.
    ASSERT_TRUE(facebook->appPage);
    EXPECT_EQ(facebook->appPage->id, "4321");
    EXPECT_TRUE(facebook->appPage->name.ends_with(" App Page"));
    EXPECT_TRUE(facebook->appPage->url.ends_with("/4321"));
    EXPECT_TRUE(facebook->appPage->joined);
    DataReceived();
    int listed = 0;
    for (const auto& line : log.Lines())
        listed += line.message.find("[FacebookUWP] the game's page") != std::string::npos ? 1 : 0;
    // Two data loads with one subscription give two lines; a subscription per login would give
    // four.
    EXPECT_EQ(listed, 2) << "one subscription, however many logins";
}

TEST_F(FacebookUWPTest, AnInvitationWithoutAResultGrantsNothing) {
    facebook->FriendsInviteCallback(nullptr);
    EXPECT_FALSE(log.Contains("Fuel inreased by"));
}

}  // namespace
