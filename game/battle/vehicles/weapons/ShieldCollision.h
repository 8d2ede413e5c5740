#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/render/fwd.h"

namespace engine {
class MeshRenderer;
}

// The nova title's shield answering a hit: a sparkle on its surface towards the attacker and a wave that
// runs from there over the shield's material.
class ShieldCollision : public engine::Script {
public:
    // Editor-set.
    engine::Ref<engine::MeshRenderer> rend;
    // Wave progress a second.
    float speed = 0;
    // The shield's radius, where the sparkle goes.
    float shieldSize = 0;
    engine::Ref<engine::ParticleSystem> sparkles;

    engine::Ref<engine::Material> mat;
    // The local direction of the hit in x, y, z and the wave's progress in w; 1 is over.
    engine::Vector4 hitPoint{1, 1, 1, 1};
    engine::Ref<engine::Transform> trans;
    engine::Ref<engine::Transform> sparklesTransform;

    // The shader property id of "_Vector".
    static int VectorId();

    void OnTakeDamage(engine::Vector3 attackPosition);

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};
