#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/object/InstanceSlot.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/scene/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/social/PageHosted.h"

class CallbackPool;

class VKWebGLPlayerAPI : public engine::Script {};

// The player's VK data.
struct VKData {
    std::string ViewerId{};
    std::string FirstName{};
    std::string LastName{};
    std::string Photo{};
    std::string _formatNameCache{};

    // First and last name, cut to 17 characters and "..." beyond 20; computed once.
    const std::string& FormatName();
};

// The adapter of a client hosted in a VK page: the launch parameters come in the page's address, and the
// VK API is called through the page's script.
class VKManager : public VKWebGLPlayerAPI, public HostedSocialService {
public:
    // The VK access rights to friends, photos and the wall.
    static constexpr int32_t NEEDED_PERMISSIONS = 2 + 4 + 8192;

    struct State {
        std::shared_ptr<VKData> MyData;
    };
    static constexpr auto MyData = engine::LiveField{&State::MyData};
    static constexpr engine::InstanceSlot<VKManager> Instance{};

    using ApiAction = std::function<void(const std::string& answer)>;

    engine::Ref<CallbackPool> callbackPool;
    std::string Protocol;
    std::map<std::string, std::string> url_vars;
    std::vector<std::string> friends_app_users;
    std::string uploadUrl;
    std::string uploadResponse;
    std::string photoJson;

    // A missing launch parameter reads as empty.
    std::string UserId() const { return UrlVar("viewer_id"); }
    std::string API_id() const { return UrlVar("api_id"); }
    std::string AuthKey() const { return UrlVar("auth_key"); }
    std::string AccessToken() const { return UrlVar("access_token"); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Calls the VK API method through the page; the action gets the reply as JSON text. The callback's id.
    int64_t VKApiCall(const std::string& method, const core::JsonNode& parameters, ApiAction action);
    void FriendInviteCallback();
    void GetUrlVars();

    engine::Routine Init();
    engine::Routine GetFriendsList();
    engine::Routine GetUserInfo(std::string id, std::function<void(std::shared_ptr<VKData>)> completion);
    engine::Routine GetFriendsAppUsersCount(std::function<void(int)> completion);
    engine::Routine CheckPermissions(int32_t needed, std::function<void(bool)> completion);
    engine::Routine CheckGroupMembership(std::function<void(bool)> completion);
    engine::Routine GetPhotoUploadUrl();
    engine::Routine Upload(const engine::Texture2D* picture);
    engine::Routine CommitUpload();
    engine::Routine UploadImage(const engine::Texture2D* picture, std::function<void(const std::string&)> success,
                                std::function<void(const std::string&)> failure);
    engine::Routine PostToWall(std::string text, const engine::Texture2D* picture);

    SocialPlatform Platform() const override { return SocialPlatform::Vkontakte; }
    std::string Uid() const override { return UserId(); }
    std::string AvatarUrl() const override;
    SocialAuthParams GetAuthParams() const override;
    void Post(const std::string& text, engine::Texture2D* img) override;
    std::vector<std::string> GetFriendsAppUsersIds() const override { return friends_app_users; }

private:
    std::string UrlVar(const std::string& key) const;
    // One API call a routine waits for; the reply as JSON text, empty when it did not come.
    engine::Routine Call(std::string method, core::JsonNode parameters, std::shared_ptr<std::string> reply,
                         float pollSeconds = 0);
    void OnActiveSceneChanged(engine::Scene*, engine::Scene*);

    engine::Connection sceneChanged_;
};
