/*
 * Passes a script's coroutines and delayed calls on to the current world under the script's id,
 * and turns a change of its enabled flag into an enable or disable by its game object.
 */
#include "engine/object/Script.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectWorld.h"
#include "engine/routine/CoroutineRunner.h"

namespace engine {

Script::~Script() {
    // Exists() comes first because Current() would otherwise make a world, or abort, just to
    // forget a script.
    if (ObjectWorld::Exists()) ObjectWorld::Current().ForgetScript(this);
}

void Script::OnEnabledChanged() {
    GameObject* owner = gameObject();
    if (!owner || !owner->activeInHierarchy() || !awoken_) return;
    // enableCalled_ is compared with the flag, so a change that leaves the two agreeing calls
    // nothing.
    if (enabled() && !enableCalled_) {
        owner->EnableScript(this);
    } else if (!enabled() && enableCalled_) {
        owner->DisableScript(this);
    }
}

Coroutine Script::StartCoroutine(Routine routine) {
    if (!gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + gameObject()->name() +
                        "' is inactive!");
        return {};
    }
    // An empty routine gives an empty handle and logs nothing, unlike an inactive object.
    if (!routine) return {};
    startedRoutine_ = true;
    return ObjectWorld::Current().Routines().Start(Id(), std::move(routine));
}

void Script::StopCoroutine(const Coroutine& coroutine) { ObjectWorld::Current().Routines().Stop(coroutine); }

void Script::StopCoroutine(RoutineId routine) { ObjectWorld::Current().Routines().Stop(Id(), routine); }

void Script::StopAllCoroutines() {
    // A script that never started a routine skips the world lookup, which could make a world or
    // abort.
    if (startedRoutine_)
        ObjectWorld::Current().Routines().StopAll(Id());
}

void Script::Invoke(const std::string& name, std::function<void()> call, float delay) {
    // A rate of 0 marks a call that runs once.
    ObjectWorld::Current().Invoke(Id(), name, std::move(call), delay, 0.0f);
}

void Script::InvokeRepeating(const std::string& name, std::function<void()> call, float delay, float rate) {
    ObjectWorld::Current().Invoke(Id(), name, std::move(call), delay, rate);
}

void Script::CancelInvoke() { ObjectWorld::Current().CancelInvoke(Id(), nullptr); }

void Script::CancelInvoke(const std::string& name) { ObjectWorld::Current().CancelInvoke(Id(), &name); }

bool Script::IsInvoking(const std::string& name) const { return ObjectWorld::Current().IsInvoking(Id(), name); }

}  // namespace engine
