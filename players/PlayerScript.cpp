/*
 * Fetches the script from the engine at each call, caching nothing here.
 */
#include "players/PlayerScript.h"

#include "engine/base/ClientState.h"

namespace deepreign {

const PlayerScript& PlayerScript::Current() {
    return engine::Live<PlayerScript>();
}

}  // namespace deepreign
