#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the chat's moderators and players may do against other players: who may ban (the bans themselves
// are the chat rooms'), complaints and each player's own blacklist. A refusal stores nothing.
namespace gameserver {

class Database;

class ChatModeration {
public:
    // The privileges a player may hold; only the server's own table grants them.
    static constexpr std::int64_t noPrivilege = 0;
    static constexpr std::int64_t moderatorPrivilege = 1;
    static constexpr std::int64_t administratorPrivilege = 2;
    // Bounds on what one player may keep, so no client grows the tables without end.
    static constexpr std::int64_t maxComplaints = 100;
    static constexpr std::int64_t maxBlacklisted = 200;

    explicit ChatModeration(Database& database);

    bool Prepare(std::string& error);

    // The player's privilege, `noPrivilege` for one the table does not name.
    std::optional<std::int64_t> Privilege(const std::string& device, std::string& error);
    // Whether `moderator` may ban `target` (a stored player's device): it holds a privilege and `target` is
    // another player. False with `refusal` when not, with `error` when the store fails.
    bool MayBan(const std::string& moderator, const std::string& target, std::string& refusal,
                std::string& error);
    // The player complains about player `targetId` once, at `now`; refused for its own id or an unknown one.
    bool Complain(const std::string& device, std::int64_t ownId, std::int64_t targetId, bool known,
                  std::int64_t now, std::string& refusal, std::string& error);
    // The player puts `targetId` on its blacklist once; refused for its own id or an unknown one.
    bool Blacklist(const std::string& device, std::int64_t ownId, std::int64_t targetId, bool known,
                   std::int64_t now, std::string& refusal, std::string& error);

    // The statements of a table of (device, playerId, createTime) rows.
    struct PlayerList;

private:
    // Stores (device, target, now) in the list once and at most `most` rows a device.
    bool AddOnce(const PlayerList& list, const std::string& device, std::int64_t ownId, std::int64_t targetId,
                 bool known, std::int64_t now, std::int64_t most, std::string& refusal, std::string& error);

    Database& database_;
};

}  // namespace gameserver
