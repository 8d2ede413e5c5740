/*
 * Exercises room choice, room creation and seat counting in the matchmakers, mostly through a
 * client that sits in the lobby of an in-process room server. The lobby tests publish other
 * players' rooms with AddRoom, ask for a choice, and compare both the returned name and the count
 * written through the reference. Joining, leaving and creating take effect when the client is
 * serviced, so me.Service() stands between an action and the check of its outcome. The
 * MatchMakerCountsTest cases need no server: they build RoomInfo values by hand. Game settings and
 * the player's profile are static state, so a test sets the ones its numbers depend on before it
 * selects.
 */
#include "game/battle/matchmaking/MatchMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/rooms/RoomInfo.h"
#include "game/battle/matchmaking/HelpCallMatchMaker.h"
#include "game/battle/matchmaking/MatchmakingTestSupport.h"
#include "game/battle/matchmaking/PlatoonMatchMaker.h"
#include "game/core/json/JsonPrefs.h"

namespace {

using namespace matchmaking_testing;
using engine::LogType;
using engine::rooms::RoomInfo;
using Matchmaking::MatchMaker;
namespace Key = Halvo::Constants::PhotonPropertyKey;

// Equals the "lv" of AcceptableRoom. The fixture's one rule gives weight to the own level alone,
// so the level drawn for this group is 2 and an unchanged room matches it.
constexpr int ownGroup = 2;

class MatchMakerTest : public LobbyFixture {
protected:
    // Puts count back to -2 before the call. The tests expect -1, 0 or a number of vehicles, so a
    // leftover -2 shows that the selection never wrote its result.
    std::optional<std::string> Select(bool createIfNeeded = false) {
        count = -2;
        return matchMaker.SelectNewRoom(map, createIfNeeded, count, ownGroup);
    }

