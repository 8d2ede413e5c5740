/*
 * Sets up the log channels in the dependency container. InitChannels fills the component's list up
 * with the standard channels, then InstallBindings copies that list into a LogsManager, gives the
 * manager to the container and binds one logger under each channel's name. The loggers follow the
 * manager's copies, not this component's list.
 */
#include "game/core/debug/LoggersInstaller.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "engine/di/Container.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/debug/EngineLogger.h"

ENGINE_REGISTER_COMPONENT(HV::DI::LoggersInstaller, "LoggersInstaller");

namespace HV::DI {

namespace {

using HV::Logger::ChannelOptions;
using HV::Logger::LogLevel;

// The name is a view, which is fine for the string literals in the table below.
struct DefaultChannel {
    std::string_view name;
    LogLevel level;
    engine::Color color;
};

// Turns 0 to 255 into 0 to 1, so 210 becomes about 0.824.
constexpr engine::Color Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0F, static_cast<float>(g) / 255.0F, static_cast<float>(b) / 255.0F};
}

// These apply only to names the component's own list lacks. "http" and "gameData" start at Error
// and so drop warnings; the rest start at Warning.
constexpr std::array<DefaultChannel, 17> DefaultChannels{{
    {"http", LogLevel::Error, Rgb(210, 135, 55)},
    {"gameData", LogLevel::Error, engine::Color::magenta()},
    {"input", LogLevel::Warning, engine::Color::yellow()},
    {"options", LogLevel::Warning, engine::Color::cyan()},
    {"camera", LogLevel::Warning, engine::Color::magenta()},
    {"adsServices", LogLevel::Warning, Rgb(255, 185, 175)},
    {"chat", LogLevel::Warning, Rgb(255, 185, 175)},
    {"socials", LogLevel::Warning, Rgb(138, 184, 0)},
    {"bank", LogLevel::Warning, Rgb(178, 184, 0)},
    {"scenes", LogLevel::Warning, Rgb(130, 175, 175)},
    {"vehicles", LogLevel::Warning, Rgb(235, 255, 160)},
    {"aiming", LogLevel::Warning, Rgb(235, 218, 106)},
    {"battle", LogLevel::Warning, Rgb(180, 180, 180)},
    {"tutor", LogLevel::Warning, Rgb(225, 200, 140)},
    {"tasks", LogLevel::Warning, Rgb(225, 200, 140)},
    {"clan", LogLevel::Warning, Rgb(225, 200, 140)},
    {"buffs", LogLevel::Warning, engine::Color::cyan()},
}};

}  // namespace

void LoggersInstaller::Fields(engine::FieldVisitor& f) {
    f("m_channels", m_channels);
}

void LoggersInstaller::InitChannels() {
    for (const DefaultChannel& standard : DefaultChannels) {
        // Matching is by name alone, so a channel that is already listed keeps its own level and
        // colour. It also means a second call adds nothing.
        bool present = std::any_of(m_channels.begin(), m_channels.end(), [&](const ChannelOptions& channel) {
            return channel.name == standard.name;
        });
        if (!present)
            m_channels.emplace_back(std::string(standard.name), standard.level, standard.color, true);
    }
}

void LoggersInstaller::InstallBindings() {
    InitChannels();
    // The manager gets channels of its own: its container may outlive this component.
    std::vector<ChannelOptions> channels;
    channels.reserve(m_channels.size());
    // Channels are rebuilt from their current values, so subscriptions and later changes on the
    // component's list do not carry over.
    for (const ChannelOptions& channel : m_channels)
        channels.emplace_back(channel.name, channel.level.Value(), channel.color.Value(),
                              channel.useColor.Value());
    auto manager = std::make_unique<HV::Logger::LogsManager>(std::move(channels));
    // Taken before the move: the container then owns the manager, but the object stays at the same
    // address, so the reference still works.
    HV::Logger::LogsManager& logsManager = *manager;
    container().BindInstance(std::move(manager));
    for (ChannelOptions& channel : logsManager.Channels()) {
        // The factory runs later and keeps this pointer, so the manager's channel list must not be
        // resized or moved after binding. It must point into the manager's list, since the
        // component may be gone by then.
        ChannelOptions* options = &channel;
        container().BindSingle<HV::ILogger>(channel.name, [options](engine::di::Container&) {
            return std::unique_ptr<HV::ILogger>(std::make_unique<HV::Logger::EngineLogger>(*options));
        });
    }
}

}  // namespace HV::DI
