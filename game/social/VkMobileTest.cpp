#include "game/social/VkMobile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/sdk/SocialHosts.h"
#include "engine/sdk/VkAndroid.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "game/core/json/Json.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameDataOptions.h"
#include "game/social/CallbackProcessor.h"
#include "game/social/FriendInvitation.h"
#include "game/social/SocialSettings.h"
#include "game/ui/GUIPager.h"
#include "tools/socialserver/SocialServer.h"

namespace {

using engine::sdk::VkAndroid;
using socialserver::Network;

// What the adapter told its listeners, and on which thread.
struct Heard {
    int logins = 0;
    int failures = 0;
    int logouts = 0;
    std::vector<std::string> joined;
    int joinErrors = 0;
    bool offMainThread = false;
};

// The VK adapter on the owner's object of a device of its own, over VK's Android layer and the networks'
// stand-in service.
class VkMobileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        engine::sdk::SocialHosts::SetService(server.Url());
        VkSettings::Instance().SetGameGroupId("70001");
        VkSettings::Instance().SetVkGamingGroupId("70002");
        owner = engine::GameObject::Create("SocialSettings");
        owner->AddComponent<CallbackProcessor>();
    }
    void TearDown() override { VkAndroid::ResetForTests(); }

    VkMobile* Add() {
        VkMobile* vk = owner->AddComponent<VkMobile>();
        const std::thread::id main = std::this_thread::get_id();
        vk->LoginSucceed += [this, main](ISocialService*) {
            ++heard.logins;
            heard.offMainThread = heard.offMainThread || std::this_thread::get_id() != main;
        };
        vk->LoginFail += [this, main] {
            ++heard.failures;
            heard.offMainThread = heard.offMainThread || std::this_thread::get_id() != main;
        };
        vk->LogoutSucceed += [this] { ++heard.logouts; };
        vk->GroupJoined += [this](const std::string& id) { heard.joined.push_back(id); };
        vk->GroupJoinErrorOccured += [this] { ++heard.joinErrors; };
        return vk;
    }
    VkAndroid::AccessToken Token(const std::string& user) {
        const socialserver::Grant grant = server.Network().Issue(Network::Vk, user).value();
        return {grant.accessToken, grant.userId};
    }
    bool TickUntil(const std::function<bool()>& done, int frames = 600) { return t.TickUntil(done, frames); }
    static std::vector<std::string> Ids(const std::vector<VkUser>& users) {
        std::vector<std::string> ids;
        for (const VkUser& user : users)
            ids.push_back(user.Id);
        return ids;
    }

    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    socialserver::SocialServer server;
    engine::GameObject* owner = nullptr;
    Heard heard;
};

// A login VK kept on the device: the routine reads the user, the friends who play, those to invite and the
// game's groups, and names the user to the game server with the token the layer holds.
TEST_F(VkMobileTest, AStoredLoginReadsTheUserFriendsAndGroupsAndNamesTheUserWithItsToken) {
    const VkAndroid::AccessToken token = Token("1001");
    VkAndroid::SetStoredLogin(token);
    VkMobile* vk = Add();
    ASSERT_TRUE(TickUntil([&] { return heard.logins + heard.failures > 0; })) << log.Text();
    ASSERT_EQ(heard.logins, 1) << log.Text();
    EXPECT_FALSE(heard.offMainThread);

    ASSERT_NE(vk->Player(), nullptr);
    EXPECT_EQ(vk->Player()->Social()->Uid(), "1001");
    EXPECT_EQ(vk->Player()->Social()->FirstName, "Lena");
    EXPECT_EQ(vk->Uid(), "1001");
    EXPECT_EQ(vk->AvatarUrl(), server.Url() + "/avatars/vk/1001.png");
    EXPECT_EQ(vk->GetFriendsAppUsersIds(), (std::vector<std::string>{"1002", "1004", "1001"}))
        << "own id last";
    EXPECT_EQ(Ids(VkMobile::FriendsToInvite()), std::vector<std::string>{"1003"});
    EXPECT_EQ(vk->GetAuthParams(),
              (SocialAuthParams{{"vkontakte", "1001"},
                                {std::string(ISocialService::AUTH_TOKEN_KEY), token.accessToken}}));

    ASSERT_NE(vk->AllSocialGroups(), nullptr);
    ASSERT_EQ(vk->AllSocialGroups()->size(), 2u);
    const SocialNetworkGroup& game = *vk->AllSocialGroups()->at(0);
    EXPECT_EQ(game.Info().ToString(),
              "SocialNetworkGroupInfo: {platform:Vkontakte; id:70001; name:Deep Reign; "
              "url:https://vk.example/deepreign}");
    EXPECT_FALSE(game.IsMember());
    EXPECT_TRUE(vk->AllSocialGroups()->at(1)->IsMember());
    EXPECT_EQ(vk->AllSocialGroups()->at(1)->SocialService(), vk);
    EXPECT_TRUE(log.Contains("[VKMobile] logged in to VK as Lena Marsh (id 1001), 2 friends play, 2 groups"))
        << log.Text();

    const std::vector<VkAndroid::Call> calls = VkAndroid::Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().method, "initialize");
    EXPECT_EQ(calls.front().arguments, std::vector<std::string>{VkSettings::Instance().mobileAppId});
}

