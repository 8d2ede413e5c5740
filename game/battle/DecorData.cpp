/*
 * Keeps at most one id per decoration type and turns the record into big-endian bytes and back.
 * The layout is a count followed by a type and an id for each entry, four bytes each.
 */
#include "game/battle/DecorData.h"

#include <algorithm>

#include "game/core/bus/ByteStream.h"

namespace {

// Writes the highest byte first: 258 becomes 0, 0, 1, 2.
void AppendInt32BE(std::vector<std::uint8_t>& buffer, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        buffer.push_back(static_cast<std::uint8_t>(bits >> shift));
}

}  // namespace

void DecorData::Set(DecorationsType type, std::int32_t id) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.first == type; });
    if (it != entries_.end())
        it->second = id;
    else
        entries_.emplace_back(type, id);
}

std::optional<std::int32_t> DecorData::Get(DecorationsType type) const {
    for (const auto& [entryType, id] : entries_)
        if (entryType == type)
            return id;
    return std::nullopt;
}

// A missing record and an empty one both become a count of 0, so the bytes do not tell them apart.
void DecorData::Serialize(const std::optional<DecorData>& record, std::vector<std::uint8_t>& buffer) {
    if (!record) {
        AppendInt32BE(buffer, 0);
        return;
    }
    AppendInt32BE(buffer, static_cast<std::int32_t>(record->entries_.size()));
    for (const auto& [type, id] : record->entries_) {
        AppendInt32BE(buffer, static_cast<std::int32_t>(type));
        AppendInt32BE(buffer, id);
    }
}

bool DecorData::Deserialize(std::optional<DecorData>& record, core::ByteReader& reader) {
    const std::optional<std::int32_t> count = reader.ReadInt32BE();
    if (!count || *count < 0)
        return false;
    // An entry takes 8 bytes, so 3 entries need 24; this check lets the loop dereference its reads
    // untested. The product is taken in 64 bits because a large count would overflow 32.
    if (*count == 0 || reader.Remaining() < 8 * static_cast<std::uint64_t>(*count))
        return true;
    if (!record)
        record.emplace();
    for (std::int32_t i = 0; i < *count; ++i) {
        const std::int32_t type = *reader.ReadInt32BE();
        const std::int32_t id = *reader.ReadInt32BE();
        record->Set(static_cast<DecorationsType>(type), id);
    }
    return true;
}
