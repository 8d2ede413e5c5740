/*
 * Tests the detector at three levels: the sample counts derived from intervals, one detection
 * cycle fed with made-up pings, and successor choice and hand-over among three clients in an
 * in-process room. The room tests publish properties for the other players and call CheckPingPass
 * directly, so no coroutine or real waiting is involved. Each action runs inside clients.As, which
 * selects the client it belongs to, and Settle must follow a change before another client's view
 * of it is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/rooms/RoomServer.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/HighPingDetector.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"

namespace {

using engine::rooms::StringTable;
using engine::rooms::Value;

// Writes the intervals straight into GameData, since both counting functions read them at each
// call.
TEST(HighPingDetectorCounts, TheWatchesCountFromTheirIntervals) {
    struct Case {
        float cp, ap, mp;
        int pingsForAverage, stepsForHandOver;
    };
    const Case cases[] = {
        {1, 30, 3, 30, 3},     // the defaults
        {0, 30, 3, 30, 3},     // no interval: the seconds themselves
        {-2, 30, 3, 15, 2},    // the interval's size counts; 1.5 goes to the even 2
        {30, 30, 3, 0, 0},     // an interval as long as the average switches both off
        {4, 30, 3, 8, 0},      // 7.5 goes to 8; only the run of bad samples is off
        {2, 5, 5, 2, 2},       // 2.5 goes to 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cp " << c.cp << " ap " << c.ap << " mp " << c.mp);
        GameData::intervalCP = c.cp;
        GameData::intervalAP = c.ap;
        GameData::timeMP = c.mp;
        EXPECT_EQ(HighPingDetector::CountPingsForAP(), c.pingsForAverage);
        EXPECT_EQ(HighPingDetector::CountStepsMP(), c.stepsForHandOver);
    }
    // The means are 10.5 and 11.5, so both land on the even neighbour; plain rounding up would
    // give 11 for the first.
    EXPECT_EQ(HighPingDetector::AveragePing({10, 11}), 10);
    EXPECT_EQ(HighPingDetector::AveragePing({11, 12}), 12);
    EXPECT_EQ(HighPingDetector::AveragePing({}), 0);
}

// Each case feeds at most one cycle of 8 checks with a limit of 300, three failures being
// tolerated. An alarm entry holds the check number, counted from 1, and the new state, so a change
// that is missing, extra or early fails the comparison.
TEST(HighPingDetectorCycle, ALastingHighPingLeavesAndTheAlarmFollowsTheBadHalf) {
    struct Case {
        const char* name;
        std::vector<int> pings;
        int leavesAtCheck;  // 0: stays
        std::vector<std::pair<int, bool>> alarms;
    };
    const Case cases[] = {
        {"four bad checks leave at the fourth, before any alarm", {400, 400, 400, 400}, 4, {}},
        {"the limit itself is no failure", {300, 300, 300, 300, 300, 300, 300, 300}, 0, {}},
        {"three bad, then good: alarm on, then off", {400, 400, 400, 10, 10, 10, 10, 10}, 0, {{4, true}, {6, false}}},
        {"bad at the end of the cycle only", {10, 10, 10, 10, 10, 10, 400, 400}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HighPingDetector::DetectionCycle cycle(8, 1);
        EXPECT_EQ(cycle.Checks(), 8);
        EXPECT_EQ(cycle.MaxFailures(), 3);
        cycle.Begin();
        int left = 0;
        std::vector<std::pair<int, bool>> alarms;
        // Stops at the check that asks to leave, as the detection coroutine does.
        for (std::size_t i = 0; i < c.pings.size() && left == 0; ++i) {
            std::optional<bool> changed;
            if (cycle.Check(c.pings[i], 300, changed))
                left = static_cast<int>(i) + 1;
            else if (changed)
                alarms.emplace_back(static_cast<int>(i) + 1, *changed);
        }
        EXPECT_EQ(left, c.leavesAtCheck);
        EXPECT_EQ(alarms, c.alarms);
    }
    // No check per cycle at all: nothing to count, nothing to block on.
    EXPECT_EQ(HighPingDetector::DetectionCycle(0, 1).Checks(), 0);
    // Dividing by a zero interval gives infinity, which counts as no checks.
    EXPECT_EQ(HighPingDetector::DetectionCycle(8, 0).Checks(), 0);
}

// Three players in one in-process room; the first is the master and runs the detector.
class HighPingDetectorRoomTest : public ::testing::Test {
protected:
    // The clients join one at a time with a Settle after each, so Ann is first in the room and
    // becomes master. The detector is created once everybody is in.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            clients.Add();
            clients.As(i, [&] {
                devices.push_back(std::make_unique<battle::testing::RoomDevice>(server));
                devices.back()->client.SetNickName(names[i]);
                devices.back()->client.JoinOrCreateRoom("battle");
            });
            Settle();
        }
        clients.As(0, [&] { detector = engine::GameObject::Create("Detector")->AddComponent<HighPingDetector>(); });
    }
    void TearDown() override {
        // The test runs before the decrement, so the unsigned index goes from the last device to 0
        // without wrapping. Each client's dispatcher is reset while its device still exists.
        for (std::size_t i = devices.size(); i-- > 0;)
            clients.As(i, [&] {
                Dispatcher::ResetForTests();
                devices[i].reset();
            });
    }
    // Several rounds are needed because servicing a later client can cause something that an
    // earlier one sees only in the next round.
    void Settle() {
        for (int round = 0; round < 3; ++round)
            for (std::size_t i = 0; i < devices.size(); ++i)
                clients.As(i, [&] { devices[i]->client.Service(); });
    }
    // A ping or average that is not given is left out of the change, so an earlier published value
    // stays; readiness is written each time. The keys are spelled out, so renaming the detector's
    // constants makes these tests fail.
    void Publish(std::size_t i, std::optional<int> ping, std::optional<int> average, bool ready) {
        clients.As(i, [&] {
            StringTable change;
            if (ping)
                change.Set("Ping", Value(*ping));
            if (average)
                change.Set("AveragePing", Value(*average));
            change.Set("ReadyToTakeMastery", Value(ready));
            devices[i]->client.SetLocalPlayerProperties(change);
        });
        Settle();
    }
    // The master as Ann's client sees it, after pending messages have been delivered.
    std::string Master() {
        Settle();
        return clients.As(0, [&] { return devices[0]->client.MasterClient()->NickName(); });
    }
    // Gives the name and the number it was chosen by, as in "Cid:90", so a test can tell whether
    // the ping or the average decided.
    std::optional<std::string> Successor(bool filter, bool readiness) {
        return clients.As(0, [&]() -> std::optional<std::string> {
            auto found = HighPingDetector::FindPlayerWithMinPing(filter, readiness);
            return found ? std::optional(found->first.NickName() + ":" + std::to_string(found->second))
                         : std::nullopt;
        });
    }

    engine::testing::LogCapture log;
    // Declared before the devices built on it, so it is destroyed after them.
    engine::rooms::RoomServer server;
    engine::testing::Lockstep clients;
    std::vector<std::unique_ptr<battle::testing::RoomDevice>> devices;
    const char* names[3] = {"Ann", "Bob", "Cid"};
    HighPingDetector* detector = nullptr;
};

TEST_F(HighPingDetectorRoomTest, TheSuccessorIsTheReadyPlayerWithTheBestPublishedPing) {
    EXPECT_EQ(Successor(true, false), std::nullopt) << "nobody published a ping: 10000 is over every limit";
    EXPECT_EQ(Successor(false, false), "Bob:10000") << "no average, no ping: the first of the others";
    Publish(1, 200, std::nullopt, false);
    Publish(2, 200, 90, true);
    EXPECT_EQ(Successor(true, false), "Bob:200") << "a tie goes to the first in the room's order";
    EXPECT_EQ(Successor(true, true), "Cid:200") << "only the ready";
    // Without the limit filter the averages decide: Cid has 90, while Bob has published none and
    // counts as 10000.
    EXPECT_EQ(Successor(false, false), "Cid:90");
    // 500 is the limit itself and already too high; 499 in the next step is accepted.
    Publish(2, 500, 90, true);
    EXPECT_EQ(Successor(true, true), std::nullopt) << "a successor's ping must be under the hand-over limit";
    Publish(2, 499, std::nullopt, true);
    Publish(1, 150, std::nullopt, true);
    // Bob's current ping of 150 is better than Cid's 499, but it is not looked at as long as
    // anybody has a real average.
    EXPECT_EQ(Successor(false, true), "Cid:90") << "a published average stays until replaced";
}

// Three samples of 600 make the run. Bob and Cid are both ready and under the limit, so Cid's 80
// wins over Bob's 120.
TEST_F(HighPingDetectorRoomTest, AMasterHandsOverAfterARunOfBadSamplesAndThenRests) {
    Publish(1, 120, std::nullopt, true);
    Publish(2, 80, std::nullopt, true);
    clients.As(0, [&] {
        detector->CheckPingPass(600);
        detector->CheckPingPass(600);
    });
    EXPECT_EQ(Master(), "Ann") << "two bad samples are not a run";
    clients.As(0, [&] { detector->CheckPingPass(600); });
    EXPECT_EQ(Master(), "Cid");
    // The 80 is Cid's current ping despite the wording of the log line, because a hand-over after
    // a bad run compares current pings.
    EXPECT_NE(log.Text().find("Switch master based on the =Max Ping= to \"Cid\" (average ping: 80)"),
              std::string::npos)
        << log.Text();
    clients.As(0, [&] {
        const auto* me = devices[0]->client.CurrentRoom()->GetPlayer(devices[0]->client.LocalPlayer().ActorNumber());
        ASSERT_NE(me, nullptr);
        EXPECT_EQ(me->CustomProperties().Find("AveragePing")->AsInt(), 600) << "the run's own average is published";
        // The hand-over empties the samples, and the same pass then adds its own 600 at the end.
        EXPECT_EQ(detector->Pings(), std::vector<int>{600}) << "the samples start again with this pass's";
    });
}

TEST_F(HighPingDetectorRoomTest, AMasterHandsOverWhenAnotherAverageIsClearlyBetter) {
    // The master's options: an average of three one-second samples.
    clients.As(0, [] { GameData::intervalAP = 3; });
    Publish(1, 100, 71, true);
    Publish(2, 100, 75, true);
    clients.As(0, [&] {
        for (int ping : {100, 100, 100})
            detector->CheckPingPass(ping);
    });
    EXPECT_EQ(Master(), "Ann") << "three samples make the average only at the next pass";
    // Computes the average of the first three samples, then keeps its own ping as the first of the
    // next set.
    clients.As(0, [&] { detector->CheckPingPass(100); });
    EXPECT_EQ(Master(), "Ann") << "100 against 71 is 29 better: not enough";
    EXPECT_EQ(clients.As(0, [&] { return detector->LastAveragePing(); }), 100);
    Publish(1, 100, 70, true);
    // One sample is left from the pass before, so the first two passes fill the set and the third
    // computes the average. 100 against 70 is 30 better, which is enough.
    clients.As(0, [&] {
        for (int ping : {100, 100, 100})
            detector->CheckPingPass(ping);
    });
    EXPECT_EQ(Master(), "Bob");
    EXPECT_NE(log.Text().find("=Average Ping= to \"Bob\" (average ping: 70)"), std::string::npos);
}

}  // namespace
