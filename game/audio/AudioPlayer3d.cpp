/*
 * Holds a position, an optional parent and a cool-down, and plays a kit's entries one by one
 * through PlayDefault on inserts borrowed from the AudioDispatcher.
 */
#include "game/audio/AudioPlayer3d.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/Transform.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioSourceInsert.h"

AudioPlayer3d& AudioPlayer3d::SetPosition(engine::Vector3 point) {
    pos = point;
    return *this;
}

AudioPlayer3d& AudioPlayer3d::SetParent(engine::Transform* node) {
    // The position is taken once, here, and the hearing check in Play uses it even if the node
    // moves later. Null drops the parent but keeps the position.
    if (node)
        pos = node->position();
    parent = node;
    return *this;
}

AudioPlayer3d& AudioPlayer3d::SetCoolDown(float seconds) {
    coolDown = seconds;
    return *this;
}

bool AudioPlayer3d::isCoolDown(float time) const {
    // With a cool-down of 2 started at 10, 11.5 gives false and 12 gives true.
    return !startCoolDown || coolDown <= time - *startCoolDown;
}

bool AudioPlayer3d::Play(const SoundEventsKit& kit, float time) {
    if (!kit.IsFill() || !pos || !AudioDispatcher::IsCorrectPosition(*pos, kit.Item()))
        return false;
    // Play does not check isCoolDown itself; that is left to the caller.
    startCoolDown = time;
    scType = kit.SoundsCollectionType();
    bool played = false;
    for (const SoundEventsItem* event : kit.ListEvents())
        played = PlayDefault(scType, event) || played;
    return played;
}

bool AudioPlayer3d::PlayDefault(SoundsCollectionEnum kind, const SoundEventsItem* item) {
    if (item == nullptr || AudioDispatcher::Instance() == nullptr)
        return false;
    scType = kind;
    insert = AudioDispatcher::FindFreeInsert(*item);
    if (!insert)
        return false;
    insert->FillAudioSource(pos.value_or(engine::Vector3()), *item, parent.get());
    if (engine::AudioSource* source = insert->Source())
        source->SetLoop(false);
    insert->Play();
    return true;
}
