#pragma once

#include "engine/object/Script.h"

// A map object held fixed until something hits it hard enough; then it falls and tumbles under physics.
class FallingObject : public engine::Script {
public:
    static constexpr float RELATIVE_VELOCITY_THRESHOLD = 5;
    static constexpr float DEFAULT_MASS = 300;

    bool IsFalling() const { return falling; }

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool falling = false;
};
