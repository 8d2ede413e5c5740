#include "tools/gameserver/BattleStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gameserver {
namespace {

using Json = BattleStore::Json;

std::string Record(int eventId, const char* path, Json fields = Json::object()) {
    fields["path"] = path;
    fields["eventId"] = eventId;
    return fields.dump();
}

class BattleStoreTest : public ::testing::Test {
protected:
    BattleStore store;
    std::string error;
    std::int64_t id = 0;

    void SetUp() override { id = store.Start(R"({"room":{"name":"R"}})", error).value_or(0); }
    std::size_t Stored() const { return store.Battles().back().records.size(); }
};

TEST_F(BattleStoreTest, NumbersBattlesFromOneAndRefusesAStartThatIsNotAnObject) {
    EXPECT_EQ(id, 1);
    EXPECT_EQ(store.Start("{}", error), 2);
    EXPECT_FALSE(store.Start("[1]", error));
    EXPECT_FALSE(store.Start("{", error));
    EXPECT_EQ(store.Battles().size(), 2u);
}

TEST_F(BattleStoreTest, RefusedBatchesStoreNothing) {
    ASSERT_TRUE(store.Events(id, {Record(0, "/battle/begin")}, error));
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
        EXPECT_FALSE(store.Events(c.battle, c.records, error)) << c.name;
        EXPECT_EQ(Stored(), 1u) << c.name;
    }
}

TEST_F(BattleStoreTest, ARecordSentAgainIsTakenOnceAndTheEndIsAnsweredWithTheResult) {
    const std::string kill = Record(0, "/battle/kill");
    ASSERT_TRUE(store.Events(id, {kill}, error));
    const std::string end =
        Record(1, "/battle/end", {{"place", 2}, {"isProperBattleEnd", 1}, {"stats", {{"shoots", 9}}}});
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<Json> reply = store.Events(id, {kill, end}, error);
        ASSERT_TRUE(reply) << error;
        EXPECT_EQ((*reply)["result"]["place"], 2);
        EXPECT_EQ((*reply)["result"]["isProperBattleEnd"], true);
        EXPECT_EQ((*reply)["stats"]["frags"], 1);
        EXPECT_EQ((*reply)["stats"]["shoots"], 9);
    }
    EXPECT_EQ(Stored(), 2u);
    EXPECT_TRUE(store.Battles().back().ended);
    EXPECT_FALSE(store.Events(id, {Record(2, "/battle/kill")}, error)) << "an ended battle takes no more";
    EXPECT_FALSE(store.Events(id, {Record(0, "/battle/death")}, error)) << "a stored number keeps its record";
}

}  // namespace
}  // namespace gameserver
