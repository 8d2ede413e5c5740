/*
 * Keeps the moderators' privileges and the players' complaints and blacklists in the database.
 * Complain and Blacklist both go through AddOnce, which is given the statements of one table and
 * the bound for it. Results come by two ways: `refusal` is set when a rule says no, `error` is
 * handed to the store for its failures, and the return value alone does not tell them apart.
 * Prepare must have made the tables before the other methods run.
 */
#include "tools/gameserver/ChatModeration.h"

#include "tools/gameserver/Database.h"

namespace gameserver {

// Whole statements are kept per table because a table's name cannot be bound to a ? as a value
// can. It is defined ahead of the constants below, which need the complete type.
struct ChatModeration::PlayerList {
    // Worded to fit after "is", "cannot be" and "has" in the refusals.
    const char* what;
    // Counts the device's rows for the target, so 0 or 1.
    const char* same;
    // Counts the device's rows for other players; takes the same two values as `same`.
    const char* others;
    const char* insert;
};

namespace {

constexpr ChatModeration::PlayerList complaints{
    "complained about",
    "SELECT COUNT(*) FROM chat_complaints WHERE device = ? AND playerId = ?",
    "SELECT COUNT(*) FROM chat_complaints WHERE device = ? AND playerId != ?",
    "INSERT INTO chat_complaints (device, playerId, createTime) VALUES (?, ?, ?)",
};
constexpr ChatModeration::PlayerList blacklist{
    "blacklisted",
    "SELECT COUNT(*) FROM chat_blacklist WHERE device = ? AND playerId = ?",
    "SELECT COUNT(*) FROM chat_blacklist WHERE device = ? AND playerId != ?",
    "INSERT INTO chat_blacklist (device, playerId, createTime) VALUES (?, ?, ?)",
};

}  // namespace

ChatModeration::ChatModeration(Database& database) : database_(database) {}

// May run at each start, since existing tables are left as they are. The first failure ends the
// chain, with its `error`. The key over (device, playerId) lets a pair be stored once.
bool ChatModeration::Prepare(std::string& error) {
    return database_.Run(
               "CREATE TABLE IF NOT EXISTS privileges (device TEXT PRIMARY KEY, privilege INTEGER NOT NULL)",
               {}, error) &&
           database_.Run(
               "CREATE TABLE IF NOT EXISTS chat_complaints (device TEXT NOT NULL, playerId INTEGER NOT NULL, "
               "createTime INTEGER NOT NULL, PRIMARY KEY (device, playerId))",
               {}, error) &&
           database_.Run(
               "CREATE TABLE IF NOT EXISTS chat_blacklist (device TEXT NOT NULL, playerId INTEGER NOT NULL, "
               "createTime INTEGER NOT NULL, PRIMARY KEY (device, playerId))",
               {}, error);
}

// No value means the store failed; a player without a row is an ordinary answer, `noPrivilege`.
// Callers must not take one for the other.
std::optional<std::int64_t> ChatModeration::Privilege(const std::string& device, std::string& error) {
    std::vector<Database::Row> rows;
    if (!database_.Run("SELECT privilege FROM privileges WHERE device = ?", {device}, &rows, error))
        return std::nullopt;
    return rows.empty() ? noPrivilege : IntegerOf(rows.front().at(0));
}

bool ChatModeration::MayBan(const std::string& moderator, const std::string& target, std::string& refusal,
                            std::string& error) {
    // On a store failure `refusal` stays untouched and `error` tells why.
    const std::optional<std::int64_t> privilege = Privilege(moderator, error);
    if (!privilege)
        return false;
    // Any stored value other than `noPrivilege` lets the player ban; moderators and administrators
    // are not told apart here.
    if (*privilege == noPrivilege) {
        refusal = "the player is no moderator";
        return false;
    }
    if (moderator == target) {
        refusal = "a moderator does not ban itself";
        return false;
    }
    return true;
}

// `device` names the player whose list it is, while `ownId` serves only to recognise the player as
// its own target. `known` is the caller's finding that the target exists; no table is asked for it
// here.
bool ChatModeration::AddOnce(const PlayerList& list, const std::string& device, std::int64_t ownId,
                             std::int64_t targetId, bool known, std::int64_t now, std::int64_t most,
                             std::string& refusal, std::string& error) {
    if (!known || targetId == ownId) {
        refusal = "player " + std::to_string(targetId) + " cannot be " + list.what;
        return false;
    }
    // The repeat is judged before the bound, so a player with a full list who names the same
    // target again is told "already" and not that the list is full.
    std::vector<Database::Row> same, others;
    if (!database_.Run(list.same, {device, targetId}, &same, error) ||
        !database_.Run(list.others, {device, targetId}, &others, error))
        return false;
    if (!same.empty() && IntegerOf(same.front().at(0)) > 0) {
        refusal = "player " + std::to_string(targetId) + " is " + list.what + " already";
        return false;
    }
    // The target has no row at this point, so the others are the whole list. With `most` at 100,
    // 99 rows let the 100th in and 100 rows refuse the next.
    if (!others.empty() && IntegerOf(others.front().at(0)) >= most) {
        refusal = std::string("the player has ") + list.what + " " + std::to_string(most) + " players";
        return false;
    }
    // Should the pair be stored between the counts and this statement, the table's key makes the
    // insert fail as a store error instead of doubling the row.
    return database_.Run(list.insert, {device, targetId, now}, error);
}

bool ChatModeration::Complain(const std::string& device, std::int64_t ownId, std::int64_t targetId,
                              bool known, std::int64_t now, std::string& refusal, std::string& error) {
    return AddOnce(complaints, device, ownId, targetId, known, now, maxComplaints, refusal, error);
}

bool ChatModeration::Blacklist(const std::string& device, std::int64_t ownId, std::int64_t targetId,
                               bool known, std::int64_t now, std::string& refusal, std::string& error) {
    return AddOnce(blacklist, device, ownId, targetId, known, now, maxBlacklisted, refusal, error);
}

}  // namespace gameserver
