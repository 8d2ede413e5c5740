/*
 * Runs the training battle as a chain of coroutines: a typical lesson shows a tutor message,
 * switches on the controls it teaches, waits for a goal and hides the message. Awake claims the
 * single instance, and Init starts the chain once the battle GUI is ready. Tutorial runs either
 * the joystick lessons here or the desktop part's, then marks the tutorial accomplished and ends
 * the battle. Searches for the closest bonus or enemy run beside their lesson and fill the fields
 * its arrow loop reads, while event handlers raise the flags that end those loops.
 */
#include "game/tutorials/core/BattleTutorial.h"

#include <limits>

#include "engine/anim/Animation.h"
#include "engine/base/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/air/FlightController.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/cameras/BattleCamera.h"
#include "game/cameras/FlightCameraController.h"
#include "game/controls/input/JoystickController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/net/bundles/SpriteFromRes.h"
#include "game/tutorials/battle/BattleTutorial_PC_Part.h"
#include "game/tutorials/battle/SkipLessonButton.h"
#include "game/tutorials/battle/SwipeLessonAnimation.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(BattleTutorial, "BattleTutorial");

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr int INIT_PRIORITY = 4;
// The share of the remaining turn the arrow makes on each call of TurnArrow, not a speed per
// second.
constexpr float ARROW_EASING = 0.1F;
constexpr float GREETINGS_SECONDS = 4;
constexpr float REMINDER_SECONDS = 10;

// Voice lines of the base lessons.
constexpr int32_t NO_VOICE = -1;
constexpr int32_t VOICE_GREETINGS_COMMANDER = 15;
constexpr int32_t VOICE_BONUS_PICK_UP_LESSON = 20;
constexpr int32_t VOICE_FIRE_LESSON_JOYSTICK = 21;
constexpr int32_t VOICE_KILL_ENEMIES_LESSON = 25;
constexpr int32_t VOICE_TANK_MOVE_LESSON_JOYSTICK = 54;

void SendVoice(int32_t voiceKey) {
    EventInfo_I info(voiceKey);
    Dispatcher::Send<EventId::VoiceRequired>(info);
}

void SetGroupActive(GUIControlSpriteGroups::Sprites* sprites, bool active) {
    GUIControlSpriteGroups::SetActiveSpriteGroups(sprites, active);
}

// Brings a group back to full opacity after its blinking was stopped; a missing group is skipped.
void SetGroupAlpha(GUIControlSpriteGroups::Sprites* sprites, float alpha) {
    if (sprites)
        MiscTools::SetSpritesAlpha(*sprites, alpha);
}

// Takes its vector by value, so flattening it leaves the caller's untouched. A step of (3, 5, 4)
// becomes (3, 0, 4) and measures 5.
float HorizontalLength(engine::Vector3 step) {
    step.y = 0;
    return step.magnitude();
}

}  // namespace

// These accessors hand out plain pointers that may be null, so callers check them; ClosestEnemy,
// for one, is null while the search finds no available enemy.
engine::Transform* BattleTutorial::Arrow() const { return arrow.get(); }
engine::GameObject* BattleTutorial::ClosestEnemy() const { return closestEnemy.get(); }
engine::Animation* BattleTutorial::Emersion() const { return emersion.get(); }
engine::ui::Label* BattleTutorial::LblTutorMessage() const { return lblTutorMessage.get(); }
SkipLessonButton* BattleTutorial::SkipButton() const { return skipLessonButton.get(); }
engine::GameObject* BattleTutorial::TouchLesson() const { return touchLesson.get(); }
BattleTutorial_PC_Part* BattleTutorial::PC_Part() const { return battleTutorial_PC_Part.get(); }
BonusItem::BonusItem* BattleTutorial::ClosestBonus() const { return closestBonus.get(); }

