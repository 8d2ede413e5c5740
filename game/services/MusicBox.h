#pragma once

#include "engine/base/ClientState.h"
#include "engine/object/Script.h"
#include "game/core/tasks/InstanceSlot.h"

// The music player, kept across scenes; only its presence is needed yet.
class MusicBox : public engine::Script {
public:
    // Out of line, so that whoever asks for the music box links its component's registration too.
    static MusicBox* Instance();

    void Awake() override;
    void OnDestroy() override;

private:
    static constexpr core::InstanceSlot<MusicBox> instance{};
};
