#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/object/Script.h"

// Work that another thread hands to the main thread, run there in the order it was queued, once a frame.
class CallbackProcessor : public engine::Script {
public:
    using Action = std::function<void()>;

    // The client's queue; a thread of its own keeps it and queues from there at any time.
    class Queue {
    public:
        void QueueCallback(Action action);
        // Appends everything queued, in order, to `executing`.
        void MoveQueuedEventsTo(std::deque<Action>& executing);

    private:
        std::mutex m_queueLock;
        std::vector<Action> m_queuedCallbacks;
    };

    // The current client's queue, made on first use: what is queued before a processor exists waits for
    // the first one.
    static std::shared_ptr<Queue> ClientQueue();
    // Queues on the current client's queue; other threads queue through a queue they were given.
    static void QueueCallback(Action action);
    static CallbackProcessor* Instance();

    void MoveQueuedEventsToExecuting();
    // What is left of this frame's actions after one failed; main thread only.
    size_t ExecutingCount() const { return m_executingCallbacks.size(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Queue> queue_;
    std::deque<Action> m_executingCallbacks;
};
