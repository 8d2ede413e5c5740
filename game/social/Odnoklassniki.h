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
#include "game/social/PageHosted.h"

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
class Odnoklassniki : public OdnoklassnikiWebGLPlayerAPI, public HostedSocialService, public PageLaunchData {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    using Completion = std::function<void(const std::string& answer)>;

    engine::Ref<CallbackPool> callbackPool;

    std::string UserId() const { return AppParam("logged_user_id"); }
    std::string SessionKey() const { return AppParam("session_key"); }
    std::string AuthSig() const { return AppParam("auth_sig"); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The OK call-out; the action gets the reply as JSON text. The callback's id, -1 when none was free.
    int64_t CallByCallbackAndParams(const std::string& parameters, Completion action);
    void GetFriendsAppUsers() { PageLaunchData::GetFriendsAppUsers(callbackPool); }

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

    SocialPlatform Platform() const override { return SocialPlatform::Odnoklassniki; }
    std::string Uid() const override { return UserId(); }
    std::string AvatarUrl() const override { return ProfileValue("pic_1"); }
    SocialAuthParams GetAuthParams() const override;
    std::vector<std::string> GetFriendsAppUsersIds() const override { return FriendUids(); }
    void UpdateSocialActivity() override;

private:
    // One call a routine waits for; the reply as JSON text, empty when it did not come.
    engine::Routine Call(Parameters parameters, std::shared_ptr<std::string> reply, float pollSeconds = 0);
    void OnMessage(const std::string& operation, const std::string& text);
};

}  // namespace SocialNetworks
