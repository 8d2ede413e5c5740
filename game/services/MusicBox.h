#pragma once

#include "engine/base/ClientState.h"
#include "engine/object/Script.h"
#include "game/core/tasks/InstanceSlot.h"

// The music player, kept across scenes; only its presence is needed yet.
class MusicBox : public engine::Script {
public:
    static MusicBox* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

private:
    static constexpr core::InstanceSlot<MusicBox> instance{};
};
