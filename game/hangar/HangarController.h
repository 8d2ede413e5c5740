#pragma once

#include "engine/object/Script.h"

// The hangar scene's controller. Only what start-up needs of it exists yet: whether this process has yet
// left its first hangar scene, the current controller, and the way back to start-up for a hangar made
// before the server's data arrived.
class HangarController : public engine::Script {
public:
    // This client's share of the statics below.
    struct State;

    // True from the start of the process until the first hangar scene is destroyed.
    static bool& FirstEnter;

    static HangarController* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

private:
    static HangarController*& instance;

public:
    // Set while a shop's purchase or delivery request is pending; the shops start no other meanwhile.
    bool isWaitingForSaving = false;
};
