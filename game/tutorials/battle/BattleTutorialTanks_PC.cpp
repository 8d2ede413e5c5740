/*
 * Runs the tank training battle for keyboard and mouse, one awaited lesson after another. Moving,
 * turning the turret and firing have their own versions here with key icons, while the remaining
 * lessons, the move and turret checks and the message display come from the tank tutorial, reached
 * through a Ref that Start fills. Each lesson written here sets itself as current, shows its
 * message, then its icons, waits for the goal and hides the message.
 */
#include "game/tutorials/battle/BattleTutorialTanks_PC.h"

#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/controls/input/JoystickController.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/tutorials/battle/BattleTutorialTanks.h"

ENGINE_REGISTER_COMPONENT(BattleTutorialTanks_PC, "BattleTutorialTanks_PC");

namespace {
using Lessons = BattleTutorial::BattleLessons;
constexpr int32_t VOICE_MOVE_LESSON_BUTTONS = 55;
constexpr int32_t VOICE_TURRET_LESSON_BUTTONS = 59;
constexpr int32_t VOICE_FIRE_LESSON_BUTTONS = 22;
}  // namespace

// Null before Start, and after it when the tutorial is not a tank one.
BattleTutorialTanks* BattleTutorialTanks_PC::Tanks() const {
    return battleTutorialTanks.get();
}

void BattleTutorialTanks_PC::Start() {
    BattleTutorial_PC_Part::Start();
    battleTutorialTanks = dynamic_cast<BattleTutorialTanks*>(battleTutorial.get());
    // Logs a tutorial of the wrong type but not a missing one; either way the lessons here end
    // without doing anything.
    if (battleTutorial && !battleTutorialTanks)
        engine::Debug::LogError("BattleTutorialTanks_PC: its tutorial is not the tanks' one.");
}

engine::Routine BattleTutorialTanks_PC::Lessons() {
    engine::Ref<BattleTutorialTanks> tutorial = battleTutorialTanks;
    if (!tutorial)
        co_return;
    co_yield tutorial->GreetingsCommander();
    co_yield MoveLesson();
    co_yield RotateTurretLesson();
    co_yield tutorial->PickUpBonusLesson();
    co_yield FireLesson();
    co_yield tutorial->KillEnemiesLesson();
    co_yield tutorial->ShowReminder();
}

engine::Routine BattleTutorialTanks_PC::MoveLesson() {
    engine::Ref<BattleTutorialTanks> tutorial = battleTutorialTanks;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::move);
    co_yield tutorial->ShowTutorMessage(tutorial->KeyMove(), VOICE_MOVE_LESSON_BUTTONS);
    SetBtnsSprite(spr.get(), "arrowBtns");
    SetBtnsSprite(sprAlt.get(), "wasdBtns");
    // With no stick manager, an empty list or an empty first entry, no stick is turned on and the
    // lesson goes on.
    if (JoystickManager* sticks = JoystickManager::Instance(); sticks && !sticks->joysticks.empty())
        if (JoystickController* first = sticks->joysticks.front().get())
            first->SetIsOn(true);
    co_yield tutorial->CheckIfMoveLessonIsDone();
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialTanks_PC::RotateTurretLesson() {
    engine::Ref<BattleTutorialTanks> tutorial = battleTutorialTanks;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::turret);
    co_yield tutorial->ShowTutorMessage(KEY_TURRET, VOICE_TURRET_LESSON_BUTTONS);
    SetBtnsSprite(spr.get(), "qeBtns");
    SetBtnsSprite(sprAlt.get(), "zxBtns");
    co_yield tutorial->CheckIfTurretLessonIsDone();
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialTanks_PC::FireLesson() {
    engine::Ref<BattleTutorialTanks> tutorial = battleTutorialTanks;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::fire);
    co_yield tutorial->ShowTutorMessage(KeyFire(), VOICE_FIRE_LESSON_BUTTONS);
    SetBtnsSprite(sprAlt.get(), "spaceBtn");
    if (VehicleController* mine = BattleController::MyVehicle())
        mine->SetPrimaryFireIsOn(true);
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::GunSightCircleSprites(), true);
    // Looks at the shot total once a frame: a goal of 3 is met when the total reaches 3, and a
    // goal already met ends the wait at once.
    while (tutorial && BattleStatisticsManager::BattleStat("Shoots") < tutorial->GoalShoots())
        co_yield nullptr;
    // An empty Ref means that the tutorial was destroyed during the wait, so nothing is marked
    // accomplished.
    if (!tutorial)
        co_return;
    BattleTutorialTanks::LessonAccomplished(Lessons::fire);
    tutorial->StopBlinkingRoutines();
    GUIControlSpriteGroups::SetAlphaSpriteGroups(GUIControlSpriteGroups::PrimaryFireBtnSprites(), 1);
    co_yield HideTutorMessage();
}
