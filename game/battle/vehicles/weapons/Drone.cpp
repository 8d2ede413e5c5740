/*
 * Carries a drone from spawn to removal on each client. OnInstantiate prepares data, controls,
 * armor, position, timer and event handlers, and `initialized` then opens Update, streaming and
 * the clean-up in OnDestroy. The simulating client runs the steering and attack hooks, while other
 * copies blend towards the last stream record. Damage notices lower the armor through SetArmor;
 * below 1 it leads to Kill, NetworkDestroy and the removal call. Armor and victim are also
 * published as network properties, from which a new copy or a new master picks them up.
 */
#include "game/battle/vehicles/weapons/Drone.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/weapons/BattleItemRemoval.h"
#include "game/battle/vehicles/weapons/InstantiationDataConsumable.h"
#include "game/battle/base/BattleRoom.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/data/VariablesCollectionData.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace Drone {

namespace {

engine::rooms::RoomClient* Client() {
    return Dispatcher::RoomClient();
}

// Sets the layer on the root and, by recursion, on its whole subtree.
void SetLayerBelow(engine::Transform& root, int layer) {
    root.gameObject()->SetLayer(layer);
    for (int i = 0; i < root.childCount(); ++i)
        SetLayerBelow(*root.GetChild(i), layer);
}

// Null when there is no registry or no vehicle with that id; OnIamMaster passes this on to
// SetVictim as "no victim".
VehicleController* VehicleOf(int playerId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return nullptr;
    auto found = vehicles->find(playerId);
    return found == vehicles->end() ? nullptr : found->second.get();
}

}  // namespace

bool Drone::RunsVehicle(int sender, int playerId) {
    // Sender 0 and the local actor count as this client itself and pass before BattleRoom is asked
    // about the vehicle.
    return sender == 0 || sender == BattleRoom::LocalActor() || BattleRoom::RunsVehicle(sender, playerId);
}

void Drone::Awake() {
    if (engine::rooms::NetworkView* view = View()) {
        // The handler keeps a Ref and tests it on each call, because the call may arrive after the
        // drone is gone.
        engine::Ref<Drone> self(this);
        view->RegisterRpc(DESTROY_METHOD,
                          [self](const engine::rooms::Array&, const engine::rooms::MessageInfo& info) {
                              if (self)
                                  self->OnDestroyCall(info);
                          });
    }
}

void Drone::OnDestroyCall(const engine::rooms::MessageInfo& info) {
    // Only the client that runs the owner may remove the drone. Another sender's call is logged
    // and dropped, and the drone lives on.
    if (!BattleItemRemoval::SenderRunsOwner(*this, info.Sender)) {
        engine::Debug::LogWarning(
            core::Format("[{0}] Dropped a removal of {1} from actor {2}, who does not run it.", ClassName(),
                         networkPropertyName, info.Sender));
        return;
    }
    engine::Object::Destroy(gameObject());
}

