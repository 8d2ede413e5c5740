/*
 * Checks the tool's operations by their effects: the changed ping limits, the help call handed to
 * the hook, the logged timing and the movement of the master role between two clients. The plain
 * tests need only an engine and the component. The mastership tests run against a room server,
 * where a second client joins on demand and both clients have to be serviced in turn before either
 * sees what the other did.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/RoomClient.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/props/HoverLanceTestSwitcher.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/GameData.h"

namespace {

using SenderArea = HV::HelpCall::HelpCallController::SenderArea;

TEST(HoverLanceTestSwitcherTest, RelaxesThePingLimitsAndSendsAHelpCallThatExpiresIn30Seconds) {
    engine::testing::TestEngine t;
    // The limits are static and outlive this test, so they are put back as soon as they have been
    // checked.
    const int32_t savedPing = GameData::maxPing;
    const int32_t savedMasterPing = GameData::maxMasterPing;
    // Declared before the swapped hook, whose lambda refers to it, so that it is destroyed after
    // the hook's replacement.
    std::vector<std::pair<HV::HelpCall::HelpCall, SenderArea>> calls;
    core::HookSwap<decltype(HoverLanceTestSwitcher::handleNewHelpCall)> helpCalls{
        HoverLanceTestSwitcher::handleNewHelpCall,
        [&](const HV::HelpCall::HelpCall& call, SenderArea area) { calls.emplace_back(call, area); }};
    auto* tool = engine::GameObject::Create("Switcher")->AddComponent<HoverLanceTestSwitcher>();
    // No tick has run yet: the map is already filled when AddComponent returns.
    ASSERT_EQ(tool->testDict.size(), 100U);
    EXPECT_EQ(tool->testDict.at(99), 99);

    tool->SetTestParams();
    EXPECT_EQ(GameData::maxPing, 10000);
    EXPECT_EQ(GameData::maxMasterPing, 10000);
    GameData::maxPing = savedPing;
    GameData::maxMasterPing = savedMasterPing;

    const auto now = static_cast<int64_t>(GameData::CorrectedCurrentTimeStamp());
    tool->SendTestHelpCall();
    ASSERT_EQ(calls.size(), 1U);
    const HV::HelpCall::HelpCall& call = calls[0].first;
    EXPECT_EQ(calls[0].second, SenderArea::All);
    // The tool reads the clock again, perhaps past a whole second: 1000.99 here gives 1000 and an
    // expected 1030, while 1001.01 there gives 1031. The tolerance of 1 covers that.
    EXPECT_NEAR(call.ExpirationTime, static_cast<double>(now + 30), 1.0);
    EXPECT_EQ(call.MapId, 1201);
    EXPECT_EQ(call.VehicleGroup, 5);
    EXPECT_EQ(call.VehicleId, 17);
    EXPECT_EQ(call.PlayerId, 376);
    EXPECT_EQ(call.GameMode, 1);
    EXPECT_EQ(call.TeamId, 0);
    EXPECT_TRUE(call.SocialPlatform == 0 && call.SocialUid.empty());
    EXPECT_TRUE(call.IsVip);
    EXPECT_EQ(call.Score, 0);
}

TEST(HoverLanceTestSwitcherTest, TimesTenMillionRunsOfAnActionInAnErrorLine) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    auto* tool = engine::GameObject::Create("Switcher")->AddComponent<HoverLanceTestSwitcher>();
    int64_t runs = 0;
    tool->TestAction("counting", [&] { ++runs; });
    EXPECT_EQ(runs, 10'000'000);
    // One line for the whole run, not one per repetition. The number of milliseconds differs
    // between machines, so only the text before it is compared.
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Result for counting is ")) << log.Text();
}

// Ann's client (actor 1, the master, with her ship) and a second member of the room (actor 2).
class ChangeMasterTest : public battle::testing::TwoShipsInRoom<> {
protected:
    engine::rooms::RoomClient second;
    // Codes of the events that reach the second client, in order of arrival.
    std::vector<uint8_t> secondEvents;
    engine::Connection heard;
    // Counts the switch events heard through Ann's dispatcher only; what the second client
    // receives goes to `secondEvents`.
    int switches = 0;
    HoverLanceTestSwitcher* tool = nullptr;

    void SetUp() override {
        SpawnBoth();
        Dispatcher::Subscribe<EventId::SwitchMasterFromMe>(
            engine::MakeDelegate(this, &ChangeMasterTest::OnSwitch));
        tool = engine::GameObject::Create("Switcher")->AddComponent<HoverLanceTestSwitcher>();
    }
    void OnSwitch(EventInfo_SimpleEvent&) { ++switches; }

    // Types are registered before connecting, so that the client can already decode events that
    // carry them when they arrive.
    void JoinSecond() {
        BattleRoomTypes::RegisterTankData(second);
        second.RegisterType<Dispatcher::PhotonEventAdapter>(
            Dispatcher::ADAPTER_TYPE_CODE, &Dispatcher::PhotonEventAdapter::SerializeAdapter,
            &Dispatcher::PhotonEventAdapter::DeserializeAdapter);
        second.Connect("DeepReign", "1", server);
        heard = second.OnEvent().Add(
            [this](const engine::rooms::EventData& event) { secondEvents.push_back(event.Code); });
        // The second client is not part of the engine's own loop here, so each wait services it by
        // hand.
        ASSERT_TRUE(t.TickUntil([&] {
            second.Service();
            return second.IsConnected();
        }));
        ASSERT_TRUE(second.JoinRoom("battle"));
        // Waits for both sides: ChangeMaster reads Ann's list of players, and until that list
        // shows two she would count as alone.
        ASSERT_TRUE(t.TickUntil([&] {
            second.Service();
            device->client.Service();
            return second.InRoom() && device->client.CurrentRoom()->PlayerCount() == 2;
        }));
    }
    // Gives 0 when there is no master, which matches neither actor 1 nor actor 2.
    int Master() {
        const auto master = device->client.MasterClient();
        return master ? master->ActorNumber() : 0;
    }
};

TEST_F(ChangeMasterTest, AMasterAloneKeepsTheRole) {
    // Ann is the master and there is no other player, so the call returns before it sends
    // anything.
    tool->ChangeMaster();
    EXPECT_EQ(switches, 0);
    EXPECT_EQ(Master(), 1);
}

TEST_F(ChangeMasterTest, TheMasterHandsTheRoleToTheOtherPlayerAndAsksForItBackFromTheNewMaster) {
    JoinSecond();
    tool->ChangeMaster();
    EXPECT_TRUE(log.Contains("Switch Master to Other Player"));
    EXPECT_EQ(switches, 1) << "told locally";
    // The request has to travel through the server, so Ann's client sees actor 2 as master only
    // some ticks later.
    ASSERT_TRUE(t.TickUntil([&] {
        second.Service();
        device->client.Service();
        return Master() == 2;
    }));

    // Drops what arrived during the handover, so that the first code recorded from here on belongs
    // to the second call.
    secondEvents.clear();
    // Ann is no longer the master, so this call takes the other branch and sends the event to
    // actor 2.
    tool->ChangeMaster();
    EXPECT_TRUE(log.Contains("Switch Master to Me"));
    EXPECT_EQ(switches, 1) << "the old master is told, not this client";
    ASSERT_TRUE(t.TickUntil([&] {
        second.Service();
        device->client.Service();
        return !secondEvents.empty();
    }));
    EXPECT_EQ(secondEvents.front(), Dispatcher::DISPATCHER_EVENT_CODE);
    t.Tick(3);
    EXPECT_EQ(Master(), 2) << "the room service hands the role over only at the master's request";
}

}  // namespace
