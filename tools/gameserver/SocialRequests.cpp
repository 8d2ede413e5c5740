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

bool SocialRequests::AddFriend(const std::string& device, std::int64_t ownId, std::int64_t friendId,
                               bool known, std::string& refusal, std::string& error) {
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
    return database_.Run("INSERT INTO friendships (device, friendId, status) VALUES (?, ?, ?)",
                         {device, friendId, std::int64_t{pendingStatus}}, error);
}

bool SocialRequests::RemoveFriend(const std::string& device, std::int64_t friendId, std::string& refusal,
                                  std::string& error) {
    const std::optional<std::int64_t> same =
        Count("SELECT COUNT(*) FROM friendships WHERE device = ? AND friendId = ?", device, friendId, error);
    if (!same)
        return false;
    if (*same == 0) {
        refusal = "player " + std::to_string(friendId) + " is not on the list";
        return false;
    }
    return database_.Run("DELETE FROM friendships WHERE device = ? AND friendId = ?", {device, friendId},
                         error);
}

std::optional<std::vector<std::int64_t>> SocialRequests::Friends(const std::string& device,
                                                                 std::string& error) {
    std::vector<Database::Row> rows;
    if (!database_.Run("SELECT friendId FROM friendships WHERE device = ? ORDER BY rowid", {device}, &rows,
                       error))
        return std::nullopt;
    std::vector<std::int64_t> ids;
    for (const Database::Row& row : rows)
        ids.push_back(IntegerOf(row.at(0)));
    return ids;
}

}  // namespace gameserver
