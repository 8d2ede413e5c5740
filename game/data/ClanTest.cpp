/*
 * Checks that a clan is read from JSON field by field, and that the player's rank affects neither
 * equality nor the hash.
 */
#include "game/data/Clan.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/json/JsonPrefs.h"

namespace {

using HV::Models::Clan;
using HV::Models::League;

TEST(ClanTest, ReadsEveryFieldAndTheRankByNameOrNumber) {
    Clan clan =
        Clan::Create(JsonPrefs(R"({"id": 4, "name": "Harbour", "slogan": "Ahoy", "place": 2, "score": 900,
        "membersCount": 12, "image": "anchor", "league": 2, "lastLeague": 1, "rank": "commander"})"));
    EXPECT_EQ(clan.id, 4);
    EXPECT_EQ(clan.name, "Harbour");
    EXPECT_EQ(clan.slogan, "Ahoy");
    EXPECT_EQ(clan.place, 2);
    EXPECT_EQ(clan.score, 900);
    EXPECT_EQ(clan.membersCount, 12);
    EXPECT_EQ(clan.image, "anchor");
    EXPECT_EQ(clan.league, League::Silver);
    EXPECT_EQ(clan.lastLeague, League::Bronze);
    EXPECT_EQ(clan.playerRank, Clan::Rank::Commander);

    struct Case {
        const char* json;
        Clan::Rank rank;
    };
    // A rank may also be a number written as text, so "2" is Fighter. An unknown or absent rank
    // becomes None, and a null name reads as an empty string just like a missing one.
    for (Case c :
         {Case{R"({"rank": "2"})", Clan::Rank::Fighter}, Case{R"({"rank": "admiral"})", Clan::Rank::None},
          Case{R"({"name": null})", Clan::Rank::None}}) {
        Clan read = Clan::Create(JsonPrefs(c.json));
        EXPECT_EQ(read.playerRank, c.rank) << c.json;
        EXPECT_EQ(read.name, "") << c.json;
    }
}

// A copy is changed in one field at a time, so each result depends on that field alone.
TEST(ClanTest, EqualityIgnoresOnlyTheRank) {
    Clan base = Clan::Create(JsonPrefs(R"({"id": 4, "name": "Harbour", "rank": "Fighter"})"));
    Clan promoted = base;
    promoted.playerRank = Clan::Rank::Commander;
    EXPECT_EQ(base, promoted);
    EXPECT_EQ(base.GetHashCode(), promoted.GetHashCode());
    Clan renamed = base;
    // Only the first letter's case differs, so names are compared exactly.
    renamed.name = "harbour";
    EXPECT_NE(base, renamed);
    EXPECT_NE(base.GetHashCode(), renamed.GetHashCode());
    Clan relegated = base;
    relegated.lastLeague = League::Gold;
    EXPECT_NE(base, relegated);
}

}  // namespace