void Drone::OnInstantiate(double timestamp) {
    // Hidden until set-up is done. SetActive switches only `wrapper`.
    SetActive(false);
    BattleItem::OnInstantiate(timestamp);
    // Leaving before `initialized` is set keeps Update, OnSerializeView and OnDestroy idle for
    // this copy, so it neither explodes nor touches properties.
    if (!IsSetUp())
        return;
    VehicleController* vehicle = owner.get();
    if (vehicle == nullptr) {
        Destroy();
        return;
    }
    // Player 7 and instantiation 2001 give "drone_7_2001". It must be set before SetArmor and
    // GetNetworkProperty below, which build their keys from it.
    networkPropertyName = core::Format(FORMAT_NETWORK_PROPERTY_NAME, vehicle->PlayerId(), InstantiationId());
    data.Init(*consumableInfo, *vehicle);
    initialized = true;
    // Kept because OnDestroy announces this id at the very end.
    viewId = View() ? View()->ViewID() : 0;
    droneControl.SetControl(*this);
    ownerControl.SetControl(*vehicle);
    // With no victim yet, the drone's target is its owner.
    targetControl.SetControl(ownerControl);
    vehicleParameters = gameObject()->GetComponent<::VehicleParameters>();
    if (::VehicleParameters* parameters = vehicleParameters.get()) {
        // The body bounds must be found before SetSpawnPoint, since TrySpawn takes its clearance
        // radius from them.
        parameters->FindBodyMains();
        parameters->FindBoundsBody();
    }
    // The owner's client starts at full armor and publishes it. A copy reads the published value,
    // so one made late starts with the current armor, or with full armor if nothing is published.
    // With a maximum of 300, a read 450 becomes 300 and -20 becomes 0.
    if (vehicle->IsMine())
        SetArmor(MaxArmor());
    else
        // A peer's value: the armor cannot lie outside what this copy knows the drone to hold.
        SetArmor(std::clamp(GetNetworkProperty(NetworkPropertyType::armor, MaxArmor()), 0, MaxArmor()));
    // Must exist before SetSpawnPoint, because TrySpawn refuses every place without a path.
    dronePath.emplace(PATH_SWITCH_DISTANCE);
    if (vehicle->IsMine())
        SetSpawnPoint();
    // A copy is kinematic, as its transform is set from the stream and physics must not pull
    // against that.
    droneControl.SetKinematic(!vehicle->IsMine());
    if (vehicle->IsMine())
        SetActive(true);
    else
        Invoke(
            "SetActive", [this] { SetActive(true); }, SHOW_DELAY);
    StartLifetime();
    Subscribe(true);
    addDroneIndicator(*this);
    // An owner still on "Default" has no layer of its own to pass on, so the drone waits for
    // MainTankAppeared, whose handler calls SetLayer.
    if (vehicle->OwnLayer() == engine::LayerMask::NameToLayer("Default")) {
        Dispatcher::Subscribe<EventId::MainTankAppeared, &Drone::OnMainTankAppeared>(this,
                                                                                     MAIN_TANK_PRIORITY);
        subscribedMainTank = true;
    } else {
        SetLayer();
    }
    // Brings the children to the root's layer in the waiting case too, where SetLayer has not run.
    SetLayerBelow(*transform(), gameObject()->layer());
    InitAudio();
    // Observed last, so that streaming starts on a drone that is fully set up.
    if (engine::rooms::NetworkView* view = View())
        view->AddObserved(*this);
    LogEffect(core::Format("launched by {0} with armor {1}, attack {2}, speed {3}, reload {4:F2} s",
                           vehicle->PlayerId(), MaxArmor(), data.attack, data.maxSpeed, data.rof));
}

// Every copy ends with the owner's: a copy made late counts its life from the spawn record's time.
void Drone::StartLifetime() {
    float lifetime = consumableInfo->duration;
    const double made = instantiationData ? instantiationData->InitTime : -1;
    const double now = InstantiationDataConsumable::RoomTimeNow();
    // With a duration of 20, made at 100 and now 107.5, 12.5 remain; at 130 the age is capped at
    // 20 and 0 remains. A spawn time ahead of the clock counts as age 0, so it cannot lengthen the
    // life. Without a usable spawn time or room clock the full duration runs.
    if (made >= 0 && now > 0 && std::isfinite(made))
        lifetime -=
            static_cast<float>(std::clamp(now - made, 0.0, static_cast<double>(std::max(lifetime, 0.0F))));
    // Expiry uses the local Destroy and sends no call, as each copy runs its own timer.
    Invoke(
        "Destroy",
        [this] {
            LogEffect("expired");
            Destroy();
        },
        std::max(lifetime, 0.0F));
}

