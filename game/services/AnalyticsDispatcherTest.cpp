/*
 * Checks which analytics records the dispatcher makes from game events, and when an event chain is
 * kept, reported or dropped. Events go out on the bus or through GUIPager's page change, the live
 * dispatcher turns them into calls on a live DevToDevWrapper, and the tests read those calls back
 * from ServiceRecord. The record piles up until it is cleared, so the tests clear it before a step
 * whose output they compare as a whole. Open chains do not belong to the dispatcher object, so the
 * fixture closes the VIP chain itself after each test.
 */
#include "game/services/AnalyticsDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/sdk/ServiceRecord.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/services/AnalyticsObjects.h"
#include "game/ui/GUIPager.h"

namespace {

using AnalyticsEnums::Category;
using engine::sdk::ServiceRecord;

class AnalyticsDispatcherTest : public ::testing::Test {
protected:
    // The engine is declared first, so it is built before the log capture and outlives it. Both
    // outlive TearDown, which still needs the client's state to close a chain.
    engine::testing::TestEngine engine;
    engine::testing::LogCapture log;

    void SetUp() override {
        // The wrapper has to be live before an event is sent: without one its logging does
        // nothing, and the lists expected to be empty would pass for the wrong reason.
        engine::GameObject* object = engine::GameObject::Create("[devtodev]");
        object->AddComponent<DevToDevWrapper>();
        engine::GameObject::Create("AnalyticsDispatcher")->AddComponent<AnalyticsDispatcher>();
        // The two hooks stand in for the battle. Player 5 is the one whose consumables count as
        // the player's own, and the map name appears in the label of the second consumable record.
        AnalyticsDispatcher::myPlayerId = [] { return 5; };
        AnalyticsDispatcher::currentMapName = [] { return std::string("scnb_dr_map_01"); };
        // These are statics, so both are assigned before each test; the VIP test changes
        // isPlayerVIP and must not affect the next one. Level 7 is what the expected "Player Level
        // 7" labels show.
        ProfileInfo::level = 7;
        ProfileInfo::isPlayerVIP = false;
        // Cleared last, so that calls made while the objects were being created do not count as
        // records of the test.
        ServiceRecord::Current().Clear();
    }
    void TearDown() override {
        AnalyticsDispatcher::myPlayerId = nullptr;
        AnalyticsDispatcher::currentMapName = nullptr;
        // The chain would outlive this test's dispatcher. Left open, it would also win over the
        // next start of the same key, since the first start is the one that counts.
        AnalyticsDispatcher::BreakEventChain(Category::VIPAccountBoughtAfterVIPConsumableClicked);
    }

