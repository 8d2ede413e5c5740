/*
 * Runs the helicopter training battle as a chain of coroutines, with a touch sequence and a
 * keyboard-and-mouse one. A lesson names itself as current, shows its message, lights the controls
 * it teaches, waits until a check or a battle statistic meets the goal, and then hides the
 * message. The keyboard part has its own move and fire lessons with key pictures, and borrows the
 * other lessons, the goals and the lesson state from the tutorial it holds.
 */
#include "game/tutorials/battle/BattleTutorialHelicopters.h"

#include <cmath>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "game/audio/VoiceEventKey.h"
#include "game/battle/BattleController.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/controls/input/JoystickController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/GUIControlSpriteGroups.h"

ENGINE_REGISTER_COMPONENT(BattleTutorialHelicopters, "BattleTutorialHelicopters");
ENGINE_REGISTER_COMPONENT(BattleTutorialHelicopters_PC, "BattleTutorialHelicopters_PC");

namespace {

using Lessons = BattleTutorial::BattleLessons;
using Groups = GUIControlSpriteGroups;

// Does nothing when there is no stick manager, when the index is past its list or when that entry
// is empty. The lessons here use index 0 for moving and 1 for height.
void TurnStickOn(std::size_t index) {
    if (JoystickManager* sticks = JoystickManager::Instance(); sticks && sticks->joysticks.size() > index)
        if (JoystickController* stick = sticks->joysticks[index].get())
            stick->SetIsOn(true);
}

}  // namespace

int32_t BattleTutorialHelicopters::KeyVoiceReminder() const {
    return VoiceNumber(VoiceEventKey::HelicopterHealthbarLesson);
}

HelicopterController* BattleTutorialHelicopters::Helicopter() const {
    return helicopterController.get();
}

void BattleTutorialHelicopters::Fields(engine::FieldVisitor& f) {
    BattleTutorial::Fields(f);
    f("goalFlare", goalFlare);
    f("goalDistanceUpDownLesson", goalDistanceUpDownLesson);
}

// Secondary fire follows the framework's switch, so turning the controls off also holds it back;
// UsingDefenceLesson turns it on by itself.
void BattleTutorialHelicopters::SetActiveControls(bool activate) {
    BattleTutorial::SetActiveControls(activate);
    if (VehicleController* mine = BattleController::MyVehicle())
        mine->SetSecondaryFireIsOn(activate);
}

void BattleTutorialHelicopters::Init(EventInfo_SimpleEvent& info) {
    BattleTutorial::Init(info);
    if (VehicleController* mine = BattleController::MyVehicle())
        helicopterController = mine->gameObject()->GetComponent<HelicopterController>();
}

engine::Routine BattleTutorialHelicopters::Lessons() {
    co_yield GreetingsCommander();
    co_yield MoveLesson();
    co_yield PickUpBonusLesson();
    co_yield FireLesson();
    co_yield KillEnemiesLesson();
    co_yield ShowReminder();
}

engine::Routine BattleTutorialHelicopters::MoveLesson() {
    SetCurrentBattleLesson(Lessons::move);
    co_yield ShowTutorMessage(KeyMove(), VoiceNumber(VoiceEventKey::HelicopterMoveLessonJoystick));
    Groups::SetActiveSpriteGroups(Groups::MoveJoystickSprites(), true);
    InitBlinkingRoutines(Groups::MoveJoystickSprites(), BlinkingMode::hard);
    TurnStickOn(0);
    co_yield CheckIfMoveLessonIsDone();
    co_yield HideTutorMessage();
}

void BattleTutorialHelicopters::SetUpArrow() {
    SetUpArrowOnFlightCamera();
}

engine::Routine BattleTutorialHelicopters::UpDownLesson() {
    SetCurrentBattleLesson(Lessons::upDown);
    co_yield ShowTutorMessage(KeyUpDown(), VoiceNumber(VoiceEventKey::HelicopterUpDownLessonJoystick));
    Groups::SetActiveSpriteGroups(Groups::UpDownJoystickSprites(), true);
    InitBlinkingRoutines(Groups::UpDownJoystickSprites(), BlinkingMode::hard);
    TurnStickOn(1);
    co_yield CheckIfUpDownLessonIsDone();
    co_yield HideTutorMessage();
}

// Adds up the size of each frame's height change, so going down counts as much as going up: from 0
// to 1 and back to 0 makes 2 m, not 0. The goal is compared before the next sample, so a distance
// that meets it is reported one frame after it was measured. A goal of 0 is met before the first
// yield.
engine::Routine BattleTutorialHelicopters::CheckIfUpDownLessonIsDone() {
    engine::Ref<VehicleController> mine = BattleController::MyVehicle();
    if (!mine)
        co_return;
    float odometer = 0;
    float stored = mine->transform()->position().y;
    while (odometer < goalDistanceUpDownLesson) {
        // The vehicle may be destroyed while the routine is suspended, so the reference is tested
        // again before each sample. Leaving here reports no accomplished lesson.
        if (!mine)
            co_return;
        const float now = mine->transform()->position().y;
        odometer += std::abs(now - stored);
        stored = now;
        co_yield nullptr;
    }
    StopBlinkingRoutines();
    Groups::SetAlphaSpriteGroups(static_cast<bool>(ProfileInfo::isSliderControl)
                                     ? Groups::ThrottleLevelSprites()
                                     : Groups::UpDownJoystickSprites(),
                                 1);
    LessonAccomplished(Lessons::upDown);
}

