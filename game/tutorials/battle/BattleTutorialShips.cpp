/*
 * Runs the ship training battle: the framework's lessons, with a turret lesson and two lessons
 * that ask for a hit by a certain kind of shell. Those two share state with the damage event: the
 * handler sets a flag when the right shell lands during the right lesson, and the lesson's loop
 * polls that flag while it points the arrow at the closest enemy. The order matters, because the
 * target lesson creates the bots and starts the enemy search that the super-weapon and kill
 * lessons go on using.
 */
#include "game/tutorials/battle/BattleTutorialShips.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/BattleController.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/hud/buttons/SwitchGear.h"
#include "game/tutorials/battle/SwipeLessonAnimation.h"

ENGINE_REGISTER_COMPONENT(BattleTutorialShips, "BattleTutorialShips");

namespace {
constexpr int EVENT_PRIORITY = 3;
constexpr int32_t VOICE_NONE = -1;
constexpr int32_t VOICE_KILL_ENEMIES_LESSON = 25;
constexpr float BOT_CREATION_PAUSE = 2;
constexpr float SUPER_WEAPON_DONE_ALPHA = 0.5F;
// Place of the shell type among the damage event's objects, so an event with fewer than four of
// them is ignored.
constexpr std::size_t SHELL_TYPE_ITEM = 3;
}  // namespace

SwipeLessonAnimation* BattleTutorialShips::SwipeAnimation() const {
    return swipeLessonAnimation.get();
}

void BattleTutorialShips::Awake() {
    BattleTutorial::Awake();
    // A tutorial that is not the instance takes no damage events; the flag set below tells
    // OnDestroy whether there is a subscription to undo.
    if (Instance() != this)
        return;
    Dispatcher::Subscribe<EventId::TankTakesDamage, &BattleTutorialShips::OnVehicleTakesDamage>(this,
                                                                                                EVENT_PRIORITY);
    damageSubscribed = true;
}

void BattleTutorialShips::OnDestroy() {
    if (damageSubscribed)
        Dispatcher::Unsubscribe<EventId::TankTakesDamage, &BattleTutorialShips::OnVehicleTakesDamage>(this);
    damageSubscribed = false;
    // The loadout holds only the training battle's own weapons, however the battle was left: the hangar
    // would look them up in an inventory the tutorials emptied.
    ClearSuperWeaponLoadout();
    BattleTutorial::OnDestroy();
}

void BattleTutorialShips::Fields(engine::FieldVisitor& f) {
    BattleTutorial::Fields(f);
    f("goalAngleTurretLesson", goalAngleTurretLesson);
    f("swipeLessonAnimation", swipeLessonAnimation);
}

// The current lesson decides which shell counts: a usual one for the target lesson, a missile for
// the super-weapon lesson. A missile that hits during the target lesson changes nothing.
void BattleTutorialShips::OnVehicleTakesDamage(EventInfo_U& info) {
    const BattleLessons lesson = CurrentBattleLesson();
    if (lesson != BattleLessons::fireOnTarget && lesson != BattleLessons::useSuperWeapon)
        return;
    if (info.objects.size() <= SHELL_TYPE_ITEM || !info[SHELL_TYPE_ITEM].IsInt())
        return;
    const auto shell = static_cast<GunShellInfo::ShellType>(info[SHELL_TYPE_ITEM].AsInt());
    if (lesson == BattleLessons::fireOnTarget && shell == GunShellInfo::ShellType::Usual)
        isFirstHit = true;
    else if (lesson == BattleLessons::useSuperWeapon && shell == GunShellInfo::ShellType::Missile_ATGW)
        isSecondHit = true;
}

// Empties the list in place and skips a missing one, so calling it at the end of the lessons and
// again on destruction does no harm.
void BattleTutorialShips::ClearSuperWeaponLoadout() {
    if (auto& list = SuperWeaponsInventoryPanel::inventoryList())
        list->clear();
}

engine::Routine BattleTutorialShips::Lessons() {
    co_yield GreetingsCommander();
    co_yield MoveLesson();
    if (SwitchGear* gear = SwitchGear::Instance())
        gear->UpdateActivity();
    co_yield RotateTurretLesson();
    co_yield PickUpBonusLesson();
    co_yield FireLesson();
    co_yield FireOnTargetLesson();
    co_yield UseSuperWeaponLesson();
    co_yield KillEnemiesLesson();
    co_yield ShowReminder();
    ClearSuperWeaponLoadout();
}

