#include "game/chat/Platoon.h"

#include "game/core/json/JsonPrefs.h"

namespace HV::Platoons::Models {

Platoon::Platoon(const JsonPrefs& dictionary)
    : ID(dictionary.ValueInt("id")), RoomLevel(dictionary.ValueInt("roomLevel")) {}

}  // namespace HV::Platoons::Models