// Gives the visitor the settings and scene references under their names. Progress such as
// botKills, closestBonus and the subscription flags is not visited.
void BattleTutorial::Fields(engine::FieldVisitor& f) {
    f("goalDistanceMoveLesson", goalDistanceMoveLesson);
    f("goalShoots", goalShoots);
    f("goalBotKills", goalBotKills);
    f("delayBetweenLessons", delayBetweenLessons);
    f("anchors", anchors);
    f("arrow", arrow);
    f("emersion", emersion);
    f("lblTutorMessage", lblTutorMessage);
    f("skipLessonButton", skipLessonButton);
    f("touchLesson", touchLesson);
    f("battleTutorial_PC_Part", battleTutorial_PC_Part);
    f("mainCharacterTexture", mainCharacterTexture);
    f("isNotFireLessonInAircrafts", isNotFireLessonInAircrafts);
}

// Only the first instance gets past the check. Everything that OnDestroy undoes is set up after
// it, so a second instance leaves with nothing to undo.
void BattleTutorial::Awake() {
    if (Instance() != nullptr && Instance() != this) {
        engine::Debug::LogError("BattleTutorial: a second instance destroys itself.");
        Destroy(this);
        return;
    }
    SetInstance(this);
    // Tells OnDestroy that this object did subscribe; a rejected duplicate keeps it unset and must
    // not touch the subscriptions or the instance pointer.
    isInstance = true;
    ResetCurrentBattleLesson();
    Subscribe(true);
    if (SkipLessonButton* button = skipLessonButton.get(); button && button->BtnSkipLesson())
        skipClicked = button->BtnSkipLesson()->clicked().Subscribe([this](engine::GameObject* item) { Skip(item); });
    if (SpriteFromRes* character = mainCharacterTexture.get())
        character->SetupCharacterTexture(true);
    // The GUI may be ready before or after this object wakes. When it is ready already, its event
    // may not come again, so Init is called directly with an empty event; otherwise the
    // subscription waits for it.
    if (BattleGUI::IsInitialized()) {
        EventInfo_SimpleEvent none;
        Init(none);
    } else {
        initSubscribed = true;
        Dispatcher::Subscribe<EventId::BattleGUIIntialized, &BattleTutorial::OnBattleGUIInitialized>(this,
                                                                                                    INIT_PRIORITY);
    }
}

// Drops just the subscriptions still held, as the flags record them: a battle may end before the
// GUI was ready or in the middle of the bonus lesson.
void BattleTutorial::OnDestroy() {
    if (!isInstance)
        return;
    Subscribe(false);
    skipClicked = engine::ScopedConnection();
    if (initSubscribed)
        Dispatcher::Unsubscribe<EventId::BattleGUIIntialized, &BattleTutorial::OnBattleGUIInitialized>(this);
    if (pickUpSubscribed)
        Dispatcher::Unsubscribe<EventId::ItemTaken, &BattleTutorial::OnPickUpBonus>(this);
    if (Instance() == this)
        SetInstance(nullptr);
}

// The two halves must list the same events, since OnDestroy relies on the second to release all
// that Awake took with the first.
void BattleTutorial::Subscribe(bool on) {
    if (on) {
        Dispatcher::Subscribe<EventId::BattleEnd, &BattleTutorial::OnBattleEndEvent>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankKilled, &BattleTutorial::OnTankKilledEvent>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility, &BattleTutorial::OnStatTableChangeVisibility>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::OnExitToHangar, &BattleTutorial::OnExitToHangar>(this, EVENT_PRIORITY);
        return;
    }
    Dispatcher::Unsubscribe<EventId::BattleEnd, &BattleTutorial::OnBattleEndEvent>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &BattleTutorial::OnTankKilledEvent>(this);
    Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility, &BattleTutorial::OnStatTableChangeVisibility>(
        this);
    Dispatcher::Unsubscribe<EventId::OnExitToHangar, &BattleTutorial::OnExitToHangar>(this);
}

