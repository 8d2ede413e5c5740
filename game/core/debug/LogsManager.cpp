/*
 * Keeps the channels' options and a list of live managers, through which one level can be forced
 * on existing channels and, by way of the stored level, on managers built afterwards.
 */
#include "game/core/debug/LogsManager.h"

#include <algorithm>

#include "engine/base/ClientState.h"
#include "engine/scene/Fields.h"

namespace HV::Logger {

ChannelOptions::ChannelOptions(std::string name, LogLevel level, engine::Color color, bool useColor)
    : name(std::move(name)), level(level), useColor(useColor), color(color) {}

void ChannelOptions::Fields(engine::FieldVisitor& f) {
    f("name", name);
    // The visitor works on copies, and the properties are set only when loading, so saving does
    // not disturb their followers.
    LogLevel currentLevel = level.Value();
    bool currentUseColor = useColor.Value();
    engine::Color currentColor = color.Value();
    f("level", currentLevel);
    f("useColor", currentUseColor);
    f("color", currentColor);
    if (f.Loading()) {
        level.SetValue(currentLevel);
        useColor.SetValue(currentUseColor);
        color.SetValue(currentColor);
    }
}

LogsManager::LogsManager(std::vector<ChannelOptions> channels) : channels(std::move(channels)) {
    // The list holds raw addresses, so the destructor has to take this one out again.
    live->push_back(this);
    if (allLevels) {
        for (ChannelOptions& channel : this->channels)
            channel.level.SetValue(*allLevels);
    }
}

LogsManager::~LogsManager() {
    std::erase(live.live(), this);
}

ChannelOptions* LogsManager::GetChannel(std::string_view name) {
    auto found = std::find_if(channels.begin(), channels.end(),
                              [&](const ChannelOptions& channel) { return channel.name == name; });
    // The result points into the vector, so adding or removing channels can invalidate it.
    return found == channels.end() ? nullptr : &*found;
}

void LogsManager::SetAllLevels(std::optional<LogLevel> level) {
    allLevels = level;
    if (!level)
        return;
    for (LogsManager* manager : live) {
        for (ChannelOptions& channel : manager->channels)
            channel.level.SetValue(*level);
    }
}

}  // namespace HV::Logger
