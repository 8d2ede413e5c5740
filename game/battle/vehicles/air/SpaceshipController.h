#pragma once

#include <string>
#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/render/fwd.h"
#include "engine/routine/Routine.h"
#include "game/battle/vehicles/air/FlightController.h"

namespace engine {
class LensFlare;
struct Collision;
}  // namespace engine

// The space-ship title's ship: it always flies forwards at the speed the throttle sets, steers by torque
// with a brake on each axis once the steering is let go, rolls its hull into turns and is pushed off what
// it grinds along. Its engine jets, glows and trails show as far as the graphics quality allows; it flashes
// at each respawn and lays landmines from a point of its model.
class SpaceshipController : public FlightController {
public:
    static constexpr float FIXED_ENGINE_ALPHA = 50.0F / 255.0F;
    static constexpr float SPAWN_EFFECT_ALPHA = 0.7F;
    static constexpr float SPEED_EFFECT_ALPHA = 27.0F / 255.0F;
    static constexpr float SPAWN_LENS_BRIGHTNESS = 0.5F;
    static constexpr float SPAWN_EFFECT_FADE_OUT_TIME = 0.2F;
    static constexpr float SPAWN_EFFECT_TIME = 1.2F;
    static constexpr float COLLISION_RESOLVE_TIME = 0.33F;
    static constexpr float COLLISION_RESOLVE_ACCELERATION = 0.2F;
    static constexpr float SPEED_RATIO = 2;
    static constexpr float ODOMETER_RATIO = 0.04F;
    static constexpr float MAX_SHOOT_ANGLE = 20;
    static constexpr float CORRECTION_TIME = 0.5F;
    static constexpr float MAX_AIM_DISTANCE = 1000;
    // Below this an axis, a speed change or a value counts as none.
    static constexpr float NEGLIGIBLE = 0.000001F;
    // Trails show from this share of the maximum speed on.
    static constexpr float TRAILS_SPEED_SHARE = 0.3F;
    static constexpr float ENGINE_MAX_ALPHA = 0.3F;
    static constexpr int GLOWS_QUALITY = 2;
    static constexpr int TRAILS_QUALITY = 3;
    static constexpr const char* LANDMINE = "Landmine";

    SpaceshipController();

    // Editor-set steering: the hull's roll at full turn in degrees, the share of the way to it per step, the
    // turn rate per unit of steering and the divisor of the brake.
    float maxInclineAngle = 70;
    float inclineSmooth = 0.03F;
    float torqueAcceleration = 2;
    float torqueBrake = 0.1F;
    // Editor-set effects: the speed trails, the speed streaks, the spawn flash's lens and particles, and the
    // sparks where the hull touches something.
    std::vector<engine::Ref<engine::ParticleSystem>> trailEffects;
    engine::Ref<engine::GameObject> speedEffect;
    engine::Ref<engine::LensFlare> spawnLens;
    engine::Ref<engine::GameObject> spawnEffect;
    engine::Ref<engine::GameObject> sparksEffectPrefab;
    // Editor-set clips of the title's sound controller: the start and end of a contact with scenery, a
    // contact with another vehicle, and grinding.
    std::vector<engine::Ref<engine::AudioClip>> defaultCollisionEnterSounds;
    std::vector<engine::Ref<engine::AudioClip>> defaultCollisionExitSounds;
    std::vector<engine::Ref<engine::AudioClip>> shipCollisionSounds;
    std::vector<engine::Ref<engine::AudioClip>> frictionSounds;

    bool isStabilizing = false;
    // The graphics quality taken at spawn; 1 on the copies other clients own.
    int qualityLevel = 1;
    // Game time of the last physics step with a contact.
    float lastCollisionTime = -1000;
    std::vector<engine::Ref<engine::ParticleSystem>> speedEffects;
    std::vector<engine::Ref<engine::ParticleSystem>> spawnEffects;
    // The groups "Engines", "Glows" and "Trails" under the hull's "Effects".
    std::vector<engine::Ref<engine::ParticleSystem>> engines;
    std::vector<engine::Ref<engine::ParticleSystem>> glows;
    std::vector<engine::Ref<engine::ParticleSystem>> trails;
    engine::Coroutine spawnEffectRoutine;
    // None without a "Mine_point" in the model.
    engine::Ref<engine::Transform> landminePoint;

    // Found on first use: the one set on the vehicle, else under "Turret", else the vehicle's own child.
    engine::Transform* ShotPoint() const override;
    engine::Transform* CannonEnd() const override;
    float OdometerRatioLegacy() const override { return ODOMETER_RATIO; }
    float SpeedRatioLegacy() const override { return SPEED_RATIO; }
    float MaxShootAngle() const override { return MAX_SHOOT_ANGLE; }
    float CorrectionTime() const override { return CORRECTION_TIME; }
    bool NeedCorrectAimY() const override { return false; }
    float MaxAimDistance() const override { return MAX_AIM_DISTANCE; }
    // Held while the primary shell fires continuously, else pressed this frame: "Fire Primary" or
    // "Launch Flare".
    bool FireButtonPressed() override;

    void FixedUpdate() override { MovePlayer(); }
    void Update() override;
    // The owner's flight step: along the hull at the current speed, steered and braked by torque.
    virtual void MovePlayer();
    // The title's sound controller owns the engine and the turret sounds.
    void SetEngineAudio() override {}
    void SetTurretAudio() override {}
    void SetEngineNoise(float /*t*/) override {}
    void OnTankRespawned(EventInfo_I& info) override;

    // The owner's speed step towards the speed the throttle (0..1) asks.
    void SetMyShipSpeed(float throttle);
    // Another client's copy follows the speed of the velocity its stream last gave.
    void SetOthersShipsSpeed();
    // The engines (and, by quality, the glows and trails) follow the speed.
    void DrawEngineJets();
    // Levels the ship's roll, keeping its heading and pitch; a second start while one runs ends at once.
    engine::Routine Stabilization();
    // The speed streaks by the speed between its minimum and maximum; nothing for a value of 0.
    void SpeedEffect(float value);
    // Red, green and blue kept.
    static void SetEffectsAlpha(const std::vector<engine::Ref<engine::ParticleSystem>>& systems, float alpha);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    friend class SpaceshipSpawn;
    // The spawn's gathering of the effect groups and their first look.
    void CollectEffects();
    engine::Routine SpawnEffect();

private:
    // A group follows the speed between a and b: by its alpha (p to q) or by being shown from a on.
    void FollowSpeed(const std::vector<engine::Ref<engine::ParticleSystem>>& group, float a, float b, float p,
                     float q, bool byAlpha) const;
    std::vector<engine::Ref<engine::ParticleSystem>> CollectGroup(engine::Transform* effects,
                                                                  const std::string& name) const;
    engine::Transform* Child(engine::Ref<engine::Transform>& cache, engine::Transform* set,
                             const char* underTurret, const char* own) const;

    mutable engine::Ref<engine::Transform> shotPointFound;
    mutable engine::Ref<engine::Transform> cannonEnd;
};
