/*
 * Ties one vehicle of the battle together: it keeps the shared state and hands damage, stats,
 * effects, network state, weapons and spawning to six parts that hold a reference back to it. Most
 * methods only forward to a part; what stays here is who runs the vehicle, friendship, visibility,
 * layers, bonuses and the frame step. Update moves a vehicle run elsewhere by its received state,
 * while one run here ages its effects, and only the player's own reads input. IsMine and IsMain
 * decide nearly each of these branches, so they are cached per frame. Awake finds the components
 * first, and event handlers are attached separately by Subscriptions.
 */
#include "game/battle/vehicles/VehicleController.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Renderer.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/BattleAnalytics.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/VehicleDamage.h"
#include "game/battle/vehicles/VehicleEffects.h"
#include "game/battle/vehicles/VehicleHealth.h"
#include "game/battle/vehicles/VehicleSpawn.h"
#include "game/battle/vehicles/VehicleStream.h"
#include "game/battle/vehicles/VehicleWeapons.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/Layer.h"
#include "game/data/MapId.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"

ENGINE_REGISTER_COMPONENT(VehicleController, "VehicleController");

namespace {

using Halvo::Constants::Layer;

// Bots belong to the master, or to the only player when no room is shared.
bool RunsBots() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (client == nullptr || !client->InRoom())
        return true;
    // In a room exactly one client, the master, answers true, so a bot is not driven by two
    // clients at once. When the master changes, the answer moves to the new one.
    return client->IsMasterClient();
}

}  // namespace

// The vehicle is still being built when the parts receive it. A part's constructor may keep the
// reference, but must not yet count on anything a derived class adds or overrides.
VehicleController::VehicleController()
    : damage(std::make_unique<VehicleDamage>(*this)),
      health(std::make_unique<VehicleHealth>(*this)),
      effects(std::make_unique<VehicleEffects>(*this)),
      stream(std::make_unique<VehicleStream>(*this)),
      weaponsPart(std::make_unique<VehicleWeapons>(*this)),
      spawnPart(std::make_unique<VehicleSpawn>(*this)) {}

// Defined here, where the headers of the parts are included, because a unique_ptr needs the
// complete type to delete what it owns.
VehicleController::~VehicleController() = default;

// The overloads are told apart by the type of part. The former part is destroyed together with its
// state, so a replacement belongs at the start of a vehicle's life, and it must not be null: the
// forwarding methods use the parts without a check.
void VehicleController::UsePart(std::unique_ptr<VehicleDamage> part) {
    damage = std::move(part);
}

void VehicleController::UsePart(std::unique_ptr<VehicleHealth> part) {
    health = std::move(part);
}

void VehicleController::UsePart(std::unique_ptr<VehicleEffects> part) {
    effects = std::move(part);
}

void VehicleController::UsePart(std::unique_ptr<VehicleStream> part) {
    stream = std::move(part);
}

void VehicleController::UsePart(std::unique_ptr<VehicleWeapons> part) {
    weaponsPart = std::move(part);
}

void VehicleController::UsePart(std::unique_ptr<VehicleSpawn> part) {
    spawnPart = std::move(part);
}

bool VehicleController::OnPhotonInstantiate(const engine::rooms::MessageInfo& info) {
    return spawnPart->OnPhotonInstantiate(info);
}

engine::Coroutine VehicleController::SpawnTask() const {
    return spawnPart->SpawnTask();
}

// SetIsAvailable calls this last, when the new availability and visibility are already stored, so
// the spawn part sees the final state.
void VehicleController::ApplyAvailability() {
    spawnPart->ApplyAvailability();
}

void VehicleController::FillVehicleData() {
    spawnPart->FillVehicleData();
}

engine::NavMeshObstacle* VehicleController::SelfObstacle() const {
    return spawnPart->SelfObstacle();
}

bool VehicleController::HasIndicator() const {
    return spawnPart->HasIndicator();
}

void VehicleController::OnDestroy() {
    spawnPart->OnDestroy();
}

int VehicleController::Armor() const {
    return health->Armor();
}

void VehicleController::SetArmor(int value) {
    health->SetArmor(value);
}

// Unlike the overload with a value, this one changes nothing: it publishes the armor already set.
// A change that others should learn of takes both calls, as in TakeHealthBonus.
void VehicleController::SetArmor() {
    health->PublishArmor();
}

int VehicleController::MaxArmor() const {
    return health->MaxArmor();
}

void VehicleController::SetMaxArmor(int value) {
    health->SetMaxArmor(value);
}

int VehicleController::Attack() const {
    return health->Attack();
}

void VehicleController::SetAttack(int value) {
    health->SetAttack(value);
}

int VehicleController::RocketAttack() const {
    return health->RocketAttack();
}

void VehicleController::SetRocketAttack(int value) {
    health->SetRocketAttack(value);
}

