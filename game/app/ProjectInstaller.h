#pragma once

#include "engine/di/Installer.h"

namespace HV::DI {

// The bindings of the project context, made once per client when its first scene context starts; what it
// makes lives as long as the client, under the project context's object. Installing it also connects
// every subsystem to the later ones it asks (see ConnectHooks).
class ProjectInstaller : public engine::di::Installer {
public:
    static constexpr const char* LOGGERS_INSTALLER_PATH = "Installers/LoggersInstaller";
    static constexpr const char* DISPATCHER_PATH = "ProjectContextPrefabs/Dispatcher";
    static constexpr const char* HTTP_MANAGER_NAME = "HTTP Manager";

    void InstallBindings() override;
};

}  // namespace HV::DI
