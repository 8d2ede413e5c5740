#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/battle/vehicles/weapons/BattleItem.h"
#include "game/battle/vehicles/weapons/IFlare.h"

namespace engine {
class AudioClip;
class Template;
}  // namespace engine

// The warplane's decoy, a battle item on every client: it rides on its owner for the consumable's duration
// and throws heat traps behind the aircraft at the consumable's rate, then each client ends its own copy.
class FlareSL : public BattleItem, public IFlare {
public:
    // Template-set: the heat trap (a WarmTrap_Unit) thrown behind the aircraft.
    engine::Ref<engine::Template> WarmTrap;
    engine::Ref<engine::AudioClip> warmTrapSound;
    std::vector<engine::Ref<engine::AudioClip>> warmTrapSounds;

    void OnInstantiate(double timestamp) override;
    const char* ClassName() const override { return "FlareSL"; }

    // The consumable's; 1 before the item has its record. Writing does nothing.
    float InterceptionProbability() const override;
    void SetInterceptionProbability(float) override {}
    // The battle item's owner. Writing does nothing.
    VehicleController* Owner() const override { return owner.get(); }
    void SetOwner(VehicleController*) override {}
    // One of the clips at random when there are some, else the single clip.
    engine::AudioClip* WarmTrapSound() const;

    engine::Routine TerminateFlare();
    // Heat trap i, for i from 0 while the consumable's count exceeds i, one at once and then at its rate per
    // minute.
    engine::Routine StartInvokeWarmTraps();

    void Fields(engine::FieldVisitor& f) override;

private:
    void ThrowWarmTrap(VehicleController& thrower);
};
