/*
 * Takes a shell hit through to lost armour and a kill for one vehicle. A shell-hit event naming
 * the vehicle is decoded, its position turned into world space, and sent on as a damage event; the
 * client that runs the vehicle validates that event, scales the damage, lowers the armour and
 * tells everyone the result. Separate paths test whether the line of fire reaches an aimed point,
 * roll damage for an attack, and bring critical hits on bots to the client whose brain drives
 * them. Armour, bound colliders and the critical zone's place live in the owning controller, not
 * here.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleDamage.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Range.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/VehicleInfo.h"

namespace {

constexpr const char* CRIT_ZONE = "CritZone";
// The six items are victim, damage, attacker, shell type, hits and position, in that order; the
// seventh, when present, is the shot id.
constexpr std::size_t TAKEN_DAMAGE_ITEMS = 6;
constexpr std::size_t TAKEN_DAMAGE_ITEMS_WITH_SHOT = 7;
// Only a starting reserve; a vehicle with more colliders still keeps them all.
constexpr std::size_t BOUND_COLLIDERS_CAPACITY = 8;
// How far past the aimed point the line of fire is cast, and how far its top and bottom tries reach.
constexpr float DIRECT_CAST_MARGIN = 0.5F;
constexpr float EDGE_CAST_MARGIN = 10;
// Pulls the top and bottom tries inside the collider's box, so the ray doesn't just graze its
// edge: a top at 3.0 is tried at 2.95.
constexpr float EDGE_INSET = 0.05F;

bool DropDamage(std::string_view why) {
    engine::Debug::LogWarning(core::Format("[VehicleController] Dropped a TankTakesDamage: {0}.", why));
    return false;
}

// Size and type are tested before the value is read, so a short or oddly typed payload simply
// doesn't match.
bool ItemIs(const EventInfo_U& payload, std::size_t index, int value) {
    return payload.objects.size() > index && payload.objects[index].IsInt() &&
           payload.objects[index].AsInt() == value;
}

// The first collider the line from `from` towards `towards` meets within `length`.
bool CastTowards(engine::Vector3 from, engine::Vector3 towards, float length, int mask,
                 engine::RaycastHit& cast) {
    return engine::Physics::Raycast(from, (towards - from).normalized(), cast, length, mask);
}

// The vehicle stays null when the collider belongs to none, and the critical flag comes from the
// collider's own tag, so it depends on which hit is passed in.
VehicleController::AimPointInfo AimPointAt(engine::Vector3 point, const engine::RaycastHit& hit) {
    VehicleController* vehicle = nullptr;
    VehicleDamage::TryGetHitTarget(hit, vehicle);
    VehicleController::AimPointInfo info(point, vehicle);
    info.hit = hit;
    info.critZone = hit.collider != nullptr && hit.collider->CompareTag(CRIT_ZONE);
    return info;
}

std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Checks run from shape to meaning: item count, item types, shell type, then the sender's right to
// report the hit. Every refusal logs a warning and yields nullopt, so callers need only test the
// result.
std::optional<VehicleDamage::TakenDamage> VehicleDamage::ReadTakenDamage(const EventInfo_U& payload,
                                                                         int senderId) {
    const std::size_t count = payload.objects.size();
    if (count != TAKEN_DAMAGE_ITEMS && count != TAKEN_DAMAGE_ITEMS_WITH_SHOT) {
        DropDamage(core::Format("{0} items, 6 or 7 expected", count));
        return std::nullopt;
    }
    auto taken = ShellHitDispatcher::DecodeHit(payload);
    if (!taken) {
        DropDamage("an item of another type");
        return std::nullopt;
    }
    const GunShellInfo::ShellType type = taken->shellType;
    // The shell type is a number from the payload, so it may match no enumerator; one without a
    // name is refused.
    if (engine::FindEnumName(type).empty()) {
        DropDamage(core::Format("unknown shell type {0}", static_cast<std::int32_t>(type)));
        return std::nullopt;
    }
    // Events from this client skip the sender and damage checks, so a local hit may carry a zero
    // or negative damage.
    if (!VehicleController::FromThisClient(senderId)) {
        if (!ShellHitDispatcher::RunsAttacker(senderId, taken->attackerId)) {
            DropDamage(core::Format("actor {0} does not run attacker {1}", senderId, taken->attackerId));
            return std::nullopt;
        }
        // A blast, burst or drone shot from a battle item always hurts: its zero is no hit.
        const bool fromItem =
            type == GunShellInfo::ShellType::Drone || type == GunShellInfo::ShellType::Landmine ||
            type == GunShellInfo::ShellType::Grenade_AGS || type == GunShellInfo::ShellType::MachineGun;
        // From another client, -5 is dropped for any shell, while 0 is dropped for a landmine but
        // kept for a usual shell.
        if (taken->damage < 0 || (taken->damage == 0 && fromItem)) {
            DropDamage(core::Format("damage {0} from actor {1}", taken->damage, senderId));
            return std::nullopt;
        }
    }
    return taken;
}

// The out parameter is written on failure too, as null, which lets a caller ignore the return
// value.
bool VehicleDamage::TryGetHitTarget(const engine::RaycastHit& hit, VehicleController*& vehicle) {
    vehicle = hit.collider != nullptr ? hit.collider->GetComponentInParent<VehicleController>() : nullptr;
    return vehicle != nullptr;
}

void VehicleDamage::CollectBoundColliders() {
    std::vector<engine::Ref<engine::Collider>> found;
    found.reserve(BOUND_COLLIDERS_CAPACITY);
    for (engine::Transform* part : {vehicle.Body(), vehicle.Turret()}) {
        if (part == nullptr)
            continue;
        for (engine::Collider* collider : part->GetComponentsInChildren<engine::Collider>()) {
            if (!collider->enabled() || !collider->gameObject()->activeInHierarchy())
                continue;
            // If the turret sits below the body in the hierarchy, both searches find its
            // colliders; this keeps each one once.
            if (std::none_of(found.begin(), found.end(),
                             [collider](const auto& kept) { return kept == collider; }))
                found.emplace_back(collider);
        }
    }
    vehicle.boundColliders = std::move(found);
    // Reset first, so a vehicle without a tagged collider ends with None instead of an earlier
    // place. The first tagged collider decides.
    vehicle.critZonePlace = BoundsVertZone::None;
    for (const engine::Ref<engine::Collider>& collider : vehicle.boundColliders) {
        if (collider->CompareTag(CRIT_ZONE)) {
            vehicle.critZonePlace = DetermineColliderPlace(*collider);
            break;
        }
    }
}

// Compares the collider's vertical extent with the centre of the whole aim bounds. With the centre
// at 2, a collider from 2.5 to 3 is Top, one from 0.5 to 1.5 is Bottom, and one that spans or
// touches 2 is Center. Without aim bounds it is measured against its own centre, which gives
// Center.
BoundsVertZone VehicleDamage::DetermineColliderPlace(const engine::Collider& collider) const {
    const engine::Bounds own = collider.bounds();
    const float centre = vehicle.GetEntireAimBounds().value_or(own).center().y;
    if (own.min().y > centre)
        return BoundsVertZone::Top;
    if (own.max().y < centre)
        return BoundsVertZone::Bottom;
    return BoundsVertZone::Center;
}

// Decides whether a shot can reach the aimed hit. True comes with a filled aim point, false with
// an emptied one, so nothing from an earlier call lingers.
bool VehicleDamage::CheckHitPoint(const engine::RaycastHit& hit, VehicleController::AimPointInfo& aimPoint) {
    const engine::Transform* shot = vehicle.ShotPoint();
    const engine::Vector3 from = shot ? shot->position() : vehicle.transform()->position();
    const int hitMask = vehicle.HitMask();
    engine::RaycastHit direct;
    // Nothing stands on the line, not even the target, so the aimed hit is taken as it is.
    if (!CastTowards(from, hit.point, hit.distance + DIRECT_CAST_MARGIN, hitMask, direct)) {
        aimPoint = AimPointAt(hit.point, hit);
        return true;
    }
    // The target is met first; the aim point moves to where the line of fire touches it, which may
    // differ from the aimed point.
    if (direct.collider == hit.collider) {
        aimPoint = AimPointAt(direct.point, direct);
        return true;
    }
    // Bots get no second chance at the edges, and without a collider there is no box to take edges
    // from.
    if (vehicle.IsBot() || hit.collider == nullptr) {
        aimPoint = {};
        return false;
    }
    const engine::Bounds bounds = hit.collider->bounds();
    const float length = hit.distance + EDGE_CAST_MARGIN;
    engine::RaycastHit edge;
    const engine::Vector3 top(hit.point.x, bounds.max().y - EDGE_INSET, hit.point.z);
    // The target counts as covered only if both tries meet some other collider. A top try that
    // meets the target, or nothing at all, settles it and skips the bottom one.
    if (CastTowards(from, top, length, hitMask, edge) && edge.collider != hit.collider) {
        const engine::Vector3 bottom(hit.point.x, bounds.min().y + EDGE_INSET, hit.point.z);
        if (CastTowards(from, bottom, length, hitMask, edge) && edge.collider != hit.collider) {
            aimPoint = {};
            return false;
        }
    }
    aimPoint = AimPointAt(hit.point, hit);
    return true;
}

// Each call rolls anew, so the result must be kept, not recomputed. A vehicle id missing from the
// table still takes critical hits. With a roll of 0.95 and a factor of 1.5, an attack of 100 gives
// 142.5, cut to 142.
int VehicleDamage::CalcDamage(int attack, bool critHit) {
    auto info = GameData::vehicleInfos->find(vehicle.id);
    const bool crit = critHit && (info == GameData::vehicleInfos->end() || !info->second.isIgnoringCritHits);
    float scaled = static_cast<float>(attack);
    if (vehicle.data && vehicle.data->newbie)
        scaled *= GameDataOptions::takenDamageRatio;
    const float random =
        Halvo::Range::Range(RANDOM_DAMAGE_RATIO_LOWER_BOUND, RANDOM_DAMAGE_RATIO_UPPER_BOUND).Random();
    const float factor = crit ? GameDataOptions::critDamageRatio : GameDataOptions::normDamageRatio;
    const float damage = (scaled * random) * factor;
    return core::TruncateToInt32(damage);
}

void VehicleDamage::OnShellHit(EventInfo_U& info) {
    if (!ItemIs(info, 0, vehicle.PlayerId()))
        return;
    auto hit = ShellHitDispatcher::ReadShellHit(info, Dispatcher::Sender());
    if (!hit)
        return;
    // The hit's position is relative to this vehicle; the explosion and the damage event both use
    // the world point.
    const engine::Vector3 point = vehicle.transform()->TransformPoint(hit->position);
    if (hit->shellType == GunShellInfo::ShellType::Usual)
        vehicle.DoShellExplosionAsync(hit->shellType, point);
    // The order must match what the reader of this event decodes, with the victim at index 0 and
    // the damage at index 1.
    EventInfo_U taken(engine::rooms::Array{hit->victimId, hit->damage, hit->attackerId,
                                           static_cast<std::int32_t>(hit->shellType), hit->hits,
                                           BattleValues::FromVector3(point)});
    if (ShotIdInTakenDamage())
        taken.objects.emplace_back(hit->shotId);
    Dispatcher::Send<EventId::TankTakesDamage>(taken);
    vehicle.SetArmor();
}

// The fraction is dropped: a ratio of 0.5 turns 25 into 12 and 1 into 0.
std::int32_t VehicleDamage::DamageAfterRatio(const TakenDamage& taken) const {
    return core::TruncateToInt32(
        static_cast<double>(vehicle.TakenDamageRatio() * static_cast<float>(taken.damage)));
}

bool VehicleDamage::KilledAtNoArmor() const {
    return !GameData::IsGame(Game::RotorQuarrel | Game::HoverLance);
}

void VehicleDamage::OnVehicleTakesDamage(EventInfo_U& info) {
    if (!vehicle.IsMine() || !ItemIs(info, 0, vehicle.PlayerId()))
        return;
    auto taken = ReadTakenDamage(info, Dispatcher::Sender());
    if (!taken)
        return;
    const std::int32_t damage = DamageAfterRatio(*taken);
    // Writes the scaled damage back, so whoever reads this same event afterwards sees the applied
    // amount. Index 1 exists because the payload has passed the count check.
    info.objects[1] = damage;
    // Subtracting in 64 bits keeps an extreme damage from overflowing before the clamp. The clamp
    // is to the integer range, not to zero, so armour passed on here can be negative.
    vehicle.SetArmor(ClampToInt32(std::int64_t{vehicle.Armor()} - damage));
    if (damage >= 1) {
        // Five items, not six: the hits count is left out.
        EventInfo_U applied(engine::rooms::Array{taken->victimId, damage, taken->attackerId,
                                                 static_cast<std::int32_t>(taken->shellType),
                                                 BattleValues::FromVector3(taken->position)});
        // The regeneration's drain is a usual hit without a salvo: it goes out in the five items.
        if (ShotIdInTakenDamage() && taken->shellType == GunShellInfo::ShellType::Usual &&
            info.objects.size() == TAKEN_DAMAGE_ITEMS_WITH_SHOT)
            applied.objects.emplace_back(taken->shotId);
        Dispatcher::Send<EventId::TankDamageApplied>(applied, Dispatcher::EventTargetType::ToAll);
    }
    vehicle.SetArmor();
    // Reads the armour back, so it has to follow the update above.
    if (vehicle.IsAvailable() && vehicle.Armor() < 1 && KilledAtNoArmor()) {
        EventInfo_III killed(taken->victimId, taken->attackerId, static_cast<int>(taken->shellType));
        Dispatcher::Send<EventId::TankKilled>(killed, Dispatcher::EventTargetType::ToAll);
    }
    vehicle.OurVehicleTakeDamage(taken->attackerId);
}

// Called on the vehicle that was hit. Only bots react: the client running the bot tells its brain
// directly, any other sends the attacker's id to the master client.
void VehicleDamage::TakeCritHit(VehicleController& attacker) {
    engine::Debug::Log(core::Format("Vehicle_{0} hit the crit zone of Vehicle_{1}.", attacker.PlayerId(),
                                    vehicle.PlayerId()));
    if (!vehicle.IsBot())
        return;
    if (vehicle.IsMine()) {
        TellBrainOfCritHit(attacker);
        return;
    }
    if (engine::rooms::NetworkView* view = vehicle.PhotonView())
        view->RPC(VehicleController::CRIT_HIT_METHOD, engine::rooms::RpcTarget::MasterClient,
                  {attacker.PlayerId()});
}

void VehicleDamage::TellBrainOfCritHit(VehicleController& attacker) {
    if (VehicleBrain* brain = vehicle.Brain())
        brain->OnCritHit(attacker);
}

void VehicleDamage::RegisterCritHitCall() {
    engine::rooms::NetworkView* view = vehicle.PhotonView();
    if (view == nullptr)
        return;
    // The handler may be called after the vehicle is gone, so it holds a reference it can test for
    // null, not this object.
    engine::Ref<VehicleController> self(&vehicle);
    view->RegisterRpc(VehicleController::CRIT_HIT_METHOD, [self](const engine::rooms::Array& args,
                                                                 const engine::rooms::MessageInfo& info) {
        VehicleController* bot = self.get();
        // A hand-over on the way leaves the hit with a client whose brain no longer drives the bot.
        if (bot == nullptr || !bot->IsBot() || !bot->IsMine())
            return;
        const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
        VehicleController* attacker = nullptr;
        // Anything but a single integer naming a registered vehicle leaves the attacker null and
        // ends in the warning below.
        if (vehicles != nullptr && args.size() == 1 && args[0].IsInt())
            if (auto found = vehicles->find(args[0].AsInt()); found != vehicles->end())
                attacker = found->second.get();
        // A sender other than 0 must own the shooter it names: actor 3 reporting a vehicle owned
        // by actor 5 is dropped.
        if (attacker == nullptr || (info.Sender != 0 && info.Sender != attacker->OwnerId())) {
            engine::Debug::LogWarning(
                core::Format("[VehicleController] Dropped a critical hit on bot {0} from actor {1}, who "
                             "does not run its shooter.",
                             bot->PlayerId(), info.Sender));
            return;
        }
        bot->DamagePart().TellBrainOfCritHit(*attacker);
    });
}
