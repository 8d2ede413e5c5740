#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "game/core/tools/Hook.h"
#include "game/core/json/JsonFwd.h"

// The places at which an interstitial may show, as bit flags.
enum class AdsShowingMode : int32_t { Nowhere = 0, BeforeBattle = 1, AfterBattle = 2, OnQuit = 4, Everywhere = 7 };

std::string_view AdsShowingModeName(AdsShowingMode mode);

// One advertising service: its settings from the server and the network it wraps.
class ThirdPartyAdsService {
public:
    struct AdsSettings {
        int32_t Priority = 10;
        AdsShowingMode ShowingMode = AdsShowingMode::Nowhere;

        AdsSettings() = default;
        AdsSettings(AdsShowingMode mode, int32_t priority) : Priority(priority), ShowingMode(mode) {}
        // A place counts when its value is true or a non-zero number; anything else adds nothing.
        static AdsSettings Parse(const core::JsonNode& settings);
    };
    using Callback = std::function<void(bool adShowed)>;

    engine::Event<> OnRewardedVideoLoaded;
    engine::Event<> OnRewardedVideoFailedToLoad;
    engine::Event<> OnRewardedVideoShown;
    engine::Event<> OnRewardedVideoFinished;
    engine::Event<> OnRewardedVideoClosed;

    ThirdPartyAdsService(std::string parsingKey, std::vector<std::string> supportedPlatforms);
    virtual ~ThirdPartyAdsService() = default;

    virtual const AdsSettings& Settings();
    virtual bool IsSupportedOnCurrentPlatform() const;
    virtual bool HasRewardedVideos() const = 0;
    virtual bool Initialize() = 0;
    virtual void Terminate() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void Setup(const AdsSettings& settings) { settings_ = settings; }

    void RaiseOnRewardedVideoLoaded() { OnRewardedVideoLoaded.Invoke(); }
    void RaiseOnRewardedVideoFailedToLoad() { OnRewardedVideoFailedToLoad.Invoke(); }
    void RaiseOnRewardedVideoShown() { OnRewardedVideoShown.Invoke(); }
    void RaiseOnRewardedVideoFinished() { OnRewardedVideoFinished.Invoke(); }
    void RaiseOnRewardedVideoClosed() { OnRewardedVideoClosed.Invoke(); }

    const std::string& ParsingKey() const { return parsingKey_; }
    // The stored callback until it has been invoked once, then one that does nothing: a service reports at
    // most once per show.
    Callback ClosingCallback() const;
    void SetClosingCallback(Callback callback);
    void MarkClosingCallbackUsing(bool adShowed);

private:
    std::string parsingKey_;
    std::vector<std::string> supportedPlatforms_;
    bool closingCallbackUsed_ = false;
    Callback closingCallback_;
    std::optional<AdsSettings> settings_;
};

// The client's advertising services: their server settings, the interstitials before and after a battle and
// on quitting, and the service that plays rewarded videos. One per client, made before the options are read.
class ThirdPartyAdsManager {
public:
    // Becomes the manager unless one exists (false, the services dropped); keeps the services whose
    // `Initialize` succeeds, in the given order.
    static bool Create(std::vector<std::unique_ptr<ThirdPartyAdsService>> services);
    // Terminates every service and drops the continuation.
    static void Destroy();
    static bool Exists();

    static void SetupService(const std::string& serviceName, const core::JsonNode& settings);
    // The callback runs exactly once, when the advert has closed or none could show.
    static void Show(AdsShowingMode targetPlace, std::function<void()> closingCallback);
    static ThirdPartyAdsService* GetServiceWithName(const std::string& platform);
    static ThirdPartyAdsService* GetAdsServiceByPriority();
    static bool IsShowing();

    // Where the program names its services: the manager is made with them at its first use, which comes
    // before the options are read.
    static inline core::Hook<std::vector<std::unique_ptr<ThirdPartyAdsService>>()> makeServices{
        "ThirdPartyAdsManager::makeServices"};

private:
    static void EnsureMade();
    static void SortByPriority();
    static void ShowingCallback(bool success);
    static void Close();
};
