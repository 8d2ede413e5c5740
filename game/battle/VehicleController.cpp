/*
 * Brings a vehicle into battle and answers who owns it and who its friends are. The spawn callback
 * turns the network view's data into a record, settles whether it is a bot, files vehicle and
 * record under the same id in the battle's two registries, and then derives the property keys and
 * live values from them. Ownership checks gate later actions such as taking a bonus: a human's
 * vehicle follows its view, a bot follows the room's master. The spawn has to succeed before the
 * record-dependent values mean anything.
 */
#include "game/battle/VehicleController.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/BattleController.h"
#include "game/battle/InstantiationData.h"
#include "game/battle/TankData.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(VehicleController, "VehicleController");

namespace {

constexpr const char* BOT_KEY_PREFIX = "bt";

// Bots belong to the master, or to the only player when no room is shared.
bool RunsBots() {
    // Without a client or a room there is no master to ask, so the local side runs the bots
    // itself.
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (client == nullptr || !client->InRoom())
        return true;
    return client->IsMasterClient();
}

std::shared_ptr<InstantiationDataPlayer> ParseRecord(const engine::rooms::Array& rawData) {
    // The bot form is tried first, and its result travels as the player type; AsBot() on the
    // result is what later tells the two apart.
    if (auto bot = InstantiationDataBase::Parse<InstantiationDataBot>(rawData))
        return bot;
    return InstantiationDataBase::Parse<InstantiationDataPlayer>(rawData);
}

}  // namespace

// Answers 0 until a spawn has set the record.
int VehicleController::PlayerId() const {
    return data ? data->playerId : 0;
}

bool VehicleController::IsMine() const {
    if (isBot)
        return RunsBots();
    const engine::rooms::NetworkView* view = photonView.get();
    return view != nullptr && view->IsMine();
}

void VehicleController::SetAvailable(bool value) {
    isAvailable = value;
}

engine::rooms::NetworkView* VehicleController::PhotonView() const {
    return photonView.get();
}

int VehicleController::OwnerActorNr() const {
    const engine::rooms::NetworkView* view = photonView.get();
    if (view == nullptr)
        return 0;
    // A bot is skipped here even when its view names an owner, because bots follow the current
    // master. A view with owner 0 falls through to the master too, and with no master known the
    // answer is 0.
    if (view->OwnerActorNr() != 0 && !isBot)
        return view->OwnerActorNr();
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    auto master = client ? client->MasterClient() : std::nullopt;
    return master ? master->ActorNumber() : 0;
}

void VehicleController::Awake() {
    photonView = gameObject()->GetComponent<engine::rooms::NetworkView>();
}

bool VehicleController::OnPhotonInstantiate(const engine::rooms::MessageInfo& info) {
    if (info.View != nullptr)
        photonView = info.View;
    engine::rooms::NetworkView* view = photonView.get();
    BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    BattleController::VehicleDataRegistry* records = BattleController::VehicleData();
    // All three are checked before anything is registered, so a failed spawn leaves both
    // registries as they were.
    if (view == nullptr || vehicles == nullptr || records == nullptr) {
        engine::Debug::LogError("[VehicleController] No network view or no battle to spawn the vehicle in.");
        return false;
    }
    instantiationData = ParseRecord(view->InstantiationData());
    if (!instantiationData) {
        engine::Debug::LogError(core::Format(
            "[VehicleController] Vehicle '{0}' has no valid instantiation data.", gameObject()->name()));
        return false;
    }
    isBot = instantiationData->AsBot() != nullptr;
    // A player keeps the record the room already holds for it (a respawn after a reconnect).
    std::shared_ptr<TankData> record = instantiationData->VehicleData();
    if (!isBot) {
        auto known = records->find(view->OwnerActorNr());
        // Sharing the known record instead of the freshly parsed one carries over the state the
        // player had. For a human the id comes from the view's owner, not from the parsed data; a
        // bot keeps the id in its own record.
        if (known != records->end() && known->second)
            record = known->second;
        record->playerId = view->OwnerActorNr();
    }
    data = record;
    const int id = data->playerId;
    if (vehicles->contains(id))
        engine::Debug::Log(core::Format(
            "[VehicleController] Vehicle with ID '{0}' already exist in allVehicles. Replace with new one!",
            id));
    // Compares pointers, so a returning player whose known record was reused is not reported as a
    // replacement.
    if (records->contains(id) && records->at(id) != data)
        engine::Debug::Log(core::Format(
            "[VehicleController] Vehicle with ID '{0}' already exist in vehicleData. Replace with new one!",
            id));
    vehicles->insert_or_assign(id, engine::Ref<VehicleController>(this));
    records->insert_or_assign(id, data);
    // Needs isBot and data to be final, since the keys are built from both.
    SetPropertyKeys();
    TakeRecordValues();
    SetAvailable(true);
    // A ship announces its own arrival; bots arrive without it.
    if (!isBot) {
        // Sent last, when the vehicle can already be found in the registries and is available to
        // whoever handles the event.
        EventInfo_I joined(id);
        Dispatcher::Send<EventId::TankJoinedBattle>(joined);
    }
    return true;
}

