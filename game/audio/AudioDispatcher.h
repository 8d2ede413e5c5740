#pragma once

#include "engine/audio/fwd.h"
#include "engine/object/fwd.h"
#include "engine/math/Vector.h"

// Plays the battle's one-off sounds at the sound volume of the settings.
class AudioDispatcher {
public:
    // The clip once at the world position, from a source of its own that follows the parent when one is
    // given and goes when the clip ends; none for no clip.
    static engine::AudioSource* PlayClipAtPosition(engine::AudioClip* clip, engine::Vector3 position,
                                                   engine::Transform* parent = nullptr);
};
