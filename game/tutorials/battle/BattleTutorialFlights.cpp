/*
 * Teaches flying in a training battle through coroutine lessons run in a fixed order: steering,
 * throttle, bonus, firing, killing. BattleTutorialFlights drives the version with on-screen
 * controls, showing and blinking the control being taught, while BattleTutorialFlights_PC has its
 * own move, throttle and fire lessons with key pictures and borrows the other lessons and both
 * completion checks from its tutorial. The checks measure the player's vehicle after each yield
 * and, on success, stop the blinking and mark the lesson accomplished. The static helpers reach
 * the sticks and throttle through global instances and do nothing when these are absent.
 */
#include "game/tutorials/battle/BattleTutorialFlights.h"

#include "engine/base/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "game/audio/VoiceEventKey.h"
#include "game/battle/BattleController.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/controls/input/JoystickController.h"
#include "game/core/tools/MiscTools.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/hud/buttons/ThrottleLevel.h"

ENGINE_REGISTER_COMPONENT(BattleTutorialFlights, "BattleTutorialFlights");
ENGINE_REGISTER_COMPONENT(BattleTutorialFlights_PC, "BattleTutorialFlights_PC");

namespace {

using Lessons = BattleTutorial::BattleLessons;
using Groups = GUIControlSpriteGroups;

void SetGroupAlpha(Groups::Sprites* sprites, float alpha) {
    if (sprites)
        MiscTools::SetSpritesAlpha(*sprites, alpha);
}

// Runs the change on each stick that exists; a missing manager or a null entry in the list is
// passed over.
template <class Change>
void ForEachStick(Change change) {
    if (JoystickManager* sticks = JoystickManager::Instance())
        for (JoystickController* stick : sticks->joysticks)
            if (stick)
                change(*stick);
}

}  // namespace

void BattleTutorialFlights::SetThrottleOn(bool on) {
    if (const BattleGUI* gui = BattleGUI::Instance())
        if (ThrottleLevel* throttle = gui->ThrottleLevel())
            throttle->SetIsOn(on);
}

void BattleTutorialFlights::ResetThrottle() {
    if (const BattleGUI* gui = BattleGUI::Instance())
        if (ThrottleLevel* throttle = gui->ThrottleLevel())
            throttle->ResetThrottle();
}

void BattleTutorialFlights::TurnFirstStickOn() {
    // The list is tested for emptiness before front(), which is undefined on an empty one; the
    // first entry may also be null.
    if (JoystickManager* sticks = JoystickManager::Instance(); sticks && !sticks->joysticks.empty())
        if (JoystickController* first = sticks->joysticks.front().get())
            first->SetIsOn(true);
}

void BattleTutorialFlights::SetSticksOn(bool on) {
    ForEachStick([on](JoystickController& stick) { stick.SetIsOn(on); });
}

void BattleTutorialFlights::SetSticksVisible(bool visible) {
    ForEachStick([visible](JoystickController& stick) { stick.SetVisible(visible); });
}

void BattleTutorialFlights::SetSticksFloating(bool floating) {
    ForEachStick([floating](JoystickController& stick) { stick.SetIsFloatingJoystick(floating); });
}

void BattleTutorialFlights::Fields(engine::FieldVisitor& f) {
    BattleTutorial::Fields(f);
    f("goalAngleMoveLesson", goalAngleMoveLesson);
}

// The throttle's sprites and its on state are separate switches, so both follow the flag here.
// ThrottleLesson uses them apart: the state goes on before the message, the sprites after it.
void BattleTutorialFlights::SetActiveControls(bool activate) {
    BattleTutorial::SetActiveControls(activate);
    Groups::SetActiveSpriteGroups(Groups::ThrottleLevelSprites(), activate);
    SetThrottleOn(activate);
}

engine::Routine BattleTutorialFlights::Lessons() {
    co_yield GreetingsCommander();
    co_yield MoveLesson();
    co_yield ThrottleLesson();
    co_yield PickUpBonusLesson();
    co_yield FireLesson();
    co_yield KillEnemiesLesson();
    co_yield ShowReminder();
}

engine::Routine BattleTutorialFlights::MoveLesson() {
    SetCurrentBattleLesson(Lessons::move);
    // Keeps the throttle off while steering is taught; ThrottleLesson turns it on again.
    SetThrottleOn(false);
    co_yield ShowTutorMessage(KeyMove(), VoiceNumber(VoiceEventKey::FlightMoveLessonJoystick));
    Groups::SetActiveSpriteGroups(Groups::MoveJoystickSprites(), true);
    InitBlinkingRoutines(Groups::MoveJoystickSprites(), BlinkingMode::hard);
    TurnFirstStickOn();
    co_yield CheckIfMoveLessonIsDone();
    co_yield HideTutorMessage();
}

// Adds up the angle between successive rotations instead of comparing with the starting one, so
// turning back counts too: 30 one way and 30 back give 60, not 0. It ends without marking the
// lesson accomplished if the vehicle is missing at the start or goes away later.
engine::Routine BattleTutorialFlights::CheckIfMoveLessonIsDone() {
    engine::Ref<VehicleController> mine = BattleController::MyVehicle();
    if (!mine)
        co_return;
    float turned = 0;
    engine::Quaternion stored = mine->transform()->rotation();
    while (turned < goalAngleMoveLesson) {
        if (!mine)
            co_return;
        const engine::Quaternion now = mine->transform()->rotation();
        turned += engine::Quaternion::Angle(stored, now);
        stored = now;
        co_yield nullptr;
    }
    StopBlinkingRoutines();
    // Set after the blinking ends, so the sprites are left opaque whatever alpha it stopped at.
    SetGroupAlpha(Groups::MoveJoystickSprites(), 1);
    LessonAccomplished(Lessons::move);
}

