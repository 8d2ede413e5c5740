/*
 * Writes a room, and the lobby's shorter view of one, as a single line of text for logs. Both
 * share Text() for property values; the room's line also lists players and lobby keys and is held
 * to fullTextBytes, while the lobby's has no limit.
 */
#include "engine/rooms/RoomInfo.h"

#include <sstream>

#include "engine/base/Utf8.h"
#include "engine/rooms/Room.h"

namespace engine::rooms {
namespace {

// Values as a log line shows them: numbers and strings in full, containers by their size.
std::string Text(const Value& value) {
    // Used for floating point only: a stream drops trailing zeros, giving 0.5 where std::to_string
    // gives 0.500000.
    std::ostringstream out;
    switch (value.GetType()) {
        case Value::Type::Null:
            return "null";
        case Value::Type::Bool:
            return value.AsBool() ? "true" : "false";
        case Value::Type::Byte:
            return std::to_string(value.AsByte());
        case Value::Type::Int16:
            return std::to_string(value.AsInt16());
        case Value::Type::Int32:
            return std::to_string(value.AsInt());
        case Value::Type::Int64:
            return std::to_string(value.AsLong());
        case Value::Type::Float:
            out << value.AsFloat();
            return out.str();
        case Value::Type::Double:
            out << value.AsDouble();
            return out.str();
        case Value::Type::String:
            // The quotes tell the string '5' from the number 5.
            return "'" + value.AsString() + "'";
        case Value::Type::ByteArray:
            return "byte[" + std::to_string(value.Get<ByteArray>()->size()) + "]";
        case Value::Type::IntArray:
            return "int[" + std::to_string(value.Get<IntArray>()->size()) + "]";
        case Value::Type::Array:
            return "array[" + std::to_string(value.Get<Array>()->size()) + "]";
        case Value::Type::StringTable:
            return "table[" + std::to_string(value.Get<StringTable>()->Size()) + "]";
        case Value::Type::ObjectTable:
            return "table[" + std::to_string(value.Get<ObjectTable>()->Size()) + "]";
        case Value::Type::Custom:
            return "custom " + std::to_string(value.Get<CustomValue>()->code);
    }
    // Reached only by a type that matches no case above.
    return "?";
}

}  // namespace

std::string Room::ToStringFull() const {
    std::string text = "Room: '" + name_ + "' " + (isVisible_ ? "visible" : "hidden") + "," +
                       (isOpen_ ? "open" : "closed") + " " + std::to_string(players_.size()) + "/" +
                       std::to_string(maxPlayers_) + " players: [";
    for (std::size_t i = 0; i < players_.size(); ++i) {
        const Player& player = players_[i];
        text += (i ? ", " : "") + std::to_string(player.ActorNumber()) + " '" + player.NickName() + "'" +
                (player.ActorNumber() == masterClientId_ ? " master" : "");
        // Checked after each entry, so the text may pass the limit by one entry but a large room
        // is not written out in full. The final cut takes off the excess.
        if (text.size() > fullTextBytes)
            break;
    }
    text += "] {";
    bool first = true;
    for (const auto& [key, value] : customProperties_) {
        text += (first ? "" : ", ") + key + "=" + Text(value);
        first = false;
        if (text.size() > fullTextBytes)
            break;
    }
    text += "} listed: [";
    // Checked before each entry here, so nothing is added once the players or properties have used
    // up the limit.
    for (std::size_t i = 0; i < propertiesListedInLobby_.size() && text.size() <= fullTextBytes; ++i)
        text += (i ? ", " : "") + propertiesListedInLobby_[i];
    // The closing bracket is added before the cut, so it counts towards the limit and is lost when
    // the text is too long.
    return CutAtCharacter(text + "]", fullTextBytes);
}

// The player count is a stored number here, where the room counts its list of players.
std::string RoomInfo::ToString() const {
    std::string text = "Room: '" + name_ + "' " + (isVisible_ ? "visible" : "hidden") + "," +
                       (isOpen_ ? "open" : "closed") + " " + std::to_string(playerCount_) + "/" +
                       std::to_string(maxPlayers_) + " {";
    bool first = true;
    for (const auto& [key, value] : customProperties_) {
        text += (first ? "" : ", ") + key + "=" + Text(value);
        first = false;
    }
    return text + "}";
}

}  // namespace engine::rooms
