/*
 * Decides whether a numbered channel may write and sends finished lines to either the panel or the
 * engine's log, never both.
 */
#include "game/core/debug/DT.h"

#include "engine/base/ClientState.h"
#include "game/core/debug/DebugPanel.h"

bool DT::Writes(int id) {
    if (!debugsEnabled[0])
        return true;
    // The range is tested first, so the index is valid when read.
    return id >= 0 && id < static_cast<int>(debugsEnabled->size()) && debugsEnabled[id];
}

void DT::Write(engine::LogType type, const std::string& line) {
    if (useDebugPanelForLogging) {
        DebugPanel::Log(line);
    } else {
        engine::Debug::Write(type, line);
    }
}
