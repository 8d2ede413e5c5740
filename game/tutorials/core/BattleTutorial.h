#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

namespace engine {
class Animation;
class GameObject;
class Transform;
}  // namespace engine

namespace BonusItem {
class BonusItem;
}

class BattleTutorial_PC_Part;
class SkipLessonButton;
class SwipeLessonAnimation;
class SpriteFromRes;

// The scripted training battle of a new player: a sequence of lessons, each a routine over frames, with a
// tutor message panel, blinking HUD controls, a pointer arrow on the battle camera and a skip button. Each
// vehicle kind's subclass gives its sequence; the keyboard-and-mouse part gives it on devices without
// touch sticks. The tutorial ends the battle itself and records its completion in the profile.
//
// The light half (the instance, the lesson, the completion query) lives with the tutorials library, so
// that vehicles and bots read it; the lessons live in game/tutorials/battle.
class BattleTutorial : public engine::Script {
public:
    // This client's share of the statics below.
    struct State;

    enum class BattleLessons : int32_t {
        greetings = 0,
        move = 1,
        turret = 2,
        throttle = 3,
        upDown = 4,
        pickUpBonus = 5,
        fire = 6,
        useDefense = 7,
        killEnemies = 8,
        warmTrap = 9,
        fireOnTarget = 10,
        useSuperWeapon = 11,
        moveToMapZone = 12,
    };
    friend constexpr auto EnumNameTable(BattleLessons) {
        using enum BattleLessons;
        return std::to_array<engine::EnumEntry<BattleLessons>>(
            {{greetings, "greetings"},
             {move, "move"},
             {turret, "turret"},
             {throttle, "throttle"},
             {upDown, "upDown"},
             {pickUpBonus, "pickUpBonus"},
             {fire, "fire"},
             {useDefense, "useDefense"},
             {killEnemies, "killEnemies"},
             {warmTrap, "warmTrap"},
             {fireOnTarget, "fireOnTarget"},
             {useSuperWeapon, "useSuperWeapon"},
             {moveToMapZone, "moveToMapZone"}});
    }
    enum class AnimDirections : int32_t { straight = 0, reversed = 1 };
    enum class BlinkingMode : int32_t { hard = 0, smooth = 1 };

    using Sprites = std::vector<engine::Ref<engine::ui::Sprite>>;
    using Objects = std::vector<engine::Ref<engine::GameObject>>;

    static constexpr float BLINKING_INTERVAL = 0.2F;
    static constexpr float FADING_INTERVAL = 0.7F;
    static constexpr float DIRECTION_CHECK_TIME = 1.0F;

    // None outside the tutorial's battle.
    static BattleTutorial* Instance();
    // The profile's done flag of the battle tutorial; usable without an instance.
    static bool IsCompleted();
    // The running tutorial's pause before each message; 0 without one.
    static float DelayBetweenLessons();

    // Setting it sends BattleLessonStarted with the lesson. It keeps its value after the battle, until the
    // next training battle's tutorial starts.
    BattleLessons CurrentBattleLesson() const;
    void SetCurrentBattleLesson(BattleLessons value);

    // For the subclasses and the keyboard-and-mouse parts.
    engine::Transform* Arrow() const;
    bool AllBotsDead() const { return allBotsDead; }
    void SetAllBotsDead(bool value) { allBotsDead = value; }
    int32_t BotKills() const { return botKills; }
    void SetBotKills(int32_t value) { botKills = value; }
    engine::GameObject* ClosestEnemy() const;
    const engine::Coroutine& EnemyFindingRoutine() const { return enemyFindingRoutine; }
    void SetEnemyFindingRoutine(engine::Coroutine value) { enemyFindingRoutine = std::move(value); }
    float GoalDistanceMoveLesson() const { return goalDistanceMoveLesson; }
    engine::Animation* Emersion() const;
    int32_t GoalShoots() const { return goalShoots; }
    // Two in the titles that always set two, else the template's value.
    int32_t GoalBotKills() const;
    engine::ui::Label* LblTutorMessage() const;
    bool TutorMessageVisible() const { return tutorMessageVisible; }
    void SetTutorMessageVisible(bool value) { tutorMessageVisible = value; }
    // The arrow's place in front of the battle camera, by title.
    static engine::Vector3 ArrowPosition();
    SkipLessonButton* SkipButton() const;
    engine::GameObject* TouchLesson() const;
    BattleTutorial_PC_Part* PC_Part() const;
    BonusItem::BonusItem* ClosestBonus() const;
    bool BonusLessonIsDone() const { return bonusLessonIsDone; }
    // While false, showing the score table leaves the lesson's panel, skip button and hint on screen.
    bool IsNotFireLessonInAircrafts() const { return isNotFireLessonInAircrafts; }
    void SetIsNotFireLessonInAircrafts(bool value) { isNotFireLessonInAircrafts = value; }

    // The text keys and the reminder's voice key of the title's messages.
    virtual std::string KeyGreetings() const { return "tutorialMessage_5"; }
    virtual std::string KeyMove() const { return "tutorialMessage_86"; }
    virtual std::string KeyTurret() const { return "tutorialMessage_87"; }
    virtual std::string KeyUpDown() const { return "tutorialMessage_7"; }
    virtual std::string KeyPickUpBonus() const { return "tutorialMessage_8"; }
    virtual std::string KeyFire() const { return "tutorialMessage_9"; }
    virtual std::string KeyKillEnemies() const { return "tutorialMessage_11"; }
    virtual std::string KeyReminder() const { return "tutorialMessage_82"; }
    virtual std::string KeyUseSuperWeapon() const { return "tutorialMessage_16"; }
    virtual int32_t KeyVoiceReminder() const { return 65; }

