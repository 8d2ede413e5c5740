/*
 * Keeps one attribution wrapper and one game-analytics wrapper per client and sends attribution
 * events. Each wrapper claims its slot in a shared state when it awakes and frees it when
 * destroyed, and the static methods find the live wrapper through that slot. Claiming also keeps
 * the object across scenes, while a second wrapper of the kind is destroyed without touching the
 * slot.
 */
#include "game/services/AnalyticsObjects.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/sdk/AttributionClient.h"
#include "game/core/text/StringFormat.h"
#include "game/services/HalvoAppsFlyerTrackerCallbacks.h"

ENGINE_REGISTER_COMPONENT(AppsFlyerImpl, "AppsFlyerImpl");
ENGINE_REGISTER_COMPONENT(DevToDevWrapper, "DevToDevWrapper");

// The pointers do not own the wrappers; each OnDestroy resets its own, so a slot is either null or
// a wrapper not yet destroyed.
struct AppsFlyerImpl::State {
    AppsFlyerImpl* appsFlyer = nullptr;
    DevToDevWrapper* devToDev = nullptr;
};

namespace {

AppsFlyerImpl::State& S() {
    return engine::Live<AppsFlyerImpl::State>();
}

// One wrapper of a kind per client: a second one destroys itself.
template <class T>
bool Claim(T*& slot, T* candidate, const char* kind) {
    // An empty slot is taken, and claiming again with the same wrapper succeeds; only a different
    // one is refused.
    if (slot && slot != candidate) {
        engine::Debug::LogError(std::string("[") + kind + "] There is already one; '" +
                                candidate->gameObject()->name() + "' is destroyed.");
        // The whole game object goes, with any other components on it. The caller must stop its
        // setup on false.
        engine::Object::Destroy(candidate->gameObject());
        return false;
    }
    slot = candidate;
    engine::Object::DontDestroyOnLoad(candidate->gameObject());
    return true;
}

}  // namespace

AppsFlyerImpl* AppsFlyerImpl::Instance() {
    return S().appsFlyer;
}

void AppsFlyerImpl::TrackRichEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    if (Instance() == nullptr) {
        engine::Debug::LogError("AppsFlyerImpl.TrackRichEvent(). Instance == NULL!!! The event " + name +
                                " cannot be sent.");
        return;
    }
    // Built for the log only; the service gets the map itself. The map is ordered by key, so b=2
    // and a=1 are logged as "{a=1, b=2}".
    std::string written;
    for (const auto& [key, value] : values)
        written += (written.empty() ? "" : ", ") + key + "=" + value;
    engine::Debug::Log(core::Format("TrackRichEvent, {0}\neventValues = {1}", name, "{" + written + "}"));
    engine::sdk::AttributionClient::SendEvent(name, values);
}

// The client delivers its callbacks to this object, to the callbacks component beside this one.
void AppsFlyerImpl::Awake() {
    // A refused duplicate must not start the service's client a second time.
    if (!Claim(S().appsFlyer, this, "AppsFlyerImpl"))
        return;
    // Stays default-constructed when no callbacks component is on this object; the client is
    // started either way.
    engine::sdk::AttributionClient::Receiver receiver;
    if (auto* callbacks = GetComponent<HalvoAppsFlyerTrackerCallbacks>())
        receiver = callbacks->Receiver();
    engine::sdk::AttributionClient::Init(APPSFLYER_DEVKEY, appId, std::move(receiver));
    engine::sdk::AttributionClient::Start();
}

void AppsFlyerImpl::Fields(engine::FieldVisitor& f) {
    f("APPSFLYER_DEVKEY", APPSFLYER_DEVKEY);
    f("appId", appId);
}

void AppsFlyerImpl::OnDestroy() {
    // A duplicate is destroyed while the first wrapper holds the slot, so only the holder may
    // clear it.
    if (S().appsFlyer == this)
        S().appsFlyer = nullptr;
}

DevToDevWrapper* DevToDevWrapper::Instance() {
    return S().devToDev;
}

bool DevToDevWrapper::InstanceIsNull() {
    return S().devToDev == nullptr;
}

void DevToDevWrapper::Awake() {
    // The result can be ignored because nothing follows the claim here.
    Claim(S().devToDev, this, "DevToDevWrapper");
}

void DevToDevWrapper::OnDestroy() {
    if (S().devToDev == this)
        S().devToDev = nullptr;
}