float VehicleController::MaxSpeedPure() const {
    return health->MaxSpeedPure();
}

void VehicleController::SetMaxSpeedPure(float value) {
    health->SetMaxSpeedPure(value);
}

float VehicleController::ROF() const {
    return health->ROF();
}

void VehicleController::SetROF(float value) {
    health->SetROF(value);
}

float VehicleController::FlareROF() const {
    return health->FlareROF();
}

void VehicleController::SetFlareROF(float value) {
    health->SetFlareROF(value);
}

int VehicleController::Regeneration() const {
    return health->Regeneration();
}

void VehicleController::SetRegeneration(int value) {
    health->SetRegeneration(value);
}

int VehicleController::Shield() const {
    return health->Shield();
}

void VehicleController::SetShield(int value) {
    health->SetShield(value);
}

float VehicleController::TakenDamageRatio() const {
    return health->TakenDamageRatio();
}

void VehicleController::SetTakenDamageRatio(float value) {
    health->SetTakenDamageRatio(value);
}

float VehicleController::MaxSpeed() const {
    return health->MaxSpeed();
}

float VehicleController::SpeedRatio() const {
    return health->SpeedRatio();
}

float VehicleController::OdometerRatio() const {
    return health->OdometerRatio();
}

int VehicleController::ExperienceBonus() const {
    return health->ExperienceBonus();
}

bool VehicleController::DoubleExperience() const {
    return health->DoubleExperience();
}

float VehicleController::GetParameterForCalc(VehicleEffect::ParameterType type) const {
    return health->GetParameterForCalc(type);
}

void VehicleController::SetParameter(VehicleEffect::ParameterType type, float value) {
    health->SetParameter(type, value);
}

void VehicleController::ApplyEffect(const VehicleEffect& effect) {
    effects->ApplyEffect(effect);
}

bool VehicleController::FixateEffect(const VehicleEffect& effect) {
    return effects->FixateEffect(effect);
}

void VehicleController::EffectItself(const VehicleEffect& effect, bool inverted) {
    effects->EffectItself(effect, inverted);
}

void VehicleController::TakeEffectAway(int effectId) {
    effects->TakeEffectAway(effectId);
}

void VehicleController::CancelAllEffects() {
    effects->CancelAllEffects();
}

void VehicleController::CancelAllEffectsForUI_ID(int uiId) {
    effects->CancelAllEffectsForUI_ID(uiId);
}

void VehicleController::UpdateEffects() {
    effects->UpdateEffects();
}

const VehicleEffect* VehicleController::FindRelatedEffect(const VehicleEffect& effect) const {
    return effects->FindRelatedEffect(effect);
}

const std::map<int, VehicleEffect>& VehicleController::Effects() const {
    return effects->Effects();
}

// The parameter has the same name as the part and hides it, hence the explicit this->.
void VehicleController::OnPhotonSerializeView(engine::rooms::Stream& stream,
                                              const engine::rooms::MessageInfo& info) {
    this->stream->OnPhotonSerializeView(stream, info);
}

// Update calls this for a vehicle that another client runs, even while it is unavailable, so that
// its place stays up to date.
void VehicleController::MoveClone() {
    stream->MoveClone();
}

bool VehicleController::IsRespawned() const {
    return stream->IsRespawned();
}

engine::Vector3 VehicleController::IndicatorPointPosition() const {
    return transform()->position() + indicatorDelta;
}

// Can differ from the transform: a clone whose spawn has not ended still stands where it appeared,
// while its owner's state already says where it is.
engine::Vector3 VehicleController::KnownPosition() const {
    return stream->KnownPosition();
}

float VehicleController::GetROF(GunShellInfo::ShellType shellType) const {
    return weaponsPart->GetROF(shellType);
}

float VehicleController::GetHeating(GunShellInfo::ShellType shellType) const {
    return weaponsPart->GetHeating(shellType);
}

float VehicleController::GetCooling(GunShellInfo::ShellType shellType) const {
    return weaponsPart->GetCooling(shellType);
}

void VehicleController::InitConsumables(const std::map<int, int>& counts) {
    weaponsPart->InitConsumables(counts);
}

BattleConsumable* VehicleController::GetConsumable(int consumableId) const {
    return weaponsPart->GetConsumable(consumableId);
}

bool VehicleController::UseConsumable(int consumableId) {
    return weaponsPart->UseConsumable(consumableId);
}

bool VehicleController::UseConsumableByIndex(int index) {
    return weaponsPart->UseConsumableByIndex(index);
}

bool VehicleController::UseSuperWeaponByIndex(int index) {
    return weaponsPart->UseSuperWeaponByIndex(index);
}

BattleConsumable* VehicleController::SuperWeaponBC() const {
    return weaponsPart->SuperWeaponBC();
}

