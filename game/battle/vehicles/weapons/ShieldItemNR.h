#pragma once

#include "engine/base/Object.h"
#include "game/battle/vehicles/weapons/ShieldItem.h"

class ShieldCollision;

// The nova title's shield: a hit its user takes sparkles on it towards the attacker's gun.
class ShieldItemNR : public ShieldItem {
public:
    static constexpr int EVENT_PRIORITY = 3;

    engine::Ref<ShieldCollision> shieldCollision;

    void OnInstantiate(double timestamp) override;
    // A hit on the user from an attacker still in the battle.
    void OnTankTakesDamage(EventInfo_U& info);

    const char* ClassName() const override { return "ShieldItemNR"; }
    void OnDestroy() override;

private:
    bool subscribed = false;
};
