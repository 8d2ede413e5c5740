/*
 * Logs a player into a social network and out again in a running client, and checks what the
 * client sends to the server and how the hangar reloads. Network plays the part of the network
 * with a fixed identity, while SocialSettings is the code under test. The steps of the test build
 * on each other: login, reward for an activity, logout. Before the login and again before the
 * logout the test notes how many requests the server has received, so that the searches that
 * follow see only the newer ones.
 */
#include "game/social/SocialSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/sdk/ServiceRecord.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/social/SocialService.h"
#include "game/ui/GUIPager.h"

namespace {

constexpr int kFrames = 3000;

// A network that the player logs into while the client runs.
class Network : public engine::Script, public SocialService {
public:
    // Stays true even after the logout, so the logged-out state checked later comes from
    // SocialSettings and not from this network.
    bool IsLoggedIn() const override { return true; }
    bool IsInitialized() const override { return true; }
    SocialPlatform Platform() const override { return SocialPlatform::Vkontakte; }
    std::string Uid() const override { return "4242"; }
    SocialAuthParams GetAuthParams() const override {
        // The id and the token come back as the fields "vkontakte=4242" and
        // "socialToken=vk-token-4242" of the save request.
        return IdentityParams(SocialPlatform::Vkontakte, "4242", "vk-token-4242");
    }
    // Does nothing but count, which lets the test see when and how often the client asks for a
    // check.
    void UpdateSocialActivity() override { ++socialActivityChecks; }
    int socialActivityChecks = 0;
};

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int CountLines(const engine::testing::LogCapture& log, const std::string& fragment) {
    int count = 0;
    for (const auto& line : log.Lines())
        count += line.message.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

// The added separators make the field match as a whole, also at either end of the body:
// "vkontakte=42" is not found in "vkontakte=4242".
bool HasField(const std::string& body, const std::string& field) {
    return ("&" + body + "&").find("&" + field + "&") != std::string::npos;
}

// The last request to `path` from `from` on, or none.
std::optional<gameserver::ReceivedRequest> LastTo(deepreign::testing::TestClients& clients,
                                                  const std::string& path, std::size_t from) {
    const std::vector<gameserver::ReceivedRequest> received = clients.Server().Received();
    // The index is compared before it is decremented, so the body sees size - 1 down to `from`
    // without the unsigned value wrapping: with 8 requests and `from` 5 it visits 7, 6 and 5.
    for (std::size_t i = received.size(); i-- > from;)
        if (received[i].path == path)
            return received[i];
    return std::nullopt;
}

// `before` reads as none once its hangar is gone.
bool BackInTheHangarAfterTheReload(const engine::Ref<HangarController>& before) {
    // The first condition is what proves a reload: the old hangar, still open on its main menu,
    // could otherwise satisfy the rest.
    return !before && HangarController::Instance() != nullptr && !SocialSettings::IsHangarReloadRequired() &&
           GUIPager::ActivePageName() == "MainMenu";
}

// The loading scene's owner of the social services runs for the whole road; a login in the hangar saves the
// profile under the network's identity and token and reloads the hangar; a logout reloads it without them.
TEST(SocialClientTest, ALoginInTheHangarSavesUnderTheNewIdentityAndALogoutReloadsWithoutIt) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    clients.Add();
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kFrames))
        << log.Text();
    EXPECT_TRUE(log.Contains("[SocialSettings] social services started with no network")) << log.Text();
    EXPECT_EQ(CountLines(log, "[SocialSettings] web platform defined"), 1) << "once per run";
    SocialSettings* owner = SocialSettings::Instance();
    ASSERT_NE(owner, nullptr);
    ASSERT_FALSE(SocialSettings::IsLoggedIn());

    engine::GameObject* holder = engine::GameObject::Create("Vk");
    // The login reloads the hangar; the holder has to survive that, because `vk` is used through a
    // plain pointer afterwards.
    engine::Object::DontDestroyOnLoad(holder);
    Network* vk = holder->AddComponent<Network>();
    std::size_t from = clients.Server().Received().size();
    // Taken before the login, so that it refers to the hangar that the reload will replace.
    engine::Ref<HangarController> hangar(HangarController::Instance());
    owner->OnSocialLogin(vk);
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return BackInTheHangarAfterTheReload(hangar); }, kFrames))
        << log.Text();
    std::optional<gameserver::ReceivedRequest> save = LastTo(clients, "/player/save", from);
    ASSERT_TRUE(save);
    EXPECT_TRUE(HasField(save->body, "vkontakte=4242")) << save->body;
    EXPECT_TRUE(HasField(save->body, "socialToken=vk-token-4242")) << save->body;
    EXPECT_FALSE(log.Contains("vk-token-4242")) << "the token is kept out of the log";
    const auto connects = engine::sdk::ServiceRecord::Current().Calls("game-analytics", "SocialNetworkConnect");
    ASSERT_FALSE(connects.empty());
    EXPECT_EQ(connects.back().parameters["network"], "vk");
    EXPECT_EQ(CountLines(log, "[SocialSettings] web platform defined"), 1) << "the reload sends nothing";
    EXPECT_EQ(SocialSettings::Instance(), owner);
    EXPECT_EQ(vk->socialActivityChecks, 2)
        << "after the save and on entering the hangar, as the options enable";

    // The network found the player joined the game's group: the server pays for it once.
    const int gold = ProfileInfo::Gold();
    owner->ReportSocialActivity(SocialAction::joined);
    // The count stood at 2, so the third check marks the report as dealt with; only then are gold
    // and activities read.
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return vk->socialActivityChecks == 3; }, kFrames))
        << log.Text();
    EXPECT_EQ(ProfileInfo::Gold(), gold + 50);
    EXPECT_EQ(static_cast<std::vector<SocialAction>&>(ProfileInfo::socialActivity),
              std::vector<SocialAction>{SocialAction::joined});
    std::optional<gameserver::ReceivedRequest> report = LastTo(clients, "/player/socialActivity", from);
    ASSERT_TRUE(report);
    EXPECT_TRUE(HasField(report->body, "action=joined")) << report->body;

    from = clients.Server().Received().size();
    // The earlier reference is empty since the first reload and would let the wait below end at
    // once, so the present hangar is taken anew.
    hangar = HangarController::Instance();
    owner->OnSocialLogout();
    EXPECT_FALSE(SocialSettings::IsLoggedIn());
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return BackInTheHangarAfterTheReload(hangar); }, kFrames))
        << log.Text();
    const std::vector<gameserver::ReceivedRequest> received = clients.Server().Received();
    // Makes sure there are requests to look at; with none the loop would pass without checking
    // anything.
    ASSERT_GT(received.size(), from);
    for (std::size_t i = from; i < received.size(); ++i)
        EXPECT_EQ(received[i].body.find("vkontakte="), std::string::npos) << received[i].path;
}

}  // namespace
