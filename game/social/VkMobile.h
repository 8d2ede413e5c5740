#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/social/ISocialService.h"
#include "game/social/Player.h"
#include "game/social/SocialNetworkGroup.h"

// One VK user.
struct VkUser {
    std::string Id;
    std::string FirstName;
    std::string LastName;
    // The 50-pixel photo.
    std::string AvatarUrl;
};

// The configured VK ids, read from the resource "VkSettings" on first use (the defaults without it).
struct VkSettings {
    std::string mobileAppId = "0";
    std::string gameGroupId = "0";
    std::string vkGamingGroupId = "70002";
    std::string winPhoneProductId = "7c1d3f52-0b6e-4c59-9a1e-2f4d8b6a9e01";

    static VkSettings& Instance();
    void SetMobileAppId(const std::string& value) { Set(mobileAppId, value); }
    void SetGameGroupId(const std::string& value) { Set(gameGroupId, value); }
    void SetVkGamingGroupId(const std::string& value) { Set(vkGamingGroupId, value); }

private:
    static void Set(std::string& field, const std::string& value) {
        if (field != value)
            field = value;
    }
};

// The VK network on the device: logins through VK's Android layer, the user's data from VK's REST API.
class VkMobile : public engine::Script, public ISocialService {
public:
    // Where VK's pages are: a group's page is this followed by its screen name, an application's by "app" and
    // its id.
    static constexpr std::string_view SITE = "https://vk.example/";

    bool IsLoggedIn() const override;
    bool IsInitialized() const override;
    bool CustomLinkAccountPageGroupItemPrefab() const override { return false; }
    SocialPlatform Platform() const override { return SocialPlatform::Vkontakte; }
    const HV::Models::Player* Player() const override { return player_ ? &*player_ : nullptr; }
    void Login() override;
    void Logout() override;
    std::string Uid() const override { return me_ ? me_->Id : std::string(); }
    std::string AvatarUrl() const override { return me_ ? me_->AvatarUrl : std::string(); }
    void InviteFriend() override;
    SocialAuthParams GetAuthParams() const override;
    void PostNewLevelToWall() override;
    void Post(const std::string& text, engine::Texture2D* img) override;
    void PostAchievement(AchievementId webAchievement, const std::string& text) override;
    std::vector<std::string> GetFriendsAppUsersIds() const override;
    void UpdateSocialActivity() override;
    void JoinGroup(const std::string& id) override;
    const std::vector<std::shared_ptr<SocialNetworkGroup>>* AllSocialGroups() const override {
        return allSocialGroups_ ? &*allSocialGroups_ : nullptr;
    }

    // The friends VK offers for an invitation, as the latest login read them.
    static const std::vector<VkUser>& FriendsToInvite();
    const std::optional<VkUser>& Me() const { return me_; }
    const std::vector<VkUser>& FriendsAppUsers() const { return friends_app_users_; }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoginRoutine();
    engine::Routine JoinRoutine(std::string id);
    void OnLoginSucceed();
    void OnLoginFail();
    void OnLogoutSucceed();
    void OnInitializationFinished();
    // The attachment every share carries: the title's name and the application's page.
    static std::string AttachmentText();
    static std::string AttachmentLink();

    std::optional<VkUser> me_;
    std::vector<VkUser> friends_app_users_;
    std::optional<HV::Models::Player> player_;
    std::optional<std::vector<std::shared_ptr<SocialNetworkGroup>>> allSocialGroups_;
    std::vector<engine::Connection> sdkEvents_;
};
