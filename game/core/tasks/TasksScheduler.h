#pragma once

#include <deque>
#include <memory>

#include "engine/object/Script.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace Scheduler {

// One unit of work for the scheduler.
class Task {
public:
    virtual ~Task() = default;
    // What the scheduler waits for, typically a member routine of the task doing its work; the scheduler
    // keeps the task alive until that wait is over.
    virtual engine::YieldInstruction Run() = 0;
};

// Runs queued tasks in order, at most maxParallelTasks at a time; each finished task pulls the next.
class TasksScheduler : public engine::Script {
public:
    static TasksScheduler* Create(engine::GameObject* object);

    void Schedule(std::unique_ptr<Task> task);

    int activeTasks() const { return *activeTasks_; }
    size_t queuedTasks() const { return m_queue.size(); }

    void OnEnable() override;

    int maxParallelTasks = 1;

private:
    // Holds one place while a task runs and gives it back however the run ends (finished, failed,
    // or stopped with its host); the counter may outlive the scheduler.
    class Place {
    public:
        explicit Place(const std::shared_ptr<int>& counter);
        ~Place();
        void Release();

    private:
        std::weak_ptr<int> counter_;
    };

    void CheckForStart();
    engine::Routine RunTask(std::unique_ptr<Task> task);
    static engine::Routine Work(std::unique_ptr<Task> task);

    std::deque<std::unique_ptr<Task>> m_queue;
    std::shared_ptr<int> activeTasks_ = std::make_shared<int>(0);
};

}  // namespace Scheduler
