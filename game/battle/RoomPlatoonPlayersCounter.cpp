/*
 * Keeps the number of platoon members present in the room's custom properties. A client that joins
 * its own platoon's room sends an arrival event to the master, whose handler counts it at once or
 * parks the sender until its player properties name the platoon. When a counted member
 * disconnects, the master sends a departure event that it accepts only from itself. On taking over
 * as master, a client drops both sets and rebuilds the count from the players in the room. The
 * sets hold actor numbers and decide who may move the count, while the number itself lives in the
 * room property.
 */
#include "game/battle/RoomPlatoonPlayersCounter.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/rooms/Room.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/matchmaking/RoomReading.h"
#include "game/chat/PlatoonsController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/ILogger.h"

ENGINE_REGISTER_COMPONENT(HV::Platoons::RoomPlatoonPlayersCounter, "HV.Platoons.RoomPlatoonPlayersCounter");

namespace HV::Platoons {

namespace {

namespace Key = Halvo::Constants::PhotonPropertyKey;
using Matchmaking::IntProperty;
constexpr int EVENT_PRIORITY = 3;
constexpr const char* ClassName = "RoomPlatoonPlayersCounter";

// Null both without a client and outside a room, so callers have one pointer to test.
const engine::rooms::Room* CurrentRoom() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    return client && client->InRoom() ? client->CurrentRoom() : nullptr;
}

std::string RoomText() {
    const engine::rooms::Room* room = CurrentRoom();
    return room ? room->ToStringFull() : std::string("null");
}

// 0 outside a platoon's room.
int RoomPlatoonId() {
    // A room whose id can't be read gives the same 0 as no room, so callers reject both with a
    // single test.
    const engine::rooms::Room* room = CurrentRoom();
    return room ? IntProperty(room->CustomProperties(), Key::PLATOON_ID).value_or(0) : 0;
}

// The key means two shapes of value: the room holds one int under it, a player holds a string
// listing every platoon it belongs to. A player listing 3 and 8 is a member in room 8. A missing,
// non-string or unreadable list gives false, which can also mean that the property has not arrived
// yet.
bool IsMember(const engine::rooms::Player& player, int platoonId) {
    const engine::rooms::Value* ids = player.CustomProperties().Find(std::string(Key::PLATOON_ID));
    if (!ids || !ids->IsString())
        return false;
    const std::optional<std::vector<int>> platoons = PlatoonsController::DeserializePlatoonIds(ids->AsString());
    return platoons && std::find(platoons->begin(), platoons->end(), platoonId) != platoons->end();
}

}  // namespace

void RoomPlatoonPlayersCounter::Inject(engine::di::Container& container) {
    // Either may stay null. Without the controller this client announces no arrival, but it can
    // still count as master, since that work reads only room and player properties.
    platoonsController = container.TryResolve<PlatoonsController>();
    logger = container.TryResolve<HV::ILogger>("battle");
}

void RoomPlatoonPlayersCounter::Awake() {
    // The message target and both subscriptions refer to this object, so OnDestroy has to undo
    // each of the three.
    Disconnect::BattleConnectManager::AddPhotonMessageTarget(*this);
    Dispatcher::Subscribe<EventId::NowImMaster, &RoomPlatoonPlayersCounter::OnImMaster>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ChangeRoomPlatoonCount, &RoomPlatoonPlayersCounter::OnChangeRoomPlatoonCount>(
        this, EVENT_PRIORITY);
}

void RoomPlatoonPlayersCounter::OnDestroy() {
    Disconnect::BattleConnectManager::RemovePhotonMessageTarget(*this);
    Dispatcher::Unsubscribe<EventId::NowImMaster, &RoomPlatoonPlayersCounter::OnImMaster>(this);
    Dispatcher::Unsubscribe<EventId::ChangeRoomPlatoonCount,
                            &RoomPlatoonPlayersCounter::OnChangeRoomPlatoonCount>(this);
}

// The text is built by the caller before the logger is tested, so a RoomText() in the argument
// runs even when nothing is logged.
void RoomPlatoonPlayersCounter::Verbose(std::string_view text) const {
    if (logger)
        logger->Verbose(text);
}

void RoomPlatoonPlayersCounter::OnJoinedRoom() {
    // Set ahead of the early return, because OnImMaster refuses to recount until it is true,
    // whether or not this client is a member.
    joinedRoomEventFired = true;
    Verbose("RoomPlatoonPlayersCounter.OnJoinedRoom(): " + RoomText());
    const int platoonId = RoomPlatoonId();
    const PlatoonsController::PlatoonList* mine = platoonsController ? platoonsController->MyPlatoons() : nullptr;
    // Decided from this client's own platoon list, as its player property may not be written yet.
    // The master checks that property for itself.
    if (platoonId == 0 || !mine ||
        std::none_of(mine->begin(), mine->end(),
                     [platoonId](const Models::Platoon& platoon) { return platoon.ID == platoonId; }))
        return;
    Verbose("RoomPlatoonPlayersCounter.OnJoinedRoom: increasing PLC");
    // True marks an arrival, false a departure. A master that joins its own room is counted
    // through the same event.
    EventInfo_B arrived(true);
    Dispatcher::Send<EventId::ChangeRoomPlatoonCount>(arrived, Dispatcher::EventTargetType::ToMaster);
}

