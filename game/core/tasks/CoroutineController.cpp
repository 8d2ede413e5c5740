/*
 * Runs a routine inside a wrapper coroutine that looks at the controller's state before each step.
 * Pause, Resume and Stop only set that state, so they take effect when the engine next resumes the
 * wrapper. Yielded values pass through to the engine, which does the waiting.
 */
#include "game/core/tasks/CoroutineController.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/object/Script.h"
#include "game/core/text/StringFormat.h"

namespace {

std::string MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string NameOf(const engine::Routine& routine) {
    char text[32];
    std::snprintf(text, sizeof text, "Routine@%p", static_cast<const void*>(&routine));
    return text;
}

}  // namespace

std::shared_ptr<CoroutineController> CoroutineController::Create(engine::Routine routine) {
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<CoroutineController>(new CoroutineController(std::move(routine)));
}

engine::Routine CoroutineController::Start() {
    return Run(shared_from_this());
}

void CoroutineController::TryExecute(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        engine::Debug::Log(
            core::Format("coroutine {0} has been stopped cuz of the following exception: \"{1}\"",
                         NameOf(routine_), MessageOf(std::current_exception())));
        // The routine may be the one running this action; it is let go once its step has returned.
        dropped_ = true;
    }
}

engine::Routine CoroutineController::Run(std::shared_ptr<CoroutineController> self) {
    // Must stay ahead of finishOnExit: a refused second start then throws without marking the
    // controller, still run by the first wrapper, as finished.
    if (self->state_ != CoroutineState::Ready)
        throw std::logic_error(core::Format("Unable to start coroutine in state: {0}", self->state_));
    self->state_ = CoroutineState::Running;
    // However the wrapper ends (its routine done or failing, or the engine stopping it with its host),
    // the controller then reads as finished.
    struct FinishOnExit {
        CoroutineController& controller;
        ~FinishOnExit() {
            controller.state_ = CoroutineState::Finished;
            controller.routine_ = {};
        }
    } finishOnExit{*self};
    while (true) {
        if (self->state_ == CoroutineState::Paused) {
            co_yield nullptr;
            continue;
        }
        if (self->state_ == CoroutineState::Finished || self->dropped_)
            co_return;
        // Checked again because the step itself may have called TryExecute; otherwise the wrapper
        // would yield once more for a routine already given up.
        if (!self->routine_.MoveNext() || self->dropped_)
            co_return;
        co_yield self->routine_.TakeCurrent();
    }
}

engine::Coroutine CoroutineExtensions::StartCoroutineEx(engine::Script* host, engine::Routine routine,
                                                        std::shared_ptr<CoroutineController>& controller) {
    if (!routine)
        throw std::invalid_argument("Value cannot be null. (Parameter 'routine')");
    // Assigned before the start, since the routine's first step runs inside StartCoroutine and may
    // already use the caller's controller.
    controller = CoroutineController::Create(std::move(routine));
    return host->StartCoroutine(controller->Start());
}
