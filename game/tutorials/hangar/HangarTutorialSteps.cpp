#include "game/tutorials/hangar/HangarTutorialSteps.h"

#include <string>

#include "engine/base/EnumNames.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/tutorials/hangar/BoosterTutorialsBQ.h"
#include "game/tutorials/hangar/CamouflageTutorials.h"
#include "game/tutorials/hangar/EnterNameTutorial.h"
#include "game/tutorials/hangar/GoToBattleTutorial.h"
#include "game/tutorials/hangar/ModuleUpgradeTutorials.h"
#include "game/tutorials/hangar/TutorialsController.h"

namespace {

void MakeBoosterSteps(const engine::Template& holder, engine::GameObject& group) {
    TutorialsController::InstantiateTutorial<GoToBoosterShopTutorialBQ>(holder, &group);
    TutorialsController::InstantiateTutorial<GoToBoosterShopArrowBQ>(holder, &group);
    TutorialsController::InstantiateTutorial<GoToBoosterTabTutorialBQ>(holder, &group);
    TutorialsController::InstantiateTutorial<BuyBoosterTutorialBQ>(holder, &group);
    TutorialsController::InstantiateTutorial<GoToBattleAfterBuyingBoosterBQ>(holder, &group);
    TutorialsController::InstantiateTutorial<GoToCurrentVehicleTutorialBoosterBQ>(holder, &group);
}

}  // namespace

void MakeHangarTutorialSteps(Tutorials tutorial, const engine::Template& holder, engine::GameObject& group) {
    // Of the animal title's own steps only the booster chain is in this build.
    if (GameData::IsGame(Game::BeastQuarrels)) {
        if (tutorial == Tutorials::buyCamouflage)
            MakeBoosterSteps(holder, group);
        return;
    }
    switch (tutorial) {
        case Tutorials::enterName:
            TutorialsController::InstantiateTutorial<EnterNameTutorial>(holder, &group);
            break;
        case Tutorials::goToBattle:
            TutorialsController::InstantiateTutorial<GoToBattleTutorial>(holder, &group);
            break;
        case Tutorials::vehicleUpgrade:
            TutorialsController::InstantiateTutorial<GoToModuleShopTutorial>(holder, &group);
            TutorialsController::InstantiateTutorial<BuyModuleUpgradeTutorial>(holder, &group);
            if (GoBackTutorial* back = TutorialsController::InstantiateTutorial<GoBackTutorial>(holder, &group))
                back->SetParams(engine::EnumName(TutorialPages::Armory), static_cast<int32_t>(tutorial));
            TutorialsController::InstantiateTutorial<GoToBattleAfterModuleUpgradeTutorial>(holder, &group);
            break;
        case Tutorials::buyCamouflage:
            TutorialsController::InstantiateTutorial<GoToPatternShopTutorial>(holder, &group);
            TutorialsController::InstantiateTutorial<BuyPatternTutorial>(holder, &group);
            TutorialsController::InstantiateTutorial<GoToBattleAfterBuyingCamoTutorial>(holder, &group);
            if (GoBackTutorial* back =
                    TutorialsController::InstantiateTutorial<GoBackTutorial>(holder, &group))
                back->SetParams(engine::EnumName(TutorialPages::PatternShop), static_cast<int32_t>(tutorial));
            break;
        default:
            break;
    }
}
