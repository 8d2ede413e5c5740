/*
 * Runs a BattleStore on an in-memory database and checks what it takes, refuses, pays and drops.
 * The fixture starts one battle for "dev-a" before each of its tests; a test then sends batches of
 * serialized records through Events and reads the outcome from the reply, from `error` or back
 * from Battles(). Records carry consecutive numbers from 0, so what a test has stored decides
 * which number the battle takes next. The income options are tested apart, without a store.
 */
#include "tools/gameserver/BattleStore.h"

#include "tools/gameserver/Database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gameserver {
namespace {

using Json = BattleStore::Json;

// `fields` is taken by value, so the caller's object stays as it was; a "path" or "eventId"
// already in it is overwritten.
std::string Record(int eventId, const char* path, Json fields = Json::object()) {
    fields["path"] = path;
    fields["eventId"] = eventId;
    return fields.dump();
}

class BattleStoreTest : public ::testing::Test {
protected:
    // The database must stay declared before the store: members are built in declaration order,
    // and the store's initializer uses it.
    Database database;
    BattleStore store{database};
    std::string error;
    std::int64_t id = 0;

    void SetUp() override {
        // Open must come before Prepare, and && skips Prepare when opening fails. A failed ASSERT
        // here also keeps the test body from running.
        ASSERT_TRUE(database.Open(":memory:", std::size_t{1} << 30, error) && store.Prepare(error)) << error;
        // A refused start leaves the id at 0, which no started battle has here, as the first test
        // expects numbering from 1.
        id = store.Start("dev-a", R"({"room":{"name":"R"}})", error).value_or(0);
    }
    // Gives 0 both for a battle without records and for one the store does not list.
    std::size_t Stored(std::int64_t battle) const {
        for (const StoredBattle& b : store.Battles())
            if (b.battleId == battle)
                return b.records.size();
        return 0;
    }
    std::size_t Stored() const { return Stored(id); }
    // Sends as the device that owns the fixture's battle, leaving the VIP flag and the credit at
    // their defaults; tests that need either call the store directly.
    std::optional<Json> Events(std::int64_t battle, const std::vector<std::string>& records) {
        return store.Events("dev-a", battle, records, error);
    }
};

TEST_F(BattleStoreTest, NumbersBattlesFromOneAndRefusesAStartThatIsNotAnObject) {
    EXPECT_EQ(id, 1);
    EXPECT_EQ(store.Start("dev-a", "{}", error), 2);
    EXPECT_FALSE(store.Start("dev-a", "[1]", error));
    EXPECT_FALSE(store.Start("dev-a", "{", error));
    // The fixture's battle and the "{}" one; the two refused starts left nothing behind.
    EXPECT_EQ(store.Battles().size(), 2u);
}

TEST_F(BattleStoreTest, RefusedBatchesStoreNothing) {
    // With number 0 stored, the battle takes 1 next. The cases below are judged against that
    // state, so it must not change between them.
    ASSERT_TRUE(Events(id, {Record(0, "/battle/begin")}));
    // Where a batch opens with a valid record 1, as in "a gap" (1, then 3), the unchanged count
    // also shows that a batch is stored whole or not at all.
    const struct {
        const char* name;
        std::int64_t battle;
        std::vector<std::string> records;
    } cases[] = {
        {"a gap", id, {Record(1, "/battle/kill"), Record(3, "/battle/kill")}},
        {"a number from the start again", id, {Record(0, "/battle/kill")}},
        {"a negative number", id, {Record(-1, "/battle/kill")}},
        {"an unknown path", id, {Record(1, "/battle/cheat")}},
        {"no number", id, {R"({"path":"/battle/kill"})"}},
        {"not JSON", id, {Record(1, "/battle/kill"), "{"}},
        {"no records", id, {}},
        {"an unknown battle", id + 5, {Record(1, "/battle/kill")}},
        {"a record too long",
         id,
         {Record(1, "/battle/kill", {{"pad", std::string(BattleStore::recordBytes, 'x')}})}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Events(c.battle, c.records)) << c.name;
        // Counts the fixture's battle, also in the case that addresses another one.
        EXPECT_EQ(Stored(), 1u) << c.name;
    }
}

TEST_F(BattleStoreTest, ARecordSentAgainIsTakenOnceAndTheEndIsAnsweredWithTheResult) {
    // A battle may open with a kill; no "/battle/begin" has to come first.
    const std::string kill = Record(0, "/battle/kill");
    ASSERT_TRUE(Events(id, {kill}));
    const std::string end =
        Record(1, "/battle/end", {{"place", 2}, {"isProperBattleEnd", 1}, {"stats", {{"shoots", 9}}}});
    // The first pass mixes a stored record with a new one, the second sends two stored ones. Both
    // must get the same answer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<Json> reply = Events(id, {kill, end});
        ASSERT_TRUE(reply) << error;
        EXPECT_EQ((*reply)["result"]["place"], 2);
        // Sent as 1 but expected as a boolean: the JSON library does not count the number 1 equal
        // to true, so the store has to convert it.
        EXPECT_EQ((*reply)["result"]["isProperBattleEnd"], true);
        // The kill was sent three times in all, yet counts once. The frags come from the kill
        // records, the shoots from the end's own stats.
        EXPECT_EQ((*reply)["stats"]["frags"], 1);
        EXPECT_EQ((*reply)["stats"]["shoots"], 9);
    }
    EXPECT_EQ(Stored(), 2u);
    EXPECT_TRUE(store.Battles().back().ended);
    // Number 2 would be next in order, so the end alone is what rules it out.
    EXPECT_FALSE(Events(id, {Record(2, "/battle/kill")})) << "an ended battle takes no more";
    EXPECT_FALSE(Events(id, {Record(0, "/battle/death")})) << "a stored number keeps its record";
}

