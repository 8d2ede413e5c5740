#pragma once

#include "engine/object/Script.h"

// What a hangar vehicle's template tells the hangar camera: the camera's local z at its nearest zoom, a
// negative number.
class HangarVehicleCamParams : public engine::Script {
public:
    float minDistanceToVehicle = -10;

    void Fields(engine::FieldVisitor& f) override;
};