void BattleTutorial::Init(EventInfo_SimpleEvent&) {
    // The flag is cleared along with the subscription, so OnDestroy does not unsubscribe a second
    // time and a repeated GUI event cannot start the lessons twice.
    if (initSubscribed) {
        initSubscribed = false;
        Dispatcher::Unsubscribe<EventId::BattleGUIIntialized, &BattleTutorial::OnBattleGUIInitialized>(this);
    }
    engine::ui::UICamera* camera = GameData::CurSceneGuiCamera();
    for (engine::ui::Anchor* anchor : anchors)
        if (anchor)
            anchor->SetCamera(camera);
    // The lessons start from an empty screen with the controls off; each group comes back in the
    // lesson that teaches it.
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::Everything(), false);
    SetActiveControls(false);
    // Overwrites an earlier result too, so a battle that is broken off stays unaccomplished until
    // Complete writes true.
    ProfileInfo::accomplishedTutorials->insert_or_assign(Tutorials::battleTutorial, false);
    engine::Debug::Log("[BattleTutorial] The training battle's lessons begin.");
    StartCoroutine(Tutorial());
}

engine::Routine BattleTutorial::Tutorial() {
    // The joystick lessons are also the fallback for a desktop scene without a desktop part.
    BattleTutorial_PC_Part* desktop = battleTutorial_PC_Part.get();
    if (BattleGUI::IsTargetPlatformForShowingJoysticks() || desktop == nullptr)
        co_yield StartCoroutine(Lessons());
    else
        co_yield StartCoroutine(desktop->Lessons());
    engine::Debug::Log("[BattleTutorial] The training battle's lessons are over.");
    // Comes before EndBattle because the end of a battle stops this routine, and nothing after
    // that point could be counted on to run.
    Complete();
    BattleController::EndBattle(BattleController::EndBattleCause::FinishedTutorial);
}

// Each lesson is awaited to its end before the next begins, so their order here is the order the
// player sees. Controls switched on by one lesson stay on for the following ones.
engine::Routine BattleTutorial::Lessons() {
    co_yield GreetingsCommander();
    co_yield MoveLesson();
    co_yield PickUpBonusLesson();
    co_yield FireLesson();
    co_yield KillEnemiesLesson();
    co_yield ShowReminder();
}

// Only announces the lesson, by its number in the enum; it neither hides the message nor moves on
// to the next lesson.
void BattleTutorial::LessonAccomplished(BattleLessons lesson) {
    engine::Debug::Log("[BattleTutorial] Lesson " + engine::EnumName(lesson) + " accomplished.");
    EventInfo_I info(static_cast<int32_t>(lesson));
    Dispatcher::Send<EventId::BattleLessonAccomplished>(info);
}

// Also ends the bonus and enemy searches and the blinking, which run on this component. The
// desktop part is stopped separately because routines it starts itself belong to it.
void BattleTutorial::StopLessons() {
    StopAllCoroutines();
    if (BattleTutorial_PC_Part* desktop = battleTutorial_PC_Part.get())
        desktop->StopAllCoroutines();
}

// Tutorial is stopped with the rest, so a battle that ended for another reason does not go on to
// Complete or to a second EndBattle.
void BattleTutorial::OnBattleEnd(EventInfo_I&) {
    StopLessons();
}

void BattleTutorial::Skip(engine::GameObject*) {
    engine::Debug::Log("[BattleTutorial] The player skips the training battle.");
    // Must come before Skipping is started, as StopAllCoroutines would otherwise end that routine
    // too.
    StopLessons();
    StartCoroutine(Skipping());
}

engine::Routine BattleTutorial::Skipping() {
    Dispatcher::Send<EventId::BattleTutorialSkipping>();
    // The stopped lesson no longer reaches its own clean-up, so the arrow and the message are put
    // away here. Without a visible message the battle ends without the wait for the hiding
    // animation.
    SetArrowActive(false);
    if (tutorMessageVisible)
        co_yield HideTutorMessage();
    BattleController::EndBattle(BattleController::EndBattleCause::FinishedTutorial);
}

// Reached after the last lesson and on the way to the hangar; a second call writes the same values
// again.
void BattleTutorial::Complete() {
    ProfileInfo::accomplishedTutorials->insert_or_assign(Tutorials::battleTutorial, true);
    BattleStatisticsManager::SetBattleStat("ProperEndBattle", 1);
    engine::Debug::Log("[BattleTutorial] The battle tutorial is done.");
}

