#pragma once

#include <string>

#include "engine/object/Script.h"

// The crash reporter's set-up, made with the project context.
class CrashlyticsInit : public engine::Script {
public:
    // A log line and a non-fatal error for the crash reporter; this build's reporter is the engine log.
    static void Log(const std::string& message, const std::string& error);
};
