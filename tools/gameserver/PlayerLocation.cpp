/*
 * Hands every caller the same fixed location, built on first use.
 */
#include "tools/gameserver/PlayerLocation.h"

namespace gameserver {

const PlayerLocation& StandInLocation() {
    static const PlayerLocation location{"DE", "Bavaria", "UNKNOWN"};
    return location;
}

}  // namespace gameserver
