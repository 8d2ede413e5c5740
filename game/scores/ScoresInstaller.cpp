/*
 * Binds the leaderboard's scene components into the container and wires them to each other. The
 * game decides which controller class is used, and one template does the same wiring for either.
 * The controller is published as IScoresController before ScoresManager is bound, because
 * ScoresManager resolves that interface when it is injected.
 */
#include "game/scores/ScoresInstaller.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/data/GameData.h"
#include "game/data/LeaguesSettings.h"
#include "game/scores/IScoresController.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresControllerBQ.h"
#include "game/scores/ScoresManager.h"
#include "game/scores/ScoresMenuBehaviour.h"

ENGINE_REGISTER_COMPONENT(HV::DI::ScoresInstaller, "HV.DI.ScoresInstaller");

namespace HV::DI {

void ScoresInstaller::InstallBindings() {
    if (GameData::IsGame(Game::BeastQuarrels))
        BindController<ScoresControllerBQ>();
    else
        BindController<ScoresController>();
    BindComponentOnNewObject<ScoresManager>("ScoresManager", nullptr, true);
}

// Works for a class that derives from IScoresController and has the fields set below. The bindings
// come first, since the TryResolve calls look them up; with no controller resolved, nothing is
// wired.
template <class Controller>
void ScoresInstaller::BindController() {
    BindComponentFromScene<Controller>(false);
    BindComponentFromScene<ScoresMenuBehaviourPlayer>(false);
    BindComponentFromScene<ScoresMenuBehaviourClan>(false);
    // The interface names the scene's controller, which lives as long as the scene's container.
    if (Controller* controller = container().TryResolve<Controller>()) {
        container().BindInstance<IScoresController>(controller);
        controller->leaguesSettings = container().TryResolve<Models::Leagues::Settings>();
        controller->playerMenuBehaviour = container().TryResolve<ScoresMenuBehaviourPlayer>();
        controller->clanMenuBehaviour = container().TryResolve<ScoresMenuBehaviourClan>();
        // The friends page builds its own rows, so it needs the player menu directly.
        if (FriendsScoresPage* friends = controller->FriendsScoresPageOf())
            friends->scoresMenuBehaviour = controller->playerMenuBehaviour.get();
    }
}

}  // namespace HV::DI
