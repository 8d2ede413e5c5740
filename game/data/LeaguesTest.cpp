/*
 * Tests how league options are parsed and when a player or clan award is available. Each test
 * feeds JSON text through the fixture's Load, sets leagues or a clan on ProfileInfo, and then
 * queries the Leagues functions. Options, profile and game data are shared between tests, so the
 * fixture resets the profile and game data on both sides of a test and empties the leagues at its
 * end.
 */
#include "game/data/Leagues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/Clan.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using HV::Models::Clan;
using HV::Models::League;
namespace Leagues = HV::Models::Leagues;

class LeaguesTest : public ::testing::Test {
protected:
    // As a member it is built before the constructor body creates a GameObject, and it outlives
    // the destructor body.
    engine::testing::TestEngine frames;

    LeaguesTest() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    }
    ~LeaguesTest() override {
        // An empty object clears the flag and both lists; a null section would leave this test's
        // leagues for the next one.
        Load("{}");
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }

    // A parse failure leaves only this helper, before Leagues::Load is called; the calling test
    // goes on with the failure recorded.
    static void Load(const char* json) {
        core::JsonNode section;
        std::string error;
        ASSERT_TRUE(core::ParseJson(json, section, error)) << error;
        Leagues::Load(&section);
    }
    // Puts the player in a clan with the given leagues and rank; the id is the same each time.
    static void SetClan(League league, League lastLeague, Clan::Rank rank) {
        Clan clan;
        clan.id = 7;
        clan.league = league;
        clan.lastLeague = lastLeague;
        clan.playerRank = rank;
        // A clan equal but for the rank is not taken again.
        ProfileInfo::SetClan(std::nullopt);
        ProfileInfo::SetClan(clan);
    }
};

TEST_F(LeaguesTest, NoSectionMeansNoLeaguesAndNoAward) {
    // Loaded first so that the empty section has a flag and a list to remove.
    Load(R"({"isEnabled": true, "playerLeagues": [{"league": "Silver", "award": {"value": 5}}]})");
    Load("{}");
    EXPECT_FALSE(Leagues::Enabled());
    EXPECT_FALSE(Leagues::PlayerLeagues());
    EXPECT_FALSE(Leagues::ClanLeagues());
    // Bronze to Silver is a promotion that would earn the 5 if the first list had survived.
    ProfileInfo::SetLastLeague(League::Bronze);
    ProfileInfo::SetLeague(League::Silver);
    EXPECT_FALSE(Leagues::AnyLeagueAwardAvailable());

    // Null is no document at all: what was read stays.
    Load(R"({"isEnabled": true})");
    Leagues::Load(nullptr);
    EXPECT_TRUE(Leagues::Enabled());
}

TEST_F(LeaguesTest, LeagueNamesInAnyCaseOrNumbers) {
    struct Case {
        const char* value;
        League league;
    };
    // Each value is raw JSON, so the quotes inside the literal matter: 3 is a number and "3" a
    // string. An unknown name and null both fall back to None.
    for (Case c :
         {Case{R"("gold")", League::Gold}, Case{R"("GOLD")", League::Gold}, Case{"3", League::Gold},
          Case{R"("3")", League::Gold}, Case{R"("platinum")", League::None}, Case{"null", League::None}}) {
        core::JsonNode model;
        std::string error;
        ASSERT_TRUE(core::ParseJson(std::string(R"({"league": )") + c.value + "}", model, error));
        EXPECT_EQ(Leagues::LeagueModel::Create(&model)->league, c.league) << c.value;
    }
    EXPECT_FALSE(Leagues::LeagueModel::Create(nullptr));
}

TEST_F(LeaguesTest, ListsKeepOnlyObjectsAndAListWithoutOneIsNone) {
    // The number 5 is dropped and the Bronze object kept, while the clan list holds no object at
    // all and so becomes none.
    Load(R"({"isEnabled": true, "playerLeagues": [5, {"league": "Bronze"}], "clanLeagues": [1, "gold"]})");
    EXPECT_TRUE(Leagues::Enabled());
    ASSERT_TRUE(Leagues::PlayerLeagues());
    ASSERT_EQ(Leagues::PlayerLeagues()->size(), 1u);
    const Leagues::LeagueModel& bronze = Leagues::PlayerLeagues()->front();
    EXPECT_EQ(bronze.league, League::Bronze);
    EXPECT_EQ(bronze.minExperience, 0u);
    EXPECT_EQ(bronze.maxExperience, 0u);
    EXPECT_FALSE(bronze.award);
    EXPECT_FALSE(Leagues::ClanLeagues());

    // Text that is no boolean reads as false, and an object where an array is expected gives no
    // list, even though the previous load had filled one.
    Load(R"({"isEnabled": "perhaps", "playerLeagues": {"league": "Gold"}})");
    EXPECT_FALSE(Leagues::Enabled());
    EXPECT_FALSE(Leagues::PlayerLeagues());
}

