/*
 * Writes the steps' start, showing and end to the debug log, all under one '[Tutorial]' prefix.
 */
#include "game/tutorials/hangar/StepLog.h"

#include "engine/base/Debug.h"

namespace hangar_steps {

void LogStarted(const std::string& step, const std::string& page) {
    engine::Debug::Log("[Tutorial] " + step + " starts on the page '" + page + "'.");
}

void NoteShowing(const std::string& step, const std::string& page, bool active, bool& shown) {
    if (active && !shown)
        engine::Debug::Log("[Tutorial] " + step + " shows on the page '" + page + "'.");
    // Stored even when hidden, so hiding and showing again logs a second line.
    shown = active;
}

void LogEnded(const std::string& step) {
    engine::Debug::Log("[Tutorial] " + step + " ends.");
}

}  // namespace hangar_steps
