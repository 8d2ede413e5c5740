/*
 * Drives the scheduler through a test engine one frame at a time and compares a written journal
 * with the exact order and frame of the events. Each FrameTask notes its start and end with the
 * frame number, so an expected list shows both which task ran and when a place was handed on. The
 * fixture owns the engine, the scheduler's host object and the journal that its tasks share. The
 * cases cover the parallel limit, failing tasks, a host switched off and on, and a destroyed host.
 */
#include "game/core/tasks/TasksScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::LogType;

struct Journal {
    std::vector<std::string> lines;
    void Note(const std::string& what) {
        lines.push_back(what + "@" + std::to_string(engine::Time::frameCount()));
    }
};

enum class Failure { None, InWork, InRun };

// Works for a number of frames; may fail in its work or before it starts.
class FrameTask : public Scheduler::Task {
public:
    FrameTask(Journal& journal, std::string name, int frames, Failure failure = Failure::None)
        : journal_(journal), name_(std::move(name)), frames_(frames), failure_(failure) {}

    // A failure in Run is thrown before Body is called, so such a task leaves no start line in the
    // journal.
    engine::YieldInstruction Run() override {
        if (failure_ == Failure::InRun)
            throw std::runtime_error(name_ + " broke");
        return std::make_unique<engine::Routine>(Body());
    }

private:
    // A member coroutine that reads the task's fields after each wait, so the task has to outlive
    // it; the scheduler's Work holds the task for that long.
    engine::Routine Body() {
        journal_.Note(name_ + " start");
        // One yield is one frame: a task of 3 frames started at frame 0 notes its end at frame 3.
        for (int i = 0; i < frames_; ++i)
            co_yield nullptr;
        if (failure_ == Failure::InWork)
            throw std::runtime_error(name_ + " broke");
        journal_.Note(name_ + " end");
    }

    Journal& journal_;
    std::string name_;
    int frames_;
    Failure failure_;
};

class TasksSchedulerTest : public ::testing::Test {
protected:
    // Declared first, because members are initialized in order and the scheduler below needs a
    // running engine for its game object.
    engine::testing::TestEngine t;
    Scheduler::TasksScheduler* scheduler =
        Scheduler::TasksScheduler::Create(engine::GameObject::Create("tasks"));
    Journal journal;

    void Add(const std::string& name, int frames, Failure failure = Failure::None) {
        scheduler->Schedule(std::make_unique<FrameTask>(journal, name, frames, failure));
    }
};

TEST_F(TasksSchedulerTest, RunsInOrderNeverMoreThanTheLimitEachFinishedTaskPullsTheNext) {
    scheduler->maxParallelTasks = 2;
    Add("t1", 3);
    Add("t2", 5);
    Add("t3", 1);
    Add("t4", 1);
    Add("t5", 1);
    // Before the first tick two tasks are already active: Schedule starts a task at once while a
    // place is free.
    EXPECT_EQ(scheduler->activeTasks(), 2);
    EXPECT_EQ(scheduler->queuedTasks(), 3u);
    for (int frame = 0; frame < 8; ++frame) {
        t.Tick();
        EXPECT_LE(scheduler->activeTasks(), 2) << "frame " << engine::Time::frameCount();
    }
    // The place t1 leaves at frame 3 goes to t3 in that same frame. At frame 5 t2 ends first, so
    // t5 starts before t4 notes its end.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"t1 start@0", "t2 start@0", "t1 end@3", "t3 start@3", "t3 end@4",
                                        "t4 start@4", "t2 end@5", "t5 start@5", "t4 end@5", "t5 end@6"}));
    EXPECT_EQ(scheduler->activeTasks(), 0);
    EXPECT_EQ(scheduler->queuedTasks(), 0u);
}

struct FailureCase {
    const char* name;
    Failure failure;
    std::vector<std::string> expected;
};

class TasksSchedulerFailureTest : public TasksSchedulerTest,
                                  public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TasksSchedulerFailureTest, AFailedTaskGivesBackItsPlaceAndTheQueueGoesOn) {
    engine::testing::LogCapture capture;
    Add("bad", 1, GetParam().failure);
    Add("second bad", 1, GetParam().failure);
    Add("good", 1);
    // Six ticks cover the slower case, where the good task ends at frame 5.
    t.Tick(6);
    EXPECT_EQ(journal.lines, GetParam().expected);
    EXPECT_EQ(capture.Count(LogType::Exception), 2);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "runtime_error: bad broke"));
    EXPECT_EQ(scheduler->activeTasks(), 0);
}

// A failure passes the place on one frame later than a normal end: bad breaks at frame 1 and its
// successor starts at 2. When Run itself throws, the two bad tasks take frames 0 and 1, and good
// starts at 2.
INSTANTIATE_TEST_SUITE_P(
    Failures, TasksSchedulerFailureTest,
    ::testing::Values(FailureCase{"InWork",
                                  Failure::InWork,
                                  {"bad start@0", "second bad start@2", "good start@4", "good end@5"}},
                      FailureCase{"InRun", Failure::InRun, {"good start@2", "good end@3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TasksSchedulerTest, StoppedWithItsHostATaskGivesBackItsPlaceAndQueuedOnesWaitForTheHost) {
    Add("t1", 5);
    Add("t2", 1);
    t.Tick();
    scheduler->gameObject()->SetActive(false);
    // The place is back without a tick, since stopping the routine destroys its Place.
    EXPECT_EQ(scheduler->activeTasks(), 0);
    Add("t3", 1);
    t.Tick(3);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"t1 start@0"}));
    EXPECT_EQ(scheduler->queuedTasks(), 2u);

    scheduler->gameObject()->SetActive(true);
    t.Tick(4);
    // t1 is not resumed, so it has no end line. OnEnable starts t2 at frame 4, and t3 follows when
    // t2 ends.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"t1 start@0", "t2 start@4", "t2 end@5", "t3 start@5", "t3 end@6"}));
}

TEST_F(TasksSchedulerTest, DestroyingTheSchedulerWhileTasksRunEndsThem) {
    scheduler->maxParallelTasks = 2;
    Add("t1", 3);
    Add("t2", 3);
    Add("t3", 3);
    engine::Object::Destroy(scheduler->gameObject());
    t.Tick(5);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"t1 start@0", "t2 start@0"}));
    // Neither the scheduler's waiting routines nor the work routines under them may be left
    // running.
    EXPECT_EQ(t.engine().Routines().RunningCount(), 0u);
}

}  // namespace