void RoomPlatoonPlayersCounter::OnPhotonPlayerDisconnected(const engine::rooms::Player& player) {
    Verbose("RoomPlatoonPlayersCounter.OnPhotonPlayerDisconnected()");
    const int platoonId = RoomPlatoonId();
    // The order matters: the erase runs only after the other tests pass, so an actor leaves the
    // set exactly when a departure is sent. An erase result of 0 means it was never counted, and
    // the count stays.
    if (!Disconnect::BattleConnectManager::IsMasterClient() || platoonId == 0 || !IsMember(player, platoonId) ||
        counted.erase(player.ActorNumber()) == 0) {
        // An actor that left while waiting must not stay parked.
        pending.erase(player.ActorNumber());
        return;
    }
    Verbose("RoomPlatoonPlayersCounter.OnPhotonPlayerDisconnected: decreasing PLC");
    EventInfo_B left(false);
    Dispatcher::Send<EventId::ChangeRoomPlatoonCount>(left, Dispatcher::EventTargetType::ToMaster);
}

// An arrival counts only from a member in the room, once; a departure only from the master itself, which
// alone sees them.
void RoomPlatoonPlayersCounter::OnChangeRoomPlatoonCount(EventInfo_B& info) {
    Verbose("RoomPlatoonPlayersCounter.OnChangeRoomPlatoonCount start: " + RoomText());
    const int platoonId = RoomPlatoonId();
    const engine::rooms::Room* room = CurrentRoom();
    // The event is addressed to the master, but the role is checked again on receipt.
    if (!Disconnect::BattleConnectManager::IsMasterClient() || platoonId == 0 || !room)
        return;
    const int sender = Dispatcher::Sender();
    if (info.bool1) {
        const engine::rooms::Player* member = room->GetPlayer(sender);
        // A non-member and a member whose property is still on its way look alike here, so the
        // sender is parked instead of refused. Someone already counted skips this and is turned
        // down by CountArrival.
        if (member && !counted.contains(sender) && !IsMember(*member, platoonId)) {
            Verbose("RoomPlatoonPlayersCounter.OnChangeRoomPlatoonCount: waiting for the sender's platoons");
            pending.insert(sender);
            return;
        }
        if (!member || !CountArrival(*member, platoonId))
            Verbose("RoomPlatoonPlayersCounter.OnChangeRoomPlatoonCount: no uncounted member sent it");
        return;
    }
    if (!Dispatcher::IsThisClient(sender)) {
        Verbose("RoomPlatoonPlayersCounter.OnChangeRoomPlatoonCount: a departure from another client");
        return;
    }
    // The actor has already been taken out of the counted set, so only the room's number moves,
    // for example from 2 to 1.
    const int count = IntProperty(room->CustomProperties(), Key::PLATOON_MEMBERS_COUNT).value_or(0);
    WriteCount(count - 1);
    Verbose("RoomPlatoonPlayersCounter.OnChangeRoomPlatoonCount end: " + RoomText());
}

bool RoomPlatoonPlayersCounter::CountArrival(const engine::rooms::Player& player, int platoonId) {
    pending.erase(player.ActorNumber());
    // Membership is tested first, so a non-member never enters the set. The insert reports false
    // for an actor already there, which stops a repeated announcement from raising the count.
    if (!IsMember(player, platoonId) || !counted.insert(player.ActorNumber()).second)
        return false;
    const engine::rooms::Room* room = CurrentRoom();
    const int count = room ? IntProperty(room->CustomProperties(), Key::PLATOON_MEMBERS_COUNT).value_or(0) : 0;
    WriteCount(count + 1);
    Verbose("RoomPlatoonPlayersCounter.OnChangeRoomPlatoonCount end: " + RoomText());
    return true;
}

void RoomPlatoonPlayersCounter::OnPhotonPlayerPropertiesChanged(const engine::rooms::Player& player,
                                                                const engine::rooms::StringTable& changed) {
    const int platoonId = RoomPlatoonId();
    // Only a change that carries the platoon key can settle a waiting actor; other property
    // changes leave it parked.
    if (platoonId != 0 && pending.contains(player.ActorNumber()) &&
        changed.Find(std::string(Key::PLATOON_ID)) && Disconnect::BattleConnectManager::IsMasterClient())
        CountArrival(player, platoonId);
}

void RoomPlatoonPlayersCounter::OnImMaster(EventInfo_B&) {
    Verbose("RoomPlatoonPlayersCounter.OnImMaster(): " + RoomText());
    const int platoonId = RoomPlatoonId();
    const engine::rooms::Room* room = CurrentRoom();
    if (platoonId == 0 || !room)
        return;
    if (!joinedRoomEventFired) {
        Verbose("RoomPlatoonPlayersCounter.OnImMaster(): OnJoinedRoom not fired yet, bailing out");
        return;
    }
    // The set is refilled, not just the number, because a later departure lowers the count only
    // for actors found in it, including those a former master had counted.
    counted.clear();
    pending.clear();
    for (const engine::rooms::Player& player : room->Players())
        if (IsMember(player, platoonId))
            counted.insert(player.ActorNumber());
    const int count = static_cast<int>(counted.size());
    if (logger)
        logger->Verbose("{0}.{1}(): I'M MASTER, recounted my flock, setting PLC to: {2}", ClassName, "OnImMaster",
                        count);
    // An absolute value replaces whatever the room held: a stale 7 with one member left becomes 1.
    WriteCount(count);
}

void RoomPlatoonPlayersCounter::WriteCount(int count) {
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!client)
        return;
    engine::rooms::StringTable changes;
    changes.Set(std::string(Key::PLATOON_MEMBERS_COUNT), engine::rooms::Value(std::int32_t{count}));
    client->SetRoomProperties(changes);
}

}  // namespace HV::Platoons
