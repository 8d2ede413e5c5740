/*
 * Builds the chain of hangar steps for one tutorial by switching on its value and instantiating
 * one step type after another under the caller's group. The entry point without a title asks
 * GameData for the current game and forwards to the one that takes a title, which sends
 * BeastQuarrels to a switch of its own and handles other titles itself. The steps come from the
 * same holder template, and the order of the calls is the order of the chain. Go-back steps are
 * the only ones set up after creation, because they need a page name and the tutorial's number.
 */
#include "game/tutorials/hangar/HangarTutorialSteps.h"

#include <string>

#include "engine/base/EnumNames.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/tutorials/hangar/BoosterTutorialsBQ.h"
#include "game/tutorials/hangar/CamouflageTutorials.h"
#include "game/tutorials/hangar/ConsumableTutorials.h"
#include "game/tutorials/hangar/EnterNameTutorial.h"
#include "game/tutorials/hangar/GoToBattleTutorial.h"
#include "game/tutorials/hangar/HangarTutorialsBQ.h"
#include "game/tutorials/hangar/ModuleUpgradeTutorials.h"
#include "game/tutorials/hangar/TutorialsController.h"

namespace {

// Fills the buyCamouflage slot of the animal title, whose chain runs through booster steps where
// other titles use pattern steps. The caller adds the go-back step afterwards, so that one ends up
// last in the group.
void MakeBoosterSteps(const engine::Template& holder, engine::GameObject& group) {
    TutorialsController::InstantiateTutorial<GoToBoosterShopTutorialBQ>(holder, &group);
    TutorialsController::InstantiateTutorial<GoToBoosterShopArrowBQ>(holder, &group);
    TutorialsController::InstantiateTutorial<GoToBoosterTabTutorialBQ>(holder, &group);
    TutorialsController::InstantiateTutorial<BuyBoosterTutorialBQ>(holder, &group);
    TutorialsController::InstantiateTutorial<GoToBattleAfterBuyingBoosterBQ>(holder, &group);
    TutorialsController::InstantiateTutorial<GoToCurrentVehicleTutorialBoosterBQ>(holder, &group);
}

// The page is passed as its enumerator's name, the same text form that the title's steps compare
// with the pager's active page, and the tutorial as its underlying number.
void BackInto(const engine::Template& holder, engine::GameObject& group, TutorialPages page,
              Tutorials tutorial) {
    // A null result only skips the parameters; the caller goes on with the rest of the chain.
    if (GoBackTutorialBQ* back = TutorialsController::InstantiateTutorial<GoBackTutorialBQ>(holder, &group))
        back->SetParams(engine::EnumName(page), static_cast<int32_t>(tutorial));
}

void MakeAnimalTitleSteps(Tutorials tutorial, const engine::Template& holder, engine::GameObject& group) {
    switch (tutorial) {
        case Tutorials::enterName:
            TutorialsController::InstantiateTutorial<EnterNameTutorialBQ>(holder, &group);
            break;
        case Tutorials::goToBattle:
            TutorialsController::InstantiateTutorial<GoToBattleTutorialBQ>(holder, &group);
            break;
        // The cell step and the buy step form a pair: with the module window open, the first shows
        // while another vehicle is selected and the second once the installed one is.
        case Tutorials::vehicleUpgrade:
            TutorialsController::InstantiateTutorial<GoToModuleShopTutorialBQ>(holder, &group);
            TutorialsController::InstantiateTutorial<GoToModuleTabTutorialBQ>(holder, &group);
            TutorialsController::InstantiateTutorial<GoToCurrentVehicleTutorialBQ>(holder, &group);
            TutorialsController::InstantiateTutorial<BuyModuleUpgradeTutorialBQ>(holder, &group);
            BackInto(holder, group, TutorialPages::VehicleShopWindow, tutorial);
            TutorialsController::InstantiateTutorial<GoToBattleAfterModuleUpgradeTutorial>(holder, &group);
            break;
        // The way back leads into VehicleShopWindow here, not into PatternShop as in the other
        // titles' chain.
        case Tutorials::buyCamouflage:
            MakeBoosterSteps(holder, group);
            BackInto(holder, group, TutorialPages::VehicleShopWindow, tutorial);
            break;
        // Crew upgrades and consumables have cases only in this switch; for other titles both
        // values fall to the default and make nothing.
        case Tutorials::crewUpgrade:
            TutorialsController::InstantiateTutorial<GoToCrewShopTutorial>(holder, &group);
            TutorialsController::InstantiateTutorial<BuyCrewTutorial>(holder, &group);
            TutorialsController::InstantiateTutorial<GoToCrewTabTutorialBQ>(holder, &group);
            TutorialsController::InstantiateTutorial<GoToCurrentCrewTutorialBQ>(holder, &group);
            BackInto(holder, group, TutorialPages::CrewShopPage, tutorial);
            TutorialsController::InstantiateTutorial<GoToBattleAfterCrewUpgradeTutorial>(holder, &group);
            break;
        case Tutorials::buyConsumable:
            TutorialsController::InstantiateTutorial<GoToAmmunitionTutorial>(holder, &group);
            TutorialsController::InstantiateTutorial<BuyAmmunitionTutorial>(holder, &group);
            BackInto(holder, group, TutorialPages::AmmunitionPage, tutorial);
            TutorialsController::InstantiateTutorial<GoToBattleAfterBuyAmmunition>(holder, &group);
            break;
        default:
            break;
    }
}

}  // namespace

void MakeHangarTutorialSteps(Tutorials tutorial, const engine::Template& holder, engine::GameObject& group) {
    MakeHangarTutorialStepsOf(GameData::CurrentGame(), tutorial, holder, group);
}

void MakeHangarTutorialStepsOf(Game title, Tutorials tutorial, const engine::Template& holder,
                               engine::GameObject& group) {
    // The return keeps the two switches exclusive. Without it, enterName for the animal title
    // would put an EnterNameTutorialBQ and then a plain EnterNameTutorial into the same group.
    if (GameData::IsGame(title, Game::BeastQuarrels)) {
        MakeAnimalTitleSteps(tutorial, holder, group);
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
            // Made directly rather than through BackInto, which creates the animal title's go-back
            // type.
            if (GoBackTutorial* back =
                    TutorialsController::InstantiateTutorial<GoBackTutorial>(holder, &group))
                back->SetParams(engine::EnumName(TutorialPages::Armory), static_cast<int32_t>(tutorial));
            TutorialsController::InstantiateTutorial<GoToBattleAfterModuleUpgradeTutorial>(holder, &group);
            break;
        // The go-back step follows the battle step here, while the module chain above has it
        // before the battle step. Keep the two orders apart when editing, since the group's order
        // is the order of the chain.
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
