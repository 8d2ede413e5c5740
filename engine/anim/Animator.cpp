/*
 * Plays one clip per layer, each on its own clock: `times_[i]` belongs to `layers[i]`. Enabling
 * sets the clocks to zero and samples; Update hands the frame time to Advance, which moves the
 * clocks and samples again. Layers are written in order, so where two animate the same field the
 * later one wins.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::Animator, "Animator");

namespace engine {

const AnimationClip* Animator::GetCurrentClip(int layerIndex) const {
    if (layerIndex < 0 || static_cast<size_t>(layerIndex) >= layers.size())
        return nullptr;
    const AnimationClip& clip = layers[static_cast<size_t>(layerIndex)].clip;
    return clip.length > 0 ? &clip : nullptr;
}

float Animator::GetLayerTime(int layerIndex) const {
    if (layerIndex < 0 || static_cast<size_t>(layerIndex) >= times_.size())
        return 0;
    return times_[static_cast<size_t>(layerIndex)];
}

void Animator::OnEnable() {
    times_.assign(layers.size(), 0);
    Sample();
}

void Animator::Update() {
    Advance(Time::deltaTime());
}

void Animator::Advance(float seconds) {
    // Layers added since the last call get a clock at 0, while the existing clocks keep their
    // time.
    times_.resize(layers.size(), 0);
    for (size_t i = 0; i < layers.size(); ++i) {
        const AnimationClip& clip = layers[i].clip;
        if (!(clip.length > 0))
            continue;
        float& time = times_[i];
        time += seconds;
        if (time >= clip.length)
            time = clip.loop ? std::fmod(time, clip.length) : clip.length;
    }
    Sample();
}

void Animator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
    // Uses find because operator[] would add an entry for every name asked about, and cannot be
    // called in a const method.
    const auto found = bools_.find(name);
    return found != bools_.end() && found->second;
}

void Animator::SetFloat(const std::string& name, float value) {
    floats_[name] = value;
}

float Animator::GetFloat(const std::string& name) const {
    const auto found = floats_.find(name);
    return found != floats_.end() ? found->second : 0.0F;
}

void Animator::Sample() {
    for (size_t i = 0; i < layers.size() && i < times_.size(); ++i) {
        if (layers[i].clip.length > 0)
            SampleClip(layers[i].clip, times_[i], *this);
    }
}

}  // namespace engine
