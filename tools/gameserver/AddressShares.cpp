/*
 * Limits what the players made from one address store between them. Record ties a device to its
 * address in the makers table, and the other two methods find the devices of the same address
 * through it. A device without a record matches no rows, so nothing is shed or refused for it.
 */
#include "tools/gameserver/AddressShares.h"

#include <cstdint>
#include <vector>

#include "tools/gameserver/Database.h"

namespace gameserver {

bool AddressShares::Prepare(std::string& error) {
    return database_.Run("CREATE TABLE IF NOT EXISTS makers (device TEXT PRIMARY KEY, address TEXT NOT NULL)",
                         {}, error) &&
           database_.Run("CREATE INDEX IF NOT EXISTS makersOfAddress ON makers (address)", {}, error);
}

// The first address stays: a later one for the same device is ignored and still reported as
// success.
bool AddressShares::Record(const std::string& device, const std::string& address, std::string& error) {
    return database_.Run("INSERT OR IGNORE INTO makers VALUES (?, ?)", {device, address}, error);
}

bool AddressShares::ShedBattles(const std::string& device, std::string& error) {
    // Sorted from the highest id, OFFSET skips the battles to keep and LIMIT -1 takes all the
    // rest: with 50 battles and a share of 48, the two lowest ids go.
    return database_.Run(
        "DELETE FROM battles WHERE id IN (SELECT battles.id FROM battles JOIN makers ON battles.device = "
        "makers.device WHERE makers.address = (SELECT address FROM makers WHERE device = ?) ORDER BY "
        "battles.id DESC LIMIT -1 OFFSET ?)",
        {device, static_cast<std::int64_t>(share_.battles)}, error);
}

bool AddressShares::ProfilesFit(const std::string& device, std::string& reason) {
    std::vector<Database::Row> rows;
    if (!database_.Run("SELECT coalesce(sum(length(players.data)), 0) FROM players JOIN makers ON "
                       "players.device = makers.device WHERE makers.address = (SELECT address FROM makers "
                       "WHERE device = ?)",
                       {device}, &rows, reason))
        return false;
    // Measures only what is stored already, so a share filled exactly refuses the next save.
    if (!rows.empty() && static_cast<std::size_t>(IntegerOf(rows[0][0])) >= share_.profileBytes) {
        reason = "the players of the device's address hold " + std::to_string(share_.profileBytes) +
                 " bytes of profiles between them";
        return false;
    }
    return true;
}

}  // namespace gameserver
