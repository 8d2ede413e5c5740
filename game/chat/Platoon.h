#pragma once

#include "game/core/json/fwd.h"

namespace HV::Platoons::Models {

// A platoon as the server lists it; missing keys read as 0.
class Platoon {
public:
    explicit Platoon(const JsonPrefs& dictionary);

    int ID = 0;
    // The level group of the platoon's room.
    int RoomLevel = 0;
};

}  // namespace HV::Platoons::Models
