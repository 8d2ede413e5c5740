/*
 * Takes a helicopter's decoy through release, fall and end. Activate ties the flare to its owner
 * and lets the visual loose in the world, then InitByConsumableID picks the life and probability
 * and starts the timer; without that second call no timer would end the release. Update lowers the
 * visual each frame. Disactivate, reached from the timer or from the owner's death, takes the
 * visual back so that the same object can be released again.
 */
#include "game/battle/vehicles/weapons/FlareRegular.h"

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/data/OrderedMap.h"

// Templates ask for the component by this string, so changing it breaks them.
ENGINE_REGISTER_COMPONENT(FlareRegular, "FlareRegular");

namespace {

constexpr int HELICOPTER_KILLED_PRIORITY = 3;

// The catalogue is keyed by id, so a name takes a walk through it, and the first match wins. The
// record is returned as a copy.
std::optional<NonConsumableInfo> FindRecord(const std::string& name) {
    if (!GameData::nonConsumableInfos)
        return std::nullopt;
    for (const auto& [id, info] : *GameData::nonConsumableInfos)
        if (info.name == name)
            return info;
    return std::nullopt;
}

}  // namespace

VehicleController* FlareRegular::Owner() const {
    return owner.get();
}

void FlareRegular::SetOwner(VehicleController* value) {
    owner = value;
}

void FlareRegular::Activate(VehicleController& owner, int damage, int hitMask, int victimId,
                            GunShellInfo::ShellType shellType) {
    this->owner = &owner;
    ownerId = owner.PlayerId();
    this->damage = damage;
    this->hitMask = hitMask;
    this->victimId = victimId;
    this->shellType = shellType;
    // A reused flare would otherwise start its fall at the speed its last release reached.
    currentSpeed = 0;
    // Keeps the world position, so the flare stays where it was placed and from there moves with
    // its owner.
    cachedTransform->SetParent(owner.transform(), true);
    if (engine::Transform* effect = effectTransform.get()) {
        // Disactivate leaves the visual where its last fall ended, so it is brought back to the
        // flare before it is let go.
        effect->SetPosition(cachedTransform->position());
        effect->SetParent(nullptr, true);
    }
    gameObject()->SetActive(true);
    // Relative to the new parent, so it has to follow SetParent: the flare lines up with its
    // owner.
    cachedTransform->SetLocalRotation(engine::Quaternion::identity());
    if (IsLocal() && !BotOwns()) {
        EventInfo_I shot(static_cast<int>(shellType));
        Dispatcher::Send<EventId::MyTankShots>(shot);
    }
    EventInfo_BIIII state(true, victimId, ownerId, static_cast<int>(shellType), id);
    Dispatcher::Send<EventId::ShellStateChanged>(state);
}

void FlareRegular::Disactivate() {
    // An earlier release's timer must not end a later one.
    CancelInvoke(LIFE_TIMER);
    Shell::Disactivate();
    // Cleared before the notice below, which therefore carries -1 as the owner.
    ownerId = -1;
    cachedTransform->SetParent(nullptr, true);
    if (engine::Transform* effect = effectTransform.get())
        effect->SetParent(cachedTransform, true);
    EventInfo_BIIII state(false, victimId, ownerId, static_cast<int>(shellType), id);
    Dispatcher::Send<EventId::ShellStateChanged>(state);
}

void FlareRegular::InitByConsumableID(int consId) {
    // An id of 0 or less means no consumable. That case and an id the catalogue lacks both fall
    // through to the flare's record, then to the template's values.
    const ConsumableInfo* consumable = consId > 0 ? ConsumableInfo::GetInfo(consId) : nullptr;
    if (consumable != nullptr) {
        timer = consumable->duration;
        interceptionProbability = consumable->interceptionProbability;
    } else if (nonConsumableData) {
        timer = nonConsumableData->duration;
        interceptionProbability = nonConsumableData->interceptionProbability;
    } else {
        // Taken from the copies made in Awake, because an earlier release may have overwritten
        // both fields with a consumable's values.
        timer = templateTimer;
        interceptionProbability = templateInterceptionProbability;
    }
    CancelInvoke(LIFE_TIMER);
    Invoke(
        LIFE_TIMER,
        [this] {
            // The flare may already have been put away by the time the call comes.
            if (gameObject()->activeSelf())
                Disactivate();
        },
        timer);
}

void FlareRegular::OnHelicopterKilled(EventInfo_IIV& info) {
    if (info.int1 != ownerId)
        return;
    // Only the client that runs the helicopter announces its crash: a peer cannot end another's flares.
    const int sender = Dispatcher::Sender();
    // Null when the helicopter is already gone; then only this client's own message counts.
    const VehicleController* helicopter = VehicleOf(info.int1);
    if (Dispatcher::IsThisClient(sender) || (helicopter != nullptr && helicopter->OwnerId() == sender))
        Disactivate();
}

// The template's values are copied before a release can overwrite them. The record is looked up
// once, here, so a catalogue filled later does not reach this flare.
void FlareRegular::Awake() {
    Shell::Awake();
    templateTimer = timer;
    templateInterceptionProbability = interceptionProbability;
    Dispatcher::Subscribe<EventId::HelicopterKilled, &FlareRegular::OnHelicopterKilled>(
        this, HELICOPTER_KILLED_PRIORITY);
    nonConsumableData = FindRecord(flareName);
}

void FlareRegular::OnDestroy() {
    Shell::OnDestroy();
    Dispatcher::Unsubscribe<EventId::HelicopterKilled, &FlareRegular::OnHelicopterKilled>(this);
    // Out in the world the visual is no longer the flare's child, so it would outlive it.
    if (engine::Transform* effect = effectTransform.get();
        effect != nullptr && effect->parent() != transform())
        engine::Object::Destroy(effect->gameObject());
}

void FlareRegular::Update() {
    // With speed 20 and ratio 0.25 the first frames give 5, 8.75 and 11.5625. The share is closed
    // per frame, not per second.
    currentSpeed += (speed - currentSpeed) * accelerationRatio;
    const float step = currentSpeed * engine::Time::deltaTime();
    if (engine::Transform* effect = effectTransform.get())
        effect->Translate(engine::Vector3::down() * step, false);
    flightDistance += step;
}

void FlareRegular::Fields(engine::FieldVisitor& f) {
    Shell::Fields(f);
    f("accelerationRatio", accelerationRatio);
    f("flareName", flareName);
    f("effectTransform", effectTransform);
    f("timer", timer);
    f("interceptionProbability", interceptionProbability);
}
