#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What players ask of each other: friend requests and requests to join a clan. A refusal stores nothing, so
// the tables hold only what was accepted.
namespace gameserver {

class Database;

class SocialRequests {
public:
    using Json = nlohmann::ordered_json;

    // The level a player must have reached before a clan may be asked.
    static constexpr std::int64_t clanJoinMinLevel = 10;
    // Bounds on what one player may keep waiting, so no client grows the tables without end.
    static constexpr std::int64_t maxFriends = 200;
    static constexpr std::int64_t maxClanRequests = 50;
    // A friend request not yet answered by the other player.
    static constexpr int pendingStatus = 0;

    // A clan as the join rules see it.
    struct Clan {
        std::int64_t id = 0;
        std::int64_t membersCount = 0;
    };

    explicit SocialRequests(Database& database);

    bool Prepare(std::string& error);

    // Stores the player's request to join `clan` (none: no such clan), once per clan. False with `refusal`
    // when the rules refuse it, with `error` when the store fails; nothing is stored then.
    bool AddClanRequest(const std::string& device, const Json& profile, std::int64_t clanId,
                        const std::optional<Clan>& clan, std::int64_t maxMembers, std::string& refusal,
                        std::string& error);

    // Stores a pending request of the player to befriend `friendId`, which must be another known player.
    bool AddFriend(const std::string& device, std::int64_t ownId, std::int64_t friendId, bool known,
                   std::string& refusal, std::string& error);
    // Drops `friendId` from the player's list; refused when it is not on it.
    bool RemoveFriend(const std::string& device, std::int64_t friendId, std::string& refusal,
                      std::string& error);
    // The ids on the player's list, in the order they were asked.
    std::optional<std::vector<std::int64_t>> Friends(const std::string& device, std::string& error);

private:
    std::optional<std::int64_t> Count(const char* sql, const std::string& device, std::int64_t id,
                                      std::string& error);

    Database& database_;
};

}  // namespace gameserver