engine::Vector3 VehicleController::GetConsumableInstantiatePosition(const std::string& prefabName,
                                                                    const ConsumableInfo& info) const {
    return weaponsPart->GetConsumableInstantiatePosition(prefabName, info);
}

// Static, so there is no vehicle whose part could be asked. A damage part put in through UsePart
// therefore does not change this lookup.
bool VehicleController::TryGetHitTarget(const engine::RaycastHit& hit, VehicleController*& vehicle) {
    return VehicleDamage::TryGetHitTarget(hit, vehicle);
}

void VehicleController::CollectBoundColliders() {
    damage->CollectBoundColliders();
}

bool VehicleController::CheckHitPoint(const engine::RaycastHit& hit, AimPointInfo& aimPoint) {
    return damage->CheckHitPoint(hit, aimPoint);
}

int VehicleController::CalcDamage(int attack, bool critHit) {
    return damage->CalcDamage(attack, critHit);
}

void VehicleController::OnShellHit(EventInfo_U& info) {
    damage->OnShellHit(info);
}

void VehicleController::OnVehicleTakesDamage(EventInfo_U& info) {
    damage->OnVehicleTakesDamage(info);
}

void VehicleController::TakeCritHit(VehicleController& attacker) {
    damage->TakeCritHit(attacker);
}

// 0 stands for a vehicle whose data has not been set yet.
int VehicleController::PlayerId() const {
    return data ? data->playerId : 0;
}

// Tells whether this client runs the vehicle. For a bot the network view is not asked; it depends
// on who is master. The answer is worked out once per frame, so a master change in the middle of a
// frame shows in the next one, and the code within a frame gets one consistent answer.
bool VehicleController::IsMine() const {
    const int frame = engine::Time::frameCount();
    if (cachedIsMine.frame != frame) {
        const engine::rooms::NetworkView* view = photonView.get();
        // A vehicle without a view counts as run elsewhere, unless it is a bot.
        cachedIsMine = {frame, isBot ? RunsBots() : view != nullptr && view->IsMine()};
    }
    return cachedIsMine.value;
}

// Tells whether this is the local player's own vehicle, which a bot is not even when this client
// runs it. In a room, running a vehicle that is no bot is enough. Otherwise the player id in its
// data is compared with the local one, so without data the answer is false. Cached per frame like
// IsMine.
bool VehicleController::IsMain() const {
    const int frame = engine::Time::frameCount();
    if (cachedIsMain.frame != frame) {
        const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
        const bool connected = client != nullptr && client->InRoom();
        bool main = false;
        if (connected && IsMine())
            main = !isBot;
        else
            main = !isBot && data && data->playerId == BattleRegistry::MyPlayerId();
        cachedIsMain = {frame, main};
    }
    return cachedIsMain.value;
}

// A player's vehicle belongs to that player, a bot to the current master. A bot's owner can
// therefore change during the battle, and it is 0 while no client or master is known.
int VehicleController::OwnerId() const {
    if (!isBot)
        return PlayerId();
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const std::optional<int> master = client ? client->MasterActorNumber() : std::nullopt;
    return master ? *master : 0;
}

// The main vehicle is not its own friend, and before the local player has a vehicle nobody is.
bool VehicleController::IsMainsFriend() const {
    if (IsMain())
        return false;
    const VehicleController* mine = BattleRegistry::MyVehicle();
    return mine != nullptr && AreFriends(mine, this);
}

// The null check has to come first, since the other questions are put to the vehicle itself.
bool VehicleController::IsInvalid(const VehicleController* vehicle) {
    return vehicle == nullptr || vehicle->IsDestroyed() || vehicle->IsExploded() || !vehicle->IsAvailable();
}

// Symmetric, and false for a vehicle compared with itself. In team mode the team alone decides, so
// clanmates in opposite teams are no friends. Without data on either side there is nothing to
// compare, which also makes the answer false.
bool VehicleController::AreFriends(const VehicleController* first, const VehicleController* second) {
    if (first == nullptr || second == nullptr || first == second || !first->data || !second->data)
        return false;
    switch (GameData::Mode()) {
        case GameData::GameMode::Team:
            return first->data->teamId == second->data->teamId;
        case GameData::GameMode::Deathmatch:
            // The check for an empty name keeps two players without a clan apart, as their names
            // would otherwise be equal.
            return !GameData::IsGame(Game::BeastQuarrels) && !first->data->clanName.empty() &&
                   first->data->clanName == second->data->clanName;
        default:
            engine::Debug::LogError("Unknown GameMode");
            return false;
    }
}

// Looks at the clan alone, whatever the mode or title. Two vehicles of one clan in opposite teams
// are clanmates here while AreFriends says no.
bool VehicleController::AreClanmates(const VehicleController* first, const VehicleController* second) {
    if (first == nullptr || second == nullptr || first == second || !first->data || !second->data)
        return false;
    return !first->data->clanName.empty() && first->data->clanName == second->data->clanName;
}

