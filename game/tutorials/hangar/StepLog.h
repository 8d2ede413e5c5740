#pragma once

#include <string>

#include "game/core/bus/Dispatcher.h"

// What the hangar's steps share beyond their base: their own subscriptions, one call for both directions,
// and the lines that tell a reader of the log where a step starts, shows and ends.
namespace hangar_steps {

using Untyped = Dispatcher::EventSubscribeHandler;

inline void Subscription(bool on, EventId id, const Untyped& handler, int priority) {
    if (on)
        Dispatcher::Subscribe(id, handler, priority);
    else
        Dispatcher::Unsubscribe(id, handler);
}

void LogStarted(const std::string& step, const std::string& page);
// Logs the step's turn from hidden to shown; `shown` keeps what the log last said.
void NoteShowing(const std::string& step, const std::string& page, bool active, bool& shown);
void LogEnded(const std::string& step);

}  // namespace hangar_steps
