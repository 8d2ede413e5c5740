/*
 * Keeps a vehicle in step with what the room's clients share about it: bot statistics and health
 * in the room properties, the master role, and the layers that tell friend from foe.
 * SetPropertyKeys builds the names under which the bot methods write and read, so it has to run
 * before them. SetMembership works out ownLayer relative to the local player's vehicle and then
 * has ResetMasks derive the hit and enemy masks and a fresh aiming controller from it. Later layer
 * events adjust enemyLayerMask in place, until the next ResetMasks computes it anew.
 */
#include <memory>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomClient.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/BotPlaces.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/aiming/AimingControllerGH.h"
#include "game/battle/vehicles/aiming/AimingControllerTB.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/Layer.h"

namespace {

using engine::LayerMask;
using Halvo::Constants::Layer;

// An out-of-range layer becomes an empty mask instead of an undefined shift, so or-ing it in or
// clearing it changes nothing. Layer 3 gives 8, layer -1 gives 0.
int LayerBit(int layer) {
    return layer >= 0 && layer < LayerMask::LayerCount ? 1 << layer : 0;
}

// A missing key or a value that is not an integer writes 0, so the field never keeps an old count
// that the room no longer backs.
void CheckBotStat(const engine::rooms::StringTable& properties, const std::string& key, std::int32_t& field) {
    const engine::rooms::Value* value = properties.Find(key);
    field = value != nullptr && value->IsInt() ? value->AsInt() : 0;
}

}  // namespace

// Bots share the room's single property table, so their keys carry a prefix and the player id to
// keep them apart: health of bot 12 is "bthl12", while a player's is plain "hl". PlayerId() must
// therefore be final before this runs.
void VehicleController::SetPropertyKeys() {
    const std::string prefix = isBot ? "bt" : "";
    const std::string suffix = isBot ? std::to_string(PlayerId()) : std::string();
    auto key = [&](const char* name) { return prefix + name + suffix; };
    keyForDeaths = key("dt");
    keyForKills = key("kl");
    keyForScore = key("sc");
    keyForHealth = key("hl");
    keyForAttack = key("at");
    keyForRoF = key("rf");
    keyForSpeed = key("sp");
    keyForMaxArmor = key("mar");
    keyForDamageRatio = key("tdr");
    keyForRegen = key("rg");
    keyForShield = key("sh");
}

void VehicleController::SetStartBotProperties() {
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!isBot || !IsMine() || client == nullptr || !client->InRoom())
        return;
    // The starting values go out in one call, so health and the three zeroed counters are not
    // published piecemeal. Only the bot's owner gets here; other clients read the values through
    // CheckAllBotStats and TryGetBotParams.
    client->SetRoomProperties(engine::rooms::StringTable{{keyForHealth, std::int32_t{MaxArmor()}},
                                                         {keyForScore, std::int32_t{0}},
                                                         {keyForKills, std::int32_t{0}},
                                                         {keyForDeaths, std::int32_t{0}}});
}

void VehicleController::TryGetBotParams() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    BattleHost* battle = BattleRegistry::Host();
    if (room == nullptr || battle == nullptr)
        return;
    // The bot's own key is translated to the plain "hl" a player uses, which lets the host's
    // player handler take bot health as well. Without a stored health nothing is passed on.
    if (const engine::rooms::Value* health = room->CustomProperties().Find(keyForHealth))
        battle->OnPlayerPropertiesChanged(PlayerId(), engine::rooms::StringTable{{"hl", *health}});
}

void VehicleController::CheckAllBotStats() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    // The row is the same shared object that the spawn puts into the GameStat registry, so writing
    // through it updates the registry's entry too.
    PlayerStat* row = statistics.get();
    if (room == nullptr || row == nullptr)
        return;
    const engine::rooms::StringTable& properties = room->CustomProperties();
    CheckBotStat(properties, keyForScore, row->score);
    CheckBotStat(properties, keyForDeaths, row->deaths);
    CheckBotStat(properties, keyForKills, row->kills);
}

void VehicleController::RoomPropsChanged(EventInfo_SimpleEvent&) {
    CheckAllBotStats();
    StartCoroutine(ForgetPropsChanged());
}

// Makes RoomPropsChanged a short-lived listener. The wait puts the unsubscription after the
// dispatch that called the handler, rather than in the middle of it.
engine::Routine VehicleController::ForgetPropsChanged() {
    co_yield nullptr;
    Dispatcher::Unsubscribe<EventId::PhotonRoomCustomPropertiesChanged, &VehicleController::RoomPropsChanged>(
        this);
}

void VehicleController::OnIamMaster(EventInfo_B&) {
    engine::Rigidbody* body = cachedRigidbody.get();
    if (!isBot || body == nullptr)
        return;
    // The body leaves the kinematic state before it takes the continuous dynamic mode, the order
    // ApplyAvailability uses as well. OnSwitchMasterFromMe goes the opposite way.
    body->SetIsKinematic(false);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
    ReanimateBot();
}

void VehicleController::OnSwitchMasterFromMe(EventInfo_SimpleEvent&) {
    // The brain is stopped before the body is looked up, so a bot without a rigidbody also stops
    // deciding here.
    if (isBot && botAI != nullptr)
        botAI->StopBot();
    engine::Rigidbody* body = cachedRigidbody.get();
    if (!isBot || body == nullptr)
        return;
    // The new master simulates the bot; this copy only follows its stream.
    if (GameData::IsGame(Game::DeepReign)) {
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
        body->SetIsKinematic(true);
    } else if (GameData::IsGame(Game::GrimHammer)) {
        body->SetIsKinematic(true);
    }
}

