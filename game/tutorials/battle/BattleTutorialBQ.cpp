/*
 * Runs the training battle as one chain of coroutines: Lessons waits for each lesson in turn, and
 * each lesson shows its hints, waits for the player and clears the hints again. Events feed the
 * waits from outside, as CountBotKills sets allBotsDead and WaitForStepKills polls it. Three calls
 * of the same KillEnemiesLesson differ only by stepKillEnemies, which also picks the number of
 * bots, the lesson and the message. A single uiAnimation handle holds the running hint, so a hint
 * has to be stopped before the next one starts. Skipping and finishing meet in OnBattleEnd, which
 * either leaves at once or opens the end panel.
 */
#include "game/tutorials/battle/BattleTutorialBQ.h"

#include "engine/anim/Animation.h"
#include "engine/base/Debug.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/MapZones.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/rules/BonusPoints.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/controls/input/JoystickController.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/tutorials/battle/TutorialLineDirection.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(BattleTutorialBQ, "BattleTutorialBQ");

namespace {

using Lessons = BattleTutorial::BattleLessons;

constexpr float DEVICE_SECONDS = 3;
constexpr float MAP_ZONE_END_SECONDS = 6;
constexpr float REMINDER_SECONDS = 5;
constexpr float BONUS_ARROW_OFFSET = 2;
constexpr float ZONE_ARROW_OFFSET = 2;
constexpr float PANEL_SPEED = 2;
constexpr float TAP_HINT_SWEEP = 150;

void SetAlpha(engine::ui::Widget* widget, float alpha) {
    if (widget)
        widget->SetAlpha(alpha);
}

void SetActive(engine::Transform* transform, bool active) {
    if (transform)
        transform->gameObject()->SetActive(active);
}

// Half the width of the stick's bounding sprite: how far a hint over it sweeps.
float StickReach(const JoystickController* stick) {
    // With no stick or no bounding sprite the reach is 0, so the hint's end equals its start and
    // it stays in place.
    const engine::ui::Widget* bounding = stick ? stick->boundingSprite.get() : nullptr;
    return bounding ? bounding->WorldBounds().extents().x : 0.0F;
}

// Has to run before the hint's UIAnimation starts, because InitStart takes the current position as
// the start of the sweep.
void PlaceOnStick(engine::Transform* hint, const JoystickController* stick) {
    if (hint && stick)
        hint->SetPosition(stick->transform()->position());
}

// Drops the point's own height, so that line and arrow share one level whatever the height of the
// target.
engine::Vector3 AtHeight(engine::Vector3 point, float y) {
    point.y = y;
    return point;
}

}  // namespace

void BattleTutorialBQ::TransformAnimation::Fields(engine::FieldVisitor& f) {
    f("transform", transform);
    f("step", step);
    f("delay", delay);
    f("isReverse", isReverse);
    f("positionOffset", positionOffset);
    f("rotationOffset", rotationOffset);
}

// Only currentStep is reset; step keeps the sign it had when the hint was stopped. If that was
// -0.02, the first tick goes from 0 to -0.02, is clamped to 0 and turns step to 0.02, so the hint
// just rests one tick longer before it sets off.
void BattleTutorialBQ::TransformAnimation::InitStart() {
    if (const engine::Transform* animated = transform.get()) {
        startPosition = animated->position();
        startRotation = animated->rotation();
    }
    currentStep = 0;
}

engine::Vector3 BattleTutorialBQ::TransformAnimation::EndPosition() const {
    return startPosition + positionOffset;
}

engine::Quaternion BattleTutorialBQ::TransformAnimation::EndRotation() const {
    // The offset is added to the Euler angles and not multiplied as a rotation: a start of (0, 0,
    // 10) with an offset of (0, 0, 20) ends at (0, 0, 30).
    return engine::Quaternion::Euler(startRotation.eulerAngles() + rotationOffset);
}

// Placing comes before stepping, so a clamped end value shows on the following tick. With a step
// of 0.5 the ticks place the object at 0, 0.5, 1, 1, 0.5, 0, 0 and so on: reaching exactly 1 does
// not turn it, only passing 1 does.
void BattleTutorialBQ::TransformAnimation::Animation() {
    if (engine::Transform* animated = transform.get()) {
        animated->SetPosition(engine::Vector3::Lerp(startPosition, EndPosition(), currentStep));
        animated->SetRotation(engine::Quaternion::Lerp(startRotation, EndRotation(), currentStep));
    }
    currentStep += step;
    if (currentStep > 1) {
        // Clamping before the turn keeps the overshoot from pushing the object past its end or
        // shifting the way back.
        currentStep = 1;
        step = -step;
    } else if (currentStep < 0) {
        currentStep = 0;
        step = -step;
    }
}

