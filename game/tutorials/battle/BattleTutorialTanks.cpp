/*
 * Runs the tank training battle as a fixed chain of lessons, each awaited before the next begins.
 * The turret lesson hands the base class the swipe animation and a check that waits for the turret
 * to turn by goalAngleTurretLesson, which is 35 unless the stored fields change it.
 */
#include "game/tutorials/battle/BattleTutorialTanks.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/tutorials/battle/SwipeLessonAnimation.h"

ENGINE_REGISTER_COMPONENT(BattleTutorialTanks, "BattleTutorialTanks");

void BattleTutorialTanks::Fields(engine::FieldVisitor& f) {
    BattleTutorial::Fields(f);
    f("goalAngleTurretLesson", goalAngleTurretLesson);
    f("swipeLessonAnimation", swipeLessonAnimation);
}

engine::Routine BattleTutorialTanks::Lessons() {
    co_yield GreetingsCommander();
    co_yield MoveLesson();
    co_yield RotateTurretLesson();
    co_yield PickUpBonusLesson();
    co_yield FireLesson();
    co_yield KillEnemiesLesson();
    co_yield ShowReminder();
}

engine::Routine BattleTutorialTanks::RotateTurretLesson() {
    return TouchTurretLesson(swipeLessonAnimation, CheckIfTurretLessonIsDone());
}

engine::Routine BattleTutorialTanks::CheckIfTurretLessonIsDone() {
    return WaitUntilTurretTurned(goalAngleTurretLesson);
}
