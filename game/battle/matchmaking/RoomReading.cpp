/*
 * Translates between the room service's loosely typed properties and the types the matchmakers
 * use. Reading starts from a listed room's table or from the current room, and a missing or
 * wrongly typed value becomes an empty result instead of an error. Writing builds the options of a
 * new battle room, whose keys are the ones the readers look up. The functions keep no state of
 * their own; the client, the vehicles and the reconnect guard are fetched from global registries
 * on each call.
 */
#include "game/battle/matchmaking/RoomReading.h"

#include <algorithm>
#include <string>

#include "engine/rooms/Room.h"
#include "engine/rooms/RoomClient.h"
#include "game/battle/base/BattleReconnect.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"

namespace Matchmaking {
namespace {

namespace Key = Halvo::Constants::PhotonPropertyKey;
using engine::rooms::Array;
using engine::rooms::StringTable;
using engine::rooms::Value;

// Copies the array's custom objects out as T. One entry of another type rejects the whole list,
// because dropping it would shift the later entries, and in the country list the position is the
// team's number.
template <class T>
std::optional<std::vector<T>> CustomArray(const Value* value) {
    const Array* array = value ? value->Get<Array>() : nullptr;
    if (!array)
        return std::nullopt;
    std::vector<T> entries;
    for (const Value& entry : *array) {
        const engine::rooms::CustomValue* custom = entry.Get<engine::rooms::CustomValue>();
        const T* object = custom ? custom->object.Get<T>() : nullptr;
        if (!object)
            return std::nullopt;
        entries.push_back(*object);
    }
    return entries;
}

}  // namespace

std::optional<int> IntProperty(const StringTable& properties, std::string_view key) {
    const Value* value = properties.Find(std::string(key));
    // The type is tested before AsInt, since a peer may have stored anything under the key.
    if (!value || !value->IsInt())
        return std::nullopt;
    return value->AsInt();
}

// Tests that the values are present, not what they are: a map, mode or level of 0 still counts.
bool HasRoomParameters(const StringTable& properties) {
    return IntProperty(properties, Key::MAP_ID) && IntProperty(properties, Key::GAME_MODE) &&
           IntProperty(properties, Key::ROOM_LEVEL);
}

std::optional<std::vector<RoomCountryInfo>> CountryInfosOf(const StringTable& properties) {
    return CustomArray<RoomCountryInfo>(properties.Find(std::string(Key::COUNTRY_INFO)));
}

Value CountryInfosValue(const std::vector<RoomCountryInfo>& countryInfos) {
    Array array;
    for (const RoomCountryInfo& info : countryInfos)
        array.push_back(Value::Custom(RoomCountryInfo::TYPE_CODE, info));
    return Value(std::move(array));
}

// With no client, no room or no array the result is empty, so a caller can't tell "not in a room"
// from "no places held". Unlike CustomArray, a bad entry is skipped here, since each held place
// carries its own team and its position doesn't matter.
std::vector<Disconnect::PlayerDisconnectInfo> HeldPlacesInCurrentRoom() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    const Value* held =
        room ? room->CustomProperties().Find(std::string(Key::RESERVED_PLACES_ARRAY)) : nullptr;
    const Array* array = held ? held->Get<Array>() : nullptr;
    std::vector<Disconnect::PlayerDisconnectInfo> places;
    if (!array)
        return places;
    for (const Value& entry : *array) {
        const engine::rooms::CustomValue* custom = entry.Get<engine::rooms::CustomValue>();
        if (const auto* place = custom ? custom->object.Get<Disconnect::PlayerDisconnectInfo>() : nullptr)
            places.push_back(*place);
    }
    return places;
}

std::optional<Disconnect::PlayerDisconnectInfo> DisconnectInfoForPlayer(int profileId) {
    const BattleReconnect* guard = BattleRegistry::Reconnect();
    return guard ? guard->GetDisconnectInfoForPlayer(profileId) : std::nullopt;
}

// The pointers returned own nothing, so they should be used at once and not kept.
std::vector<const VehicleController*> RegisteredVehicles() {
    std::vector<const VehicleController*> vehicles;
    const BattleRegistry::VehicleRegistry* registry = BattleRegistry::AllVehicles();
    if (!registry)
        return vehicles;
    for (const auto& [playerId, vehicle] : *registry) {
        // Both the pointer and its record are checked, so callers can read data without a test of
        // their own.
        if (const VehicleController* alive = vehicle.get(); alive && alive->data)
            vehicles.push_back(alive);
    }
    return vehicles;
}

engine::rooms::RoomOptions BattleRoomOptions(double serviceTime, MapId mapId, int selectedGroup) {
    engine::rooms::RoomOptions options;
    options.IsVisible = true;
    options.IsOpen = false;
    options.EmptyRoomTtl = 1;
    // MaxPlayers is a single byte. Without the clamp a setting of 300 would wrap to 44; with it
    // the result is 255.
    options.MaxPlayers = static_cast<std::uint8_t>(std::clamp(GameDataOptions::maxPlayers.live(), 0, 255));
    options.DeleteNullProperties = true;
    StringTable& properties = options.CustomRoomProperties;
    properties.Set(std::string(Key::ROOM_LEVEL), Value(std::int32_t{selectedGroup}));
    properties.Set(std::string(Key::MAP_ID), Value(static_cast<std::int32_t>(mapId)));
    properties.Set(std::string(Key::GAME_MODE), Value(static_cast<std::int32_t>(GameData::Mode())));
    properties.Set(std::string(Key::RESERVED_PLACES_COUNT), Value(std::int32_t{0}));
    // One shared entry per team, so index 0 and index 1 both exist before the first player is
    // placed.
    properties.Set(std::string(Key::COUNTRY_INFO), CountryInfosValue({RoomCountryInfo(), RoomCountryInfo()}));
    properties.Set(std::string(Key::BOT_COUNT), Value(std::int32_t{0}));
    properties.Set(std::string(Key::CREATION_TIME), Value(serviceTime));
    properties.Set(std::string(Key::NEXT_BONUS_REFRESH_TIME), Value(0.0));
    properties.Set(std::string(Key::MAP_BONUS_COUNT), Value(std::int32_t{0}));
    properties.Set(std::string(Key::CURRENT_EFFECT_ID), Value(std::int32_t{1}));
    properties.Set("stake", Value(std::int32_t{0}));
    properties.Set("goldLeader", Value(std::int32_t{0}));
    properties.Set("awardPermission", Value(false));
    properties.Set(std::string(Key::LAST_MASTER_ID), Value(std::int32_t{-1}));
    // Searching players see just these keys of the room. The three that HasRoomParameters asks for
    // must stay in the list, or the room can't be matched from the lobby.
    options.CustomRoomPropertiesForLobby = {
        std::string(Key::MAP_ID),       std::string(Key::ROOM_LEVEL),
        std::string(Key::GAME_MODE),    std::string(Key::RESERVED_PLACES_COUNT),
        std::string(Key::COUNTRY_INFO), std::string(Key::BOT_COUNT)};
    return options;
}

}  // namespace Matchmaking
