/*
 * Checks the effect's source and drops anything but a consumable's, whether applied or inverted.
 */
#include "game/battle/bots/ShipBotEffects.h"

#include "game/battle/rules/BonusItem.h"

void ShipBotEffects::EffectItself(const VehicleEffect& effect, bool inverted) {
    if (effect.Source() == BonusItem::BonusType::Consumable)
        VehicleEffects::EffectItself(effect, inverted);
}
