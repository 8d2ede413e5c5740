/*
 * Keeps one vehicle's cosmetic state in step with the battle: hidden or shown, team circle, dust,
 * immortality visual and the visuals of its effects. Awake wires bus events, the cover trigger and
 * the vehicle's own delegates to handlers, and OnDestroy undoes the wiring. The hidden state lives
 * on the vehicle as its invisibility flag, and changes here pass through SetIsVisible. Reveals
 * meet in TemporarilyVisible, which restarts one countdown; Update ticks it and hides the vehicle
 * again if it is still in cover. Team colours wait until the local player's vehicle exists, so two
 * different events try to set them.
 */
#include "game/battle/effects/VehicleEffectsControllerBQ.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/base/Delegate.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/InnerTransformEnum.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/props/TriggerByTag.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/data/Layer.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/data/VariablesCollectionData.h"
#include "game/data/VariablesCollectionEnums.h"

ENGINE_REGISTER_COMPONENT(VehicleEffectsControllerBQ, "VehicleEffectsControllerBQ");

namespace {

constexpr int EVENT_PRIORITY = 3;
// How far the movement power may be off its rest value before the creature starts or stops.
constexpr float MOVING_TOLERANCE = 0.1F;
constexpr const char* START_CLIP = "start";
constexpr const char* STOP_CLIP = "stop";
// Queued behind both the start and the stop clip in AnimateMovement.
constexpr const char* RUN_CLIP = "battle_animation";

// Accepts null, so callers can pass references that were never set or created, and skips SetActive
// when the object is already in the wanted state, which matters because Update calls it each
// frame.
void Show(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown)
        object->SetActive(shown);
}

void Tint(engine::GameObject* circle, engine::Color color) {
    if (circle == nullptr)
        return;
    if (auto* particles = circle->GetComponent<engine::ParticleSystem>())
        particles->SetStartColor(color);
}

// The template's own offset and rotation are dropped: the copy sits exactly at the parent's origin
// and turns with it. Null when nothing could be instantiated.
engine::GameObject* CopyUnder(const engine::Template* effect, engine::Transform* parent) {
    engine::GameObject* copy = engine::Instantiate(effect, parent);
    if (copy == nullptr)
        return nullptr;
    copy->transform()->SetLocalPosition(engine::Vector3::zero());
    copy->transform()->SetLocalRotation(engine::Quaternion::identity());
    return copy;
}

}  // namespace

// Matches on parts of the lower-cased name, so the spelling of "Night" does not matter. The
// numbers are tried in the order 01, 02, 03 and the first hit wins: "map_03_02_01" gives the first
// map's day dust. A name with no such number gets the tutorial dust, even if it contains "night".
PrefabsCollectionEnum VehicleEffectsControllerBQ::DustTemplateFor(const std::string& sceneName) {
    std::string name = sceneName;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool night = name.find("night") != std::string::npos;
    if (name.find("01") != std::string::npos)
        return night ? PrefabsCollectionEnum::DustEffect1Night : PrefabsCollectionEnum::DustEffect1Day;
    if (name.find("02") != std::string::npos)
        return night ? PrefabsCollectionEnum::DustEffect2Night : PrefabsCollectionEnum::DustEffect2Day;
    if (name.find("03") != std::string::npos)
        return night ? PrefabsCollectionEnum::DustEffect3Night : PrefabsCollectionEnum::DustEffect3Day;
    return PrefabsCollectionEnum::DustEffectTutor;
}

