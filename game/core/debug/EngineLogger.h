#pragma once

#include <string>
#include <string_view>

#include "engine/rx/Disposable.h"
#include "game/core/debug/ILogger.h"
#include "game/core/debug/fwd.h"
#include "game/core/time/fwd.h"
#include "game/core/tools/fwd.h"

namespace HV::Logger {

// The logger of a channel: writes "<HH:MM:SS> message" to the engine's log when the message's level
// reaches the channel's current level. The channel must outlive the logger.
class EngineLogger final : public ILogger {
public:
    // The local time of the lines; the device's clock unless a test sets another.
    static core::Hook<core::DateTime()> clock;

    explicit EngineLogger(ChannelOptions& channel);

    using ILogger::Error;
    using ILogger::Log;
    using ILogger::Verbose;
    using ILogger::Warning;

    bool IsVerboseEnabled() const override { return level <= LogLevel::Verbose; }
    bool IsLogEnabled() const override { return level <= LogLevel::Log; }
    bool IsWarningEnabled() const override { return level <= LogLevel::Warning; }
    bool IsErrorEnabled() const override { return level <= LogLevel::Error; }
    void Verbose(std::string_view message) const override;
    void Log(std::string_view message) const override;
    void Warning(std::string_view message) const override;
    void Error(std::string_view message) const override;

    LogLevel Level() const { return level; }
    // "D28737".
    const std::string& Color() const { return color; }
    bool UseColor() const { return useColor; }

private:
    static std::string Line(std::string_view message);

    LogLevel level = LogLevel::Warning;
    std::string color;
    bool useColor = false;
    engine::rx::CompositeDisposable subscriptions;
};

}  // namespace HV::Logger
