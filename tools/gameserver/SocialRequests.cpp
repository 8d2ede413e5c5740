#include "tools/gameserver/SocialRequests.h"

#include "tools/gameserver/Database.h"
#include "tools/gameserver/ShopRules.h"

namespace gameserver {

SocialRequests::SocialRequests(Database& database) : database_(database) {}

bool SocialRequests::Prepare(std::string& error) {
    return database_.Run(
               "CREATE TABLE IF NOT EXISTS clan_requests (device TEXT NOT NULL, clanId INTEGER NOT "
               "NULL, PRIMARY KEY (device, clanId))",
               {}, error) &&
           database_.Run(
               "CREATE TABLE IF NOT EXISTS friendships (device TEXT NOT NULL, friendId INTEGER NOT "
               "NULL, status INTEGER NOT NULL, PRIMARY KEY (device, friendId))",
               {}, error);
}

std::optional<std::int64_t> SocialRequests::Count(const char* sql, const std::string& device, std::int64_t id,
                                                  std::string& error) {
    std::vector<Database::Row> rows;
    if (!database_.Run(sql, {device, id}, &rows, error))
        return std::nullopt;
    return rows.empty() ? 0 : IntegerOf(rows.front().at(0));
}

bool SocialRequests::AddClanRequest(const std::string& device, const Json& profile, std::int64_t clanId,
                                    const std::optional<Clan>& clan, std::int64_t maxMembers,
                                    std::string& refusal, std::string& error) {
    const Json& ownClan = shop::At(profile, "ClanInfo");
    if (!clan) {
        refusal = "no clan " + std::to_string(clanId);
        return false;
    }
    if (ownClan.is_object() && !ownClan.empty()) {
        refusal = "the player is in a clan already";
        return false;
    }
    if (shop::Level(profile) < clanJoinMinLevel) {
        refusal = "the player is below level " + std::to_string(clanJoinMinLevel);
        return false;
    }
    if (clan->membersCount >= maxMembers) {
        refusal = "clan " + std::to_string(clanId) + " is full";
        return false;
    }
    const std::optional<std::int64_t> same =
        Count("SELECT COUNT(*) FROM clan_requests WHERE device = ? AND clanId = ?", device, clanId, error);
    const std::optional<std::int64_t> all =
        Count("SELECT COUNT(*) FROM clan_requests WHERE device = ? AND clanId != ?", device, clanId, error);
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
    return database_.Run("INSERT INTO clan_requests (device, clanId) VALUES (?, ?)", {device, clanId}, error);
}

std::optional<std::vector<SocialRequests::ClanRequest>> SocialRequests::ClanRequests(std::int64_t clanId,
                                                                                    std::string& error) {
    std::vector<Database::Row> rows;
    if (!database_.Run("SELECT rowid, device FROM clan_requests WHERE clanId = ? ORDER BY rowid LIMIT ?",
                       {clanId, maxClanRequests}, &rows, error))
        return std::nullopt;
    std::vector<ClanRequest> requests;
    for (const Database::Row& row : rows)
        requests.push_back({IntegerOf(row.at(0)), TextOf(row.at(1))});
    return requests;
}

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
    if (!found || *theirs != pendingStatus || requesterDevice == device) {
        refusal = "player " + std::to_string(requesterId) + " has no request waiting";
        return false;
    }
    if (!accept)
        return database_.Run("UPDATE friendships SET status = ? WHERE device = ? AND friendId = ?",
                             {std::int64_t{declinedStatus}, requesterDevice, ownId}, error);
    const std::optional<std::int64_t> all = Count(
        "SELECT COUNT(*) FROM friendships WHERE device = ? AND friendId != ?", device, requesterId, error);
    if (!all)
        return false;
    if (*all >= maxFriends) {
        refusal = "the player's list holds " + std::to_string(maxFriends) + " players";
        return false;
    }
    Database::Transaction transaction(database_);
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
