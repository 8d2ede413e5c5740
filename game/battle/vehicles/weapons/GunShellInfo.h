#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/EnumNames.h"

// What a shot of one kind of shell fires and uses up. The table is built into the code; kinds travel in
// damage messages and events as their numbers, so the values are fixed.
class GunShellInfo {
public:
    enum class ShellType : std::int32_t {
        Usual = 0,
        Missile_Med = 1,
        Missile_SACLOS = 2,
        Flare = 3,
        Landmine = 4,
        Missile_ATGW = 5,
        Grenade_AGS = 6,
        MachineGun = 7,
        Drone = 8,
    };
    friend constexpr auto EnumNameTable(ShellType) {
        using enum ShellType;
        return std::to_array<engine::EnumEntry<ShellType>>({{Usual, "Usual"},
                                                            {Missile_Med, "Missile_Med"},
                                                            {Missile_SACLOS, "Missile_SACLOS"},
                                                            {Flare, "Flare"},
                                                            {Landmine, "Landmine"},
                                                            {Missile_ATGW, "Missile_ATGW"},
                                                            {Grenade_AGS, "Grenade_AGS"},
                                                            {MachineGun, "MachineGun"},
                                                            {Drone, "Drone"}});
    }

    ShellType type = ShellType::Usual;
    // The pooled shell template a shot of this kind takes.
    std::string shellPrefabName;
    // Metres.
    float shellRadius = 0;
    // The inventory item a shot uses up; empty when none.
    std::string itemName;
    // Whether the fire button fires while held after a shot of this kind.
    bool continuousFire = false;
    // Metres per second.
    float speed = 0;
    bool isPrimary = false;

    GunShellInfo() = default;
    GunShellInfo(ShellType type, std::string itemName, std::string shellPrefabName, float shellRadius,
                 float speed, bool continuousFire, bool isPrimary);

    // Kinds without a record of their own (and numbers outside the enumeration) get the usual shell's.
    static GunShellInfo GetShellInfoForType(ShellType kind);
    static GunShellInfo UsualShell() { return GetShellInfoForType(ShellType::Usual); }
    std::string ToString() const;
};
