/*
 * Builds a crew's battle record from its upgrades and moves it to and from bytes: id and level
 * first, then the decoration list, which DecorData handles itself. Writer and reader must be given
 * the same crewsEnabled, because the flag itself is not written.
 */
#include "game/battle/base/CrewData.h"

#include "game/core/bus/ByteStream.h"
#include "game/data/CrewUpgrades.h"

CrewData::CrewData(const CrewUpgrades& upgrades)
    : id(upgrades.crewId),
      level(upgrades.Level()),
      decorations(DecorData::GetDecorData(upgrades.ownedDecorations)) {}

void CrewData::Serialize(const std::optional<CrewData>& record, std::vector<std::uint8_t>& buffer,
                         bool crewsEnabled) {
    if (!crewsEnabled)
        return;
    const std::size_t start = buffer.size();
    buffer.resize(start + 8);
    core::ByteWriter writer(buffer, start);
    writer.WriteInt32BE(record ? record->id : 1);
    writer.WriteInt32BE(record ? record->level : 1);
    DecorData::Serialize(record ? record->decorations : std::nullopt, buffer);
}

bool CrewData::Deserialize(std::optional<CrewData>& record, core::ByteReader& reader, bool crewsEnabled) {
    // The smallest record is 12 bytes: id, level and decoration count, 4 each. This check is what
    // lets the two reads below be dereferenced untested.
    if (!crewsEnabled || reader.Remaining() <= 11)
        return true;
    if (!record)
        record.emplace();
    record->id = *reader.ReadInt32BE();
    record->level = *reader.ReadInt32BE();
    return DecorData::Deserialize(record->decorations, reader);
}
