#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/json/Json.h"
#include "game/social/PageHosted.h"

class Callback;
class CallbackPool;

// The adapter of a client hosted in a Mail.Ru page: the page hands it the launch parameters, the profile
// and the friends, and posts pictures to the player's stream for it.
class Moimir : public engine::Script, public HostedSocialService, public PageLaunchData {
public:
    using Answer = std::function<void(const core::JsonNode& answer)>;
    using EventAction = std::function<void(const core::JsonNode& event, ::Callback& callback)>;
    using Outcome = std::function<void(const std::string& text)>;

    engine::Ref<CallbackPool> callbackPool;

    std::string UserId() const { return AppParam("vid"); }
    std::string SessionKey() const { return AppParam("session_key"); }
    std::string AuthSig() const { return AppParam("sig"); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A call answered once; the callback's id, -1 when none was free.
    int64_t callByCallbackAndParams(const std::string& function, Answer action, const core::JsonNode& parameters);
    // Starts a page operation whose events of the kind `event` each reach the action.
    int64_t callMailruByObjectMailruListenerAndCallback(const std::string& function, const core::JsonNode& parameters,
                                                        const std::string& event, EventAction action);
    void InstallEventListener(const std::string& event, const std::string& operation);
    void GetFriendsAppUsers() { PageLaunchData::GetFriendsAppUsers(callbackPool); }

    void GetAppParametersCallback(const std::string& text);
    void GetProfileInfoCallback(const std::string& text);
    void FriendInvitationCallback(const std::string& text);

    engine::Routine Init();
    // Ends when the page has told the outcome, or its wait has ended.
    engine::Routine UploadImage(const engine::Texture2D* picture, Outcome success, Outcome failure);

    SocialPlatform Platform() const override { return SocialPlatform::Mail; }
    // Not available on this network: each fails with a not-implemented error.
    void Login() override;
    void Logout() override;
    void JoinGroup(const std::string& id) override;
    std::string Uid() const override { return UserId(); }
    std::string AvatarUrl() const override { return ProfileValue("pic_small"); }
    SocialAuthParams GetAuthParams() const override;
    void Post(const std::string& text, engine::Texture2D* img) override;
    std::vector<std::string> GetFriendsAppUsersIds() const override { return FriendUids(); }

private:
    void OnMessage(const std::string& operation, const std::string& text);
    engine::Routine PostRoutine(std::string text, const engine::Texture2D* picture);
    void StreamPost(const std::string& text, const std::string& imageUrl);
};
