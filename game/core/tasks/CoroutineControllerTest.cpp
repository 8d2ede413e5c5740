/*
 * Drives CoroutineController and CoroutineHelper through a TestEngine and checks in which frames
 * their routines step. A routine makes its first step while it is being started, at frame 0 here,
 * and later ones during ticks, so the expected lists begin with 0. The controller tests go through
 * StartEx, which stores the new controller in the fixture; the helper tests use the static Play
 * and Stop, with at most one helper holding the slot.
 */
#include "game/core/tasks/CoroutineController.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/tasks/CoroutineHelper.h"

namespace {

using engine::LogType;

struct Host : engine::Script {};

class CoroutineControllerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.1};
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
    std::vector<int> steps;
    std::shared_ptr<CoroutineController> controller;

    // Notes the frame of each step.
    engine::Routine Counting(int count) {
        for (int i = 0; i < count; ++i) {
            steps.push_back(engine::Time::frameCount());
            co_yield nullptr;
        }
    }
    // Each successful call replaces the fixture's controller, so later checks speak of the routine
    // started last.
    engine::Coroutine StartEx(engine::Routine routine) {
        return CoroutineExtensions::StartCoroutineEx(host, std::move(routine), controller);
    }
};

TEST_F(CoroutineControllerTest, RunsTheRoutineAndFinishesWithIt) {
    engine::Coroutine handle = StartEx(Counting(3));
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->state(), CoroutineState::Running);
    // Ticks 1 and 2 make the second and third steps, tick 3 finds the loop done and ends the
    // wrapper, and tick 4 shows that nothing follows.
    t.Tick(4);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(controller->state(), CoroutineState::Finished);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineControllerTest, PausedNeverAdvancesUntilResumed) {
    StartEx(Counting(10));
    t.Tick();
    controller->Pause();
    t.Tick(5);
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    EXPECT_EQ(controller->state(), CoroutineState::Paused);
    controller->Resume();
    t.Tick(2);
    // Paused after frame 1, the wrapper idles through frames 2 to 6; the steps go on at 7 and 8
    // with none made up for.
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 7, 8}));
}

TEST_F(CoroutineControllerTest, AWaitAlreadyYieldedRunsOutBeforeThePause) {
    auto routine = [](std::vector<int>& out) -> engine::Routine {
        co_yield engine::WaitForSeconds(0.25f);
        out.push_back(engine::Time::frameCount());
    };
    // The start already runs the routine to its first yield, so the engine holds the wait before
    // Pause is called.
    StartEx(routine(steps));
    controller->Pause();
    // Long enough for the wait to run out during the pause. The wrapper is then resumed but only
    // yields null, so the routine's next step waits for Resume and falls in frame 7.
    t.Tick(6);
    EXPECT_TRUE(steps.empty());
    controller->Resume();
    t.Tick();
    EXPECT_EQ(steps, (std::vector<int>{7}));
}

TEST_F(CoroutineControllerTest, StopEndsAtTheNextResumptionUnlessResumedBefore) {
    engine::Coroutine handle = StartEx(Counting(10));
    controller->Stop();
    // Overwrites the Finished state before the wrapper has looked at it, so the step in frame 1
    // still happens.
    controller->Resume();
    t.Tick();
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    controller->Stop();
    t.Tick(3);
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(controller->state(), CoroutineState::Finished);
}

TEST_F(CoroutineControllerTest, StartsOnlyOnce) {
    engine::testing::LogCapture capture;
    StartEx(Counting(5));
    // The second wrapper throws at its first step. The engine logs that and returns a handle that
    // is not running; the caller sees no exception.
    EXPECT_FALSE(host->StartCoroutine(controller->Start()).IsRunning());
    EXPECT_TRUE(capture.Contains(LogType::Exception, "Unable to start coroutine in state: Running"));
    t.Tick(2);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2})) << "the first start goes on";
    EXPECT_EQ(controller->state(), CoroutineState::Running);
}

TEST_F(CoroutineControllerTest, MissingRoutineIsRefusedAndNothingStarts) {
    try {
        StartEx(engine::Routine());
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'routine'"), std::string::npos) << e.what();
    }
    // The null check throws before the out parameter is assigned, so the fixture's pointer keeps
    // its initial null.
    EXPECT_EQ(controller, nullptr);
    EXPECT_EQ(t.engine().Routines().RunningCount(), 0u);
}

// A wrapper that the engine ends (its routine failing, its host switched off) leaves a controller that
// says so, not one that reads as running for ever.
TEST_F(CoroutineControllerTest, EndedByTheEngineReadsFinished) {
    engine::testing::LogCapture capture;
    auto failing = []() -> engine::Routine {
        co_yield nullptr;
        throw std::runtime_error("broken step");
    };
    // The start gets as far as the yield; the throw comes in the next tick, passes out through the
    // wrapper and sets the state as its locals unwind.
    StartEx(failing());
    t.Tick();
    EXPECT_EQ(capture.Count(LogType::Exception), 1);
    EXPECT_EQ(controller->state(), CoroutineState::Finished);

    StartEx(Counting(10));
    t.Tick();
    // No tick follows: switching the host off ends the suspended wrapper at once, and destroying
    // its locals sets the state.
    host->gameObject()->SetActive(false);
    EXPECT_EQ(controller->state(), CoroutineState::Finished);
}