    // The skip button's click; the item is not used. Stops every lesson, the keyboard-and-mouse part's
    // included, and ends the battle once the message panel has slid out.
    virtual void Skip(engine::GameObject* item);
    virtual void OnBattleEnd(EventInfo_I& info);
    // The up-down stick, every touch stick and the own vehicle's primary fire.
    virtual void SetActiveControls(bool activate);
    virtual void Init(EventInfo_SimpleEvent& info);
    // The title's sequence for touch devices. The base runs the base lessons in order, so a title without
    // its own sequence still gets a training battle.
    virtual engine::Routine Lessons();
    virtual void SetAnimationDirection(AnimDirections direction);
    virtual engine::Routine ShowTutorMessage(std::string key, int32_t voiceKey);
    virtual void SetTutorialMessage(const std::string& key, int32_t voiceKey);
    virtual engine::Routine HideTutorMessage();
    virtual engine::Routine MoveLesson();
    virtual engine::Routine GetClosestBonus();
    virtual void CountBotKills(EventInfo_III& info);
    virtual void SetUpArrow();
    virtual engine::Routine CheckIfPickUpBonusLessonIsDone();
    virtual engine::Routine CheckIfMoveLessonIsDone();
    virtual engine::Routine FireLesson();
    virtual engine::Routine KillEnemiesLesson();
    virtual engine::Routine GreetingsCommander();
    virtual engine::Routine ShowReminder();

    engine::Routine PickUpBonusLesson();
    engine::Routine GetClosestEnemy();
    // Eases the arrow a tenth of the way towards looking at the target; called once a fixed step.
    void TurnArrow(const engine::Vector3& target);
    // Replaces the blinking of the last call; a missing list blinks nothing.
    void InitBlinkingRoutines(const Sprites* sprites, BlinkingMode mode);
    void InitBlinkingRoutines(const Objects* objects, BlinkingMode mode);
    void StopBlinkingRoutines();
    // Marks the battle tutorial done and the battle properly ended; the profile is saved with it.
    void Complete();
    // Shows or hides the arrow; nothing without one.
    void SetArrowActive(bool active);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Runs the sequence of the device's kind and ends the battle.
    engine::Routine Tutorial();
    engine::Routine Skipping();
    // Stops the routines of the tutorial's object and of its keyboard-and-mouse part.
    void StopLessons();
    // Logs the lesson's end and sends BattleLessonAccomplished with it.
    static void LessonAccomplished(BattleLessons lesson);
    // While on, the own vehicle's pick-up of an item sets bonusLessonIsDone.
    void ListenForPickUps(bool on);
    // The touch turret lesson of the titles whose vehicles have a turret: the tutor's turret message with
    // the touch voice, the swipe hint played while `check` runs, then the hint stopped and the message hidden.
    engine::Routine TouchTurretLesson(engine::Ref<SwipeLessonAnimation> swipe, engine::Routine check);
    // Done once the own vehicle's turret stands `goalDegrees` from where it stood at the call; ends without
    // a word when there is no own vehicle or turret.
    engine::Routine WaitUntilTurretTurned(float goalDegrees);
    // Asks for `count` bots, a frame apart, without waiting for them to come.
    engine::Routine CreateBots(int32_t count);
    // The kill lesson once its message is up: the arrow points at the nearest enemy until every bot is dead.
    engine::Routine ChaseEnemies();
    // The arrow under the flight rig's camera instead of the battle camera.
    void SetUpArrowOnFlightCamera();

    float goalDistanceMoveLesson = 0;
    int32_t goalShoots = 0;
    int32_t goalBotKills = 3;
    float delayBetweenLessons = 2;
    std::vector<engine::Ref<engine::ui::Anchor>> anchors;
    engine::Ref<engine::Transform> arrow;
    engine::Ref<engine::Animation> emersion;
    engine::Ref<engine::ui::Label> lblTutorMessage;
    engine::Ref<SkipLessonButton> skipLessonButton;
    engine::Ref<engine::GameObject> touchLesson;
    engine::Ref<BattleTutorial_PC_Part> battleTutorial_PC_Part;
    engine::Ref<SpriteFromRes> mainCharacterTexture;
    bool isNotFireLessonInAircrafts = true;
    bool allBotsDead = false;
    bool bonusLessonIsDone = false;
    int32_t botKills = 0;
    engine::Ref<BonusItem::BonusItem> closestBonus;
    engine::Ref<engine::GameObject> closestEnemy;
    engine::Coroutine bonusFindingRoutine;
    engine::Coroutine enemyFindingRoutine;
    engine::Coroutine checkingIfBonusLessonIsDone;
    std::vector<engine::Coroutine> blinkingRoutines;
    bool tutorMessageVisible = false;

private:
    void OnStatTableChangeVisibility(EventInfo_B& info);
    void OnExitToHangar(EventInfo_SimpleEvent& info);
    void OnPickUpBonus(EventInfo_IIII& info);
    // The bus reaches the virtual handlers through these, so a subclass's override gets the event.
    void OnBattleEndEvent(EventInfo_I& info) { OnBattleEnd(info); }
    void OnTankKilledEvent(EventInfo_III& info) { CountBotKills(info); }
    void OnBattleGUIInitialized(EventInfo_SimpleEvent& info) { Init(info); }
    void Subscribe(bool on);
    static void ResetCurrentBattleLesson();
    static void SetInstance(BattleTutorial* tutorial);

    engine::ScopedConnection skipClicked;
    bool isInstance = false;
    bool initSubscribed = false;
    bool pickUpSubscribed = false;
};