// Leaving for the hangar counts the tutorial as done, however many lessons were finished.
void BattleTutorial::OnExitToHangar(EventInfo_SimpleEvent&) {
    Complete();
}

void BattleTutorial::OnStatTableChangeVisibility(EventInfo_B& info) {
    // The aircraft missile lesson clears this flag for its length, and the table then leaves the
    // tutorial's pieces as they are.
    if (!isNotFireLessonInAircrafts)
        return;
    // The event says whether the table is shown, and the tutorial's pieces take the opposite
    // state: bool1 true hides them, false brings them back.
    const bool shown = !info.bool1;
    // The label's parent is switched rather than the label, so whatever else hangs under that
    // parent goes with the text.
    if (engine::ui::Label* label = lblTutorMessage.get(); label && label->transform()->parent())
        label->transform()->parent()->gameObject()->SetActive(shown);
    if (SkipLessonButton* button = skipLessonButton.get())
        button->gameObject()->SetActive(shown);
    if (engine::GameObject* touch = touchLesson.get())
        touch->SetActive(shown);
}

// Switches every stick and the primary fire together, unlike the lessons, which enable them one at
// a time. Missing sticks or a missing vehicle are skipped.
void BattleTutorial::SetActiveControls(bool activate) {
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::UpDownJoystickSprites(), activate);
    if (JoystickManager* sticks = JoystickManager::Instance())
        for (JoystickController* stick : sticks->joysticks)
            if (stick)
                stick->SetIsOn(activate);
    if (VehicleController* mine = BattleController::MyVehicle())
        mine->SetPrimaryFireIsOn(activate);
}

// Only sets speed and start time; the caller must still call Play. For a first clip of 0.5 s,
// reversed starts at 0.5 with speed -1 and runs back to 0, while straight starts at 0 with speed
// 1.
void BattleTutorial::SetAnimationDirection(AnimDirections direction) {
    engine::Animation* animation = emersion.get();
    if (!animation || animation->States().empty())
        return;
    const engine::AnimationClip* first = animation->States().front();
    if (direction == AnimDirections::reversed) {
        animation->SetSpeed(-1);
        animation->SetTime(first->length);
    } else if (direction == AnimDirections::straight) {
        animation->SetSpeed(1);
        animation->SetTime(0);
    }
}

// The key is taken by value because the text is used after the delay, when a reference to the
// caller's temporary string could be dangling. The routine ends as the message starts to appear,
// without waiting for its animation.
engine::Routine BattleTutorial::ShowTutorMessage(std::string key, int32_t voiceKey) {
    co_yield engine::WaitForSeconds(delayBetweenLessons);
    SetTutorialMessage(key, voiceKey);
}

void BattleTutorial::SetTutorialMessage(const std::string& key, int32_t voiceKey) {
    tutorMessageVisible = true;
    // A key without a translation is shown as it stands, so the message is never blank merely for
    // lack of an entry.
    const std::string text = Localizer::ContainsKey(key) ? Localizer::GetText(key) : key;
    if (engine::ui::Label* label = lblTutorMessage.get())
        label->SetText(text);
    engine::Debug::Log("[BattleTutorial] The tutor says: " + text);
    SetAnimationDirection(AnimDirections::straight);
    if (engine::Animation* animation = emersion.get())
        animation->Play();
    // Sent even for NO_VOICE, in which case the event carries -1.
    SendVoice(voiceKey);
}

engine::Routine BattleTutorial::HideTutorMessage() {
    // Cleared before the wait, so a skip during the hiding animation does not play it a second
    // time.
    tutorMessageVisible = false;
    SetAnimationDirection(AnimDirections::reversed);
    engine::Animation* animation = emersion.get();
    if (!animation)
        co_return;
    animation->Play();
    // Holds the caller until the message is gone, so the next lesson's text does not replace it
    // while it is still folding away.
    co_yield engine::WaitForSeconds(animation->clip.length);
}