void Drone::Subscribe(bool on) {
    // A repeated call with the same value changes nothing, so handlers are not doubled.
    if (on == subscribed)
        return;
    subscribed = on;
    const bool botOwner = BattleRegistry::IsBotId(OwnerPlayerId());
    if (on) {
        Dispatcher::Subscribe<EventId::TankAvailabilityChanged, &Drone::OnVehicleAvailabilityChanged>(
            this, HANDLER_PRIORITY);
        Dispatcher::Subscribe<EventId::DroneAttack, &Drone::OnDroneAttack>(this, HANDLER_PRIORITY);
        Dispatcher::Subscribe<EventId::DroneTakesDamage, &Drone::OnDroneTakesDamage>(this, HANDLER_PRIORITY);
        Dispatcher::Subscribe<EventId::TankLeftTheGame, &Drone::OnTankLeftTheGame>(this, HANDLER_PRIORITY);
        // Master changes matter only for a bot's drone, whose simulation moves with the master; a
        // player's drone stays with that player's client.
        if (botOwner) {
            Dispatcher::Subscribe<EventId::NowImMaster, &Drone::OnIamMaster>(this, HANDLER_PRIORITY);
            Dispatcher::Subscribe<EventId::SwitchMasterFromMe, &Drone::OnSwitchMasterFromMe>(
                this, HANDLER_PRIORITY);
            subscribedMaster = true;
        }
        return;
    }
    Dispatcher::Unsubscribe<EventId::TankAvailabilityChanged, &Drone::OnVehicleAvailabilityChanged>(this);
    Dispatcher::Unsubscribe<EventId::DroneAttack, &Drone::OnDroneAttack>(this);
    Dispatcher::Unsubscribe<EventId::DroneTakesDamage, &Drone::OnDroneTakesDamage>(this);
    Dispatcher::Unsubscribe<EventId::TankLeftTheGame, &Drone::OnTankLeftTheGame>(this);
    // Subscribed in OnInstantiate rather than above, but released here with the rest.
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Drone::OnMainTankAppeared>(this);
    // Goes by what was subscribed, not by asking again whether the owner is a bot.
    if (subscribedMaster) {
        Dispatcher::Unsubscribe<EventId::NowImMaster, &Drone::OnIamMaster>(this);
        Dispatcher::Unsubscribe<EventId::SwitchMasterFromMe, &Drone::OnSwitchMasterFromMe>(this);
    }
}

int Drone::OwnerPlayerId() const {
    if (const VehicleController* vehicle = owner.get())
        return vehicle->PlayerId();
    return instantiationData ? instantiationData->OwnerId : 0;
}

int Drone::InstantiationId() const {
    const engine::rooms::NetworkView* view = View();
    return view ? view->InstantiationId() : 0;
}

// False once the owner is gone, which stops property writes, stream writes and the removal call
// from this client.
bool Drone::SimulatedHere() const {
    const VehicleController* vehicle = owner.get();
    return vehicle != nullptr && vehicle->IsMine();
}

// A table that is not there reads as 0. For DroneCloneSmoothness that means a copy stays where it
// is.
float Drone::Tuning(VariablesCollectionFloatEnum key) const {
    const ::VehicleParameters* parameters = vehicleParameters.get();
    const VariablesCollectionData* tuning = parameters ? parameters->variablesCD.get() : nullptr;
    return tuning ? tuning->Item(key, 0.0F) : 0.0F;
}

engine::Vector3 Drone::Tuning(VariablesCollectionVector3Enum key) const {
    const ::VehicleParameters* parameters = vehicleParameters.get();
    const VariablesCollectionData* tuning = parameters ? parameters->variablesCD.get() : nullptr;
    return tuning ? tuning->Item(key) : engine::Vector3();
}

void Drone::LogEffect(const std::string& what) const {
    engine::Debug::Log(core::Format("[{0}] {1} {2}", ClassName(), networkPropertyName, what));
}

// The base name, an underscore and the kind's enum name, so several drones of one owner keep
// separate entries.
std::string Drone::NetworkPropertyNameWithType(NetworkPropertyType kind) const {
    return core::Format("{0}_{1}", networkPropertyName, engine::EnumName(kind));
}

