#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Connection.h"
#include "engine/base/Event.h"

class EventInfo_U;
class ThirdPartyAdsService;

// One request for a rewarded video: the place it is for and the callbacks for its outcome and for the game
// server's confirmation of the reward.
class RewardedVideoMaintainer {
public:
    using Callback = std::function<void()>;

    engine::Event<> OnRewardedVideoLoaded;
    engine::Event<> OnRewardedVideoFailedToLoad;
    engine::Event<> OnRewardedVideoShown;
    engine::Event<> OnRewardedVideoFinished;
    engine::Event<> OnRewardedVideoClosed;
    engine::Event<> OnWatchedRewardedVideoServerResponse;

    RewardedVideoMaintainer(std::string state, Callback finished, Callback failed, Callback closed,
                            Callback serverResponse);

    const std::string& State() const { return state_; }

    void RewardedVideoLoaded() { OnRewardedVideoLoaded.Invoke(); }
    void RewardedVideoFailedToLoad() { OnRewardedVideoFailedToLoad.Invoke(); }
    void RewardedVideoShown() { OnRewardedVideoShown.Invoke(); }
    void RewardedVideoFinished() { OnRewardedVideoFinished.Invoke(); }
    void RewardedVideoClosed() { OnRewardedVideoClosed.Invoke(); }
    void RewardedVideoServerResponse() { OnWatchedRewardedVideoServerResponse.Invoke(); }

private:
    std::string state_;
};

// Plays rewarded videos through the service the profile names and hands the service's reports to the
// request under way. One per client while the hangar is up.
class RewardedVideoController {
public:
    // The client's controller, made on first use.
    static RewardedVideoController* Instance();

    RewardedVideoController();
    ~RewardedVideoController();
    RewardedVideoController(const RewardedVideoController&) = delete;
    RewardedVideoController& operator=(const RewardedVideoController&) = delete;

    // Plays a video for this request when one is ready now; otherwise the request gets no callback.
    void ShowRewardedVideo(std::shared_ptr<RewardedVideoMaintainer> maintainer);
    const std::shared_ptr<RewardedVideoMaintainer>& CurrentMaintainer() const { return currentMaintainer_; }
    // Plays a video for a place whose reward the game server decides, as a request of place `state`: its
    // outcome is logged for `what` ("after the battle"); a watched video is posted as finished for the
    // server's `screen` ("afterBattle") and, once the server took it, confirmed locally, which runs
    // `confirmed`; a closed one is posted as canceled, waiting for no answer.
    void ShowRewardedVideoForServer(const std::string& state, const std::string& screen, const std::string& what,
                                    std::function<void()> confirmed);

private:
    void Unsubscribe();
    static void PostWatched(const std::string& screen, const std::string& state);
    static void PostCanceled(const std::string& screen);
    void OnServerResponse(EventInfo_U& info);

    std::shared_ptr<RewardedVideoMaintainer> currentMaintainer_;
    ThirdPartyAdsService* service_ = nullptr;
    engine::Connection connections_[5];
};
