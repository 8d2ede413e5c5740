/*
 * Runs SocialSettings against a social server started by the fixture, and checks which adapters it
 * makes, in what order, and that the start-up signal is logged once. Each test first sets the
 * device's networks, then calls Start, and then reads the service list or ticks the engine until
 * the log shows the signal. Whatever the adapters should find at start-up, a stored login
 * included, has to be in place before Start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/sdk/OkSdk.h"
#include "engine/sdk/SocialHosts.h"
#include "engine/sdk/VkAndroid.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/social/OkMobile.h"
#include "game/social/SocialSettings.h"
#include "game/social/VkMobile.h"
#include "tools/socialserver/SocialServer.h"

namespace {

// Counts log lines, not occurrences: a line that holds the fragment twice adds one.
int Count(const engine::testing::LogCapture& log, const std::string& fragment) {
    int count = 0;
    for (const auto& line : log.Lines())
        count += line.message.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

// The owner makes the adapters of the networks the device holds, and only those, in its order; the start-up
// signal goes once, whichever report comes first.
class SocialAdaptersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its server.
        ASSERT_TRUE(server.Start(error)) << error;
        // Set before any test makes a SocialSettings, so the adapters already find the local
        // server's address when they start.
        engine::sdk::SocialHosts::SetService(server.Url());
    }
    // The stored VK login is set through a static call and would outlive the fixture, so it is
    // cleared for the next test.
    void TearDown() override { engine::sdk::VkAndroid::ResetForTests(); }
    SocialSettings* Start() {
        SocialSettings* owner = engine::GameObject::Create("SocialSettings")->AddComponent<SocialSettings>();
        // One tick gives the new component its first frame before the test looks at the services.
        t.Tick();
        return owner;
    }

    // The order matters: the scope refers to `device`, and the engine is built inside that scope.
    // Members are destroyed in reverse, so the engine goes first and the states last.
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    socialserver::SocialServer server;
};

TEST_F(SocialAdaptersTest, TheDevicesNetworksGetAdaptersAndTheStartUpGoesOnWhenAllStartedWithoutAUser) {
    SocialSettings::deviceNetworks = {SocialPlatform::Odnoklassniki, SocialPlatform::Vkontakte};
    Start();
    const std::vector<ISocialService*>& services = SocialSettings::AvailableSocialServices();
    ASSERT_EQ(services.size(), 2u);
    EXPECT_NE(dynamic_cast<VkMobile*>(services[0]), nullptr) << "VK first, whatever order the device lists";
    EXPECT_NE(dynamic_cast<SocialNetworks::OkMobile*>(services[1]), nullptr);
    ASSERT_TRUE(t.TickUntil([&] { return Count(log, "web platform defined") > 0; }, 50)) << log.Text();
    EXPECT_TRUE(log.Contains("web platform defined (every social network initialised, none logged in)"));
    // The condition never holds, so the ticking runs to its limit and gives a late second signal
    // time to show up in the log.
    t.TickUntil([] { return false; }, 200);
    EXPECT_EQ(Count(log, "web platform defined"), 1) << "the fallback timer sends nothing more";
}

TEST_F(SocialAdaptersTest, TheOwnerListsVkThenFacebookThenOk) {
    // Listed in exactly the reverse of the expected order, so an owner that merely kept the
    // device's order would fail.
    SocialSettings::deviceNetworks = {SocialPlatform::Odnoklassniki, SocialPlatform::Facebook,
                                      SocialPlatform::Vkontakte};
    Start();
    const std::vector<ISocialService*>& services = SocialSettings::AvailableSocialServices();
    ASSERT_EQ(services.size(), 3u);
    EXPECT_EQ(services[0]->Platform(), SocialPlatform::Vkontakte);
    EXPECT_EQ(services[1]->Platform(), SocialPlatform::Facebook);
    EXPECT_EQ(services[2]->Platform(), SocialPlatform::Odnoklassniki);
}

TEST_F(SocialAdaptersTest, AStoredVkLoginMakesVkTheIdentityAndSignalsTheStartUpOnce) {
    // The grant comes from the same server the adapter will ask, so its token is known there; user
    // "1001" is the uid expected below.
    const socialserver::Grant grant = server.Network().Issue(socialserver::Network::Vk, "1001").value();
    engine::sdk::VkAndroid::SetStoredLogin({grant.accessToken, grant.userId});
    SocialSettings::deviceNetworks = {SocialPlatform::Vkontakte};
    Start();
    ASSERT_EQ(SocialSettings::AvailableSocialServices().size(), 1u);
    // The stored login takes effect some frames after Start, so the test ticks until VK is the
    // platform before it reads the uid.
    ASSERT_TRUE(t.TickUntil([] { return SocialSettings::PlatformVkontakte(); }, 300)) << log.Text();
    EXPECT_EQ(SocialSettings::GetSocialService()->Uid(), "1001");
    EXPECT_TRUE(log.Contains("web platform defined (a social network logged in)")) << log.Text();
    t.TickUntil([] { return false; }, 200);
    EXPECT_EQ(Count(log, "web platform defined"), 1);
}

}  // namespace
