#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Event.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/scene/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/SocialPlatform.h"
#include "game/data/fwd.h"
#include "game/social/ISocialService.h"
#include "game/social/SocialService.h"

// The one owner of the social network adapters, on an object of the loading scene that lives for the run.
// It knows the active service (the null service until a network logs in), signals the start-up sequence
// once that the networks are settled, and reloads the hangar when the identity changes there.
class SocialSettings : public engine::Script {
public:
    // How long the start-up waits for the networks at most.
    static constexpr float UNCONDITIONAL_INITIALIZATION_SECONDS = 15;

    struct State {
        SocialPlatform platform = SocialPlatform::Undefined;
        // The live owner's active service; none before the owner has run.
        ISocialService* service = nullptr;
        bool isHangarReloadRequired = false;
        // The networks whose applications and libraries this device holds; the owner makes their adapters.
        std::vector<SocialPlatform> deviceNetworks;
    };
    static constexpr auto platform = engine::LiveField{&State::platform};
    static constexpr auto service = engine::LiveField{&State::service};
    static constexpr auto isHangarReloadRequired = engine::LiveField{&State::isHangarReloadRequired};
    static constexpr auto deviceNetworks = engine::LiveField{&State::deviceNetworks};

    // Where the owner reports a connected network to the game analytics.
    static inline core::Hook<void(SocialPlatform platform)> logSocial{"SocialSettings::logSocial"};
    // An achievement's member name, by which the options name its post picture.
    static inline core::Hook<std::string(AchievementId achievement)> achievementName{
        "SocialSettings::achievementName"};

    // Raised after the owner has switched the active service.
    engine::Event<> LoginSucceed;
    engine::Event<> LogoutSucceed;

    static SocialSettings* Instance();
    static SocialPlatform Platform() { return platform; }
    static bool IsLoggedIn() { return Platform() != SocialPlatform::Undefined; }
    static bool PlatformFacebook() { return Platform() == SocialPlatform::Facebook; }
    static bool PlatformVkontakte() { return Platform() == SocialPlatform::Vkontakte; }
    static bool PlatformOdnoklassniki() { return Platform() == SocialPlatform::Odnoklassniki; }
    static bool PlatformMoimir() { return Platform() == SocialPlatform::Mail; }
    static bool PlatformUndefined() { return Platform() == SocialPlatform::Undefined; }
    static constexpr bool IsWebPlatform() { return false; }
    static ISocialService* GetSocialService() { return service; }
    // The adapters that did not fail, in the order they were made; empty before the owner has run.
    static const std::vector<ISocialService*>& AvailableSocialServices();
    static bool IsHangarReloadRequired() { return isHangarReloadRequired; }
    static void SetIsHangarReloadRequired(bool value) { isHangarReloadRequired = value; }
    static bool IsBonusForInviteAvailable();
    static std::string GetSocialNetworkLogo(SocialPlatform platform, SocialNetworkIconType iconType);
    static std::string GetCurPlatformSocialNetworkLogo(SocialNetworkIconType iconType);
    // Raised when the profile's invite bonus comes or goes.
    static engine::Event<>& OnLastInviteChanged();
    static std::string_view PlatformName(SocialPlatform platform);

    SocialSettings();
    ~SocialSettings() override;

    void ReportSocialActivity(SocialAction action);
    // Whether the profile holds the action as reported already, so it earns nothing more.
    static bool IsCredited(SocialAction action);
    // The action by its exact member name; another text is logged and sends nothing.
    void ReportSocialActivity(std::string_view action);
    void StartTimerUnconditionalInitialization();
    bool AfterWebPlatformDefinedSended() const { return afterWebPlatformDefinedSended_; }
    void SetAfterWebPlatformDefinedSended(bool value) { afterWebPlatformDefinedSended_ = value; }

    void OnSocialInitialized(ISocialService* service, SocialInitializationState state);
    void OnSocialLogin(ISocialService* service);
    void OnSocialLogout();

    void Start() override;
    void OnDestroy() override;

private:
    // The adapters of this build, made on the owner's object; the owner takes every service on it.
    void AddServices();
    engine::Routine UnconditionalInitialization();
    void SendAfterWebPlatformDefined(std::string_view why);
    void OnFinishCallback(bool isSuccess);
    void OnActiveSceneChanged(engine::Scene*, engine::Scene*);
    void GotoLoadingScene();

    SocialService nullService_;
    std::vector<ISocialService*> services_;
    bool afterWebPlatformDefinedSended_ = false;
    bool owner_ = false;
    engine::Connection sceneChanged_;
};
