#pragma once

#include <string>

// What the game data's readers ask of a consumable's catalogue entry; the consumables of the bank implement
// it.
class IConsumableInfo {
public:
    virtual ~IConsumableInfo() = default;
    // A super weapon's award amount is a time in hours.
    virtual bool IsSuperWeapon() const = 0;
    virtual std::string GetIcon(bool withFrame) const = 0;
};
