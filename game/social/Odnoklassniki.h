#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/json/Json.h"
#include "game/social/ISocialService.h"

class CallbackPool;

// The page's messages that only go to the console.
class OdnoklassnikiWebGLPlayerAPI : public engine::Script {
public:
    virtual void APIMethodCallback(const std::string& text);
    virtual void JSMethodCallback(const std::string& text);
    void PublishCallback(const std::string& text);
    // Keys and values are escaped as JSON texts, so a value cannot change the call it is part of.
    static std::string StringDictionaryToJSON(const std::vector<std::pair<std::string, std::string>>& map);
};

namespace SocialNetworks {

// The adapter of a client hosted in an OK page: the page hands it the launch parameters, the profile and the
// friends, and calls the OK API for it.
class Odnoklassniki : public OdnoklassnikiWebGLPlayerAPI, public ISocialService {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    using Completion = std::function<void(const std::string& answer)>;

    engine::Ref<CallbackPool> callbackPool;
    core::JsonNode app_params = core::JsonNode::object();
    core::JsonNode profile_info = core::JsonNode::object();
    core::JsonNode friends = core::JsonNode::array();
    bool app_parameters_loaded = false;
    bool profile_loaded = false;
    bool friends_loaded = false;

    std::string UserId() const { return AppParam("logged_user_id"); }
    std::string SessionKey() const { return AppParam("session_key"); }
    std::string AuthSig() const { return AppParam("auth_sig"); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The OK call-out; the action gets the reply as JSON text. The callback's id, -1 when none was free.
    int64_t CallByCallbackAndParams(const std::string& parameters, Completion action);
    void GetAppParameters();
    void GetProfileInfo();
    void GetFriendsAppUsers();

    void GetAppParametersCallback(const std::string& text);
    void GetProfileInfoCallback(const std::string& text);
    void FriendInviteCallback(const std::string& text);
    void APIMethodCallback(const std::string& text) override;
    void JSMethodCallback(const std::string& text) override;

    engine::Routine Init();
    engine::Routine GetUserInfo(std::vector<std::string> uids, std::vector<std::string> fields,
                                std::function<void(const core::JsonNode& data, bool success)> completion);
    engine::Routine UploadImage(const engine::Texture2D* picture, std::function<void(const std::string&)> success,
                                std::function<void(const std::string&)> failure);
    engine::Routine CheckGroupMembership(std::function<void(bool)> completion);
    engine::Routine updateSocialActivity();
    void CheckPermission() {}
    // The token of the last photo of the upload host's answer; empty when that one has none.
    static std::string PhotoToken(const std::string& response);

    bool IsLoggedIn() const override { return false; }
    bool IsInitialized() const override { return false; }
    bool CustomLinkAccountPageGroupItemPrefab() const override { return false; }
    SocialPlatform Platform() const override { return SocialPlatform::Odnoklassniki; }
    const HV::Models::Player* Player() const override { return nullptr; }
    void Login() override {}
    void Logout() override {}
    std::string Uid() const override { return UserId(); }
    std::string AvatarUrl() const override;
    void InviteFriend() override {}
    SocialAuthParams GetAuthParams() const override;
    void PostNewLevelToWall() override {}
    void Post(const std::string&, engine::Texture2D*) override {}
    void PostAchievement(AchievementId, const std::string&) override {}
    std::vector<std::string> GetFriendsAppUsersIds() const override;
    void UpdateSocialActivity() override;
    void JoinGroup(const std::string&) override {}
    const std::vector<std::shared_ptr<SocialNetworkGroup>>* AllSocialGroups() const override;

private:
    std::string AppParam(const char* key) const;
    // One call a routine waits for; the reply as JSON text, empty when it did not come.
    engine::Routine Call(Parameters parameters, std::shared_ptr<std::string> reply, float pollSeconds = 0);
    void OnMessage(const std::string& operation, const std::string& text);

    mutable std::vector<std::shared_ptr<SocialNetworkGroup>> noGroups_;
};

}  // namespace SocialNetworks
