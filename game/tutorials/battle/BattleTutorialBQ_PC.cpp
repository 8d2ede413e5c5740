/*
 * Plays the keyboard and mouse training battle as a chain of coroutines, each co_yield handing
 * over to a nested routine before the next step runs. Start narrows the inherited battleTutorial
 * to the type needed here, and the routines end at once if that left nothing. The tutorial object
 * holds the current lesson and the kill step counter and does the spawning and testing, while this
 * code sets the order and switches the key pictures and button groups around it.
 */
#include "game/tutorials/battle/BattleTutorialBQ_PC.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/MapZones.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/tutorials/battle/BattleTutorialBQ.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(BattleTutorialBQ_PC, "BattleTutorialBQ_PC");

namespace {

using Lessons = BattleTutorial::BattleLessons;

void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}

}  // namespace

BattleTutorialBQ* BattleTutorialBQ_PC::AnimalTutorial() const {
    return battleTutorialBQ.get();
}

void BattleTutorialBQ_PC::Fields(engine::FieldVisitor& f) {
    BattleTutorial_PC_Part::Fields(f);
    f("wsaSprites", wsaSprites);
    f("wsaSpritesRocketStep", wsaSpritesRocketStep);
}

void BattleTutorialBQ_PC::Start() {
    BattleTutorial_PC_Part::Start();
    // Null when the tutorial is of another type, which is logged; a missing tutorial stays silent.
    battleTutorialBQ = dynamic_cast<BattleTutorialBQ*>(battleTutorial.get());
    if (battleTutorial && !battleTutorialBQ)
        engine::Debug::LogError("BattleTutorialBQ_PC: its tutorial is not the animal title's one.");
}

engine::Routine BattleTutorialBQ_PC::Lessons() {
    engine::Ref<BattleTutorialBQ> tutorial = battleTutorialBQ;
    if (!tutorial)
        co_return;
    tutorial->SetIndexSpawnPoint(tutorial->StartIndexSpawnPoint());
    co_yield MoveLesson();
    co_yield tutorial->PickUpBonusLesson();
    // Primary fire goes on only after the bonus lesson, ready for the first kill step. The vehicle
    // is looked up at this moment and may be null.
    if (VehicleController* mine = BattleController::MyVehicle())
        mine->SetPrimaryFireIsOn(true);
    co_yield KillEnemiesLesson();
    co_yield tutorial->MoveToMapZoneLesson();
    co_yield KillEnemiesLesson();
    co_yield KillEnemiesLesson();
}

engine::Routine BattleTutorialBQ_PC::MoveLesson() {
    engine::Ref<BattleTutorialBQ> tutorial = battleTutorialBQ;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::move);
    const std::string text =
        Localizer::GetText(tutorial->KeyGreetings()) + " " + Localizer::GetText(KeyMove());
    co_yield tutorial->ShowTutorMessage(text, BattleTutorialBQ::NO_VOICE);
    SetBtnsSprite(spr.get(), "arrowBtns");
    SetBtnsSprite(sprAlt.get(), "wasdBtns");
    SetActive(wsaSprites.get(), true);
    co_yield tutorial->CheckIfMoveLessonIsDone();
    SetActive(wsaSprites.get(), false);
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialBQ_PC::KillEnemiesLesson() {
    engine::Ref<BattleTutorialBQ> tutorial = battleTutorialBQ;
    if (!tutorial)
        co_return;
    // Each run moves the tutorial's counter on by one, so the three runs in Lessons take three
    // successive steps. killEnemiesKeys holds 0 to 2 and at() throws on other keys, so the counter
    // has to stand at -1 before the first run: -1 gives 0, then 1, then 2.
    const int32_t step = tutorial->StepKillEnemies() + 1;
    tutorial->SetStepKillEnemies(step);
    co_yield KillStepHints(step);
    co_yield tutorial->WaitForStepKills();
    // Ends the blinking that KillStepHints began; it has to last until the kills are made, so it
    // stops here and not there.
    if (step == BattleTutorialBQ::STEP_SUPER_WEAPON) {
        tutorial->StopBlinkingRoutines();
        GUIControlSpriteGroups::SetActiveSpriteGroups(
            GUIControlSpriteGroups::ConsumableButtonsForPCInterface(), true);
    }
    SetActive(wsaSprites.get(), false);
    SetActive(wsaSpritesRocketStep.get(), false);
    BattleTutorialBQ::LessonAccomplished(tutorial->KillStepLesson(step));
    co_yield engine::WaitForSeconds(BattleTutorialBQ::KILL_STEP_END_SECONDS);
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialBQ_PC::KillStepHints(int32_t step) {
    engine::Ref<BattleTutorialBQ> tutorial = battleTutorialBQ;
    if (!tutorial)
        co_return;
    std::string text;
    if (step == BattleTutorialBQ::STEP_FIRE_ON_TARGET) {
        co_yield tutorial->SpawnStepBots();
        text = BattleTutorialBQ::GetText("", {killEnemiesKeys.at(step)});
        tutorial->SetCurrentBattleLesson(tutorial->KillStepLesson(step));
        SetBtnsSprite(spr.get(), "spaceBtn");
        SetBtnsSprite(sprAlt.get(), "mouse_lkm");
        SetActive(wsaSprites.get(), true);
    } else if (step == BattleTutorialBQ::STEP_KILL_ENEMIES) {
        co_yield tutorial->SpawnStepBots();
        co_yield tutorial->ShowTutorMessage(tutorial->KeyKillEnemies(), BattleTutorialBQ::NO_VOICE);
        co_yield engine::WaitForSeconds(BattleTutorialBQ::STEP_ANNOUNCEMENT_SECONDS);
        tutorial->SetCurrentBattleLesson(tutorial->KillStepLesson(step));
        // This step shows two messages: the announcement above, then, after the pause, this one
        // through the shared call at the end.
        text = killEnemiesKeys.at(step);
    } else {
        text = BattleTutorialBQ::GetText("", {killEnemiesKeys.at(step)});
        SetActive(wsaSpritesRocketStep.get(), true);
        // The player is guided into the zone first. Only then does the lesson become current, the
        // bots spawn and the buttons blink, so the fight is not started on the way there.
        co_yield tutorial->GuideIntoZone(MapZoneEnum::Team0, BattleTutorialBQ::TEAM_ZONE_ARROW_OFFSET);
        tutorial->EndHighlightDirection();
        tutorial->SetCurrentBattleLesson(tutorial->KillStepLesson(step));
        co_yield tutorial->SpawnStepBots();
        GUIControlSpriteGroups::SetActiveSpriteGroups(
            GUIControlSpriteGroups::ConsumableButtonsForPCInterface(), true);
        tutorial->InitBlinkingRoutines(GUIControlSpriteGroups::ConsumableButtonsForPCInterface(),
                                       BattleTutorial::BlinkingMode::hard);
    }
    co_yield tutorial->ShowTutorMessage(text, BattleTutorialBQ::NO_VOICE);
}