// Two kills and 1,000 damage, at the default rates: 150 and 0.5 silver, 40 and 0.1 experience; a VIP earns
// half again; the first place of a full-time battle with enough players is awarded 500 silver.
TEST_F(BattleStoreTest, TheEndIsPaidOnceFromTheKillsTakenAndTheBoundedDamage) {
    ASSERT_TRUE(
        Events(id, {Record(0, "/battle/kill"), Record(1, "/battle/kill"), Record(2, "/battle/death")}));
    const std::string end = Record(3, "/battle/end",
                                   {{"place", 1},
                                    {"isProperBattleEnd", 1},
                                    {"isEnoughPlayers", true},
                                    {"stats", {{"givenDamage", 1000}}}});
    int credits = 0;
    Json paid;
    // Stands in for the payout: it counts its calls and keeps the result it was given. Returning
    // true lets the end be stored.
    const BattleStore::Credit credit = [&](const Json& result, std::string&) {
        ++credits;
        paid = result;
        return true;
    };
    // The second pass sends the same end without VIP. Its reply must still show the VIP state and
    // sums of the first, so they are not worked out anew from the later call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<Json> reply = store.Events("dev-a", id, {end}, error, /*asVip=*/attempt == 0, credit);
        ASSERT_TRUE(reply) << error;
        // 2 kills x 150 + 1,000 damage x 0.5 = 800, and half again makes 1,200. Experience is 2 x
        // 40 + 1,000 x 0.1 = 180, for a VIP 270. The death adds nothing.
        EXPECT_EQ((*reply)["stats"]["silverBase"], 800);
        EXPECT_EQ((*reply)["stats"]["silverVIP"], 1200);
        EXPECT_EQ((*reply)["stats"]["experienceBase"], 180);
        EXPECT_EQ((*reply)["stats"]["experienceVIP"], 270);
        EXPECT_EQ((*reply)["stats"]["isBattleAsVip"], true) << "the state as the battle ended";
        EXPECT_EQ((*reply)["result"]["award"], (Json{{"currency", "Silver"}, {"value", 500}}));
    }
    EXPECT_EQ(credits, 1) << "an end sent again is not paid again";
    // 1,200 VIP silver plus the award of 500; the award itself is not raised by the VIP ratio.
    EXPECT_EQ(BattleStore::Silver(paid), 1700);
    EXPECT_EQ(BattleStore::Experience(paid), 270);

    // None of these battles has a kill, so the sums come from damage and place alone. 10,000
    // silver at 0.5 and 2,000 experience at 0.1 both mean that damage counts up to 20,000.
    const struct {
        const char* name;
        Json end;
        std::int64_t silver;
        std::int64_t experience;
    } cases[] = {
        {"damage past the bound", {{"place", 4}, {"stats", {{"givenDamage", 1000000000}}}}, 10000, 2000},
        {"negative damage",
         {{"place", 2}, {"isProperBattleEnd", 1}, {"stats", {{"givenDamage", -50}}}},
         0,
         0},
        {"a place without enough players",
         {{"place", 2}, {"isProperBattleEnd", 1}, {"isEnoughPlayers", false}},
         0,
         0},
        {"second place", {{"place", 2}, {"isProperBattleEnd", 1}, {"isEnoughPlayers", true}}, 300, 0},
    };
    for (const auto& c : cases) {
        // A battle that has ended takes no further records, so each case starts its own, and its
        // end is record 0.
        const std::int64_t battle = store.Start("dev-a", "{}", error).value_or(0);
        Json record = c.end;
        record["path"] = "/battle/end";
        record["eventId"] = 0;
        std::optional<Json> reply = store.Events("dev-a", battle, {record.dump()}, error, false, credit);
        ASSERT_TRUE(reply) << c.name << ": " << error;
        // Silver and Experience read the reply here and the credited result above; both carry the
        // sums in the same form.
        EXPECT_EQ(BattleStore::Silver(*reply), c.silver) << c.name;
        EXPECT_EQ(BattleStore::Experience(*reply), c.experience) << c.name;
    }
}

