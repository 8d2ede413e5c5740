#pragma once

#include <memory>
#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "game/battle/vehicles/ground/TankController.h"

namespace Audio::VoiceEventHandlers {
class DamageTakenVoiceHandler;
}
class SmartWheelCV;

// The cinder title's tank: it stands while it touches terrain, shows an effect under itself after each
// respawn, says so when the local player's tank is hurt, sounds a miss where it lands and lets its
// suspension count for its aim bounds.
class TankControllerCV : public TankController {
public:
    // Its spawn and damage are the cinder title's.
    TankControllerCV();
    ~TankControllerCV() override;

    // Editor-set: where the respawn effect shows, the effect, and the clip of a shot that hit no vehicle.
    engine::Ref<engine::Transform> MiddleBottomPoint;
    engine::Ref<engine::GameObject> respawnEffect;
    engine::Ref<engine::AudioClip> hitTerrainSound;

    bool needShowRespawnEffect = true;
    std::unique_ptr<Audio::VoiceEventHandlers::DamageTakenVoiceHandler> damageTakenVoiceHandler;
    // The spawn keeps the smart wheels apart from the others.
    std::vector<engine::Ref<SmartWheelCV>> smartWheels;
    // The latest end of the smart wheels' mutation curves, in seconds without ground.
    float timeWithoutGroundContactMax = 0;
    // Terrain colliders touched now.
    int groundTouchCounter = 0;

    // The child "Suspension", found on first use; none without one.
    engine::Transform* Suspension() const;

    void Update() override;
    // Once after each respawn, in the first frame the tank is in play; also the title's bots call it.
    void ShowRespawnEffectIfNeed();
    void Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) override;
    void OurVehicleTakeDamage(int attackerId) override;
    // The explosion stays where the tank blew up.
    void PlayExplosionEffect() override;
    // No collision sound: the cinder tank only counts its ground.
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void MissedShootSoundPlay(engine::Vector3 position) override;
    bool CheckIsOnGround() override;

    // The end of the tank's spawn, once its wheels are sorted; the title's bot continues its own spawn here.
    virtual void Spawned() {}

    void Fields(engine::FieldVisitor& f) override;

private:
    bool IsTerrain(const engine::Collision& collision) const;

    mutable engine::Ref<engine::Transform> suspension;
};
