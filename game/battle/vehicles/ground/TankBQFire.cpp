/*
 * Takes the main gun's shot from the released button to the flying shell and tells the other
 * players its heading. FireButtonPressed must run before PrimaryFire, which reads the autoShoot it
 * leaves. FinalPrimaryFire registers the shot, notes the turret's yaw and asks the pool for a
 * shell, which is activated in a callback. StartBurst then sends the noted yaw, and
 * OnStartBurstFire stores it on the other players' copies of the vehicle.
 */
#include <cmath>
#include <string>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Transform.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace {

constexpr const char* RELOAD_NOTICE = "lblReload_2";

}  // namespace

// Tells an aimed shot from an automatic one by the button let go. When both are released in the
// same frame the aimed one wins, and autoShoot stays false.
bool TankControllerBQ::FireButtonPressed() {
    autoShoot = false;
    const VehicleControls* input = controls();
    if (input == nullptr)
        return false;
    if (input->GetButtonUp("Aim Fire Primary"))
        return true;
    autoShoot = input->GetButtonUp("Fire Primary");
    return autoShoot;
}

bool TankControllerBQ::PrimaryFire() {
    auto weapon = weapons.find(GunShellInfo::ShellType::Usual);
    if (weapon == weapons.end() || !weapon->second.IsReady()) {
        if (IsMain())
            VehicleLinks::showAdditionalNotice(RELOAD_NOTICE);
        return false;
    }
    // With a target found the answer is false, because TurretRotation fires and announces that
    // shot itself once the turret faces it. With nobody near, the gun fires at once where it
    // points.
    if (autoShoot)
        return AutoAim(true) ? false : FinalPrimaryFire();
    // Letting go of the aim stick at its centre fires nothing.
    return TurretAxis() != engine::Vector2() && FinalPrimaryFire();
}

// Readiness is tested again here because TurretRotation calls this directly, perhaps many steps
// after PrimaryFire looked. True means the shot is registered, with its shell still to come from
// the pool.
bool TankControllerBQ::FinalPrimaryFire() {
    MarkActivity("PrimaryFire");
    auto weapon = weapons.find(GunShellInfo::ShellType::Usual);
    if (weapon == weapons.end() || !weapon->second.IsReady())
        return false;
    weapon->second.RegisterShot();
    // Kept for StartBurst, which sends nothing without it.
    if (IsMine()) {
        if (engine::Transform* turretTransform = Turret())
            anglePrimaryFire = turretTransform->eulerAngles().y;
    }
    DoPrimaryFireAsync();
    return true;
}

void TankControllerBQ::DoPrimaryFireAsync() {
    engine::Transform* shotPoint = ShotPoint();
    if (shotPoint == nullptr) {
        engine::Debug::LogError("[TankControllerBQ] No shot point: the shot is not fired.");
        return;
    }
    // Place and direction are taken at the moment of firing, so a shell that comes later still
    // starts from there.
    const engine::Vector3 position = shotPoint->position();
    engine::Quaternion rotation = shotPoint->rotation();
    // The main player's shell flies at the aim point when there is one; other shells follow the
    // shot point's own direction.
    if (!AimPoint().IsEmpty() && IsMain())
        rotation = engine::Quaternion::LookRotation(AimPoint().point - position, shotPoint->up());
    // The tank may be gone by the time the shell is delivered, so the callback holds a Ref and
    // asks it again instead of keeping a bare pointer.
    engine::Ref<TankControllerBQ> self(this);
    ShellPoolManager::GetShell(primaryShellInfo.shellPrefabName, position, rotation, [self](Shell* shell) {
        TankControllerBQ* tank = self.get();
        if (shell == nullptr || tank == nullptr)
            return;
        tank->DrawShoot();
        tank->continuousFire = false;
        // The size of the speed without its sign: reversing at 5 counts like driving on at 5.
        shell->SetOwnerSpeed(std::fabs(tank->curSpeed));
        shell->Activate(*tank, tank->Attack(), tank->HitMask(), -1, GunShellInfo::ShellType::Usual);
        const SoundsCollectionData* sounds = shell->SoundsCD();
        engine::Transform* cannonEnd = tank->CannonEnd();
        // The sound comes last, so a missing sound set or cannon end leaves the shell already on
        // its way.
        if (sounds == nullptr || cannonEnd == nullptr)
            return;
        SoundEventsKit kit = sounds->Kit(SoundsCollectionEnum::Shot);
        if (kit.IsNotEmpty())
            AudioDispatcher::Player3d(cannonEnd->position()).Play(kit, engine::Time::time());
    });
}

void TankControllerBQ::DrawShoot() {
    const PrefabsCollectionData* effects = PrefabsCD();
    engine::Transform* cannonEnd = CannonEnd();
    if (cannonEnd == nullptr || !PrefabsCollectionData::Has(effects, PrefabsCollectionEnum::Shot))
        return;
    EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Shot), cannonEnd->position(),
                                      cannonEnd->rotation());
}

// The yaw is cleared after sending, so one shot is announced once and a second call does nothing.
// The order in the array, player id and then yaw, is the one OnStartBurstFire reads.
void TankControllerBQ::StartBurst() {
    if (!anglePrimaryFire || !data)
        return;
    EventInfo_U info(
        engine::rooms::Array{engine::rooms::Value(PlayerId()), engine::rooms::Value(*anglePrimaryFire)});
    Dispatcher::Send<EventId::StartBurstFireCustom>(info, Dispatcher::EventTargetType::ToAll);
    anglePrimaryFire.reset();
}

// Only the vehicle's owner tells of its shots, and a yaw that is not a number would turn the turret nowhere.
void TankControllerBQ::OnStartBurstFire(EventInfo_U& info) {
    // The event goes to everyone, the sender included; the owner already has its yaw and skips it.
    if (!data || info.objects.size() < 2 || !info.objects[0].IsInt() ||
        info.objects[0].AsInt() != PlayerId() || IsMine())
        return;
    if (Dispatcher::Sender() != OwnerId()) {
        engine::Debug::LogWarning(
            core::Format("A shot of vehicle {0} announced by actor {1}, not its owner {2}, is ignored.",
                         PlayerId(), Dispatcher::Sender(), OwnerId()));
        return;
    }
    if (!info.objects[1].IsFloat() || !std::isfinite(info.objects[1].AsFloat())) {
        engine::Debug::LogWarning(
            core::Format("A shot of vehicle {0} without a finite heading is ignored.", PlayerId()));
        return;
    }
    anglePrimaryFire = info.objects[1].AsFloat();
}
