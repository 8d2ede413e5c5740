#pragma once

#include "game/battle/vehicles/VehicleEffects.h"

// A bot's ship takes only the effects of its consumables.
class ShipBotEffects : public VehicleEffects {
public:
    using VehicleEffects::VehicleEffects;

    void EffectItself(const VehicleEffect& effect, bool inverted) override;
};
