#include "game/core/tasks/CoroutineHelper.h"

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(CoroutineHelper, "CoroutineHelper");

struct CoroutineHelper::State {
    CoroutineHelper* instance = nullptr;
};

namespace {
const bool stateRegistered = engine::RegisterClientState<CoroutineHelper::State>();
}  // namespace

decltype(CoroutineHelper::instance) CoroutineHelper::instance{&CoroutineHelper::State::instance};

void CoroutineHelper::Awake() {
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void CoroutineHelper::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

engine::Coroutine CoroutineHelper::Play(engine::Routine routine) {
    if (!instance)
        return {};
    return instance->StartCoroutine(std::move(routine));
}

void CoroutineHelper::Stop(const engine::Coroutine& coroutine) {
    if (instance && coroutine)
        instance->StopCoroutine(coroutine);
}

void CoroutineHelper::Stop(engine::RoutineId routine) {
    if (instance)
        instance->StopCoroutine(routine);
}