// Writes only on the client that runs the owner, and only in a room. An empty `value` writes an
// empty Value, which GetNetworkProperty treats as unset because it is not an integer.
void Drone::SetNetworkProperty(NetworkPropertyType kind, std::optional<std::int32_t> value) const {
    const VehicleController* vehicle = owner.get();
    engine::rooms::RoomClient* client = Client();
    if (vehicle == nullptr || !vehicle->IsMine() || !BattleRoom::InRoom())
        return;
    engine::rooms::StringTable change;
    change.Set(NetworkPropertyNameWithType(kind),
               value ? engine::rooms::Value(*value) : engine::rooms::Value());
    // A bot's properties live on the room and a player's on that player. GetNetworkProperty must
    // choose the same way, or it would read from the wrong table.
    if (vehicle->IsBot()) {
        client->SetRoomProperties(change);
        return;
    }
    // The owner may already have left the room's player list, and then nothing is written.
    if (client->CurrentRoom()->GetPlayer(vehicle->PlayerId()) != nullptr)
        client->SetPlayerProperties(vehicle->PlayerId(), change);
}

std::int32_t Drone::GetNetworkProperty(NetworkPropertyType kind, std::int32_t defaultValue) const {
    const engine::rooms::RoomClient* client = Client();
    if (!BattleRoom::InRoom())
        return defaultValue;
    const engine::rooms::Room* room = client->CurrentRoom();
    const engine::rooms::StringTable* properties = nullptr;
    if (BattleRegistry::IsBotId(OwnerPlayerId()))
        properties = &room->CustomProperties();
    else if (const engine::rooms::Player* player = room->GetPlayer(OwnerPlayerId()))
        properties = &player->CustomProperties();
    const engine::rooms::Value* value =
        properties ? properties->Find(NetworkPropertyNameWithType(kind)) : nullptr;
    // The value comes from the network, so one of another type gives the default instead of being
    // read as an integer.
    return value && value->IsInt() ? value->AsInt() : defaultValue;
}

// An unchanged value raises no event and sends nothing. Otherwise the value is stored and
// published and listeners are told before a value below 1 kills the drone. The armor may go
// negative.
void Drone::SetArmor(int value) {
    if (value == data.armor)
        return;
    data.armor = value;
    SetNetworkProperty(NetworkPropertyType::armor, data.armor);
    ArmorChangesEvent(data.armor, data.maxArmor);
    if (data.armor < 1) {
        // Hiding here puts ActivityChangesEvent before KillEvent. A kind that declines is hidden
        // later by NetworkDestroy, after KillEvent.
        if (HidesBeforeKill())
            SetActive(false);
        Kill();
    }
}

void Drone::SetVictim(VehicleController* value) {
    // `hasVictim` tells "never had one" from "had one that was destroyed", as the Ref is null in
    // both cases. With only the Ref compared, SetVictim(nullptr) after the victim's destruction
    // would return here and leave targetControl on it.
    if (value == victim.get() && hasVictim == (value != nullptr))
        return;
    victim = value;
    hasVictim = value != nullptr;
    if (value != nullptr)
        targetControl.SetControl(*value);
    else
        targetControl.SetControl(ownerControl);
    // Runs after targetControl has changed, so the path is made for the new target. The property
    // then carries the victim's player id, or -1 for none.
    FindPath();
    SetNetworkProperty(NetworkPropertyType::victim, value ? value->PlayerId() : -1);
    if (SimulatedHere())
        LogEffect(value ? core::Format("chose victim {0}", value->PlayerId())
                        : std::string("returns to its owner"));
}

bool Drone::IsFriend() const {
    const VehicleController* vehicle = owner.get();
    return vehicle != nullptr && (vehicle->IsMain() || vehicle->IsMainsFriend());
}

engine::Vector3 Drone::IndicatorPoint() const {
    return transform()->position();
}

bool Drone::Active() const {
    const engine::GameObject* shown = wrapper.get();
    return shown != nullptr && shown->activeSelf();
}

