/*
 * While the source plays, casts a ray to the main camera each frame and moves the low-pass cutoff
 * towards minFrequency when something blocks it, or back to INITIAL_FREQUENCY when the way is
 * clear.
 */
#include "game/audio/AudioObstacleCutoff.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(AudioObstacleCutoff, "AudioObstacleCutoff");

void AudioObstacleCutoff::Awake() {
    source = GetComponent<engine::AudioSource>();
    filter = GetComponent<engine::AudioLowPassFilter>();
    // A filter already on the object keeps its own cutoff; only one added here starts fully open.
    if (!filter) {
        filter = gameObject()->AddComponent<engine::AudioLowPassFilter>();
        filter->SetCutoffFrequency(INITIAL_FREQUENCY);
    }
    layerMask = engine::LayerMask::GetMask({"Default", "Terrain"});
}

void AudioObstacleCutoff::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
    f("minFrequency", minFrequency);
}

bool AudioObstacleCutoff::Hidden() const {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr)
        return false;
    const engine::Vector3 from = transform()->position();
    const engine::Vector3 to = camera->transform()->position();
    const float distance = engine::Vector3::Distance(from, to);
    // At zero distance there is no direction, and the division below would be by zero.
    if (distance <= 0.0F)
        return false;
    engine::RaycastHit hit;
    // Limiting the ray to the distance keeps objects behind the camera from counting.
    return engine::Physics::Raycast(from, (to - from) / distance, hit, distance, layerMask);
}

void AudioObstacleCutoff::Update() {
    const engine::AudioSource* played = source.get();
    engine::AudioLowPassFilter* lowPass = filter.get();
    if (played == nullptr || lowPass == nullptr || !played->isPlaying())
        return;
    const float target = Hidden() ? minFrequency : INITIAL_FREQUENCY;
    const engine::AudioClip* clip = played->clip();
    if (clip == nullptr || clip->length() < INSTANT_CUTOFF_CLIP_LENGTH) {
        lowPass->SetCutoffFrequency(target);
        return;
    }
    // At the default speed this is 1.5 * 21990 = 32985 Hz per second, so the whole way between
    // 21990 and 4186 takes about 0.54 seconds.
    const float step = speed * INITIAL_FREQUENCY * engine::Time::deltaTime();
    const float current = lowPass->cutoffFrequency();
    // Once the gap is smaller than a step the cutoff lands exactly on the target, without swinging
    // around it. std::clamp needs speed not to be negative.
    lowPass->SetCutoffFrequency(current + std::clamp(target - current, -step, step));
}
