#pragma once

#include "engine/object/Script.h"

// The install-attribution wrapper, kept across scenes; only its presence is needed yet.
class AppsFlyerImpl : public engine::Script {
public:
    // This client's share of the statics of both wrappers.
    struct State;

    static AppsFlyerImpl* Instance();

    void Awake() override;
    void OnDestroy() override;
};

// The game-analytics wrapper, kept across scenes; only its presence is needed yet.
class DevToDevWrapper : public engine::Script {
public:
    static bool InstanceIsNull();

    void Awake() override;
    void OnDestroy() override;
};
