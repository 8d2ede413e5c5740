/*
 * Steps a coroutine frame from yield to yield, rethrowing to the caller an error its promise
 * stored, and runs an operation's completion callbacks once.
 */
#include "engine/routine/Routine.h"

#include <atomic>

#include "engine/base/Debug.h"
#include "engine/routine/CoroutineRunner.h"

namespace engine {

RoutineId Routine::NextId() {
    static std::atomic<std::uint64_t> last{0};
    return RoutineId{++last};
}

bool Routine::MoveNext() {
    if (Done()) return false;
    handle_.resume();
    if (handle_.promise().error) {
        // Taken out first, as Reset destroys the frame and the promise that holds the error.
        auto error = std::exchange(handle_.promise().error, nullptr);
        Reset();
        std::rethrow_exception(error);
    }
    if (handle_.done()) {
        Reset();
        return false;
    }
    return true;
}

bool Coroutine::IsRunning() const { return record_ && !record_->finished; }

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    // With done_ already set, a callback registered from within another runs at once instead of
    // growing the list being walked.
    auto callbacks = std::move(completed_);
    for (auto& callback : callbacks) {
        try {
            callback(*this);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done_) {
        callback(*this);
    } else {
        completed_.push_back(std::move(callback));
    }
}

}  // namespace engine
