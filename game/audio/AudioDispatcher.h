#pragma once

#include <optional>

#include "engine/audio/fwd.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "game/core/tools/Hook.h"

class AudioPlayer3d;

// Plays the battle's one-off sounds at the sound volume of the settings.
class AudioDispatcher {
public:
    // Where the player hears from; null when nobody listens, and then no sound is out of hearing.
    static inline core::Hook<engine::Transform*()> listener{"AudioDispatcher::listener"};

    // The clip once at the world position, from a source of its own that follows the parent when one is
    // given and goes when the clip ends; none for no clip.
    static engine::AudioSource* PlayClipAtPosition(engine::AudioClip* clip, engine::Vector3 position,
                                                   engine::Transform* parent = nullptr);
    // A player of sound events standing at the position.
    static AudioPlayer3d Player3d(engine::Vector3 position);
    // From the listener to the point; none without a listener.
    static std::optional<float> ListenerDistance(engine::Vector3 point);
};