    // The general records the game-analytics service received, as "category|action|label|value".
    static std::vector<std::string> Records() {
        std::vector<std::string> texts;
        for (const auto& call : ServiceRecord::Current().Calls("game-analytics", "CustomEvent")) {
            // The service gets other custom events under the same call name; only those named
            // "LogEvent" carry the four fields read below.
            if (call.parameters["name"] != "LogEvent")
                continue;
            const auto& p = call.parameters["parameters"];
            texts.push_back(p["eventCategory"].get<std::string>() + "|" +
                            p["eventAction"].get<std::string>() + "|" + p["eventLabel"].get<std::string>() +
                            "|" + std::to_string(p["eventValue"].get<int64_t>()));
        }
        return texts;
    }
};

TEST_F(AnalyticsDispatcherTest, GameEventsBecomeTheirRecords) {
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<std::string> records;
    };
    // Captures by value because the returned function runs later, from the table, when the
    // arguments of this call are gone. The payload is built anew at each send and lives until Send
    // returns.
    const auto sendI = [](EventId id, int32_t value) {
        return [id, value] {
            EventInfo_I payload(value);
            Dispatcher::Send(id, &payload);
        };
    };
    // The BattleEnd payload is the cause: 0 gives the timeout record, 5 the completed tutorial,
    // and 1, 7 and -1 all give "Unknown Cause". The "Manually" record comes from PlayerFled
    // instead, which is why a manual end does not produce it. An empty list means the event must
    // leave no general record.
    const std::vector<Case> cases{
        {"a timed-out battle",
         sendI(EventId::BattleEnd, 0),
         {"Leave Battle |Left Battle Timeouted |Player Level 7|0"}},
        {"a manual end is no flight",
         sendI(EventId::BattleEnd, 1),
         {"Leave Battle |Left Battle Unknown Cause |Player Level 7|0"}},
        {"an unknown cause",
         sendI(EventId::BattleEnd, 7),
         {"Leave Battle |Left Battle Unknown Cause |Player Level 7|0"}},
        {"a negative cause",
         sendI(EventId::BattleEnd, -1),
         {"Leave Battle |Left Battle Unknown Cause |Player Level 7|0"}},
        {"a finished tutorial",
         sendI(EventId::BattleEnd, 5),
         {"Leave Battle |Left Battle Completed Tutorial |Player Level 7|0"}},
        {"the player fled, no training battle running",
         [] { Dispatcher::Send<EventId::PlayerFled>(); },
         {"Leave Battle |Left Battle Manually |Player Level 7|0"}},
        {"a lost connection",
         [] { Dispatcher::Send<EventId::TroubleDisconnect>(); },
         {"Leave Battle |Left Battle Disconnected |Player Level 7|0"}},
        {"the room service's cause",
         [] {
             EventInfo_S cause("ClientTimeout");
             Dispatcher::Send<EventId::PhotonDisconnectWithCause>(cause);
         },
         {"Photon Disconnect |Photon Disconnect Cause ClientTimeout|Player Level 7|0"}},
        {"another player's consumable",
         [] {
             // The first number is the player and the second the consumable: 6 is not the 5 that
             // myPlayerId returns, so nothing is recorded.
             EventInfo_II used(6, 3);
             Dispatcher::Send<EventId::ConsumableUsed>(used);
         },
         {}},
        {"the player's own consumable, once per label",
         [] {
             // Player 5 matches the hook, so one use of consumable 3 gives two records that differ
             // only in their label, the game mode first and the map second.
             EventInfo_II used(5, 3);
             Dispatcher::Send<EventId::ConsumableUsed>(used);
         },
         {"Consumable Usage |Consumable ID 3|Game Mode Deathmatch|7",
          "Consumable Usage |Consumable ID 3|Map Name scnb_dr_map_01|7"}},
        {"a camouflage, labelled with the ship then the level",
         sendI(EventId::CamouflageBought, 12),
         {"Camouflage Buying |Bought Camouflage ID 12|Vehicle ID 0|0",
          "Camouflage Buying |Bought Camouflage ID 12|Player Level 7|0"}},
        {"a sticker",
         sendI(EventId::StickerBought, 4),
         {"Sticker Buying |Bought Sticker ID 4|Vehicle ID 0|0",
          "Sticker Buying |Bought Sticker ID 4|Player Level 7|0"}},
        {"a daily bonus", sendI(EventId::DailyBonusTaken, 3), {"Daily Bonus |Taken |Day 3|7"}},
        {"a VIP-only click",
         sendI(EventId::VipConsumableClicked, 9),
         {"VIP Consumable Clicked |Consumable ID 9|Player Level 7|0"}},
        {"a lesson accomplished",
         sendI(EventId::BattleLessonAccomplished, 5),
         {"Battle Lessons |Completed |Battle Lesson pick Up Bonus|7"}},
        {"a tutorial completed",
         sendI(EventId::TutorialCompleted, 1),
         {"Tutorials |Completed |Tutorial enter Name|7"}},
        {"a wheel sector without an entry", sendI(EventId::FortuneWheelRolled, 3), {}},
        {"a consumable missing from the catalogue: the record and no purchase",
         sendI(EventId::ConsumableBought, 99),
         {"Consumable Buying |Consumable ID 99|Player Level 7|0"}},
        {"a rewarded video",
         [] { Dispatcher::Send<EventId::RewardedVideoClicked>(); },
         {"Rewarded Video |Clicked |State|7"}},
    };
    // Whole lists are compared, so an extra record or a changed order fails a case just as a
    // missing one does. Records are read right after the send, which relies on the event being
    // handled before Send returns.
    for (const Case& c : cases) {
        ServiceRecord::Current().Clear();
        c.send();
        EXPECT_EQ(Records(), c.records) << c.what << log.Text();
    }
    EXPECT_TRUE(ServiceRecord::Current().Calls("game-analytics", "InAppPurchase").empty());
}