// Reads the record without a null check, so data must be set before the call.
void VehicleController::TakeRecordValues() {
    armor = data->armor;
    maxArmor = data->maxArmor;
    maxSpeedPure = data->speed;
    rof = data->rof;
    flareRof = data->flareRof;
    regeneration = data->regeneration;
    shield = data->shield;
    takenDamageRatio = data->takenDamageRatio;
}

void VehicleController::SetPropertyKeys() {
    // Bot values share the room's properties, so the id keeps them apart: bot 7 stores health
    // under "bthl7", while a human uses plain "hl" in the player's own properties.
    const std::string suffix = isBot ? std::to_string(PlayerId()) : std::string();
    const std::string prefix = isBot ? BOT_KEY_PREFIX : "";
    keyForHealth = prefix + "hl" + suffix;
    keyForScore = prefix + "sc" + suffix;
    keyForKills = prefix + "kl" + suffix;
    keyForDeaths = prefix + "dt" + suffix;
}

void VehicleController::Explode() {
    SetAvailable(false);
}

void VehicleController::MakeRespawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) {
    // The vehicle is moved and healed first, and becomes available only once it stands at its new
    // place.
    transform()->SetPositionAndRotation(position, rotation);
    if (restoreLife)
        armor = maxArmor;
    SetAvailable(true);
}

bool VehicleController::TakeBonus(BonusItem::BonusType type, int /*amount*/) {
    if (!IsMine())
        return false;
    if (type == BonusItem::BonusType::Health)
        armor = maxArmor;
    // True means the owner handled the bonus, whatever its type; only Health changes a value here.
    return true;
}

bool VehicleController::AreFriends(const VehicleController* first, const VehicleController* second) {
    if (first == nullptr || second == nullptr || first == second || !first->data || !second->data)
        return false;
    // In team mode the team alone decides, so clanmates on opposite teams are not friends. Outside
    // it, clan membership decides. A vehicle is not its own friend.
    if (GameData::IsTeamMode())
        return first->data->teamId == second->data->teamId;
    return AreClanmates(first, second);
}

bool VehicleController::AreClanmates(const VehicleController* first, const VehicleController* second) {
    if (first == nullptr || second == nullptr || first == second || !first->data || !second->data)
        return false;
    // The empty check keeps two vehicles without a clan from matching each other.
    return !first->data->clanName.empty() && first->data->clanName == second->data->clanName;
}

engine::Transform* VehicleController::CrewParent() const {
    if (engine::Transform* point = crewPoint.get())
        return point;
    return turret.get();
}

void VehicleController::Fields(engine::FieldVisitor& f) {
    // The visitor works on copies of centre and size, so the bounds are rebuilt from them only
    // when loading; other visits leave boundsBody untouched.
    engine::Vector3 boundsCenter = boundsBody.center();
    engine::Vector3 boundsSize = boundsBody.size();
    f("boundsBodyCenter", boundsCenter);
    f("boundsBodySize", boundsSize);
    if (f.Loading())
        boundsBody = engine::Bounds(boundsCenter, boundsSize);
    f("crewPoint", crewPoint);
    f("turret", turret);
}