void VehicleEffectsControllerBQ::Awake() {
    ownerVehicle = GetComponent<TankControllerBQ>();
    // The circle stays hidden and grey until InitTeamColors knows which side the vehicle is on.
    Show(identifiCircle.get(), false);
    Tint(identifiCircle.get(), GREY_CIRCLE);
    using Self = VehicleEffectsControllerBQ;
    if (TriggerByTag* trigger = triggerVisibility.get())
        trigger->action += engine::MakeDelegate(this, &Self::InZoneInvisibility);
    Dispatcher::Subscribe<EventId::TankJoinedBattle, &Self::OnJoinedBattle>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::StartBurstFireCustom, &Self::OnStartBurstFire>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankAvailabilityChanged, &Self::OnTankAvailabilityChanged>(this,
                                                                                              EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ConsumableUsed, &Self::OnConsumableUsed>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this, EVENT_PRIORITY);
    // Set before the early return below, so that OnDestroy also releases the bus subscriptions of
    // a controller that found no vehicle.
    subscribed = true;
    TankControllerBQ* vehicle = ownerVehicle.get();
    if (vehicle == nullptr)
        return;
    MakeDust();
    const PrefabsCollectionData* effects = vehicle->PrefabsCD();
    if (PrefabsCollectionData::Has(effects, PrefabsCollectionEnum::ImmortalityEffect))
        immortalityEffect =
            CopyUnder(effects->Item(PrefabsCollectionEnum::ImmortalityEffect), vehicle->transform());
    vehicle->VehicleEffectChanges += engine::MakeDelegate(this, &Self::OnVehicleEffectChanges);
    vehicle->ArmorChanges += engine::MakeDelegate(this, &Self::OnArmorChanges);
}

// Needs a non-null owner, which Awake checks before the call. Both mounts and the template must
// exist, otherwise neither side gets dust.
void VehicleEffectsControllerBQ::MakeDust() {
    TankControllerBQ* vehicle = ownerVehicle.get();
    const ::VehicleParameters* parameters = vehicle->VehicleParameters();
    engine::Transform* left = parameters ? (*parameters)[InnerTransformEnum::DustEffectLeft] : nullptr;
    engine::Transform* right = parameters ? (*parameters)[InnerTransformEnum::DustEffectRight] : nullptr;
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const PrefabsCollectionEnum kind = DustTemplateFor(scene != nullptr ? scene->name() : std::string());
    const PrefabsCollectionData* effects = vehicle->PrefabsCD();
    if (left == nullptr || right == nullptr || !PrefabsCollectionData::Has(effects, kind))
        return;
    dustEffectLeft = CopyUnder(effects->Item(kind), left);
    dustEffectRight = CopyUnder(effects->Item(kind), right);
    // The copies start switched off; InitTeamColors or an availability event turns them on.
    ShowDust(false);
}

void VehicleEffectsControllerBQ::ShowDust(bool shown) {
    Show(dustEffectLeft.get(), shown);
    Show(dustEffectRight.get(), shown);
}

void VehicleEffectsControllerBQ::OnDestroy() {
    using Self = VehicleEffectsControllerBQ;
    // The delegates are removed while ownerVehicle is still set, since it is cleared a few steps
    // further down. A delegate left behind would call into a destroyed controller.
    if (TankControllerBQ* vehicle = ownerVehicle.get()) {
        vehicle->VehicleEffectChanges -= engine::MakeDelegate(this, &Self::OnVehicleEffectChanges);
        vehicle->ArmorChanges -= engine::MakeDelegate(this, &Self::OnArmorChanges);
    }
    visualEffectCollection.ClearEffects();
    ownerVehicle = nullptr;
    if (TriggerByTag* trigger = triggerVisibility.get())
        trigger->action -= engine::MakeDelegate(this, &Self::InZoneInvisibility);
    if (!subscribed)
        return;
    subscribed = false;
    Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &Self::OnJoinedBattle>(this);
    Dispatcher::Unsubscribe<EventId::StartBurstFireCustom, &Self::OnStartBurstFire>(this);
    Dispatcher::Unsubscribe<EventId::TankAvailabilityChanged, &Self::OnTankAvailabilityChanged>(this);
    Dispatcher::Unsubscribe<EventId::ConsumableUsed, &Self::OnConsumableUsed>(this);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this);
}

// Gives 0 when there is no vehicle or it has no variables collection, so callers need no check of
// their own.
float VehicleEffectsControllerBQ::Tuning(VariablesCollectionFloatEnum key) const {
    const TankControllerBQ* vehicle = ownerVehicle.get();
    const VariablesCollectionData* tuning = vehicle ? vehicle->VariablesCD() : nullptr;
    return tuning != nullptr ? tuning->Item(key, 0) : 0.0F;
}

void VehicleEffectsControllerBQ::OnJoinedBattle(EventInfo_I& info) {
    const TankControllerBQ* vehicle = ownerVehicle.get();
    if (vehicle == nullptr || !vehicle->data || info.int1 != vehicle->PlayerId())
        return;
    // Until this assignment ownerId is 0, and the shot and availability handlers ignore their
    // events.
    ownerId = info.int1;
    InitTeamColors();
}

