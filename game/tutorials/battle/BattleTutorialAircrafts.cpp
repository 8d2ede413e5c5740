/*
 * Teaches warplanes in two forms, one for the touch controls and one for the desktop, in the same
 * order: greetings, moving, throttle, bonus, missile, kills and a reminder. The desktop part runs
 * its own lessons where keys replace sticks and borrows the others from the tutorial, which also
 * holds the shared lesson state. Both missile lessons take the gun and the steering away, bring a
 * bot into place through AircraftLessons, wait for the launches and then return the steering.
 */
#include "game/tutorials/battle/BattleTutorialAircrafts.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/audio/VoiceEventKey.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/tutorials/battle/AircraftLessons.h"

ENGINE_REGISTER_COMPONENT(BattleTutorialAircrafts, "BattleTutorialAircrafts");
ENGINE_REGISTER_COMPONENT(BattleTutorialAircrafts_PC, "BattleTutorialAircrafts_PC");

namespace {

using Lessons = BattleTutorial::BattleLessons;
using Groups = GUIControlSpriteGroups;
using Flights = BattleTutorialFlights;

constexpr float STICKS_HIDDEN_SECONDS = 1;
// Leaves the bot and the player where they are for a while after the last launch, before
// SendBothBack moves them.
constexpr float AFTER_GOAL_SECONDS = 3;

// The warplane lessons take the gun away for the rest of the battle: the missile is what they teach.
void DisarmTheGun() {
    if (VehicleController* mine = BattleController::MyVehicle(); mine && mine->data)
        mine->data->attack = 0;
}

}  // namespace

VehicleController* BattleTutorialAircrafts::GetFirstBot() const {
    return AircraftLessons::GetFirstBot();
}

// Lets the desktop part reach the shared helper through the tutorial it holds.
engine::Transform* BattleTutorialAircrafts::GetFireLessonSpawnPoint() const {
    return AircraftLessons::GetFireLessonSpawnPoint();
}

engine::Routine BattleTutorialAircrafts::Lessons() {
    co_yield GreetingsCommander();
    co_yield MoveLesson();
    co_yield ThrottleLesson();
    co_yield PickUpBonusLesson();
    co_yield FireLesson();
    co_yield KillEnemiesLesson();
    co_yield ShowReminder();
}

engine::Routine BattleTutorialAircrafts::FireLesson() {
    // Stops the statistics table from switching the tutor's pieces on and off until the lesson's
    // message is hidden again at the end.
    isNotFireLessonInAircrafts = false;
    SetCurrentBattleLesson(Lessons::fire);
    co_yield ShowTutorMessage(KeyFire(), VoiceNumber(VoiceEventKey::AircraftMissileLessonTouch));
    DisarmTheGun();
    // The sticks vanish from view first; their groups and their input are switched off only after
    // the pause.
    Flights::SetSticksVisible(false);
    co_yield engine::WaitForSeconds(STICKS_HIDDEN_SECONDS);
    Groups::SetActiveSpriteGroups(Groups::ThrottleLevelSprites(), false);
    Groups::SetActiveSpriteGroups(Groups::MoveJoystickSprites(), false);
    Flights::SetSticksOn(false);
    Flights::SetThrottleOn(false);
    Groups::SetActiveSpriteGroups(Groups::GunSightCircleSprites(), true);
    // Lives in this coroutine's frame, so the pointer given to MeetTheBot stays valid across its
    // waits, and SendBothBack can still read the same player and bot afterwards.
    AircraftLessons::MissileLesson lesson;
    // Puts the player 200 behind the bot, so no respawn is needed beforehand, unlike in the
    // desktop lesson.
    co_yield AircraftLessons::MeetTheBot(&lesson, AircraftLessons::BOT_AHEAD);
    co_yield AircraftLessons::UntilMissilesLaunched(this);
    co_yield engine::WaitForSeconds(AFTER_GOAL_SECONDS);
    Groups::SetActiveSpriteGroups(Groups::ThrottleLevelSprites(), true);
    Groups::SetActiveSpriteGroups(Groups::MoveJoystickSprites(), true);
    // The sticks hidden for the missile come back with the controls, or the pilot has no stick to steer by.
    Flights::SetSticksVisible(true);
    // Steering and throttle are back before the player is sent to a spawn point, so the plane can
    // be flown from there at once.
    Flights::SetSticksOn(true);
    Flights::SetThrottleOn(true);
    AircraftLessons::SendBothBack(lesson);
    LessonAccomplished(Lessons::fire);
    co_yield HideTutorMessage();
    isNotFireLessonInAircrafts = true;
}