// A change of availability carries visibility with it: a vehicle out of play is hidden and one
// coming back is shown. Setting the value it already has does nothing, so ApplyAvailability runs
// once per change.
void VehicleController::SetIsAvailable(bool value) {
    if (value == isAvailable)
        return;
    isAvailable = value;
    // A vehicle that SetIsVisible has already hidden needs no second pass over its renderers when
    // it also becomes unavailable.
    if (value != visible) {
        visible = value;
        VisibilityApply(value);
    }
    ApplyAvailability();
}

// Shows or hides the vehicle without touching its availability: a hidden vehicle can still be in
// play. The next change of availability overrides this setting.
void VehicleController::SetIsVisible(bool value) {
    if (value == visible)
        return;
    visible = value;
    VisibilityApply(value);
}

void VehicleController::VisibilityApply(bool value) {
    // Runs from the end because dead entries are erased on the way. Of three entries with the
    // middle one dead, the erase moves the last into slot 1, but it was already handled and the
    // loop goes on with slot 0. A forward loop would skip the entry that moved up.
    for (auto entry = renderers.size(); entry-- > 0;) {
        if (engine::Renderer* renderer = renderers[entry].get())
            renderer->SetEnabled(value);
        else
            renderers.erase(renderers.begin() + static_cast<std::ptrdiff_t>(entry));
    }
}

// Points into the shared catalogue, so the caller must not keep it beyond a reload of that
// catalogue. An id that is not listed is logged on each call and gives null, which callers have to
// check.
const ::VehicleInfo* VehicleController::VehicleInfo() const {
    auto found = GameData::vehicleInfos->find(id);
    if (found == GameData::vehicleInfos->end()) {
        engine::Debug::LogError(
            core::Format("[VehicleController] Vehicle id {0} is not in the catalogue.", id));
        return nullptr;
    }
    return &found->second;
}

std::optional<int> VehicleController::VehicleGroup() const {
    const ::VehicleInfo* info = VehicleInfo();
    return info ? std::optional<int>(info->vehicleGroup) : std::nullopt;
}

bool VehicleController::HasCamouflage() const {
    return data && data->patternId != 0;
}

bool VehicleController::HasSticker() const {
    return data && data->decalId != 0;
}

// Null until Awake has found the parameters component, and also on an object that has none. The
// next three getters treat a missing component the same way.
const VariablesCollectionData* VehicleController::VariablesCD() const {
    const ::VehicleParameters* parameters = vehicleParameters.get();
    return parameters ? parameters->variablesCD.get() : nullptr;
}

const PrefabsCollectionData* VehicleController::PrefabsCD() const {
    const ::VehicleParameters* parameters = vehicleParameters.get();
    return parameters ? parameters->prefabsCD.get() : nullptr;
}

const SoundsCollectionData* VehicleController::SoundsCD() const {
    const ::VehicleParameters* parameters = vehicleParameters.get();
    return parameters ? parameters->soundsCD.get() : nullptr;
}

Halvo::ObjectEnum VehicleController::ObjectType() const {
    const ::VehicleParameters* parameters = vehicleParameters.get();
    return parameters ? parameters->objectType : Halvo::ObjectEnum::Unknown;
}

::VehicleParameters* VehicleController::VehicleParameters() const {
    return vehicleParameters.get();
}

engine::Rigidbody* VehicleController::CachedRigidbody() const {
    return cachedRigidbody.get();
}

engine::rooms::NetworkView* VehicleController::PhotonView() const {
    return photonView.get();
}

// Physics is asked only where the vehicle is simulated. For one run by another client the stored
// correctVelocity is the answer, whatever its local rigidbody does.
engine::Vector3 VehicleController::Velocity() const {
    if (!IsMine())
        return correctVelocity;
    const engine::Rigidbody* body = cachedRigidbody.get();
    return body ? body->velocity() : engine::Vector3::zero();
}

// For a vehicle run elsewhere there is no stored turning speed as there is for Velocity, so it
// counts as not turning.
engine::Vector3 VehicleController::AngularVelocity() const {
    if (!IsMine())
        return engine::Vector3::zero();
    const engine::Rigidbody* body = cachedRigidbody.get();
    return body ? body->angularVelocity() : engine::Vector3::zero();
}

// Turns the world velocity into the vehicle's own axes: one that heads along world x at 10 gets
// (0, 0, 10), and a sideways drift shows in x.
engine::Vector3 VehicleController::LocalVelocity() const {
    return transform()->InverseTransformDirection(Velocity());
}

engine::Vector3 VehicleController::LocalAngularVelocity() const {
    return transform()->InverseTransformDirection(AngularVelocity());
}

// Signed: positive ahead, negative when the vehicle backs up.
float VehicleController::CurrentSpeed() const {
    return LocalVelocity().z;
}