engine::Routine BattleTutorialShips::GreetingsCommander() {
    // Zoom stays hidden until FireOnTargetLesson has told its message.
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::ZoomSprites(), false);
    co_yield BattleTutorial::GreetingsCommander();
}

engine::Routine BattleTutorialShips::RotateTurretLesson() {
    return TouchTurretLesson(swipeLessonAnimation, CheckIfTurretLessonIsDone());
}

engine::Routine BattleTutorialShips::CheckIfTurretLessonIsDone() {
    return WaitUntilTurretTurned(goalAngleTurretLesson);
}

// With no enemy found the arrow is not turned.
void BattleTutorialShips::PointAtClosestEnemy() {
    if (const engine::GameObject* enemy = ClosestEnemy())
        TurnArrow(enemy->transform()->position());
}

engine::Routine BattleTutorialShips::FireOnTargetLesson() {
    // Each creation runs on its own and is followed by a frame and a two-second pause, so a goal
    // of three bots takes a little over six seconds before the message appears.
    for (int32_t i = 0; i < GoalBotKills(); ++i) {
        StartCoroutine(BotDispatcher::CreateBotForCurrentProject());
        co_yield nullptr;
        co_yield engine::WaitForSeconds(BOT_CREATION_PAUSE);
    }
    // The search outlives this lesson; KillEnemiesLesson stops it.
    SetEnemyFindingRoutine(StartCoroutine(GetClosestEnemy()));
    // Set before the message, so a hit while the tutor is still speaking already counts, and the
    // loop below may then not run at all.
    SetCurrentBattleLesson(BattleLessons::fireOnTarget);
    co_yield ShowTutorMessage(KeyKillEnemies(), VOICE_KILL_ENEMIES_LESSON);
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::ZoomSprites(), true);
    SetUpArrow();
    SetArrowActive(true);
    while (!isFirstHit) {
        PointAtClosestEnemy();
        co_yield engine::WaitForFixedUpdate{};
    }
    LessonAccomplished(BattleLessons::fireOnTarget);
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialShips::UseSuperWeaponLesson() {
    SetCurrentBattleLesson(BattleLessons::useSuperWeapon);
    co_yield ShowTutorMessage(KeyUseSuperWeapon(), VOICE_NONE);
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::ConsumableButtonsForTouchInterface(),
                                                  true);
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::SuperWeaponSprites(), true);
    InitBlinkingRoutines(GUIControlSpriteGroups::SuperWeaponSprites(), BlinkingMode::hard);
    SetArrowActive(true);
    while (!isSecondHit) {
        PointAtClosestEnemy();
        co_yield engine::WaitForFixedUpdate{};
    }
    StopBlinkingRoutines();
    GUIControlSpriteGroups::SetAlphaSpriteGroups(GUIControlSpriteGroups::SuperWeaponSprites(),
                                                 SUPER_WEAPON_DONE_ALPHA);
    LessonAccomplished(BattleLessons::useSuperWeapon);
    co_yield HideTutorMessage();
}

// The bots are in already and the kills are counted from the battle's start.
engine::Routine BattleTutorialShips::KillEnemiesLesson() {
    SetCurrentBattleLesson(BattleLessons::killEnemies);
    co_yield ShowTutorMessage(KeyKillEnemies(), VOICE_KILL_ENEMIES_LESSON);
    while (!AllBotsDead()) {
        // Asked for anew on each pass, as the plain pointer must not be kept over a yield during
        // which the enemy may be destroyed.
        const engine::GameObject* enemy = ClosestEnemy();
        if (enemy == nullptr) {
            SetArrowActive(false);
            // The wait before the continue hands control back to the engine; without it the loop
            // would spin inside one step and no bot could appear or die.
            co_yield engine::WaitForFixedUpdate{};
            continue;
        }
        SetArrowActive(true);
        TurnArrow(enemy->transform()->position());
        co_yield engine::WaitForFixedUpdate{};
    }
    SetArrowActive(false);
    if (const engine::Coroutine& search = EnemyFindingRoutine())
        StopCoroutine(search);
    LessonAccomplished(BattleLessons::killEnemies);
    co_yield HideTutorMessage();
}
