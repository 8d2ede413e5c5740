#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/social/ISocialService.h"

namespace engine {
class Script;
class Texture2D;
}  // namespace engine
class CallbackPool;

// What the adapters of a client hosted in a network's page share.
namespace PageHosted {

// The text of a JSON value as the page means it: a text as itself, any other value as JSON.
std::string Text(const core::JsonNode& value);

// The page's answer text as a document; one that is no JSON, or none, reads as empty.
JsonPrefs Answer(const std::string& text);

// Posts the picture, JPEG in Base64 in "image", to the game server's `path`, with "uploadUrl" when given.
// `done` gets whether the request succeeded and the answer's text; `owner`'s death drops it.
void PostPicture(engine::Script* owner, const char* path, const std::optional<std::string>& uploadUrl,
                 const engine::Texture2D* picture, std::function<void(bool success, const std::string& text)> done);

// A page's invitation bonus answer on the page console: the fuel a paid bonus gave.
void TellFuelOnConsole(bool success);

}  // namespace PageHosted

// What a page-hosted adapter is while its page serves no login: never logged in, no player, no groups (a
// new empty list on each read), and what the page cannot serve does nothing.
class HostedSocialService : public ISocialService {
public:
    bool IsLoggedIn() const override { return false; }
    bool IsInitialized() const override { return false; }
    bool CustomLinkAccountPageGroupItemPrefab() const override { return false; }
    const HV::Models::Player* Player() const override { return nullptr; }
    void Login() override {}
    void Logout() override {}
    void InviteFriend() override {}
    void PostNewLevelToWall() override {}
    void Post(const std::string&, engine::Texture2D*) override {}
    void PostAchievement(AchievementId, const std::string&) override {}
    void UpdateSocialActivity() override {}
    void JoinGroup(const std::string&) override {}
    const std::vector<std::shared_ptr<SocialNetworkGroup>>* AllSocialGroups() const override;

private:
    mutable std::vector<std::shared_ptr<SocialNetworkGroup>> noGroups_;
};

// The launch data an OK or Mail.Ru page hands its adapter: the launch parameters and the profile by
// message, the friends who use the game as the answer to a call.
class PageLaunchData {
public:
    core::JsonNode app_params = core::JsonNode::object();
    core::JsonNode profile_info = core::JsonNode::object();
    core::JsonNode friends = core::JsonNode::array();
    bool app_parameters_loaded = false;
    bool profile_loaded = false;
    bool friends_loaded = false;

    // A launch parameter or profile value as text; empty when absent.
    std::string AppParam(const char* key) const { return Member(app_params, key); }
    std::string ProfileValue(const char* key) const { return Member(profile_info, key); }
    void GetAppParameters();
    void GetProfileInfo();
    // Clears friends_loaded and asks the page; its answer keeps the entries that carry a "uid".
    void GetFriendsAppUsers(CallbackPool* pool);
    // The "uid" of each friend.
    std::vector<std::string> FriendUids() const;
    // Keeps the launch parameters of the page's message; an answer that is no object leaves none.
    void TakeAppParameters(const std::string& text);
    // Asks the page for the launch parameters and the profile, then, once both came, for the friends;
    // `ready` is set when all three came before their waits ended.
    engine::Routine Launch(engine::Ref<CallbackPool> pool, std::shared_ptr<bool> ready,
                           float launchPollSeconds = 0);

private:
    static std::string Member(const core::JsonNode& object, const char* key);

    // Gone with the adapter, so a late answer touches nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
