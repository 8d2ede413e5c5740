#include "game/app/ProjectInstaller.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/app/ClientWiring.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/net/HttpManager.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(HV::DI::ProjectInstaller, "HV.DI.ProjectInstaller");

namespace HV::DI {

// The order is the services' start-up order: each may use those bound before it. Services of subsystems
// still to come take their places in this order when they are built.
void ProjectInstaller::InstallBindings() {
    deepreign::ConnectHooks();
    InstallFromResource<LoggersInstaller>(LOGGERS_INSTALLER_PATH);
    BindComponentFromResource<Dispatcher>(DISPATCHER_PATH, transform(), true);
    BindComponentOnNewObject<Localizer>("Localizer", transform(), true);
    BindComponentOnNewObject<AssetBundles::AssetBundleManager>("AssetBundleManager", transform(), false);
    BindComponentOnNewObject<Http::Manager>(HTTP_MANAGER_NAME, transform(), true);
}

}  // namespace HV::DI