TEST_F(AnalyticsDispatcherTest, TutorialStepsReachTheGameAnalyticsProgression) {
    EventInfo_I started(5);
    Dispatcher::Send<EventId::BattleLessonStarted>(started);
    EventInfo_I tutorial(1);
    Dispatcher::Send<EventId::TutorialStarted>(tutorial);
    Dispatcher::Send<EventId::BattleTutorialSkipping>();
    const auto progressions = ServiceRecord::Current().Calls("game-analytics", "StartProgressionEvent");
    // Asserted rather than expected, because the lines below index both entries and must not run
    // on a shorter list.
    ASSERT_EQ(progressions.size(), 2u);
    EXPECT_EQ(progressions[0].parameters["name"], "Tutorials. 2600. BL. pick Up Bonus");
    EXPECT_EQ(progressions[1].parameters["name"], "Tutorials. 3100. T. enter Name");
    EXPECT_EQ(ServiceRecord::Current().Calls("game-analytics", "Tutorial").size(), 1u);
    // Starting or skipping a step shows up in the service's own progression and tutorial calls,
    // with no general event beside them.
    EXPECT_TRUE(Records().empty());
}

TEST_F(AnalyticsDispatcherTest, TheVipChainReportsTheFirstClickedItemOnceVipIsBought) {
    const Category chain = Category::VIPAccountBoughtAfterVIPConsumableClicked;
    const std::string vipBought = "VIP Account Buying |Bought |Player Level 7|0";

    Dispatcher::Send<EventId::VipAccountPurchased>();
    EXPECT_EQ(Records(), std::vector<std::string>{vipBought}) << "no click, no chain";

    ServiceRecord::Current().Clear();
    // The second start finds the chain open and is ignored, so the record below names item 11 and
    // not 12.
    AnalyticsDispatcher::StartEventChain(chain, {"11"});
    AnalyticsDispatcher::StartEventChain(chain, {"12"});
    // Set before the page change, because leaving the bank without VIP drops the chain, as the
    // last part of this test shows.
    ProfileInfo::isPlayerVIP = true;
    GUIPager::OnPageChange().Invoke("Bank", "MainMenu");
    EXPECT_TRUE(AnalyticsDispatcher::IsEventChainOpen(chain)) << "a VIP leaving the bank keeps the chain";
    Dispatcher::Send<EventId::VipAccountPurchased>();
    Dispatcher::Send<EventId::VipAccountPurchased>();
    // The first purchase gives its own record and then the chain's. Reporting the chain also
    // closes it, so the second purchase adds only its own record, three in all.
    EXPECT_EQ(
        Records(),
        (std::vector<std::string>{
            vipBought, "VIP Account Bought After VIP Consumable Clicked |Consumable ID 11|Player Level 7|0",
            vipBought}));

    ServiceRecord::Current().Clear();
    ProfileInfo::isPlayerVIP = false;
    AnalyticsDispatcher::StartEventChain(chain, {"13"});
    // The arguments are the previous page and the next one, so this is an arrival at the bank and
    // item 13's chain must survive it.
    GUIPager::OnPageChange().Invoke("Consumables", "Bank");
    EXPECT_TRUE(AnalyticsDispatcher::IsEventChainOpen(chain)) << "only leaving the bank drops it";
    GUIPager::OnPageChange().Invoke("Bank", "MainMenu");
    EXPECT_FALSE(AnalyticsDispatcher::IsEventChainOpen(chain));
    Dispatcher::Send<EventId::VipAccountPurchased>();
    EXPECT_EQ(Records(), std::vector<std::string>{vipBought});
}

TEST_F(AnalyticsDispatcherTest, ADestroyedDispatcherHearsNothingAndItsChainsStayOpen) {
    AnalyticsDispatcher::StartEventChain(Category::VIPAccountBoughtAfterVIPConsumableClicked, {"11"});
    // Destroyed at once, so that the dispatcher is already unsubscribed when the events below are
    // sent. The wrapper stays alive, so an empty record shows the dispatcher's silence.
    engine::Object::DestroyImmediate(engine::GameObject::Find("AnalyticsDispatcher"));
    EventInfo_I ended(0);
    Dispatcher::Send<EventId::BattleEnd>(ended);
    // The player is not VIP here, so a listening dispatcher would drop the chain on this change;
    // that it stays open shows the page event went unheard.
    GUIPager::OnPageChange().Invoke("Bank", "MainMenu");
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(AnalyticsDispatcher::IsEventChainOpen(Category::VIPAccountBoughtAfterVIPConsumableClicked));
}

}  // namespace