void VehicleEffectsControllerBQ::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    InitTeamColors();
}

// Runs on the vehicle's own join and on the main tank's appearance, because either may come first;
// it does nothing until the vehicle has data and the local vehicle is registered. isInitTeamColors
// is set only once the vehicle is also available, so for an unavailable one the next event repeats
// the work.
void VehicleEffectsControllerBQ::InitTeamColors() {
    TankControllerBQ* vehicle = ownerVehicle.get();
    if (isInitTeamColors || vehicle == nullptr || !vehicle->data || BattleRegistry::MyVehicle() == nullptr)
        return;
    const bool ownSide = vehicle->IsMain() || vehicle->IsMainsFriend();
    // The trigger needs to know the side as well: own-side vehicles get isOtherReaction set,
    // enemies get it cleared.
    if (TriggerByTag* trigger = triggerVisibility.get())
        trigger->isOtherReaction = ownSide;
    if (engine::GameObject* circle = identifiCircle.get()) {
        Tint(circle, vehicle->IsMain() ? OWN_CIRCLE : ownSide ? FRIEND_CIRCLE : ENEMY_CIRCLE);
        Show(circle, true);
    }
    isInited = true;
    // This becomes the length of reveals that are started with a time of 0, as shots, hits and
    // consumables do.
    timerVisibility.SetStartTime(Tuning(VariablesCollectionFloatEnum::TemporarilyTimeVisibility));
    if (!vehicle->IsAvailable())
        return;
    ShowDust(true);
    isInitTeamColors = true;
}

bool VehicleEffectsControllerBQ::IsVisible() const {
    const TankControllerBQ* vehicle = ownerVehicle.get();
    return vehicle == nullptr || !vehicle->InvisibilityEffect();
}

// The own side keeps seeing its own: only the mark on their indicator tells that they are hidden.
void VehicleEffectsControllerBQ::SetIsVisible(bool value) {
    TankControllerBQ* vehicle = ownerVehicle.get();
    // Repeated calls with the same value end here, so the indicator hooks and the circle are
    // touched only on a real change.
    if (vehicle == nullptr || IsVisible() == value)
        return;
    // The flag changes for friends too, even though they stay drawn; IsVisible reads it, so it
    // tells whether the vehicle counts as hidden and not whether it is on screen.
    vehicle->SetInvisibilityEffect(!value);
    const int playerId = vehicle->data ? vehicle->PlayerId() : ownerId;
    // Enemies never reach the mark hook because the side is tested first. For the own side a true
    // result means the indicator took the mark and nothing else may change; on false the friend
    // goes through the same steps as an enemy.
    if ((vehicle->IsMain() || vehicle->IsMainsFriend()) &&
        VehicleLinks::showIndicatorInvisibleMark(playerId, !value))
        return;
    vehicle->SetIsVisible(value);
    VehicleLinks::setIndicatorBodyShown(playerId, value);
    // Before the sides are known the circle must stay as Awake left it, hidden.
    if (isInited)
        Show(identifiCircle.get(), value);
    visualEffectCollection.SetVisible(value);
}

// A playerId of 0 skips the identity check, for callers that have already chosen the right
// vehicle.
void VehicleEffectsControllerBQ::TemporarilyVisible(int32_t playerId, float time) {
    const TankControllerBQ* vehicle = ownerVehicle.get();
    if (vehicle == nullptr || (playerId != 0 && playerId != ownerId))
        return;
    if (vehicle->InZoneInvisible() && !IsVisible())
        SetIsVisible(true);
    // The countdown restarts even when the vehicle is already visible or outside cover.
    // InZoneInvisibility relies on that: a vehicle that fires and then enters cover stays shown
    // until the time is up.
    timerVisibility.Start(time);
}

bool VehicleEffectsControllerBQ::FromItsOwner() const {
    const TankControllerBQ* vehicle = ownerVehicle.get();
    // The sender is that of the event being handled, so call this from bus handlers only. A
    // vehicle of this client passes without comparing senders.
    return vehicle != nullptr && (vehicle->IsMine() || Dispatcher::Sender() == vehicle->OwnerId());
}

