#include "game/services/VideoAdsService.h"

#include "engine/base/Debug.h"

using engine::sdk::AdNetwork;
using engine::sdk::AdShowResult;

VideoAdsService::VideoAdsService(std::string parsingKey, std::vector<std::string> supportedPlatforms,
                                 std::string gameId)
    : ThirdPartyAdsService(std::move(parsingKey), std::move(supportedPlatforms)), gameId_(std::move(gameId)) {}

VideoAdsService::~VideoAdsService() {
    Terminate();
}

bool VideoAdsService::HasRewardedVideos() const {
    return AdNetwork::Current().IsReady(rewardedZoneKey);
}

bool VideoAdsService::Initialize() {
    AdNetwork& network = AdNetwork::Current();
    if (!network.IsSupported() || !IsSupportedOnCurrentPlatform())
        return false;
    network.SetPlacements(videoZoneKey, rewardedZoneKey);
    listening_ = true;
    network.Initialize(gameId_, this);
    return true;
}

void VideoAdsService::Terminate() {
    if (!listening_)
        return;
    listening_ = false;
    AdNetwork::Current().RemoveListener(this);
}

void VideoAdsService::ShowInterstitial() {
    AdNetwork& network = AdNetwork::Current();
    if (!IsSupportedOnCurrentPlatform() || !network.IsReady(videoZoneKey)) {
        ClosingCallback()(false);
        return;
    }
    RaiseOnRewardedVideoShown();
    // The outcome waits for the advert's end, so that what follows never starts under it.
    interstitialShowing_ = true;
    engine::Debug::Log("[Ads] " + ParsingKey() + " shows the interstitial \"" + videoZoneKey + "\"");
    network.Show(videoZoneKey);
    if (interstitialShowing_ && !network.IsShowing()) {
        // The network took nothing to show.
        interstitialShowing_ = false;
        ClosingCallback()(false);
    }
}

void VideoAdsService::ShowRewardedVideo() {
    AdNetwork::Current().Show(rewardedZoneKey);
}

void VideoAdsService::OnAdReady(const std::string& placement) {
    if (placement == rewardedZoneKey)
        RaiseOnRewardedVideoLoaded();
}

void VideoAdsService::OnAdError(const std::string& message) {
    crashLog(message, "VideoAdsService.OnAdError");
}

void VideoAdsService::OnAdStart(const std::string&) {}

void VideoAdsService::OnAdFinish(const std::string& placement, AdShowResult result) {
    if (placement == videoZoneKey && interstitialShowing_) {
        interstitialShowing_ = false;
        engine::Debug::Log("[Ads] the interstitial of " + ParsingKey() + " closed");
        ClosingCallback()(true);
        return;
    }
    switch (result) {
    case AdShowResult::Finished:
        if (placement == rewardedZoneKey)
            RaiseOnRewardedVideoFinished();
        return;
    case AdShowResult::Skipped:
        if (placement == rewardedZoneKey)
            RaiseOnRewardedVideoClosed();
        return;
    case AdShowResult::Failed:
        if (placement == rewardedZoneKey)
            RaiseOnRewardedVideoFailedToLoad();
        return;
    }
    engine::Debug::LogError(std::string("There is a unknown result: ") + engine::sdk::AdShowResultName(result));
}
