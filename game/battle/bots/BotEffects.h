#pragma once

#include "game/battle/vehicles/VehicleEffects.h"

// A bot's vehicle takes only the effects of its consumables.
class BotEffects : public VehicleEffects {
public:
    using VehicleEffects::VehicleEffects;

    void EffectItself(const VehicleEffect& effect, bool inverted) override;
};
