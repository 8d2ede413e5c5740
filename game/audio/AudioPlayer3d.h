#pragma once

#include <optional>

#include "engine/math/Vector.h"

class SoundEventsKit;

// Plays the entries a sound-event kit selected at a point of the world, each once on a source of its own.
class AudioPlayer3d {
public:
    explicit AudioPlayer3d(float coolDown = 0) : coolDown(coolDown) {}

    void SetPosition(engine::Vector3 point) { position = point; }
    engine::Vector3 Position() const { return position; }
    // Never played, or the cool-down has passed since the last play started.
    bool isCoolDown(float time) const;
    // False, playing nothing, for an empty kit or a listener beyond the kit's hearing distance; else every
    // selected entry sounds and the cool-down starts at the time.
    bool Play(const SoundEventsKit& kit, float time);

private:
    float coolDown;
    engine::Vector3 position;
    std::optional<float> lastPlay;
};