bool BattleTutorialBQ::IsLesson(BattleLessons battleLesson) {
    // Asks the shared tutorial instance, so callers need no pointer of their own and get false
    // once the tutorial is gone.
    const BattleTutorial* tutorial = Instance();
    return tutorial != nullptr && tutorial->CurrentBattleLesson() == battleLesson;
}

bool BattleTutorialBQ::IsSuperWeaponLesson() {
    return IsLesson(Lessons::useSuperWeapon);
}

bool BattleTutorialBQ::IsMoveToMapZoneLesson() {
    return IsLesson(Lessons::moveToMapZone);
}

std::string BattleTutorialBQ::GetText(std::string_view separator, std::initializer_list<std::string> keys) {
    std::string text;
    // A flag and not a test for empty text, since a first key whose text is empty must still be
    // followed by the separator: "" and "b" joined by "-" give "-b".
    bool first = true;
    for (const std::string& key : keys) {
        if (!first)
            text += separator;
        first = false;
        text += Localizer::ContainsKey(key) ? Localizer::GetText(key) : key;
    }
    return text;
}

int32_t BattleTutorialBQ::CountBots(int32_t step) const {
    // Covers step -1, which holds until the first kill lesson, as well as steps past the end of
    // the list.
    if (step < 0 || static_cast<std::size_t>(step) >= countsBots.size())
        return 0;
    return countsBots[static_cast<std::size_t>(step)];
}

engine::Transform* BattleTutorialBQ::StickRightTap() const {
    return stickRightTap.get();
}

engine::GameObject* BattleTutorialBQ::End() const {
    return end.get();
}

// Index 0 is used as the left, moving stick and index 1 as the right one. The result is null
// without a manager or with too few sticks, and callers check for that.
JoystickController* BattleTutorialBQ::Stick(std::size_t index) {
    const JoystickManager* sticks = JoystickManager::Instance();
    if (sticks == nullptr || sticks->joysticks.size() <= index)
        return nullptr;
    return sticks->joysticks[index].get();
}

float BattleTutorialBQ::GuideHeight() {
    const VehicleController* mine = BattleController::MyVehicle();
    // A vehicle at height 4 gives 5; with no vehicle the guide stands at 1.
    return (mine ? mine->transform()->position().y : 0.0F) + 1;
}

void BattleTutorialBQ::Fields(engine::FieldVisitor& f) {
    BattleTutorial::Fields(f);
    f("device", device);
    f("tutorialLineDirection", tutorialLineDirection);
    f("end", end);
    f("countsBots", countsBots);
    f("startIndexSpawnPoint", startIndexSpawnPoint);
    f("stickLeftAnimation", stickLeftAnimation);
    f("stickRightTap", stickRightTap);
    f("stickRightTapAnimation", stickRightTapAnimation);
    f("stickRightAnimation", stickRightAnimation);
}

void BattleTutorialBQ::Awake() {
    BattleTutorial::Awake();
    // An instance that did not become the tutorial leaves the end button alone.
    if (Instance() != this)
        return;
    if (engine::GameObject* panel = end.get())
        if (engine::ui::Button* button = panel->GetComponentInChildren<engine::ui::Button>(true))
            endClicked =
                button->clicked().Subscribe([this](engine::GameObject* item) { ExitToHangar(item); });
}

void BattleTutorialBQ::OnDestroy() {
    // The button's handler captures this, so the connection is let go before the base class takes
    // the tutorial down.
    endClicked = engine::ScopedConnection();
    BattleTutorial::OnDestroy();
}

void BattleTutorialBQ::ExitToHangar(engine::GameObject*) {
    BattleController::ExitToHangar(true);
}

void BattleTutorialBQ::Skip(engine::GameObject* item) {
    // Set before the base class acts, so OnBattleEnd finds the flag however soon the battle end
    // follows.
    isSkipping = true;
    BattleTutorial::Skip(item);
}

void BattleTutorialBQ::OnBattleEnd(EventInfo_I& info) {
    BattleTutorial::OnBattleEnd(info);
    // A skipped tutorial leaves at once, without the end panel and its sound.
    if (isSkipping) {
        ExitToHangar(nullptr);
        return;
    }
    if (engine::GameObject* panel = end.get())
        panel->SetActive(true);
    AudioDispatcher::PlayClip(UIBattleSoundEnum::OpenInformWindow, true);
}

