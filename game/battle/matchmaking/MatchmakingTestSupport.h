#pragma once

// Test support: the player's client in the lobby of an in-process room server, and other players' rooms.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleRoomTypes.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/base/PlayerDisconnectInfo.h"
#include "game/battle/matchmaking/RoomCountryInfo.h"
#include "game/battle/matchmaking/MatchMaker.h"
#include "game/battle/matchmaking/RoomReading.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "game/data/ProfileInfo.h"

namespace matchmaking_testing {

using engine::rooms::RoomClient;
using engine::rooms::StringTable;
using engine::rooms::Value;
using Matchmaking::RoomCountryInfo;

inline constexpr MapId map = MapId::Battle_PowerPlant;
inline constexpr MapId otherMap = MapId::Battle_Perron;

inline Value Countries(std::vector<RoomCountryInfo> infos) {
    return Matchmaking::CountryInfosValue(infos);
}

inline Value HeldPlaces(const std::vector<Disconnect::PlayerDisconnectInfo>& places) {
    engine::rooms::Array array;
    for (const Disconnect::PlayerDisconnectInfo& place : places)
        array.push_back(Value::Custom(Disconnect::PlayerDisconnectInfo::TYPE_CODE, place));
    return Value(std::move(array));
}

// Past the battle tutorial, which is always a deathmatch.
inline void PlayTeamBattles() {
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
    GameData::SetMode(GameData::GameMode::Team);
}

// Lobby properties of a room that a random battle of level 2 on `map` in team mode accepts.
inline StringTable AcceptableRoom() {
    namespace Key = Halvo::Constants::PhotonPropertyKey;
    StringTable properties;
    properties.Set(std::string(Key::MAP_ID), Value(static_cast<std::int32_t>(map)));
    properties.Set(std::string(Key::ROOM_LEVEL), Value(std::int32_t{2}));
    properties.Set(std::string(Key::GAME_MODE), Value(static_cast<std::int32_t>(GameData::GameMode::Team)));
    properties.Set(std::string(Key::RESERVED_PLACES_COUNT), Value(std::int32_t{0}));
    properties.Set(std::string(Key::COUNTRY_INFO), Countries({RoomCountryInfo(), RoomCountryInfo()}));
    properties.Set(std::string(Key::BOT_COUNT), Value(std::int32_t{0}));
    return properties;
}

// The player (this test's client) is in the lobby of an in-process room server, playing team battles of up to
// ten players with a vehicle of group 2 and one rule that always draws the own level.
class LobbyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        BattleRoomTypes::AddToGameData();
        Connect(me);
        ASSERT_TRUE(me.JoinLobby());
        me.Service();
        Dispatcher::SetRoomClient(&me);
        GameDataOptions::maxPlayers = 10;
        GameDataOptions::isBotsEnabled = false;
        PlayTeamBattles();
        ProfileInfo::level = 20;
        SetRules(R"([{"battlesLimit": 1000, "normalRoomChance": 1}])");
    }
    void TearDown() override { Dispatcher::SetRoomClient(nullptr); }

    static void SetRules(std::string_view json) {
        core::JsonNode rules;
        std::string error;
        ASSERT_TRUE(core::ParseJson(json, rules, error)) << error;
        Matchmaking::MatchMaker::SetMatchmakerRules(&rules);
    }

    void Connect(RoomClient& client) {
        GameData::RegisterRoomTypes(client);
        ASSERT_TRUE(client.Connect("app", "1.0", server));
        client.Service();
    }

    // Another player's room with the lobby properties given, `players` players in it.
    void AddRoom(const std::string& name, const StringTable& lobby, int players = 1, bool open = true) {
        engine::rooms::RoomOptions options;
        options.MaxPlayers = 10;
        options.IsOpen = open;
        options.CustomRoomProperties = lobby;
        for (const auto& [key, value] : lobby)
            options.CustomRoomPropertiesForLobby.push_back(key);
        for (int i = 0; i < players; ++i) {
            auto& client = *others.emplace_back(std::make_unique<RoomClient>());
            Connect(client);
            if (i == 0)
                ASSERT_TRUE(client.CreateRoom(name, options));
            else
                ASSERT_TRUE(client.JoinRoom(name));
            client.Service();
        }
        me.Service();
    }

    // The player's own room, made with these properties (the player is its master).
    void EnterOwnRoom(const StringTable& properties) {
        engine::rooms::RoomOptions options;
        options.MaxPlayers = 10;
        options.CustomRoomProperties = properties;
        ASSERT_TRUE(me.CreateRoom("mine", options));
        me.Service();
        ASSERT_TRUE(me.InRoom());
    }

    engine::testing::LogCapture log;
    engine::rooms::RoomServer server;
    RoomClient me;
    std::vector<std::unique_ptr<RoomClient>> others;
};

}  // namespace matchmaking_testing
