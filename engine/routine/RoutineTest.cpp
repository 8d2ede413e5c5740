/*
 * Checks on which frame coroutines resume and what stops them, by running an engine at 0.1 s a
 * frame and comparing the outcome with exact frame numbers. Tests start routines on a script,
 * advance frames with Tick, then read a log of step@frame entries or a counter. A started routine
 * runs to its first yield inside StartCoroutine, at frame 0 in a fresh fixture, so a counter is
 * already at 1 before the first Tick. Changes made between two Tick calls are therefore seen by
 * routines in the following frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// Adds nothing to Script; it is a concrete type that routines and timed calls can belong to.
struct Host : Script {};

// Counts the frames it runs on into `n` until it is stopped.
Routine CountFrames(int& n) {
    // The first increment comes at the start, so k ticks leave n at k + 1. The coroutine frame
    // keeps only a reference, so the counter must outlive the last resume.
    for (;;) {
        ++n;
        co_yield nullptr;
    }
}

class RoutineTest : public ::testing::Test {
protected:
    // Stays ahead of host: members are initialized in declaration order, and the engine has to be
    // up before the object is created.
    testing::TestEngine t{0.1};
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;

    // The frame on which each step ran.
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

TEST_F(RoutineTest, WaitsResumeAtTheirFrames) {
    // Captures live in the lambda object, not in the coroutine frame. The lambda is therefore a
    // named local that outlasts the ticks; with a temporary, `this` would dangle at the first
    // resume.
    auto routine = [this]() -> Routine {
        Mark("start");
        co_yield nullptr;
        Mark("next frame");
        co_yield WaitForSeconds(0.25f);
        Mark("after 0.25s");
        co_yield WaitForEndOfFrame{};
        Mark("end of frame");
        // A frame's fixed pass comes before its end, so a wait begun at the end of frame 4 is over
        // in frame 5.
        co_yield WaitForFixedUpdate{};
        Mark("fixed");
    };
    host->StartCoroutine(routine());
    t.Tick(8);
    // 0.1 s frames: the wait starts at t=0.1 (frame 1) and is over at frame 4 (t=0.4 >= 0.35).
    EXPECT_EQ(log, (std::vector<std::string>{"start@0", "next frame@1", "after 0.25s@4", "end of frame@4", "fixed@5"}));
}

TEST_F(RoutineTest, ScaledWaitsHoldAtTimeScaleZeroRealtimeWaitsDoNot) {
    auto scaled = [this]() -> Routine {
        co_yield WaitForSeconds(0.15f);
        Mark("scaled");
    };
    auto realtime = [this]() -> Routine {
        co_yield WaitForSecondsRealtime(0.15f);
        Mark("realtime");
    };
    // Frames still count at scale 0 while game time stands still: the realtime wait of 0.15 s ends
    // at frame 2 (0.2 s), the scaled one makes no progress in five frames.
    Time::SetTimeScale(0.0f);
    host->StartCoroutine(scaled());
    host->StartCoroutine(realtime());
    t.Tick(5);
    EXPECT_EQ(log, (std::vector<std::string>{"realtime@2"}));
    Time::SetTimeScale(1.0f);
    // Game time moves again in frames 6 and 7, and 0.2 s passes the 0.15 s wait at frame 7.
    t.Tick(2);
    EXPECT_EQ(log.back(), "scaled@7");
}

TEST_F(RoutineTest, PredicatesAndNestedRoutines) {
    bool open = false;
    auto inner = [this]() -> Routine {
        Mark("inner");
        co_yield nullptr;
        Mark("inner done");
    };
    auto outer = [&, this]() -> Routine {
        co_yield WaitUntil([&] { return open; });
        Mark("opened");
        // A nested routine begins in the frame that yields it, and its end resumes the outer one
        // in that same frame: inner@3, then inner done@4 and after inner@4.
        co_yield inner();
        Mark("after inner");
        co_yield WaitWhile([&] { return open; });
        Mark("closed");
    };
    host->StartCoroutine(outer());
    t.Tick(2);
    open = true;
    // Frame 3 sees the open flag; by frame 5 the outer routine is held in WaitWhile, until the
    // flag is cleared for frame 6.
    t.Tick(3);
    open = false;
    t.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"opened@3", "inner@3", "inner done@4", "after inner@4", "closed@6"}));
}

TEST_F(RoutineTest, WaitingOnStartedRoutineAndAsyncOperation) {
    auto operation = std::make_shared<AsyncOperation>();
    auto slow = [this]() -> Routine {
        co_yield WaitForSeconds(0.2f);
        Mark("slow done");
    };
    auto waiter = [&, this]() -> Routine {
        // Yields the handle of a routine already running on the host, unlike the nested case,
        // which yields the Routine itself. The waiter goes on in the frame that ends it, here 3.
        co_yield host->StartCoroutine(slow());
        Mark("after slow");
        co_yield operation;
        Mark("after operation");
    };
    host->StartCoroutine(waiter());
    t.Tick(4);
    // Completed between frames 4 and 5, so the waiter resumes in frame 5 and not inside Complete.
    operation->Complete();
    t.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"slow done@3", "after slow@3", "after operation@5"}));
}

TEST_F(RoutineTest, StopByHandleAllAndFromInside) {
    int a = 0, b = 0;
    Coroutine self;
    auto stopsItself = [&, this]() -> Routine {
        // This yield is needed: during the first step StartCoroutine has not returned yet, so
        // `self` is still an empty handle.
        co_yield nullptr;
        // Stopping the routine that is executing does not cut its step short; it runs to the next
        // yield and is not resumed after it.
        host->StopCoroutine(self);
        Mark("still runs to its yield");
        co_yield nullptr;
        Mark("never");
    };
    Coroutine first = host->StartCoroutine(CountFrames(a));
    host->StartCoroutine(CountFrames(b));
    self = host->StartCoroutine(stopsItself());
    t.Tick(2);
    host->StopCoroutine(first);
    EXPECT_FALSE(first.IsRunning());
    t.Tick(2);
    // One at the start plus two ticks gives 3; the other counter goes on for two more ticks and
    // reaches 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host->StopAllCoroutines();
    t.Tick(2);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"still runs to its yield@1"}));
    EXPECT_EQ(t.engine().Routines().RunningCount(), 0u);
}

// A pass over a slot is skipped while no routine waits there: a slot emptied by stopped and finished
// routines still resumes the next routines that come to wait in it.
TEST_F(RoutineTest, SlotsEmptiedByStoppedRoutinesResumeLaterOnes) {
    // Name and wait are taken by value, so the coroutine frame owns them while it is suspended.
    auto waitsIn = [this](std::string name, YieldInstruction wait) -> Routine {
        co_yield std::move(wait);
        Mark(name);
    };
    Coroutine endOfFrame = host->StartCoroutine(waitsIn("stopped end of frame", WaitForEndOfFrame{}));
    Coroutine fixed = host->StartCoroutine(waitsIn("stopped fixed", WaitForFixedUpdate{}));
    // Both are stopped before a frame has run, so the slots they waited in hold no live routine
    // when the passes come.
    host->StopCoroutine(endOfFrame);
    host->StopCoroutine(fixed);
    t.Tick(2);
    auto later = [this]() -> Routine {
        // Started after frame 2, so this resumes in frame 3 and the waits below give end of frame
        // 3, fixed 4 and end of frame 4.
        co_yield nullptr;
        co_yield WaitForEndOfFrame{};
        Mark("end of frame");
        co_yield WaitForFixedUpdate{};
        Mark("fixed");
        co_yield WaitForEndOfFrame{};
        Mark("end of frame again");
    };
    host->StartCoroutine(later());
    t.Tick(4);
    EXPECT_EQ(log, (std::vector<std::string>{"end of frame@3", "fixed@4", "end of frame again@4"}));
    EXPECT_EQ(t.engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, HostDeactivationOrDestructionStopsItsRoutines) {
    int n = 0;
    host->StartCoroutine(CountFrames(n));
    t.Tick();
    host->gameObject()->SetActive(false);
    // Activating the host again does not bring the stopped routine back: n stays at 2, from the
    // start and one tick.
    host->gameObject()->SetActive(true);
    t.Tick(2);
    EXPECT_EQ(n, 2);

    host->StartCoroutine(CountFrames(n));
    // Destruction is deferred. The new routine raises n to 3 at its start and to 4 in the next
    // frame, at whose end it goes with its host.
    Object::Destroy(host->gameObject());
    t.Tick(3);
    EXPECT_EQ(n, 4) << "it runs on until the end of the frame that destroys its host";
}

TEST_F(RoutineTest, AScriptThatStartedNoneGoesWithoutStoppingOthers) {
    int n = 0;
    host->StartCoroutine(CountFrames(n));
    // A second script on the same object shows that routines belong to the script that started
    // them, not to its GameObject.
    Host* idle = host->gameObject()->AddComponent<Host>();
    Host* elsewhere = GameObject::Create("elsewhere")->AddComponent<Host>();
    idle->StopAllCoroutines();
    Object::Destroy(idle);
    elsewhere->gameObject()->SetActive(false);
    t.Tick(2);
    EXPECT_EQ(n, 3);
}

TEST_F(RoutineTest, InactiveHostRefusesToStart) {
    testing::LogCapture capture;
    host->gameObject()->SetActive(false);
    auto routine = []() -> Routine { co_return; };
    // The refused start returns a handle that tests false, and the reason goes to the log.
    EXPECT_FALSE(host->StartCoroutine(routine()));
    EXPECT_TRUE(capture.Contains(LogType::Error, "inactive"));
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    testing::LogCapture capture;
    int n = 0;
    auto failing = []() -> Routine {
        co_yield nullptr;
        throw std::logic_error("broken step");
    };
    host->StartCoroutine(failing());
    host->StartCoroutine(CountFrames(n));
    t.Tick(3);
    // The throw in frame 1 ends only its own routine; the counter still gets its start and three
    // frames.
    EXPECT_EQ(n, 4);
    EXPECT_EQ(capture.Count(LogType::Exception), 1);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "logic_error: broken step"));
}

TEST_F(RoutineTest, SteppedByHandKeepsTheYieldedWaits) {
    auto routine = []() -> Routine {
        co_yield WaitForSeconds(2.0f);
        co_yield nullptr;
    };
    Routine r = routine();
    // Creating a routine runs none of it; each MoveNext runs to the next yield and returns false
    // once the body has ended. No runner is involved, so the two seconds are not waited for.
    ASSERT_TRUE(r.MoveNext());
    auto* wait = std::get_if<WaitForSeconds>(&r.Current());
    ASSERT_NE(wait, nullptr);
    // Read before the next MoveNext, since the pointer refers to the routine's current wait.
    EXPECT_FLOAT_EQ(wait->seconds, 2.0f);
    ASSERT_TRUE(r.MoveNext());
    // A yielded nullptr is held as WaitForNextFrame.
    EXPECT_TRUE(std::holds_alternative<WaitForNextFrame>(r.Current()));
    EXPECT_FALSE(r.MoveNext());
    EXPECT_TRUE(r.Done());
}

TEST_F(RoutineTest, InvokeAndInvokeRepeatingRunOnGameTime) {
    int once = 0, repeated = 0;
    host->Invoke("once", [&] { ++once; }, 0.25f);
    host->InvokeRepeating("tick", [&] { ++repeated; }, 0.0f, 0.2f);
    EXPECT_TRUE(host->IsInvoking("tick"));
    t.Tick(10);
    // The single call stays at one long after its 0.25 s, while the repeating one runs five times
    // in ten frames.
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 5);
    host->CancelInvoke("tick");
    t.Tick(5);
    // Five more frames are longer than two 0.2 s intervals, so a call still pending would show
    // here.
    EXPECT_EQ(repeated, 5);
    EXPECT_FALSE(host->IsInvoking("tick"));
}

}  // namespace
}  // namespace engine