void Drone::SetActive(bool value) {
    engine::GameObject* shown = wrapper.get();
    if (shown == nullptr)
        return;
    // Raised only on a real change and before the switch, so a listener that calls Active() still
    // sees the old state.
    if (value != shown->activeSelf())
        ActivityChangesEvent(value);
    shown->SetActive(value);
}

// Removes this copy only; other clients are not told.
void Drone::Destroy() {
    SetActive(false);
    engine::Object::Destroy(gameObject());
}

// Hides the drone at once on whichever client calls it, but only the simulating one sends the
// removal. Other copies stay hidden until that call reaches OnDestroyCall.
void Drone::NetworkDestroy() {
    SetActive(false);
    if (!SimulatedHere())
        return;
    engine::rooms::NetworkView* view = View();
    // The call targets this client as well, so a sent call also removes the drone here. The direct
    // Destroy is for when no call could go out.
    if (view == nullptr || !BattleRoom::InRoom() ||
        !view->RPC(DESTROY_METHOD, engine::rooms::RpcTarget::All, {}))
        engine::Object::Destroy(gameObject());
}

void Drone::Kill() {
    // A copy applies every notice, so later ones may reach a drone already down.
    if (killed)
        return;
    killed = true;
    const ::VehicleParameters* parameters = vehicleParameters.get();
    const PrefabsCollectionData* effects = parameters ? parameters->prefabsCD.get() : nullptr;
    // Listeners get null when the drone has no prefab table.
    KillEvent(effects ? effects->Item(PrefabsCollectionEnum::Explosion) : nullptr);
    LogEffect("destroyed");
    NetworkDestroy();
}

void Drone::TakesDamage(int attackerId, int damage) const {
    // The order is attacker, owner, instantiation, damage, as OnDroneTakesDamage reads it. Owner
    // and instantiation together pick out the drone. Armor is not lowered here but when the notice
    // is handled.
    EventInfo_IIII notice(attackerId, OwnerPlayerId(), InstantiationId(), damage);
    Dispatcher::Send<EventId::DroneTakesDamage>(notice, Dispatcher::EventTargetType::ToAll);
}

// Looks up from the collider through its parents, so a hit on a child part finds the drone. On a
// miss `drone` is set to null.
bool Drone::TryGetHitTarget(const engine::RaycastHit& hit, Drone*& drone) {
    drone = hit.collider != nullptr ? hit.collider->GetComponentInParent<Drone>() : nullptr;
    return drone != nullptr;
}

void Drone::Update() {
    if (!initialized)
        return;
    const VehicleController* vehicle = owner.get();
    if (vehicle == nullptr) {
        Destroy();
        return;
    }
    if (!vehicle->IsMine()) {
        // The factor is a share of the remaining gap: a smoothness of 5 and a frame of 0.02 give
        // 0.1, so a tenth of the way is covered.
        TransformationClone(Tuning(VariablesCollectionFloatEnum::DroneCloneSmoothness) *
                            engine::Time::deltaTime());
    } else {
        // The order matters to the kinds: a victim found this frame can be attacked in the same
        // frame, but speed and rotation follow it from the next.
        CalculateSpeed();
        CalculateRotation();
        FindVictim();
        Attack();
        SetEngineNoise(data.maxSpeed > 0 ? currentSpeed / data.maxSpeed : 0);
    }
    Step();
}

void Drone::FixedUpdate() {
    if (initialized)
        Transformation();
}

// Moves nothing itself; the result tells a kind whether it may move the drone in this physics
// step.
bool Drone::Transformation() {
    return SimulatedHere() && Active();
}

engine::Vector3 Drone::GetTargetPosition() const {
    return SimulatedHere() ? targetControl.Position() : syncData.directionPoint;
}

