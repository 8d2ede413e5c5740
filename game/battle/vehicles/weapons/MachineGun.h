#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/battle/vehicles/weapons/BattleItem.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"

namespace engine {
class AudioClip;
class GameObject;
class Transform;
}  // namespace engine
class EventInfo_III;
class EventInfo_U;
class Shell;

// A super weapon the vehicle mounts at its shot point: it fires a pooled shell every `shotDelay` seconds for
// the consumable's duration on every client; the shells decide their hits on the shooter's client, and the
// owning client removes the gun from the room when it is done or its owner is killed.
class MachineGun : public SuperWeapon {
public:
    static constexpr int FIRST_SHOTS_AMOUNT = 3;
    static constexpr GunShellInfo::ShellType SHELL_TYPE = GunShellInfo::ShellType::MachineGun;
    static constexpr int TANK_KILLED_PRIORITY = 3;

    // Template-set.
    std::string shellPrefabName;
    std::vector<engine::Ref<engine::AudioClip>> firstShotSounds;
    std::vector<engine::Ref<engine::AudioClip>> moreShotSounds;
    engine::Ref<engine::GameObject> shotEffect;
    float shotDelay = 0.25F;

    void OnInstantiate(double timestamp) override;
    void ApplyParameters();
    void SetPosition();
    void StartShooting();
    void Shoot();
    engine::Vector3 GetCloneShotDirection() const;
    void Shutdown();
    void OnTankKilled(EventInfo_III& info);
    bool IsReloaded() const;
    void SetNextShotTime();

    bool IsShooting() const { return isShooting; }
    int ShotCount() const { return shotCount; }
    float Duration() const { return duration; }
    float NextShotTime() const { return nextShotTime; }
    engine::Transform* ShotPoint() const { return shotPoint.get(); }
    // The clip the last shot played; none when its list is empty.
    engine::AudioClip* LastShotSound() const { return lastShotSound.get(); }
    const char* ClassName() const override { return "MachineGun"; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Subscribe(bool on);
    void OnDamageApplied(EventInfo_U& info);
    void ActivateShell(Shell& shell, int power, engine::Vector3 position, engine::Quaternion rotation);

    bool isShooting = false;
    int shotCount = 0;
    float duration = 0;
    float nextShotTime = 0;
    engine::Ref<engine::Transform> shotPoint;
    engine::Ref<engine::AudioClip> lastShotSound;
    bool subscribed = false;
    // Logged and removed once, whichever of the timer and the owner's death comes first.
    bool shutDown = false;
    // What the room reports its shells did, for the burst's log line.
    int hits = 0;
    std::int64_t damageDealt = 0;
};
