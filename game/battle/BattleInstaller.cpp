#include "game/battle/BattleInstaller.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/battle/RoomPlatoonPlayersCounter.h"
#include "game/battle/base/IMatchMaker.h"
#include "game/battle/matchmaking/PlatoonMatchMaker.h"

ENGINE_REGISTER_COMPONENT(HV::DI::BattleInstaller, "HV.DI.BattleInstaller");

namespace HV::DI {

// Only a platoon's battle counts the platoon's members in its room.
void BattleInstaller::InstallBindings() {
    if (dynamic_cast<Matchmaking::PlatoonMatchMaker*>(container().TryResolve<Matchmaking::IMatchMaker>()))
        BindComponentOnNewObject<Platoons::RoomPlatoonPlayersCounter>("RoomPlatoonPlayersCounter", nullptr, true);
}

}  // namespace HV::DI
