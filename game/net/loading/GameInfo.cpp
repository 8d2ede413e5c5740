/*
 * Picks the hangar root's name by VIP status for games whose interface is CinderVale; other games
 * get no name.
 */
#include "game/net/loading/GameInfo.h"

#include "game/data/GameData.h"

namespace Scripts::Common {

std::optional<std::string> GameInfo::GetHangarSceneGameObjectName(Game currentGame, bool isVip) {
    if (GameData::GameToInterface(currentGame) != Interface::CinderVale)
        return std::nullopt;
    return isVip ? "Hangar_CinderVale_Premium" : "Hangar_CinderVale_Standart";
}

}  // namespace Scripts::Common