    MatchMaker matchMaker;
    int count = -2;
};

// Each case changes one thing about an otherwise acceptable room, so a refusal can be put down to
// that change. The room is alone in the list, which keeps ranking out of the result.
TEST_F(MatchMakerTest, OnlyAnOpenRoomOfTheMapModeAndLevelWithAPlaceForThePlayerIsChosen) {
    struct Case {
        const char* name;
        std::function<void(StringTable&)> change;
        bool open;
        bool chosen;
    };
    // Each room holds one player and has ten places. With "rp" at 9 the sum is 10 and the room is
    // full; with 8 it is 9 and the last place can still be taken.
    const Case cases[] = {
        {"acceptable", [](StringTable&) {}, true, true},
        {"closed", [](StringTable&) {}, false, false},
        {"another map", [](StringTable& p) { p.Set("mp", Value(static_cast<std::int32_t>(otherMap))); }, true,
         false},
        {"another mode", [](StringTable& p) { p.Set("gm", Value(std::int32_t{1})); }, true, false},
        {"another level", [](StringTable& p) { p.Set("lv", Value(std::int32_t{3})); }, true, false},
        {"a platoon's room", [](StringTable& p) { p.Set("pl", Value(std::int32_t{7})); }, true, false},
        {"all places taken", [](StringTable& p) { p.Set("rp", Value(std::int32_t{9})); }, true, false},
        {"one place left", [](StringTable& p) { p.Set("rp", Value(std::int32_t{8})); }, true, true},
        {"both teams formed for a special country",
         [](StringTable& p) {
             // Both teams belong to "de", so a "ru" player has no team to join, although nine
             // places are free.
             p.Set("cntr", Countries({RoomCountryInfo("de", 1), RoomCountryInfo("de", 0)}));
         },
         true, false},
        {"the regular countries' team full",
         [](StringTable& p) {
             // "**" marks the team of the regular countries. Five players fill it, as ten places
             // make two teams of five, and the empty "de" team does not help a "ru" player.
             p.Set("cntr", Countries({RoomCountryInfo("**", 5), RoomCountryInfo("de", 0)}));
         },
         true, false},
        {"a shared team with a place",
         [](StringTable& p) {
             // A team with an empty country code is still shared, so the "ru" player may take its
             // fifth place.
             p.Set("cntr", Countries({RoomCountryInfo("de", 1), RoomCountryInfo("", 4)}));
         },
         true, true},
    };
    // Makes "de" a country with teams of its own, while "ru" counts as a regular one. The three
    // team cases depend on this pair.
    GameData::matchmakerSpecialCountries = {"de"};
    ProfileInfo::countryCode = "ru";
    for (const Case& c : cases) {
        StringTable lobby = AcceptableRoom();
        c.change(lobby);
        AddRoom(c.name, lobby, 1, c.open);
        const std::optional<std::string> chosen = Select();
        EXPECT_EQ(chosen, c.chosen ? std::optional<std::string>(c.name) : std::nullopt) << c.name;
        // The count is the one player plus the held places, so "one place left" gives 1 + 8 = 9. A
        // refused room gives 0 and not -1, because the player was in the lobby and the search did
        // run.
        EXPECT_EQ(count, c.chosen ? 1 + lobby.Find("rp")->AsInt() : 0) << c.name;
        // Dropping the clients removes their room, and servicing brings the player's list up to
        // date. Without both steps a room from an earlier case could be chosen in a later one.
        others.clear();
        me.Service();
    }
}

// Three rooms are unreadable in different ways: a missing level, missing team countries, and a map
// id stored as text. One bad room must not end the search, so the good one is still found.
TEST_F(MatchMakerTest, RoomsWithUnreadableParametersAreSkippedWithAnError) {
    StringTable noLevel = AcceptableRoom();
    noLevel.Remove("lv");
    AddRoom("no level", noLevel);
    StringTable noCountries = AcceptableRoom();
    noCountries.Remove("cntr");
    AddRoom("no countries", noCountries);
    StringTable textMap = AcceptableRoom();
    textMap.Set("mp", Value("5"));
    AddRoom("text map", textMap);
    // Three players here against one in each broken room, so a count of 3 confirms which room was
    // measured.
    AddRoom("good", AcceptableRoom(), 3);

    EXPECT_EQ(Select(), "good");
    EXPECT_EQ(count, 3);
    // Compares whole messages. The missing level and the text map log this one, which makes 2; the
    // missing countries are reported with a message of their own, checked below.
    const auto skipped = std::count_if(log.Lines().begin(), log.Lines().end(), [](const auto& line) {
        return line.type == LogType::Error &&
               line.message == "MatchMaker.SelectNewRoom: room has invalid parameters. Skipping.";
    });
    EXPECT_EQ(skipped, 2) << log.Text();
    EXPECT_TRUE(log.Contains(LogType::Error, "'no countries' has no readable team countries")) << log.Text();
}

// Places taken are 4 + 0, 2 + 1 and 3 + 0, so "four" loses and the other two tie at 3.
TEST_F(MatchMakerTest, OfEqualRoomsTheOneWithFewerPlacesTakenWins) {
    GameDataOptions::isBotsEnabled = true;
    GameDataOptions::minBotCount = 2;
    // The fixture starts in team mode, where the state of the teams influences the ranking.
    // Deathmatch leaves the places taken to decide.
    GameData::SetMode(GameData::GameMode::Deathmatch);
    auto deathmatch = [](int reserved) {
        StringTable lobby = AcceptableRoom();
        lobby.Set("gm", Value(std::int32_t{1}));
        lobby.Set("rp", Value(std::int32_t{reserved}));
        return lobby;
    };
    AddRoom("four", deathmatch(0), 4);
    AddRoom("two and a held place", deathmatch(1), 2);
    AddRoom("three", deathmatch(0), 3);
    std::string firstOfTheTied;
    // Reads the winner of the tie from the list itself, so the test does not assume that rooms are
    // listed in the order they were added.
    for (const RoomInfo& room : me.RoomList()) {
        if (firstOfTheTied.empty() && room.Name() != "four")
            firstOfTheTied = room.Name();
    }

    EXPECT_EQ(Select(), firstOfTheTied) << "ties keep the list's order";
    EXPECT_EQ(count, 3) << "players and held places; the minimum of bots is not in the room yet";
}

// In "even" the player's team has 2 against 2, a lag of 0; in "behind" it has 1 against 4, a lag
// of 3. "behind" also has more players, so a ranking by free places would pick the other room. The
// own team comes first in one room and second in the other, so it has to be found by country.
TEST_F(MatchMakerTest, InTeamModeTheRoomWhereThePlayersTeamLagsMostWins) {
    GameData::matchmakerSpecialCountries = {"de"};
    ProfileInfo::countryCode = "de";
    StringTable even = AcceptableRoom();
    even.Set("cntr", Countries({RoomCountryInfo("de", 2), RoomCountryInfo("**", 2)}));
    AddRoom("even", even, 1);
    StringTable behind = AcceptableRoom();
    behind.Set("cntr", Countries({RoomCountryInfo("**", 4), RoomCountryInfo("de", 1)}));
    AddRoom("behind", behind, 3);
    EXPECT_EQ(Select(), "behind");
}

TEST_F(MatchMakerTest, OutsideTheLobbyThePlayerGetsNoRoom) {
    AddRoom("good", AcceptableRoom());
    // The room list may still hold "good" after this, so the refusal must come from the lobby
    // check and not from an empty list.
    ASSERT_TRUE(me.LeaveLobby());
    me.Service();
    EXPECT_EQ(Select(true), std::nullopt);
    EXPECT_EQ(count, -1);
    // Lets a creation request take effect if one was sent; otherwise the check below would pass
    // too early.
    me.Service();
    EXPECT_FALSE(me.InRoom());
}

// An acceptable room is listed and creation is allowed, yet neither is used: without a drawn level
// there is nothing to compare or create. The count is -1, the same answer as outside the lobby.
TEST_F(MatchMakerTest, WithoutALevelToDrawTheChoiceIsAbandonedAndThePlayerGoesBackAsWithNoRoom) {
    AddRoom("good", AcceptableRoom());
    // An empty list offers no rule at all, while the second list has a rule whose only weight is
    // negative.
    for (const char* rules : {"[]", R"([{"battlesLimit": 1000, "normalRoomChance": -1}])"}) {
        // Without clearing, the error of the first round would satisfy the log check of the
        // second.
        log.Clear();
        SetRules(rules);
        EXPECT_EQ(Select(true), std::nullopt) << rules;
        EXPECT_EQ(count, -1) << rules;
        me.Service();
        EXPECT_FALSE(me.InRoom()) << rules;
        EXPECT_TRUE(log.Contains(LogType::Error, "the room choice is abandoned")) << rules << log.Text();
    }
}

TEST_F(MatchMakerTest, WithNoRoomOfTheLevelAClosedRoomIsCreatedForIt) {
    AddRoom("other level", [] {
        StringTable lobby = AcceptableRoom();
        lobby.Set("lv", Value(std::int32_t{1}));
        return lobby;
    }());
    EXPECT_EQ(Select(false), std::nullopt);
    EXPECT_EQ(count, 0);
    me.Service();
    EXPECT_FALSE(me.InRoom()) << "nothing is created unless asked";

    // A created room is not returned as a choice: the result is still empty and the count 0. The
    // caller finds out by being in a room after servicing.
    EXPECT_EQ(Select(true), std::nullopt);
    EXPECT_EQ(count, 0);
    me.Service();
    ASSERT_TRUE(me.InRoom());
    const engine::rooms::Room& room = *me.CurrentRoom();
    EXPECT_FALSE(room.Name().empty());
    // Closed but visible: the room is listed, yet nobody can be matched into it until it is
    // opened.
    EXPECT_FALSE(room.IsOpen());
    EXPECT_TRUE(room.IsVisible());
    EXPECT_EQ(room.MaxPlayers(), 10);
    // The order matters in this comparison as well as the keys. These are the properties other
    // players can judge the room by from the lobby.
    EXPECT_EQ(room.PropertiesListedInLobby(),
              (std::vector<std::string>{"mp", "lv", "gm", "rp", "cntr", "bcn"}));
    const StringTable& p = room.CustomProperties();
    EXPECT_EQ(p.Find("lv")->AsInt(), ownGroup);
    EXPECT_EQ(p.Find("mp")->AsInt(), static_cast<int>(map));
    EXPECT_EQ(p.Find("gm")->AsInt(), static_cast<int>(GameData::GameMode::Team));
    // Two default entries mean that neither team has been given a country yet.
    EXPECT_EQ(*Matchmaking::CountryInfosOf(p),
              (std::vector<RoomCountryInfo>{RoomCountryInfo(), RoomCountryInfo()}));
    // The fallback -9 differs from the expected 0, so a property of another type cannot pass as
    // zero. The fallbacks -1 and true further down serve the same purpose.
    for (const char* zero : {"rp", "bcn", "bc", "stake", "goldLeader"})
        EXPECT_EQ(p.Find(zero)->AsInt(-9), 0) << zero;
    EXPECT_EQ(p.Find("eid")->AsInt(), 1);
    EXPECT_EQ(p.Find("lm")->AsInt(), -1);
    EXPECT_TRUE(p.Find("ct")->IsDouble());
    EXPECT_EQ(p.Find("nbr")->AsDouble(-1), 0.0);
    EXPECT_FALSE(p.Find("awardPermission")->AsBool(true));
}

// Unlike a new choice, this recheck accepts a closed room: "kept" is added with open set to false.
// "full" has 1 + 9 = 10 places taken.
TEST_F(MatchMakerTest, AnEarlierChosenRoomStaysAcceptableWhileItIsOfTheModeAndHasAPlace) {
    AddRoom("kept", AcceptableRoom(), 2, false);
    StringTable full = AcceptableRoom();
    full.Set("rp", Value(std::int32_t{9}));
    AddRoom("full", full);
    StringTable otherMode = AcceptableRoom();
    otherMode.Set("gm", Value(std::int32_t{1}));
    AddRoom("other mode", otherMode);

    EXPECT_EQ(matchMaker.SelectExistingRoom("kept"), "kept") << "closed or not, as long as it is listed";
    EXPECT_EQ(matchMaker.SelectExistingRoom("full"), std::nullopt);
    EXPECT_EQ(matchMaker.SelectExistingRoom("other mode"), std::nullopt);
    EXPECT_EQ(matchMaker.SelectExistingRoom("gone"), std::nullopt);
}

// "full" reaches ten through 2 players and 8 held places. "teams full" has places left by its
// player count, but both of its teams are at five.
TEST_F(MatchMakerTest, AHelpCallsRoomSuitsWhileItIsOpenForThePlayerAndNeitherEmptyNorFull) {
    StringTable joinable = AcceptableRoom();
    joinable.Set("bcn", Value(std::int32_t{3}));
    AddRoom("joinable", joinable, 2);
    StringTable full = AcceptableRoom();
    full.Set("rp", Value(std::int32_t{8}));
    AddRoom("full", full, 2);
    StringTable otherMode = AcceptableRoom();
    otherMode.Set("gm", Value(std::int32_t{1}));
    AddRoom("other mode", otherMode, 2);
    StringTable teamsFull = AcceptableRoom();
    teamsFull.Set("cntr", Countries({RoomCountryInfo("**", 5), RoomCountryInfo("**", 5)}));
    AddRoom("teams full", teamsFull, 2);

    using Matchmaking::HelpCallMatchMaker;
    EXPECT_TRUE(HelpCallMatchMaker::CheckIfSuitableRoom("joinable"));
    for (const char* refused : {"full", "other mode", "teams full", "gone"})
        EXPECT_FALSE(HelpCallMatchMaker::CheckIfSuitableRoom(refused)) << refused;
    // With the flag set the 3 bots join the 2 players, even though the fixture has bots switched
    // off. A room of another mode and an unlisted one both give -1.
    EXPECT_EQ(HelpCallMatchMaker::GetPlayersCount("joinable", true), 5);
    EXPECT_EQ(HelpCallMatchMaker::GetPlayersCount("joinable", false), 2);
    EXPECT_EQ(HelpCallMatchMaker::GetPlayersCount("other mode", true), -1);
    EXPECT_EQ(HelpCallMatchMaker::GetPlayersCount("gone", false), -1);
}

// Inject is not called, so there is no controller to name the player's own platoons. "ours" is
// then judged as by an outsider: 2 players less 1 platoon member leaves 1, below the five of a
// team.
TEST_F(MatchMakerTest, APlatoonFindsItsRoomOnTheMapOrCreatesOneAtItsOwnLevel) {
    Matchmaking::PlatoonMatchMaker platoon;
    platoon.PlatoonThatCreatedThisRoom.emplace(JsonPrefs(R"({"id": 8, "roomLevel": 3})"));
    StringTable elsewhere = AcceptableRoom();
    elsewhere.Set("mp", Value(static_cast<std::int32_t>(otherMap)));
    elsewhere.Set("pl", Value(std::int32_t{8}));
    elsewhere.Set("plc", Value(std::int32_t{0}));
    AddRoom("elsewhere", elsewhere);
    StringTable random = AcceptableRoom();
    AddRoom("random", random);

    // "elsewhere" carries the right platoon but the wrong map, and "random" the right map but no
    // platoon, so neither is taken.
    EXPECT_EQ(platoon.SelectNewRoom(map, false, count, 1), std::nullopt);
    EXPECT_EQ(count, 0);
    StringTable ours = AcceptableRoom();
    ours.Set("pl", Value(std::int32_t{8}));
    ours.Set("plc", Value(std::int32_t{1}));
    ours.Set("bcn", Value(std::int32_t{2}));
    AddRoom("ours", ours, 2);
    EXPECT_EQ(platoon.SelectNewRoom(map, true, count, 1), "ours");
    // 2 players and 2 bots. The room's level is 2 and the platoon's 3, which does not stop the
    // choice, as the level is not compared.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(platoon.SelectExistingRoom("ours"), "ours");
    EXPECT_EQ(platoon.SelectExistingRoom("random"), std::nullopt);

    // Removes "ours" from the list, so the same call now has to fall through to creation.
    others.clear();
    me.Service();
    EXPECT_EQ(platoon.SelectNewRoom(map, true, count, 1), std::nullopt);
    EXPECT_EQ(count, 0);
    me.Service();
    ASSERT_TRUE(me.InRoom());
    const engine::rooms::Room& room = *me.CurrentRoom();
    EXPECT_FALSE(room.IsOpen());
    EXPECT_EQ(room.PropertiesListedInLobby(),
              (std::vector<std::string>{"mp", "lv", "gm", "rp", "cntr", "bcn", "pl", "plc"}));
    EXPECT_EQ(room.CustomProperties().Find("lv")->AsInt(), 3)
        << "the platoon's level, not the group asked for";
    EXPECT_EQ(room.CustomProperties().Find("pl")->AsInt(), 8);
    EXPECT_EQ(room.CustomProperties().Find("plc")->AsInt(-1), 0);

    ASSERT_TRUE(me.LeaveRoom());
    me.Service();
    // Leaving a room does not put the client back in the lobby, so the search is refused before it
    // starts.
    EXPECT_EQ(platoon.SelectNewRoom(map, true, count, 1), std::nullopt);
    EXPECT_EQ(count, -1) << "outside the lobby";
    EXPECT_TRUE(log.Contains(LogType::Error, "SelectNewRoom: not inside lobby, returning"));
}

// Places taken are players, held places and, with bots enabled, the minimum of 2 bots: 3 + 2 + 2 =
// 7. Vehicles add the bots listed in the room instead and stop at 9, one below the maximum: 6 + 1
// + 5 = 12 becomes 9.
TEST(MatchMakerCountsTest, ListedRoomsCountTheirPlayersHeldPlacesAndBots) {
    GameDataOptions::maxPlayers = 10;
    struct Case {
        int players;
        int reserved;
        int bots;
        bool botsEnabled;
        int placesTaken;
        int vehicles;
    };
    const Case cases[] = {
        {3, 0, 0, false, 3, 3}, {3, 2, 4, false, 5, 9}, {3, 2, 4, true, 7, 9},
        {6, 1, 3, true, 9, 9},  {6, 1, 5, false, 7, 9}, {10, 0, 0, false, 10, 9},
    };
    GameDataOptions::minBotCount = 2;
    for (const Case& c : cases) {
        GameDataOptions::isBotsEnabled = c.botsEnabled;
        StringTable lobby;
        lobby.Set("rp", Value(std::int32_t{c.reserved}));
        lobby.Set("bcn", Value(std::int32_t{c.bots}));
        const RoomInfo room("r", c.players, 10, true, true, lobby);
        EXPECT_EQ(MatchMaker::TotalPlacesBusyInRoom(room), c.placesTaken) << c.players << "/" << c.reserved;
        EXPECT_EQ(MatchMaker::TrimmedVehicleCountInRoom(room), c.vehicles) << c.players << "/" << c.reserved;
    }
    // A room without properties counts its players alone. The last case above left bots disabled,
    // so no minimum is added.
    EXPECT_EQ(MatchMaker::TotalPlacesBusyInRoom(RoomInfo("bare", 4, 10, true, true, {})), 4);
}

// A team has five places here. A regular country looks at the "**" team and "de" at its own; a
// team without a country is open to either while it has a place.
TEST(MatchMakerCountsTest, ARoomIsOpenForThePlayerWhileATeamOfItsCountryHasAPlace) {
    GameDataOptions::maxPlayers = 10;
    GameData::matchmakerSpecialCountries = {"de"};
    struct Case {
        GameData::GameMode roomMode;
        const char* country;
        std::vector<RoomCountryInfo> teams;
        bool open;
    };
    using enum GameData::GameMode;
    const Case cases[] = {
        {Deathmatch, "ru", {}, true},
        {Team, "ru", {RoomCountryInfo(), RoomCountryInfo()}, true},
        {Team, "ru", {RoomCountryInfo("**", 4), RoomCountryInfo("de", 0)}, true},
        {Team, "ru", {RoomCountryInfo("**", 5), RoomCountryInfo("de", 0)}, false},
        {Team, "de", {RoomCountryInfo("**", 0), RoomCountryInfo("de", 4)}, true},
        {Team, "DE", {RoomCountryInfo("**", 0), RoomCountryInfo("DE", 4)}, true},
        {Team, "de", {RoomCountryInfo("**", 0), RoomCountryInfo("de", 5)}, false},
        {Team, "de", {RoomCountryInfo("**", 0), RoomCountryInfo("", 5)}, false},
    };
    PlayTeamBattles();
    for (const Case& c : cases) {
        ProfileInfo::countryCode = c.country;
        StringTable lobby;
        lobby.Set("gm", Value(static_cast<std::int32_t>(c.roomMode)));
        // The deathmatch case leaves "cntr" out altogether, so it also shows that such a room
        // needs no team countries.
        if (!c.teams.empty())
            lobby.Set("cntr", Countries(c.teams));
        EXPECT_EQ(MatchMaker::RoomIsOpenForMe(RoomInfo("r", 1, 10, true, true, lobby)), c.open)
            << c.country << " " << c.teams.size();
    }
}

// A team counts as empty when it has no country, not when it has no players: "de" with 0 players
// is formed, while a default entry is not. A list that is too short also counts as having an empty
// team.
TEST(MatchMakerCountsTest, ATeamCountryArrayNeedsBothTeams) {
    engine::testing::LogCapture log;
    EXPECT_FALSE(MatchMaker::CheckRoomCountryInfoArray(nullptr));
    EXPECT_TRUE(log.Contains(LogType::Error, "RoomCountryInfo[] is NULL"));
    const std::vector<RoomCountryInfo> one{RoomCountryInfo("**", 1)};
    EXPECT_FALSE(MatchMaker::CheckRoomCountryInfoArray(&one));
    EXPECT_TRUE(log.Contains(LogType::Error, "Incorrect RoomCountryInfo[] length"));
    EXPECT_TRUE(MatchMaker::EmptyTeamsPresent(&one));
    const std::vector<RoomCountryInfo> formed{RoomCountryInfo("**", 1), RoomCountryInfo("de", 0)};
    EXPECT_FALSE(MatchMaker::EmptyTeamsPresent(&formed));
    const std::vector<RoomCountryInfo> shared{RoomCountryInfo("**", 1), RoomCountryInfo()};
    EXPECT_TRUE(MatchMaker::EmptyTeamsPresent(&shared));
}

}  // namespace
