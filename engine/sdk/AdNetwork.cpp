/*
 * Plays the part of an ad network from preset answers and writes the calls it gets to the service
 * record. Initialize sets the listener and tells it which placements are ready. Show starts an
 * advert, and After ends it on the timer, or before Show returns when there is none.
 */
#include "engine/sdk/AdNetwork.h"

#include "engine/base/ClientState.h"
#include "engine/sdk/ServiceRecord.h"

namespace engine::sdk {
namespace {
constexpr const char* kService = "ad-network";
}

const char* AdShowResultName(AdShowResult result) {
    switch (result) {
    case AdShowResult::Failed: return "Failed";
    case AdShowResult::Skipped: return "Skipped";
    case AdShowResult::Finished: return "Finished";
    }
    return "Unknown";
}

AdNetwork& AdNetwork::Current() {
    return Live<AdNetwork>();
}

void AdNetwork::SetPlacements(std::string interstitial, std::string rewarded) {
    interstitial_ = std::move(interstitial);
    rewarded_ = std::move(rewarded);
}

void AdNetwork::After(double seconds, std::function<void()> action) const {
    if (timer_)
        timer_(seconds, std::move(action));
    else
        action();
}

void AdNetwork::Initialize(const std::string& gameId, AdNetworkListener* listener) {
    listener_ = listener;
    // An advert still showing belongs to the old number: one started at generation 1 finds 2 at
    // its end and does not call OnAdFinish.
    ++generation_;
    ServiceRecord::Current().Add(kService, "initialize", {{"gameId", gameId}});
    if (listener_ == nullptr)
        return;
    if (answers_.interstitialReady)
        listener_->OnAdReady(interstitial_);
    if (answers_.rewardedReady)
        listener_->OnAdReady(rewarded_);
}

void AdNetwork::RemoveListener(AdNetworkListener* listener) {
    // A listener that has already been replaced cannot remove its successor.
    if (listener_ != listener)
        return;
    listener_ = nullptr;
    ++generation_;
    ServiceRecord::Current().Add(kService, "removeListener");
}

bool AdNetwork::IsReady(const std::string& placement) const {
    // While an advert is showing, no placement is ready, so a second Show ends in an error.
    if (showing_)
        return false;
    if (placement == interstitial_)
        return answers_.interstitialReady;
    if (placement == rewarded_)
        return answers_.rewardedReady;
    return false;
}

void AdNetwork::Show(const std::string& placement) {
    ServiceRecord& record = ServiceRecord::Current();
    record.Add(kService, "show", {{"placement", placement}});
    if (!IsReady(placement)) {
        record.Add(kService, "error", {{"placement", placement}, {"message", "placement not ready"}});
        if (listener_)
            listener_->OnAdError("placement " + placement + " is not ready");
        return;
    }
    // Set before OnAdStart, so a listener that asks IsReady from there gets false.
    showing_ = true;
    record.Add(kService, "started", {{"placement", placement}});
    if (listener_)
        listener_->OnAdStart(placement);
    // Fixed at the start, so answers changed during the advert do not alter how it ends.
    const AdShowResult result = answers_.result;
    const unsigned generation = generation_;
    auto end = [this, &record, placement, result, generation] {
        // Cleared before OnAdFinish, so the listener can show the next advert from that callback.
        showing_ = false;
        record.Add(kService, "finished", {{"placement", placement}, {"result", AdShowResultName(result)}});
        if (listener_ && generation == generation_)
            listener_->OnAdFinish(placement, result);
    };
    After(answers_.seconds, std::move(end));
}

}  // namespace engine::sdk
