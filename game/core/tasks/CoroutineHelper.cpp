/*
 * Keeps one component in a static slot and forwards the static Play and Stop calls to it, doing
 * nothing when the slot is empty.
 */
#include "game/core/tasks/CoroutineHelper.h"

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(CoroutineHelper, "CoroutineHelper");

void CoroutineHelper::Awake() {
    if (!instance.Take(this, core::SecondInstance::DestroysItsObject))
        return;
    // Reached only by the holder: a refused second helper is having its object destroyed and must
    // not be kept across scenes.
    DontDestroyOnLoad(gameObject());
}

void CoroutineHelper::OnDestroy() {
    instance.Release(this);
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
