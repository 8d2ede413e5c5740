#pragma once

#include "game/battle/vehicles/air/FlightParts.h"

class HelicopterController;

// The handlers come first, then the flight base's spawn; after it the weapon sounds, the shaking, the
// obstacle layers, the aim limits, the owner's flying height and the super-weapon missile. An unavailable
// helicopter falls silent.
class HelicopterSpawn : public FlightSpawn {
public:
    explicit HelicopterSpawn(HelicopterController& helicopter);
    void ApplyAvailability() override;

protected:
    engine::Routine Routine() override;

    HelicopterController& helicopter;
};
