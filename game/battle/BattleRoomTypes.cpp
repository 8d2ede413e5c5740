/*
 * Keeps the battle's custom room types in one fixed registration order, whatever order they are
 * added in. AddToGameData hands each code and its register function to Add, which skips a code
 * already listed and otherwise uses Rank to find its place in the shared GameData list. The
 * register functions run later, once per client, and give that client the type's code with its
 * serializer and deserializer.
 */
#include "game/battle/BattleRoomTypes.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/rooms/RoomClient.h"
#include "game/battle/base/PlayerDisconnectInfo.h"
#include "game/battle/matchmaking/RoomCountryInfo.h"
#include "game/battle/base/TankData.h"
#include "game/battle/rules/BonusInfo.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"

namespace BattleRoomTypes {
namespace {

// The position in this array is a type's rank. Adding a battle type without listing its code here
// would put it after the listed ones.
constexpr std::array<std::uint8_t, 5> registrationOrder{Dispatcher::ADAPTER_TYPE_CODE, TankData::TYPE_CODE,
                                                        BonusItem::BonusInfo::TYPE_CODE, 68,
                                                        Matchmaking::RoomCountryInfo::TYPE_CODE};

// A code that is not listed makes find return end(), so its rank is 5, behind the listed ranks 0
// to 4.
std::size_t Rank(std::uint8_t code) {
    return static_cast<std::size_t>(std::find(registrationOrder.begin(), registrationOrder.end(), code) -
                                    registrationOrder.begin());
}

void Add(GameData::RoomType type) {
    std::vector<GameData::RoomType>& types = GameData::RoomTypes();
    auto same = [&](const GameData::RoomType& known) { return known.code == type.code; };
    if (std::any_of(types.begin(), types.end(), same))
        return;
    // Inserts before the first type of a higher rank. With 65, 84, 66, 82 present, 68 has rank 3
    // and goes before 82, which has rank 4. Strictly greater keeps unlisted types in their order
    // of arrival.
    auto later = [&](const GameData::RoomType& known) { return Rank(known.code) > Rank(type.code); };
    types.insert(std::find_if(types.begin(), types.end(), later), std::move(type));
}

}  // namespace

void AddToGameData() {
    Add({TankData::TYPE_CODE, &RegisterTankData});
    Add({BonusItem::BonusInfo::TYPE_CODE, &RegisterBonusInfo});
    Add({Matchmaking::RoomCountryInfo::TYPE_CODE, &RegisterRoomCountryInfo});
    // Added last, yet it lands before the country entry, since Add places by rank and not by call
    // order.
    Add({Disconnect::PlayerDisconnectInfo::TYPE_CODE, &RegisterPlayerDisconnectInfo});
}

void RegisterTankData(engine::rooms::RoomClient& client) {
    client.RegisterType<TankData>(
        TankData::TYPE_CODE, [](const TankData& data) { return TankData::Serialize(data); },
        [](std::span<const std::uint8_t> bytes) { return TankData::Deserialize(bytes); });
}

void RegisterBonusInfo(engine::rooms::RoomClient& client) {
    client.RegisterType<BonusItem::BonusInfo>(BonusItem::BonusInfo::TYPE_CODE,
                                              &BonusItem::BonusInfo::Serialize,
                                              &BonusItem::BonusInfo::Deserialize);
}

void RegisterRoomCountryInfo(engine::rooms::RoomClient& client) {
    using Matchmaking::RoomCountryInfo;
    client.RegisterType<RoomCountryInfo>(
        RoomCountryInfo::TYPE_CODE,
        [](const RoomCountryInfo& info) {
            std::optional<std::vector<std::uint8_t>> bytes = RoomCountryInfo::Serialize(info);
            // The codec turns this into a refused message rather than a cut name.
            if (!bytes)
                throw std::length_error("the country name '" + info.countryName +
                                        "' is longer than two bytes");
            return *bytes;
        },
        &RoomCountryInfo::Deserialize);
}

void RegisterPlayerDisconnectInfo(engine::rooms::RoomClient& client) {
    using Disconnect::PlayerDisconnectInfo;
    client.RegisterType<PlayerDisconnectInfo>(PlayerDisconnectInfo::TYPE_CODE,
                                              &PlayerDisconnectInfo::Serialize,
                                              &PlayerDisconnectInfo::Deserialize);
}

}  // namespace BattleRoomTypes
