/*
 * Adds this vehicle's own rules to the base handling of consumables, hits and effects, and reads
 * the consumable buttons. A ray-aimed consumable takes two steps: UseConsumableByIndex checks it
 * and binds it to the arc, and ConsumableAttack later spends it by the index the arc kept. That
 * happens directly after aiming by hand, or through AutoAim and TurretRotation after a plain
 * press. A consumable without a ray is used at once by the base class.
 */
#include <array>
#include <cstdint>

#include "engine/base/Debug.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/aiming/AimingControllerBQ.h"
#include "game/battle/vehicles/ground/TankBQParts.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/weapons/ATGWMissileBQ.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/vehicles/weapons/RayController.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ProfileInfo.h"

namespace {

constexpr const char* LANDMINE = "Landmine";
constexpr const char* TRAP_LAYER = "Trap";
constexpr float LANDMINE_GAP = 0.5F;
constexpr const char* AIM_CONSUMABLE_ATTACK = "Aim Consumable Attack";
constexpr const char* CONSUMABLE_ATTACK = "Consumable Attack";
constexpr const char* AIM_NOTICE = "lblAim";
// In the battle tutorial the consumables wait for its super-weapon lesson.
constexpr int LESSON_USE_SUPER_WEAPON = VehicleLinks::LESSON_USE_SUPER_WEAPON_BQ;

}  // namespace

TankWeaponsBQ::TankWeaponsBQ(TankControllerBQ& tank) : VehicleWeapons(tank), tank(tank) {}

// True comes only from the base's use. Binding to the arc returns false, as nothing has been spent
// yet.
bool TankWeaponsBQ::UseConsumableByIndex(int index) {
    const auto& list = ConsumablesInventoryPanel::inventoryList();
    // The sign is tested before the cast: -1 would become the largest size, adding 1 would wrap it
    // to 0, and the size check would let it through.
    if (index < 0 || !list || list->size() < static_cast<std::size_t>(index) + 1)
        return false;
    if (ProfileInfo::IsBattleTutorial() && VehicleLinks::battleTutorialLessonBQ() != LESSON_USE_SUPER_WEAPON)
        return false;
    BattleConsumable* slot = GetConsumable((*list)[static_cast<std::size_t>(index)]);
    if (slot == nullptr || slot->Amount() < 1)
        return false;
    // powerMoving is what MovePlayer last worked out, 1 with the stick pushed and 0 with it
    // centred.
    if (slot->Info().Type() == ConsumableType::Speed && tank.powerMoving == 0)
        return false;
    if (!slot->NeedRay())
        return VehicleWeapons::UseConsumableByIndex(index);
    RocketRayController* arc = tank.GetRocketRayController();
    if (arc == nullptr) {
        engine::Debug::LogError("Rocket ray controller is null");
        return false;
    }
    // A consumable that is not ready leaves whatever the arc was bound to before.
    if (slot->ReadyForUse())
        arc->SetConsumable(slot, index);
    return false;
}

// Where the vehicle stands, else behind, in front, left and right of it, one mine's width and a half metre
// apart, at the first place clear of other mines; under the vehicle when all are taken.
engine::Vector3 TankWeaponsBQ::GetConsumableInstantiatePosition(const std::string& prefabName,
                                                                const ConsumableInfo& info) const {
    const engine::Transform* self = tank.transform();
    const engine::Vector3 at = self->position();
    if (prefabName != LANDMINE)
        return at;
    // An activation radius of 2 gives a step of 4.5, so the circles checked round two neighbouring
    // places are 0.5 apart.
    const float radius = info.activationRadius;
    const float step = 2 * radius + LANDMINE_GAP;
    const std::array<engine::Vector3, 5> places{at, at - self->forward() * step, at + self->forward() * step,
                                                at - self->right() * step, at + self->right() * step};
    // The order of the array is the order of preference, and the vehicle's own place comes first.
    for (const engine::Vector3& place : places) {
        if (!HasOtherLandmine(place, radius))
            return place;
    }
    return at;
}

bool TankWeaponsBQ::HasOtherLandmine(engine::Vector3 position, float radius) {
    return !engine::Physics::OverlapSphere(position, radius, engine::LayerMask::GetMask({TRAP_LAYER}),
                                           engine::QueryTriggerInteraction::Collide)
                .empty();
}

