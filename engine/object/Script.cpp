#include "engine/object/Script.h"

#include "engine/app/Debug.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"

namespace engine {

Script::~Script() {
    if (Engine::Exists()) Engine::Current().ForgetScript(this);
}

void Script::OnEnabledChanged() {
    GameObject* owner = gameObject();
    if (!owner || !owner->activeInHierarchy() || !awoken_) return;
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
    if (!routine) return {};
    return Engine::Current().Routines().Start(Id(), std::move(routine));
}

void Script::StopCoroutine(const Coroutine& coroutine) { Engine::Current().Routines().Stop(coroutine); }

void Script::StopAllCoroutines() { Engine::Current().Routines().StopAll(Id()); }

void Script::Invoke(const std::string& name, std::function<void()> call, float delay) {
    auto& engine = Engine::Current();
    engine.Invocations().push_back({Id(), name, std::move(call), engine.TimeNow().time + delay, 0.0});
}

void Script::InvokeRepeating(const std::string& name, std::function<void()> call, float delay, float rate) {
    auto& engine = Engine::Current();
    engine.Invocations().push_back({Id(), name, std::move(call), engine.TimeNow().time + delay, rate});
}

void Script::CancelInvoke() {
    for (auto& inv : Engine::Current().Invocations()) {
        if (inv.host == Id()) inv.cancelled = true;
    }
}

void Script::CancelInvoke(const std::string& name) {
    for (auto& inv : Engine::Current().Invocations()) {
        if (inv.host == Id() && inv.name == name) inv.cancelled = true;
    }
}

bool Script::IsInvoking(const std::string& name) const {
    for (const auto& inv : Engine::Current().Invocations()) {
        if (inv.host == Id() && inv.name == name && !inv.cancelled) return true;
    }
    return false;
}

}  // namespace engine
