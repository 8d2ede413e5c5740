#include "game/scores/ScoresInstaller.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/data/LeaguesSettings.h"
#include "game/scores/IScoresController.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresManager.h"

ENGINE_REGISTER_COMPONENT(HV::DI::ScoresInstaller, "HV.DI.ScoresInstaller");

namespace HV::DI {

void ScoresInstaller::InstallBindings() {
    BindComponentFromScene<ScoresController>(false);
    // The interface names the scene's controller, which lives as long as the scene's container.
    if (ScoresController* controller = container().TryResolve<ScoresController>()) {
        container().BindInstance<IScoresController>(controller);
        controller->leaguesSettings = container().TryResolve<Models::Leagues::Settings>();
    }
    BindComponentOnNewObject<ScoresManager>("ScoresManager", nullptr, true);
}

}  // namespace HV::DI
