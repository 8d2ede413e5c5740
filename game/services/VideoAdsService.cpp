/*
 * Runs interstitials and rewarded videos through the shared AdNetwork, which reports back by
 * listener calls once Initialize has registered the service. An interstitial passes from
 * ShowInterstitial to EndInterstitial, reached from OnAdFinish or from a time limit, whichever
 * comes first. The closing callback gets true when an interstitial was on and false when none
 * could be shown. Rewarded videos have no such tracking: their results are passed on as the base
 * class's events.
 */
#include "game/services/VideoAdsService.h"

#include "engine/base/Debug.h"
#include "game/core/text/StringFormat.h"

using engine::sdk::AdNetwork;
using engine::sdk::AdShowResult;

VideoAdsService::VideoAdsService(std::string parsingKey, std::vector<std::string> supportedPlatforms,
                                 std::string gameId)
    : ThirdPartyAdsService(std::move(parsingKey), std::move(supportedPlatforms)), gameId_(std::move(gameId)) {}

VideoAdsService::~VideoAdsService() {
    // The network was given a raw pointer to this object, so it has to be taken back before the
    // object goes.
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
    // Makes a repeated call, such as an explicit Terminate followed by the destructor, do nothing.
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
    const unsigned number = ++*interstitialNumber_;
    engine::Debug::Log("[Ads] " + ParsingKey() + " shows the interstitial \"" + videoZoneKey + "\"");
    network.Show(videoZoneKey);
    // Show may report the end before it returns. OnAdFinish has then cleared the flag and run the
    // callback, so only a flag still set can mean that nothing started.
    if (interstitialShowing_ && !network.IsShowing()) {
        // The network took nothing to show.
        interstitialShowing_ = false;
        ClosingCallback()(false);
        return;
    }
    if (!interstitialShowing_)
        return;
    // Example: interstitial 1 closes after 10 s and 2 starts at 20 s. The timer of 1 fires at 60
    // s, finds the count at 2 and leaves the second alone. The weak pointer is empty once the
    // service is gone, so "this" is not touched then.
    network.After(kInterstitialLimitSeconds, [this, alive = std::weak_ptr<unsigned>(interstitialNumber_), number] {
        const std::shared_ptr<unsigned> current = alive.lock();
        if (current && *current == number && interstitialShowing_)
            EndInterstitial(false);
    });
}

void VideoAdsService::EndInterstitial(bool inTime) {
    // Cleared before the callback, which may itself start the next interstitial and set the flag
    // again.
    interstitialShowing_ = false;
    if (inTime)
        engine::Debug::Log("[Ads] the interstitial of " + ParsingKey() + " closed");
    else
        engine::Debug::LogWarning(core::Format("[Ads] the interstitial of {0} did not end within {1} s; the game "
                                               "goes on",
                                               ParsingKey(), kInterstitialLimitSeconds));
    ClosingCallback()(true);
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
    // An interstitial's end that comes after its time limit finds the flag cleared and falls
    // through to the switch, where its placement raises nothing.
    if (placement == videoZoneKey && interstitialShowing_) {
        EndInterstitial(true);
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