// Replaces the list of handles without stopping what they refer to, so StopBlinkingRoutines has to
// come first if a group is still blinking; otherwise those routines can no longer be stopped one
// by one.
void BattleTutorial::InitBlinkingRoutines(const Sprites* sprites, BlinkingMode mode) {
    blinkingRoutines = {};
    if (!sprites)
        return;
    for (engine::ui::Sprite* sprite : *sprites) {
        if (!sprite)
            continue;
        blinkingRoutines.push_back(StartCoroutine(mode == BlinkingMode::smooth
                                                      ? MiscTools::FadingRoutine(sprite, FADING_INTERVAL, 0)
                                                      : MiscTools::BlinkingRoutine(sprite, BLINKING_INTERVAL)));
    }
}

// Objects have a single way to blink, so the mode is ignored here.
void BattleTutorial::InitBlinkingRoutines(const Objects* objects, BlinkingMode) {
    blinkingRoutines = {};
    if (!objects)
        return;
    for (engine::GameObject* object : *objects)
        if (object)
            blinkingRoutines.push_back(StartCoroutine(MiscTools::BlinkingRoutine(object, BLINKING_INTERVAL)));
}

// Stopping may catch a sprite in mid-blink, which is why the lessons set the group's alpha back to
// 1 right after it.
void BattleTutorial::StopBlinkingRoutines() {
    for (const engine::Coroutine& routine : blinkingRoutines)
        StopCoroutine(routine);
}

// Hangs the arrow on the battle camera at a fixed local place, so it keeps its spot on the screen
// while TurnArrow changes only its rotation. Does nothing without an arrow or a camera, and leaves
// its visibility to SetArrowActive.
void BattleTutorial::SetUpArrow() {
    engine::Transform* pointer = arrow.get();
    BattleCamera* camera = BattleCamera::Instance();
    if (!pointer || !camera)
        return;
    pointer->SetParent(camera->transform(), false);
    pointer->SetLocalPosition(ArrowPosition());
    pointer->SetLocalRotation(engine::Quaternion::identity());
}

// The same placement for flights, whose camera is looked up among the children of the flight
// camera's rig.
void BattleTutorial::SetUpArrowOnFlightCamera() {
    engine::Transform* pointer = arrow.get();
    FlightCameraController* rig = FlightCameraController::FlightCamInstance();
    engine::Camera* camera = rig ? rig->GetComponentInChildren<engine::Camera>(true) : nullptr;
    if (!pointer || !camera)
        return;
    pointer->SetParent(camera->transform(), false);
    pointer->SetLocalPosition(ArrowPosition());
    pointer->SetLocalRotation(engine::Quaternion::identity());
}

void BattleTutorial::SetArrowActive(bool active) {
    // The arrow loops call this on every fixed step, so the object is touched only when its state
    // really changes.
    if (engine::Transform* pointer = arrow.get(); pointer && pointer->gameObject()->activeSelf() != active)
        pointer->gameObject()->SetActive(active);
}

void BattleTutorial::TurnArrow(const engine::Vector3& target) {
    engine::Transform* pointer = arrow.get();
    if (!pointer)
        return;
    const engine::Vector3 direction = target - pointer->position();
    // Standing on the target leaves no direction to look along.
    if (direction.sqrMagnitude() < 1e-10F)
        return;
    const engine::Quaternion look = engine::Quaternion::LookRotation(direction.normalized(), engine::Vector3::up());
    // Covers a tenth of the remaining turn per call, so the arrow starts fast and settles softly.
    // Towards a still target about 0.9 of the turn is left after one call and 0.35 after ten.
    // Callers keep to fixed steps, which makes the pace independent of the frame rate.
    pointer->SetRotation(engine::Quaternion::Lerp(pointer->rotation(), look, ARROW_EASING));
}

