/*
 * Keeps the conversion data handed over by the attribution client and posts it to the game server
 * when a profile event arrives. The data may come before or after the component subscribes in
 * Start; ProfileLoaded does nothing until there is some. A successful post is marked in the player
 * prefs, which stops later posts even after a restart, while a failed one leaves the subscriptions
 * in place for another try.
 */
#include "game/services/HalvoAppsFlyerTrackerCallbacks.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/bus/Dispatcher.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"

ENGINE_REGISTER_COMPONENT(HalvoAppsFlyerTrackerCallbacks, "HalvoAppsFlyerTrackerCallbacks");

using engine::sdk::AttributionClient;

namespace {

// Held outside the component, so the data is still there when the component is destroyed and made
// again.
struct State {
    std::string conversionData;
};

State& Client() {
    return engine::Live<State>();
}

// A callback that only writes its text to the client's log under its tag.
std::function<void(const std::string&)> Logged(const char* tag) {
    // The tag is captured as a pointer, not copied, so it must outlive the callback; the string
    // literals passed below do.
    return [tag](const std::string& text) { AttributionClient::Log(tag, text); };
}

}  // namespace

const std::string& HalvoAppsFlyerTrackerCallbacks::ConversionData() {
    return Client().conversionData;
}

AttributionClient::Receiver HalvoAppsFlyerTrackerCallbacks::Receiver() {
    // The client may keep these callbacks longer than the component lives, so they hold a
    // reference and test it before each use instead of capturing this.
    const engine::Ref<HalvoAppsFlyerTrackerCallbacks> self(this);
    return {
        [self](const std::string& data) {
            if (HalvoAppsFlyerTrackerCallbacks* callbacks = self.get())
                callbacks->OnConversionDataSuccess(data);
        },
        Logged("onConversionDataFail"),
        Logged("onAppOpenAttribution"),
        Logged("onAppOpenAttributionFailure"),
    };
}

void HalvoAppsFlyerTrackerCallbacks::OnConversionDataSuccess(const std::string& conversionData) {
    AttributionClient::Log("onConversionDataSuccess", conversionData);
    // Later data replaces earlier data. Nothing is posted from here; the next profile event does
    // that.
    Client().conversionData = conversionData;
}

void HalvoAppsFlyerTrackerCallbacks::Start() {
    // Either event may be the first to find the data ready, so both run the same handler.
    Dispatcher::Subscribe<EventId::AfterHangarInit, &HalvoAppsFlyerTrackerCallbacks::ProfileLoaded>(this, 3);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &HalvoAppsFlyerTrackerCallbacks::ProfileLoaded>(this,
                                                                                                              3);
}

void HalvoAppsFlyerTrackerCallbacks::OnDestroy() {
    Unsubscribe();
}

// Runs after a successful post and again from OnDestroy, so it has to be harmless when the
// subscriptions are already gone.
void HalvoAppsFlyerTrackerCallbacks::Unsubscribe() {
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &HalvoAppsFlyerTrackerCallbacks::ProfileLoaded>(this);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &HalvoAppsFlyerTrackerCallbacks::ProfileLoaded>(
        this);
}

void HalvoAppsFlyerTrackerCallbacks::ProfileLoaded(EventInfo_SimpleEvent&) {
    // Stops when a post is under way, when one has already succeeded, or when no data has come
    // yet. The last case leaves nothing behind, so a later event can still send.
    if (networkTransferInProgress_ || engine::PlayerPrefs::GetInt(CONVERSION_SENT_PREFS_KEY, 0) != 0 ||
        Client().conversionData.empty())
        return;
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/appsflyer/conversion");
    request->Form().AddField("conversionData", Client().conversionData);
    // Set before the request starts, so a second profile event during the transfer can't post the
    // same data again.
    networkTransferInProgress_ = true;
    const engine::Ref<HalvoAppsFlyerTrackerCallbacks> self(this);
    Http::Manager::StartAsyncRequest(
        std::move(request),
        [self](Http::Response&) {
            // Written and saved before the component is looked up: the server has the data even if
            // the component is gone by now, and the mark must not depend on it.
            engine::PlayerPrefs::SetInt(CONVERSION_SENT_PREFS_KEY, 1);
            engine::PlayerPrefs::Save();
            engine::Debug::Log("HalvoAppsFlyerTrackerCallbacks: conversion data sent to the server.");
            if (HalvoAppsFlyerTrackerCallbacks* callbacks = self.get()) {
                callbacks->Unsubscribe();
                callbacks->networkTransferInProgress_ = false;
            }
        },
        [self](Http::Response&) {
            engine::Debug::LogError("HalvoAppsFlyerTrackerCallbacks: error while sending conversion data.");
            // Clearing the flag is what allows another try. The subscriptions and the stored data
            // are untouched, so the next profile event posts again.
            if (HalvoAppsFlyerTrackerCallbacks* callbacks = self.get())
                callbacks->networkTransferInProgress_ = false;
        });
}