TEST_F(CoroutineControllerTest, TryExecuteLogsAThrowAndDropsTheRoutine) {
    engine::testing::LogCapture capture;
    int calls = 0;
    // The captures live in the lambda object, not in the coroutine's frame, so the lambda has to
    // stay in a named local for as long as the routine can run.
    auto routine = [&](std::vector<int>& out) -> engine::Routine {
        for (int i = 0;; ++i) {
            out.push_back(engine::Time::frameCount());
            controller->TryExecute([&] {
                ++calls;
                // With i = 0 the action returns. With i = 1 it throws, TryExecute swallows that
                // and the routine runs on to its co_yield; the wrapper then sees the drop and
                // ends, which leaves two steps and two calls.
                if (i == 1)
                    throw std::runtime_error("bad input");
            });
            co_yield nullptr;
        }
    };
    engine::Coroutine handle = StartEx(routine(steps));
    t.Tick(4);
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(controller->state(), CoroutineState::Finished);
    ASSERT_EQ(capture.Lines().size(), 1u);
    const auto& line = capture.Lines()[0];
    // A plain log entry, because the exception never reaches the engine.
    EXPECT_EQ(line.type, LogType::Log);
    // The routine's name holds an address that differs between runs, so the text before and after
    // it is checked separately.
    EXPECT_EQ(line.message.rfind("coroutine ", 0), 0u) << line.message;
    EXPECT_NE(line.message.find(" has been stopped cuz of the following exception: \"bad input\""),
              std::string::npos)
        << line.message;
}

class CoroutineHelperTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    int count = 0;

    engine::Routine Counting() {
        for (;;) {
            ++count;
            co_yield nullptr;
        }
    }
};

TEST_F(CoroutineHelperTest, WithoutAHelperNothingRuns) {
    // The routine is discarded without a first step, which is why count stays 0.
    EXPECT_FALSE(CoroutineHelper::Play(Counting()));
    CoroutineHelper::Stop(engine::Coroutine());
    t.Tick();
    EXPECT_EQ(count, 0);
}

TEST_F(CoroutineHelperTest, OneHelperKeptAcrossScenesPlaysAndStops) {
    auto* helper = engine::GameObject::Create("helper")->AddComponent<CoroutineHelper>();
    auto* second = engine::GameObject::Create("second")->AddComponent<CoroutineHelper>();
    // A Ref reads as empty once its object is destroyed, so it can be tested after the tick where
    // a raw pointer could not.
    engine::Ref<engine::GameObject> secondObject = second->gameObject();
    t.Tick();
    EXPECT_EQ(CoroutineHelper::Instance(), helper);
    EXPECT_FALSE(secondObject) << "a second helper destroys its own object";
    EXPECT_EQ(helper->gameObject()->scene()->name(), "DontDestroyOnLoad");

    engine::Coroutine handle = CoroutineHelper::Play(Counting());
    t.Tick(2);
    CoroutineHelper::Stop(handle);
    t.Tick(2);
    // One step inside Play and one in each of the two ticks make 3; the ticks after Stop add none.
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(handle.IsRunning());

    engine::Object::Destroy(helper->gameObject());
    t.Tick();
    EXPECT_EQ(CoroutineHelper::Instance(), nullptr);
}

TEST_F(CoroutineHelperTest, ARoutineStopsByTheIdItWasStartedWith) {
    engine::GameObject::Create("helper")->AddComponent<CoroutineHelper>();
    int other = 0;
    auto counting = [](int& n) -> engine::Routine {
        for (;;) {
            ++n;
            co_yield nullptr;
        }
    };
    engine::Routine routine = Counting();
    // Read before the move, since Play takes the routine over and leaves only the id to name it
    // by.
    const engine::RoutineId id = routine.Id();
    engine::Coroutine handle = CoroutineHelper::Play(std::move(routine));
    engine::Coroutine kept = CoroutineHelper::Play(counting(other));
    // Another host's routine of the same id is not the helper's to stop.
    auto* elsewhere = engine::GameObject::Create("elsewhere")->AddComponent<Host>();
    engine::Routine foreign = counting(other);
    const engine::RoutineId foreignId = foreign.Id();
    engine::Coroutine foreignHandle = elsewhere->StartCoroutine(std::move(foreign));
    t.Tick();
    CoroutineHelper::Stop(id);
    // The helper is asked to stop a routine that runs on another host; foreignHandle must still be
    // running below.
    CoroutineHelper::Stop(foreignId);
    // A default id must match nothing, so the kept routine goes on.
    CoroutineHelper::Stop(engine::RoutineId{});
    t.Tick(2);
    // One step in Play and one in the tick before Stop.
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(kept.IsRunning());
    EXPECT_TRUE(foreignHandle.IsRunning());
    // Were the two ids equal, the checks above could not tell the hosts apart.
    EXPECT_NE(id, foreignId);
}

}  // namespace