TEST_F(LeaguesTest, ReadsRangesAndAwardsWithTheirDefaults) {
    // 4294967296 is 2 to the power 32, one more than 32 bits can hold, so it shows that the range
    // is read as 64 bits. The later entries each leave out or spoil some field to bring out its
    // default.
    Load(R"({"playerLeagues": [
        {"league": "Gold", "minExperience": 50000, "maxExperience": 4294967296,
         "award": {"currency": "gold", "value": 50}},
        {"league": "Silver", "award": {"value": 7}},
        {"league": "Bronze", "award": {"currency": 1}},
        {"league": "None", "award": "lots", "minExperience": "many"}]})");
    ASSERT_TRUE(Leagues::PlayerLeagues());
    const auto& models = *Leagues::PlayerLeagues();
    ASSERT_EQ(models.size(), 4u);
    EXPECT_EQ(models[0].minExperience, 50000u);
    EXPECT_EQ(models[0].maxExperience, 4294967296u);
    EXPECT_EQ(models[0].award, ProfileInfo::Price::Gold(50));
    // Without a currency the award is in silver.
    EXPECT_EQ(models[1].award, ProfileInfo::Price::Silver(7));
    // A missing value makes an award of 0, which is still present here, though the availability
    // checks would refuse it.
    EXPECT_EQ(models[2].award, ProfileInfo::Price::Gold(0));
    EXPECT_FALSE(models[3].award);
    EXPECT_EQ(models[3].minExperience, 0u);
    // The whole text is compared, so the order of the keys and the spelling of the names are fixed
    // too.
    EXPECT_EQ(models[0].ToString(), R"({"league":"Gold","minExperience":50000,"maxExperience":4294967296,)"
                                    R"("award":{"value":50,"currency":"Gold"}})");
}

TEST_F(LeaguesTest, PlayerAwardAfterAPromotionWhenItIsWorthSomething) {
    struct Case {
        const char* award;
        League last;
        League current;
        bool available;
    };
    // In turn: a paid promotion, a promotion worth 0, no change of league, and a fall from Gold to
    // Silver.
    for (Case c : {Case{R"({"value": 500, "currency": "Silver"})", League::Bronze, League::Silver, true},
                   Case{R"({"value": 0, "currency": "Silver"})", League::Bronze, League::Silver, false},
                   Case{R"({"value": 500, "currency": "Silver"})", League::Silver, League::Silver, false},
                   Case{R"({"value": 500, "currency": "Silver"})", League::Gold, League::Silver, false}}) {
        // The temporary string lives until the full statement ends, so the pointer from c_str() is
        // valid throughout Load.
        Load((std::string(R"({"isEnabled": true, "playerLeagues": [{"league": "Silver", "award": )") +
              c.award + "}]}")
                 .c_str());
        ProfileInfo::SetLastLeague(c.last);
        ProfileInfo::SetLeague(c.current);
        EXPECT_EQ(Leagues::PlayerLeagueAwardAvailable(), c.available) << c.award;
        // No clan is set in this test, so the combined answer must equal the player's own.
        EXPECT_EQ(Leagues::AnyLeagueAwardAvailable(), c.available) << c.award;
    }
}

TEST_F(LeaguesTest, OnlyTheCommanderTakesTheClanAwardAndAMemberNeverAPlayerOne) {
    Load(R"({"isEnabled": true,
        "playerLeagues": [{"league": "Silver", "award": {"value": 500}}],
        "clanLeagues": [{"league": "Gold", "award": {"value": 150, "currency": "Gold"}}]})");
    // The player's own promotion stays in place throughout, so inside a clan only the membership
    // can withhold the award.
    ProfileInfo::SetLastLeague(League::Bronze);
    ProfileInfo::SetLeague(League::Silver);
    EXPECT_EQ(Leagues::CurrentPlayerOrClanLeague(), League::Silver);

    struct Case {
        League league;
        League lastLeague;
        Clan::Rank rank;
        bool clanAward;
    };
    // The last case is a real promotion seen by the commander, but the clan list has no Silver
    // entry, so nothing can be paid.
    for (Case c : {Case{League::Gold, League::Silver, Clan::Rank::Commander, true},
                   Case{League::Gold, League::Silver, Clan::Rank::Fighter, false},
                   Case{League::Gold, League::Gold, Clan::Rank::Commander, false},
                   Case{League::Silver, League::Bronze, Clan::Rank::Commander, false}}) {
        SetClan(c.league, c.lastLeague, c.rank);
        EXPECT_FALSE(Leagues::PlayerLeagueAwardAvailable());
        EXPECT_EQ(Leagues::ClanLeagueAwardAvailable(), c.clanAward) << static_cast<int>(c.rank);
        EXPECT_EQ(Leagues::AnyLeagueAwardAvailable(), c.clanAward);
        EXPECT_EQ(Leagues::CurrentPlayerOrClanLeague(), c.league);
    }
    // Leaving the clan is the only change, and it brings the player's award back.
    ProfileInfo::SetClan(std::nullopt);
    EXPECT_TRUE(Leagues::PlayerLeagueAwardAvailable());
    EXPECT_FALSE(Leagues::ClanLeagueAwardAvailable());
}

}  // namespace
