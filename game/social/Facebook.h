#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Script.h"
#include "game/social/ISocialService.h"
#include "game/social/Player.h"
#include "game/social/SocialNetworkGroup.h"

namespace Http {
class Response;
}
class EventInfo_SimpleEvent;

namespace SocialNetworks {

// What the Facebook adapters have in common: the linking page shows their groups with its own item.
class FacebookBase : public engine::Script, public ISocialService {
public:
    bool CustomLinkAccountPageGroupItemPrefab() const override { return true; }
};

// The social service of Facebook, over the network's client library: it re-asks for a login that lacks a
// permission it needs, tells whether the player likes the game's page, shares a picture the game server
// keeps, and asks the fuel bonus for invited friends.
class Facebook final : public FacebookBase {
public:
    static constexpr std::string_view LOG_PREFIX = "[Facebook] ";
    // The options' group map entry of the game's page.
    static constexpr std::string_view GROUP_KEY = "fb";
    static constexpr std::string_view UPLOAD_PATH = "/upload/fb";
    static constexpr std::string_view PAGE_ADDRESS = "https://www.facebook.com/";
    static constexpr int JPEG_QUALITY = 85;
    static constexpr std::array<std::string_view, 2> REQUIRED_PERMISSIONS{"public_profile", "email"};
    static constexpr std::array<std::string_view, 4> BUTTON_PERMISSIONS{"public_profile", "email",
                                                                        "user_friends", "user_likes"};

    bool IsLoggedIn() const override;
    bool IsInitialized() const override;
    SocialPlatform Platform() const override { return SocialPlatform::Facebook; }
    const HV::Models::Player* Player() const override { return player_ ? &*player_ : nullptr; }
    void Login() override;
    void Logout() override;
    std::string Uid() const override;
    std::string AvatarUrl() const override;
    void InviteFriend() override;
    SocialAuthParams GetAuthParams() const override;
    void PostNewLevelToWall() override {}
    void Post(const std::string& text, engine::Texture2D* img) override;
    void PostAchievement(AchievementId, const std::string&) override {}
    std::vector<std::string> GetFriendsAppUsersIds() const override;
    void UpdateSocialActivity() override;
    void JoinGroup(const std::string& id) override;
    const std::vector<std::shared_ptr<SocialNetworkGroup>>* AllSocialGroups() const override {
        return allSocialGroups_ ? &*allSocialGroups_ : nullptr;
    }

    void OnFacebookButtonClicked();
    // Whether the player likes the game's page; `completion` (when given) learns it.
    void CheckAppPage(std::function<void(bool isMember)> completion = {});
    bool IsAppPageOpened() const { return isAppPageOpened_; }

    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    void OnInitComplete();
    void LoginCallback();
    void OnServerDataReceived(EventInfo_SimpleEvent& info);
    void OnUploaded(Http::Response& response);
    void OnInviteAnswer(const std::string& error, const std::string& rawResult);

    bool isAppPageOpened_ = false;
    std::vector<std::string> requiredPermissions_{REQUIRED_PERMISSIONS.begin(), REQUIRED_PERMISSIONS.end()};
    std::optional<HV::Models::Player> player_;
    std::optional<std::vector<std::shared_ptr<SocialNetworkGroup>>> allSocialGroups_;
    bool pageCheckSubscribed_ = false;
    // The friends list the last GetFriendsAppUsersIds handed out, which its answer fills.
    std::shared_ptr<std::vector<std::string>> friends_ = std::make_shared<std::vector<std::string>>();
};

}  // namespace SocialNetworks
