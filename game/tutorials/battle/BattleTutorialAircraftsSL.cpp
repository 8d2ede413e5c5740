/*
 * Runs the lessons of this training battle as nested coroutines: a Lessons() routine yields to one
 * lesson at a time, and the next starts when that one has finished. On touch the tutorial runs
 * them all itself; with a keyboard, the PC part plays its own move, throttle and missile lessons
 * and borrows the others from the tutorial it holds. The lessons pass state on through the
 * player's vehicle, the bots, the stick and throttle switches and the sprite groups. Their order
 * matters: the missile lessons end with the controls off, and the warm-trap lesson turns them on
 * again.
 */
#include "game/tutorials/battle/BattleTutorialAircraftsSL.h"

#include "engine/base/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/audio/VoiceEventKey.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/net/bundles/SpriteFromRes.h"
#include "game/tutorials/battle/AircraftLessons.h"
#include "game/tutorials/battle/BattleTutorialArrowController.h"

ENGINE_REGISTER_COMPONENT(BattleTutorialAircraftsSL, "BattleTutorialAircraftsSL");
ENGINE_REGISTER_COMPONENT(BattleTutorialAircraftsSL_PC, "BattleTutorialAircraftsSL_PC");

namespace {

using Lessons = BattleTutorial::BattleLessons;
using Groups = GUIControlSpriteGroups;
using Flights = BattleTutorialFlights;

constexpr float MISSILE_SPEED = 120;
constexpr float BEHIND_THE_BOT = 400;
constexpr float CONTROLS_OFF_STEP_SECONDS = 0.5F;
// Both waits after the goal run from the moment the launch is noticed, which gives the missiles
// time to fly before the aircraft are moved.
constexpr float AFTER_GOAL_SECONDS = 3;
constexpr float AFTER_GOAL_SECONDS_PC = 5;
// Used on both sides of the flare: the alarm starts at 0 s, the flare goes at 3 s and the alarm
// ends at 6 s.
constexpr float WARM_TRAP_ALARM_SECONDS = 3;
constexpr float KILL_LINE_STEP = 100;
constexpr float KILL_LESSON_BOT_MIN_SPEED = 110;
constexpr float KILL_LESSON_BOT_MAX_SPEED = 0.1F;
// A fixed number, not taken from the lesson's goal; with the bot left over from the missile lesson
// it makes a line of three.
constexpr int32_t KILL_LESSON_BOTS = 2;
constexpr int32_t NO_VOICE = -1;

// Takes a pointer to the controller's getter, not the object itself, so that the getter is called
// only once the controller is known to exist.
void PointAt(engine::GameObject* (BattleTutorialArrowController::*wrapper)() const) {
    if (BattleTutorialArrowController* arrows = BattleTutorialArrowController::Instance())
        arrows->SetActiveArrow((arrows->*wrapper)(), true);
}

void HidePointer() {
    if (BattleTutorialArrowController* arrows = BattleTutorialArrowController::Instance())
        arrows->SetActiveArrow(nullptr, false);
}

// Sends the warning to the local player as an event. Nothing here launches a missile, so the
// caller has to send the matching false itself.
void SendMissileAlarm(bool on) {
    EventInfo_IB info(BattleController::MyPlayerId(), on);
    Dispatcher::Send<EventId::SACLOSLaunched>(info);
}

// The clamp lets callers step t a little past 0 or 1 without the look point leaving the stretch
// between its two ends. Without a vehicle or a look point this does nothing.
void SetLookPoint(VehicleController* mine, const engine::Vector3& start, float t) {
    if (engine::Transform* look = mine ? mine->LookPoint() : nullptr)
        look->SetLocalPosition(engine::Vector3::Lerp(start, BattleTutorialAircraftsSL::WARM_TRAP_LOOK,
                                                     engine::Mathf::Clamp01(t)));
}

// The start of both missile lessons: the throttle off, the gun disarmed, the flight held to the missile
// lesson's speed and the sticks hidden; returns the gun's damage to give back.
int32_t TakeTheControls() {
    Flights::SetThrottleOn(false);
    Groups::SetActiveSpriteGroups(Groups::ThrottleLevelSprites(), false);
    int32_t attack = 0;
    if (VehicleController* mine = BattleController::MyVehicle(); mine && mine->data) {
        mine->data->speed = MISSILE_SPEED;
        // Read before it is zeroed. The caller has to keep the value across its waits and pass it
        // to GiveTheGunBack; a second call in between would return 0 and lose the real damage.
        attack = mine->data->attack;
        mine->data->attack = 0;
    }
    Flights::SetSticksVisible(false);
    return attack;
}

// Looks the vehicle up again, since many frames pass between taking the gun and giving it back.
void GiveTheGunBack(int32_t attack) {
    if (VehicleController* mine = BattleController::MyVehicle(); mine && mine->data)
        mine->data->attack = attack;
}

}  // namespace

