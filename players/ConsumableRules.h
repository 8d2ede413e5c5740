#pragma once

#include <optional>

class ConsumableInfo;

namespace deepreign {

// What the player sees of the battle when it thinks of a consumable.
struct ConsumableSight {
    // Hit points over their maximum.
    float health = 1;
    // The ship smokes.
    bool burning = false;
    // It lost hit points a moment ago.
    bool justHit = false;
    // The nearest enemy ship's distance; none without one.
    std::optional<float> enemyDistance;
    // While that ship chases this one up its track, bow on: how far off its course the stern lies, where a
    // mine goes down. None otherwise.
    std::optional<float> chaserMiss;
    // The lead over a mine was given up in this life and the enemy lies astern: the mine goes down in its
    // way all the same.
    bool enemyAsternAfterLead = false;
    // A lead over a mine is still to come in this life: the shield is kept for it, when the chaser fires on
    // a ship that does not answer.
    bool leadToCome = false;
    // The distance of the enemy ship under the gunsight; none when the gunsight holds none.
    std::optional<float> aimedDistance;
    // How far the guns reach.
    float gunRange = 0;
    // A drone was launched in this life.
    bool droneLaunched = false;
};

// Whom a use is aimed at.
enum class ConsumableAim { Self, Nearest, Aimed };

// The player's rule for one kind of consumable, read from its catalogue record: the aim when the player
// uses it now, none when it would not.
std::optional<ConsumableAim> WhenToUse(const ConsumableInfo& info, const ConsumableSight& sight);

// The distance at which the player holds the enemy abeam: the guns' own, or less when the super weapon
// reaches less far.
float DuelRange(const ConsumableInfo* superWeapon, float gunDuelRange);

// The record's reach, the guns' for a record that gives none.
float ReachOf(const ConsumableInfo& info, float gunRange);

}  // namespace deepreign