// Only the vehicle's owner tells of its shots and its consumables: another actor's word reveals nobody.
void VehicleEffectsControllerBQ::OnStartBurstFire(EventInfo_U& info) {
    const TankControllerBQ* vehicle = ownerVehicle.get();
    // Size and type are tested before AsInt reads the first value, the shooter's player id. An
    // ownerId of 0 is refused because TemporarilyVisible would take 0 as meaning anyone.
    if (vehicle == nullptr || !vehicle->IsAvailable() || info.objects.empty() || !info.objects[0].IsInt() ||
        ownerId == 0 || info.objects[0].AsInt() != ownerId || !FromItsOwner())
        return;
    TemporarilyVisible(ownerId, 0);
}

void VehicleEffectsControllerBQ::OnArmorChanges(int oldValue, int newValue, int) {
    const TankControllerBQ* vehicle = ownerVehicle.get();
    // Only a loss of armour counts: 100 to 90 reveals, while a repair from 90 to 100 does not.
    if (newValue < oldValue && vehicle != nullptr && vehicle->IsAvailable())
        TemporarilyVisible(ownerId, 0);
}

void VehicleEffectsControllerBQ::OnConsumableUsed(EventInfo_II& info) {
    const TankControllerBQ* vehicle = ownerVehicle.get();
    if (vehicle == nullptr || !vehicle->data || info.int1 != vehicle->PlayerId() ||
        !GameData::consumableInfos || !FromItsOwner())
        return;
    const auto found = GameData::consumableInfos->find(info.int2);
    // The catalogue can hold other kinds of info, so an entry of another type becomes null here,
    // just like an unknown id, and reveals nobody.
    const auto* consumable = found != GameData::consumableInfos->end()
                                 ? dynamic_cast<const ConsumableInfo*>(found->second.get())
                                 : nullptr;
    if (consumable != nullptr && consumable->flightDistance > 0)
        TemporarilyVisible(0, 0);
}

void VehicleEffectsControllerBQ::InZoneInvisibility(engine::Collider*, bool isEnter) {
    TankControllerBQ* vehicle = ownerVehicle.get();
    if (vehicle == nullptr)
        return;
    // Recorded before the visibility changes, since TemporarilyVisible and Update use it to decide
    // whether the vehicle is in cover.
    vehicle->SetInZoneInvisible(isEnter);
    // Leaving shows the vehicle at once. Entering hides it at once unless a reveal is still
    // counting down, in which case Update hides it at the end.
    if (!isEnter)
        SetIsVisible(true);
    else if (!timerVisibility.IsTicked())
        SetIsVisible(false);
}

void VehicleEffectsControllerBQ::Update() {
    TankControllerBQ* vehicle = ownerVehicle.get();
    if (vehicle == nullptr)
        return;
    AnimateMovement();
    if (engine::GameObject* immortality = immortalityEffect.get())
        Show(immortality, vehicle->IsImmortal());
    // Movement clips and the immortality visual go on for an unavailable vehicle, but its reveal
    // countdown stands still.
    if (!vehicle->IsAvailable())
        return;
    timerVisibility.Tick(engine::Time::deltaTime());
    // The cover test matters here: a countdown that ends in the open must not hide the vehicle.
    if (timerVisibility.CanRunActionStop() && vehicle->InZoneInvisible())
        SetIsVisible(false);
    if (!vehicle->IsMain() || !vehicle->InZoneInvisible())
        return;
    OverlapSphere();
    // The friends in cover near an enemy look out for the local player too.
    const int friends = engine::LayerMask::GetMask({Halvo::Constants::Layer::PLAYER});
    // Taking the Player layer and the enemy layers out of the common vehicle mask leaves the
    // remaining vehicle layers for the search.
    const int mask = BattleRegistry::CommonVehicleMask() & ~friends & ~vehicle->EnemyLayerMask();
    std::vector<TankControllerBQ*> near;
    vehicle->OverlapSphere(vehicle->transform()->position(),
                           Tuning(VariablesCollectionFloatEnum::RadiusDetectInvisibleEnemy), false, true,
                           mask, near);
    for (TankControllerBQ* teammate : near)
        if (auto* effects = teammate->GetComponent<VehicleEffectsControllerBQ>())
            effects->OverlapSphere();
}