VehicleController* BattleTutorialAircraftsSL::GetFirstBot() const {
    return AircraftLessons::GetFirstBot();
}

engine::Transform* BattleTutorialAircraftsSL::GetFireLessonSpawnPoint() const {
    return AircraftLessons::GetFireLessonSpawnPoint();
}

engine::Routine BattleTutorialAircraftsSL::Lessons() {
    co_yield GreetingsCommanderSL();
    co_yield MoveLesson();
    co_yield ThrottleLesson();
    co_yield PickUpBonusLessonSL();
    co_yield FireLesson();
    co_yield WarmTrapLesson();
    co_yield KillEnemiesLesson();
    co_yield ShowReminder();
}

engine::Routine BattleTutorialAircraftsSL::GreetingsCommanderSL() {
    Flights::SetSticksFloating(false);
    co_yield HideTutorMessage();
    // The consumable buttons stay hidden from here until the warm-trap lesson, which teaches one
    // of them.
    Groups::SetActiveSpriteGroups(Groups::TurnBackButton(), false);
    Groups::SetActiveSpriteGroups(Groups::ConsumableButtonsForTouchInterface(), false);
    if (SpriteFromRes* character = mainCharacterTexture.get())
        character->gameObject()->SetActive(true);
    co_yield GreetingsCommander();
}

engine::Routine BattleTutorialAircraftsSL::MoveLesson() {
    SetCurrentBattleLesson(Lessons::move);
    // Off until the throttle lesson, so that steering is learnt by itself.
    Flights::SetThrottleOn(false);
    co_yield ShowTutorMessage(KeyMove(), VoiceNumber(VoiceEventKey::FlightMoveLessonJoystick));
    Groups::SetActiveSpriteGroups(Groups::MoveJoystickSprites(), true);
    PointAt(&BattleTutorialArrowController::MoveLessonPoitnerWrapper);
    InitBlinkingRoutines(Groups::MoveJoystickSprites(), BlinkingMode::hard);
    // The stick goes live last, once the message is up and the control is shown, right before the
    // check begins to wait for it.
    Flights::TurnFirstStickOn();
    co_yield CheckIfMoveLessonIsDone();
    co_yield HideTutorMessage();
    HidePointer();
}

