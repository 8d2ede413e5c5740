#include "game/scores/ScoresInstaller.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/data/LeaguesSettings.h"
#include "game/scores/IScoresController.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresManager.h"
#include "game/scores/ScoresMenuBehaviour.h"

ENGINE_REGISTER_COMPONENT(HV::DI::ScoresInstaller, "HV.DI.ScoresInstaller");

namespace HV::DI {

void ScoresInstaller::InstallBindings() {
    BindComponentFromScene<ScoresController>(false);
    BindComponentFromScene<ScoresMenuBehaviourPlayer>(false);
    BindComponentFromScene<ScoresMenuBehaviourClan>(false);
    // The interface names the scene's controller, which lives as long as the scene's container.
    if (ScoresController* controller = container().TryResolve<ScoresController>()) {
        container().BindInstance<IScoresController>(controller);
        controller->leaguesSettings = container().TryResolve<Models::Leagues::Settings>();
        controller->playerMenuBehaviour = container().TryResolve<ScoresMenuBehaviourPlayer>();
        controller->clanMenuBehaviour = container().TryResolve<ScoresMenuBehaviourClan>();
        if (FriendsScoresPage* friends = controller->FriendsScoresPageOf())
            friends->scoresMenuBehaviour = controller->playerMenuBehaviour.get();
    }
    BindComponentOnNewObject<ScoresManager>("ScoresManager", nullptr, true);
}

}  // namespace HV::DI