// Inviting opens the page with the friends VK offers; a tap on one sends VK's application request to that
// friend, and OK empties the list and goes back.
TEST_F(VkMobileTest, AnInvitationListsTheFriendsToInviteAndATapAsksVkToInviteThatFriend) {
    VkAndroid::SetStoredLogin(Token("1001"));
    VkMobile* vk = Add();
    ASSERT_TRUE(TickUntil([&] { return heard.logins > 0; })) << log.Text();

    auto* pagerObject = engine::GameObject::Create("Pager");
    pagerObject->SetActive(false);
    auto* pager = pagerObject->AddComponent<GUIPager>();
    engine::GameObject* pageObject = engine::GameObject::Create(FriendInviteListController::PAGE_NAME);
    pageObject->SetActive(false);
    for (const char* name : {"MainMenu", FriendInviteListController::PAGE_NAME}) {
        GUIPager::Page entry;
        entry.name = name;
        entry.objects.emplace_back(name == std::string("MainMenu") ? engine::GameObject::Create(name)
                                                                   : pageObject);
        // As the hangar's pager holds it: woken at the load, so that the adapter finds it before it opens.
        entry.awakeOnLoad = name != std::string("MainMenu");
        pager->pages.push_back(entry);
    }
    auto* page = pageObject->AddComponent<FriendInviteListController>();
    auto* area =
        engine::GameObject::Create("Area", pageObject->transform())->AddComponent<engine::ui::ScrollArea>();
    area->SetVisibleAreaLength(300);
    auto* column = engine::GameObject::Create("List", area->transform())->AddComponent<FriendToInviteList>();
    const std::unique_ptr<engine::Template> item = engine::Template::Parse("Friend", R"({"name": "Friend",
        "components": [{"type": "FriendToInvite", "fields": {"Name": "Friend/name", "layout": "Friend"}},
                       {"type": "Layout", "fields": {"boundsMin": [-200, -40], "boundsMax": [200, 40]}},
                       {"type": "Button"}],
        "children": [{"name": "name", "components": [{"type": "Label"}]}]})");
    column->FriendPrefab = item.get();
    column->ScrollableArea = area;
    column->startOffset = 10;
    page->FriendsToInvite = column;
    pagerObject->SetActive(true);
    GUIPager::SetActivePage("MainMenu", true, -1);
    t.Tick();

    vk->InviteFriend();
    t.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), FriendInviteListController::PAGE_NAME);
    ASSERT_EQ(column->List().size(), 1u);
    FriendToInvite* friendItem = column->List()[0].get();
    EXPECT_EQ(friendItem->Friend().Id, "1003");
    EXPECT_EQ(friendItem->Name->text(), friendItem->Friend().FirstName + " " + friendItem->Friend().LastName);
    EXPECT_EQ(friendItem->transform()->localPosition().y, -10);
    EXPECT_EQ(area->ContentLength(), 10 + 80 + 8);

    vk->InviteFriend();
    EXPECT_EQ(column->List().size(), 1u) << "filled afresh, not added to";
    friendItem = column->List()[0].get();
    friendItem->gameObject()->GetComponent<engine::ui::Button>()->Click();
    const std::vector<VkAndroid::Call> calls = VkAndroid::Calls();
    const auto request = std::find_if(calls.begin(), calls.end(), [](const VkAndroid::Call& call) {
        return std::find(call.arguments.begin(), call.arguments.end(), "apps.sendRequest") !=
               call.arguments.end();
    });
    ASSERT_NE(request, calls.end()) << "the tap asks VK to send the application request";
    EXPECT_NE(std::find(request->arguments.begin(), request->arguments.end(), "user_id=1003"),
              request->arguments.end());

    page->OnOkClick();
    t.Tick();
    EXPECT_TRUE(column->List().empty());
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
}

