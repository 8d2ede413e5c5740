#include "game/services/AnalyticsObjects.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AppsFlyerImpl, "AppsFlyerImpl");
ENGINE_REGISTER_COMPONENT(DevToDevWrapper, "DevToDevWrapper");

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
    if (slot && slot != candidate) {
        engine::Debug::LogError(std::string("[") + kind + "] There is already one; '" +
                                candidate->gameObject()->name() + "' is destroyed.");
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

void AppsFlyerImpl::Awake() {
    Claim(S().appsFlyer, this, "AppsFlyerImpl");
}

void AppsFlyerImpl::OnDestroy() {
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
    Claim(S().devToDev, this, "DevToDevWrapper");
}

void DevToDevWrapper::OnDestroy() {
    if (S().devToDev == this)
        S().devToDev = nullptr;
}
