#include "game/core/debug/DT.h"

#include "game/core/debug/DebugPanel.h"

std::array<bool, 7> DT::debugsEnabled = {true, false, false, true, false, false, false};
bool DT::useDebugPanelForLogging = false;

bool DT::Writes(int id) {
    if (!debugsEnabled[0])
        return true;
    return id >= 0 && id < static_cast<int>(debugsEnabled.size()) && debugsEnabled[id];
}

void DT::Write(engine::LogType type, const std::string& line) {
    if (useDebugPanelForLogging) {
        DebugPanel::Log(line);
    } else {
        engine::Debug::Write(type, line);
    }
}
