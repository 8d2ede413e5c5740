#pragma once

#include "game/battle/vehicles/VehicleEffects.h"

// A bot's vehicle takes only the effects of its consumables.
class BotEffects : public VehicleEffects {
public:
    using VehicleEffects::VehicleEffects;

    void EffectItself(const VehicleEffect& effect, bool inverted) override;
};

// A bot whose every effect is made a consumable's, with a fresh id and start, so that the bots' filter lets
// it act.
class ConsumableBotEffects final : public BotEffects {
public:
    using BotEffects::BotEffects;

    void ApplyEffect(const VehicleEffect& effect) override;
};
