/*
 * Tests which team the master gives a newcomer in random, help-call and platoon battles. Each test
 * enters a room whose held places stand in for the members already there, then asks a matchmaker
 * for the team of a made-up record. A result of -1 means the player is refused. Several tests also
 * read the room's country list afterwards, because placing a player can form a shared team for a
 * country. Mode, bot reservations and player properties outlive a single room, so the order of
 * setup and cleanup matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/matchmaking/HelpCallMatchMaker.h"
#include "game/battle/matchmaking/MatchMaker.h"
#include "game/battle/matchmaking/MatchmakingTestSupport.h"
#include "game/battle/matchmaking/PlatoonMatchMaker.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"

namespace {

using namespace matchmaking_testing;
using Disconnect::PlayerDisconnectInfo;
using engine::LogType;
using Matchmaking::MatchMaker;
namespace Key = Halvo::Constants::PhotonPropertyKey;

// Records differ from a human's only by this player id; that is what makes the matchmakers treat
// them as bots.
constexpr int botId = 905;

// The master's room: its "cntr" teams and the held places that make up the teams' member counts.
class TeamChoiceTest : public LobbyFixture {
protected:
    // The base fixture is set up first, then "de" becomes the one special country that the cases
    // rely on.
    void SetUp() override {
        LobbyFixture::SetUp();
        GameData::matchmakerSpecialCountries = {"de"};
    }

    // Enters a room with the given team sizes. Without teams the country key is left out
    // altogether, which differs from an empty list.
    void Room(std::optional<std::vector<RoomCountryInfo>> teams, int team0, int team1) {
        StringTable properties;
        if (teams)
            properties.Set(std::string(Key::COUNTRY_INFO), Countries(*teams));
        std::vector<PlayerDisconnectInfo> held;
        // Every place gets its own profile id, and the first team0 of them go to team 0: sizes 2
        // and 1 give ids 5000 and 5001 in team 0 and 5002 in team 1.
        for (int i = 0; i < team0 + team1; ++i)
            held.emplace_back(5000 + i, 100.0f, i < team0 ? 0 : 1);
        properties.Set(std::string(Key::RESERVED_PLACES_ARRAY), HeldPlaces(held));
        EnterOwnRoom(properties);
    }

    // The default id 2 is an ordinary player. The record's teamId matters to the help-call tests,
    // which pass the wanted team through it.
    static TankData Record(const char* country, int playerId = 2, int teamId = 0) {
        TankData data;
        data.playerId = playerId;
        data.profileId = 77;
        data.playerName = "Ann";
        data.country = country;
        data.teamId = teamId;
        return data;
    }

    std::vector<RoomCountryInfo> Teams() {
        // The client is serviced before reading, so that a change to the list made by the
        // matchmaker has been handled.
        me.Service();
        return Matchmaking::CountryInfosOf(me.CurrentRoom()->CustomProperties())
            .value_or(std::vector<RoomCountryInfo>{});
    }
};

TEST_F(TeamChoiceTest, TheMasterPutsEachNewcomerInATeamOfItsCountryWithAPlace) {
    struct Case {
        const char* name;
        std::vector<RoomCountryInfo> teams;
        int team0;
        int team1;
        const char* country;
        int playerId;
        int team;
        std::vector<RoomCountryInfo> teamsAfter;
    };
    using R = RoomCountryInfo;
    // Team sizes come from the held places, and the cases treat a team of five as full. A regular
    // player tries the smaller team first and may fall back to the other: at 2 against 1 with team
    // 1 formed for "de", "ru" lands in team 0. A special country takes the first entry that fits,
    // even the larger team, and is refused if that one is full. Bots go by size alone, so at 5
    // against 6 one still joins team 0. Forming a team writes its name but leaves the entry's
    // count at 0.
    const Case cases[] = {
        {"a regular player forms the lagging shared team", {R(), R()}, 2, 1, "ru", 2, 1, {R(), R("**", 0)}},
        {"ties go to team 0", {R(), R()}, 0, 0, "ru", 2, 0, {R("**", 0), R()}},
        {"the lagging team is another country's",
         {R("**", 0), R("de", 0)},
         2,
         1,
         "ru",
         2,
         0,
         {R("**", 0), R("de", 0)}},
        {"the lagging team is full", {R(), R()}, 5, 5, "ru", 2, -1, {R(), R()}},
        {"the lagging formed team", {R("**", 0), R("**", 0)}, 5, 3, "ru", 2, 1, {R("**", 0), R("**", 0)}},
        {"a special country's team", {R("**", 0), R("de", 0)}, 0, 0, "de", 2, 1, {R("**", 0), R("de", 0)}},
        {"a special country takes the first team that fits", {R(), R()}, 1, 0, "de", 2, 0, {R("de", 0), R()}},
        {"a special country never falls back to the second team",
         {R("de", 0), R()},
         5,
         0,
         "de",
         2,
         -1,
         {R("de", 0), R()}},
        {"no team for a special country",
         {R("**", 0), R("**", 0)},
         0,
         0,
         "de",
         2,
         -1,
         {R("**", 0), R("**", 0)}},
        {"a bot goes where it is needed and forms no team", {R(), R()}, 2, 1, "ru", botId, 1, {R(), R()}},
        {"a bot fills a full team", {R(), R()}, 5, 6, "ru", botId, 0, {R(), R()}},
    };
    for (const Case& c : cases) {
        Room(c.teams, c.team0, c.team1);
        MatchMaker matchMaker;
        EXPECT_EQ(matchMaker.GetTeamForNewPlayer(Record(c.country, c.playerId)), c.team) << c.name;
        EXPECT_EQ(Teams(), c.teamsAfter) << c.name;
        // The room is left and the client serviced before the next case enters a fresh one.
        me.LeaveRoom();
        me.Service();
    }
}

TEST_F(TeamChoiceTest, OutsideTeamModeAndWithoutTeamCountriesEveryoneIsInTeam0) {
    // Three against none would send a balanced newcomer to team 1, so the answer 0 shows that no
    // balancing happens without the country list.
    Room(std::nullopt, 3, 0);
    MatchMaker matchMaker;
    EXPECT_EQ(matchMaker.GetTeamForNewPlayer(Record("ru")), 0);
    // The room stays the same; in this mode even a bot ignores the empty team 1.
    GameData::SetMode(GameData::GameMode::Deathmatch);
    EXPECT_EQ(matchMaker.GetTeamForNewPlayer(Record("de", 2)), 0);
    EXPECT_EQ(matchMaker.GetTeamForNewPlayer(Record("ru", botId)), 0);
}

TEST_F(TeamChoiceTest, APlayerIsRefusedWhenTheRoomsTeamsAreUnreadable) {
    // One entry can't describe two teams. The player is refused and the error logged, while the
    // bot takes team 0 on the tie of 0 against 0.
    Room(std::vector<RoomCountryInfo>{RoomCountryInfo("**", 0)}, 0, 0);
    MatchMaker matchMaker;
    EXPECT_EQ(matchMaker.GetTeamForNewPlayer(Record("ru")), -1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Incorrect RoomCountryInfo[] length"));
    EXPECT_EQ(matchMaker.GetTeamForNewPlayer(Record("ru", botId)), 0) << "a bot needs no country";
}

// A list of more than two entries from a peer names no third team.
TEST_F(TeamChoiceTest, OnlyTheTwoTeamsEntriesAreConsidered) {
    Room(std::vector<RoomCountryInfo>{RoomCountryInfo("**", 0), RoomCountryInfo("**", 0),
                                      RoomCountryInfo("de", 0)},
         0, 0);
    MatchMaker matchMaker;
    // The third entry would suit "de", yet index 2 is no team, and both real teams are formed for
    // regular countries.
    EXPECT_EQ(matchMaker.GetTeamForNewPlayer(Record("de")), -1);
}

// Two players in team 0, one in team 1, and two places kept in team 1 for bots on their way.
TEST_F(TeamChoiceTest, TheAnimalTitleCountsThePlacesKeptForBotsInBothTeams) {
    using R = RoomCountryInfo;
    Room(std::vector<RoomCountryInfo>{R(), R()}, 2, 1);
    BotDispatcher::ReserveForTeamsCountIncrease(1);
    BotDispatcher::ReserveForTeamsCountIncrease(1);
    MatchMaker matchMaker;
    // With the kept places counted the teams stand at 2 against 3 and team 0 is smaller; without
    // them it is 2 against 1 and team 1 is. The bot is asked first because it leaves the country
    // list unchanged for the player's turn.
    EXPECT_EQ(matchMaker.GetTeamForNewPlayer(Record("ru", botId)),
              GameData::IsGame(Game::BeastQuarrels) ? 0 : 1);
    EXPECT_EQ(matchMaker.GetTeamForNewPlayer(Record("ru")), GameData::IsGame(Game::BeastQuarrels) ? 0 : 1);
    // The reservations are not part of the room, so they are given back here to keep them out of
    // later tests.
    BotDispatcher::ReserveForTeamsCountReduce(1);
    BotDispatcher::ReserveForTeamsCountReduce(1);
}

TEST_F(TeamChoiceTest, MembersAreCountedPerTeamFromTheHeldPlaces) {
    StringTable properties;
    // Profiles 1 and 4 are in team 1. Teams 7 and -1 must be skipped rather than used as an index,
    // which leaves 0 and 2.
    properties.Set(std::string(Key::RESERVED_PLACES_ARRAY),
                   HeldPlaces({PlayerDisconnectInfo(1, 9.0f, 1), PlayerDisconnectInfo(2, 9.0f, 7),
                               PlayerDisconnectInfo(3, 9.0f, -1), PlayerDisconnectInfo(4, 9.0f, 1)}));
    EnterOwnRoom(properties);
    EXPECT_EQ(MatchMaker::CountTeamMembers(true), (MatchMaker::TeamCounts{0, 2}))
        << "teams out of range count for none";
    EXPECT_EQ(MatchMaker::CountTeamMembers(false), (MatchMaker::TeamCounts{0, 2}));
}

TEST_F(TeamChoiceTest, TheRoomsBotCountIsReadOnlyInsideARoom) {
    // Outside a room the answer is -1, distinct from a room with 0 bots, and an error is logged.
    EXPECT_EQ(MatchMaker::TotalBotsInThisRoom(), -1);
    EXPECT_TRUE(log.Contains(LogType::Error, "the room is null"));
    StringTable properties;
    properties.Set(std::string(Key::BOT_COUNT), Value(std::int32_t{4}));
    EnterOwnRoom(properties);
    EXPECT_EQ(MatchMaker::TotalBotsInThisRoom(), 4);
    // The property alone claims four bots, and that is not enough for a kick to succeed.
    EXPECT_FALSE(MatchMaker::KickBotFromTeam(0));
}

TEST_F(TeamChoiceTest, AHelpersTeamIsTheCallsTeamElseTheOtherSide) {
    struct Case {
        const char* name;
        int recordTeam;
        int callTeam;
        int team0;
        int team1;
        int playerId;
        int team;
    };
    // The record's team wins while it has a place, even when it is not the call's: record 1 and
    // call 0 at 4 against 4 give team 1. At 1 against 5 the wanted team 1 is full and the helper
    // goes to team 0; at 5 against 5 nobody is taken. Team 7 doesn't exist and leads to team 0
    // instead of a refusal.
    const Case cases[] = {
        {"the team asked for", 1, 0, 4, 4, 2, 1}, {"the team asked for is full", 1, 1, 1, 5, 2, 0},
        {"both full", 0, 1, 5, 5, 2, -1},         {"a team out of range", 7, 1, 0, 0, 2, 0},
        {"a bot", 1, 0, 3, 2, botId, 1},
    };
    for (const Case& c : cases) {
        Room(std::vector<RoomCountryInfo>{RoomCountryInfo(), RoomCountryInfo()}, c.team0, c.team1);
        Matchmaking::HelpCallMatchMaker matchMaker;
        matchMaker.HelpCallThatCreatedThisRoom.emplace().TeamId = c.callTeam;
        EXPECT_EQ(matchMaker.GetTeamForNewPlayer(Record("ru", c.playerId, c.recordTeam)), c.team) << c.name;
        me.LeaveRoom();
        me.Service();
    }
}

// Every map card of the hangar is a help-call card: one that offered no call gives an ordinary battle.
TEST_F(TeamChoiceTest, AHelpCallMatchMakerWithoutACallPlacesPlayersAsInARandomBattle) {
    // The record asks for team 0, but with no call that wish is ignored: the smaller team 1 is
    // chosen and formed for regular countries.
    Room(std::vector<RoomCountryInfo>{RoomCountryInfo(), RoomCountryInfo()}, 2, 1);
    Matchmaking::HelpCallMatchMaker matchMaker;
    EXPECT_EQ(matchMaker.GetTeamForNewPlayer(Record("ru", 2, 0)), 1) << "the smaller team, not the record's";
    EXPECT_EQ(Teams(), (std::vector<RoomCountryInfo>{RoomCountryInfo(), RoomCountryInfo("**", 0)}));
}

TEST_F(TeamChoiceTest, AHelperWithoutATeamIsPlacedAsInARandomBattle) {
    Room(std::vector<RoomCountryInfo>{RoomCountryInfo(), RoomCountryInfo()}, 2, 1);
    Matchmaking::HelpCallMatchMaker matchMaker;
    matchMaker.HelpCallThatCreatedThisRoom.emplace().TeamId = 0;
    // A record team of -1 means none was chosen. The call's team 0 doesn't decide either, so 2
    // against 1 leads to team 1, and its entry is formed as in a random battle.
    EXPECT_EQ(matchMaker.GetTeamForNewPlayer(Record("ru", 2, -1)), 1);
    EXPECT_EQ(Teams(), (std::vector<RoomCountryInfo>{RoomCountryInfo(), RoomCountryInfo("**", 0)}));
}

TEST_F(TeamChoiceTest, APlatoonsMembersPlayInTeam0AndEveryoneElseInTeam1) {
    struct Case {
        const char* name;
        const char* platoons;
        int team0;
        int team1;
        int playerId;
        int team;
    };
    // Platoon 8 made the room, so "[3,8]" puts the player in team 0 and "[3]" in team 1. A member
    // whose team already has five is refused, not moved to the other side. The player id 0 is a
    // marker for the local player, replaced below by the real number.
    const Case cases[] = {
        {"a member", "[3,8]", 1, 1, 0, 0},    {"not a member", "[3]", 1, 1, 0, 1},
        {"no platoons", nullptr, 1, 1, 0, 1}, {"a member of a full team", "[8]", 5, 0, 0, -1},
        {"a bot", nullptr, 2, 1, botId, 1},
    };
    for (const Case& c : cases) {
        if (c.platoons) {
            StringTable mine;
            // The player's platoons are stored as text holding a list, not as an array value.
            mine.Set(std::string(Key::PLATOON_ID), Value(c.platoons));
            me.SetLocalPlayerProperties(mine);
        }
        Room(std::vector<RoomCountryInfo>{RoomCountryInfo(), RoomCountryInfo()}, c.team0, c.team1);
        Matchmaking::PlatoonMatchMaker matchMaker;
        matchMaker.PlatoonThatCreatedThisRoom.emplace(JsonPrefs(R"({"id": 8, "roomLevel": 3})"));
        // The number is looked up only after Room has entered, so it is the one the local player
        // has in this room.
        const int playerId = c.playerId ? c.playerId : me.LocalPlayer().ActorNumber();
        EXPECT_EQ(matchMaker.GetTeamForNewPlayer(Record("ru", playerId)), c.team) << c.name;
        me.LeaveRoom();
        me.Service();
        if (c.platoons) {
            // The property belongs to the player and not to the room, so leaving doesn't remove
            // it. Without this reset the "no platoons" case would still see the "[3]" of the case
            // before it.
            StringTable none;
            none.Set(std::string(Key::PLATOON_ID), Value());
            me.SetLocalPlayerProperties(none);
        }
    }
}

}  // namespace
