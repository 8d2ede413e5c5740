/*
 * Checks the label countdown second by second and the beep rate against a clock the test controls.
 * The Counter tests share a fixture whose OnStop listener records the label's text, so one list
 * shows both how often the end was raised and what was on display then. The beep test stands
 * alone, because it needs a vehicle and a replaced clock instead of a label.
 */
#include "game/hud/Counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "game/battle/BattleTestSupport.h"

namespace {

using engine::GameObject;

class CounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* object = GameObject::Create("Counter");
        label = object->AddComponent<engine::ui::Label>();
        counter = object->AddComponent<Counter>();
        // The text is copied at the moment of the event, which also proves that the label is
        // updated before listeners run.
        counter->OnStop.Add([this] { shownAtStop.push_back(label->text()); });
    }
    // What the label shows at each one-second step from now.
    std::vector<std::string> Steps(int seconds) {
        std::vector<std::string> shown;
        for (int i = 0; i < seconds; ++i) {
            engine.TickSeconds(1);
            shown.push_back(label->text());
        }
        return shown;
    }

    engine::testing::TestEngine engine;
    engine::ui::Label* label = nullptr;
    Counter* counter = nullptr;
    std::vector<std::string> shownAtStop;
};

TEST_F(CounterTest, CountsDownOneValueASecondAndStopsOnceAtZero) {
    counter->StartTimer(3, true);
    engine.Tick();
    EXPECT_EQ(label->text(), "3");
    EXPECT_TRUE(counter->IsActive());
    // The repeated 0 shows that the count does not run on below its end.
    EXPECT_EQ(Steps(4), (std::vector<std::string>{"2", "1", "0", "0"}));
    EXPECT_EQ(shownAtStop, std::vector<std::string>{"0"});
    EXPECT_FALSE(counter->IsActive());
    EXPECT_EQ(counter->CountAtStart(), 3);
}

TEST_F(CounterTest, AZeroCountStopsAtTheFirstStepAndAHiddenCounterStillCounts) {
    counter->StartTimer(0, false);
    engine.Tick();
    EXPECT_EQ(label->text(), "0");
    // The end comes on the very first step, since a start at 0 is held as 1 and lowered once.
    EXPECT_EQ(shownAtStop.size(), 1U);
    EXPECT_FALSE(label->gameObject()->activeSelf());
}

TEST_F(CounterTest, MoveToEndShowsZeroAtOnceAndTheCountNeverFiresAgain) {
    counter->StartTimer(10, true);
    engine.Tick();
    Steps(3);
    EXPECT_EQ(label->text(), "7");
    counter->MoveToEnd();
    EXPECT_EQ(label->text(), "0");
    Steps(3);
    EXPECT_EQ(shownAtStop, std::vector<std::string>{"0"});
    // The counter is idle by now, so this second call must return early and leave the list at one
    // entry.
    counter->MoveToEnd();
    EXPECT_EQ(shownAtStop.size(), 1U);
}

TEST_F(CounterTest, StopTimerKeepsTheLastValueWithoutTheEndAndANewStartReplacesTheCount) {
    counter->StartTimer(5, true);
    engine.Tick();
    Steps(1);
    counter->StopTimer();
    EXPECT_EQ(Steps(3), (std::vector<std::string>{"4", "4", "4"}));
    EXPECT_TRUE(shownAtStop.empty());
    counter->StartTimer(2, true);
    // Started again before any tick, the count must run as a single countdown from 1 and raise one
    // end event, not one for each start.
    counter->StartTimer(1, true);
    engine.Tick();
    Steps(2);
    EXPECT_EQ(shownAtStop, std::vector<std::string>{"0"});
}

// A beep that reads a clock the test sets.
class ClockedBeep : public CountdownBeep {
public:
    // Lies above the countdown window, so the beep stays silent until the test moves the clock.
    int left = 100;

protected:
    int TimeLeft() const override { return left; }
};

TEST(CountdownBeepTest, TicksOnceASecondFromTenTwiceFromFiveAndNotAtZeroNorWithoutAShip) {
    engine::testing::TestEngine engine;
    VehicleController* mine = GameObject::Create("Mine")->AddComponent<VehicleController>();
    mine->data = battle::testing::Record("Me");
    // The coroutine ends without a beep unless there is a main vehicle, whose position it plays
    // the sound at.
    battle::testing::MakeMainVehicle(mine);
    auto* beep = GameObject::Create("Beep")->AddComponent<ClockedBeep>();
    // Ticks heard while the clock stands at each value for one second.
    auto secondAt = [&](int left) {
        beep->left = left;
        const int before = beep->Ticks();
        // Stopping just short of a full second keeps a beep due on the boundary from being counted
        // for the wrong clock value. At 5, beeps half a second apart give two in this span.
        engine.TickSeconds(0.999);
        return beep->Ticks() - before;
    };
    EXPECT_EQ(secondAt(12), 0);
    EXPECT_EQ(secondAt(10), 1);
    EXPECT_EQ(secondAt(9), 1);
    EXPECT_EQ(secondAt(5), 2);
    EXPECT_EQ(secondAt(4), 2);
    // At 0 Update still asks for the countdown, but the coroutine ends before it ticks and clears
    // its flag.
    EXPECT_EQ(secondAt(0), 0);
    EXPECT_FALSE(beep->CountdownStarted());
}

}  // namespace
