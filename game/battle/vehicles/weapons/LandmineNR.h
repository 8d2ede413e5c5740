#pragma once

#include <vector>

#include "game/battle/vehicles/weapons/Landmine.h"

// The nova title's mine: its trigger, off on the template, is switched on when the mine arms, and the first
// touch of anything sets it off once, hurting every vehicle whose centre lies within the radius and the one
// that touched it.
class LandmineNR : public Landmine {
public:
    void Activation() override;
    // The vehicles whose centres lie strictly within the radius, in the battle's order, with `touching`
    // among them wherever it stands.
    std::vector<VehicleController*> CollectVictims(const VehicleController* touching) const;
    // Each victim's damage to its client (the master for a bot), the blast, the mine gone room-wide.
    void MakeDamage(const std::vector<VehicleController*>& vehicles);

    const char* ClassName() const override { return "LandmineNR"; }
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

private:
    void Explode(engine::Collider* other);
};
