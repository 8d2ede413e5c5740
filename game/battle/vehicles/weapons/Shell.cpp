/*
 * Flies a pooled projectile from the shot to its impact. Activate loads the shot's data and
 * switches the object on; Update then sweeps each frame's step before moving along it, and the
 * flight ends by range or by impact, both finishing in Disactivate. Every client flies a copy, but
 * ApplyHit is reached only where IsLocal holds. The hit of the last cast is shared state: the
 * scenery crash, the mark, the sound and the effect read it, so it has to stay as the cast left it
 * until they are done. The owner lists follow the object being enabled and disabled.
 */
#include "game/battle/vehicles/weapons/Shell.h"

#include <algorithm>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/base/ClientState.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/Layer.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/effects/decals/Decal.h"
#include "game/effects/scenery/CrashTrigger.h"

ENGINE_REGISTER_COMPONENT(Shell, "Shell");

struct Shell::State {
    // The flying shells of each owner that tracks them; lists stay once made.
    std::map<int, std::vector<engine::Ref<Shell>>> allActiveShells;
};

namespace {

Shell::State& state() {
    return engine::Live<Shell::State>();
}

constexpr std::string_view CLONE_MARK = "(Clone)";
constexpr const char* CRIT_ZONE = "CritZone";

// A filled list wins over the single clip, which is used only when the list is empty and may
// itself be null.
engine::AudioClip* Pick(const std::vector<engine::Ref<engine::AudioClip>>& clips,
                        const engine::Ref<engine::AudioClip>& single) {
    if (!clips.empty())
        return CollectionExtensions::GetRandomItem(clips).get();
    return single.get();
}

}  // namespace

// Null has two causes, no registry at all or no entry for the id, so callers must check the result
// before using it.
VehicleController* Shell::VehicleOf(int playerId) {
    BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return nullptr;
    auto found = vehicles->find(playerId);
    return found == vehicles->end() ? nullptr : found->second.get();
}

bool Shell::CheckHit(int layerMask, const engine::RaycastHit& hit) {
    if (hit.collider == nullptr)
        return false;
    const engine::GameObject* object = hit.collider->gameObject();
    // A collider off the crit-zone layer counts at once, since the cast was already limited by the
    // mask. For a crit zone the root's layer decides instead: with a root on layer 9 the bit is 1
    // << 9 = 512, and the hit counts only if the mask contains 512.
    if (object->layer() != engine::LayerMask::NameToLayer(CRIT_ZONE))
        return true;
    const engine::GameObject* root = hit.collider->transform()->root()->gameObject();
    return (layerMask & (1 << (root->layer() % 32))) != 0;
}

// Needs a hit with a collider, which CheckHit has established by the time Update calls this. The
// search covers the children of the hit object's parent, so the struck object itself is included;
// a collider without a parent breaks nothing.
bool Shell::CrashScenery(const engine::RaycastHit& hit) {
    const engine::Transform* parent = hit.collider->transform()->parent();
    if (parent == nullptr)
        return false;
    for (int i = 0; i < parent->childCount(); ++i) {
        auto* trigger = parent->GetChild(i)->gameObject()->GetComponent<CrashTriggerBase>();
        if (trigger == nullptr)
            continue;
        // Only the first trigger found is fired. The shell then jumps to the hit point instead of
        // taking its normal step, and the length of that jump is added to the flight so that
        // breaking scenery does not extend the range.
        trigger->CallCrash(nullptr);
        const engine::Vector3 from = cachedTransform->position();
        cachedTransform->SetPosition(hit.point + castHeading * CRASH_PASS_DISTANCE);
        flightDistance += engine::Vector3::Distance(from, cachedTransform->position());
        return true;
    }
    return false;
}

bool Shell::IsMain() const {
    return ownerId == BattleRegistry::MyPlayerId();
}

bool Shell::BotOwns() const {
    return BattleRegistry::IsBotId(ownerId);
}

// Worked out anew at each call, so a bot's shell in flight becomes local as soon as this client is
// the master, and stops being so when it no longer is.
bool Shell::IsLocal() const {
    return IsMain() || (BotOwns() && BattleRegistry::IsMasterClient());
}

VehicleController* Shell::Target() const {
    return target.get();
}

engine::AudioClip* Shell::ShotSound() const {
    return Pick(shotSounds, shotSound);
}

engine::AudioClip* Shell::BlowSound() const {
    return Pick(blowSounds, blowSound);
}

void Shell::TakeShot(const VehicleController& owner, int damage, int hitMask, int victimId,
                     GunShellInfo::ShellType shellType) {
    this->damage = damage;
    ownerId = owner.PlayerId();
    // The ratio is applied to the shot's own damage and the fraction is dropped: a ratio of 0.5
    // turns 25 into 12. Owners without data keep the full damage.
    if (owner.data && owner.data->newbie)
        this->damage = core::TruncateToInt32(static_cast<double>(GameData::givenDamageRatio) * damage);
    this->hitMask = hitMask;
    this->victimId = victimId;
    this->shellType = shellType;
}

