#pragma once

#include <compare>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "engine/routine/fwd.h"

namespace engine {

// Wait instructions a routine yields. `co_yield nullptr` waits for the next frame.
struct WaitForNextFrame {};
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

// Handle of a started routine; yielding it waits until that routine ends.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<CoroutineRecord> record) : record_(std::move(record)) {}
    explicit operator bool() const { return record_ != nullptr; }
    bool IsRunning() const;
    bool operator==(const Coroutine& other) const { return record_ == other.record_; }
    const std::shared_ptr<CoroutineRecord>& Record() const { return record_; }

private:
    std::shared_ptr<CoroutineRecord> record_;
};

using YieldInstruction = std::variant<WaitForNextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame,
                                      WaitForFixedUpdate, WaitUntil, WaitWhile, std::unique_ptr<Routine>, Coroutine,
                                      std::shared_ptr<AsyncOperation>>;

// Names one routine for its whole life, from its making to the end of its last step; 0 names none.
struct RoutineId {
    std::uint64_t value = 0;
    friend auto operator<=>(RoutineId, RoutineId) = default;
    explicit operator bool() const { return value != 0; }
};

// A resumable routine: a coroutine generator of wait instructions. It can be driven by the
// engine (Script::StartCoroutine) or stepped by hand with MoveNext.
class Routine {
public:
    struct promise_type {
        YieldInstruction current;
        std::exception_ptr error;
        RoutineId id = NextId();

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) {
            current = WaitForNextFrame{};
            return {};
        }
        std::suspend_always yield_value(Routine&& nested);
        std::suspend_always yield_value(YieldInstruction&& instruction) {
            current = std::move(instruction);
            return {};
        }
        template <class W>
        std::suspend_always yield_value(W&& instruction)
            requires std::is_constructible_v<YieldInstruction, W&&>
        {
            current = YieldInstruction(std::forward<W>(instruction));
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // Stays the same when the routine is moved; none once it has ended.
    RoutineId Id() const { return handle_ ? handle_.promise().id : RoutineId{}; }

    // Runs the routine to its next yield. False when it has ended; an exception raised
    // inside the routine is rethrown here and ends it.
    bool MoveNext();
    YieldInstruction& Current() { return handle_.promise().current; }
    YieldInstruction TakeCurrent() { return std::exchange(handle_.promise().current, WaitForNextFrame{}); }

private:
    static RoutineId NextId();
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

inline std::suspend_always Routine::promise_type::yield_value(Routine&& nested) {
    current = std::make_unique<Routine>(std::move(nested));
    return {};
}

// A routine-valued operation that completes over frames (scene loads, downloads).
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    bool allowSceneActivation = true;
    int priority = 0;

    void SetProgress(float p) { progress_ = p; }
    void Complete();
    // Runs at completion, or at once when already complete.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