// Returns true when the copy is driven by the stream, even while it still waits for a record, and
// false on the simulating client.
bool Drone::TransformationClone(float smoothness) {
    if (SimulatedHere())
        return false;
    // Until its first record a copy has nowhere to go.
    if (!hasSyncData)
        return true;
    engine::Transform* own = transform();
    // Capped at 1, so a long frame lands on the record instead of overshooting: 12 times 0.1 is
    // 1.2 and becomes 1.
    const float s = engine::Mathf::Clamp01(smoothness);
    own->SetPosition(engine::Vector3::Lerp(own->position(), syncData.position, s));
    // Measured from the position just set, so the nose turns to the point as seen from the new
    // place.
    const engine::Vector3 toPoint = (syncData.directionPoint - own->position()).normalized();
    const engine::Vector3 forward = engine::Vector3::Lerp(own->forward(), toPoint, s);
    // Opposite directions can blend to a zero vector, which gives no heading; the old one is then
    // kept.
    if (forward.sqrMagnitude() > 0)
        own->SetForward(forward);
    currentSpeed = engine::Mathf::Lerp(currentSpeed, syncData.speed, s);
    SetEngineNoise(data.maxSpeed > 0 ? currentSpeed / data.maxSpeed : 0);
    return true;
}

void Drone::OnSerializeView(engine::rooms::Stream& stream, const engine::rooms::MessageInfo&) {
    if (!initialized)
        return;
    const bool mine = SimulatedHere();
    // A client asked to write for a drone it does not simulate writes nothing, and the simulating
    // client ignores what it is given to read.
    if (stream.IsWriting() && mine) {
        syncData.position = transform()->position();
        // The heading travels as a point 100 units ahead: at (10, 0, 5) facing +z it is (10, 0,
        // 105).
        syncData.directionPoint = syncData.position + transform()->forward() * DISTANCE_DIRECTION_POINT;
        syncData.speed = droneControl.VelocityPower();
        syncData.additionalFloat = AdditionalFloat();
        // Writer and reader must give the same WritesAdditionalFloat, since it tells both whether
        // the record holds the extra number.
        syncData.ToStream(stream, WritesAdditionalFloat());
    } else if (!stream.IsWriting() && !mine) {
        if (syncData.FromStream(stream, WritesAdditionalFloat())) {
            if (!hasSyncData)
                LogEffect(core::Format("follows its owner's stream from ({0:F0}, {1:F0})", syncData.position.x,
                                       syncData.position.z));
            hasSyncData = true;
        }
    }
}

void Drone::SetLayer() {
    const VehicleController* vehicle = owner.get();
    if (vehicle == nullptr)
        return;
    SetLayerBelow(*transform(), vehicle->OwnLayer());
}

void Drone::SetSpawnPoint() {
    const VehicleController* vehicle = owner.get();
    if (vehicle == nullptr)
        return;
    const engine::Vector3 offset = Tuning(VariablesCollectionVector3Enum::DroneOffsetPointSpawn);
    const float x = offset.x;
    const float y = offset.y;
    const float z = offset.z;
    const int mask = BattleRegistry::CommonVehicleMask() | MiscTools::GetLayerMask({"Default", "Terrain"});
    // Puts the drone behind the owner, `x` beyond the hull's end: `x` 3 and a half-length of 4
    // give -7.
    const float zb = -(x + vehicle->boundsBody.extents().z);
    // Tried in order: with `x` 3 the sides are 3, -3, 6 and -6 at the forward offset, then the
    // same behind the owner. The last try starts from the owner's own position and accepts a path
    // point within 500.
    const float tries[][4] = {{x, y, z, 0},      {-x, y, z, 0},      {2 * x, y, z, 0},
                              {-2 * x, y, z, 0}, {x, y, zb, 0},      {-x, y, zb, 0},
                              {2 * x, y, zb, 0}, {-2 * x, y, zb, 0}, {0, y, 0, 500}};
    for (const auto& attempt : tries)
        if (TrySpawn(mask, attempt[0], attempt[1], attempt[2], attempt[3]))
            return;
    // No try found a free place, so the plain offset is used without a path or overlap test.
    transform()->SetPosition(vehicle->transform()->TransformPoint(offset));
}

