/*
 * Defines the log levels and the interface through which code writes to a channel. A call with
 * arguments goes to a template that asks whether the level is enabled, formats the text and hands
 * it to the virtual method of the same name. A plain message goes straight to that virtual method,
 * which an implementation has to filter itself.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/base/EnumNames.h"
#include "game/core/text/StringFormat.h"

namespace HV::Logger {

// A higher level means fewer lines; Disable silences a channel.
enum class LogLevel : std::int32_t { Verbose = 100, Log = 200, Warning = 300, Error = 400, Disable = 999 };

// The unnamed parameter carries no value; its type picks the table for this enum.
constexpr auto EnumNameTable(LogLevel) {
    using enum LogLevel;
    return std::to_array<engine::EnumEntry<LogLevel>>({
        {Verbose, "Verbose"},
        {Log, "Log"},
        {Warning, "Warning"},
        {Error, "Error"},
        {Disable, "Disable"},
    });
}

}  // namespace HV::Logger

namespace HV {

// One named log channel. The forms with parameters format "{0}" messages only when the level is
// enabled.
class ILogger {
public:
    // Loggers are owned through pointers to this base, so deleting one must reach the derived
    // class.
    virtual ~ILogger() = default;

    virtual bool IsVerboseEnabled() const = 0;
    virtual bool IsLogEnabled() const = 0;
    virtual bool IsWarningEnabled() const = 0;
    virtual bool IsErrorEnabled() const = 0;
    // An override hides the templates of the same name; a class that wants both needs using
    // declarations, as EngineLogger has.
    virtual void Verbose(std::string_view message) const = 0;
    virtual void Log(std::string_view message) const = 0;
    virtual void Warning(std::string_view message) const = 0;
    virtual void Error(std::string_view message) const = 0;

    // Requiring an argument sends plain messages to the virtual method, so braces in them are not
    // treated as placeholders.
    template <class... Args>
    requires(sizeof...(Args) > 0) void Verbose(std::string_view format, const Args&... args) const {
        // Checking first avoids the cost of formatting a dropped message. The formatted string
        // lives only until the call returns, so an implementation must copy what it keeps.
        if (IsVerboseEnabled())
            Verbose(std::string_view(core::Format(format, args...)));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) void Log(std::string_view format, const Args&... args) const {
        if (IsLogEnabled())
            Log(std::string_view(core::Format(format, args...)));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) void Warning(std::string_view format, const Args&... args) const {
        if (IsWarningEnabled())
            Warning(std::string_view(core::Format(format, args...)));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) void Error(std::string_view format, const Args&... args) const {
        if (IsErrorEnabled())
            Error(std::string_view(core::Format(format, args...)));
    }
};

}  // namespace HV
