#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "game/battle/vehicles/weapons/GuidedItem.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/tools/Hook.h"

// The ship's torpedo: it leaves the ship's side at running depth, turns only about the vertical axis
// toward the ship it was aimed at and strikes what the sphere around it touches, the sea excepted. Every
// client runs its own copy; the owner's client alone sends the damage, explodes every copy through
// "ExplodePhoton" when the torpedo strikes anything but a ship, and removes it from the room.
class TorpedoDR : public ShipGuidedItem<ConsumableWeapon> {
public:
    enum class HitObject : int32_t { None = 0, Target = 1, Ship = 2, Other = 3 };

    static constexpr float HITTING_DISTANCE = 1.0F;
    static constexpr float OUT_OF_MAP_DISTANCE = 6000;
    static constexpr float MIN_DISTANCE_TO_TARGET = 30;
    static constexpr GunShellInfo::ShellType SHELL_TYPE = GunShellInfo::ShellType::Missile_SACLOS;
    static constexpr const char* EXPLODE_METHOD = "ExplodePhoton";
    // Metres to the ship's right where the torpedo leaves it, and its heading off the ship's.
    static constexpr float SIDE_OFFSET = 2;
    static constexpr float LAUNCH_YAW = 30;

    // The battle screen's proximity alarm counts the torpedo as a source running at the target. Absent:
    // there is no alarm module, nothing sounds.
    static inline core::Hook<void(engine::Transform& source, engine::Transform& target)> alarmAdd{
        "TorpedoDR::alarmAdd", [](engine::Transform&, engine::Transform&) {}};
    // The torpedo leaves the alarm's sources. Absent: there is no alarm module.
    static inline core::Hook<void(engine::Transform& source)> alarmRemove{"TorpedoDR::alarmRemove",
                                                                          [](engine::Transform&) {}};

    // Template-set.
    // World axes.
    engine::Vector3 offsetSphereDetonation;
    // The running depth: the local height under the ship at launch and the aim point's world height.
    float offsetYPos = -1;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
    void OnInstantiate(double timestamp) override;
    const char* ClassName() const override { return "TorpedoDR"; }

    engine::Vector3 TargetPosition() override;
    engine::Vector3 SphereDetonationPosition() const;
    void Move() override;
    HitObject CheckHitting();
    void PlayExplosionEffects();
    void PlayExplosionSound();
    // The remote call's receiver: the owner's client alone may explode the torpedo everywhere.
    void OnExplodePhoton(int sender);

    HitObject LastHitObject() const { return hitObject; }

protected:
    GunShellInfo::ShellType ShellType() const override { return SHELL_TYPE; }
    void SetPosition() override;
    void PlayExplosion() override;
    // Only a torpedo that struck a ship is acknowledged.
    bool TakesDamageAcknowledgement() const override;

private:
    void LeaveAlarm();

    HitObject hitObject = HitObject::None;
    bool inAlarm = false;
};

constexpr auto EnumNameTable(TorpedoDR::HitObject) {
    using enum TorpedoDR::HitObject;
    return std::to_array<engine::EnumEntry<TorpedoDR::HitObject>>(
        {{None, "None"}, {Target, "Target"}, {Ship, "Ship"}, {Other, "Other"}});
}
