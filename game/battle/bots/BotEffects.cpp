#include "game/battle/bots/BotEffects.h"

#include "game/battle/rules/BonusItem.h"

void BotEffects::EffectItself(const VehicleEffect& effect, bool inverted) {
    if (effect.Source() == BonusItem::BonusType::Consumable)
        VehicleEffects::EffectItself(effect, inverted);
}
