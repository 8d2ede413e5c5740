/*
 * Builds the record for a shell kind in one switch, putting the battle registry's prefix before
 * each prefab name. Two rows also depend on the running title: where IsHelicopterTitle holds, the
 * SACLOS missile is primary and the usual shell is not, and elsewhere the usual shell is. Records
 * are returned by value, so a caller may change its copy without touching the table.
 */
#include "game/battle/vehicles/weapons/GunShellInfo.h"

#include "game/battle/base/BattleRegistry.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

namespace {

// The two titles are joined as bits, so one IsGame call asks about both.
bool IsHelicopterTitle() {
    return GameData::IsGame(static_cast<Game>(static_cast<std::int32_t>(Game::RotorQuarrel) |
                                              static_cast<std::int32_t>(Game::HoverLance)));
}

}  // namespace

// The parameters hide the fields of the same name, so std::move empties the parameter; a
// constructor body that read itemName would see the emptied one.
GunShellInfo::GunShellInfo(ShellType type, std::string itemName, std::string shellPrefabName,
                           float shellRadius, float speed, bool continuousFire, bool isPrimary)
    : type(type),
      shellPrefabName(std::move(shellPrefabName)),
      shellRadius(shellRadius),
      itemName(std::move(itemName)),
      continuousFire(continuousFire),
      speed(speed),
      isPrimary(isPrimary) {}

GunShellInfo GunShellInfo::GetShellInfoForType(ShellType kind) {
    const std::string prefix = BattleRegistry::PrefabNamePrefix();
    switch (kind) {
        case ShellType::Missile_Med:
            return {kind, "missile", prefix + "Shell_Missile", 0.4F, 100, false, false};
        case ShellType::Missile_SACLOS:
            return {kind, "missile", prefix + "Shell_SACLOSMissile", 0.4F, 100, false, IsHelicopterTitle()};
        case ShellType::Flare:
            return {kind, "", prefix + "Shell_Flare", 0.4F, 100, false, false};
        case ShellType::Landmine:
            return {kind, "", prefix + "Shell_Landmine", 0.4F, 100, false, false};
        case ShellType::Missile_ATGW:
            return {kind, "", prefix + "Shell_Missile_ATGW", 0.4F, 100, false, false};
        // The record says Usual, not the kind asked for: Drone (8) comes back with type 0, so a
        // caller that still needs the requested kind must keep it.
        default:
            return {ShellType::Usual, "", prefix + "Shell_1", 0.2F, 350, true, !IsHelicopterTitle()};
    }
}

std::string GunShellInfo::ToString() const {
    return core::Format(
        "GunShellInfo: T = {0}, IN = {1}, ShPN = {2}, CF = {3}, ShR = {4},  S = {5}, iP = {6}", type,
        itemName, shellPrefabName, continuousFire, shellRadius, speed, isPrimary);
}
