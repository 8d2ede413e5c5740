#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"

class HelicopterController;
class Rotor;

// Spins a helicopter's rotors with its speed, on every copy.
class HelicopterAnimationController : public engine::Script {
public:
    // Editor-set.
    std::vector<engine::Ref<Rotor>> rotors;
    engine::Ref<HelicopterController> helicopterController;

    // The helicopter calls it in each of its physics steps.
    void Receive();

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;
};