// Never ends by itself: CheckIfPickUpBonusLessonIsDone keeps its handle and stops it. Only map
// bonuses are considered, and squared distances are compared because the order is the same without
// the root.
engine::Routine BattleTutorial::GetClosestBonus() {
    while (true) {
        const BonusDispatcher* bonuses = BonusDispatcher::Instance();
        const VehicleController* mine = BattleController::MyVehicle();
        if (bonuses && mine && !bonuses->BonusItems().empty()) {
            float best = std::numeric_limits<float>::max();
            const engine::Vector3 own = mine->transform()->position();
            for (BonusItem::BonusItem* item : bonuses->BonusItems()) {
                if (!item || !item->IsMapBonus())
                    continue;
                if (!closestBonus) {
                    closestBonus = item;
                    continue;
                }
                const float distance = (item->transform()->position() - own).sqrMagnitude();
                if (distance < best) {
                    closestBonus = item;
                    best = distance;
                }
            }
        }
        co_yield engine::WaitForSeconds(DIRECTION_CHECK_TIME);
    }
}

// Endless as well, and stopped by ChaseEnemies through enemyFindingRoutine.
engine::Routine BattleTutorial::GetClosestEnemy() {
    while (true) {
        // Forgets the last target on each pass, so a killed enemy does not hold the arrow. No wait
        // lies between this and the new choice, so other routines never see the gap while an enemy
        // is available.
        closestEnemy = nullptr;
        const VehicleController* mine = BattleController::MyVehicle();
        const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
        if (mine && vehicles) {
            float best = std::numeric_limits<float>::max();
            const engine::Vector3 own = mine->transform()->position();
            for (const auto& [id, vehicle] : *vehicles) {
                // Leaves out the player's own vehicle, which would win at distance 0, and vehicles
                // that are not available.
                if (!vehicle || !vehicle->IsAvailable() || vehicle->IsMain())
                    continue;
                const float distance = (vehicle->transform()->position() - own).sqrMagnitude();
                if (distance < best) {
                    best = distance;
                    closestEnemy = vehicle->gameObject();
                }
            }
        }
        co_yield engine::WaitForSeconds(DIRECTION_CHECK_TIME);
    }
}

// Counts calls without looking at the event, so it must be called for bot kills alone. With a goal
// of 3 the third call sets allBotsDead, which ends ChaseEnemies.
void BattleTutorial::CountBotKills(EventInfo_III&) {
    ++botKills;
    allBotsDead = botKills >= GoalBotKills();
}

