/*
 * Checks how open quests written to the stored settings turn into failure reports on a later sync.
 * The tests save or sync one quest set, sync another, then read the reports back from the service
 * record and the stored list from the preferences. The fixture empties both before each test,
 * because stored quests and recorded calls would otherwise leak from one test into the next.
 */
#include "game/quests/AnalyticsData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/MobileAnalytics.h"
#include "engine/sdk/ServiceRecord.h"
#include "engine/testing/TestEngine.h"
#include "game/data/ProfileInfo.h"
#include "game/quests/Quest.h"
#include "game/services/AnalyticsObjects.h"
#include "game/services/AppMetricaWrapper.h"

namespace {

using engine::sdk::ServiceRecord;
using HV::Models::Quest;
using HV::Models::QuestsModel;

// Progress and SlotId keep their defaults, so a quest's position comes only from its place in the
// vector given to Set.
Quest Task(Quest::QuestAction action, int32_t amount, int64_t expiry, bool rewarded = false) {
    Quest quest;
    quest.Action = action;
    quest.Amount = amount;
    quest.ExpirationTime = expiry;
    quest.IsRewardReceived = rewarded;
    return quest;
}

QuestsModel Set(int64_t expiry, std::vector<Quest> quests, bool rewarded = false) {
    QuestsModel model;
    model.ExpirationTime = expiry;
    model.IsRewardReceived = rewarded;
    model.Quests = std::move(quests);
    return model;
}

class AnalyticsDataTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;

    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        engine::GameObject::Create("[devtodev]")->AddComponent<DevToDevWrapper>();
        // Failed() expects this level in the label of each event, so the two must change together.
        ProfileInfo::level = 4;
        // Cleared last, so that nothing recorded while the objects above are created can count as
        // a report.
        ServiceRecord::Current().Clear();
    }

    // The failures reported to the game analytics, by their action text.
    static std::vector<std::string> Failed() {
        std::vector<std::string> actions;
        for (const auto& call : ServiceRecord::Current().Calls("game-analytics", "CustomEvent")) {
            const auto& p = call.parameters["parameters"];
            // The trailing space belongs to the expected category. Checking category and label
            // here covers them in each test that compares only action texts.
            EXPECT_EQ(p["eventCategory"], "Quest ");
            EXPECT_EQ(p["eventLabel"], "Player Level 4");
            actions.push_back(p["eventAction"].get<std::string>());
        }
        return actions;
    }
};

TEST_F(AnalyticsDataTest, TheStoredListKeepsPositionsOfOpenQuestsAndTheSetLast) {
    // Syncing without a set must not leave even an empty list behind.
    AnalyticsData::QuestsSync(nullptr, nullptr);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AnalyticsData::QUESTS_KEY));
    // Position 1 is already rewarded and is left out, yet Shoot keeps its key "2" instead of
    // moving up. The whole set is written last, under -1.
    const QuestsModel day =
        Set(300, {Task(Quest::QuestAction::Kill, 5, 100), Task(Quest::QuestAction::Win, 2, 100, true),
                  Task(Quest::QuestAction::Shoot, 40, 150)});
    AnalyticsData::QuestsSync(&day, nullptr);
    EXPECT_TRUE(Failed().empty()) << "the first sync of a device only stores";
    EXPECT_EQ(engine::PlayerPrefs::GetString(AnalyticsData::QUESTS_KEY),
              R"({"0":["100","Kill 5"],"2":["150","Shoot 40"],"-1":["300","All"]})");

    // With the set's own reward taken there is no -1 entry, while its unrewarded quest is still
    // stored.
    const QuestsModel paid = Set(300, {Task(Quest::QuestAction::Kill, 5, 100)}, true);
    AnalyticsData::QuestsSave(paid);
    EXPECT_EQ(engine::PlayerPrefs::GetString(AnalyticsData::QUESTS_KEY), R"({"0":["100","Kill 5"]})");
}

