#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/core/bus/VehicleEffect.h"

class VehicleController;

// The effects on a vehicle: the owner starts and times them out, every copy records the announced ones by
// id and applies or reverts them on its parameters, and the owner publishes the values they leave. A vehicle
// kind extends it where it takes effects otherwise.
class VehicleEffects {
public:
    explicit VehicleEffects(VehicleController& vehicle) : vehicle(vehicle) {}
    virtual ~VehicleEffects() = default;
    VehicleEffects(const VehicleEffects&) = delete;
    VehicleEffects& operator=(const VehicleEffects&) = delete;

    // On the owner's copy: starts a copy of the effect under a new id at the room time and announces it to
    // every member; elsewhere nothing.
    virtual void ApplyEffect(const VehicleEffect& effect);
    // Records an announced effect, replacing every other group that changes the same parameter; true when
    // it opens a new timed group, which needs a HUD cell.
    bool FixateEffect(const VehicleEffect& effect);
    // Applies or reverts the effect on this copy and keeps the record of timed effects in step.
    virtual void EffectItself(const VehicleEffect& effect, bool inverted);
    // An id the vehicle does not hold does nothing.
    void TakeEffectAway(int effectId);
    // Announce the end of the recorded effects: all, one group's, or those whose end time has come.
    void CancelAllEffects();
    void CancelAllEffectsForUI_ID(int uiId);
    void UpdateEffects();
    // The given effect when a recorded one has its group and parameter, else null.
    const VehicleEffect* FindRelatedEffect(const VehicleEffect& effect) const;
    const std::map<int, VehicleEffect>& Effects() const { return effects; }

protected:
    VehicleController& vehicle;

private:
    std::string EffectPropertyKey(VehicleEffect::ParameterType type) const;
    void ApplyToVehicle(VehicleEffect& effect, bool inverted);
    // Int parameters travel as ints, the others as floats.
    void PublishEffectValue(VehicleEffect::ParameterType type, float value);
    void AnnounceCancelled(const std::vector<int>& effectIds);

    std::map<int, VehicleEffect> effects;
    std::vector<int> effectsToCancel;
};
