#pragma once

// Test support: matchmakers that whole-client battle tests hand to the battle entry.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/di/Container.h"
#include "engine/rooms/RoomClient.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/GameManager.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/IMatchMaker.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/ProfileInfo.h"

namespace deepreign::testing {

// Gives every newcomer the same team and remembers which players' records it was asked about (the bots the
// population lets in ask too).
class FixedTeamMatchMaker : public Matchmaking::IMatchMaker {
public:
    explicit FixedTeamMatchMaker(int team) : team(team) {}
    const std::optional<std::string>& PreviousRoom() const override { return previous; }
    void SetPreviousRoom(std::optional<std::string> room) override { previous = std::move(room); }
    int GetTeamForNewPlayer(const TankData& playerData) override {
        if (!BotDispatcher::IsBotId(playerData.playerId))
            asked.push_back(playerData.playerId);
        return team;
    }
    std::optional<std::string> SelectExistingRoom(const std::string& selectedRoom) override {
        return selectedRoom;
    }
    std::optional<std::string> SelectNewRoom(MapId, bool, int& playersCount, int) override {
        playersCount = -1;
        return std::nullopt;
    }

    int team;
    std::vector<int> asked;
    std::optional<std::string> previous;
};

// Creates a closed room of the map, as the real matchmaker would, once per call.
class CreatingMatchMaker : public FixedTeamMatchMaker {
public:
    CreatingMatchMaker() : FixedTeamMatchMaker(0) {}
    std::optional<std::string> SelectNewRoom(MapId mapId, bool, int& playersCount, int) override {
        engine::rooms::RoomOptions options;
        options.IsOpen = false;
        options.MaxPlayers = maxPlayers;
        options.CustomRoomProperties.Set("mp", engine::rooms::Value(static_cast<std::int32_t>(mapId)));
        options.CustomRoomPropertiesForLobby = {"mp"};
        Dispatcher::RoomClient()->CreateRoom("", options);
        ++created;
        playersCount = 0;
        return std::nullopt;
    }
    int created = 0;
    std::uint8_t maxPlayers = 0;
};

// Joins the first room of the lobby's list.
class JoiningMatchMaker : public FixedTeamMatchMaker {
public:
    JoiningMatchMaker() : FixedTeamMatchMaker(1) {}
    std::optional<std::string> SelectNewRoom(MapId, bool, int& playersCount, int) override {
        const auto& rooms = Dispatcher::RoomClient()->RoomList();
        if (rooms.empty()) {
            playersCount = -1;
            return std::nullopt;
        }
        playersCount = rooms.front().PlayerCount();
        return rooms.front().Name();
    }
};

// As the current client: a player past the battle tutorial enters a battle on the map, its room chosen by the
// matchmaker given.
inline void EnterBattle(MapId map, Matchmaking::IMatchMaker& matchMaker) {
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    GameManager::BattleEntering(static_cast<std::int32_t>(map), [&](engine::di::Container& container) {
        container.BindInstance<Matchmaking::IMatchMaker>(&matchMaker);
    });
}

}  // namespace deepreign::testing
