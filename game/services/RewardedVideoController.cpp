/*
 * Runs one rewarded-video request at a time: it forwards the ad service's reports to the current
 * maintainer and, for rewards the server decides, posts the outcome. A watched video travels from
 * the finished report through PostWatched to a dispatcher event, which OnServerResponse matches to
 * the waiting maintainer by its state text. The service connections end with the outcome, while
 * currentMaintainer_ may outlive them until the confirmation arrives.
 */
#include "game/services/RewardedVideoController.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/services/ThirdPartyAdsManager.h"

namespace {

struct Controller {
    std::unique_ptr<RewardedVideoController> controller;
};

}  // namespace

// Null callbacks are not subscribed, so their events stay empty. ShowRewardedVideo relies on this:
// an empty server-response event means nobody waits for a confirmation.
RewardedVideoMaintainer::RewardedVideoMaintainer(std::string state, Callback finished, Callback failed,
                                                 Callback closed, Callback serverResponse)
    : state_(std::move(state)) {
    if (finished)
        OnRewardedVideoFinished.Subscribe(std::move(finished));
    if (failed)
        OnRewardedVideoFailedToLoad.Subscribe(std::move(failed));
    if (closed)
        OnRewardedVideoClosed.Subscribe(std::move(closed));
    if (serverResponse)
        OnWatchedRewardedVideoServerResponse.Subscribe(std::move(serverResponse));
}

RewardedVideoController* RewardedVideoController::Instance() {
    std::unique_ptr<RewardedVideoController>& controller = engine::Live<Controller>().controller;
    if (!controller)
        controller = std::make_unique<RewardedVideoController>();
    return controller.get();
}

RewardedVideoController::RewardedVideoController() {
    Dispatcher::Subscribe<EventId::WatchedRewardedVideoServerResponse>(
        Dispatcher::Handler<EventId::WatchedRewardedVideoServerResponse>::Bind(
            this, &RewardedVideoController::OnServerResponse),
        3);
}

// The service handlers capture this controller, so they are cut first. The dispatcher handler is
// bound to the same object and method as in the constructor.
RewardedVideoController::~RewardedVideoController() {
    Unsubscribe();
    Dispatcher::Unsubscribe<EventId::WatchedRewardedVideoServerResponse>(
        Dispatcher::Handler<EventId::WatchedRewardedVideoServerResponse>::Bind(
            this, &RewardedVideoController::OnServerResponse));
}

// Leaves currentMaintainer_ alone, because a watched video may still be waiting for its
// confirmation.
void RewardedVideoController::Unsubscribe() {
    for (engine::Connection& connection : connections_)
        connection.Disconnect();
    service_ = nullptr;
}

// The old request's connections are cut even when no new video can start, but its maintainer is
// replaced only when one does.
void RewardedVideoController::ShowRewardedVideo(std::shared_ptr<RewardedVideoMaintainer> maintainer) {
    Unsubscribe();
    ThirdPartyAdsService* service = ThirdPartyAdsManager::GetServiceWithName(ProfileInfo::adsPlatform.live());
    if (service == nullptr || !service->HasRewardedVideos() || !maintainer)
        return;
    service_ = service;
    // An outcome ends the request: the video's later reports, and an interstitial's shown report, reach no
    // maintainer. A watched video keeps its maintainer only while it waits for the server's confirmation.
    enum class After { Stay, KeepForConfirmation, Release };
    auto forward = [this](void (RewardedVideoMaintainer::*raise)(), After after) {
        return [this, raise, after] {
            // This copy keeps the maintainer alive through its callback after currentMaintainer_
            // is reset or replaced.
            const std::shared_ptr<RewardedVideoMaintainer> maintainer = currentMaintainer_;
            // Disconnecting before the callback runs lets that callback start another video
            // without losing the new connections. It also means a close after a finish is not
            // forwarded, so a watched video is not posted as canceled.
            if (after != After::Stay)
                Unsubscribe();
            if (after == After::Release || (after == After::KeepForConfirmation && maintainer &&
                                            maintainer->OnWatchedRewardedVideoServerResponse.Empty()))
                currentMaintainer_.reset();
            if (maintainer)
                ((*maintainer).*raise)();
        };
    };
    using M = RewardedVideoMaintainer;
    connections_[0] = service->OnRewardedVideoLoaded.Subscribe(forward(&M::RewardedVideoLoaded, After::Stay));
    connections_[1] = service->OnRewardedVideoClosed.Subscribe(forward(&M::RewardedVideoClosed, After::Release));
    connections_[2] = service->OnRewardedVideoShown.Subscribe(forward(&M::RewardedVideoShown, After::Stay));
    connections_[3] = service->OnRewardedVideoFinished.Subscribe(
        forward(&M::RewardedVideoFinished, After::KeepForConfirmation));
    connections_[4] =
        service->OnRewardedVideoFailedToLoad.Subscribe(forward(&M::RewardedVideoFailedToLoad, After::Release));
    // Set before the service is called, since the handlers read currentMaintainer_ when a report
    // comes, possibly during the call itself.
    currentMaintainer_ = std::move(maintainer);
    service->ShowRewardedVideo();
}

// The lambdas copy their strings because they run after this function has returned. No failure
// callback is passed, so a failed load posts nothing and simply releases the request.
void RewardedVideoController::ShowRewardedVideoForServer(const std::string& state, const std::string& screen,
                                                         const std::string& what, std::function<void()> confirmed) {
    auto finished = [state, screen, what] {
        engine::Debug::Log("[Ads] the rewarded video " + what + " was watched");
        PostWatched(screen, state);
    };
    auto closed = [screen, what] {
        engine::Debug::Log("[Ads] the rewarded video " + what + " was skipped");
        PostCanceled(screen);
    };
    ShowRewardedVideo(
        std::make_shared<RewardedVideoMaintainer>(state, finished, nullptr, closed, std::move(confirmed)));
}

void RewardedVideoController::PostWatched(const std::string& screen, const std::string& state) {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/ads/watching/finished");
    request->Form().AddField("screen", screen);
    // The answer's content is not read; its arrival sends the state as the event's first object,
    // the one OnServerResponse compares.
    Http::Manager::StartAsyncRequest(request, [state](Http::Response&) {
        EventInfo_U confirmed(engine::rooms::Array{engine::rooms::Value(state)});
        Dispatcher::Send<EventId::WatchedRewardedVideoServerResponse>(confirmed);
    });
}

void RewardedVideoController::PostCanceled(const std::string& screen) {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/ads/watching/canceled");
    request->Form().AddField("screen", screen);
    Http::Manager::StartAsyncRequest(request);
}

// An event for another state leaves the maintainer waiting: "a" does not confirm a request made
// for "b".
void RewardedVideoController::OnServerResponse(EventInfo_U& info) {
    if (!currentMaintainer_ || info.objects.empty() || !info.objects[0].IsString())
        return;
    if (info.objects[0].AsString() != currentMaintainer_->State())
        return;
    // Paid once: the request is done.
    const std::shared_ptr<RewardedVideoMaintainer> maintainer = std::move(currentMaintainer_);
    // The move left currentMaintainer_ null, so a repeated event stops at the first check, and a
    // request started by this callback is kept.
    maintainer->RewardedVideoServerResponse();
}
