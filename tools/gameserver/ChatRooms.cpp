/*
 * Stores chat messages and ban ends in the database, with rooms told apart by a text name alone. A
 * caller builds the name with one of the room functions, and Add and Since take it as it is. The
 * growing message id gives the order: Add trims a room by it, and a reader passes the last id it
 * saw to Since to get what came later. Bans are kept by player, not by room, and Add does not look
 * at them, so a caller asks BanEnd first.
 */
#include "tools/gameserver/ChatRooms.h"

#include <algorithm>

#include "tools/gameserver/Database.h"
#include "tools/gameserver/TextFields.h"

namespace gameserver {

ChatRooms::ChatRooms(Database& database) : database_(database) {}

// AUTOINCREMENT keeps the ids of deleted messages from being given out again, so an id a reader
// remembers stays a valid mark. The index on (room, id) serves both the trimming and the reading
// of one room.
bool ChatRooms::Prepare(std::string& error) {
    return database_.Run(
               "CREATE TABLE IF NOT EXISTS chat_messages (id INTEGER PRIMARY KEY AUTOINCREMENT, room TEXT NOT "
               "NULL, senderId INTEGER NOT NULL, message TEXT NOT NULL, createTime INTEGER NOT NULL)",
               {}, error) &&
           database_.Run("CREATE INDEX IF NOT EXISTS chat_messages_room ON chat_messages (room, id)", {}, error) &&
           database_.Run(
               "CREATE TABLE IF NOT EXISTS chat_bans (playerId INTEGER PRIMARY KEY, until INTEGER NOT NULL)", {},
               error);
}

std::string ChatRooms::CountryRoom(std::string_view countryCode) {
    return "country:" + std::string(countryCode);
}

std::string ChatRooms::ClanRoom(std::int64_t clanId) {
    return "clan:" + std::to_string(clanId);
}

// The smaller id goes first, so (7, 3) and (3, 7) both give "friend:3:7".
std::string ChatRooms::FriendRoom(std::int64_t a, std::int64_t b) {
    return "friend:" + std::to_string(std::min(a, b)) + ":" + std::to_string(std::max(a, b));
}

// Add does not ask this itself; a caller does so before storing.
std::string ChatRooms::TextRefusal(std::string_view text) {
    return TypedTextRefusal(text, maxTextCharacters, "the message");
}

bool ChatRooms::Add(const std::string& room, std::int64_t senderId, const std::string& text, std::int64_t now,
                    std::string& error) {
    // The insert comes first, so the new message counts among those kept: the 101st message of a
    // room pushes out its oldest. The room is bound twice, for the delete and for the inner
    // select, which keeps other rooms out of both.
    return database_.Run("INSERT INTO chat_messages (room, senderId, message, createTime) VALUES (?, ?, ?, ?)",
                         {room, senderId, text, now}, error) &&
           database_.Run(
               "DELETE FROM chat_messages WHERE room = ? AND id NOT IN (SELECT id FROM chat_messages WHERE room = "
               "? ORDER BY id DESC LIMIT ?)",
               {room, room, keptMessages}, error);
}

std::optional<std::vector<ChatRooms::Stored>> ChatRooms::Since(const std::string& room, std::int64_t afterId,
                                                               std::string& error) {
    std::vector<Database::Row> rows;
    // The inner select takes the newest rows, the outer one puts them back in rising order. With a
    // plain rising order and the limit, a reader far behind would get the oldest messages instead
    // of the latest.
    if (!database_.Run("SELECT id, senderId, message, createTime FROM (SELECT * FROM chat_messages WHERE room = ? "
                       "AND id > ? ORDER BY id DESC LIMIT ?) ORDER BY id",
                       {room, afterId, keptMessages}, &rows, error))
        return std::nullopt;
    std::vector<Stored> messages;
    for (const Database::Row& row : rows)
        messages.push_back({IntegerOf(row.at(0)), IntegerOf(row.at(1)), TextOf(row.at(2)), IntegerOf(row.at(3))});
    return messages;
}

// No value means the store failed, which a caller must keep apart from 0, no ban.
std::optional<std::int64_t> ChatRooms::BanEnd(std::int64_t playerId, std::string& error) {
    std::vector<Database::Row> rows;
    if (!database_.Run("SELECT until FROM chat_bans WHERE playerId = ?", {playerId}, &rows, error))
        return std::nullopt;
    return rows.empty() ? 0 : IntegerOf(rows.front().at(0));
}

// The player's id is the key, so a new ban replaces the old one, even with an earlier end. An
// `until` of 0 reads back like no ban.
bool ChatRooms::SetBan(std::int64_t playerId, std::int64_t until, std::string& error) {
    return database_.Run("INSERT OR REPLACE INTO chat_bans (playerId, until) VALUES (?, ?)", {playerId, until},
                         error);
}

}  // namespace gameserver
