/*
 * Gives tests a scriptable network adapter. Requests such as a login or a wall post are only
 * counted or stored, while the Report methods set the adapter's state and then raise the event a
 * real network would raise. Whoever subscribed to those events therefore reads the new state
 * through the getters during the call.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Script.h"
#include "game/data/SocialPlatform.h"
#include "game/social/Player.h"
#include "game/social/SocialNetworkGroup.h"
#include "game/social/SocialService.h"

namespace social::testing {

// A network adapter that counts what is asked of it and reports what the test makes it report.
class FakeNetwork : public engine::Script, public SocialService {
public:
    SocialPlatform platform = SocialPlatform::Vkontakte;
    bool initialized = false;
    bool loggedIn = false;
    std::string uid = "4242";
    std::string token = "vk-token-4242";
    int socialActivityChecks = 0;
    int logins = 0;
    int logouts = 0;
    std::vector<std::string> joins;
    // The texts posted, each marked " +picture" when a picture went with it.
    std::vector<std::string> posts;
    std::optional<HV::Models::Player> player;
    std::vector<std::shared_ptr<SocialNetworkGroup>> groups;

    bool IsLoggedIn() const override { return loggedIn; }
    bool IsInitialized() const override { return initialized; }
    SocialPlatform Platform() const override { return platform; }
    std::string Uid() const override { return uid; }
    // The fields are built from the current values, so a test that empties the token gets the id
    // field alone.
    SocialAuthParams GetAuthParams() const override { return IdentityParams(platform, uid, token); }
    const HV::Models::Player* Player() const override { return player ? &*player : nullptr; }
    void Login() override { ++logins; }
    void Logout() override { ++logouts; }
    void JoinGroup(const std::string& id) override { joins.push_back(id); }
    const std::vector<std::shared_ptr<SocialNetworkGroup>>* AllSocialGroups() const override {
        // The list exists for callers only while logged in; after a logout they get null, even if
        // groups were filled.
        return loggedIn ? &groups : nullptr;
    }
    void UpdateSocialActivity() override { ++socialActivityChecks; }
    void Post(const std::string& text, engine::Texture2D* img) override {
        posts.push_back(img ? text + " +picture" : text);
    }

    void ReportInitialized(SocialInitializationState state) {
        // The flag is set before the event because a listener may ask IsInitialized while handling
        // it. Error leaves it false.
        initialized = state == SocialInitializationState::Success;
        InitializationFinished(this, state);
    }
    void ReportLogin() {
        loggedIn = true;
        LoginSucceed(this);
    }
    void ReportLogout() {
        loggedIn = false;
        LogoutSucceed();
    }
};

}  // namespace social::testing
