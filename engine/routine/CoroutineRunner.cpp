/*
 * Drives started routines, each held as a record with a stack of nested routines. Step runs the
 * top of the stack until it yields a wait, which Park files under a slot with stamps from the
 * clock, or until the stack is empty. A Resume pass over one slot asks Ready about its records and
 * steps those that are due. Finish marks a record but leaves it listed until the end of a pass
 * sweeps it. The clock is held by reference, so its owner must keep it alive and advance it
 * between passes.
 */
#include "engine/routine/CoroutineRunner.h"

#include <algorithm>

#include "engine/base/Debug.h"

namespace engine {

Coroutine CoroutineRunner::Start(ObjectId host, Routine routine) {
    auto record = std::make_shared<CoroutineRecord>();
    record->host = host;
    // Read before the move below, which leaves the parameter empty and without an id.
    record->root = routine.Id();
    record->stack.push_back(std::move(routine));
    records_.push_back(record);
    // Counted before the first step, because Park takes the record out of its old slot's count.
    ++inSlot_[static_cast<size_t>(record->slot)];
    Step(*record);
    return Coroutine(record);
}

void CoroutineRunner::Finish(CoroutineRecord& record) {
    record.finished = true;
    anyFinished_ = true;
    // A routine that stops itself is still on the stack of the call that runs it;
    // its frames are released once that call returns.
    if (!record.running) {
        record.stack.clear();
        record.wait = WaitForNextFrame{};
    }
}

void CoroutineRunner::Stop(const Coroutine& coroutine) {
    if (coroutine.Record()) Finish(*coroutine.Record());
}

void CoroutineRunner::Stop(ObjectId host, RoutineId routine) {
    if (!routine) return;
    for (auto& record : records_) {
        // Only the root is compared, so the id of a routine nested in another stops nothing.
        if (record->host == host && record->root == routine) Finish(*record);
    }
}

void CoroutineRunner::StopAll(ObjectId host) {
    for (auto& record : records_) {
        if (record->host == host) Finish(*record);
    }
}

void CoroutineRunner::StopEverything() {
    for (auto& record : records_) Finish(*record);
}

void CoroutineRunner::Step(CoroutineRecord& record) {
    record.running = true;
    while (!record.finished && !record.stack.empty()) {
        bool more;
        try {
            more = record.stack.back().MoveNext();
        } catch (...) {
            Debug::LogException(std::current_exception());
            record.finished = true;
            break;
        }
        if (record.finished) break;
        if (!more) {
            // The parent beneath goes on in this same loop, so the end of a nested routine costs
            // no frame. If A yields B and B waits, the stack is A, B; when B ends, A runs on at
            // once.
            record.stack.pop_back();
            continue;
        }
        auto instruction = record.stack.back().TakeCurrent();
        if (auto* nested = std::get_if<std::unique_ptr<Routine>>(&instruction)) {
            if (*nested && **nested) record.stack.push_back(std::move(**nested));
            continue;
        }
        record.wait = std::move(instruction);
        Park(record);
        record.running = false;
        return;
    }
    record.running = false;
    // Read before Finish sets the flag. Only a routine that ran to its end wakes its waiters here;
    // those of a stopped or failed one are found ready by a frame pass.
    const bool ended = !record.finished;
    Finish(record);
    if (ended) WakeWaitersOf(record);
}

void CoroutineRunner::WakeWaitersOf(const CoroutineRecord& done) {
    // A routine waiting on this one goes on in the same pass, not a frame later.
    const size_t count = records_.size();
    // A frame pass may already have gone by a waiter listed earlier: with record 0 waiting on
    // record 1, 1 ends after 0 was checked. A woken waiter that ends wakes its own waiters through
    // Step, so a chain unwinds in one go.
    for (size_t i = 0; i < count; ++i) {
        const CoroutineRecord& record = *records_[i];
        if (record.finished || record.running || record.slot != CoroutineRecord::Slot::Frame) continue;
        auto* wait = std::get_if<Coroutine>(&record.wait);
        // Held only while it runs, as a start within its step may move the list.
        if (wait && wait->Record().get() == &done) Step(*std::shared_ptr<CoroutineRecord>(records_[i]));
    }
}

void CoroutineRunner::Park(CoroutineRecord& record) {
    --inSlot_[static_cast<size_t>(record.slot)];
    record.yieldFrame = clock_.frame;
    record.yieldFixedStep = clock_.fixedSteps;
    record.slot = CoroutineRecord::Slot::Frame;
    if (auto* s = std::get_if<WaitForSeconds>(&record.wait)) {
        record.resumeAt = clock_.time + s->seconds;
    } else if (auto* r = std::get_if<WaitForSecondsRealtime>(&record.wait)) {
        record.resumeAt = clock_.realtime + r->seconds;
    } else if (std::holds_alternative<WaitForEndOfFrame>(record.wait)) {
        record.slot = CoroutineRecord::Slot::EndOfFrame;
        // Ready accepts an equal frame for this slot, so a wait yielded during the end-of-frame
        // pass of frame 10 is stamped 11, while one yielded earlier in frame 10 resumes at that
        // frame's end.
        if (clock_.inEndOfFrame) ++record.yieldFrame;
    } else if (std::holds_alternative<WaitForFixedUpdate>(record.wait)) {
        record.slot = CoroutineRecord::Slot::FixedUpdate;
    }
    ++inSlot_[static_cast<size_t>(record.slot)];
}

bool CoroutineRunner::Ready(CoroutineRecord& record) const {
    switch (record.slot) {
        case CoroutineRecord::Slot::EndOfFrame:
            return clock_.frame >= record.yieldFrame;
        case CoroutineRecord::Slot::FixedUpdate:
            return clock_.fixedSteps > record.yieldFixedStep;
        case CoroutineRecord::Slot::Frame:
            break;
    }
    return std::visit(
        [&](auto& wait) -> bool {
            using W = std::decay_t<decltype(wait)>;
            if constexpr (std::is_same_v<W, Coroutine>) {
                return !wait.IsRunning();
            } else if constexpr (std::is_same_v<W, std::shared_ptr<AsyncOperation>>) {
                return !wait || wait->isDone();
            } else {
                // Even a zero-second wait or a predicate that is already true lasts until a later
                // frame; the coroutine and async waits above have no such minimum.
                if (clock_.frame <= record.yieldFrame) return false;
                if constexpr (std::is_same_v<W, WaitForSeconds>) {
                    return clock_.time >= record.resumeAt;
                } else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) {
                    return clock_.realtime >= record.resumeAt;
                } else if constexpr (std::is_same_v<W, WaitUntil>) {
                    return !wait.predicate || wait.predicate();
                } else if constexpr (std::is_same_v<W, WaitWhile>) {
                    return !wait.predicate || !wait.predicate();
                } else {
                    return true;
                }
            }
        },
        record.wait);
}

