#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/bus/fwd.h"
#include "game/data/DecorationsData.h"
#include "game/data/PurchasedDecoration.h"

// A vehicle's or crew's installed decorations: one decoration id per type, in the order the types were set.
class DecorData {
public:
    using DecorationsType = DecorationsData::DecorationsType;
    using Entry = std::pair<DecorationsType, std::int32_t>;

    // Every type but None, in ascending order, each with -1 (none installed).
    static DecorData Create();

    // The installed decorations of one vehicle or crew, from a fresh record: of two installed ones of a type
    // the later in the map wins; one the catalogue lacks is logged and left out. None for none.
    static std::optional<DecorData> GetDecorData(
        const std::optional<std::map<std::int32_t, PurchasedDecoration>>& owned);

    // A type set again keeps its place and takes the new id.
    void Set(DecorationsType type, std::int32_t id);
    const std::vector<Entry>& Entries() const { return entries_; }

    // Appends a big-endian count (0 for none), then each entry as big-endian type and id.
    static void Serialize(const std::optional<DecorData>& record, std::vector<std::uint8_t>& buffer);
    // Reads the count; with 0, or fewer bytes left than its entries need, leaves `record` as it is and reads
    // no entries. Otherwise reads the entries into `record` (a new one when none). False for a negative
    // count or a buffer that ends before the count.
    static bool Deserialize(std::optional<DecorData>& record, core::ByteReader& reader);

    // "Camouflage=12; Decal=-1; Flag=-1".
    std::string ToString() const;

    friend bool operator==(const DecorData&, const DecorData&) = default;

private:
    std::vector<Entry> entries_;
};