bool Drone::TrySpawn(int mask, float side, float height, float forward, float radius) {
    const VehicleController* vehicle = owner.get();
    if (vehicle == nullptr || !dronePath)
        return false;
    const ::VehicleParameters* parameters = vehicleParameters.get();
    const float halfLength = parameters ? parameters->boundsBody.extents().z : 0;
    engine::Vector3 point = vehicle->transform()->TransformPoint(engine::Vector3(side, 0, forward));
    // Radius 0 stands for twice the drone's half-length.
    const bool snapped = dronePath->GetNearPosition(point, radius == 0 ? 2 * halfLength : radius);
    // Set after the path lookup, so the height counts from the owner and not from the path: owner
    // at 12 and height 5 give 17.
    point.y = vehicle->transform()->position().y + height;
    // The place must be near the path and have no collider of `mask` within the half-length. The
    // transform is left alone on failure, so the next try starts clean.
    if (!snapped || !engine::Physics::OverlapSphere(point, halfLength, mask).empty())
        return false;
    transform()->SetPosition(point);
    return true;
}

void Drone::AttackVFXandSound(engine::Vector3, int) {}

// Called from OnDestroy, so it also plays when an initialized drone expires or its owner leaves.
// The effect and the sound depend on separate tables, and either can play without the other.
void Drone::ExplodeVFXandSound() {
    const ::VehicleParameters* parameters = vehicleParameters.get();
    if (parameters == nullptr)
        return;
    const engine::Vector3 position = transform()->position();
    if (const PrefabsCollectionData* effects = parameters->prefabsCD.get())
        if (PrefabsCollectionData::Has(effects, PrefabsCollectionEnum::Explosion))
            EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Explosion), position,
                                              transform()->rotation());
    if (const SoundsCollectionData* sounds = parameters->soundsCD.get()) {
        SoundEventsKit kit = sounds->Kit(SoundsCollectionEnum::Explosion);
        if (kit.Auto(SoundEventsEnum::Default, static_cast<Halvo::ObjectEnum>(1), 0, position).IsNotEmpty())
            AudioDispatcher::Player3d(position).Play(kit, engine::Time::time());
    }
}

void Drone::InitAudio() {
    audioSources.clear();
    engine::GameObject* shown = wrapper.get();
    const ::VehicleParameters* parameters = vehicleParameters.get();
    const SoundsCollectionData* sounds = parameters ? parameters->soundsCD.get() : nullptr;
    if (shown == nullptr || sounds == nullptr)
        return;
    engine::GameObject* audio = engine::GameObject::Create("Audio");
    // Hung under `wrapper`, so the loops are switched on and off with the drone's visible part.
    audio->transform()->SetParent(shown->transform(), false);
    audio->transform()->SetLocalPosition(engine::Vector3());
    for (const SoundsCollectionItem* item : sounds->SoundsCollectionItemList()) {
        const SoundEventsData* events = item ? item->GetSoundEventsData() : nullptr;
        // Only static sources with at least one event get a loop, and the loop plays the first
        // event's clip.
        if (item == nullptr || !item->IsStaticSource() || events == nullptr || events->ListEvents().empty())
            continue;
        const SoundEventsItem* first = events->ListEvents().front();
        auto* source = audio->AddComponent<engine::AudioSource>();
        source->SetClip(first->Clip());
        source->SetLoop(true);
        source->Play();
        audioSources[item->SoundType()] = LoopingSource{source, first};
    }
}

// `t` is the share of top speed: 15 of 30 gives 0.5, applied to both pitch and volume. A drone
// without an engine loop stays silent.
void Drone::SetEngineNoise(float t) {
    auto found = audioSources.find(SoundsCollectionEnum::Engine);
    if (found == audioSources.end() || !found->second.source || found->second.soundEvent == nullptr)
        return;
    engine::AudioSource& source = *found->second.source;
    found->second.soundEvent->Apply(source, SoundRangeEnum::Pitch, t, 0, 1);
    found->second.soundEvent->Apply(source, SoundRangeEnum::Volume, t, 0, 1);
}

