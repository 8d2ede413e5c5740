#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/EnumNames.h"
#include "engine/routine/Routine.h"

namespace engine {
class Script;
}

enum class CoroutineState : int32_t { Ready = 0, Running = 1, Paused = 2, Finished = 3 };

constexpr auto EnumNameTable(CoroutineState) {
    using enum CoroutineState;
    return std::to_array<engine::EnumEntry<CoroutineState>>(
        {{Ready, "Ready"}, {Running, "Running"}, {Paused, "Paused"}, {Finished, "Finished"}});
}

// Wraps a routine so that it can be paused, resumed and stopped while the engine runs it. Made shared:
// the running wrapper keeps its controller alive.
class CoroutineController : public std::enable_shared_from_this<CoroutineController> {
public:
    static std::shared_ptr<CoroutineController> Create(engine::Routine routine);

    // The wrapper routine to start on a host; a controller starts once.
    engine::Routine Start();
    void Pause() { state_ = CoroutineState::Paused; }
    void Resume() { state_ = CoroutineState::Running; }
    void Stop() { state_ = CoroutineState::Finished; }
    CoroutineState state() const { return state_; }

    // Runs the action; when it throws, logs it and drops the wrapped routine, so the wrapper ends at its
    // next step (also when the action runs inside that routine's own step).
    void TryExecute(const std::function<void()>& action);

private:
    explicit CoroutineController(engine::Routine routine) : routine_(std::move(routine)) {}
    static engine::Routine Run(std::shared_ptr<CoroutineController> self);

    engine::Routine routine_;
    CoroutineState state_ = CoroutineState::Ready;
    bool dropped_ = false;
};

class CoroutineExtensions {
public:
    // Starts `routine` on `host` through a new controller, handed out in `controller`. A missing routine
    // throws std::invalid_argument and starts nothing.
    static engine::Coroutine StartCoroutineEx(engine::Script* host, engine::Routine routine,
                                              std::shared_ptr<CoroutineController>& controller);
};
