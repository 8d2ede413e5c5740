/*
 * Keeps clan join requests, clan memberships and friend lists in SQLite tables and applies the
 * rules for changing them. Prepare must succeed first, since the other methods query the tables it
 * makes. A friendship is two rows, one under each player's device naming the other player's id,
 * while a pending or declined request is one row under the asker's device. Methods that change
 * these rows check the rules first and then write, in a transaction where several statements
 * belong together.
 */
#include "tools/gameserver/SocialRequests.h"

#include "tools/gameserver/Database.h"
#include "tools/gameserver/ShopRules.h"

namespace gameserver {

SocialRequests::SocialRequests(Database& database) : database_(database) {}

bool SocialRequests::Prepare(std::string& error) {
    // Requests of the earlier table, which had no ids, are carried over once, with no time of their own.
    Database::Transaction transaction(database_);
    std::vector<Database::Row> earlier;
    // The steps are chained with &&, so the first failure skips the rest, Commit included. The old
    // table is looked up by name because selecting from a missing one is an SQL error. Dropping it
    // after the copy is what makes the carry-over happen once; OR IGNORE passes over pairs the
    // UNIQUE rule already holds, and ORDER BY rowid lets the new ids follow the old order.
    return transaction.Begun(error) &&
           database_.Run(
               "CREATE TABLE IF NOT EXISTS clan_join_requests (requestId INTEGER PRIMARY KEY AUTOINCREMENT, "
               "device TEXT NOT NULL, clanId INTEGER NOT NULL, createTime INTEGER NOT NULL, UNIQUE (device, "
               "clanId))",
               {}, error) &&
           database_.Run("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'clan_requests'", {},
                         &earlier, error) &&
           (earlier.empty() ||
            (database_.Run("INSERT OR IGNORE INTO clan_join_requests (device, clanId, createTime) SELECT "
                           "device, clanId, 0 FROM clan_requests ORDER BY rowid",
                           {}, error) &&
             database_.Run("DROP TABLE clan_requests", {}, error))) &&
           database_.Run(
               "CREATE TABLE IF NOT EXISTS clan_members (device TEXT PRIMARY KEY, clanId INTEGER NOT NULL, "
               "rank INTEGER NOT NULL)",
               {}, error) &&
           database_.Run(
               "CREATE TABLE IF NOT EXISTS friendships (device TEXT NOT NULL, friendId INTEGER NOT "
               "NULL, status INTEGER NOT NULL, PRIMARY KEY (device, friendId))",
               {}, error) &&
           transaction.Commit(error);
}

// `sql` must have two placeholders, the device first and the id second, because they are bound by
// position. Null means the query failed, which callers have to keep apart from a count of 0.
std::optional<std::int64_t> SocialRequests::Count(const char* sql, const std::string& device, std::int64_t id,
                                                  std::string& error) {
    std::vector<Database::Row> rows;
    if (!database_.Run(sql, {device, id}, &rows, error))
        return std::nullopt;
    return rows.empty() ? 0 : IntegerOf(rows.front().at(0));
}

bool SocialRequests::AddClanRequest(const std::string& device, const Json& profile, std::int64_t clanId,
                                    const std::optional<Clan>& clan, std::int64_t maxMembers,
                                    std::int64_t now, std::string& refusal, std::string& error) {
    const Json& ownClan = shop::At(profile, "ClanInfo");
    if (!clan) {
        refusal = "no clan " + std::to_string(clanId);
        return false;
    }
    std::optional<Member> member;
    if (!MemberOf(device, member, error))
        return false;
    if (member || (ownClan.is_object() && !ownClan.empty())) {
        refusal = "the player is in a clan already";
        return false;
    }
    if (shop::Level(profile) < clanJoinMinLevel) {
        refusal = "the player is below level " + std::to_string(clanJoinMinLevel);
        return false;
    }
    const std::optional<std::int64_t> members = MembersOf(clanId, error);
    if (!members)
        return false;
    // Two separate groups add up here: with membersCount = 27, 3 rows kept by the server and
    // maxMembers = 30, 27 + 3 >= 30 refuses.
    if (clan->membersCount + *members >= maxMembers) {
        refusal = "clan " + std::to_string(clanId) + " is full";
        return false;
    }
    // Requests to this clan and to others are counted apart, so a repeat gets its own refusal even
    // when the limit is reached too. With 49 others the new one is stored as the 50th; with 50 it
    // is refused.
    const std::optional<std::int64_t> same = Count(
        "SELECT COUNT(*) FROM clan_join_requests WHERE device = ? AND clanId = ?", device, clanId, error);
    const std::optional<std::int64_t> all = Count(
        "SELECT COUNT(*) FROM clan_join_requests WHERE device = ? AND clanId != ?", device, clanId, error);
    if (!same || !all)
        return false;
    if (*same > 0) {
        refusal = "clan " + std::to_string(clanId) + " was asked already";
        return false;
    }
    if (*all >= maxClanRequests) {
        refusal = "the player has " + std::to_string(maxClanRequests) + " requests waiting";
        return false;
    }
    return database_.Run("INSERT INTO clan_join_requests (device, clanId, createTime) VALUES (?, ?, ?)",
                         {device, clanId, now}, error);
}

bool SocialRequests::MemberOf(const std::string& device, std::optional<Member>& member, std::string& error) {
    std::vector<Database::Row> rows;
    member.reset();
    if (!database_.Run("SELECT clanId, rank FROM clan_members WHERE device = ?", {device}, &rows, error))
        return false;
    // `device` is the primary key, so there is one row at most. A stored rank other than 1 reads
    // as Fighter, so that an unknown value never grants command.
    if (!rows.empty())
        member = Member{IntegerOf(rows.front().at(0)),
                        IntegerOf(rows.front().at(1)) == static_cast<std::int64_t>(Rank::Commander)
                            ? Rank::Commander
                            : Rank::Fighter};
    return true;
}

std::optional<std::int64_t> SocialRequests::MembersOf(std::int64_t clanId, std::string& error) {
    std::vector<Database::Row> rows;
    if (!database_.Run("SELECT COUNT(*) FROM clan_members WHERE clanId = ?", {clanId}, &rows, error))
        return std::nullopt;
    return rows.empty() ? 0 : IntegerOf(rows.front().at(0));
}

namespace {

SocialRequests::ClanRequest RequestOf(const Database::Row& row) {
    return {IntegerOf(row.at(0)), TextOf(row.at(1)), IntegerOf(row.at(2)), IntegerOf(row.at(3))};
}

}  // namespace

// Null stands for a failed query as well as for an id with no row; only `error` tells the two
// apart, so a caller has to clear it beforehand.
std::optional<SocialRequests::ClanRequest> SocialRequests::FindClanRequest(std::int64_t requestId,
                                                                           std::string& error) {
    std::vector<Database::Row> rows;
    if (!database_.Run(
            "SELECT requestId, device, clanId, createTime FROM clan_join_requests WHERE requestId = ?",
            {requestId}, &rows, error) ||
        rows.empty())
        return std::nullopt;
    return RequestOf(rows.front());
}

std::optional<std::vector<SocialRequests::ClanRequest>> SocialRequests::ClanRequests(std::int64_t clanId,
                                                                                     std::string& error) {
    std::vector<Database::Row> rows;
    // Ids grow with each insert, so ordering by them gives the age even of rows carried over with
    // time 0. The limit cuts the list and not the table: with 60 waiting, the newest 10 show up as
    // older ones are answered.
    if (!database_.Run(
            "SELECT requestId, device, clanId, createTime FROM clan_join_requests WHERE clanId = ? "
            "ORDER BY requestId LIMIT ?",
            {clanId, maxClanRequests}, &rows, error))
        return std::nullopt;
    std::vector<ClanRequest> requests;
    for (const Database::Row& row : rows)
        requests.push_back(RequestOf(row));
    return requests;
}

bool SocialRequests::AnswerClanRequest(const std::string& device, std::int64_t requestId, bool approve,
                                       const std::optional<Clan>& clan, std::int64_t maxMembers,
                                       ClanRequest& answered, std::string& refusal, std::string& error) {
    // FindClanRequest reports a missing row by leaving `error` empty, so text left from an earlier
    // call would hide the refusal below.
    error.clear();
    const std::optional<ClanRequest> request = FindClanRequest(requestId, error);
    if (!request) {
        if (error.empty())
            refusal = "no request " + std::to_string(requestId) + " waits";
        return false;
    }
    std::optional<Member> commander, applicant;
    if (!MemberOf(device, commander, error) || !MemberOf(request->device, applicant, error))
        return false;
    // Command is checked against the clan in the stored request, so a commander cannot answer for
    // another clan by passing that request's id.
    if (!commander || commander->rank != Rank::Commander || commander->clanId != request->clanId) {
        refusal = "the player does not command clan " + std::to_string(request->clanId);
        return false;
    }
    answered = *request;
    // A rejection needs neither a clan nor a free place, so it comes before those checks and works
    // with `clan` empty and for an applicant who has joined elsewhere.
    if (!approve)
        return database_.Run("DELETE FROM clan_join_requests WHERE requestId = ?", {requestId}, error);
    if (applicant) {
        refusal = "the applicant is in a clan already";
        return false;
    }
    const std::optional<std::int64_t> members = MembersOf(request->clanId, error);
    if (!members)
        return false;
    if (!clan || clan->membersCount + *members >= maxMembers) {
        refusal = "clan " + std::to_string(request->clanId) + " is full";
        return false;
    }
    Database::Transaction transaction(database_);
    // Joining and clearing the applicant's requests commit together. The delete goes by device, so
    // it takes the approved request along with those to other clans, which would otherwise stay
    // open for a player who can no longer be approved.
    return transaction.Begun(error) &&
           database_.Run("INSERT INTO clan_members (device, clanId, rank) VALUES (?, ?, ?)",
                         {request->device, request->clanId, static_cast<std::int64_t>(Rank::Fighter)},
                         error) &&
           database_.Run("DELETE FROM clan_join_requests WHERE device = ?", {request->device}, error) &&
           transaction.Commit(error);
}

// Without a row the result is still pendingStatus, because null is kept for a failed query.
// `found` has to be read along with the status, or a player who never asked would look like one
// waiting.
std::optional<int> SocialRequests::StatusOf(const std::string& device, std::int64_t id, bool& found,
                                            std::string& error) {
    std::vector<Database::Row> rows;
    found = false;
    if (!database_.Run("SELECT status FROM friendships WHERE device = ? AND friendId = ?", {device, id},
                       &rows, error))
        return std::nullopt;
    if (rows.empty())
        return pendingStatus;
    found = true;
    return static_cast<int>(IntegerOf(rows.front().at(0)));
}

bool SocialRequests::AddFriend(const std::string& device, std::int64_t ownId, std::int64_t friendId,
                               bool known, const std::optional<std::string>& friendDevice, bool& accepted,
                               std::string& refusal, std::string& error) {
    accepted = false;
    if (!known || friendId == ownId) {
        refusal = "player " + std::to_string(friendId) + " cannot be befriended";
        return false;
    }
    // A row of any status blocks a second request, a declined one included; RemoveFriend deletes
    // the row and so opens the way again.
    const std::optional<std::int64_t> same =
        Count("SELECT COUNT(*) FROM friendships WHERE device = ? AND friendId = ?", device, friendId, error);
    const std::optional<std::int64_t> all =
        Count("SELECT COUNT(*) FROM friendships WHERE device = ? AND friendId != ?", device, friendId, error);
    if (!same || !all)
        return false;
    if (*same > 0) {
        refusal = "player " + std::to_string(friendId) + " was asked already";
        return false;
    }
    if (*all >= maxFriends) {
        refusal = "the player's list holds " + std::to_string(maxFriends) + " players";
        return false;
    }
    bool asked = false;
    if (friendDevice) {
        // The other player's row is read with the roles turned round: its device and this player's
        // id. Only a pending one counts as asking; next to a declined or accepted one, this
        // request is stored as a plain pending row.
        const std::optional<int> theirs = StatusOf(*friendDevice, ownId, asked, error);
        if (!theirs)
            return false;
        asked = asked && *theirs == pendingStatus;
    }
    if (!asked)
        return database_.Run("INSERT INTO friendships (device, friendId, status) VALUES (?, ?, ?)",
                             {device, friendId, std::int64_t{pendingStatus}}, error);
    // Both asked: the second request answers the first.
    Database::Transaction transaction(database_);
    if (!transaction.Begun(error) ||
        !database_.Run("UPDATE friendships SET status = ? WHERE device = ? AND friendId = ?",
                       {std::int64_t{acceptedStatus}, *friendDevice, ownId}, error) ||
        !database_.Run("INSERT INTO friendships (device, friendId, status) VALUES (?, ?, ?)",
                       {device, friendId, std::int64_t{acceptedStatus}}, error) ||
        !transaction.Commit(error))
        return false;
    accepted = true;
    return true;
}

bool SocialRequests::AnswerFriend(const std::string& device, std::int64_t ownId,
                                  const std::string& requesterDevice, std::int64_t requesterId, bool accept,
                                  std::string& refusal, std::string& error) {
    bool found = false;
    const std::optional<int> theirs = StatusOf(requesterDevice, ownId, found, error);
    if (!theirs)
        return false;
    // An answer works once: after an accept or a decline the asker's row holds 1 or 2, and a
    // second answer is refused.
    if (!found || *theirs != pendingStatus || requesterDevice == device) {
        refusal = "player " + std::to_string(requesterId) + " has no request waiting";
        return false;
    }
    // A decline writes only to the asker's row and adds nothing to the player's own list, so the
    // list limit below does not apply to it.
    if (!accept)
        return database_.Run("UPDATE friendships SET status = ? WHERE device = ? AND friendId = ?",
                             {std::int64_t{declinedStatus}, requesterDevice, ownId}, error);
    // The asker is left out of the count because an existing row about it is replaced, not added
    // to.
    const std::optional<std::int64_t> all = Count(
        "SELECT COUNT(*) FROM friendships WHERE device = ? AND friendId != ?", device, requesterId, error);
    if (!all)
        return false;
    if (*all >= maxFriends) {
        refusal = "the player's list holds " + std::to_string(maxFriends) + " players";
        return false;
    }
    Database::Transaction transaction(database_);
    // The player may already hold a row about the asker, on which a plain INSERT would break the
    // primary key. Say A asked B and was declined, leaving A's row at 2, and B then asks A: when A
    // accepts, that row is replaced by one at 1. Replacing also gives it a new rowid, so it moves
    // to the end of A's list.
    return transaction.Begun(error) &&
           database_.Run("UPDATE friendships SET status = ? WHERE device = ? AND friendId = ?",
                         {std::int64_t{acceptedStatus}, requesterDevice, ownId}, error) &&
           database_.Run("INSERT OR REPLACE INTO friendships (device, friendId, status) VALUES (?, ?, ?)",
                         {device, requesterId, std::int64_t{acceptedStatus}}, error) &&
           transaction.Commit(error);
}

bool SocialRequests::RemoveFriend(const std::string& device, std::int64_t ownId, std::int64_t friendId,
                                  const std::optional<std::string>& friendDevice, std::string& refusal,
                                  std::string& error) {
    const std::optional<std::int64_t> same =
        Count("SELECT COUNT(*) FROM friendships WHERE device = ? AND friendId = ?", device, friendId, error);
    if (!same)
        return false;
    // The player's own row goes whatever its status, so this also withdraws a pending request.
    if (*same == 0) {
        refusal = "player " + std::to_string(friendId) + " is not on the list";
        return false;
    }
    Database::Transaction transaction(database_);
    if (!transaction.Begun(error) ||
        !database_.Run("DELETE FROM friendships WHERE device = ? AND friendId = ?", {device, friendId},
                       error))
        return false;
    // A friendship ends for both; a request the other one sent stays its own.
    if (friendDevice &&
        !database_.Run("DELETE FROM friendships WHERE device = ? AND friendId = ? AND status = ?",
                       {*friendDevice, ownId, std::int64_t{acceptedStatus}}, error))
        return false;
    return transaction.Commit(error);
}

std::optional<std::vector<SocialRequests::Listed>> SocialRequests::Friends(const std::string& device,
                                                                           std::string& error) {
    std::vector<Database::Row> rows;
    // Rows of all three statuses come back, so a caller that wants friends only has to filter by
    // status.
    if (!database_.Run("SELECT friendId, status FROM friendships WHERE device = ? ORDER BY rowid", {device},
                       &rows, error))
        return std::nullopt;
    std::vector<Listed> listed;
    for (const Database::Row& row : rows)
        listed.push_back({IntegerOf(row.at(0)), static_cast<int>(IntegerOf(row.at(1)))});
    return listed;
}

std::optional<std::vector<std::string>> SocialRequests::Requesters(std::int64_t ownId, std::string& error) {
    std::vector<Database::Row> rows;
    // Requests to this player are found through friendId, since their rows lie under the senders'
    // devices; those it sent itself are not among them.
    if (!database_.Run("SELECT device FROM friendships WHERE friendId = ? AND status = ? ORDER BY rowid",
                       {ownId, std::int64_t{pendingStatus}}, &rows, error))
        return std::nullopt;
    std::vector<std::string> devices;
    for (const Database::Row& row : rows)
        if (const auto* text = std::get_if<std::string>(&row.at(0)))
            devices.push_back(*text);
    return devices;
}

}  // namespace gameserver
