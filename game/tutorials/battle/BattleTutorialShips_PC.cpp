/*
 * Runs the naval training battle for keyboard and mouse as a chain of coroutines: Lessons yields
 * one lesson after another, and each waits for its goal. A lesson makes itself the current one,
 * shows its message, puts icons beside it, polls its goal and hides the message again. Message
 * display, arrow and hit flags belong to the tutorial, which this part drives through a Ref;
 * greetings, bonus, kills and reminder are that tutorial's own routines. Since the Ref can become
 * empty across a wait, the polling loops test it on each pass and again once they end.
 */
#include "game/tutorials/battle/BattleTutorialShips_PC.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/controls/input/JoystickController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/MiscTools.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/hud/buttons/SwitchGear.h"
#include "game/tutorials/battle/BattleTutorialShips.h"

ENGINE_REGISTER_COMPONENT(BattleTutorialShips_PC, "BattleTutorialShips_PC");

namespace {
using Lessons = BattleTutorial::BattleLessons;
constexpr int32_t VOICE_NONE = -1;
constexpr int32_t VOICE_MOVE_LESSON_BUTTONS = 55;
constexpr int32_t VOICE_FIRE_LESSON_BUTTONS = 22;
constexpr int32_t VOICE_KILL_ENEMIES_LESSON = 25;
constexpr float MOUSE_ICON_SCALE = 0.7F;
constexpr float ICON_RAISE = 30;


void TurnOnFirstStick() {
    if (JoystickManager* sticks = JoystickManager::Instance(); sticks && !sticks->joysticks.empty())
        if (JoystickController* first = sticks->joysticks.front().get())
            first->SetIsOn(true);
}

// Leaves out height, so a ship's rise and fall adds nothing to the distance: a step of (3, 4, 0)
// counts as 3, not 5.
engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0, v.z};
}
}  // namespace

// Null until Start has run, and afterwards too if the tutorial is of another type.
BattleTutorialShips* BattleTutorialShips_PC::Ships() const {
    return battleTutorialShips.get();
}

void BattleTutorialShips_PC::Start() {
    BattleTutorial_PC_Part::Start();
    battleTutorialShips = dynamic_cast<BattleTutorialShips*>(battleTutorial.get());
    // A missing tutorial passes without a word here; only one of the wrong type is logged. In both
    // cases the Ref stays empty and each lesson of this part ends at once.
    if (battleTutorial && !battleTutorialShips)
        engine::Debug::LogError("BattleTutorialShips_PC: its tutorial is not the naval one.");
}

// The lessons share state, so their order matters: FireOnTargetLesson brings the bots, starts the
// enemy search and sets up the arrow that UseSuperWeaponLesson then uses, and the kill lesson
// comes after both.
engine::Routine BattleTutorialShips_PC::Lessons() {
    engine::Ref<BattleTutorialShips> tutorial = battleTutorialShips;
    if (!tutorial)
        co_return;
    co_yield tutorial->GreetingsCommander();
    co_yield MoveLesson();
    if (SwitchGear* gear = SwitchGear::Instance())
        gear->UpdateActivity();
    co_yield RotateTurretLesson();
    co_yield tutorial->PickUpBonusLesson();
    co_yield FireLesson();
    co_yield FireOnTargetLesson();
    co_yield UseSuperWeaponLesson();
    co_yield tutorial->KillEnemiesLesson();
    co_yield tutorial->ShowReminder();
    BattleTutorialShips::ClearSuperWeaponLoadout();
}

engine::Routine BattleTutorialShips_PC::MoveLesson() {
    engine::Ref<BattleTutorialShips> tutorial = battleTutorialShips;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::move);
    co_yield tutorial->ShowTutorMessage(KEY_MOVE, VOICE_MOVE_LESSON_BUTTONS);
    // The icons wait for ShowTutorMessage to end, so that they do not appear ahead of this
    // lesson's text.
    SetBtnsSprite(spr.get(), "arrowBtns");
    SetBtnsSprite(sprAlt.get(), "wasdBtns");
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::UpDownJoystickSprites(), true);
    tutorial->InitBlinkingRoutines(GUIControlSpriteGroups::UpDownJoystickSprites(),
                                   BattleTutorial::BlinkingMode::hard);
    TurnOnFirstStick();
    co_yield CheckIfMoveLessonIsDone();
    co_yield HideTutorMessage();
}

// Measures the path sailed, not the distance from the start: 10 out and 10 back count as 20.
// Without an own ship it returns at once and the lesson is not marked accomplished.
engine::Routine BattleTutorialShips_PC::CheckIfMoveLessonIsDone() {
    engine::Ref<BattleTutorialShips> tutorial = battleTutorialShips;
    engine::Ref<VehicleController> ship = BattleController::MyVehicle();
    if (!tutorial || !ship)
        co_return;
    float odometer = 0;
    engine::Vector3 stored = ship->transform()->position();
    while (tutorial && odometer < tutorial->GoalDistanceMoveLesson()) {
        if (const VehicleController* now = ship.get()) {
            const engine::Vector3 position = now->transform()->position();
            odometer += Flat(position - stored).magnitude();
            stored = position;
        }
        co_yield nullptr;
    }
    if (!tutorial)
        co_return;
    // Blinking has to stop before the alpha goes to 1, or it could change the alpha again and
    // leave the controls half faded.
    tutorial->StopBlinkingRoutines();
    if (const auto* sprites = GUIControlSpriteGroups::UpDownJoystickSprites())
        MiscTools::SetSpritesAlpha(*sprites, 1);
    BattleTutorialShips::LessonAccomplished(Lessons::move);
}

