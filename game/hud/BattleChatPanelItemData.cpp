/*
 * Turns the ids held by a chat or kill line into text: names, a lower-case country code and a
 * localized message. A name is looked up through the player's ship on first use and then kept,
 * unless the constructor was given one; the country is read from the ship on each call.
 */
#include "game/hud/BattleChatPanelItemData.h"

#include <string>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/hud/HudPeers.h"
#include "game/ui/Localizer.h"

namespace {

using hud::ShipOf;

// Empty both without a ship and for a ship without data; the callers keep that answer too.
std::string NameOf(int32_t playerId) {
    const VehicleController* ship = ShipOf(playerId);
    return ship && ship->data ? ship->data->playerName : std::string();
}

}  // namespace

BattleChatPanelItemData::BattleChatPanelItemData(int32_t playerId, BattleChatCommands::CommandId messageId,
                                                 float showingTime)
    : playerId(playerId), messageId(messageId), showingTime(showingTime) {}

// The given name fills the cache, so PlayerNickname() never looks for the ship, even if the name
// is empty.
BattleChatPanelItemData::BattleChatPanelItemData(int32_t playerId, std::string playerNickname,
                                                 BattleChatCommands::CommandId messageId, float showingTime)
    : playerId(playerId),
      messageId(messageId),
      showingTime(showingTime),
      cachedPlayerNickname(std::move(playerNickname)) {}

bool BattleChatPanelItemData::IsLive() const {
    // The end is exclusive: shown at 10 with a live time of 5, an item is live until just before
    // 15.
    return engine::Time::realtimeSinceStartup() < showingTime + GameData::battleChatPanelItemLiveTime;
}

std::string BattleChatPanelItemData::Country() const {
    const VehicleController* ship = ShipOf(playerId);
    if (ship == nullptr) {
        engine::Debug::LogWarning(
            core::Format("There isn't player {0} in BattleController.allVehicles!", playerId));
        return "xx";
    }
    if (!ship->data || ship->data->hideMyFlag)
        return "xx";
    std::string country = ship->data->country;
    // Changes only the letters A to Z, so "DE" becomes "de" whatever the locale.
    for (char& c : country)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return country;
}

const std::string& BattleChatPanelItemData::PlayerNickname() {
    // Tests whether a name was stored, not whether it has text, so an empty result is not looked
    // up again.
    if (!cachedPlayerNickname)
        cachedPlayerNickname = NameOf(playerId);
    return *cachedPlayerNickname;
}

std::string BattleChatPanelItemData::ChatMessage() const {
    // The command's number is part of the text key, so renumbering the enum would pick other
    // texts.
    return Localizer::GetText(core::Format("battleChatCommand_{0}", static_cast<int32_t>(messageId)));
}

BattleInfoPanelKillingItemData::BattleInfoPanelKillingItemData(int32_t killerId, std::string killerName,
                                                               BattleChatCommands::CommandId messageId,
                                                               float showingTime, int32_t victimId,
                                                               std::optional<std::string> victimName,
                                                               GunShellInfo::ShellType shellType)
    : BattleChatPanelItemData(killerId, std::move(killerName), messageId, showingTime),
      victimId(victimId),
      shellType(shellType),
      cachedName(std::move(victimName)) {}

const std::string& BattleInfoPanelKillingItemData::VictimName() {
    // A victim name passed as nullopt is looked up here on first use; one that was given is
    // returned as it is.
    if (!cachedName)
        cachedName = NameOf(victimId);
    return *cachedName;
}