// SetMembership gives up while the local player's vehicle is unknown, so vehicles that came
// earlier get their layer through this second call.
void VehicleController::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    SetMembership();
    SetLayerForObjectAndChildrens(ownLayer);
}

void VehicleController::SetMembership() {
    const VehicleController* mine = BattleRegistry::MyVehicle();
    if (mine == nullptr || !data)
        return;
    if (IsMain())
        ownLayer = LayerMask::NameToLayer(Layer::PLAYER);
    else if (isBot)
        ownLayer = BotPlaces::GetNewBotLayer(this);
    else
        ownLayer = LayerMask::NameToLayer(AreFriends(mine, this) ? Layer::FRIEND : Layer::ENEMY);
    if (isBot) {
        // Layer 0 means the bot got no layer of its own. It is then not announced and gets neither
        // a tag nor new masks.
        if (ownLayer == 0)
            return;
        // Team first, layer second: OnNewLayerInTeamMask reads int1 as the team and int2 as the
        // layer.
        EventInfo_II joined(data->teamId, ownLayer);
        Dispatcher::Send<EventId::NewLayerInTeamMask>(joined);
    }
    if (GameData::IsTeamMode())
        Dispatcher::Send<EventId::TeamChange>();
    if (!IsMain())
        gameObject()->SetTag(IsMainsFriend() ? Layer::FRIEND : Layer::ENEMY);
    StartCoroutine(ResetMasksAsync(false));
}

engine::Routine VehicleController::ResetMasksAsync(bool onlyForThis) {
    co_yield nullptr;
    ResetMasks(onlyForThis);
}

// Rebuilds the masks from nothing, so bits that layer events added survive only if BotPlaces
// reports them too. It reads data->teamId unchecked and relies on SetMembership having found data.
void VehicleController::ResetMasks(bool) {
    const bool teamMode = GameData::IsTeamMode();
    const VehicleController* mine = BattleRegistry::MyVehicle();
    // PLAYER, FRIEND and ENEMY are seen from the local player, not from this vehicle. A friend of
    // the local player thus hunts ENEMY, and an opponent hunts PLAYER and FRIEND.
    int enemyPlayers = 0;
    if (IsMain())
        enemyPlayers = LayerMask::GetMask({Layer::ENEMY});
    else if (!teamMode)
        enemyPlayers = LayerMask::GetMask({Layer::PLAYER, Layer::FRIEND, Layer::ENEMY});
    else if (AreFriends(mine, this))
        enemyPlayers = LayerMask::GetMask({Layer::ENEMY});
    else
        enemyPlayers = LayerMask::GetMask({Layer::PLAYER, Layer::FRIEND});
    const int ownBit = LayerBit(ownLayer);
    // Teams are numbered 0 and 1, so 1 - teamId is the other side. Outside team modes other bots
    // are targets, less the own bit: a common mask of 12288 (layers 12 and 13) leaves 8192 for a
    // bot on layer 12.
    const int bots = teamMode ? BotPlaces::GetBotsLayerMaskForTeam(1 - data->teamId)
                              : BotPlaces::BotsCommonMask() & ~ownBit;
    enemyLayerMask = enemyPlayers | bots;
    const int battleHitMask = BattleRegistry::HitMask();
    hitMask = battleHitMask;
    if (IsMain())
        hitMask &= ~LayerMask::GetMask({Layer::PLAYER});
    else if (isBot)
        hitMask &= ~ownBit;
    othersLayerMask =
        (LayerMask::GetMask({Layer::ENEMY, Layer::FRIEND, Layer::PLAYER}) | BotPlaces::BotsCommonMask()) &
        ~ownBit;
    hitExceptSelfLayer = battleHitMask & ~ownBit;
    // The warplanes and helicopters capture their targets themselves.
    if (GameData::IsGame(Game::CloudDuelist | Game::SkyLancer | Game::RotorQuarrel | Game::HoverLance))
        return;
    // The controller comes last because its setup takes the hitMask and enemyLayerMask computed
    // above.
    AimingController::Setup setup{ShotPoint(), ForCam(), LookPoint(), hitMask, enemyLayerMask};
    if (GameData::IsGame(Game::GrimHammer))
        SetAimingController(std::make_unique<AimingControllerGH>(*this, std::move(setup)));
    else if (GameData::IsGame(Game::DeepReign))
        SetAimingController(std::make_unique<AimingControllerTB>(*this, std::move(setup)));
    else
        SetAimingController(std::make_unique<AimingController>(*this, std::move(setup)));
}

void VehicleController::OnNewLayerInTeamMask(EventInfo_II& info) {
    if (GameData::Mode() == GameData::GameMode::Deathmatch || !data || info.int1 == data->teamId)
        return;
    // With a mask of 8, a bot of the other team on layer 5 makes it 40. OnOffLayerInTeamMask
    // clears the same bit and brings it back to 8.
    enemyLayerMask |= LayerBit(info.int2);
}

void VehicleController::OnOffLayerInTeamMask(EventInfo_II& info) {
    if (GameData::Mode() == GameData::GameMode::Deathmatch || !data || info.int1 == data->teamId)
        return;
    enemyLayerMask &= ~LayerBit(info.int2);
}