// Keeps the sign of the speed and is not clamped. At 5 ahead with a maximum of 20 it is 0.25, at
// the same speed backwards -0.25.
float VehicleController::CurrentSpeedRatio() const {
    return CurrentSpeed() / MaxSpeed();
}

// Searched once and then remembered. The path given by BodyPath is tried first, then a child named
// "Mesh". If neither exists the reference stays empty, and the next call searches again.
engine::Transform* VehicleController::Body() {
    if (engine::Transform* known = body.get())
        return known;
    engine::Transform* found = transform()->Find(std::string(BodyPath()));
    body = found ? found : transform()->Find("Mesh");
    return body.get();
}

engine::Transform* VehicleController::ShotPointField() const {
    return shotPoint.get();
}

engine::Transform* VehicleController::BodyMeshTransform() {
    if (!bodyMeshTransform) {
        engine::Transform* found = transform()->Find(std::string(BodyMeshPath()));
        // A vehicle without a separate body mesh uses its body, so the result is null only when
        // Body finds nothing either.
        bodyMeshTransform = found ? found : Body();
    }
    return bodyMeshTransform.get();
}

// There is no flag for this state; the object's layer is the state. Any other change of the
// object's layer therefore changes the answer too.
bool VehicleController::IsInParallelWorld() const {
    return gameObject()->layer() == engine::LayerMask::NameToLayer(Layer::PARALLEL_WORLD);
}

// Coming back restores ownLayer, so that field must hold the layer of the vehicle's side by then.
void VehicleController::SetIsInParallelWorld(bool value) {
    SetLayerForObjectAndChildrens(value ? engine::LayerMask::NameToLayer(Layer::PARALLEL_WORLD) : ownLayer);
}

// Puts the whole hierarchy on one layer. The list of transforms is kept between calls and gathered
// anew when the body's number of direct children differs from last time, for example from 4 to 5
// after something was attached.
void VehicleController::SetLayerForObjectAndChildrens(int newLayer) {
    const engine::Transform* bodyTransform = Body();
    const int bodyChildCount = bodyTransform ? bodyTransform->childCount() : 0;
    if (bodyChilds != bodyChildCount) {
        children.clear();
        // With true, inactive children are taken too; they would otherwise turn up on the old
        // layer once switched on.
        for (engine::Transform* child : gameObject()->GetComponentsInChildren<engine::Transform>(true))
            children.emplace_back(child);
        bodyChilds = bodyChildCount;
    }
    for (const engine::Ref<engine::Transform>& entry : children) {
        engine::Transform* child = entry.get();
        if (child == nullptr) {
            // No child count equals -1, so the next call gathers the list anew. The present pass
            // goes on with the children that are still alive.
            bodyChilds = -1;
            continue;
        }
        child->gameObject()->SetLayer(newLayer);
    }
    // Comes after the loop because the bumper, if it is among the children, has just been given
    // the common layer. Its own layer follows availability and not newLayer.
    if (engine::GameObject* bumper = Bumper())
        bumper->SetLayer(
            engine::LayerMask::NameToLayer(isAvailable ? Layer::TANK_BUMPER : Layer::PARALLEL_WORLD));
}