TEST_F(BattleStoreTest, ACreditThatFailsLeavesTheBattleOpenAndItsEndUnstored) {
    const std::string end = Record(0, "/battle/end", {{"place", 1}});
    // The reason written here must come back to the caller as `error`.
    const BattleStore::Credit failing = [](const Json&, std::string& reason) {
        reason = "the profile is full";
        return false;
    };
    EXPECT_FALSE(store.Events("dev-a", id, {end}, error, false, failing));
    EXPECT_EQ(error, "the profile is full");
    EXPECT_EQ(Stored(), 0u);
    EXPECT_FALSE(store.Battles().back().ended);
    // This resend passes no credit, so nothing can refuse it, and number 0 is still free because
    // the failed attempt stored nothing.
    EXPECT_TRUE(Events(id, {end})) << "the end is taken when sent again";
}

TEST(BattleIncomeTest, TheOptionsSetTheRatesAndAnyOtherValueKeepsItsDefault) {
    // Covers a negative rate, a text in place of a number and a list with a fraction, beside three
    // values that are taken. One bad value does not spoil its neighbours.
    const BattleIncome income = BattleIncome::From(Json::parse(
        R"({"BattleIncome":{"silverPerKill":200,"silverPerDamage":-1,"experiencePerKill":"many",
            "vipRatio":2,"placeAwards":[900,1.5],"maxDamage":5000}})"));
    EXPECT_EQ(income.silverPerKill, 200);
    // Compared with a default-built BattleIncome instead of a literal, so the test holds when a
    // default is changed.
    EXPECT_EQ(income.silverPerDamage, BattleIncome{}.silverPerDamage);
    EXPECT_EQ(income.experiencePerKill, BattleIncome{}.experiencePerKill);
    EXPECT_EQ(income.vipRatio, 2);
    // The list is refused as a whole: its valid 900 is not taken either.
    EXPECT_EQ(income.placeAwards, BattleIncome{}.placeAwards) << "a list with a fraction is not taken";
    EXPECT_EQ(income.maxDamage, 5000);
    EXPECT_EQ(BattleIncome::From(Json::parse("{}")).placeAwards, BattleIncome{}.placeAwards);
}

