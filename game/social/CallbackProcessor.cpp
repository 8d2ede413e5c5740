/*
 * Moves work from other threads to the main thread. Producers append to a locked queue kept in the
 * client state; once a frame the processor shifts its content to a list of its own and runs that
 * from the front. The queue is shared by pointer, so it can be filled whether or not a processor
 * exists.
 */
#include "game/social/CallbackProcessor.h"

#include <exception>
#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/tasks/InstanceSlot.h"

ENGINE_REGISTER_COMPONENT(CallbackProcessor, "CallbackProcessor");

namespace {
constexpr core::InstanceSlot<CallbackProcessor> instance{};

struct QueueState {
    std::shared_ptr<CallbackProcessor::Queue> queue = std::make_shared<CallbackProcessor::Queue>();
};
}  // namespace

void CallbackProcessor::Queue::QueueCallback(Action action) {
    std::lock_guard lock(m_queueLock);
    m_queuedCallbacks.push_back(std::move(action));
}

void CallbackProcessor::Queue::MoveQueuedEventsTo(std::deque<Action>& executing) {
    // The lock covers only the move, not the running, so an action can itself queue more without
    // blocking on it.
    std::lock_guard lock(m_queueLock);
    for (Action& action : m_queuedCallbacks)
        executing.push_back(std::move(action));
    m_queuedCallbacks.clear();
}

std::shared_ptr<CallbackProcessor::Queue> CallbackProcessor::ClientQueue() {
    return engine::Live<QueueState>().queue;
}

void CallbackProcessor::QueueCallback(Action action) {
    ClientQueue()->QueueCallback(std::move(action));
}

CallbackProcessor* CallbackProcessor::Instance() {
    return instance.get();
}

void CallbackProcessor::Awake() {
    // A refused second instance keeps queue_ null, so its updates take nothing from the first
    // one's work.
    if (!instance.Take(this, core::SecondInstance::DestroysItself,
                       "A second main-thread callback queue is removed."))
        return;
    queue_ = ClientQueue();
}

void CallbackProcessor::OnDestroy() {
    instance.Release(this);
}

void CallbackProcessor::MoveQueuedEventsToExecuting() {
    if (queue_)
        queue_->MoveQueuedEventsTo(m_executingCallbacks);
}

void CallbackProcessor::Update() {
    MoveQueuedEventsToExecuting();
    while (!m_executingCallbacks.empty()) {
        // Taken off the list before it runs, so an action that throws is not tried again next
        // frame.
        Action action = std::move(m_executingCallbacks.front());
        m_executingCallbacks.pop_front();
        try {
            if (action)
                action();
        } catch (...) {
            // The rest run first in the next frame, before what is queued meanwhile.
            engine::Debug::LogException(std::current_exception());
            return;
        }
    }
}
