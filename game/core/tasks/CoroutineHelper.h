#pragma once

#include "engine/base/ClientState.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/tasks/InstanceSlot.h"

// The shared host of routines for code without a component of its own; kept across scene loads.
class CoroutineHelper : public engine::Script {
public:
    static CoroutineHelper* Instance() { return instance; }

    // Starts the routine on the helper; an empty handle when there is no helper.
    static engine::Coroutine Play(engine::Routine routine);
    static void Stop(const engine::Coroutine& coroutine);
    // Stops the routine of that id, taken before it was handed to Play.
    static void Stop(engine::RoutineId routine);

    void Awake() override;
    void OnDestroy() override;

private:
    static constexpr core::InstanceSlot<CoroutineHelper> instance{};
};