engine::Routine BattleTutorialHelicopters::UsingDefenceLesson() {
    SetCurrentBattleLesson(Lessons::useDefense);
    co_yield ShowTutorMessage(KeyUseDefense(), VoiceNumber(VoiceEventKey::UsingDefenceLessonJoystick));
    Groups::SetActiveSpriteGroups(Groups::SecondaryFireBntSprites(), true);
    InitBlinkingRoutines(Groups::SecondaryFireBntSprites(), BlinkingMode::hard);
    if (VehicleController* mine = BattleController::MyVehicle())
        mine->SetSecondaryFireIsOn(true);
    EventInfo_B prompt(false);
    Dispatcher::Send<EventId::FlareLaunchRequired>(prompt);
    // The statistic is compared as it stands, with no starting value taken off: flares counted
    // before the lesson go towards the goal, and with the default goal of 1 a single one ends the
    // wait.
    co_yield engine::WaitUntil(
        [this] { return BattleStatisticsManager::BattleStat("Shoots_IRCM") >= goalFlare; });
    LessonAccomplished(Lessons::useDefense);
    StopBlinkingRoutines();
    Groups::SetAlphaSpriteGroups(Groups::SecondaryFireBntSprites(), 1);
    co_yield HideTutorMessage();
}

// A tutorial of another class is logged and leaves the typed reference null, which makes the
// lessons below end at once; a missing tutorial does the same with no log entry.
void BattleTutorialHelicopters_PC::Start() {
    BattleTutorial_PC_Part::Start();
    battleTutorialHelicopters = dynamic_cast<BattleTutorialHelicopters*>(battleTutorial.get());
    if (battleTutorial && !battleTutorialHelicopters)
        engine::Debug::LogError("BattleTutorialHelicopters_PC: its tutorial is not the helicopters' one.");
}

engine::Routine BattleTutorialHelicopters_PC::Lessons() {
    engine::Ref<BattleTutorialHelicopters> tutorial = battleTutorialHelicopters;
    if (!tutorial)
        co_return;
    co_yield tutorial->GreetingsCommander();
    co_yield MoveLesson();
    co_yield tutorial->PickUpBonusLesson();
    co_yield FireLesson();
    co_yield tutorial->KillEnemiesLesson();
    co_yield tutorial->ShowReminder();
}

engine::Routine BattleTutorialHelicopters_PC::MoveLesson() {
    engine::Ref<BattleTutorialHelicopters> tutorial = battleTutorialHelicopters;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::move);
    co_yield tutorial->ShowTutorMessage(tutorial->KeyMove(),
                                        VoiceNumber(VoiceEventKey::HelicopterMoveLessonButtons));
    Groups::SetActiveSpriteGroups(Groups::MoveJoystickSprites(), true);
    // The first picture shows the letter keys and the second the arrows; the fire lesson later
    // changes only the first.
    SetBtnsSprite(spr.get(), "wasdBtns");
    SetBtnsSprite(sprAlt.get(), "arrowBtns");
    tutorial->InitBlinkingRoutines(Groups::MoveJoystickSprites(), BattleTutorial::BlinkingMode::hard);
    TurnStickOn(0);
    co_yield tutorial->CheckIfMoveLessonIsDone();
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialHelicopters_PC::FireLesson() {
    engine::Ref<BattleTutorialHelicopters> tutorial = battleTutorialHelicopters;
    if (!tutorial)
        co_return;
    tutorial->SetCurrentBattleLesson(Lessons::fire);
    co_yield tutorial->ShowTutorMessage(KeyFire(), VoiceNumber(VoiceEventKey::FireLessonButtons));
    SetBtnsSprite(spr.get(), "spaceBtn");
    if (VehicleController* mine = BattleController::MyVehicle())
        mine->SetPrimaryFireIsOn(true);
    Groups::SetActiveSpriteGroups(Groups::GunSightCircleSprites(), true);
    // Polls once a frame and tests the reference first, so that GoalShoots() is not called on a
    // destroyed tutorial. Either condition can end the loop, so the next test has to tell a
    // reached goal from a lost tutorial before the lesson is reported.
    while (tutorial && BattleStatisticsManager::BattleStat("Shoots") < tutorial->GoalShoots())
        co_yield nullptr;
    if (!tutorial)
        co_return;
    BattleTutorialHelicopters::LessonAccomplished(Lessons::fire);
    tutorial->StopBlinkingRoutines();
    Groups::SetAlphaSpriteGroups(Groups::PrimaryFireBtnSprites(), 1);
    co_yield HideTutorMessage();
}
