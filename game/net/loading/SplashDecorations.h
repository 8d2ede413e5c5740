#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

// Sways a splash picture around its basic place on sine and cosine paths; the rotation is the axis' swing
// with `power` as its w, left unnormalised as the pictures were tuned with it.
class MYVFX_splashScreenMover : public engine::Script {
public:
    float speed = 1;
    engine::Vector3 basicPosition;
    engine::Vector3 move{1, 1, 1};
    engine::Vector3 axis{0, 1, 0};
    engine::Vector3 P;
    engine::Vector3 pos;
    engine::Vector3 rot;
    float power = 1;

    void OnEnable() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};