void Shell::Activate(VehicleController& owner, int damage, int hitMask, int victimId,
                     GunShellInfo::ShellType shellType) {
    // Has to come before SetActive, because OnEnable files the shell under ownerId; the other way
    // round it would be listed under the owner of its previous flight.
    TakeShot(owner, damage, hitMask, victimId, shellType);
    // A victim id of -1 means the shot was fired at nobody, and the shell then has nothing to
    // follow.
    target = victimId == -1 ? nullptr : VehicleOf(victimId);
    // A shell from the pool still carries the flag of its last explosion; left set, the next
    // impact would withdraw it without sound or effect.
    isExploded = false;
    gameObject()->SetActive(true);
    // Leaves only the player's own shots: a bot's shell is local on the master's client but must
    // not be announced as a shot of this player.
    if (IsLocal() && !BotOwns()) {
        EventInfo_I shot(static_cast<int>(shellType));
        Dispatcher::Send<EventId::MyTankShots>(shot);
    }
}

void Shell::Disactivate() {
    // Activate does not reset the distance, so it is cleared here; otherwise the next flight would
    // start with part of its range used up.
    flightDistance = 0;
    // Disabling comes before the return to the pool, so that OnDisable can take the shell off its
    // list while ownerId still names this shot's owner.
    gameObject()->SetActive(false);
    ShellPoolManager::ReturnToPool(*this);
    isInited = false;
}

void Shell::InitByConsumableID(int) {
    isInited = true;
}

void Shell::SetPositionAndRotation(engine::Vector3 position, engine::Quaternion rotation) {
    cachedTransform->SetPositionAndRotation(position, rotation);
}

// Most of a flight passes high over everything: such a step is answered without a cast.
bool Shell::CheckIfHitSomething() {
    // Kept in a field because CrashScenery moves the shell on along the same direction. Update
    // must have set deltaPos before this point, as it is the length of the sweep.
    castHeading = Heading();
    const engine::Vector3 from = cachedTransform->position();
    if (engine::Physics::SweepPassesClear(from, from + castHeading * deltaPos, SHELL_RADIUS)) {
        // Clears what an earlier cast found, so that no later reader takes an old collider for
        // this step's.
        hit = engine::RaycastHit{};
        return false;
    }
    return engine::Physics::SphereCast(from, SHELL_RADIUS, castHeading, hit, deltaPos, hitMask);
}

engine::Vector3 Shell::Heading() const {
    return cachedTransform->forward();
}

void Shell::Update() {
    // Tested before the step, so a shell may pass its range by up to one step. It is withdrawn
    // without any explosion.
    if (flightDistance > maxDistance) {
        Disactivate();
        return;
    }
    // At a speed of 1000, an owner speed of 0 and a frame of 0.02 s the step is 20 metres. The
    // whole of it is swept below before the shell moves, so thin objects are not jumped over.
    deltaPos = (ownerSpeed + speed) * engine::Time::deltaTime();
    if (CheckIfHitSomething() && CheckHit(hitMask, hit)) {
        if (CrashScenery(hit))
            return;
        // Stays null on copies that are not local, which therefore take the branch without a
        // victim below. A friend that is struck does become the victim: the vehicle explosion
        // plays, but no damage is applied.
        VehicleController* victim = nullptr;
        if (IsLocal()) {
            VehicleController::TryGetHitTarget(hit, victim);
            VehicleController* shooter = VehicleOf(ownerId);
            if (victim != nullptr && shooter != nullptr && !VehicleController::AreFriends(victim, shooter))
                ApplyHit(*victim, *shooter);
        }
        if (victim == nullptr) {
            EventInfo_II missed(ownerId, static_cast<int>(shellType));
            Dispatcher::Send<EventId::TankShotMissed>(missed);
            // Has to run before Explosion, which withdraws the shell; the mark needs the hit and
            // the shell's direction.
            MarkHit();
        }
        Explosion(victim != nullptr, victim);
        return;
    }
    // Only copies that decide no damage are steered. The local copy keeps its heading, so its hits
    // depend on the aim alone. The turn comes before the move, which then follows the new forward.
    if (!IsLocal())
        if (const VehicleController* homing = target.get())
            FollowTarget(*homing);
    cachedTransform->Translate(cachedTransform->forward() * deltaPos, false);
    flightDistance += deltaPos;
}

void Shell::FollowTarget(const VehicleController& homing) {
    cachedTransform->LookAt(homing.transform()->position());
}

