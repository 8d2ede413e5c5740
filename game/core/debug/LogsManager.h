#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/math/Color.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/debug/ILogger.h"

namespace engine {
class FieldVisitor;
}

namespace HV::Logger {

class LogLevelReactiveProperty : public engine::rx::ReactiveProperty<LogLevel> {
public:
    LogLevelReactiveProperty() : ReactiveProperty(LogLevel::Warning) {}
    explicit LogLevelReactiveProperty(LogLevel level) : ReactiveProperty(level) {}
};

// One channel; its loggers follow changes of its properties at once.
struct ChannelOptions {
    std::string name;
    LogLevelReactiveProperty level;
    engine::rx::ReactiveProperty<bool> useColor;
    engine::rx::ReactiveProperty<engine::Color> color{engine::Color::white()};

    ChannelOptions() = default;
    ChannelOptions(std::string name, LogLevel level, engine::Color color, bool useColor);

    void Fields(engine::FieldVisitor& f);
};

class LogsManager {
public:
    // This client's share of the statics below.
    struct State {
        std::vector<LogsManager*> live;
        std::optional<LogLevel> allLevels;
    };
    explicit LogsManager(std::vector<ChannelOptions> channels);
    ~LogsManager();
    LogsManager(const LogsManager&) = delete;
    LogsManager& operator=(const LogsManager&) = delete;

    std::vector<ChannelOptions>& Channels() { return channels; }
    // The first channel of that name, or null.
    ChannelOptions* GetChannel(std::string_view name);

    // One level for every channel of the run: those that exist now and those made later (`--log`).
    // Without a level, channels made later keep their own levels again.
    static void SetAllLevels(std::optional<LogLevel> level);

private:
    std::vector<ChannelOptions> channels;

    static constexpr engine::LiveField live{&State::live};
    static constexpr engine::LiveField allLevels{&State::allLevels};
};

}  // namespace HV::Logger
