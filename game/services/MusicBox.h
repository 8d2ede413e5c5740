#pragma once

#include "engine/base/ClientState.h"
#include "engine/object/Script.h"

// The music player, kept across scenes; only its presence is needed yet.
class MusicBox : public engine::Script {
public:
    // This client's share of the statics below.
    struct State;

    static MusicBox* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

private:
    static const engine::LiveField<State, MusicBox*> instance;
};
