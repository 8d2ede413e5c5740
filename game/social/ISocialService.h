#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Event.h"
#include "game/data/SocialPlatform.h"
#include "game/net/Secrets.h"

namespace engine {
class Texture2D;
}
namespace HV::Models {
class Player;
}
enum class AchievementId : int32_t;
class SocialNetworkGroup;

enum class SocialInitializationState : int32_t { Success = 0, Error = 1 };

constexpr auto EnumNameTable(SocialInitializationState) {
    using enum SocialInitializationState;
    return std::to_array<engine::EnumEntry<SocialInitializationState>>(
        {{Success, "Success"}, {Error, "Error"}});
}

enum class SocialNetworkIconType : int32_t { socialButton = 0, linkPanel = 1 };

constexpr auto EnumNameTable(SocialNetworkIconType) {
    using enum SocialNetworkIconType;
    return std::to_array<engine::EnumEntry<SocialNetworkIconType>>(
        {{socialButton, "socialButton"}, {linkPanel, "linkPanel"}});
}

// The fields that name the player to the game server, in their order.
using SocialAuthParams = std::vector<std::pair<std::string, std::string>>;

// What every social network adapter offers; the adapters raise their events on the main thread.
class ISocialService {
public:
    // Beside the network's user id: the network's access token, so the server can tell that the id is the
    // player's own and not one a client merely claims.
    static constexpr std::string_view AUTH_TOKEN_KEY = Http::socialTokenField;

    virtual ~ISocialService() = default;

    engine::Event<ISocialService*, SocialInitializationState> InitializationFinished;
    engine::Event<ISocialService*> LoginSucceed;
    engine::Event<> LoginFail;
    engine::Event<> LogoutSucceed;
    engine::Event<std::string> GroupJoined;
    engine::Event<> GroupJoinErrorOccured;

    virtual bool IsLoggedIn() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool CustomLinkAccountPageGroupItemPrefab() const = 0;
    virtual SocialPlatform Platform() const = 0;
    // The logged-in user; null before a login.
    virtual const HV::Models::Player* Player() const = 0;
    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual std::string Uid() const = 0;
    virtual std::string AvatarUrl() const = 0;
    virtual void InviteFriend() = 0;
    virtual SocialAuthParams GetAuthParams() const = 0;
    virtual void PostNewLevelToWall() = 0;
    virtual void Post(const std::string& text, engine::Texture2D* img) = 0;
    virtual void PostAchievement(AchievementId webAchievement, const std::string& text) = 0;
    virtual std::vector<std::string> GetFriendsAppUsersIds() const = 0;
    virtual void UpdateSocialActivity() = 0;
    virtual void JoinGroup(const std::string& id) = 0;
    // The network's game groups with the player's membership; null until they were read.
    virtual const std::vector<std::shared_ptr<SocialNetworkGroup>>* AllSocialGroups() const = 0;

    // An adapter's own fields: the user id under the network's key, then the token when there is one.
    static SocialAuthParams IdentityParams(SocialPlatform platform, std::string uid, std::string token);
};
