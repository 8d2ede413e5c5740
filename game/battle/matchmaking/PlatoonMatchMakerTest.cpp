/*
 * Checks which listed rooms a platoon's matchmaker accepts. Each case builds a lobby table and a
 * RoomInfo and asks CheckRoomInfo, which needs no live room. The table changes one condition at a
 * time, so a failing case names the rule that broke.
 */
#include "game/battle/matchmaking/PlatoonMatchMaker.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/rooms/RoomInfo.h"
#include "game/battle/matchmaking/MatchmakingTestSupport.h"
#include "game/core/json/JsonPrefs.h"

namespace {

using namespace matchmaking_testing;
using engine::rooms::RoomInfo;

// The player is no member of the platoons of the rooms listed: a platoon room takes the player while its
// other players leave a place in the team against the platoon.
TEST(PlatoonMatchMakerTest, APlatoonRoomIsOpenToItsPlatoonOnlyWithAPlaceForAnOutsider) {
    GameDataOptions::maxPlayers = 10;
    PlayTeamBattles();
    struct Case {
        const char* name;
        bool open;
        int mode;
        std::optional<int> platoon;
        int players;
        int platoonMembers;
        bool accepted;
    };
    // With ten players at most, each side has five places. Six players with two platoon members
    // leave 6 - 2 = 4 outsiders, so one place is free; seven leave 5 and the side is full.
    const Case cases[] = {
        {"the platoon's room with a place", true, 2, 8, 6, 2, true},
        {"the other team full", true, 2, 8, 7, 2, false},
        {"closed", false, 2, 8, 1, 0, false},
        {"another mode", true, 1, 8, 1, 0, false},
        {"another platoon's", true, 2, 9, 1, 0, false},
        {"no platoon's room", true, 2, std::nullopt, 1, 0, false},
    };
    Matchmaking::PlatoonMatchMaker matchMaker;
    matchMaker.PlatoonThatCreatedThisRoom.emplace(JsonPrefs(R"({"id": 8, "roomLevel": 3})"));
    for (const Case& c : cases) {
        StringTable lobby;
        lobby.Set("gm", Value(std::int32_t{c.mode}));
        // Without an id the key stays absent rather than being set to null.
        if (c.platoon)
            lobby.Set("pl", Value(std::int32_t{*c.platoon}));
        lobby.Set("plc", Value(std::int32_t{c.platoonMembers}));
        EXPECT_EQ(matchMaker.CheckRoomInfo(RoomInfo("r", c.players, 10, c.open, true, lobby)), c.accepted)
            << c.name;
    }
    // A matchmaker with no platoon must not treat the missing id as 0, so a room listed under id 0
    // is refused.
    Matchmaking::PlatoonMatchMaker withoutPlatoon;
    StringTable lobby;
    lobby.Set("gm", Value(std::int32_t{2}));
    lobby.Set("pl", Value(std::int32_t{0}));
    EXPECT_FALSE(withoutPlatoon.CheckRoomInfo(RoomInfo("r", 1, 10, true, true, lobby)));
}

}  // namespace
