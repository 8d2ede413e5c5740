/*
 * Writes a channel's messages to the engine log with a time in front. The constructor subscribes
 * to the channel's level and colour settings, so the members follow later changes, and each write
 * method checks the level before it builds a line.
 */
#include "game/core/debug/EngineLogger.h"

#include "engine/base/Debug.h"
#include "engine/math/Color.h"
#include "game/core/debug/LogsManager.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/DateTime.h"
#include "game/core/time/DateTimeExtensions.h"
#include "game/core/tools/Hook.h"

namespace HV::Logger {

core::Hook<core::DateTime()> EngineLogger::clock{"HV::Logger::EngineLogger::clock", &core::DateTime::Now};

EngineLogger::EngineLogger(ChannelOptions& channel) {
    // The callbacks capture this, so the subscriptions are kept in a member and must not outlast
    // the logger.
    subscriptions.Add(channel.level.Subscribe([this](const LogLevel& value) { level = value; }));
    subscriptions.Add(channel.useColor.Subscribe([this](const bool& value) { useColor = value; }));
    subscriptions.Add(channel.color.Subscribe([this](const engine::Color& value) {
        engine::Color32 c(value);
        // Two hex digits for each byte, without alpha: 210, 135, 55 becomes "D28737".
        color = core::Format("{0:X2}{1:X2}{2:X2}", c.r, c.g, c.b);
    }));
}

std::string EngineLogger::Line(std::string_view message) {
    // An empty hook falls back to the device's clock, so a line can still be built.
    const core::DateTime now = clock ? clock() : core::DateTime::Now();
    std::string line = "<" + DateTimeExtensions::GetTimeString(now) + "> ";
    line += message;
    return line;
}

void EngineLogger::Verbose(std::string_view message) const {
    // The check is needed here too, since a plain message reaches this method without passing the
    // formatting overloads.
    if (IsVerboseEnabled())
        engine::Debug::Log(Line(message));
}

void EngineLogger::Log(std::string_view message) const {
    if (IsLogEnabled())
        engine::Debug::Log(Line(message));
}

void EngineLogger::Warning(std::string_view message) const {
    if (IsWarningEnabled())
        engine::Debug::LogWarning(Line(message));
}

void EngineLogger::Error(std::string_view message) const {
    if (IsErrorEnabled())
        engine::Debug::LogError(Line(message));
}

}  // namespace HV::Logger
