#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

class VehicleController;

// Raises the map's ground dust where the vehicle last touched something when its body pitches or rolls
// fast: one burst per episode, the next only after the body has calmed.
class DustController : public engine::Script {
public:
    // Editor-set.
    int maxParticleSystems = 1;
    // Radians a second about the sideways and the forward axis.
    float angularVelocityThreshold = 0.5F;

    bool isDusting = false;
    // The points of the vehicle's latest collision start.
    std::vector<engine::Vector3> groundContacts;
    engine::Ref<VehicleController> vehicleController;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Fields(engine::FieldVisitor& f) override;
};