// Called only on the local copy, for a victim that is not the shooter's friend. The report to the
// batch goes first, so it is made for every such hit, whether or not anything is shown here.
void Shell::ApplyHit(VehicleController& victim, VehicleController& shooter) {
    const bool critical = hit.collider->CompareTag(CRIT_ZONE);
    const int dealt = victim.CalcDamage(damage, critical);
    if (critical)
        victim.TakeCritHit(shooter);
    const int victimId = victim.PlayerId();
    // The point is sent in the victim's own space, so it keeps its place on the hull however the
    // vehicle moves meanwhile.
    ShellHitDispatcher::AccumulateDamage(victimId, ownerId, dealt,
                                         victim.transform()->InverseTransformPoint(hit.point), shellType, -1);
    if (victim.IsMine() || !ShowsLocalDamage(victim))
        return;
    if (victim.Armor() > 0) {
        EventInfo_U preview(engine::rooms::Array{victimId, dealt, ownerId, static_cast<int>(shellType), 1,
                                                 BattleValues::FromVector3(hit.point)});
        Dispatcher::Send<EventId::TankTakesDamage>(preview);
    }
    // With armour 100, 25 dealt and a ratio of 0.5, the loss is 12.5 cut to 12, which leaves 88.
    // The event below reads the armour back from the victim, so it carries what SetArmor really
    // stored.
    victim.SetArmor(victim.Armor() -
                    core::TruncateToInt32(static_cast<double>(victim.TakenDamageRatio()) * dealt));
    EventInfo_II health(victimId, victim.Armor());
    Dispatcher::Send<EventId::TankHealthChanged>(health);
}

void Shell::Explosion(bool hitsVehicle, VehicleController* victim) {
    // A shell already marked as exploded is only withdrawn, so sound and effect play once per
    // flight unless SetExploded clears the flag.
    if (isExploded) {
        Disactivate();
        return;
    }
    if (hitsVehicle) {
        Explosion(cachedTransform->position(), true, victim);
        return;
    }
    isExploded = true;
    PlayExplosionSound(hit.point, false);
    // A zero normal gives no direction to look along, so the effect is left unrotated.
    const engine::Quaternion rotation = hit.normal == engine::Vector3::zero()
                                            ? engine::Quaternion::identity()
                                            : engine::Quaternion::LookRotation(hit.normal);
    PlayEffect(false, hit.point, rotation, victim);
    Disactivate();
}

void Shell::Explosion(engine::Vector3 position, bool hitsVehicle, VehicleController* victim) {
    if (!isExploded) {
        isExploded = true;
        PlayExplosionSound(position, hitsVehicle);
        PlayEffect(hitsVehicle, position, engine::Quaternion::identity(), victim);
    }
    Disactivate();
}

void Shell::PlayExplosionSound(engine::Vector3 position, bool hitsVehicle) {
    const SoundsCollectionData* sounds = soundsCD.get();
    if (sounds == nullptr) {
        AudioDispatcher::PlayClipAtPosition(BlowSound(), position);
        return;
    }
    const engine::Transform* camera = VehicleLinks::battleCamera();
    // Without a battle camera the distance counts as 0, as if the listener stood at the impact.
    const float distance = camera ? engine::Vector3::Distance(camera->position(), position) : 0;
    AudioPlayer3d player = AudioDispatcher::Player3d(position);
    if (hitsVehicle) {
        SoundEventsKit kit = sounds->Kit(SoundsCollectionEnum::Hit);
        // The general hit sound is tried first; the vehicle's own kind is the fallback, both when
        // the first has no events at this distance and when the player refuses to play it.
        if (kit.Auto(SoundEventsEnum::Default, Halvo::ObjectEnum::Unknown, distance).IsNotEmpty() &&
            player.Play(kit, 0))
            return;
        if (kit.Replace(SoundsCollectionEnum::HitVehicle)
                .Auto(SoundEventsEnum::Default, Halvo::ObjectEnum::Unknown, distance)
                .IsNotEmpty())
            player.Play(kit, 0);
        return;
    }
    const engine::GameObject* surface = hit.collider ? hit.collider->gameObject() : nullptr;
    const bool water = surface && Halvo::Constants::Layer::IsEqual(*surface, Halvo::Constants::Layer::WATER);
    SoundsCollectionEnum kind = SoundsCollectionEnum::None;
    // Offers the general hit kind together with the one for the surface; if the collection has
    // neither, the impact stays silent. A hit without a collider counts as terrain.
    if (!sounds->Try(kind, {SoundsCollectionEnum::Hit,
                            water ? SoundsCollectionEnum::HitWater : SoundsCollectionEnum::HitTerrain}))
        return;
    SoundEventsKit kit = sounds->Kit(kind);
    if (kit.Auto(SoundEventsEnum::Default, Halvo::ObjectEnum::Unknown, distance).IsNotEmpty())
        player.Play(kit, 0);
}

const SoundsCollectionData* Shell::SoundsCD() const {
    return soundsCD.get();
}

