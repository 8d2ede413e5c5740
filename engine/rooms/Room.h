#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/rooms/Value.h"

namespace engine::rooms {

struct ClientMessageHandler;

// A player's properties, shared by the copies of the player and copied only when one changes while shared:
// every change hands the listeners a copy of the player, which a listener may keep past the change.
class SharedProperties {
public:
    SharedProperties& operator=(StringTable table) {
        table_ = std::make_shared<StringTable>(std::move(table));
        measured_.reset();
        return *this;
    }

    const StringTable& Get() const {
        static const StringTable empty;
        return table_ ? *table_ : empty;
    }

    StringTable& Edit() {
        if (!table_)
            table_ = std::make_shared<StringTable>();
        else if (table_.use_count() > 1)
            table_ = std::make_shared<StringTable>(*table_);
        return *table_;
    }

    // The table's encoded bytes as its last change measured them, kept while it holds no custom object (whose
    // size only its serialiser knows), so that the next change need measure only the entries it touches.
    // Whoever edits the table keeps it true.
    std::optional<std::size_t>& Measured() { return measured_; }

private:
    std::shared_ptr<StringTable> table_;
    std::optional<std::size_t> measured_;
};

// A player of the room as one client sees it.
class Player {
public:
    Player() = default;
    Player(int actorNumber, std::string nickName, bool isLocal, bool isMasterClient)
        : actorNumber_(actorNumber),
          nickName_(std::move(nickName)),
          isLocal_(isLocal),
          isMasterClient_(isMasterClient) {}

    // -1 outside a room.
    int ActorNumber() const { return actorNumber_; }
    const std::string& NickName() const { return nickName_; }
    bool IsLocal() const { return isLocal_; }
    bool IsMasterClient() const { return isMasterClient_; }
    const StringTable& CustomProperties() const { return customProperties_.Get(); }

private:
    friend class RoomClient;
    friend struct ClientMessageHandler;

    int actorNumber_ = -1;
    std::string nickName_;
    bool isLocal_ = false;
    bool isMasterClient_ = false;
    SharedProperties customProperties_;
};

// The room a client is in, as far as the client has serviced its messages.
class Room {
public:
    const std::string& Name() const { return name_; }
    int MaxPlayers() const { return maxPlayers_; }
    int PlayerCount() const { return static_cast<int>(players_.size()); }
    // Ordered by actor number.
    const std::vector<Player>& Players() const { return players_; }
    int MasterClientId() const { return masterClientId_; }
    bool IsOpen() const { return isOpen_; }
    bool IsVisible() const { return isVisible_; }
    const StringTable& CustomProperties() const { return customProperties_; }
    const std::vector<std::string>& PropertiesListedInLobby() const { return propertiesListedInLobby_; }

    // The room as the client knows it, in full: name, flags, players, every property and the keys listed in
    // the lobby; at most `fullTextBytes`, cut at a character.
    std::string ToStringFull() const;
    static constexpr std::size_t fullTextBytes = 4096;

    const Player* GetPlayer(int actorNumber) const {
        auto it = std::find_if(players_.begin(), players_.end(),
                               [actorNumber](const Player& p) { return p.ActorNumber() == actorNumber; });
        return it == players_.end() ? nullptr : &*it;
    }

private:
    friend class RoomClient;
    friend struct ClientMessageHandler;

    std::string name_;
    int maxPlayers_ = 0;
    int masterClientId_ = 0;
    bool isOpen_ = true;
    bool isVisible_ = true;
    bool deleteNullProperties_ = false;
    StringTable customProperties_;
    // As a player's properties keep theirs.
    std::optional<std::size_t> measuredProperties_;
    std::vector<std::string> propertiesListedInLobby_;
    std::vector<Player> players_;
};

}  // namespace engine::rooms