// Missiles leave from the rocket cannon if the vehicle has one. Other items, and missiles without
// it, start at the cannon's end, and failing that at the base class's point.
engine::Transform* TankControllerBQ::GetShotPoint(const BattleItem& item) {
    if (dynamic_cast<const ATGWMissileBQ*>(&item) != nullptr)
        if (engine::Transform* cannon = RocketCannon())
            return cannon;
    engine::Transform* cannonEnd = CannonEnd();
    return cannonEnd != nullptr ? cannonEnd : TankController::GetShotPoint(item);
}

// Pressing the aim button shows the arc in place of the gun's ray, and releasing it spends the
// consumable or gives it up. The plain button leaves the aiming to AutoAim.
void TankControllerBQ::ConsumableAttack() {
    if (!IsMain())
        return;
    AimingControllerBQ* aiming = GetAimingControllerBQ();
    RocketRayController* arc = GetRocketRayController();
    const VehicleControls* input = controls();
    if (aiming == nullptr || arc == nullptr || input == nullptr)
        return;
    if (input->GetButtonDown(AIM_CONSUMABLE_ATTACK)) {
        arc->On();
        aiming->SetVisiblePrimaryRay(false);
    }
    if (input->GetButtonUp(AIM_CONSUMABLE_ATTACK)) {
        autoConsumableAttack = false;
        if (arc->IsStateAvailable()) {
            // The notice does not stop the use: a consumable may be sent off with no target.
            if (Target() == nullptr)
                VehicleLinks::showAdditionalNotice(AIM_NOTICE);
            // While the arc is available TurretAxis gives the consumable's own stick, so a release
            // at the centre cancels. This is why the arc is switched off only afterwards.
            if (TurretAxis() != engine::Vector2())
                weaponsBQ->UseConsumableByIndexUnchecked(arc->ConsumableIndex());
        }
        arc->Off();
    } else if (input->GetButtonUp(CONSUMABLE_ATTACK)) {
        arc->Off();
        // Set before AutoAim, because that already runs TurretRotation once; if the turret faces
        // the target at that moment, the flag decides between consumable and gun.
        autoConsumableAttack = true;
        // With nobody near, a later auto-aimed shot of the primary weapon must not spend the consumable.
        if (!AutoAim(true))
            autoConsumableAttack = false;
    }
}

TankDamageBQ::TankDamageBQ(TankControllerBQ& tank) : VehicleDamage(tank), tank(tank) {}

// The event names the victim first, and a vehicle with another id ignores it.
void TankDamageBQ::OnShellHit(EventInfo_U& info) {
    if (info.objects.empty() || !info.objects[0].IsInt() || info.objects[0].AsInt() != tank.PlayerId())
        return;
    auto hit = ShellHitDispatcher::ReadShellHit(info, Dispatcher::Sender());
    if (!hit)
        return;
    // The hit is given relative to the victim, so it is placed on the body where it stands now,
    // not where it stood when the shell struck.
    const engine::Vector3 point = tank.transform()->TransformPoint(hit->position);
    // Comes before the immortality check, so the burst is seen either way.
    if (hit->shellType == GunShellInfo::ShellType::Usual)
        tank.DoShellExplosionAsync(hit->shellType, point);
    if (tank.IsImmortal())
        return;
    // Carries the hit on to the listeners of TankTakesDamage, with the point now in world space;
    // the order of the values is what they go by.
    EventInfo_U taken(engine::rooms::Array{hit->victimId, hit->damage, hit->attackerId,
                                           static_cast<std::int32_t>(hit->shellType), hit->hits,
                                           BattleValues::FromVector3(point)});
    Dispatcher::Send<EventId::TankTakesDamage>(taken);
    tank.SetArmor();
}

TankEffectsBQ::TankEffectsBQ(TankControllerBQ& tank) : VehicleEffects(tank), tank(tank) {}

// The base acts first, then the tank is told. An inverted effect is one that ends, hence the
// negation.
void TankEffectsBQ::EffectItself(const VehicleEffect& effect, bool inverted) {
    VehicleEffects::EffectItself(effect, inverted);
    tank.VehicleEffectChanges(effect, !inverted);
}
