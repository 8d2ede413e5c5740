#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What players ask of each other: friend requests and requests to join a clan, and the clans' members that an
// approved request makes. A refusal stores nothing, so the tables hold only what was accepted.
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
    // A friend request not yet answered by the other player, a friendship, a refused request.
    static constexpr int pendingStatus = 0;
    static constexpr int acceptedStatus = 1;
    static constexpr int declinedStatus = 2;

    // A row of a player's friend list.
    struct Listed {
        std::int64_t id = 0;
        int status = pendingStatus;
        bool operator==(const Listed&) const = default;
    };

    // A clan as the join rules see it: `membersCount` counts the members the server keeps no row of.
    struct Clan {
        std::int64_t id = 0;
        std::int64_t membersCount = 0;
    };
    // A player's rank in its clan, as the profile's clan names it.
    enum class Rank { Commander = 1, Fighter = 2 };
    struct Member {
        std::int64_t clanId = 0;
        Rank rank = Rank::Fighter;
    };
    // A waiting request to join a clan.
    struct ClanRequest {
        std::int64_t id = 0;
        std::string device;
        std::int64_t clanId = 0;
        std::int64_t createTime = 0;
    };

    explicit SocialRequests(Database& database);

    bool Prepare(std::string& error);

    // Stores the player's request to join `clan` (none: no such clan), once per clan. False with `refusal`
    // when the rules refuse it, with `error` when the store fails; nothing is stored then.
    bool AddClanRequest(const std::string& device, const Json& profile, std::int64_t clanId,
                        const std::optional<Clan>& clan, std::int64_t maxMembers, std::int64_t now,
                        std::string& refusal, std::string& error);
    // The commander `device` answers the request `requestId` of its clan (`clan`, none when the board no
    // longer holds it): approved, the applicant joins as a fighter and its other requests end; rejected,
    // the request ends. Refused, storing nothing, unless `device` commands the request's clan, or when the
    // applicant is in a clan meanwhile or the clan is full. `answered` is the request that was answered.
    bool AnswerClanRequest(const std::string& device, std::int64_t requestId, bool approve,
                           const std::optional<Clan>& clan, std::int64_t maxMembers, ClanRequest& answered,
                           std::string& refusal, std::string& error);
    // The requests waiting for `clanId`, oldest first, at most `maxClanRequests` of them.
    std::optional<std::vector<ClanRequest>> ClanRequests(std::int64_t clanId, std::string& error);
    // The player's clan in `member`, none when it is in none; false when the store fails.
    bool MemberOf(const std::string& device, std::optional<Member>& member, std::string& error);
    // The members the server keeps of `clanId`.
    std::optional<std::int64_t> MembersOf(std::int64_t clanId, std::string& error);

    // Stores a pending request of the player to befriend `friendId`, which must be another known player
    // (`friendDevice` is its device, none for a board-only player). When that player has asked this one
    // already, both become friends at once and `accepted` is set.
    bool AddFriend(const std::string& device, std::int64_t ownId, std::int64_t friendId, bool known,
                   const std::optional<std::string>& friendDevice, bool& accepted, std::string& refusal,
                   std::string& error);
    // The player answers the pending request that `requesterDevice` sent it: accepted, both are friends;
    // declined, the asker's row says so. Refused when no such request waits.
    bool AnswerFriend(const std::string& device, std::int64_t ownId, const std::string& requesterDevice,
                      std::int64_t requesterId, bool accept, std::string& refusal, std::string& error);
    // Drops `friendId` from the player's list, and a friendship from the other one's too; refused when it
    // is not on the list.
    bool RemoveFriend(const std::string& device, std::int64_t ownId, std::int64_t friendId,
                      const std::optional<std::string>& friendDevice, std::string& refusal,
                      std::string& error);
    // The player's list, in the order its rows were made.
    std::optional<std::vector<Listed>> Friends(const std::string& device, std::string& error);
    // The devices whose requests to the player wait for its answer, oldest first.
    std::optional<std::vector<std::string>> Requesters(std::int64_t ownId, std::string& error);

private:
    std::optional<ClanRequest> FindClanRequest(std::int64_t requestId, std::string& error);
    // The status of `device`'s row about `id`; none without a row.
    std::optional<int> StatusOf(const std::string& device, std::int64_t id, bool& found, std::string& error);
    std::optional<std::int64_t> Count(const char* sql, const std::string& device, std::int64_t id,
                                      std::string& error);

    Database& database_;
};

}  // namespace gameserver
