#include "game/core/tasks/TasksScheduler.h"

#include "engine/object/GameObject.h"

namespace Scheduler {

TasksScheduler* TasksScheduler::Create(engine::GameObject* object) {
    return object->AddComponent<TasksScheduler>();
}

void TasksScheduler::Schedule(std::unique_ptr<Task> task) {
    if (!task)
        return;
    m_queue.push_back(std::move(task));
    CheckForStart();
}

// Tasks left queued while the host was inactive go on once it is back.
void TasksScheduler::OnEnable() {
    CheckForStart();
}

void TasksScheduler::CheckForStart() {
    if (m_queue.empty() || *activeTasks_ >= maxParallelTasks || !gameObject()->activeInHierarchy())
        return;
    std::unique_ptr<Task> task = std::move(m_queue.front());
    m_queue.pop_front();
    StartCoroutine(RunTask(std::move(task)));
}

engine::Routine TasksScheduler::RunTask(std::unique_ptr<Task> task) {
    Place place(activeTasks_);
    // The work runs as a routine of its own: when it fails the engine ends only that one, and its
    // handle still reports the end here.
    co_yield StartCoroutine(Work(std::move(task)));
    place.Release();
    CheckForStart();
}

engine::Routine TasksScheduler::Work(std::unique_ptr<Task> task) {
    co_yield task->Run();
}

TasksScheduler::Place::Place(const std::shared_ptr<int>& counter) : counter_(counter) {
    ++*counter;
}

TasksScheduler::Place::~Place() {
    Release();
}

void TasksScheduler::Place::Release() {
    if (auto counter = counter_.lock())
        --*counter;
    counter_.reset();
}

}  // namespace Scheduler
