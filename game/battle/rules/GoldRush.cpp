/*
 * Runs the pot of a gold-rush battle on each client. A player's stake goes to the master, which
 * adds it to its record, names a leader when the pot was empty and publishes the result as room
 * properties. The public setters bring a value into the local record and refresh the markers and
 * the panel. When a vehicle's battle ends, a leader with the right is paid on its own client and
 * empties the room's stake; for a leader without it the master asks for the pot to be dropped as a
 * bonus. Everything reads the record through Active(), so it all stops when the mode is off.
 */
#include "game/battle/rules/GoldRush.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/rooms/RoomClient.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleRoom.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"

namespace {
// Outside the state, so that the optional below sees a complete type with its member initialisers.
struct GoldRushRecord {
    std::int32_t currentStake = 0;
    // 0 stands for no leader.
    std::int32_t leader = 0;
    bool awardPermission = false;
};
}  // namespace

struct GoldRush::State {
    using Record = GoldRushRecord;
    // Outlives Disactivate, so its presence does not mean that the mode is on; the flag below
    // decides that.
    std::optional<Record> instance;
    bool activated = false;
    bool subscribed = false;
};

using engine::rooms::StringTable;
using engine::rooms::Value;

namespace {
GoldRush::State& state() {
    return engine::Live<GoldRush::State>();
}

constexpr int EVENT_PRIORITY = 3;

// The record while the mode is on; none while it is off.
GoldRush::State::Record* Active() {
    GoldRush::State& s = state();
    return s.activated && s.instance ? &*s.instance : nullptr;
}

engine::rooms::RoomClient* Client() {
    return Dispatcher::RoomClient();
}

using BattleRoom::FromThisClient;

VehicleController* Registered(int playerId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr || !vehicles->contains(playerId))
        return nullptr;
    return vehicles->at(playerId).get();
}

// Searches by owner because the registry's keys are player ids and not actor numbers. Bots do not
// count, so an actor that merely owns a bot is not taken for a player.
bool PlaysAVehicle(int actor) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    return vehicles != nullptr && std::any_of(vehicles->begin(), vehicles->end(), [actor](const auto& entry) {
               const VehicleController* vehicle = entry.second.get();
               return vehicle != nullptr && !vehicle->IsBot() && vehicle->OwnerId() == actor;
           });
}

void SetRoomProperties(const StringTable& change) {
    // Outside a room the change is dropped without a word, though the caller may already have
    // altered its local record.
    if (engine::rooms::RoomClient* client = Client(); client != nullptr && client->InRoom())
        client->SetRoomProperties(change);
}

// One row ranks above another by score, then kills, then fewer deaths.
bool Better(const PlayerStat& row, const PlayerStat& than) {
    if (row.score != than.score)
        return row.score > than.score;
    if (row.kills != than.kills)
        return row.kills > than.kills;
    // Equal rows answer false in both directions, which lets FindLeader keep the one it met first.
    return row.deaths < than.deaths;
}
}  // namespace

void GoldRush::ActivateForBattle() {
    State& s = state();
    // Replaces any record of an earlier battle, so stake, leader and right start from nothing.
    s.instance.emplace();
    s.activated = true;
    Subscribe(true);
    engine::Debug::Log("[GoldRush] On for this battle.");
}

void GoldRush::Disactivate() {
    State& s = state();
    if (s.activated && s.instance)
        engine::Debug::Log(core::Format(
            "[GoldRush] Off; the pot held {0}, leader {1}.", s.instance->currentStake,
            s.instance->leader != 0 ? "Vehicle_" + std::to_string(s.instance->leader) : std::string("none")));
    s.activated = false;
    Subscribe(false);
}

bool GoldRush::Activated() {
    return state().activated;
}

