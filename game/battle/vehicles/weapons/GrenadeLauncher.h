#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "game/battle/vehicles/weapons/BattleItem.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"

namespace engine {
class AudioClip;
class Collider;
class GameObject;
class Transform;
}  // namespace engine
class EventInfo_III;
class Grenade;

// A super weapon at the vehicle's shot point that throws its grenades, `throwDelay` apart, on ballistic
// paths to the aimed point, on every client. Only the owning client sends the blasts' damage, and it removes
// the launcher from the room after the last grenade or at once when its owner is killed.
class GrenadeLauncher : public SuperWeapon {
public:
    static constexpr GunShellInfo::ShellType SHELL_TYPE = GunShellInfo::ShellType::Grenade_AGS;
    static constexpr int TANK_KILLED_PRIORITY = 3;
    // Where it throws without a target: this far ahead along its forward axis.
    static constexpr float UNGUIDED_DISTANCE = 75;

    // Template-set.
    engine::Ref<Grenade> grenadePrefab;
    std::vector<engine::Ref<engine::AudioClip>> shotSounds;
    engine::Ref<engine::GameObject> shotEffect;
    int grenadesAmount = 3;
    float throwDelay = 0.33F;

    VehicleController* Owner() const { return owner.get(); }
    void OnInstantiate(double timestamp) override;
    void SetPosition();
    void SetTargetPosition();
    void ThrowGrenades();
    void Throwing();
    // The blast of `grenade`; the collider it touched is not used.
    void SendDamage(engine::Collider* collider, Grenade& grenade);
    void DestroyIfDamageSent(Grenade& grenade);
    void OnTankKilled(EventInfo_III& info);

    engine::Vector3 AimPosition() const { return aimPosition; }
    std::size_t InitialGrenades() const { return initialGrenades.size(); }
    const std::vector<engine::Ref<Grenade>>& ThrowedGrenades() const { return throwedGrenades; }
    engine::Transform* ShotPoint() const { return shotPoint.get(); }
    const char* ClassName() const override { return "GrenadeLauncher"; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Subscribe(bool on);

    engine::Vector3 aimPosition;
    engine::Ref<engine::Transform> shotPoint;
    std::deque<engine::Ref<Grenade>> initialGrenades;
    std::vector<engine::Ref<Grenade>> throwedGrenades;
    int thrown = 0;
    bool subscribed = false;
};
