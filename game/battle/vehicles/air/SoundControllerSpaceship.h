#pragma once

#include "engine/base/Object.h"
#include "game/audio/SoundControllerBase.h"

class EventInfo_I;
class EventInfo_II;
class EventInfo_III;
class EventInfo_SimpleEvent;
class SpaceshipController;

// The space-ship title's sounds of the player's own ship: the engine loop that follows the throttle, the
// grinding loop while the ship scrapes something and the contact one-shots.
class SoundControllerSpaceship : public SoundControllerBase {
public:
    static constexpr float MIN_COLLISION_EXIT_SOUND_GAP = 0.5F;
    static constexpr float COLLISION_SENSITIVITY = 6.0F;

    const Wrapper& FrictionAudio() const { return frictionAudio; }
    const Wrapper& EngineAudio() const { return engineAudio; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    bool IsOwnMain(int playerId) const;
    bool IsMain() const;
    void PlayCollisionSound(const engine::Collision& collision, bool enter);

    void OnTankJoinedBattle(EventInfo_I& info);
    void OnTankKilled(EventInfo_III& info);
    void OnTankRespawned(EventInfo_I& info);
    void OnTankAvailabilityChanged(EventInfo_II& info);
    void OnVolumeEvent(EventInfo_SimpleEvent& info);

    engine::Ref<SpaceshipController> spaceshipController;
    float lastCollisionEnterTime = 0.0F;
    float lastCollisionExitTime = 0.0F;
    Wrapper frictionAudio;
    Wrapper engineAudio;
};
