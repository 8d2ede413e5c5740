#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The hangar chat's messages: one table of rooms named by kind and key ("country:ru", "clan:4",
// "friend:3:7"), each keeping only its newest messages, and the players' chat bans.
namespace gameserver {

class Database;

class ChatRooms {
public:
    // Longest message taken, in characters; the client's input stops well before.
    static constexpr std::size_t maxTextCharacters = 256;
    // Messages a room keeps; older ones are dropped as new ones come.
    static constexpr std::int64_t keptMessages = 100;

    struct Stored {
        std::int64_t id = 0;
        std::int64_t senderId = 0;
        std::string text;
        std::int64_t createTime = 0;
    };

    explicit ChatRooms(Database& database);

    bool Prepare(std::string& error);

    static std::string CountryRoom(std::string_view countryCode);
    static std::string ClanRoom(std::int64_t clanId);
    // The same room for both friends.
    static std::string FriendRoom(std::int64_t a, std::int64_t b);

    // Why the text cannot be a message (empty, too long, not UTF-8, control characters); empty when it can.
    static std::string TextRefusal(std::string_view text);

    // Stores the message; the room then drops what is past its newest `keptMessages`.
    bool Add(const std::string& room, std::int64_t senderId, const std::string& text, std::int64_t now,
             std::string& error);
    // The room's messages above `afterId`, oldest first, at most `keptMessages`.
    std::optional<std::vector<Stored>> Since(const std::string& room, std::int64_t afterId, std::string& error);

    // The end of the player's ban in Unix seconds; 0 without one.
    std::optional<std::int64_t> BanEnd(std::int64_t playerId, std::string& error);
    bool SetBan(std::int64_t playerId, std::int64_t until, std::string& error);

private:
    Database& database_;
};

}  // namespace gameserver