engine::Routine BattleTutorialFlights::ThrottleLesson() {
    SetCurrentBattleLesson(Lessons::throttle);
    SetThrottleOn(true);
    co_yield ShowTutorMessage(KeyThrottle(), VoiceNumber(VoiceEventKey::ThrottleLessonTouch));
    Groups::SetActiveSpriteGroups(Groups::ThrottleLevelSprites(), true);
    InitBlinkingRoutines(Groups::ThrottleLevelSprites(), BlinkingMode::hard);
    co_yield CheckIfThrottleLessonIsDone();
    co_yield HideTutorMessage();
}

// Counts distance along the path flown, not from the starting point, and only on passes with the
// throttle above MIN_THROTTLE_LEVEL; at exactly that level nothing is added.
engine::Routine BattleTutorialFlights::CheckIfThrottleLessonIsDone() {
    engine::Ref<VehicleController> mine = BattleController::MyVehicle();
    if (!mine)
        co_return;
    float odometer = 0;
    engine::Vector3 stored = mine->transform()->position();
    while (odometer < goalDistanceMoveLesson) {
        if (!mine)
            co_return;
        const engine::Vector3 now = mine->transform()->position();
        if (ThrottleLevel::Value() > MIN_THROTTLE_LEVEL)
            odometer += engine::Vector3::Distance(stored, now);
        // Moves on even when the throttle is too low, so that stretch is not credited later: 5
        // units at low throttle and then 3 above it add 3, where updating only inside the test
        // would add 8.
        stored = now;
        co_yield nullptr;
    }
    StopBlinkingRoutines();
    SetGroupAlpha(Groups::ThrottleLevelSprites(), 1);
    LessonAccomplished(Lessons::throttle);
}

void BattleTutorialFlights_PC::Start() {
    BattleTutorial_PC_Part::Start();
    // Null for a tutorial of another type; the lessons below test for this and return at once.
    battleTutorialFlights = dynamic_cast<BattleTutorialFlights*>(battleTutorial.get());
    if (battleTutorial && !battleTutorialFlights)
        engine::Debug::LogError("BattleTutorialFlights_PC: its tutorial is not a flight one.");
}

engine::Routine BattleTutorialFlights_PC::Lessons() {
    engine::Ref<BattleTutorialFlights> tutorial = battleTutorialFlights;
    if (!tutorial)
        co_return;
    co_yield tutorial->GreetingsCommander();
    co_yield MoveLesson();
    co_yield ThrottleLesson();
    co_yield tutorial->PickUpBonusLesson();
    co_yield FireLesson();
    co_yield tutorial->KillEnemiesLesson();
    co_yield tutorial->ShowReminder();
}

engine::Routine BattleTutorialFlights_PC::MoveLesson() {
    engine::Ref<BattleTutorialFlights> tutorial = battleTutorialFlights;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::move);
    co_yield tutorial->ShowTutorMessage(KEY_MOVE, VoiceNumber(VoiceEventKey::FlightMoveLessonButtons));
    SetBtnsSprite(spr.get(), "arrowBtns");
    SetBtnsSprite(sprAlt.get(), "AD_Btns");
    BattleTutorialFlights::TurnFirstStickOn();
    // The tutorial's own check decides when the turn is complete, so both versions share the same
    // goalAngleMoveLesson.
    co_yield tutorial->CheckIfMoveLessonIsDone();
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialFlights_PC::ThrottleLesson() {
    engine::Ref<BattleTutorialFlights> tutorial = battleTutorialFlights;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::throttle);
    BattleTutorialFlights::SetThrottleOn(true);
    co_yield tutorial->ShowTutorMessage(KEY_THROTTLE, VoiceNumber(VoiceEventKey::ThrottleLessonButtons));
    SetBtnsSprite(sprAlt.get(), "WS_Btns");
    co_yield tutorial->CheckIfThrottleLessonIsDone();
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialFlights_PC::FireLesson() {
    engine::Ref<BattleTutorialFlights> tutorial = battleTutorialFlights;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::fire);
    co_yield tutorial->ShowTutorMessage(KeyFire(), VoiceNumber(VoiceEventKey::FireLessonJoystick));
    SetBtnsSprite(sprAlt.get(), "spaceBtn");
    Groups::SetActiveSpriteGroups(Groups::PrimaryFireBtnSprites(), true);
    tutorial->InitBlinkingRoutines(Groups::PrimaryFireBtnSprites(), BattleTutorial::BlinkingMode::hard);
    if (VehicleController* mine = BattleController::MyVehicle())
        mine->SetPrimaryFireIsOn(true);
    Groups::SetActiveSpriteGroups(Groups::GunSightCircleSprites(), true);
    // The battle's shot count is compared as it stands, with no baseline taken at the lesson's
    // start: with a goal of 5, a count of 5 ends the loop. The tutorial is tested first because
    // the goal is read from it and it may be gone after a yield.
    while (tutorial && BattleStatisticsManager::BattleStat("Shoots") < tutorial->GoalShoots())
        co_yield nullptr;
    // The loop ends either on enough shots or on a lost tutorial; only the first may mark the
    // lesson accomplished.
    if (!tutorial)
        co_return;
    BattleTutorialFlights::LessonAccomplished(Lessons::fire);
    tutorial->StopBlinkingRoutines();
    SetGroupAlpha(Groups::PrimaryFireBtnSprites(), 1);
    co_yield HideTutorMessage();
}
