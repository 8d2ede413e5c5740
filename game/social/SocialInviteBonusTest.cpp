/*
 * Drives the invitation bonus on a client without a game server and records what comes back. The
 * fixture hooks the analytics event and passes both optional steps to the grant, keeping each
 * result apart, so a test can tell a bonus that was not asked for from one that was not paid.
 */
#include "game/social/SocialInviteBonus.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/GUIPager.h"

namespace {

// The bonus on a client with no game server to pay it.
class SocialInviteBonusTest : public ::testing::Test {
protected:
    void SetUp() override {
        GUIPager::hangarControllerExists = [] { return true; };
        SocialInviteBonus::logEvent = [this](const InviteBonusEvent& event) { events.push_back(event.action); };
        owner = engine::GameObject::Create("Adapter")->AddComponent<engine::Script>();
    }
    // The hooks are static and one lambda captures this fixture, so they are cleared before the
    // fixture goes.
    void TearDown() override {
        GUIPager::hangarControllerExists = nullptr;
        SocialInviteBonus::logEvent = nullptr;
    }
    void Grant() {
        SocialInviteBonus::Grant(owner, InviteAnalyticsAction::GotViaVKWebGLInvitation,
                                 {.onAnswer = [this](bool success) { answers.push_back(success); },
                                  .afterEvent = [this] { ++after; }});
        // A few ticks let the request be answered before a test reads the results.
        t.Tick(3);
    }

    engine::ClientStates device;
    // Stands before the engine, so it is set up first and left last.
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::Script* owner = nullptr;
    std::vector<InviteAnalyticsAction> events;
    std::vector<bool> answers;
    int after = 0;
};

TEST_F(SocialInviteBonusTest, NothingIsAskedWhileTheProfileOffersNoBonus) {
    ProfileInfo::isFuelForInviteAvailable = false;
    Grant();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(SocialInviteBonusTest, ABonusTheServerDidNotPayIsAnsweredButNeverReportedAsGot) {
    ProfileInfo::isFuelForInviteAvailable = true;
    Grant();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(after, 0);
}

}  // namespace