TEST_F(AnalyticsDataTest, QuestsReplacedByLaterOnesAreReportedAsFailed) {
    AnalyticsData::QuestsSave(
        Set(300, {Task(Quest::QuestAction::Kill, 5, 100), Task(Quest::QuestAction::Win, 2, 100),
                  Task(Quest::QuestAction::Shoot, 40, 100)}));
    // The same day at position 0, a new day's quest at position 1, and the list ends before position 2.
    const QuestsModel next =
        Set(600, {Task(Quest::QuestAction::Kill, 5, 100), Task(Quest::QuestAction::Hit, 9, 200)});
    // Position 0 has expiry 100 on both sides and has not failed. Position 1 goes from 100 to 200,
    // so Win 2 failed, and the set goes from 300 to 600, so All failed. Position 2 has no
    // successor to compare with and is not reported.
    AnalyticsData::QuestsSync(&next, nullptr);
    EXPECT_EQ(Failed(), (std::vector<std::string>{"Failed Quest Win 2", "Failed Quest All"}));
    const std::optional<AnalyticsData::StoredQuests> stored = AnalyticsData::QuestsLoad();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 3u) << "position 2 is dropped by the new store";
    EXPECT_EQ(stored->at(1)[1], "Hit 9");

    // The record accumulates, so without this the two failures above would be read again.
    ServiceRecord::Current().Clear();
    AnalyticsData::QuestsSync(&next, nullptr);
    EXPECT_TRUE(Failed().empty()) << "the same set again fails nothing";
}

TEST_F(AnalyticsDataTest, AStoredValueThatDoesNotReadIsReplacedWithoutReports) {
    const QuestsModel day = Set(600, {Task(Quest::QuestAction::Kill, 5, 200)});
    // The values fail at different depths: not JSON, not an object, an expiry that is no number, a
    // key that is no number, a missing text, and an expiry stored as a number instead of a string.
    for (const char* bad : {"not json", "[]", R"({"0":["soon","Kill 5"]})", R"({"x":["100","Kill 5"]})",
                            R"({"0":["100"]})", R"({"0":[100,"Kill 5"]})"}) {
        // Needed in each round, because the sync of the round before has left a readable list.
        engine::PlayerPrefs::SetString(AnalyticsData::QUESTS_KEY, bad);
        EXPECT_FALSE(AnalyticsData::QuestsLoad()) << bad;
        AnalyticsData::QuestsSync(&day, nullptr);
        EXPECT_TRUE(Failed().empty()) << bad;
        EXPECT_EQ(engine::PlayerPrefs::GetString(AnalyticsData::QUESTS_KEY),
                  R"({"0":["200","Kill 5"],"-1":["600","All"]})");
    }
}

TEST_F(AnalyticsDataTest, TheMobileAnalyticsHearsOfAFailureOnlyWhenGiven) {
    engine::GameObject* object = engine::GameObject::Create("AppMetricaWrapper");
    // The key is set while the object is inactive, so that activation finds it in place.
    object->SetActive(false);
    auto* mobile = object->AddComponent<HVAppMetrica::AppMetricaWrapper>();
    mobile->apiKey = "key";
    object->SetActive(true);
    const auto reports = [] {
        return ServiceRecord::Current().Calls(engine::sdk::MobileAnalytics::SERVICE, "reportEvent");
    };
    const QuestsModel next = Set(600, {Task(Quest::QuestAction::Hit, 9, 200)});

    // Marking the set as rewarded keeps the -1 entry out, which leaves Kill 5 as the one possible
    // failure.
    AnalyticsData::QuestsSave(Set(300, {Task(Quest::QuestAction::Kill, 5, 100)}, true));
    AnalyticsData::QuestsSync(&next, nullptr);
    EXPECT_TRUE(reports().empty());

    // Stored again because the sync above has replaced the list with the quests of `next`.
    AnalyticsData::QuestsSave(Set(300, {Task(Quest::QuestAction::Kill, 5, 100)}, true));
    AnalyticsData::QuestsSync(&next, mobile);
    const auto sent = reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].parameters["name"], "Completion");
    EXPECT_EQ(sent[0].parameters["parameters"].dump(), R"({"Quest":{"Kill 5":"Failed"}})");
}

}  // namespace