// The interactive login: the layer answers on a thread of its own after a delay; the adapter hears it on the
// main thread, a grant as a login, a refusal as a failure.
TEST_F(VkMobileTest, TheLayersAnswerFromItsOwnThreadReachesTheAdapterOnTheMainThread) {
    VkMobile* vk = Add();
    t.Tick();
    EXPECT_EQ(heard.logins + heard.failures, 0) << "no stored login: nothing happens by itself";

    VkAndroid::SetLoginScript({.grants = false, .delay = std::chrono::milliseconds(30)});
    vk->Login();
    ASSERT_TRUE(VkAndroid::WaitForReports());
    ASSERT_TRUE(TickUntil([&] { return heard.failures > 0; }));
    EXPECT_EQ(heard.logins, 0);
    EXPECT_EQ(vk->Player(), nullptr);

    VkAndroid::SetLoginScript(
        {.grants = true, .account = Token("1002"), .delay = std::chrono::milliseconds(30)});
    vk->Login();
    ASSERT_TRUE(VkAndroid::WaitForReports());
    ASSERT_TRUE(TickUntil([&] { return heard.logins > 0; })) << log.Text();
    EXPECT_FALSE(heard.offMainThread);
    EXPECT_EQ(vk->Uid(), "1002");
    const std::vector<VkAndroid::Call> calls = VkAndroid::Calls();
    const auto login =
        std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.method == "login"; });
    ASSERT_NE(login, calls.end());
    EXPECT_EQ(login->arguments,
              (std::vector<std::string>{"notifications", "friends", "photos", "wall", "groups", "offline"}));
}