engine::Routine BattleTutorialShips_PC::RotateTurretLesson() {
    engine::Ref<BattleTutorialShips> tutorial = battleTutorialShips;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::turret);
    co_yield tutorial->ShowTutorMessage(KEY_TURRET, VOICE_NONE);
    SetBtnsSprite(sprAlt.get(), "icon-mouse");
    if (engine::ui::Sprite* mouse = sprAlt.get()) {
        mouse->transform()->SetLocalScale({MOUSE_ICON_SCALE, MOUSE_ICON_SCALE, 0});
        // Replaces the place SetBtnsSprite gave the icon, so it has to follow that call.
        mouse->transform()->SetLocalPosition({0, ICON_RAISE, 0});
    }
    co_yield tutorial->CheckIfTurretLessonIsDone();
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialShips_PC::FireLesson() {
    engine::Ref<BattleTutorialShips> tutorial = battleTutorialShips;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::fire);
    co_yield tutorial->ShowTutorMessage(KeyFire(), VOICE_FIRE_LESSON_BUTTONS);
    SetBtnsSprite(sprAlt.get(), "spaceBtn");
    SetBtnsSprite(spr.get(), "icon-mouse-left");
    if (engine::ui::Sprite* mouse = spr.get()) {
        const engine::Vector3 at = mouse->transform()->localPosition();
        // Adds to the place SetBtnsSprite has just left the icon in: x stays and y goes up by 30.
        mouse->transform()->SetLocalPosition({at.x, at.y + ICON_RAISE, 0});
    }
    if (VehicleController* ship = BattleController::MyVehicle())
        ship->SetPrimaryFireIsOn(true);
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::GunSightCircleSprites(), true);
    // The shot total is compared with the goal once a frame; with a goal of 3 the wait ends when
    // the total reaches 3.
    while (tutorial && BattleStatisticsManager::BattleStat("Shoots") < tutorial->GoalShoots())
        co_yield nullptr;
    if (!tutorial)
        co_return;
    BattleTutorialShips::LessonAccomplished(Lessons::fire);
    tutorial->StopBlinkingRoutines();
    GUIControlSpriteGroups::SetAlphaSpriteGroups(GUIControlSpriteGroups::PrimaryFireBtnSprites(), 1);
    co_yield HideTutorMessage();
}

// The bots are asked for a frame apart. The enemy search runs on the tutorial's own object, so that the kill
// lesson's stop and a skip end it.
engine::Routine BattleTutorialShips_PC::FireOnTargetLesson() {
    engine::Ref<BattleTutorialShips> tutorial = battleTutorialShips;
    if (!tutorial)
        co_return;
    // One bot for each kill the tutorial asks for, so a goal of 3 brings three bots.
    for (int32_t i = 0; tutorial && i < tutorial->GoalBotKills(); ++i) {
        tutorial->StartCoroutine(BotDispatcher::CreateBotForCurrentProject());
        co_yield nullptr;
    }
    if (!tutorial)
        co_return;
    tutorial->SetEnemyFindingRoutine(tutorial->StartCoroutine(tutorial->GetClosestEnemy()));
    // A main-gun hit raises isFirstHit only while this lesson is current, so it must be set before
    // the wait. A hit made during the message counts too, and the loop below then does not run.
    tutorial->SetCurrentBattleLesson(Lessons::fireOnTarget);
    co_yield tutorial->ShowTutorMessage(tutorial->KeyKillEnemies(), VOICE_KILL_ENEMIES_LESSON);
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::ZoomSprites(), true);
    tutorial->SetUpArrow();
    while (tutorial && !tutorial->isFirstHit) {
        tutorial->SetArrowActive(true);
        if (const engine::GameObject* enemy = tutorial->ClosestEnemy())
            tutorial->TurnArrow(enemy->transform()->position());
        // TurnArrow goes a tenth of the way at each call, so its speed follows the number of
        // calls; fixed steps keep it the same at different frame rates.
        co_yield engine::WaitForFixedUpdate{};
    }
    if (!tutorial)
        co_return;
    BattleTutorialShips::LessonAccomplished(Lessons::fireOnTarget);
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialShips_PC::UseSuperWeaponLesson() {
    engine::Ref<BattleTutorialShips> tutorial = battleTutorialShips;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::useSuperWeapon);
    co_yield tutorial->ShowTutorMessage(KeyUseSuperWeapon(), VOICE_NONE);
    SetBtnsSprite(sprAlt.get(), "n4Btns");
    const auto* buttons = GUIControlSpriteGroups::ConsumableButtonsForPCInterface();
    GUIControlSpriteGroups::SetActiveSpriteGroups(buttons, true);
    tutorial->InitBlinkingRoutines(buttons, BattleTutorial::BlinkingMode::hard);
    // SetUpArrow is not called again: the arrow and the enemy search from the lesson before are
    // still in use.
    tutorial->SetArrowActive(true);
    while (tutorial && !tutorial->isSecondHit) {
        if (const engine::GameObject* enemy = tutorial->ClosestEnemy())
            tutorial->TurnArrow(enemy->transform()->position());
        co_yield engine::WaitForFixedUpdate{};
    }
    if (!tutorial)
        co_return;
    tutorial->StopBlinkingRoutines();
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::ConsumableButtonsForPCInterface(), true);
    BattleTutorialShips::LessonAccomplished(Lessons::useSuperWeapon);
    co_yield HideTutorMessage();
}
