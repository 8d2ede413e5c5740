#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Delegate.h"
#include "engine/object/Script.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/fwd.h"

// The one-second tick of the client (TimerTick to local handlers) and the alarms set for absolute
// server times in Unix seconds. The alarm table is static and outlives scene changes; only the tick
// needs a live component, and without one alarms wait.
class HalvoTimer : public engine::Script {
public:
    // This client's share of the statics below.
    using Action = engine::Delegate<void()>;
    struct State {
        std::map<std::int64_t, std::vector<Action>> handlersByTime;
        std::int64_t lastTime = -1;
    };

    // The server's current Unix time in seconds. The game data connects its corrected server clock;
    // until then it is the device's clock.
    static core::Hook<double()> correctedCurrentTimeStamp;

    static HalvoTimer* Instance() { return instance; }
    static bool ShowLogs() { return instance && instance->showLogs; }

    // With timeToRingIsServerBuggedTime the time is on the client's 1971-based scale and is moved to
    // Unix time first. A time not after the latest tick is refused with an error line, a second equal
    // action at the same time with a warning.
    static void Subscribe(std::int64_t time, Action action, bool timeToRingIsServerBuggedTime);
    static void Unsubscribe(std::int64_t time, const Action& action);
    // From every time it is registered at.
    static void Unsubscribe(const Action& action);

    // Forgets every alarm and the latest tick.
    static void ResetForTests();

    bool showLogs = false;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    static void Tick();
    static void RunTime(std::int64_t time);
    static void CleanUp();

    static constexpr core::InstanceSlot<HalvoTimer> instance{};
    static constexpr engine::LiveField handlersByTime{&State::handlersByTime};
    static constexpr engine::LiveField lastTime{&State::lastTime};
};
