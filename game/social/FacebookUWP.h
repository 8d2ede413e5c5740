#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/JsonFwd.h"
#include "game/data/Titles.h"
#include "game/social/PageHosted.h"

namespace SocialNetworks {

// The Facebook adapter of the Windows-store client. It is initialised from its first frame; the Windows
// Facebook library behind the login, the user and the friends is not part of this client, so those
// routines end at once and no login is reported by the adapter itself.
class FacebookUWP : public engine::Script, public HostedSocialService {
public:
    // The store application's package identifier of each title; nothing reads them here.
    static constexpr std::array<std::pair<Game, std::string_view>, 7> WinAppIDs{{
        {Game::Velmora, "S-1-15-2-1082301721-2049187352-3265510821-1203913470-2830487542-1541279066-3419865802"},
        {Game::GrimHammer, "S-1-15-2-2210498126-1553416932-1120985367-3412854106-2709563417-2031765412-1865032478"},
        {Game::SkyLancer, "S-1-15-2-3621854093-2284659117-1047382966-2904736158-1532098764-3318205479-2107436582"},
        {Game::DeepReign, "S-1-15-2-1395870264-3082461957-2760193548-1249685037-3957012846-1604287395-2815906347"},
        {Game::BeastQuarrels, "S-1-15-2-2748019365-1936502874-3504817296-2081746539-1359208467-2964175038-3170592864"},
        {Game::JollyGrove, "S-1-15-2-3017596428-2419863075-1862034957-3398521746-2705149683-1027836594-2594017368"},
        {Game::HoverLance, "S-1-15-2-1640283957-3216947508-2583710469-1975320846-3062819574-2398104675-1739586240"},
    }};
    static constexpr std::array<std::string_view, 3> requiredPermissions{"public_profile", "email", "user_friends"};

    // Answer records of the Graph calls.
    struct FBUserReturnObject {
        std::string First_name;
        std::string Last_name;
    };
    struct FBFriendReturnObject {
        std::string Name;
        std::string Id;
    };
    struct FBLikeReturnObject {
        std::string Name;
        std::string Id;
        std::string Created_Time;
    };
    // The game's Facebook page as the account-linking page lists it: a group the player has joined.
    struct AppPage {
        SocialPlatform platform = SocialPlatform::Facebook;
        std::string id;
        std::string name;
        std::string url;
        bool joined = true;
    };

    std::vector<std::string> friendUids;
    std::optional<AppPage> appPage;

    void Start() override;

    void OnInitComplete();
    engine::Routine Login(bool silently, std::function<void()> afterSuccess);
    engine::Routine CheckIfLoggedInWithCallback(std::function<void()> action);
    engine::Routine LogoutRoutine();
    void Initialize() {}
    engine::Routine LoginCallback();
    engine::Routine GetMyInfo();
    engine::Routine GetFriendsAppUsersIdsInternal();
    void CheckIfCanInitializeAppPage();
    void InitAppPage(EventInfo_SimpleEvent&);
    void InitAppPage();
    // The friend invitation's answer; null when it brought none.
    void FriendsInviteCallback(const core::JsonNode* result);
    void InviteSuccess();

    bool IsInitialized() const override { return true; }
    bool CustomLinkAccountPageGroupItemPrefab() const override { return true; }
    SocialPlatform Platform() const override { return SocialPlatform::Facebook; }
    void Login() override;
    void Logout() override;
    std::string Uid() const override { return {}; }
    std::string AvatarUrl() const override;
    SocialAuthParams GetAuthParams() const override;
    std::vector<std::string> GetFriendsAppUsersIds() const override { return friendUids; }
    // The stored list: none before the first frame.
    const std::vector<std::shared_ptr<SocialNetworkGroup>>* AllSocialGroups() const override;

private:
    std::optional<std::vector<std::shared_ptr<SocialNetworkGroup>>> groups_;
    bool appPageSubscribed_ = false;
};

}  // namespace SocialNetworks