engine::Routine BattleTutorial::GreetingsCommander() {
    SetCurrentBattleLesson(BattleLessons::greetings);
    // The message comes up without a voice, and the commander's line follows as a separate request
    // once the text is set.
    co_yield ShowTutorMessage(KeyGreetings(), NO_VOICE);
    SendVoice(VOICE_GREETINGS_COMMANDER);
    co_yield engine::WaitForSeconds(GREETINGS_SECONDS);
    LessonAccomplished(BattleLessons::greetings);
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorial::MoveLesson() {
    SetCurrentBattleLesson(BattleLessons::move);
    co_yield ShowTutorMessage(KeyMove(), VOICE_TANK_MOVE_LESSON_JOYSTICK);
    SetGroupActive(GUIControlSpriteGroups::MoveJoystickSprites(), true);
    InitBlinkingRoutines(GUIControlSpriteGroups::MoveJoystickSprites(), BlinkingMode::hard);
    // Only the first stick is enabled; the rest stay off from Init until something else switches
    // them on.
    if (JoystickManager* sticks = JoystickManager::Instance(); sticks && !sticks->joysticks.empty())
        if (JoystickController* first = sticks->joysticks.front())
            first->SetIsOn(true);
    co_yield CheckIfMoveLessonIsDone();
    co_yield HideTutorMessage();
}

// Adds up the path driven, not the distance from the start: 30 forward and 30 back count as 60.
// Height is left out, so falling or climbing on the spot does not count. It reports the lesson
// itself, which lets the desktop lessons reuse it.
engine::Routine BattleTutorial::CheckIfMoveLessonIsDone() {
    engine::Ref<VehicleController> mine = BattleController::MyVehicle();
    if (!mine)
        co_return;
    float odometer = 0;
    engine::Vector3 stored = mine->transform()->position();
    while (odometer < goalDistanceMoveLesson) {
        // The vehicle can disappear between two frames, so the reference is tested again after
        // each wait.
        if (!mine)
            co_return;
        const engine::Vector3 position = mine->transform()->position();
        odometer += HorizontalLength(position - stored);
        stored = position;
        co_yield nullptr;
    }
    StopBlinkingRoutines();
    SetGroupAlpha(GUIControlSpriteGroups::MoveJoystickSprites(), 1);
    LessonAccomplished(BattleLessons::move);
}

// The caller supplies the goal as a routine, which also has to report the lesson, as
// WaitUntilTurretTurned does; this method handles only the message and the swipe hint.
engine::Routine BattleTutorial::TouchTurretLesson(engine::Ref<SwipeLessonAnimation> swipe, engine::Routine check) {
    constexpr int32_t VOICE_TURRET_LESSON_TOUCH = 58;
    SetCurrentBattleLesson(BattleLessons::turret);
    co_yield ShowTutorMessage(KeyTurret(), VOICE_TURRET_LESSON_TOUCH);
    if (SwipeLessonAnimation* hint = swipe.get())
        hint->Play();
    co_yield std::move(check);
    // Looked up anew, since the hint may have been destroyed while the check was running.
    if (SwipeLessonAnimation* hint = swipe.get())
        hint->Stop();
    co_yield HideTutorMessage();
}

// Measures the angle from the starting pose, not the total turned: 40 degrees right and 40 back
// give 0. Such an angle never exceeds 180, so a larger goal could not be met. The rotation is
// local, so turning the hull does not count.
engine::Routine BattleTutorial::WaitUntilTurretTurned(float goalDegrees) {
    engine::Ref<VehicleController> mine = BattleController::MyVehicle();
    const engine::Transform* turret = mine ? mine->Turret() : nullptr;
    if (turret == nullptr)
        co_return;
    const engine::Quaternion stored = turret->localRotation();
    while (true) {
        const VehicleController* now = mine.get();
        // Fetched again each frame because the vehicle may vanish; without a turret the lesson
        // just keeps waiting.
        turret = now ? now->Turret() : nullptr;
        if (turret && engine::Quaternion::Angle(turret->localRotation(), stored) >= goalDegrees)
            break;
        co_yield nullptr;
    }
    LessonAccomplished(BattleLessons::turret);
}

engine::Routine BattleTutorial::PickUpBonusLesson() {
    SetCurrentBattleLesson(BattleLessons::pickUpBonus);
    co_yield ShowTutorMessage(KeyPickUpBonus(), VOICE_BONUS_PICK_UP_LESSON);
    co_yield CheckIfPickUpBonusLessonIsDone();
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorial::CheckIfPickUpBonusLessonIsDone() {
    bonusFindingRoutine = StartCoroutine(GetClosestBonus());
    // Listening starts before the first bonus is found, so one picked up before the arrow appears
    // still counts.
    ListenForPickUps(true);
    co_yield engine::WaitUntil([this] { return static_cast<bool>(closestBonus); });
    SetUpArrow();
    // A taken bonus is gone at once; without the done flag in the wait the lesson would wait for the next
    // bonus to appear before it noticed.
    while (!bonusLessonIsDone) {
        while (!closestBonus && !bonusLessonIsDone) {
            SetArrowActive(false);
            co_yield engine::WaitForFixedUpdate{};
        }
        // The inner wait can end through the done flag with no bonus left, and the position below
        // must not be read then.
        if (!closestBonus)
            break;
        SetArrowActive(true);
        TurnArrow(closestBonus->transform()->position());
        co_yield engine::WaitForFixedUpdate{};
    }
    SetArrowActive(false);
    StopCoroutine(bonusFindingRoutine);
    LessonAccomplished(BattleLessons::pickUpBonus);
    ListenForPickUps(false);
}

void BattleTutorial::ListenForPickUps(bool on) {
    // Makes repeated calls harmless and keeps the flag in step with the subscription, which
    // OnDestroy reads when the lesson was cut short.
    if (on == pickUpSubscribed)
        return;
    pickUpSubscribed = on;
    if (on)
        Dispatcher::Subscribe<EventId::ItemTaken, &BattleTutorial::OnPickUpBonus>(this, EVENT_PRIORITY);
    else
        Dispatcher::Unsubscribe<EventId::ItemTaken, &BattleTutorial::OnPickUpBonus>(this);
}

void BattleTutorial::OnPickUpBonus(EventInfo_IIII& info) {
    // Bonuses taken by other players arrive through the same event and must not finish the lesson.
    if (info.int3 == BattleController::MyPlayerId())
        bonusLessonIsDone = true;
}

engine::Routine BattleTutorial::FireLesson() {
    SetCurrentBattleLesson(BattleLessons::fire);
    co_yield ShowTutorMessage(KeyFire(), VOICE_FIRE_LESSON_JOYSTICK);
    SetGroupActive(GUIControlSpriteGroups::PrimaryFireBtnSprites(), true);
    InitBlinkingRoutines(GUIControlSpriteGroups::PrimaryFireBtnSprites(), BlinkingMode::hard);
    if (VehicleController* mine = BattleController::MyVehicle())
        mine->SetPrimaryFireIsOn(true);
    SetGroupActive(GUIControlSpriteGroups::GunSightCircleSprites(), true);
    // Shots are read from the battle statistics instead of being counted here, and passing the
    // goal is as good as hitting it exactly.
    co_yield engine::WaitUntil([this] { return BattleStatisticsManager::BattleStat("Shoots") >= goalShoots; });
    LessonAccomplished(BattleLessons::fire);
    StopBlinkingRoutines();
    SetGroupAlpha(GUIControlSpriteGroups::PrimaryFireBtnSprites(), 1);
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorial::KillEnemiesLesson() {
    co_yield CreateBots(GoalBotKills());
    // The handle has to be set before ChaseEnemies, which stops this search when it is done.
    enemyFindingRoutine = StartCoroutine(GetClosestEnemy());
    SetCurrentBattleLesson(BattleLessons::killEnemies);
    co_yield ShowTutorMessage(KeyKillEnemies(), VOICE_KILL_ENEMIES_LESSON);
    co_yield ChaseEnemies();
}

// Asks for one bot per frame, so a count of 3 takes three frames; zero or less creates none. The
// requests run on the dispatcher, so StopLessons does not cancel them.
engine::Routine BattleTutorial::CreateBots(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (BotDispatcher* bots = BotDispatcher::Instance())
            bots->StartCoroutine(BotDispatcher::createBot());
        co_yield nullptr;
    }
}

// Expects the enemy search to be running already. It reports the lesson and hides the message
// itself, so its callers do neither.
engine::Routine BattleTutorial::ChaseEnemies() {
    SetUpArrow();
    // With every enemy sunk the search finds no target; the lesson must still see that it is done.
    while (!allBotsDead) {
        while (!closestEnemy && !allBotsDead) {
            SetArrowActive(false);
            co_yield engine::WaitForFixedUpdate{};
        }
        if (!closestEnemy)
            break;
        SetArrowActive(true);
        TurnArrow(closestEnemy->transform()->position());
        co_yield engine::WaitForFixedUpdate{};
    }
    SetArrowActive(false);
    StopCoroutine(enemyFindingRoutine);
    LessonAccomplished(BattleLessons::killEnemies);
    co_yield HideTutorMessage();
}

engine::Routine BattleTutorial::ShowReminder() {
    co_yield ShowTutorMessage(KeyReminder(), KeyVoiceReminder());
    co_yield engine::WaitForSeconds(REMINDER_SECONDS);
    co_yield HideTutorMessage();
    if (engine::Animation* animation = emersion.get())
        co_yield engine::WaitForSeconds(animation->clip.length);
}
