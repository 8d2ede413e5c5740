#pragma once

#include "game/social/ISocialService.h"

// The service while no network is logged in: no identity, and whatever would reach the network leads to
// the account-linking page instead. It raises none of its events.
class SocialService : public ISocialService {
public:
    bool IsLoggedIn() const override { return false; }
    bool IsInitialized() const override { return false; }
    bool CustomLinkAccountPageGroupItemPrefab() const override { return false; }
    SocialPlatform Platform() const override { return SocialPlatform::Undefined; }
    const HV::Models::Player* Player() const override { return nullptr; }
    void Login() override {}
    void Logout() override {}
    std::string Uid() const override { return {}; }
    std::string AvatarUrl() const override { return {}; }
    void InviteFriend() override;
    SocialAuthParams GetAuthParams() const override { return {}; }
    void PostNewLevelToWall() override;
    void Post(const std::string& text, engine::Texture2D* img) override;
    void PostAchievement(AchievementId webAchievement, const std::string& text) override;
    std::vector<std::string> GetFriendsAppUsersIds() const override { return {}; }
    void UpdateSocialActivity() override {}
    void JoinGroup(const std::string&) override {}
    const std::vector<std::shared_ptr<SocialNetworkGroup>>* AllSocialGroups() const override {
        return nullptr;
    }
    void OpenSettingsSocialTab();
};
