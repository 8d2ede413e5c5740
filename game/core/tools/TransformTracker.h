#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"

// Makes its object follow the world position and Euler angles of other transforms on chosen axes, with
// offsets and optional smoothing. An axis that is switched off sits at its offset.
class TransformTracker : public engine::Script {
public:
    engine::Ref<engine::Transform> positionTrack;
    bool PositionX = false;
    bool PositionY = false;
    bool PositionZ = false;
    bool usePositionSmooth = false;
    float SmoothPosition = 0;
    engine::Vector3 positionOffset;
    engine::Ref<engine::Transform> rotationTrack;
    bool RotationX = false;
    bool RotationY = false;
    bool RotationZ = false;
    bool useRotationSmooth = false;
    float SmoothRotation = 0;
    engine::Vector3 rotationOffset;
    engine::Vector3 newPos;
    engine::Vector3 newRot;

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};