// The references found here are what the getters and Update rely on. The crit hit call is
// registered through the damage part present at this moment; a part put in later has not had this
// call made on it.
void VehicleController::Awake() {
    photonView = gameObject()->GetComponent<engine::rooms::NetworkView>();
    vehicleParameters = gameObject()->GetComponent<::VehicleParameters>();
    RegisterRespawnCall();
    damage->RegisterCritHitCall();
    // Inactive renderers are collected as well, so that hiding the vehicle also reaches those
    // switched on later.
    for (engine::Renderer* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        renderers.emplace_back(renderer);
}

// True means that this client's vehicle took the bonus; on the other clients the answer is false
// and nothing happens. Bots take bonuses too, but silver, gold and fuel do nothing for them, since
// those methods ask for the main vehicle.
bool VehicleController::TakeBonus(BonusItem::BonusType type, int amount) {
    if (!IsMine())
        return false;
    using BonusItem::BonusType;
    switch (type) {
        case BonusType::Silver:
            TakeSilverBonus(amount);
            break;
        case BonusType::Gold:
            TakeGoldBonus(amount);
            break;
        case BonusType::Experience:
            TakeExperienceBonus(amount);
            break;
        case BonusType::Fuel:
            TakeFuelBonus();
            break;
        case BonusType::Health:
            TakeHealthBonus();
            break;
        case BonusType::GoldRush:
            // Replaces the item's amount by the stake of the battle, 0 without a host. The value
            // is used only by the log line and the notice below, as TakeGoldRushBonus takes no
            // amount.
            amount = BattleRegistry::Host() != nullptr ? BattleRegistry::Host()->GoldRushStake() : 0;
            TakeGoldRushBonus();
            break;
        default:
            break;
    }
    // The log line, the report and the notice concern players, so a bot is done here.
    if (isBot)
        return true;
    engine::Debug::Log(core::Format("[VehicleController] {0} took the bonus {1} ({2})", gameObject()->name(),
                                    engine::EnumName(type), amount));
    const BattleHost* battle = BattleRegistry::Host();
    BattleAnalytics::ReportPickedUpBonus(std::string(engine::EnumName(type)),
                                         battle ? battle->CurrentMap() : MapId::LoadingScene);
    if (IsMain())
        VehicleLinks::showBonusNotice(type, amount);
    return true;
}

void VehicleController::TakeExperienceBonus(int amount) {
    if (!IsMine())
        return;
    // The score counts for a bot as well, since only IsMine was asked. The event below is for the
    // local player alone.
    if (BattleHost* battle = BattleRegistry::Host())
        battle->ScoreInto(*this, amount);
    if (!IsMain())
        return;
    EventInfo_I acquired(amount);
    Dispatcher::Send<EventId::ExperienceAcquired>(acquired);
}

void VehicleController::TakeGoldBonus(int amount) {
    if (!IsMain())
        return;
    // The balance is raised before the event goes out, so a listener that reads it finds the new
    // sum. Silver keeps the same order.
    ProfileInfo::ReplenishBalance(ProfileInfo::Price::Gold(amount));
    EventInfo_I acquired(amount);
    Dispatcher::Send<EventId::GoldAcquired>(acquired);
}

void VehicleController::TakeSilverBonus(int amount) {
    if (!IsMain())
        return;
    ProfileInfo::ReplenishBalance(ProfileInfo::Price::Silver(amount));
    EventInfo_I acquired(amount);
    Dispatcher::Send<EventId::SilverAcquired>(acquired);
}

void VehicleController::TakeHealthBonus() {
    if (!IsMine())
        return;
    // First the full value is stored, then the call without an argument publishes it. In the other
    // order the old armor would go out.
    SetArmor(MaxArmor());
    SetArmor();
}

void VehicleController::TakeFuelBonus() {
    if (!IsMain())
        return;
    // The count sent is 1 whatever amount the item carried.
    EventInfo_I acquired(1);
    Dispatcher::Send<EventId::FuelAcquired>(acquired);
}

// Makes the taker the leader of the gold rush and then sends it to a new spawn. IsMine and not
// IsMain is asked, so a bot can become leader too, on the client that runs it.
void VehicleController::TakeGoldRushBonus() {
    if (!IsMine() || !GameData::IsGoldRushEnabled())
        return;
    if (BattleHost* battle = BattleRegistry::Host()) {
        const auto left = static_cast<float>(battle->TimeRemaining());
        // Tops the remaining time up to the minimum and does not add to a longer one. With a
        // minimum of 60 and 40 left the game is prolonged by 20; with 90 left it is not.
        if (left < GameData::GoldRushMinTime())
            battle->ProlongGameForFree(GameData::GoldRushMinTime() - left);
        battle->PermitGoldRushAward();
    }
    // The leader is kept as a property of the room, which the other clients share. Outside a room
    // this step is left out.
    if (engine::rooms::RoomClient* client = Dispatcher::RoomClient(); client != nullptr && client->InRoom())
        client->SetRoomProperties(engine::rooms::StringTable{{"goldLeader", std::int32_t{PlayerId()}}});
    // Comes last, when the time, the award and the leader are settled.
    MakeRespawn(false, false);
}

// The turret serves where no separate crew point is set; the result is null when neither is.
engine::Transform* VehicleController::CrewParent() const {
    if (engine::Transform* point = crewPoint.get())
        return point;
    return turret.get();
}

// One list serves both loading and saving, and the visitor knows which is going on. The names are
// the keys of the stored data, so renaming one here loses the value stored under the old name.
void VehicleController::Fields(engine::FieldVisitor& f) {
    engine::Vector3 boundsCenter = boundsBody.center();
    engine::Vector3 boundsSize = boundsBody.size();
    f("boundsBodyCenter", boundsCenter);
    f("boundsBodySize", boundsSize);
    // The bounds travel as two vectors, centre and size, held in locals. When saving, the locals
    // already carry the values; when loading they have just been filled and must be put back
    // together.
    if (f.Loading())
        boundsBody = engine::Bounds(boundsCenter, boundsSize);
    f("crewPoint", crewPoint);
    f("turret", turret);
    f("forCam", forCam);
    f("lookPoint", lookPoint);
    f("cameraEndPoint", cameraEndPoint);
    f("turretRotationSpeedQualifier", turretRotationSpeedQualifier);
    f("explosionPrefab", explosionPrefab);
    f("explosionSound", explosionSound);
    f("respawnSound", respawnSound);
    f("engineSound", engineSound);
    f("turretRotationSound", turretRotationSound);
}

// Adds the way covered since the last call to the odometer, weighted by OdometerRatio: 3 units at
// a ratio of 2 add 6. A vehicle that has not moved adds nothing.
void VehicleController::StoreVehiclePosition() {
    const engine::Vector3 position = transform()->position();
    if (position == storedVehiclePosition)
        return;
    const engine::Rigidbody* body = CachedRigidbody();
    const engine::Vector3 travelled = body ? body->position() : position;
    odometer += engine::Vector3::Distance(storedVehiclePosition, travelled) * OdometerRatio();
    storedVehiclePosition = position;
}

// Counts the time without activity and ends the battle when it passes the limit. The clock stands
// still in the tutorial, where a player may take as long as needed. True tells Update to drop the
// rest of the frame.
bool VehicleController::InactivityEnded() {
    if (!ProfileInfo::IsBattleTutorial())
        inactivityTime += engine::Time::deltaTime();
    if (inactivityTime > GameDataOptions::maxInactivityTime && BattleRegistry::PlayerInBattle()) {
        if (BattleHost* battle = BattleRegistry::Host())
            battle->EndBattleForInactivity();
        return true;
    }
    return false;
}

void VehicleController::Update() {
    // The spawn may still be going on when the first frames run. Until it has finished and a
    // network view is there, none of the steps below may touch the vehicle.
    if (!m_isInitialized || PhotonView() == nullptr)
        return;
    if (IsMain() && InactivityEnded())
        return;
    // Vehicles run elsewhere only follow their owner here. Aiming is for a player's own vehicle,
    // while effects are updated for bots as well, and both need the vehicle to be in play.
    if (!IsMine()) {
        MoveClone();
    } else if (isAvailable) {
        if (!isBot)
            Aiming();
        UpdateEffects();
    }
    if (!isAvailable)
        return;
    // Done for vehicles run elsewhere too, as only availability was asked so far. The main
    // vehicle's reload goes on even while it is crashing.
    for (auto& [type, weapon] : weapons)
        weapon.UpdateReloadingProgress();
    // From here on it is the local player's input, so bots and the others' vehicles end here.
    if (!IsMain() || IsCrashing())
        return;
    const VehicleControls* input = controls();
    if (input != nullptr && input->GetButtonDown("Center Turret")) {
        SetTurretCentering(true);
        // Autoaim is reset together with the centering, so that it does not go on holding the
        // earlier aim.
        if (AimingController* controller = GetAimingController())
            controller->ResetAutoaim();
    }
    TurretRotation();
    // PrimaryFire is called only while fire is asked for. Holding the trigger starts the burst
    // once, because burst is then set; the first frame without a shot, be it a released trigger or
    // a refused one, stops it.
    if (IsRequirePrimaryFire() && PrimaryFire()) {
        if (!burst)
            StartBurst();
    } else if (burst) {
        StopBurst();
    }
    if (input != nullptr)
        weaponsPart->UseConsumablesByInput(*input);
}

// Null means that the vehicle has no weapon for this shell type, which callers have to check.
// Nothing is added to the map by asking.
Weapon* VehicleController::GetWeapon(GunShellInfo::ShellType shellType) {
    const auto found = weapons.find(shellType);
    return found == weapons.end() ? nullptr : &found->second;
}

const Weapon* VehicleController::GetWeapon(GunShellInfo::ShellType shellType) const {
    const auto found = weapons.find(shellType);
    return found == weapons.end() ? nullptr : &found->second;
}

// The item plays no part here. The vehicle's own transform stands in for a missing shot point, so
// a caller gets a place to shoot from in either case.
engine::Transform* VehicleController::GetShotPoint(const BattleItem&) {
    engine::Transform* point = ShotPoint();
    return point != nullptr ? point : transform();
}

// Falls back to the default shot point with an error in the log. That one can be missing as well,
// so unlike GetShotPoint this may return null.
engine::Transform* VehicleController::FindShotPoint(std::string_view path) {
    if (engine::Transform* point = transform()->Find(std::string(path)))
        return point;
    engine::Debug::LogError("Suitable shot point transform not found at '" + std::string(path) +
                            "'! Default ShotPoint returned.");
    return ShotPoint();
}

// To be called after parts of the model were added or exchanged, since hiding and showing reaches
// only the renderers in this list. The present visibility is not applied to the new ones here.
void VehicleController::RefreshRenderers() {
    renderers.clear();
    for (engine::Renderer* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        renderers.emplace_back(renderer);
}

void VehicleController::Subscriptions() {
    // A second call would attach each handler twice, and a destroyed vehicle must not be attached
    // again, since the dispatcher would then call into it.
    if (m_isDestroyed || subscribed)
        return;
    subscribed = true;
    Dispatcher::Subscribe<EventId::TargetAimed, &VehicleController::OnTargetAimed>(this);
    Dispatcher::Subscribe<EventId::TankTakesDamage, &VehicleController::OnVehicleTakesDamage>(this, 2);
    Dispatcher::Subscribe<EventId::NowImMaster, &VehicleController::OnIamMaster>(this);
    Dispatcher::Subscribe<EventId::NewLayerInTeamMask, &VehicleController::OnNewLayerInTeamMask>(this);
    Dispatcher::Subscribe<EventId::OffLayerInTeamMask, &VehicleController::OnOffLayerInTeamMask>(this);
    Dispatcher::Subscribe<EventId::ShellHit, &VehicleController::OnShellHit>(this);
    Dispatcher::Subscribe<EventId::BattleSettingsSubmited, &VehicleController::OnBattleSettingsSubmited>(
        this);
    Dispatcher::Subscribe<EventId::BattleStickerDrawn, &VehicleController::OnBattleStickerDrawn>(this);
    Dispatcher::Subscribe<EventId::MainTankAppeared, &VehicleController::OnMainTankAppeared>(this);
    Dispatcher::Subscribe<EventId::VehicleExploded, &VehicleController::OnVehicleExploded>(this);
    Dispatcher::Subscribe<EventId::SwitchMasterFromMe, &VehicleController::OnSwitchMasterFromMe>(this);
    // IsMain is asked once, at this moment, so the vehicle's data must be set before. These
    // handlers are not added later if the answer changes.
    if (IsMain()) {
        Dispatcher::Subscribe<EventId::BeforeReconnecting, &VehicleController::OnReconnect>(this);
        Dispatcher::Subscribe<EventId::TankKilled, &VehicleController::OnTankKilledForMain>(this);
        Dispatcher::Subscribe<EventId::TankLeftTheGame, &VehicleController::OnVehLeavesForMain>(this);
    }
    if (isBot)
        Dispatcher::Subscribe<EventId::PhotonRoomCustomPropertiesChanged,
                              &VehicleController::RoomPropsChanged>(this);
}

// Takes off the handlers of the main vehicle and of bots without asking again which kind this is,
// as the answer may have changed since. A handler added in Subscriptions needs its counterpart
// here.
void VehicleController::Unsubscriptions() {
    subscribed = false;
    Dispatcher::Unsubscribe<EventId::TargetAimed, &VehicleController::OnTargetAimed>(this);
    Dispatcher::Unsubscribe<EventId::TankTakesDamage, &VehicleController::OnVehicleTakesDamage>(this);
    Dispatcher::Unsubscribe<EventId::NowImMaster, &VehicleController::OnIamMaster>(this);
    Dispatcher::Unsubscribe<EventId::NewLayerInTeamMask, &VehicleController::OnNewLayerInTeamMask>(this);
    Dispatcher::Unsubscribe<EventId::OffLayerInTeamMask, &VehicleController::OnOffLayerInTeamMask>(this);
    Dispatcher::Unsubscribe<EventId::ShellHit, &VehicleController::OnShellHit>(this);
    Dispatcher::Unsubscribe<EventId::BattleSettingsSubmited, &VehicleController::OnBattleSettingsSubmited>(
        this);
    Dispatcher::Unsubscribe<EventId::BattleStickerDrawn, &VehicleController::OnBattleStickerDrawn>(this);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &VehicleController::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::VehicleExploded, &VehicleController::OnVehicleExploded>(this);
    Dispatcher::Unsubscribe<EventId::SwitchMasterFromMe, &VehicleController::OnSwitchMasterFromMe>(this);
    Dispatcher::Unsubscribe<EventId::BeforeReconnecting, &VehicleController::OnReconnect>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &VehicleController::OnTankKilledForMain>(this);
    Dispatcher::Unsubscribe<EventId::TankLeftTheGame, &VehicleController::OnVehLeavesForMain>(this);
    Dispatcher::Unsubscribe<EventId::PhotonRoomCustomPropertiesChanged, &VehicleController::RoomPropsChanged>(
        this);
}

// The cause is not used, it only makes the calls readable. Setting the clock back to zero is what
// keeps InactivityEnded from ending the battle.
void VehicleController::MarkActivity(std::string_view /*cause*/) {
    // Only the main vehicle's clock runs: a clock at zero needs no question, and a steering ship asks
    // every step.
    if (inactivityTime != 0 && IsMain())
        inactivityTime = 0;
}

// Attached for the main vehicle only, so a reconnect strips the local player's effects and leaves
// the other vehicles to their owners.
void VehicleController::OnReconnect(EventInfo_SimpleEvent&) {
    CancelAllEffects();
}

// The event carries the id of the player who left. The gunsight is reset only if that player's
// vehicle is the present target; aim at anyone else stays.
void VehicleController::OnVehLeavesForMain(EventInfo_I& info) {
    const VehicleController* current = Target();
    if (current != nullptr && current->data && current->data->playerId == info.int1)
        ResetGunsight();
}
