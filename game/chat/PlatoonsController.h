#pragma once

#include <vector>

#include "engine/object/Script.h"
#include "game/chat/Platoon.h"

namespace HV::Platoons {

// The player's platoons and the others' for the whole process, made with the project context.
class PlatoonsController : public engine::Script {
public:
    // Null until the server's list has arrived.
    const std::vector<Models::Platoon>* MyPlatoons() const { return nullptr; }
};

}  // namespace HV::Platoons