void GoldRush::Subscribe(bool on) {
    State& s = state();
    // Activating or switching off twice in a row changes nothing here, so a handler is not
    // subscribed twice and one stake is not counted double.
    if (on == s.subscribed)
        return;
    s.subscribed = on;
    if (on) {
        Dispatcher::Subscribe<EventId::GoldRushPlayerStakes>(&GoldRush::OnPlayerStakes, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankOutOfTime>(&GoldRush::OnVehicleOutOfTime, EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::GoldRushPlayerStakes>(&GoldRush::OnPlayerStakes);
        Dispatcher::Unsubscribe<EventId::TankOutOfTime>(&GoldRush::OnVehicleOutOfTime);
    }
}

std::int32_t GoldRush::TotalStake() {
    const State::Record* record = Active();
    return record ? record->currentStake : 0;
}

void GoldRush::SetTotalStake(std::int32_t value) {
    State::Record* record = Active();
    if (record == nullptr)
        return;
    record->currentStake = value;
    setMarkerAward(value);
    setPanelAward(value);
    // An empty pot has no carrier: passing 0 is enough to withdraw the right and the leader as
    // well, and the panel ends up hidden.
    if (value == 0) {
        SetAwardPermission(false);
        SetLeader(0);
    }
}

std::int32_t GoldRush::Leader() {
    const State::Record* record = Active();
    return record ? record->leader : 0;
}

void GoldRush::SetLeader(std::int32_t playerId) {
    State::Record* record = Active();
    if (record == nullptr)
        return;
    record->leader = playerId;
    setMarkerLeader(playerId);
    ShowPanel();
}

bool GoldRush::AwardPermission() {
    const State::Record* record = Active();
    return record != nullptr && record->awardPermission;
}

void GoldRush::SetAwardPermission(bool value) {
    State::Record* record = Active();
    if (record == nullptr)
        return;
    record->awardPermission = value;
    ShowPanel();
}

void GoldRush::ShowPanel() {
    const State::Record* record = Active();
    // Being leader is not enough: a leader named by the master does not see the panel until it
    // also has the right to the pot.
    switchPanel(record != nullptr && record->awardPermission &&
                record->leader == BattleRegistry::MyPlayerId());
}

void GoldRush::PlayerStake(std::int32_t stake) {
    if (Active() == nullptr || stake <= 0)
        return;
    // The stake is half of a price the player has just paid, which the client has not written off: it can
    // never be more than the gold the player holds.
    if (stake > ProfileInfo::Gold()) {
        engine::Debug::LogWarning(
            core::Format("[GoldRush] A stake of {0} is more than the player's {1} gold; nothing staked.",
                         stake, ProfileInfo::Gold()));
        return;
    }
    // The local pot does not change here; the master decides whether the stake counts.
    EventInfo_I info(stake);
    Dispatcher::Send<EventId::GoldRushPlayerStakes>(info, Dispatcher::EventTargetType::ToMaster);
}

std::int32_t GoldRush::FindLeader(const Rows& rows) {
    const int me = BattleRegistry::MyPlayerId();
    const PlayerStat* best = nullptr;
    // Rows without data and the local player's own are passed over. As the master calls this for
    // the first stake, it does not name itself leader.
    for (const auto& [id, row] : rows)
        if (row != nullptr && row->playerId != me && (best == nullptr || Better(*row, *best)))
            best = row.get();
    return best ? best->playerId : 0;
}

void GoldRush::OnPlayerStakes(EventInfo_I& info) {
    State::Record* record = Active();
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    // With one vehicle or none there is nobody else to carry the pot, so the stake is dropped
    // without a log.
    if (record == nullptr || !BattleRegistry::IsMasterClient() || vehicles == nullptr ||
        vehicles->size() <= 1)
        return;
    // The stake names no player: its sender is the one who paid, and only a player in the battle pays.
    const int sender = Dispatcher::Sender();
    if (!FromThisClient(sender) && !PlaysAVehicle(sender)) {
        engine::Debug::LogWarning(core::Format(
            "[GoldRush] Dropped a stake from actor {0}, who plays no vehicle in the battle.", sender));
        return;
    }
    // Nobody pays a negative price: such a stake would only drain the leader's pot.
    if (info.int1 <= 0) {
        engine::Debug::LogWarning(
            core::Format("[GoldRush] Dropped a stake of {0} from actor {1}.", info.int1, sender));
        return;
    }
    StringTable change;
    // A pot of 0 marks a new round, the one moment at which a leader is ranked; later stakes leave
    // the leader and the right as they are.
    if (record->currentStake == 0) {
        const BattleRegistry::GameStatRegistry* rows = BattleRegistry::GameStat();
        record->leader = rows ? FindLeader(*rows) : 0;
        record->awardPermission = false;
        change.Set("goldLeader", Value(record->leader));
        change.Set("awardPermission", Value(false));
    }
    // The sum is made in 64 bits so that a huge stake cannot overflow before the clamp. With 60 in
    // the pot, a stake of 50 gives 110, which is cut to 90.
    record->currentStake = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{record->currentStake} + info.int1, 0, MAX_AWARD));
    change.Set("stake", Value(record->currentStake));
    SetRoomProperties(change);
    engine::Debug::Log(
        core::Format("[GoldRush] A stake of {0} from actor {1}: the pot holds {2}, leader "
                     "Vehicle_{3}.",
                     info.int1, sender, record->currentStake, record->leader));
}

void GoldRush::OnVehicleOutOfTime(EventInfo_I& info) {
    State::Record* record = Active();
    if (record == nullptr || record->currentStake == 0)
        return;
    // Only the client whose battle ended says so.
    const int sender = Dispatcher::Sender();
    VehicleController* vehicle = Registered(info.int1);
    // This client's own event passes as it is. One from elsewhere must come from the vehicle's
    // owner, and an unregistered vehicle has none to compare with, so it is dropped.
    if (!FromThisClient(sender) && (vehicle == nullptr || sender != vehicle->OwnerId())) {
        engine::Debug::LogWarning(
            core::Format("[GoldRush] Dropped the end of vehicle {0} from actor {1}, who does not own it.",
                         info.int1, sender));
        return;
    }
    const int me = BattleRegistry::MyPlayerId();
    // Runs on the leader's own client, since the id that ended must be the local player's. The
    // amount is copied into the event before the room's stake is set to 0, and the return keeps
    // the same pot from being dropped as a bonus too.
    if (info.int1 == me && record->leader == me && record->awardPermission) {
        engine::Debug::Log(
            core::Format("[GoldRush] Vehicle_{0} takes the pot of {1}.", me, record->currentStake));
        EventInfo_I acquired(record->currentStake);
        Dispatcher::Send<EventId::GoldAcquired>(acquired);
        SetRoomProperties(StringTable{{"stake", Value(std::int32_t{0})}});
        return;
    }
    // One client, the master, drops the pot, so that it is not placed once per client. The vehicle
    // is still checked for null because an event from this client passes the test above without
    // one.
    if (!BattleRegistry::IsMasterClient() || info.int1 != record->leader ||
        record->awardPermission || vehicle == nullptr)
        return;
    // There is no attacker to name, because the vehicle ran out of time and was not sunk.
    BonusDispatcher::GenerateKillBonus(vehicle, nullptr);
}
