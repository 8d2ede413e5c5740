#pragma once

#include <vector>

#include "engine/di/Installer.h"
#include "game/core/debug/LogsManager.h"

namespace HV::DI {

// Binds the LogsManager and one HV::ILogger per channel under the channel's name. The channels come
// from the installer's template; the standard channels it lacks are added with their defaults.
class LoggersInstaller : public engine::di::Installer {
public:
    std::vector<HV::Logger::ChannelOptions> m_channels;

    void InstallBindings() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void InitChannels();
};

}  // namespace HV::DI
