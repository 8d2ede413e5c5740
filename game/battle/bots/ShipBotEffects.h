#pragma once

#include "game/battle/VehicleEffects.h"

// A bot's ship takes only the effects of its consumables.
class ShipBotEffects : public VehicleEffects {
public:
    using VehicleEffects::VehicleEffects;

    void EffectItself(const VehicleEffect& effect, bool inverted) override;
};
