/*
 * Keeps a list of enabled listeners, so that finding who hears a sound needs no search of the
 * scene. Enabling adds a listener at the end and disabling takes it out, which makes the order of
 * enabling decide who is current. Each access goes through Enabled, which first clears out empty
 * refs.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::AudioListener, "AudioListener");

namespace engine {
namespace {

// Each play asks who hears it: the listeners register themselves rather than be searched for.
struct EnabledListeners {
    std::vector<Ref<AudioListener>> listeners;
};

std::vector<Ref<AudioListener>>& Enabled() {
    auto& listeners = Live<EnabledListeners>().listeners;
    // Callers dereference the entries without a check, so refs that have become empty are dropped
    // here first.
    std::erase_if(listeners, [](const Ref<AudioListener>& listener) { return !listener; });
    return listeners;
}

}  // namespace

AudioListener* AudioListener::Current() {
    for (const auto& listener : Enabled()) {
        if (listener->isActiveAndEnabled())
            return listener.get();
    }
    return nullptr;
}

void AudioListener::OnEnable() {
    auto& listeners = Enabled();
    // Guards against a second entry for the same listener; an existing one keeps its place.
    if (std::find(listeners.begin(), listeners.end(), Ref<AudioListener>(this)) == listeners.end())
        listeners.emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<AudioListener>& listener) { return listener.get() == this; });
}

}  // namespace engine