engine::Routine BattleTutorialAircraftsSL::ThrottleLesson() {
    SetCurrentBattleLesson(Lessons::throttle);
    Flights::SetThrottleOn(true);
    co_yield ShowTutorMessage(KeyThrottle(), VoiceNumber(VoiceEventKey::ThrottleLessonTouch));
    Groups::SetActiveSpriteGroups(Groups::ThrottleLevelSprites(), true);
    PointAt(&BattleTutorialArrowController::ThrottleLessonWrapper);
    InitBlinkingRoutines(Groups::ThrottleLevelSprites(), BlinkingMode::hard);
    co_yield CheckIfThrottleLessonIsDone();
    HidePointer();
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialAircraftsSL::PickUpBonusLessonSL() {
    isNotFireLessonInAircrafts = false;
    bonusFindingRoutine = StartCoroutine(GetClosestBonus());
    // The finder runs beside this routine and sets closestBonus; until it does, the lesson waits
    // here frame by frame, because the player's place is worked out from the bonus.
    while (!closestBonus)
        co_yield nullptr;
    if (VehicleController* mine = BattleController::MyVehicle()) {
        const engine::Transform* bonus = closestBonus->transform();
        // For a bonus at z = 1000 that faces along +z, the player is put at z = 1000 - 666 = 334,
        // facing +z, so the bonus lies straight ahead.
        AircraftLessons::RespawnLooking(mine, bonus->position() - bonus->forward() * BEHIND_THE_BONUS,
                                        bonus->forward(), true);
    }
    StopCoroutine(bonusFindingRoutine);
    co_yield PickUpBonusLesson();
    isNotFireLessonInAircrafts = true;
}

// Takes the controls away in two steps, sets up the bot, waits for the pilot to launch and then
// moves both aircraft on. The gun is given back at the end, but the sticks and the throttle stay
// off for the warm-trap lesson.
engine::Routine BattleTutorialAircraftsSL::FireLesson() {
    SetCurrentBattleLesson(Lessons::fire);
    isNotFireLessonInAircrafts = false;
    const int32_t attack = TakeTheControls();
    co_yield engine::WaitForSeconds(CONTROLS_OFF_STEP_SECONDS);
    Flights::ResetThrottle();
    Groups::SetActiveSpriteGroups(Groups::MoveJoystickSprites(), false);
    Flights::SetSticksOn(false);
    co_yield engine::WaitForSeconds(CONTROLS_OFF_STEP_SECONDS);
    co_yield ShowTutorMessage(KeyFire(), VoiceNumber(VoiceEventKey::AircraftMissileLessonTouch));
    AircraftLessons::MissileLesson lesson;
    // MeetTheBot fills in the player and the bot. The struct lives in this coroutine's frame, so
    // its address stays good through the waits; the references in it are checked again before each
    // later use.
    co_yield AircraftLessons::MeetTheBot(&lesson, BEHIND_THE_BOT);
    // The pointer waits out the missiles' lock-on time, so that the fire control is pointed at
    // when it can be used.
    co_yield engine::WaitForSeconds(AircraftLessons::MissileCaptureTime());
    PointAt(&BattleTutorialArrowController::FireLessonWrapper);
    co_yield AircraftLessons::UntilMissilesLaunched(this);
    HidePointer();
    co_yield engine::WaitForSeconds(AFTER_GOAL_SECONDS);
    if (VehicleController* player = lesson.player.get())
        player->MakeRespawn(true, true);
    if (VehicleController* bot = lesson.bot.get()) {
        const VehicleController* player = lesson.player.get();
        const engine::Vector3 forward = player ? player->transform()->forward() : bot->transform()->forward();
        // The bot stays where it is and is only turned to the player's heading, or keeps its own
        // if the player is gone. The false leaves it the damage it took.
        AircraftLessons::RespawnLooking(bot, bot->transform()->position(), forward, false);
        AircraftLessons::SetMinSpeed(bot, AircraftLessons::BOT_MIN_SPEED_AFTER);
    }
    LessonAccomplished(Lessons::fire);
    co_yield HideTutorMessage();
    GiveTheGunBack(attack);
    isNotFireLessonInAircrafts = true;
}

// Eases the look point to WARM_TRAP_LOOK, plays alarm and flare, eases it back and returns the
// controls. The vehicle is held in a Ref and checked again after the waits, so the lesson runs to
// its end even if the vehicle goes.
engine::Routine BattleTutorialAircraftsSL::WarmTrapLesson() {
    isNotFireLessonInAircrafts = false;
    Groups::SetActiveSpriteGroups(Groups::GunSightCircleSprites(), false);
    SetCurrentBattleLesson(Lessons::warmTrap);
    engine::Ref<VehicleController> mine = BattleController::MyVehicle();
    const engine::Transform* look = mine ? mine->LookPoint() : nullptr;
    const engine::Vector3 start = look ? look->localPosition() : engine::Vector3::zero();
    float t = 0;
    // Moves by frames, not by seconds: at 0.005 a frame the turn takes about 200 frames. From a
    // start at z = 30, t = 0.5 gives z = 30 + 0.5 * (-258 - 30) = -114.
    do {
        t += WARM_TRAP_LOOK_STEP;
        SetLookPoint(mine.get(), start, t);
        co_yield nullptr;
    } while (t < 1);
    co_yield ShowTutorMessage(KeyWarmTrap(), NO_VOICE);
    Groups::SetActiveSpriteGroups(Groups::ConsumableButtonsForTouchInterface(), true);
    SendMissileAlarm(true);
    PointAt(&BattleTutorialArrowController::WarmTrapLessonWrapper);
    co_yield engine::WaitForSeconds(WARM_TRAP_ALARM_SECONDS);
    // The lesson fires the flare itself, so it goes on whether or not the pilot presses the
    // button.
    if (VehicleController* own = mine.get())
        own->UseConsumable(AircraftLessons::WARM_TRAP_CONSUMABLE_ID);
    co_yield engine::WaitForSeconds(WARM_TRAP_ALARM_SECONDS);
    HidePointer();
    SendMissileAlarm(false);
    while (t > 0) {
        t -= WARM_TRAP_LOOK_STEP;
        SetLookPoint(mine.get(), start, t);
        co_yield nullptr;
    }
    if (engine::Transform* own = mine ? mine->LookPoint() : nullptr)
        own->SetLocalPosition(start);
    // Brings back what the missile lesson hid or switched off, and the gun sight hidden at the
    // start of this lesson.
    Groups::SetActiveSpriteGroups(Groups::ThrottleLevelSprites(), true);
    Groups::SetActiveSpriteGroups(Groups::MoveJoystickSprites(), true);
    Groups::SetActiveSpriteGroups(Groups::GunSightCircleSprites(), true);
    // The sticks hidden for the missile come back with the controls, or the pilot has no stick to steer by.
    Flights::SetSticksVisible(true);
    Flights::SetSticksOn(true);
    Flights::SetThrottleOn(true);
    isNotFireLessonInAircrafts = true;
}

// Adds two bots, then lines up every bot in the registry, the missile lesson's included, before
// the chase starts.
engine::Routine BattleTutorialAircraftsSL::KillEnemiesLesson() {
    co_yield CreateBots(KILL_LESSON_BOTS);
    if (const VehicleController* mine = BattleController::MyVehicle())
        if (const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles()) {
            // Place and heading are read once, so the line stays straight and evenly spaced.
            const engine::Vector3 position = mine->transform()->position();
            const engine::Vector3 forward = mine->transform()->forward();
            float ahead = KILL_LINE_STEP;
            for (const auto& [id, vehicle] : *vehicles) {
                // Skipped entries don't advance the distance, so the line has no gaps: three bots
                // stand at 100, 200 and 300, whatever else is registered between them.
                if (!vehicle || !vehicle->IsBot())
                    continue;
                AircraftLessons::RespawnLooking(vehicle.get(), position + forward * ahead, forward, true);
                AircraftLessons::SetMinSpeed(vehicle.get(), KILL_LESSON_BOT_MIN_SPEED);
                vehicle->SetMaxSpeedPure(KILL_LESSON_BOT_MAX_SPEED);
                ahead += KILL_LINE_STEP;
            }
        }
    enemyFindingRoutine = StartCoroutine(GetClosestEnemy());
    SetCurrentBattleLesson(Lessons::killEnemies);
    co_yield ShowTutorMessage(KeyKillEnemies(), VoiceNumber(VoiceEventKey::KillEnemiesLesson));
    co_yield ChaseEnemies();
}

// The cast comes after the base Start and reads battleTutorial. With a tutorial of another type
// the reference stays null and each lesson routine of this class returns at once.
void BattleTutorialAircraftsSL_PC::Start() {
    BattleTutorial_PC_Part::Start();
    battleTutorialAircraftsSL = dynamic_cast<BattleTutorialAircraftsSL*>(battleTutorial.get());
    if (battleTutorial && !battleTutorialAircraftsSL)
        engine::Debug::LogError("BattleTutorialAircraftsSL_PC: its tutorial is not the WWII aircraft's one.");
}

engine::Routine BattleTutorialAircraftsSL_PC::Lessons() {
    engine::Ref<BattleTutorialAircraftsSL> tutorial = battleTutorialAircraftsSL;
    if (!tutorial)
        co_return;
    co_yield GreetingsCommanderSL_PC();
    co_yield MoveLesson();
    co_yield ThrottleLesson();
    co_yield tutorial->PickUpBonusLessonSL();
    co_yield FireLesson();
    co_yield WarmTrapLessonSL_PC();
    co_yield tutorial->KillEnemiesLesson();
    co_yield tutorial->ShowReminder();
}

engine::Routine BattleTutorialAircraftsSL_PC::GreetingsCommanderSL_PC() {
    engine::Ref<BattleTutorialAircraftsSL> tutorial = battleTutorialAircraftsSL;
    if (!tutorial)
        co_return;
    Groups::SetActiveSpriteGroups(Groups::ConsumableButtonsForPCInterface(), false);
    co_yield tutorial->GreetingsCommanderSL();
}

// Unlike the touch lesson, this one keeps all the sticks off for ten seconds after the message and
// then turns on the first one.
engine::Routine BattleTutorialAircraftsSL_PC::MoveLesson() {
    engine::Ref<BattleTutorialAircraftsSL> tutorial = battleTutorialAircraftsSL;
    if (!tutorial)
        co_return;
    tutorial->SetIsNotFireLessonInAircrafts(false);
    tutorial->SetCurrentBattleLesson(Lessons::move);
    co_yield tutorial->ShowTutorMessage(KEY_MOVE, VoiceNumber(VoiceEventKey::FlightMoveLessonButtons));
    SetBtnsSprite(spr.get(), "arrowBtns");
    Flights::SetSticksOn(false);
    co_yield engine::WaitForSeconds(STICKS_OFF_SECONDS);
    Flights::TurnFirstStickOn();
    co_yield tutorial->CheckIfMoveLessonIsDone();
    co_yield HideTutorMessage();
    // Checked again because the tutorial can be gone after the waits above.
    if (tutorial)
        tutorial->SetIsNotFireLessonInAircrafts(true);
}

engine::Routine BattleTutorialAircraftsSL_PC::ThrottleLesson() {
    engine::Ref<BattleTutorialAircraftsSL> tutorial = battleTutorialAircraftsSL;
    if (!tutorial)
        co_return;
    tutorial->SetIsNotFireLessonInAircrafts(false);
    tutorial->SetCurrentBattleLesson(Lessons::throttle);
    Flights::SetThrottleOn(true);
    co_yield tutorial->ShowTutorMessage(KEY_THROTTLE, VoiceNumber(VoiceEventKey::ThrottleLessonButtons));
    Groups::SetActiveSpriteGroups(Groups::ThrottleLevelSprites(), true);
    tutorial->InitBlinkingRoutines(Groups::ThrottleLevelSprites(), BattleTutorial::BlinkingMode::hard);
    SetBtnsSprite(sprAlt.get(), "wsBtns");
    co_yield tutorial->CheckIfThrottleLessonIsDone();
    co_yield HideTutorMessage();
    if (tutorial)
        tutorial->SetIsNotFireLessonInAircrafts(true);
}

// Here the message comes before the controls are taken, the other way round from touch. There is
// no pointer and so no wait for the lock-on, and at the end both aircraft are sent back instead of
// the bot being turned in place.
engine::Routine BattleTutorialAircraftsSL_PC::FireLesson() {
    engine::Ref<BattleTutorialAircraftsSL> tutorial = battleTutorialAircraftsSL;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::fire);
    co_yield tutorial->ShowTutorMessage(KeyFire(), VoiceNumber(VoiceEventKey::AircraftMissileLessonButtons));
    SetBtnsSprite(sprAlt.get(), "spaceBtn");
    tutorial->SetIsNotFireLessonInAircrafts(false);
    const int32_t attack = TakeTheControls();
    co_yield engine::WaitForSeconds(CONTROLS_OFF_STEP_SECONDS);
    Flights::ResetThrottle();
    Flights::SetSticksOn(false);
    co_yield engine::WaitForSeconds(CONTROLS_OFF_STEP_SECONDS);
    AircraftLessons::MissileLesson lesson;
    co_yield AircraftLessons::MeetTheBot(&lesson, BEHIND_THE_BOT);
    co_yield AircraftLessons::UntilMissilesLaunched(tutorial);
    co_yield engine::WaitForSeconds(AFTER_GOAL_SECONDS_PC);
    AircraftLessons::SendBothBack(lesson);
    BattleTutorialAircraftsSL::LessonAccomplished(Lessons::fire);
    co_yield HideTutorMessage();
    GiveTheGunBack(attack);
    if (tutorial)
        tutorial->SetIsNotFireLessonInAircrafts(true);
}

engine::Routine BattleTutorialAircraftsSL_PC::WarmTrapLessonSL_PC() {
    engine::Ref<BattleTutorialAircraftsSL> tutorial = battleTutorialAircraftsSL;
    if (!tutorial)
        co_return;
    // Hidden since the greeting; shown before the alarm so that the pilot sees the buttons while
    // it sounds.
    Groups::SetActiveSpriteGroups(Groups::ConsumableButtonsForPCInterface(), true);
    co_yield tutorial->WarmTrapLesson();
}