void Drone::OnVehicleAvailabilityChanged(EventInfo_II& info) {
    // An `int2` of 0 means vehicle `int1` is no longer available. The drone goes back to its owner
    // only if that vehicle is its current victim.
    if (info.int2 == 0 && hasVictim && victim && info.int1 == victim->PlayerId())
        SetVictim(nullptr);
}

void Drone::OnDroneAttack(EventInfo_IIIV& info) {
    // Each drone hears each notice, so those for another drone are passed over without a log. A
    // hidden drone shows no attack.
    if (info.int2 != OwnerPlayerId() || info.int3 != InstantiationId() || !Active())
        return;
    if (!RunsVehicle(Dispatcher::Sender(), OwnerPlayerId()))
        return;
    AttackVFXandSound(info.vector, info.int1);
}

void Drone::OnDroneTakesDamage(EventInfo_IIII& info) {
    if (info.int2 != OwnerPlayerId() || info.int3 != InstantiationId())
        return;
    const int sender = Dispatcher::Sender();
    // Checked against the attacker, not the drone's owner, because the attacker's client decides
    // the hit. Damage of 0 or less is refused, as -50 would raise an armor of 100 to 150.
    if (!RunsVehicle(sender, info.int1) || info.int4 <= 0) {
        engine::Debug::LogWarning(
            core::Format("[{0}] Dropped damage {1} to {2} for attacker {3} from actor {4}.", ClassName(),
                         info.int4, networkPropertyName, info.int1, sender));
        return;
    }
    // Armor can already be negative when later notices arrive, so the difference is taken in 64
    // bits and held at the lowest int: -2000000000 less 2000000000 would not fit in 32 bits.
    const std::int64_t lowered = std::int64_t{Armor()} - info.int4;
    SetArmor(static_cast<int>(std::max<std::int64_t>(lowered, std::numeric_limits<int>::min())));
}

void Drone::OnTankLeftTheGame(EventInfo_I& info) {
    if (info.int1 == OwnerPlayerId())
        Destroy();
}

void Drone::OnIamMaster(EventInfo_B&) {
    // This client now simulates the bot's drone, so physics takes over. The victim is read from
    // the property the previous master published; an id with no vehicle leaves the drone with its
    // owner.
    droneControl.SetKinematic(false);
    SetVictim(VehicleOf(GetNetworkProperty(NetworkPropertyType::victim, 0)));
}

void Drone::OnSwitchMasterFromMe(EventInfo_SimpleEvent&) {
    // The reverse of OnIamMaster: from here the stream places the drone again.
    droneControl.SetKinematic(true);
}

void Drone::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    SetLayer();
}

void Drone::OnDestroy() {
    if (!initialized)
        return;
    // Cleared first, so a second call does nothing and listeners of the events below already see
    // the drone as not initialized.
    initialized = false;
    ExplodeVFXandSound();
    // Empties both entries so they do not outlast the drone. On a copy these calls do nothing,
    // because only the owner's client writes.
    SetNetworkProperty(NetworkPropertyType::armor, std::nullopt);
    SetNetworkProperty(NetworkPropertyType::victim, std::nullopt);
    DestroyEvent();
    Subscribe(false);
    if (engine::rooms::NetworkView* view = View())
        view->RemoveObserved(*this);
    // Sent last, with the id saved at set-up, once the drone has left the bus and the view.
    EventInfo_I destroyed(viewId);
    Dispatcher::Send<EventId::CachedBattleConsumableDestroyed>(destroyed);
}

void Drone::Fields(engine::FieldVisitor& f) {
    // While this is unset, SetActive does nothing, Active reads false and InitAudio makes no
    // sources.
    f("wrapper", wrapper);
}

}  // namespace Drone
