// Reads arbitrary bytes as a battle record (with crews on and off) and as a team's country entry; whatever
// reads must write again to bytes that read back to the same thing.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/base/Debug.h"
#include "game/battle/matchmaking/RoomCountryInfo.h"
#include "game/battle/base/TankData.h"

namespace {

void CheckRecord(std::span<const std::uint8_t> bytes, bool crews) {
    auto first = TankData::Deserialize(bytes, crews);
    if (!first)
        return;
    auto written = TankData::Serialize(*first, crews);
    auto second = TankData::Deserialize(written, crews);
    if (!second || TankData::Serialize(*second, crews) != written)
        std::abort();
}

void CheckCountry(std::span<const std::uint8_t> bytes) {
    auto first = Matchmaking::RoomCountryInfo::Deserialize(bytes);
    if (!first)
        return;
    auto written = Matchmaking::RoomCountryInfo::Serialize(*first);
    if (!written || written->size() != Matchmaking::RoomCountryInfo::SERIALIZED_SIZE)
        std::abort();
    auto second = Matchmaking::RoomCountryInfo::Deserialize(*written);
    if (!second || !(*second == *first))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    CheckRecord(bytes, false);
    CheckRecord(bytes, true);
    CheckCountry(bytes);
    return 0;
}
