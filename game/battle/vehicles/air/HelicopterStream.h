#pragma once

#include "game/battle/vehicles/VehicleStream.h"

// The helicopter's clones follow the base state stream without a turret: the turret's angle is not part of
// what they show.
class HelicopterStream : public VehicleStream {
public:
    using VehicleStream::VehicleStream;

    void MoveClone() override;
};