engine::Routine BattleTutorialAircrafts::KillEnemiesLesson() {
    // One bot fewer than the goal, because the missile lesson has already brought one into the
    // battle: a goal of 3 asks for 2 more.
    co_yield CreateBots(GoalBotKills() - 1);
    enemyFindingRoutine = StartCoroutine(GetClosestEnemy());
    SetCurrentBattleLesson(Lessons::killEnemies);
    co_yield ShowTutorMessage(KeyKillEnemies(), VoiceNumber(VoiceEventKey::KillEnemiesLesson));
    Groups::SetActiveSpriteGroups(Groups::PrimaryFireBtnSprites(), true);
    Groups::SetActiveSpriteGroups(Groups::GunSightCircleSprites(), true);
    // Set here as well, so the lesson does not depend on what an earlier one left switched on.
    if (VehicleController* mine = BattleController::MyVehicle())
        mine->SetPrimaryFireIsOn(true);
    co_yield ChaseEnemies();
}

void BattleTutorialAircrafts_PC::Start() {
    // The base part goes first, since battleTutorial is read right after it.
    BattleTutorial_PC_Part::Start();
    // Gives null for a tutorial of another class, and the lessons below then return at once. The
    // error is logged only when there is a tutorial but of the wrong class.
    battleTutorialAircrafts = dynamic_cast<BattleTutorialAircrafts*>(battleTutorial.get());
    if (battleTutorial && !battleTutorialAircrafts)
        engine::Debug::LogError("BattleTutorialAircrafts_PC: its tutorial is not the warplanes' one.");
}

// Lessons called on the tutorial are the same for both kinds of controls; the unqualified ones are
// this part's own versions with key hints.
engine::Routine BattleTutorialAircrafts_PC::Lessons() {
    engine::Ref<BattleTutorialAircrafts> tutorial = battleTutorialAircrafts;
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

engine::Routine BattleTutorialAircrafts_PC::MoveLesson() {
    engine::Ref<BattleTutorialAircrafts> tutorial = battleTutorialAircrafts;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::move);
    co_yield tutorial->ShowTutorMessage(KEY_MOVE, VoiceNumber(VoiceEventKey::FlightMoveLessonButtons));
    SetBtnsSprite(spr.get(), "arrowBtns");
    Flights::TurnFirstStickOn();
    // Reports the move lesson when the distance is covered, so nothing is reported here.
    co_yield tutorial->CheckIfMoveLessonIsDone();
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialAircrafts_PC::ThrottleLesson() {
    engine::Ref<BattleTutorialAircrafts> tutorial = battleTutorialAircrafts;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::throttle);
    // The throttle works from before the message on, so the player can already use it during the
    // delay that precedes the text.
    Flights::SetThrottleOn(true);
    co_yield tutorial->ShowTutorMessage(KEY_THROTTLE, VoiceNumber(VoiceEventKey::ThrottleLessonButtons));
    Groups::SetActiveSpriteGroups(Groups::ThrottleLevelSprites(), true);
    // The blinking runs on the tutorial and its handles are kept there, so it is the tutorial that
    // has to stop it.
    tutorial->InitBlinkingRoutines(Groups::ThrottleLevelSprites(), BattleTutorial::BlinkingMode::hard);
    SetBtnsSprite(sprAlt.get(), "wsBtns");
    co_yield tutorial->CheckIfThrottleLessonIsDone();
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialAircrafts_PC::FireLesson() {
    engine::Ref<BattleTutorialAircrafts> tutorial = battleTutorialAircrafts;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::fire);
    co_yield tutorial->ShowTutorMessage(KeyFire(), VoiceNumber(VoiceEventKey::AircraftMissileLessonButtons));
    SetBtnsSprite(sprAlt.get(), "spaceBtn");
    DisarmTheGun();
    // Moves the player to the lesson's spawn point first; without such a point the plane stays
    // where it is.
    if (VehicleController* mine = BattleController::MyVehicle())
        if (const engine::Transform* point = tutorial->GetFireLessonSpawnPoint())
            mine->MakeRespawn(point->position(), point->rotation(), true);
    // Gives the respawn a frame before the controls are taken away and the bot is placed relative
    // to the player.
    co_yield nullptr;
    Groups::SetActiveSpriteGroups(Groups::ThrottleLevelSprites(), false);
    Flights::SetSticksOn(false);
    Flights::SetThrottleOn(false);
    Groups::SetActiveSpriteGroups(Groups::GunSightCircleSprites(), true);
    AircraftLessons::MissileLesson lesson;
    // With 0 the player is not moved again, as the respawn above has already placed it; only the
    // bot is put ahead.
    co_yield AircraftLessons::MeetTheBot(&lesson, 0);
    co_yield AircraftLessons::UntilMissilesLaunched(tutorial);
    co_yield engine::WaitForSeconds(AFTER_GOAL_SECONDS);
    Flights::SetSticksOn(true);
    Flights::SetThrottleOn(true);
    AircraftLessons::SendBothBack(lesson);
    BattleTutorialAircrafts::LessonAccomplished(Lessons::fire);
    co_yield HideTutorMessage();
}