TEST_F(BattleStoreTest, ABattleTakesRecordsAndItsEndFromTheDeviceThatStartedItAlone) {
    ASSERT_TRUE(Events(id, {Record(0, "/battle/begin")})) << error;
    const std::string end = Record(1, "/battle/end", {{"place", 1}});
    EXPECT_FALSE(store.Events("dev-b", id, {end}, error)) << "another player cannot end it";
    // From the owner this resend of a stored record would be answered, so the refusal rests on the
    // device alone.
    EXPECT_FALSE(store.Events("dev-b", id, {Record(0, "/battle/begin")}, error))
        << "nor read back its records";
    EXPECT_EQ(error, "no battle " + std::to_string(id) + " of the device");
    EXPECT_EQ(Stored(), 1u);
    EXPECT_FALSE(store.Battles().front().ended);
    // The owner's end is still taken, under the same number the other device tried to use.
    EXPECT_TRUE(Events(id, {end})) << error;
    EXPECT_EQ(store.Battles().front().device, "dev-a");
}

TEST_F(BattleStoreTest, ADeviceThatStartsManyBattlesLosesOnlyItsOwnOldest) {
    std::vector<std::int64_t> others;
    // The count must exceed BattleStore::battlesPerPlayer, or no battle of "dev-b" would be
    // dropped and the checks below would fail.
    for (std::size_t i = 0; i < 256; ++i)
        others.push_back(store.Start("dev-b", "{}", error).value_or(0));
    // This battle is older than all 256 others, so a limit over all players together would have
    // dropped it first.
    EXPECT_TRUE(Events(id, {Record(0, "/battle/begin")})) << "the first player's battle is kept: " << error;
    std::size_t ofB = 0;
    for (const StoredBattle& battle : store.Battles())
        ofB += battle.device == "dev-b" ? 1 : 0;
    EXPECT_EQ(ofB, BattleStore::battlesPerPlayer);
    // The same record goes to the oldest and the newest battle of "dev-b"; they differ only in
    // whether the store still keeps them.
    EXPECT_FALSE(store.Events("dev-b", others.front(), {Record(0, "/battle/begin")}, error));
    EXPECT_TRUE(store.Events("dev-b", others.back(), {Record(0, "/battle/begin")}, error)) << error;
}

TEST_F(BattleStoreTest, StartsRecordsAndBattlesAreBoundInBytes) {
    // The padding alone fills the limit, and the 10 bytes of JSON around it push the text past.
    const std::string padded = R"({"pad":")" + std::string(BattleStore::startBytes, 'x') + R"("})";
    EXPECT_FALSE(store.Start("dev-a", padded, error));
    EXPECT_FALSE(store.Start("dev-a", R"({"a":)" + std::string(1000, '[') + "}", error)) << "nested too deep";

    // The 100 bytes left free hold the path, the number and the punctuation, so no single record
    // is too long and only the battle's total can refuse it.
    const std::string pad(BattleStore::recordBytes - 100, 'p');
    std::size_t taken = 0;
    std::vector<std::string> batch;
    // Two more than the whole pads that fit, so the batch is past the limit by its padding alone,
    // whatever else the store counts.
    for (std::size_t i = 0; i < BattleStore::battleBytes / pad.size() + 2; ++i)
        batch.push_back(Record(static_cast<int>(i), "/battle/kill", {{"pad", pad}}));
    EXPECT_FALSE(Events(id, batch)) << "one batch past the battle's bytes";
    EXPECT_EQ(Stored(), 0u);
    // One at a time, the same records are taken until the total is reached; the refused batch left
    // number 0 free.
    for (const std::string& record : batch) {
        if (!Events(id, {record}))
            break;
        ++taken;
    }
    EXPECT_GE(taken, BattleStore::battleBytes / BattleStore::recordBytes - 1);
    // Counts the padding alone, which is less than the records' full length, so the bound holds
    // whether or not the store counts the rest.
    EXPECT_LE(taken * pad.size(), BattleStore::battleBytes);
    EXPECT_NE(error.find("bytes"), std::string::npos) << error;
}

}  // namespace
}  // namespace gameserver
