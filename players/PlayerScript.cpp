#include "players/PlayerScript.h"

#include "engine/base/ClientState.h"

namespace deepreign {
namespace {

const bool scriptRegistered = engine::RegisterClientState<PlayerScript>();

}  // namespace

const PlayerScript& PlayerScript::Current() {
    return engine::Live<PlayerScript>();
}

}  // namespace deepreign