// Sets only the speed and the starting time. Reversed playback has to start at the clip's end,
// since a negative speed from time 0 would have nothing to play. At speed 2 a clip of one second
// runs in half a second either way. Other directions change nothing.
void BattleTutorialBQ::SetAnimationDirection(AnimDirections direction) {
    engine::Animation* animation = Emersion();
    if (!animation || animation->States().empty())
        return;
    const engine::AnimationClip* first = animation->States().front();
    if (direction == AnimDirections::reversed) {
        animation->SetSpeed(-PANEL_SPEED);
        animation->SetTime(first->length);
    } else if (direction == AnimDirections::straight) {
        animation->SetSpeed(PANEL_SPEED);
        animation->SetTime(0);
    }
}

engine::Routine BattleTutorialBQ::Lessons() {
    // The bots' spawn points count up from here over all kill steps; the index is not set back
    // between them.
    indexSpawnPoint = startIndexSpawnPoint;
    co_yield MoveLesson();
    co_yield PickUpBonusLesson();
    // The first of three calls, each of which moves stepKillEnemies on by one: 0 here, then 1 and
    // 2 after the zone lesson. A fourth call would make killEnemiesLessons.at throw, as the map
    // ends at 2.
    co_yield KillEnemiesLesson();
    co_yield MoveToMapZoneLesson();
    co_yield KillEnemiesLesson();
    co_yield KillEnemiesLesson();
}

// Holds the animation by reference across its waits, so the argument has to outlive the coroutine;
// the hints passed in are members of the tutorial. The loop has no end of its own and runs until
// StopUIAnimation.
engine::Routine BattleTutorialBQ::UIAnimation(TransformAnimation& animation) {
    animation.InitStart();
    while (true) {
        animation.Animation();
        co_yield engine::WaitForSeconds(animation.delay);
    }
}

void BattleTutorialBQ::StopUIAnimation() {
    if (uiAnimation)
        StopCoroutine(uiAnimation);
    // Clearing the handle makes a second call harmless.
    uiAnimation = {};
}

// Sets the target once: the line's far end and the arrow, raised by the offset above the point.
// HighlightDirection then moves only the line's near end, and EndHighlightDirection hides both.
void BattleTutorialBQ::StartHighlightDirection(engine::Vector3 point, float arrowHeightOffset) {
    if (engine::Transform* pointer = Arrow()) {
        pointer->SetPosition(point + engine::Vector3::up() * arrowHeightOffset);
        SetArrowActive(true);
    }
    if (TutorialLineDirection* line = tutorialLineDirection.get()) {
        line->SetDirection(point, true);
        line->gameObject()->SetActive(true);
    }
}

void BattleTutorialBQ::HighlightDirection(float height) {
    TutorialLineDirection* line = tutorialLineDirection.get();
    const VehicleController* mine = BattleController::MyVehicle();
    // Takes x and z from the vehicle but the height from the caller, so the line stays level when
    // the vehicle goes up or down.
    if (line && mine)
        line->Move(AtHeight(mine->transform()->position(), height));
}

void BattleTutorialBQ::EndHighlightDirection() {
    if (TutorialLineDirection* line = tutorialLineDirection.get())
        line->gameObject()->SetActive(false);
    SetArrowActive(false);
}

engine::Routine BattleTutorialBQ::MoveLesson() {
    // The device picture is shown for DEVICE_SECONDS before the move lesson becomes current.
    if (engine::GameObject* shown = device.get())
        shown->SetActive(true);
    co_yield engine::WaitForSeconds(DEVICE_SECONDS);
    if (engine::GameObject* shown = device.get())
        shown->SetActive(false);
    SetCurrentBattleLesson(Lessons::move);
    const std::string greetingAndMove = GetText("\n", {KeyGreetings(), KeyMove()});
    co_yield ShowTutorMessage(greetingAndMove, NO_VOICE);

    const engine::Ref<JoystickController> leftStick = Stick(0);
    engine::Transform* hint = stickLeftAnimation.transform.get();
    PlaceOnStick(hint, leftStick);
    // Set on each run from the stick's real size, so the hand sweeps from the stick's centre to
    // its right edge.
    stickLeftAnimation.positionOffset = engine::Vector3::right() * StickReach(leftStick);
    SetActive(hint, true);
    uiAnimation = StartCoroutine(UIAnimation(stickLeftAnimation));
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::MoveJoystickSprites(), true);
    if (leftStick) {
        // Hides the stick's level sprite while the hand plays over it; the alpha goes back to 1
        // once the lesson is done.
        SetAlpha(leftStick->sprJoystickLevel.get(), 0);
        leftStick->SetIsOn(true);
    }
    // Returns when the player has moved enough; the hint runs on beside it in its own coroutine.
    co_yield CheckIfMoveLessonIsDone();

    StopUIAnimation();
    if (leftStick)
        SetAlpha(leftStick->sprJoystickLevel.get(), 1);
    SetActive(stickLeftAnimation.transform.get(), false);
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialBQ::CheckIfPickUpBonusLessonIsDone() {
    // Switched on before the wait, because bonusLessonIsDone is the only way out of the loop
    // below, and off again after it.
    ListenForPickUps(true);
    // Measured once, so the arrow's height does not follow the vehicle. From a vehicle at height 0
    // this gives 1, and the arrow stands at 1 + 2 = 3.
    const float y = GuideHeight();
    int unused = 0;
    StartHighlightDirection(AtHeight(BonusPoints::GetRandomPoint(unused), y), BONUS_ARROW_OFFSET);
    while (!bonusLessonIsDone) {
        HighlightDirection(y);
        co_yield engine::WaitForFixedUpdate{};
    }
    EndHighlightDirection();
    LessonAccomplished(Lessons::pickUpBonus);
    ListenForPickUps(false);
}

