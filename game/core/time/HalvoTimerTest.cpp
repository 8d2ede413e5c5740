/*
 * Drives HalvoTimer through a test engine with a hand-set server clock and checks when alarms run,
 * in what order, and what is logged. Engine time and server time move separately: TickAt sets the
 * server clock and then advances the engine one second, so stalls and pauses are made by jumping
 * the server time. Alarms append a name to calls, and a Dispatcher handler counts ticks. The
 * timer's table and the Dispatcher are static, so the fixture resets both around the tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/time/Clock.h"
#include "game/core/time/HalvoTimer.h"
#include "game/core/tools/Hook.h"

namespace {

using engine::LogType;
using Action = HalvoTimer::Action;

// Server times on the Unix scale; 1,700,000,000 is 11/14/2023 22:13:20 UTC.
constexpr std::int64_t T0 = 1'700'000'000;

class HalvoTimerTest : public ::testing::Test {
protected:
    // Four frames a second, so each TickAt is exactly one tick of the timer.
    engine::testing::TestEngine t{0.25};
    // Members are built in order, so the engine exists before this object is created in it.
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    // Taken during construction, before SetUp replaces the clock.
    std::function<double()> savedClock = HalvoTimer::correctedCurrentTimeStamp.Get();
    double now = static_cast<double>(T0);
    int ticks = 0;
    std::vector<std::string> calls;

    void SetUp() override {
        HalvoTimer::ResetForTests();
        // Reads now at each call, so a test moves the server clock by assigning it.
        HalvoTimer::correctedCurrentTimeStamp = [this] { return now; };
        Dispatcher::Subscribe(EventId::TimerTick,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo*) { ++ticks; }));
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        // The test clock captures this fixture, so it must be gone before the fixture is.
        HalvoTimer::correctedCurrentTimeStamp = savedClock;
        HalvoTimer::ResetForTests();
    }

    // The timer wakes and ticks at once, at the current server time.
    HalvoTimer* Start(bool showLogs = false) {
        auto* object = engine::GameObject::Create("GameData");
        // Built inactive so that showLogs is set before the component wakes.
        object->SetActive(false);
        auto* timer = object->AddComponent<HalvoTimer>();
        timer->showLogs = showLogs;
        object->SetActive(true);
        int before = ticks;
        t.Tick();
        // Shows that waking gave exactly one tick, which has set the latest time from now.
        EXPECT_EQ(ticks, before + 1);
        return timer;
    }
    // One second later on the engine's clock, the server's clock reading `serverTime`.
    void TickAt(std::int64_t serverTime) {
        now = static_cast<double>(serverTime);
        int before = ticks;
        t.TickSeconds(1.0);
        // Exactly one tick matters: with none or two, the expectations about which alarms are due
        // would not hold.
        ASSERT_EQ(ticks, before + 1) << "one tick per second of game time";
    }
    Action Record(const std::string& name) {
        return Action([this, name] { calls.push_back(name); });
    }
    using Calls = std::vector<std::string>;
};

TEST_F(HalvoTimerTest, AlarmRunsOnItsSecondOrTheFirstTickAfterItAndNeverBefore) {
    // Registered before the timer exists; the table takes them without a component.
    HalvoTimer::Subscribe(T0 + 2, Record("a"), false);
    HalvoTimer::Subscribe(T0 + 5, Record("b"), false);
    Start();
    TickAt(T0 + 1);
    EXPECT_TRUE(calls.empty());
    TickAt(T0 + 2);
    EXPECT_EQ(calls, Calls{"a"});
    TickAt(T0 + 3);
    TickAt(T0 + 9);  // a stall: no tick fell on T0 + 5
    EXPECT_EQ(calls, (Calls{"a", "b"}));
    // T0 + 5 was erased after it ran, so a further tick finds nothing.
    TickAt(T0 + 10);
    EXPECT_EQ(calls, (Calls{"a", "b"})) << "an alarm runs once";
}

TEST_F(HalvoTimerTest, MissedAlarmsRunInOrderBeforeThoseOfTheCurrentSecond) {
    Start();
    // Subscribed out of order on purpose; the order of the calls must come from the times.
    HalvoTimer::Subscribe(T0 + 10, Record("now"), false);
    HalvoTimer::Subscribe(T0 + 3, Record("third"), false);
    HalvoTimer::Subscribe(T0 + 1, Record("first"), false);
    HalvoTimer::Subscribe(T0 + 11, Record("later"), false);
    HalvoTimer::Subscribe(T0 + 2, Record("second"), false);
    TickAt(T0 + 10);  // back from a pause
    // Three times lie before T0 + 10 and run as missed, then the current second runs; T0 + 11
    // stays registered.
    EXPECT_EQ(calls, (Calls{"first", "second", "third", "now"}));
    TickAt(T0 + 11);
    EXPECT_EQ(calls.back(), "later");
}

TEST_F(HalvoTimerTest, TimesNotAfterTheLatestTickAreRefused) {
    engine::testing::LogCapture log;
    // The latest tick is still -1 after the reset, and an equal time is refused.
    HalvoTimer::Subscribe(-1, Record("negative"), false);
    HalvoTimer::Subscribe(0, Record("zero"), false);
    EXPECT_TRUE(log.Contains(LogType::Error, "Can't Subscribe on passed time -1!"));
    EXPECT_EQ(log.Errors(), 1) << "before the first tick every time from 0 on is accepted";

    Start();
    // The first tick is at T0, so time 0 is long past and runs as a missed alarm.
    EXPECT_EQ(calls, Calls{"zero"});
    log.Clear();
    // T0 is the latest tick itself; the earliest time now accepted is T0 + 1.
    HalvoTimer::Subscribe(T0, Record("equal"), false);
    HalvoTimer::Subscribe(T0 - 1, Record("before"), false);
    HalvoTimer::Subscribe(T0 + 1, Record("after"), false);
    EXPECT_TRUE(log.Contains(LogType::Error, "Can't Subscribe on passed time 1700000000!"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Can't Subscribe on passed time 1699999999!"));
    EXPECT_EQ(log.Errors(), 2);
    TickAt(T0 + 1);
    EXPECT_EQ(calls, (Calls{"zero", "after"}));
}

TEST_F(HalvoTimerTest, FlaggedTimeIsOnThe1971ScaleAndMovesOneYearOfSecondsLater) {
    Start();
    engine::testing::LogCapture log;
    // 1,700,000,002 less one year of seconds is 1,668,464,002; the flag adds the year back, so the
    // alarm is due at T0 + 2.
    const std::int64_t on1971Scale = T0 + 2 - 31'536'000;
    HalvoTimer::Subscribe(on1971Scale, Record("flagged"), true);
    EXPECT_EQ(log.Errors(), 0) << "read as Unix time it would be a year in the past";
    TickAt(T0 + 1);
    EXPECT_TRUE(calls.empty());
    TickAt(T0 + 2);
    EXPECT_EQ(calls, Calls{"flagged"});
}

TEST_F(HalvoTimerTest, LastTickIsTheServerTimeRoundedUp) {
    Start();
    HalvoTimer::Subscribe(T0 + 2, Record("a"), false);
    // T0 + 1.2 rounds up to T0 + 2, so the alarm there runs in this tick although the clock has
    // not quite reached it.
    now = static_cast<double>(T0) + 1.2;
    t.TickSeconds(1.0);
    EXPECT_EQ(calls, Calls{"a"});
}

TEST_F(HalvoTimerTest, SecondEqualSubscriptionWarnsAndOneRegistrationStays) {
    engine::testing::LogCapture log;
    // One action used twice, so the two subscriptions compare equal.
    Action a = Record("a");
    HalvoTimer::Subscribe(T0 + 1, a, false);
    HalvoTimer::Subscribe(T0 + 1, a, false);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Ignore second subscribe to Timer!"));
    Start();
    TickAt(T0 + 1);
    EXPECT_EQ(calls, Calls{"a"});
}

TEST_F(HalvoTimerTest, UnsubscribeRemovesTheActionOnlyWhereAsked) {
    Action a = Record("a");
    Action b = Record("b");
    HalvoTimer::Subscribe(T0 + 1, a, false);
    HalvoTimer::Subscribe(T0 + 2, a, false);
    HalvoTimer::Subscribe(T0 + 3, a, false);
    HalvoTimer::Subscribe(T0 + 1, b, false);
    HalvoTimer::Subscribe(T0 + 2, b, false);
    // Leaves T0 + 3 with no action, so the whole time goes from the table.
    HalvoTimer::Unsubscribe(T0 + 3, a);
    HalvoTimer::Unsubscribe(T0 + 3, b);  // not registered there: nothing
    Start();
    TickAt(T0 + 1);
    // Both registrations at T0 + 1 are untouched by the removal at T0 + 3.
    EXPECT_EQ(calls, (Calls{"a", "b"}));

    HalvoTimer::Unsubscribe(a);
    TickAt(T0 + 2);
    TickAt(T0 + 3);
    // The first two names come from T0 + 1. At T0 + 2 b is left alone, and T0 + 3 has nothing to
    // run.
    EXPECT_EQ(calls, (Calls{"a", "b", "b"})) << "every time of a goes, b stays";
}

TEST_F(HalvoTimerTest, ActionsOfOneTimeRunFromTheListAsItWasWhenTheTimeCame) {
    Action second = Record("second");
    Action first([&] {
        calls.push_back("first");
        // Runs while the list of T0 + 1 is being worked through, and removes second from T0 + 1
        // and T0 + 2 alike.
        HalvoTimer::Unsubscribe(second);
    });
    HalvoTimer::Subscribe(T0 + 1, first, false);
    HalvoTimer::Subscribe(T0 + 1, second, false);
    HalvoTimer::Subscribe(T0 + 2, second, false);
    Start();
    TickAt(T0 + 1);
    TickAt(T0 + 2);
    // RunTime works on a copy made before first ran, so second still runs once; the entry at T0 +
    // 2 is really gone.
    EXPECT_EQ(calls, (Calls{"first", "second"})) << "removed from both times, still run at the first";
}

TEST_F(HalvoTimerTest, FailingActionIsLoggedItsTimeCountsAsDoneAndTheRestRun) {
    Start();
    int failures = 0;
    Action fails([&] {
        ++failures;
        // Thrown inside the tick; RunTime must catch it so that the remaining actions and the
        // erase still happen.
        throw std::runtime_error("delivery lost");
    });
    HalvoTimer::Subscribe(T0 + 1, fails, false);
    HalvoTimer::Subscribe(T0 + 1, Record("same time"), false);
    HalvoTimer::Subscribe(T0 + 2, Record("missed"), false);
    HalvoTimer::Subscribe(T0 + 3, Record("current"), false);
    engine::testing::LogCapture log;
    // Makes T0 + 1 and T0 + 2 missed times and T0 + 3 the current one, so the failure comes first
    // and has actions after it at the same time and at later ones.
    TickAt(T0 + 3);
    EXPECT_EQ(calls, (Calls{"same time", "missed", "current"}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "delivery lost"));
    TickAt(T0 + 4);
    TickAt(T0 + 5);
    // If the failing time stayed in the table, the two extra ticks would run it again and the
    // count would be 3.
    EXPECT_EQ(failures, 1) << "a failed time does not come back as missed";
}

TEST_F(HalvoTimerTest, ActionOfADestroyedObjectIsSkipped) {
    struct Listener : engine::Script {
        int runs = 0;
        void Ring() { ++runs; }
    };
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    // Bound to an object, unlike the recorded lambdas, so the action depends on the listener being
    // alive.
    HalvoTimer::Subscribe(T0 + 1, Action::Bind(listener, &Listener::Ring), false);
    HalvoTimer::Subscribe(T0 + 1, Record("other"), false);
    Start();
    engine::Object::Destroy(listener->gameObject());
    TickAt(T0 + 1);
    // The alarm of the destroyed listener must not keep the other action at the same second from
    // running.
    EXPECT_EQ(calls, Calls{"other"});
}

TEST_F(HalvoTimerTest, WithoutALiveTimerAlarmsWaitAndASecondInstanceDestroysItself) {
    HalvoTimer* timer = Start();
    EXPECT_EQ(HalvoTimer::Instance(), timer);
    engine::testing::LogCapture log;
    // The refused instance writes one error line, and the first one keeps the slot.
    engine::GameObject::Create("Other")->AddComponent<HalvoTimer>();
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(HalvoTimer::Instance(), timer);
    TickAt(T0 + 1);  // still one tick a second

    HalvoTimer::Subscribe(T0 + 2, Record("a"), false);
    engine::Object::Destroy(timer->gameObject());
    // Lets the engine carry out the destruction before the slot is checked.
    t.Tick();
    EXPECT_EQ(HalvoTimer::Instance(), nullptr);
    int before = ticks;
    now = static_cast<double>(T0 + 5);
    // Three seconds of engine time pass with T0 + 2 already behind the server clock, yet nothing
    // ticks without a component.
    t.TickSeconds(3.0);
    EXPECT_EQ(ticks, before);
    EXPECT_TRUE(calls.empty());

    // The new timer's first tick is at T0 + 5, so the waiting alarm runs at once as missed.
    Start();
    EXPECT_EQ(calls, Calls{"a"}) << "the table outlives the component";
}

TEST_F(HalvoTimerTest, DebugLinesOnlyWithShowLogs) {
    engine::testing::LogCapture log;
    HalvoTimer::Subscribe(T0 + 5, Record("quiet"), false);
    Start(false);
    TickAt(T0 + 5);
    // Subscribing, ticking and running an alarm leave no line at all while showLogs is off.
    EXPECT_EQ(log.Lines().size(), 0U) << log.Text();

    HalvoTimer::Subscribe(T0 + 6, Record("missed"), false);
    HalvoTimer::Subscribe(T0 + 7, Record("current"), false);
    auto* loud = HalvoTimer::Instance();
    // Read at each use, so switching it on a live timer takes effect at once.
    loud->showLogs = true;
    EXPECT_TRUE(HalvoTimer::ShowLogs());
    Action dropped = Record("dropped");
    HalvoTimer::Subscribe(T0 + 8, dropped, false);
    // T0 is 22:13:20, so T0 + 8 reads 22:13:28.
    EXPECT_TRUE(log.Contains(LogType::Log, "Timer Subscribe on time 11/14/2023 22:13:28"));
    HalvoTimer::Unsubscribe(T0 + 8, dropped);
    EXPECT_TRUE(log.Contains(LogType::Log, "Timer Unsubscribe on time 11/14/2023 22:13:28"));
    // The last tick was T0 + 5, so T0 + 6 is missed and T0 + 7 is current; this one tick gives all
    // the lines checked below.
    TickAt(T0 + 7);
    EXPECT_TRUE(log.Contains(LogType::Warning, "OnHangarTimerTick = 11/14/2023 22:13:27"));
    EXPECT_TRUE(log.Contains(LogType::Log, "Invoking missed delegates"));
    // A time that has run is logged as an error line, while the Unsubscribe call above logs the
    // same words at the plain level.
    EXPECT_TRUE(log.Contains(LogType::Error, "Timer Unsubscribe on time 11/14/2023 22:13:26"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Timer Unsubscribe on time 11/14/2023 22:13:27"));
}

}  // namespace
