#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/sdk/OkSdk.h"
#include "game/social/ISocialService.h"
#include "game/social/Player.h"
#include "game/social/SocialNetworkGroup.h"

namespace engine {
class GameObject;
}

namespace SocialNetworks {

// The configured OK ids, read from the resource "OkSettings" on first use (the defaults without it).
struct OdnoklassnikiSettings {
    std::string gameGroupId = "0";
    // A post's picture is at this, the photo id and ".png".
    std::string baseUrlForPostImages = "0";

    static OdnoklassnikiSettings& Instance();
    void SetGameGroupId(const std::string& value) {
        if (gameGroupId != value)
            gameGroupId = value;
    }
    void SetBaseUrlForPostImages(const std::string& value) {
        if (baseUrlForPostImages != value)
            baseUrlForPostImages = value;
    }
};

// The OK network on the device, through OK's client library.
class OkMobile : public engine::Script, public ISocialService {
public:
    // OK's pages: a group's is this followed by its short name, the game's by "game/" and the application id.
    static constexpr std::string_view SITE = "https://ok.example/";
    // The first wait after a failed token refresh, and the longest; each failure doubles it.
    static constexpr double FIRST_REFRESH_BACKOFF_SECONDS = 5;
    static constexpr double MAX_REFRESH_BACKOFF_SECONDS = 300;

    bool IsLoggedIn() const override;
    bool IsInitialized() const override;
    bool CustomLinkAccountPageGroupItemPrefab() const override { return false; }
    SocialPlatform Platform() const override { return SocialPlatform::Odnoklassniki; }
    const HV::Models::Player* Player() const override { return player_ ? &*player_ : nullptr; }
    void Login() override;
    void Logout() override;
    std::string Uid() const override { return me_ ? me_->uid : std::string(); }
    std::string AvatarUrl() const override { return me_ ? me_->pic1 : std::string(); }
    void InviteFriend() override;
    SocialAuthParams GetAuthParams() const override;
    void PostNewLevelToWall() override;
    void Post(const std::string& text, engine::Texture2D* img) override;
    void PostAchievement(AchievementId webAchievement, const std::string& text) override;
    std::vector<std::string> GetFriendsAppUsersIds() const override { return friendsAppUsers_; }
    void UpdateSocialActivity() override;
    void JoinGroup(const std::string& id) override;
    const std::vector<std::shared_ptr<SocialNetworkGroup>>* AllSocialGroups() const override {
        return &allSocialGroups_;
    }

    void ShowShareDialog(const std::string& text, const std::string& photoId);
    bool HasValuableAccessPermission() const { return hasValuableAccessPermission_; }
    bool IsTokenRefreshing() const { return isTokenRefreshing_; }
    // A status of the user in a group that counts as membership.
    static bool IsMemberStatus(const std::string& status);

    void Start() override;
    void Update() override;

private:
    engine::Routine LoginRoutine();
    void RefreshToken();
    // A dialog draws on a surface of its own while the interface takes no input.
    void OpenDialog(const std::function<void(engine::sdk::OkSdk::Done, std::function<void()>)>& open);
    static double Now();

    std::optional<engine::sdk::OkSdk::User> me_;
    bool isLoggedIn_ = false;
    std::vector<std::string> friendsAppUsers_;
    std::optional<HV::Models::Player> player_;
    bool isTokenRefreshing_ = false;
    bool hasValuableAccessPermission_ = false;
    bool hasPhotoContentPermission_ = false;
    std::vector<std::shared_ptr<SocialNetworkGroup>> allSocialGroups_;
    // No refresh starts before this time of the server's clock after a failed one.
    double nextRefreshAt_ = 0;
    double refreshBackoff_ = FIRST_REFRESH_BACKOFF_SECONDS;
};

}  // namespace SocialNetworks