// A second login in one run lists the second user's friends only, and a login VK gives no own user for is a
// failure that names no one.
TEST_F(VkMobileTest, EachLoginListsItsOwnFriendsAndALoginWithoutItsUserFails) {
    VkAndroid::SetStoredLogin(Token("1001"));
    VkMobile* vk = Add();
    ASSERT_TRUE(TickUntil([&] { return heard.logins > 0; })) << log.Text();

    VkAndroid::SetLoginScript({.grants = true, .account = Token("1002")});
    vk->Login();
    ASSERT_TRUE(VkAndroid::WaitForReports());
    ASSERT_TRUE(TickUntil([&] { return heard.logins > 1; })) << log.Text();
    EXPECT_EQ(vk->GetFriendsAppUsersIds(), (std::vector<std::string>{"1001", "1004", "1002"}));

    // A token the service does not know: VK answers every call with an error.
    VkAndroid::SetLoginScript({.grants = true, .account = {"forged", "1003"}});
    vk->Login();
    ASSERT_TRUE(VkAndroid::WaitForReports());
    ASSERT_TRUE(TickUntil([&] { return heard.failures > 0; })) << log.Text();
    EXPECT_EQ(heard.logins, 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[VKMobile] me is null")) << log.Text();
    EXPECT_EQ(vk->Uid(), "");
    EXPECT_TRUE(vk->GetAuthParams().empty()) << "no identity without the user";
}

// A call that cannot reach VK is sent five times a second apart, then given up; the login fails.
TEST_F(VkMobileTest, ARestCallThatCannotConnectIsTriedFiveTimesThenGivenUp) {
    engine::sdk::SocialHosts::SetService("http://127.0.0.1:1");
    VkAndroid::SetStoredLogin({"token", "1001"});
    Add();
    ASSERT_TRUE(TickUntil([&] { return heard.failures > 0; }, 2000)) << log.Text();
    int errors = 0;
    for (const auto& line : log.Lines())
        errors += line.message.starts_with("VkRequest error: ") ? 1 : 0;
    EXPECT_EQ(errors, 5);
    EXPECT_EQ(heard.logins, 0);
}

// Joining answers by the reply; logging out is heard twice, as the layer and the adapter both report it.
TEST_F(VkMobileTest, JoiningAGroupAnswersByTheReplyAndALogoutIsReportedTwice) {
    VkAndroid::SetStoredLogin(Token("1001"));
    VkMobile* vk = Add();
    ASSERT_TRUE(TickUntil([&] { return heard.logins > 0; })) << log.Text();
    vk->JoinGroup("70001");
    vk->JoinGroup("99");
    ASSERT_TRUE(TickUntil([&] { return heard.joined.size() + heard.joinErrors >= 2; })) << log.Text();
    EXPECT_EQ(heard.joined, std::vector<std::string>{"70001"});
    EXPECT_EQ(heard.joinErrors, 1);

    vk->Logout();
    EXPECT_EQ(heard.logouts, 2);
    EXPECT_FALSE(vk->IsLoggedIn());
}

// A post carries the picture as PNG in Base64 and the attachment of the game's page; a level without its
// photo in the options posts nothing.
TEST_F(VkMobileTest, APostCarriesThePictureAsPngAndTheGamesPage) {
    VkMobile* vk = Add();
    std::unique_ptr<engine::Texture2D> shot =
        engine::Texture2D::Create(3, 2, engine::TextureFormat::RGBA32, false);
    shot->SetPixel(0, 1, engine::Color(1, 0, 0, 1));
    vk->Post("my battle", shot.get());
    const VkAndroid::Call share = VkAndroid::Calls().back();
    ASSERT_EQ(share.method, "ShowShareDialog");
    ASSERT_EQ(share.arguments.size(), 5u);
    EXPECT_EQ(share.arguments[0], "my battle");
    const std::optional<std::string> png = MiscTools::Base64Decode(share.arguments[1]);
    ASSERT_TRUE(png.has_value());
    const std::unique_ptr<engine::Texture2D> read = engine::Texture2D::FromPng("shot", *png);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->width(), 3);
    EXPECT_EQ(read->GetPixel(0, 1).r, 1.0F) << "the top-left pixel stays at the top left";
    EXPECT_EQ(read->GetPixel(1, 1).r, 0.0F);
    EXPECT_EQ(share.arguments[3], "TideBastion");
    EXPECT_EQ(share.arguments[4], "https://vk.example/app" + VkSettings::Instance().mobileAppId);

    const std::size_t before = VkAndroid::Calls().size();
    vk->PostNewLevelToWall();
    EXPECT_EQ(VkAndroid::Calls().size(), before) << "no options: no photo for the level";

    // An achievement without its photo in the options: the failure is logged, no dialog opens.
    SocialSettings::achievementName = [](AchievementId) { return std::string("admiral"); };
    vk->PostAchievement(AchievementId{}, "an admiral");
    EXPECT_EQ(VkAndroid::Calls().size(), before);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1) << log.Text();
    GameDataOptions::vkImagesAchievements = core::JsonNode::parse(R"({"admiral": "photo-1_1002"})");
    vk->PostAchievement(AchievementId{}, "an admiral");
    ASSERT_EQ(VkAndroid::Calls().size(), before + 1);
    EXPECT_EQ(VkAndroid::Calls().back().arguments[2], "photo-1_1002");
    SocialSettings::achievementName = nullptr;
}

}  // namespace
