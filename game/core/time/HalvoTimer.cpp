/*
 * Runs a one-second tick and a table of alarms keyed by absolute Unix second. Awake claims the
 * single instance and starts the tick; Tick announces itself on the Dispatcher, reads the server
 * clock, then hands due times to RunTime in ascending order. RunTime calls the actions and erases
 * the time, so an alarm fires once. Subscribe and Unsubscribe edit the static table and work
 * without a live component.
 */
#include "game/core/time/HalvoTimer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/Culture.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/core/time/DateTime.h"
#include "game/core/time/DateTimeExtensions.h"
#include "game/core/tools/Hook.h"

ENGINE_REGISTER_COMPONENT(HalvoTimer, "HalvoTimer");

core::Hook<double()> HalvoTimer::correctedCurrentTimeStamp{
    "HalvoTimer::correctedCurrentTimeStamp", [] {
        using namespace std::chrono;
        // The fraction of the second is kept; Tick rounds it up.
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }};

namespace {

constexpr const char* TickName = "Tick";

// The 1971-based scale of the client's own clock lies this far behind Unix time.
constexpr std::int64_t ServerBuggedTimeOffset = Clock::YEAR_SECONDS;

// "01/31/2024 13:05:00", the UTC date and time of Unix seconds.
std::string UtcText(double seconds) {
    // A time past year 9999, such as one held at the 64-bit maximum, is written as a plain number.
    // Letting the exception out would stop Subscribe before it stores the action, merely because
    // logging is on.
    try {
        core::DateTime date = Clock::UnixTimeStampToDateTime(seconds);
        return core::Culture::Invariant().FormatShortDate(date) + " " +
               DateTimeExtensions::GetTimeString(date);
    } catch (const std::out_of_range&) {
        return core::ToInvariantString(seconds);
    }
}

}  // namespace

void HalvoTimer::Fields(engine::FieldVisitor& f) {
    f("showLogs", showLogs);
}

void HalvoTimer::Awake() {
    // A refused second instance must not reach InvokeRepeating, or there would be two ticks a
    // second.
    if (!instance.Take(this, core::SecondInstance::DestroysItself, "HalvoTimer: a second instance destroys itself."))
        return;
    InvokeRepeating(TickName, &HalvoTimer::Tick, 0.0F, 1.0F);
}

void HalvoTimer::OnDestroy() {
    // The refused instance is destroyed too and must leave the first one's slot alone.
    if (instance != this)
        return;
    instance.Reset();
    CancelInvoke(TickName);
}

void HalvoTimer::ResetForTests() {
    engine::Live<State>() = State{};
}

void HalvoTimer::Tick() {
    Dispatcher::Send<EventId::TimerTick>();
    const double now = correctedCurrentTimeStamp ? correctedCurrentTimeStamp() : 0.0;
    // Rounded up: a clock at 10.2 gives 11, so an alarm for 11 runs in this tick. Set before any
    // action runs, so an action can't subscribe at a time now being run, whose entry RunTime
    // erases at the end.
    lastTime = core::TruncateToInt64(std::ceil(now));
    if (handlersByTime->empty())
        return;
    if (ShowLogs())
        engine::Debug::LogWarning("OnHangarTimerTick = " + UtcText(now));

    // Times are collected first because actions may change the table, which could invalidate an
    // iterator walking it. A time removed meanwhile is simply not found by RunTime.
    std::vector<std::int64_t> missed;
    for (const auto& [time, actions] : handlersByTime) {
        // The map is sorted by time, so the first one not yet past ends the search.
        if (time >= lastTime)
            break;
        missed.push_back(time);
    }
    if (!missed.empty()) {
        if (ShowLogs())
            engine::Debug::Log("Invoking missed delegates");
        for (std::int64_t time : missed)
            RunTime(time);
    }
    RunTime(lastTime);
}

void HalvoTimer::RunTime(std::int64_t time) {
    auto found = handlersByTime->find(time);
    if (found == handlersByTime->end())
        return;
    // A copy, since an action may unsubscribe others or itself and so alter or erase this list.
    // Those already in the copy still run.
    const std::vector<Action> actions = found->second;
    for (const Action& action : actions) {
        if (!action)
            continue;
        // A failing action must not keep its time registered: it would run again at every tick.
        try {
            action();
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    }
    if (ShowLogs())
        engine::Debug::LogError(
            core::Format("Timer Unsubscribe on time {0}", UtcText(static_cast<double>(time))));
    // Erased by key, because the iterator found above may be stale after the actions ran.
    handlersByTime->erase(time);
}

void HalvoTimer::Subscribe(std::int64_t time, Action action, bool timeToRingIsServerBuggedTime) {
    if (!action)
        return;
    if (timeToRingIsServerBuggedTime) {
        constexpr std::int64_t latest = std::numeric_limits<std::int64_t>::max() - ServerBuggedTimeOffset;
        // Adding 31,536,000 near the 64-bit maximum would overflow, so the sum is held at the
        // maximum. Normally 1,668,464,000 becomes 1,700,000,000.
        time = time > latest ? std::numeric_limits<std::int64_t>::max() : time + ServerBuggedTimeOffset;
    }
    // lastTime starts at -1, so before the first tick time 0 is accepted and -1 refused.
    if (lastTime >= time) {
        engine::Debug::LogError(core::Format("Can't Subscribe on passed time {0}!", time));
        return;
    }
    // Creates the list if the time is new. An empty list can't hold a duplicate, so this path goes
    // on to push_back and leaves no empty entry.
    std::vector<Action>& actions = handlersByTime[time];
    if (std::find(actions.begin(), actions.end(), action) != actions.end()) {
        engine::Debug::LogWarning("Ignore second subscribe to Timer!");
        return;
    }
    if (ShowLogs())
        engine::Debug::Log(core::Format("Timer Subscribe on time {0}", UtcText(static_cast<double>(time))));
    actions.push_back(std::move(action));
}

void HalvoTimer::Unsubscribe(std::int64_t time, const Action& action) {
    if (!action)
        return;
    auto found = handlersByTime->find(time);
    if (found == handlersByTime->end())
        return;
    auto slot = std::find(found->second.begin(), found->second.end(), action);
    if (slot == found->second.end())
        return;
    if (ShowLogs())
        engine::Debug::Log(core::Format("Timer Unsubscribe on time {0}", UtcText(static_cast<double>(time))));
    *slot = Action();
    // Drops the emptied slot, and the time itself if nothing is left there.
    CleanUp();
}

void HalvoTimer::Unsubscribe(const Action& action) {
    if (!action)
        return;
    for (auto& [time, actions] : handlersByTime) {
        // One match per time is enough, because Subscribe refuses an equal action at the same
        // time. Slots are blanked here and removed afterwards, so the map keeps its entries during
        // the loop.
        auto slot = std::find(actions.begin(), actions.end(), action);
        if (slot != actions.end())
            *slot = Action();
    }
    CleanUp();
}

void HalvoTimer::CleanUp() {
    for (auto it = handlersByTime->begin(); it != handlersByTime->end();) {
        std::erase_if(it->second, [](const Action& action) { return !action; });
        // erase returns the following entry, which keeps the walk valid after a removal. With
        // empty times gone, Tick's early return on an empty table can take effect.
        it = it->second.empty() ? handlersByTime->erase(it) : std::next(it);
    }
}
