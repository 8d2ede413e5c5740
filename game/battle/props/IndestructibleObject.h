#pragma once

#include "engine/object/Script.h"

// Keeps the first object that carries it alive across scene loads; later copies remove themselves.
class IndestructibleObject : public engine::Script {
public:
    struct State;

    // Whether this client already keeps one.
    static bool isInstantiated();

    void Awake() override;
};