engine::Routine BattleTutorialBQ::SpawnStepBots() {
    // Reads stepKillEnemies, so the step has to be moved on before this runs.
    const int32_t count = CountBots(stepKillEnemies);
    for (int32_t i = 0; i < count; ++i) {
        // The coroutine is started on the dispatcher and not on the tutorial. Without a dispatcher
        // the frames still pass, but no bot comes.
        if (BotDispatcher* bots = BotDispatcher::Instance())
            bots->StartCoroutine(BotDispatcher::createBot());
        co_yield nullptr;
    }
}

engine::Routine BattleTutorialBQ::GuideIntoZone(MapZoneEnum zone, float arrowHeightOffset) {
    const float y = GuideHeight();
    // Only x and z of the zone's centre count; its height is replaced by the guide's.
    StartHighlightDirection(AtHeight(MapZones::GetZoneBounds(zone).center(), y), arrowHeightOffset);
    while (true) {
        const VehicleController* mine = BattleController::MyVehicle();
        // Tested before the first wait, so a vehicle already in the zone passes without delay.
        // Without an own vehicle the routine keeps waiting.
        if (mine && MapZones::Contains(mine->gameObject(), {zone}))
            break;
        HighlightDirection(y);
        co_yield engine::WaitForFixedUpdate{};
    }
}

engine::Routine BattleTutorialBQ::WaitForStepKills() {
    // Kills made while the hints were still being shown have already set the flag, in which case
    // there is no wait at all.
    while (!allBotsDead)
        co_yield engine::WaitForFixedUpdate{};
    botKills = 0;
    // Left set, the flag would end the next kill step before its bots were shot.
    allBotsDead = false;
}

void BattleTutorialBQ::CountBotKills(EventInfo_III&) {
    ++botKills;
    // Before the first kill step there is no count to reach.
    const int32_t goal = CountBots(stepKillEnemies);
    // Computed anew at each kill. The test for a step comes first, since CountBots gives 0 for
    // step -1 and a goal of 0 would count as reached at once.
    allBotsDead = stepKillEnemies >= 0 && botKills >= goal;
}

engine::Routine BattleTutorialBQ::KillEnemiesLesson() {
    // The number is moved on before the hints because SpawnStepBots and CountBotKills read the
    // member. The local copy keeps hints, clean-up and lesson on the same step across the waits.
    const int32_t step = ++stepKillEnemies;
    const engine::Ref<JoystickController> rightStick = Stick(1);
    co_yield KillStepHints(step, rightStick);
    co_yield WaitForStepKills();
    UndoKillStepHints(step, rightStick.get());
    // Called only after the kills and the clean-up, and before the closing pause, so the finished
    // step's message stays up for another KILL_STEP_END_SECONDS.
    LessonAccomplished(KillStepLesson(step));
    co_yield engine::WaitForSeconds(KILL_STEP_END_SECONDS);
    co_yield HideTutorMessage();
}