void VehicleEffectsControllerBQ::AnimateMovement() {
    engine::Animation* clips = animation.get();
    const TankControllerBQ* vehicle = ownerVehicle.get();
    if (clips == nullptr || vehicle == nullptr)
        return;
    const float power = vehicle->PowerMoving();
    // isMoving keeps the start clip from restarting each frame at full power: 1 is more than 0.1
    // away from 0, so the clip starts, and in later frames |1 - 1| = 0 leaves the state alone.
    if (!isMoving && std::fabs(power) > MOVING_TOLERANCE) {
        clips->CrossFade(START_CLIP, 0);
        clips->PlayQueued(RUN_CLIP);
        isMoving = true;
    } else if (isMoving && std::fabs(power - 1) > MOVING_TOLERANCE) {
        clips->CrossFade(STOP_CLIP, 0);
        clips->PlayQueued(RUN_CLIP);
        isMoving = false;
    }
}

std::vector<TankControllerBQ*> VehicleEffectsControllerBQ::OverlapSphere() {
    std::vector<TankControllerBQ*> enemies;
    const TankControllerBQ* vehicle = ownerVehicle.get();
    if (vehicle == nullptr)
        return enemies;
    vehicle->OverlapSphere(vehicle->transform()->position(),
                           Tuning(VariablesCollectionFloatEnum::RadiusDetectInvisibleEnemy), false, true, 0,
                           enemies);
    // Each enemy's own controller does the revealing, with 0 as the id because the enemy is
    // already picked. Update repeats the look each frame while the local player is in cover, so an
    // enemy in range stays shown and hides 0.25 seconds after the last look.
    for (TankControllerBQ* enemy : enemies)
        if (auto* effects = enemy->GetComponent<VehicleEffectsControllerBQ>())
            effects->TemporarilyVisible(0, NEAR_ENEMY_REVEAL);
    return enemies;
}

void VehicleEffectsControllerBQ::OnTankAvailabilityChanged(EventInfo_II& info) {
    if (ownerId == 0 || info.int1 != ownerId)
        return;
    const bool available = info.int2 == 1;
    ShowDust(available);
    Show(identifiCircle.get(), available);
    if (!available)
        visualEffectCollection.ClearEffects();
}

void VehicleEffectsControllerBQ::OnVehicleEffectChanges(VehicleEffect effect, bool isAdd) {
    if (!isAdd) {
        visualEffectCollection.RemoveEffect(effect.Id());
        return;
    }
    TankControllerBQ* vehicle = ownerVehicle.get();
    // An effect id that already has a visual is ignored, so a repeated add does not stack copies.
    if (vehicle == nullptr || visualEffectCollection.Effects().contains(effect.Id()))
        return;
    const PrefabsCollectionData* effects = vehicle->PrefabsCD();
    const engine::Template* visualTemplate = effects != nullptr ? effects->Item(effect.Type()) : nullptr;
    if (visualTemplate == nullptr)
        return;
    VisualVehicleEffect* visual = visualEffectCollection.AddEffect(effect, visualTemplate, transform());
    if (visual == nullptr)
        return;
    // With -1 the visual stays under this object; any other value moves it to the turret, so that
    // it turns with it, provided the vehicle has one.
    if (visual->innerTransformType != -1) {
        const ::VehicleParameters* parameters = vehicle->VehicleParameters();
        if (engine::Transform* turret =
                parameters ? (*parameters)[InnerTransformEnum::TurretWithMesh] : nullptr)
            visual->transform()->SetParent(turret, false);
    }
    // A visual added while an enemy is hidden must start hidden, or it would give the position
    // away; SetIsVisible updates the collection only on the next change.
    visual->SetVisible(vehicle->IsMain() || vehicle->IsMainsFriend() || IsVisible());
}

// The strings are the names the visitor sees, so they have to stay as they are even if a member is
// renamed. Runtime state is left out.
void VehicleEffectsControllerBQ::Fields(engine::FieldVisitor& f) {
    f("triggerVisibility", triggerVisibility);
    f("animation", animation);
    f("identifiCircle", identifiCircle);
}
