/*
 * Carries the target point of each shot from the client that owns a ship to the others through
 * room properties. On the owning client InitTargetPos computes a point, SetProp records and
 * publishes it, and Update clears the property once it has stood long enough. GetProp is the
 * reading end: the owner answers from its own records, other clients from the property table. Both
 * sides must build the same property name from the ship and the shot number, or the point is not
 * found.
 */
#include "game/battle/vehicles/weapons/ShellControllerTB.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/ShellTB.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(ShellControllerTB, "ShellControllerTB");

namespace {

const engine::rooms::Room* CurrentRoom() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    return client != nullptr && client->InRoom() ? client->CurrentRoom() : nullptr;
}

// Where the ship's points live: the room's properties for a bot, its player's for a player; none when the
// player is not in the room.
const engine::rooms::StringTable* PropertiesOf(const ShipController& owner) {
    const engine::rooms::Room* room = CurrentRoom();
    if (room == nullptr)
        return nullptr;
    if (owner.IsBot())
        return &room->CustomProperties();
    const auto& players = room->Players();
    auto found = std::find_if(players.begin(), players.end(), [&owner](const engine::rooms::Player& player) {
        return player.ActorNumber() == owner.PlayerId();
    });
    return found == players.end() ? nullptr : &found->CustomProperties();
}

}  // namespace

// The name is fixed at construction. Bots share the room's one table, so theirs carries the id:
// bot 7, shot 2 gives "Bot7_TargetPosition2". A player has a table of its own, where
// "TargetPosition2" is enough.
ShellControllerTB::TP::TP(const ShipController& owner, int32_t ord) : isBot(owner.IsBot()), ord(ord) {
    propName = isBot ? PropNameBotTP(owner, ord) : PropNameTP(ord);
}

ShellControllerTB::TP::TP(const ShipController& owner, int32_t ord, engine::Vector3 tp, float time)
    : TP(owner, ord) {
    SetTP(tp, time);
}

std::string ShellControllerTB::TP::PropNameTP(int32_t ord) {
    return core::Format("TargetPosition{0}", ord);
}

std::string ShellControllerTB::TP::PropNameBotTP(const ShipController& owner, int32_t ord) {
    return core::Format("Bot{0}_{1}", owner.PlayerId(), PropNameTP(ord));
}

void ShellControllerTB::TP::SetTP(engine::Vector3 tp, float time) {
    this->tp = tp;
    this->time = time;
}

void ShellControllerTB::TP::SetProp(const ShipController* owner, bool reset) {
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (owner == nullptr || PropertiesOf(*owner) == nullptr || client == nullptr)
        return;
    const engine::rooms::StringTable change{
        {propName, reset ? engine::rooms::Value() : BattleValues::FromVector3(tp)}};
    if (isBot)
        client->SetRoomProperties(change);
    else
        client->SetLocalPlayerProperties(change);
    // A write arms the later clearing and a clearing disarms it, so Update clears once per write.
    // An early return above leaves the flag as it was, and Update tries again next frame.
    isNeedReset = !reset;
}

std::optional<engine::Vector3> ShellControllerTB::TP::GetProp(const ShipController* owner) const {
    const engine::rooms::StringTable* properties = owner ? PropertiesOf(*owner) : nullptr;
    const engine::rooms::Value* value = properties ? properties->Find(propName) : nullptr;
    if (value == nullptr)
        return std::nullopt;
    return BattleValues::ToVector3(*value);
}

ShipController* ShellControllerTB::Owner() const {
    return owner.get();
}

ShipController* ShellControllerTB::FindOwner() {
    // Looked up once and kept; Update and OnDestroy use this cached reference and do no lookup of
    // their own.
    if (!owner)
        owner = GetComponent<ShipController>();
    return owner.get();
}

void ShellControllerTB::InitTargetPos(int32_t ord, VehicleController* victim, float initDistance) {
    ShipController* ship = FindOwner();
    if (ship == nullptr || !ship->IsMine())
        return;
    SetProp(ord, ShellTB::CalculateTargetPos(*ship, victim, initDistance, ord));
}

void ShellControllerTB::SetProp(int32_t ord, engine::Vector3 targetPos) {
    ShipController* ship = FindOwner();
    if (ship == nullptr)
        return;
    // A shot number keeps one record; firing it again overwrites the point and restarts the clock
    // that Update reads.
    auto found = listSetTargetPos.find(ord);
    if (found == listSetTargetPos.end())
        found = listSetTargetPos.emplace(ord, TP(*ship, ord, targetPos, engine::Time::time())).first;
    else
        found->second.SetTP(targetPos, engine::Time::time());
    found->second.SetProp(ship, false);
}

bool ShellControllerTB::GetProp(int32_t ord, engine::Vector3& targetPos) {
    ShipController* ship = FindOwner();
    if (ship == nullptr || PropertiesOf(*ship) == nullptr)
        return false;
    // The owner's own write reaches it a frame later at the earliest, so it trusts what it computed.
    if (ship->IsMine()) {
        // The record outlives the cleared property, so the owner can still read its point after
        // RESET_SECONDS.
        auto published = listSetTargetPos.find(ord);
        if (published == listSetTargetPos.end())
            return false;
        targetPos = published->second.tp;
        return true;
    }
    auto reader = listGetTargetPos.try_emplace(ord, *ship, ord).first;
    const std::optional<engine::Vector3> point = reader->second.GetProp(ship);
    // The reader remembers the last point handed out. With (1, 0, 5) published, the first call
    // returns true and the next ones false until another point, say (2, 0, 5), appears.
    if (!point || *point == reader->second.tp)
        return false;
    reader->second.tp = *point;
    targetPos = *point;
    return true;
}

void ShellControllerTB::Start() {
    // The handler belongs to the ship, not to this script, so OnDestroy has to remove it from that
    // same ship.
    if (ShipController* ship = FindOwner())
        Dispatcher::Subscribe<EventId::StartBurstFire, &ShipController::OnStartBurstFire>(ship, 3);
}

void ShellControllerTB::Update() {
    ShipController* ship = owner.get();
    const float now = engine::Time::time();
    for (auto& [ord, record] : listSetTargetPos)
        if (record.isNeedReset && now - record.time > RESET_SECONDS)
            record.SetProp(ship, true);
}

void ShellControllerTB::OnDestroy() {
    if (ShipController* ship = owner.get())
        Dispatcher::Unsubscribe<EventId::StartBurstFire, &ShipController::OnStartBurstFire>(ship);
}