// The three steps differ in when their lesson becomes current: the first after its bots are
// started, the second only after its announcement has stood for 5 s, the third on entering the
// team zone and before its bots. Until then the previous lesson stays current for code that asks
// IsLesson.
engine::Routine BattleTutorialBQ::KillStepHints(int32_t step, engine::Ref<JoystickController> rightStick) {
    if (step == STEP_FIRE_ON_TARGET) {
        if (VehicleController* mine = BattleController::MyVehicle())
            mine->SetPrimaryFireIsOn(true);
        GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::PrimaryFireBtnSprites(), true);
        if (rightStick)
            rightStick->SetIsOn(true);
        co_yield SpawnStepBots();
        SetCurrentBattleLesson(KillStepLesson(step));
        PlaceOnStick(stickRightTap.get(), rightStick);
        // stickRightTap is the object placed and shown, while stickRightTapAnimation names the
        // transform that moves.
        SetActive(stickRightTap.get(), true);
        uiAnimation = StartCoroutine(UIAnimation(stickRightTapAnimation));
        const std::string text = GetText("", {killEnemiesKeys.at(step)});
        co_yield ShowTutorMessage(text, NO_VOICE);
    } else if (step == STEP_KILL_ENEMIES) {
        co_yield SpawnStepBots();
        co_yield ShowTutorMessage(KeyKillEnemies(), NO_VOICE);
        co_yield engine::WaitForSeconds(STEP_ANNOUNCEMENT_SECONDS);
        SetCurrentBattleLesson(KillStepLesson(step));
        engine::Transform* hint = stickRightAnimation.transform.get();
        PlaceOnStick(hint, rightStick);
        // Diagonal, up and to the right. Normalising keeps the sweep as long as the stick's reach:
        // a reach of 100 gives about (70.7, 70.7, 0).
        stickRightAnimation.positionOffset = engine::Vector3(1, 1, 0).normalized() * StickReach(rightStick);
        SetActive(hint, true);
        uiAnimation = StartCoroutine(UIAnimation(stickRightAnimation));
        if (rightStick)
            SetAlpha(rightStick->sprJoystickLevel.get(), 0);
        co_yield ShowTutorMessage(killEnemiesKeys.at(step), NO_VOICE);
    } else {
        co_yield GuideIntoZone(MapZoneEnum::Team0, TEAM_ZONE_ARROW_OFFSET);
        // GuideIntoZone leaves line and arrow standing, so they are put away here on arrival.
        EndHighlightDirection();
        SetCurrentBattleLesson(KillStepLesson(step));
        co_yield SpawnStepBots();
        GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::PrimaryFireBtnSprites(), false);
        SetActive(stickRightTap.get(), true);
        // This hint already ran in the first step and may have stopped half turned. Its rotation
        // is reset and its rotation offset zeroed, so that here it only slides.
        if (engine::Transform* tap = stickRightTapAnimation.transform.get())
            tap->SetRotation(engine::Quaternion::identity());
        // A fixed sweep and not the stick's reach: 150 along the diagonal is about (106, 106, 0).
        stickRightTapAnimation.positionOffset = engine::Vector3(1, 1, 0).normalized() * TAP_HINT_SWEEP;
        stickRightTapAnimation.rotationOffset = engine::Vector3::zero();
        uiAnimation = StartCoroutine(UIAnimation(stickRightTapAnimation));
        const std::string text = GetText("", {killEnemiesKeys.at(step)});
        co_yield ShowTutorMessage(text, NO_VOICE);
    }
}

// Has to match KillStepHints: the second step shows its own hint and hides the stick's level
// sprite, while the other two share stickRightTap and leave the level alone.
void BattleTutorialBQ::UndoKillStepHints(int32_t step, JoystickController* rightStick) {
    StopUIAnimation();
    if (step == STEP_KILL_ENEMIES) {
        SetActive(stickRightAnimation.transform.get(), false);
        if (rightStick)
            SetAlpha(rightStick->sprJoystickLevel.get(), 1);
        return;
    }
    SetActive(stickRightTap.get(), false);
}

engine::Routine BattleTutorialBQ::MoveToMapZoneLesson() {
    SetCurrentBattleLesson(Lessons::moveToMapZone);
    co_yield GuideIntoZone(MapZoneEnum::Invisible, ZONE_ARROW_OFFSET);
    // The message comes only on arrival, with line and arrow still shown until it is up.
    co_yield ShowTutorMessage("tutorialMessage_17", NO_VOICE);
    EndHighlightDirection();
    co_yield engine::WaitForSeconds(MAP_ZONE_END_SECONDS);
    LessonAccomplished(Lessons::moveToMapZone);
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorialBQ::ShowReminder() {
    co_yield ShowTutorMessage(KeyReminder(), NO_VOICE);
    co_yield engine::WaitForSeconds(REMINDER_SECONDS);
    co_yield HideTutorMessage();
    if (engine::Animation* animation = Emersion())
        co_yield engine::WaitForSeconds(animation->clip.length);
}