const PrefabsCollectionData* Shell::PrefabsCD() const {
    return prefabsCD.get();
}

bool Shell::UseEffectMover() const {
    return GameData::IsGame(Game::Aircrafts);
}

void Shell::PlayEffect(bool hitsVehicle, engine::Vector3 position, engine::Quaternion rotation,
                       VehicleController* victim) {
    const PrefabsCollectionData* effects = prefabsCD.get();
    if (hitsVehicle) {
        // Null means the effect stays where it was placed; a body is passed on only when
        // UseEffectMover holds and the victim is known.
        engine::Transform* body = UseEffectMover() && victim != nullptr ? victim->Body() : nullptr;
        if (effects != nullptr)
            EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Hit), position, rotation,
                                              body != nullptr, body);
        else
            EffectPoolDispatcher::GetFromPool(vehicleHitEffect.get(), position, rotation, body != nullptr,
                                              body);
        return;
    }
    if (!PrefabsCollectionData::Has(effects, PrefabsCollectionEnum::Explosion)) {
        EffectPoolDispatcher::GetFromPool(sceneryHitEffect.get(), position, rotation);
        return;
    }
    const engine::GameObject* surface = hit.collider ? hit.collider->gameObject() : nullptr;
    // Water needs both the effect in the collection and a surface on the water layer; otherwise
    // the ordinary explosion is shown, on water too.
    const bool water = PrefabsCollectionData::Has(effects, PrefabsCollectionEnum::WaterExplosion) &&
                       surface != nullptr &&
                       Halvo::Constants::Layer::IsEqual(*surface, Halvo::Constants::Layer::WATER);
    EffectPoolDispatcher::GetFromPool(
        effects->Item(water ? PrefabsCollectionEnum::WaterExplosion : PrefabsCollectionEnum::Explosion),
        position, rotation);
}

// Looks up without creating an entry. A non-null result may still be empty, as Unlist keeps
// emptied lists. The list changes whenever one of the owner's shells is enabled or disabled, so
// don't do either while looping over it.
const std::vector<engine::Ref<Shell>>* Shell::ActiveShellsOf(int ownerId) {
    auto found = state().allActiveShells.find(ownerId);
    return found == state().allActiveShells.end() ? nullptr : &found->second;
}

std::string Shell::ToString() const {
    return core::Format("Shell {{ shellName = {0}, shellType = {1}, ownerId = {2} }}", shellName, shellType,
                        ownerId);
}

void Shell::Awake() {
    const std::string& name = gameObject()->name();
    // A name such as "Rocket(Clone)" becomes "Rocket". Without the mark find returns npos and
    // substr keeps the whole name.
    shellName = name.substr(0, name.find(CLONE_MARK));
    cachedTransform = transform();
    setDecalOnHit = hitDecal && HV::DecalSystem::Decal::CheckAndDestroy(hitDecal.get());
}

void Shell::OnEnable() {
    if (trackingOwnersEnabled)
        state().allActiveShells[ownerId].emplace_back(this);
}

void Shell::OnDisable() {
    Unlist();
}

// May follow OnDisable for the same shell; the second Unlist then finds nothing to remove and
// changes nothing.
void Shell::OnDestroy() {
    Unlist();
}

void Shell::Unlist() {
    if (!trackingOwnersEnabled)
        return;
    // Finds the list by the current ownerId, so the owner must not change while the shell is
    // listed.
    auto found = state().allActiveShells.find(ownerId);
    if (found == state().allActiveShells.end())
        return;
    auto& list = found->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const engine::Ref<Shell>& shell) { return shell.Id() == Id(); }),
               list.end());
}

// Another client's copy decides no victim: a hull it struck takes no mark there either.
void Shell::MarkHit() {
    if (!setDecalOnHit || !hitDecal)
        return;
    VehicleController* struck = nullptr;
    if (VehicleController::TryGetHitTarget(hit, struck) && struck != nullptr)
        return;
    HV::DecalSystem::FadeAndDestroy(hitDecal->Build(hit.point, cachedTransform->forward()),
                                    static_cast<float>(GameData::meshDamageFadeOut));
}

// Visits only the values set on the template. The shot's data comes from TakeShot, and shellName
// from Awake, so neither belongs here.
void Shell::Fields(engine::FieldVisitor& f) {
    f("trackingOwnersEnabled", trackingOwnersEnabled);
    f("speed", speed);
    f("maxDistance", maxDistance);
    f("shotSound", shotSound);
    f("shotSounds", shotSounds);
    f("blowSound", blowSound);
    f("blowSounds", blowSounds);
    f("soundsCD", soundsCD);
    f("vehicleHitEffect", vehicleHitEffect);
    f("sceneryHitEffect", sceneryHitEffect);
    f("prefabsCD", prefabsCD);
    f("hitDecal", hitDecal);
}
