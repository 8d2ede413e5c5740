#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "game/battle/vehicles/weapons/Landmine.h"
#include "game/core/bus/EventInfo.h"

namespace engine {
class ParticleSystem;
}
class SoundsCollectionData;

// The animal title's mine: its owner and the owner's friends do not set it off and are spared by it, as are
// vehicles still immune after their respawn; a circle marks it for its owner (green) and friends (blue).
class LandmineBQ : public Landmine {
public:
    static constexpr int EVENT_PRIORITY = 3;

    // Editor-set: the blast's sound kit and the marking circle.
    engine::Ref<SoundsCollectionData> soundsCD;
    engine::Ref<engine::ParticleSystem> identifiCircle;
    bool isInitTeamColors = false;

    void OnInstantiate(double timestamp) override;
    void CheckForExplode(engine::Collider* collider) override;
    void PlayEffects() override;
    // Every victim's damage to the whole room (each victim's own client applies it), the blast, the mine gone
    // room-wide.
    void MakeDamage(const std::vector<VehicleController*>& vehicles);
    // An invalid vehicle, the owner and its friends.
    bool ExcludeVehicle(const VehicleController* vehicle) const;
    // The vehicles not spared and not immune whose centres lie strictly within the radius, and `touching`.
    std::vector<VehicleController*> CollectVictims(const VehicleController* touching) const;
    // Marks the mine once, when the local player's vehicle is there to tell own, friendly and enemy mines.
    void InitTeamColors();
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);

    const char* ClassName() const override { return "LandmineBQ"; }
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool subscribed = false;
};
