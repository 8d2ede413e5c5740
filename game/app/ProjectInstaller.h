#pragma once

#include <string>

#include "engine/di/Installer.h"
#include "game/data/LeaguesSettings.h"

namespace HV::DI {

// The bindings of the project context, made once per client when its first scene context starts; what it
// makes lives as long as the client, under the project context's object. Installing it also connects
// every subsystem to the later ones it asks (see ConnectHooks).
class ProjectInstaller : public engine::di::Installer {
public:
    static constexpr const char* LOGGERS_INSTALLER_PATH = "Installers/LoggersInstaller";
    static constexpr const char* DISPATCHER_PATH = "ProjectContextPrefabs/Dispatcher";
    static constexpr const char* HTTP_MANAGER_NAME = "HTTP Manager";
    static constexpr const char* TUTORIALS_CONTROLLER_PATH = "ProjectContextPrefabs/TutorialsController";
    static constexpr const char* APP_METRICA_WRAPPER_PATH = "Common/AppMetricaWrapper";
    static constexpr const char* SERVICE_SETTINGS_PATH = "Common/ServiceSettings";

    // The title's update window: "<Interface name>/GUIPrefabs/Common/UpdateGame<short name>".
    static std::string UpdateWindowPath();

    void InstallBindings() override;
    void Fields(engine::FieldVisitor& f) override { f("leaguesSettings", leaguesSettings); }

    Models::Leagues::Settings leaguesSettings;

private:
    void BindMatchMakers();
    void BindUpdateWindow();
};

}  // namespace HV::DI
