/*
 * Filters the effects that reach a bot's vehicle by their source, with a variant that relabels
 * every effect as a consumable's before the filter sees it.
 */
#include "game/battle/bots/BotEffects.h"

#include "game/battle/rules/BonusItem.h"
#include "game/core/bus/VehicleEffect.h"

// The test is the same whether inverted is set or not, so both calls for one effect pass or are
// dropped alike.
void BotEffects::EffectItself(const VehicleEffect& effect, bool inverted) {
    if (effect.Source() == BonusItem::BonusType::Consumable)
        VehicleEffects::EffectItself(effect, inverted);
}

void ConsumableBotEffects::ApplyEffect(const VehicleEffect& effect) {
    BotEffects::ApplyEffect(VehicleEffect(0, effect.Type(), effect.ModType(), effect.ModValue(),
                                          effect.Duration(), 0, BonusItem::BonusType::Consumable,
                                          effect.Icon(), effect.ConsumableId()));
}
