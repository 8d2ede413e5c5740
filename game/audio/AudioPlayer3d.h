#pragma once

#include <memory>
#include <optional>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "game/audio/SoundsCollectionData.h"

class AudioSourceInsert;

// Plays the entries a sound-event kit selected at a point of the world or on a node, each on a pooled
// source of the scene's dispatcher.
class AudioPlayer3d {
public:
    explicit AudioPlayer3d(float coolDown = 0) : coolDown(coolDown) {}

    AudioPlayer3d& SetPosition(engine::Vector3 point);
    // Plays on the node, which the sources follow from then on.
    AudioPlayer3d& SetParent(engine::Transform* node);
    AudioPlayer3d& SetCoolDown(float seconds);
    engine::Vector3 Position() const { return pos.value_or(engine::Vector3()); }
    // Never played, or the cool-down has passed since the last play started.
    bool isCoolDown(float time) const;
    // False, playing nothing, for an unfilled kit, no position, no dispatcher or a listener not nearer
    // than the kind's hearing distance; else every selected entry sounds, true when one did, and the
    // cool-down starts.
    bool Play(const SoundEventsKit& kit, float time);
    // One entry on a free insert of the dispatcher; false without an entry, a dispatcher or an insert.
    bool PlayDefault(SoundsCollectionEnum kind, const SoundEventsItem* item);
    bool Play(SoundsCollectionEnum kind, const SoundEventsItem* item) { return PlayDefault(kind, item); }
    SoundsCollectionEnum ScType() const { return scType; }
    const std::shared_ptr<AudioSourceInsert>& Insert() const { return insert; }

private:
    std::optional<engine::Vector3> pos;
    engine::Ref<engine::Transform> parent;
    float coolDown;
    std::optional<float> startCoolDown;
    std::shared_ptr<AudioSourceInsert> insert;
    SoundsCollectionEnum scType = SoundsCollectionEnum::None;
};
