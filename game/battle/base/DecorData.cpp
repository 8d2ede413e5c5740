/*
 * Keeps decoration ids by type in a small ordered list and converts that list to and from bytes
 * and text. Set is the one way in for a fresh record, for owned decorations and for bytes read, so
 * a type cannot appear twice. The order of entries is part of the result: it decides the bytes
 * written and the text.
 */
#include "game/battle/base/DecorData.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "game/core/bus/ByteStream.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

DecorData DecorData::Create() {
    DecorData record;
    for (DecorationsType type : {DecorationsType::Camouflage, DecorationsType::Decal, DecorationsType::Flag})
        record.Set(type, -1);
    return record;
}

std::optional<DecorData> DecorData::GetDecorData(
    const std::optional<std::map<std::int32_t, PurchasedDecoration>>& owned) {
    if (!owned)
        return std::nullopt;
    DecorData record = Create();
    for (const auto& [id, decoration] : *owned) {
        if (!decoration.current)
            continue;
        // Ownership gives just an id; the type to file it under comes from the catalogue, so an id
        // unknown there cannot be placed.
        auto info = GameData::decorationInfos->find(decoration.id);
        if (info == GameData::decorationInfos->end()) {
            engine::Debug::LogError(
                "DecorData.GetDecorData: decorationInfos " +
                core::Format("don't contain {0} {1}. Skipping it.", "purchasedDecoration", decoration.id));
            continue;
        }
        record.Set(info->second.WorkShopType(), decoration.id);
    }
    return record;
}

void DecorData::Set(DecorationsType type, std::int32_t id) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.first == type; });
    if (it != entries_.end())
        it->second = id;
    else
        entries_.emplace_back(type, id);
}

void DecorData::Serialize(const std::optional<DecorData>& record, std::vector<std::uint8_t>& buffer) {
    const std::size_t count = record ? record->entries_.size() : 0;
    const std::size_t start = buffer.size();
    // Grows the buffer once to the exact size: three entries need 4 + 8 * 3 = 28 bytes after what
    // it already holds.
    buffer.resize(start + 4 + 8 * count);
    core::ByteWriter writer(buffer, start);
    writer.WriteInt32BE(static_cast<std::int32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        writer.WriteInt32BE(static_cast<std::int32_t>(record->entries_[i].first));
        writer.WriteInt32BE(record->entries_[i].second);
    }
}

bool DecorData::Deserialize(std::optional<DecorData>& record, core::ByteReader& reader) {
    const std::optional<std::int32_t> count = reader.ReadInt32BE();
    if (!count || *count < 0)
        return false;
    // The product is taken in 64 bits: a count of 0x20000001 needs 0x100000008 bytes, which 32
    // bits would cut to 8. On this return the reader stands just after the count.
    if (*count == 0 || reader.Remaining() < 8 * static_cast<std::uint64_t>(*count))
        return true;
    if (!record)
        record.emplace();
    for (std::int32_t i = 0; i < *count; ++i) {
        const std::int32_t type = *reader.ReadInt32BE();
        const std::int32_t id = *reader.ReadInt32BE();
        // Set merges into a given record: types absent from the bytes keep their ids, and a type
        // repeated in the bytes ends with its last id.
        record->Set(static_cast<DecorationsType>(type), id);
    }
    return true;
}

std::string DecorData::ToString() const {
    std::string text;
    for (const auto& [type, id] : entries_) {
        if (!text.empty())
            text += "; ";
        text += core::Format("{0}={1}", engine::EnumName(type), id);
    }
    return text;
}