void CoroutineRunner::Resume(CoroutineRecord::Slot slot) {
    // Routines started while resuming ran their first step already; they wait for a later pass.
    const size_t count = inSlot_[static_cast<size_t>(slot)] > 0 ? records_.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        // Records leave the list only below, so a record outlives a move of the list by a start.
        CoroutineRecord& record = *records_[i];
        if (record.finished || record.slot != slot) continue;
        // A vanished host ends its routines, noticed when a pass reaches the slot they wait in.
        if (!ObjectTable::Find(record.host)) {
            Finish(record);
            continue;
        }
        bool ready;
        try {
            ready = Ready(record);
        } catch (...) {
            Debug::LogException(std::current_exception());
            Finish(record);
            continue;
        }
        // Held while it runs: a pass within its step would take it out of the list once it finished.
        if (ready) Step(*std::shared_ptr<CoroutineRecord>(records_[i]));
    }
    if (!anyFinished_) return;
    // Cleared before the sweep, so that a finish raised by a destructor the sweep runs asks for
    // another one.
    anyFinished_ = false;
    std::erase_if(records_, [this](const std::shared_ptr<CoroutineRecord>& r) {
        if (!r->finished) return false;
        r->stack.clear();
        --inSlot_[static_cast<size_t>(r->slot)];
        return true;
    });
}

void CoroutineRunner::ResumeFrameWaits() { Resume(CoroutineRecord::Slot::Frame); }
void CoroutineRunner::ResumeFixedUpdateWaits() { Resume(CoroutineRecord::Slot::FixedUpdate); }
void CoroutineRunner::ResumeEndOfFrameWaits() { Resume(CoroutineRecord::Slot::EndOfFrame); }

size_t CoroutineRunner::RunningCount() const {
    // Finished records stay listed until a sweep, so the list's size would count too many.
    return std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->finished; });
}

}  // namespace engine
