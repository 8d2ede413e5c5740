#pragma once

#include <memory>
#include <string>

#include "engine/sdk/AdNetwork.h"
#include "game/core/tools/Hook.h"
#include "game/services/ThirdPartyAdsManager.h"

// The ad network's service: an interstitial placement and a rewarded-video placement.
class VideoAdsService : public ThirdPartyAdsService, private engine::sdk::AdNetworkListener {
public:
    std::string rewardedZoneKey = "rewardedVideo";
    std::string videoZoneKey = "video";
    // The longest an interstitial may hold the game up when the network never tells its end.
    static constexpr int kInterstitialLimitSeconds = 60;

    VideoAdsService(std::string parsingKey, std::vector<std::string> supportedPlatforms, std::string gameId);
    ~VideoAdsService() override;

    bool HasRewardedVideos() const override;
    bool Initialize() override;
    void Terminate() override;
    void ShowInterstitial() override;
    void ShowRewardedVideo() override;

    // Where the crash reporter connects: the network's error messages.
    static inline core::Hook<void(const std::string& message, const std::string& tag)> crashLog{
        "VideoAdsService::crashLog"};

private:
    void OnAdReady(const std::string& placement) override;
    void OnAdError(const std::string& message) override;
    void OnAdStart(const std::string& placement) override;
    void OnAdFinish(const std::string& placement, engine::sdk::AdShowResult result) override;

    void EndInterstitial(bool inTime);

    std::string gameId_;
    bool listening_ = false;
    // An interstitial handed to the network whose end has not come yet.
    bool interstitialShowing_ = false;
    // Counts the interstitials, so that a late time limit knows whether its own is still on; shared with the
    // limit's timer, which may outlive the service.
    std::shared_ptr<unsigned> interstitialNumber_ = std::make_shared<unsigned>(0);
};
