#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

// One started routine: its stack of nested routines and the wait it is in.
struct CoroutineRecord {
    enum class Slot { Frame, FixedUpdate, EndOfFrame };

    ObjectId host;
    // The routine it was started with.
    RoutineId root;
    std::vector<Routine> stack;
    YieldInstruction wait;
    Slot slot = Slot::Frame;
    int yieldFrame = 0;
    long yieldFixedStep = 0;
    double resumeAt = 0.0;
    bool finished = false;
    bool running = false;
};

// Resumes started routines at the frame's routine points. The engine owns one.
class CoroutineRunner {
public:
    struct Clock {
        int frame = 0;
        long fixedSteps = 0;
        double time = 0.0;
        double realtime = 0.0;
        bool inEndOfFrame = false;
    };

    explicit CoroutineRunner(const Clock& clock) : clock_(clock) {}

    // Runs the routine's first step at once, as a start does.
    Coroutine Start(ObjectId host, Routine routine);
    void Stop(const Coroutine& coroutine);
    // Stops what the host runs of the routine with that id, as started.
    void Stop(ObjectId host, RoutineId routine);
    void StopAll(ObjectId host);
    void StopEverything();

    void ResumeFrameWaits();
    void ResumeFixedUpdateWaits();
    void ResumeEndOfFrameWaits();

    size_t RunningCount() const;

private:
    void Step(CoroutineRecord& record);
    void Park(CoroutineRecord& record);
    bool Ready(CoroutineRecord& record) const;
    void Resume(CoroutineRecord::Slot slot);
    void Finish(CoroutineRecord& record);
    void WakeWaitersOf(const CoroutineRecord& done);

    const Clock& clock_;
    std::vector<std::shared_ptr<CoroutineRecord>> records_;
    // Records listed by the slot they wait in, finished or not: a pass over a slot that none waits in is
    // skipped, and the list is swept only once a record has finished.
    std::array<size_t, 3> inSlot_{};
    bool anyFinished_ = false;
};

}  // namespace engine
