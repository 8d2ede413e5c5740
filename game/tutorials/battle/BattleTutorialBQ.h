#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "game/tutorials/core/BattleTutorial.h"

class JoystickController;
class TutorialLineDirection;
enum class MapZoneEnum : int32_t;

// The animal title's training battle: moving with the left stick, driving to a bonus point, three kill steps
// with their bots on a fixed run of spawn points, and between the first two a drive into the hidden zone.
// A line from the vehicle to the target point, with the arrow standing above that point, shows the way
// instead of the turning pointer, and hands over the touch sticks show what to do.
class BattleTutorialBQ : public BattleTutorial {
public:
    // A hint that moves (and turns) from where it stood to an offset and back, for as long as it runs.
    struct TransformAnimation {
        engine::Ref<engine::Transform> transform;
        float step = 0.02F;
        float delay = 0.01F;
        bool isReverse = true;
        engine::Vector3 positionOffset;
        engine::Vector3 rotationOffset;
        engine::Vector3 startPosition;
        engine::Quaternion startRotation;
        float currentStep = 0;

        void InitStart();
        // One tick: places the object at currentStep, then moves currentStep on, turning at either end.
        void Animation();
        engine::Vector3 EndPosition() const;
        engine::Quaternion EndRotation() const;

        void Fields(engine::FieldVisitor& f);
    };

    static constexpr int32_t NO_VOICE = -1;
    // The kill steps in their order, and what both device kinds' kill steps keep alike.
    static constexpr int32_t STEP_FIRE_ON_TARGET = 0;
    static constexpr int32_t STEP_KILL_ENEMIES = 1;
    static constexpr int32_t STEP_SUPER_WEAPON = 2;
    static constexpr float STEP_ANNOUNCEMENT_SECONDS = 5;
    static constexpr float KILL_STEP_END_SECONDS = 3;
    static constexpr float TEAM_ZONE_ARROW_OFFSET = 0;

    // The keyboard-and-mouse lessons end theirs as the tutorial's own do.
    using BattleTutorial::LessonAccomplished;

    // The running tutorial's lesson; false without a tutorial.
    static bool IsSuperWeaponLesson();
    static bool IsMoveToMapZoneLesson();
    static bool IsLesson(BattleLessons battleLesson);
    // Each key's text where the localiser holds it, else the key itself, joined with the separator.
    static std::string GetText(std::string_view separator, std::initializer_list<std::string> keys);

    const std::map<int32_t, BattleLessons> killEnemiesLessons{{0, BattleLessons::fireOnTarget},
                                                              {1, BattleLessons::killEnemies},
                                                              {2, BattleLessons::useSuperWeapon}};
    const std::map<int32_t, std::string> killEnemiesKeys{
        {0, "tutorialMessage_89"}, {1, "tutorialMessage_18"}, {2, "tutorialMessage_19"}};

    // Reading gives the spawn point of the next tutorial bot and moves on to the one after it.
    int32_t IndexSpawnPoint() { return indexSpawnPoint++; }
    void SetIndexSpawnPoint(int32_t value) { indexSpawnPoint = value; }
    int32_t StartIndexSpawnPoint() const { return startIndexSpawnPoint; }
    int32_t StepKillEnemies() const { return stepKillEnemies; }
    void SetStepKillEnemies(int32_t value) { stepKillEnemies = value; }
    bool IsSkipping() const { return isSkipping; }
    void SetIsSkipping(bool value) { isSkipping = value; }
    // The bots of a kill step; none for a step the template gives no count.
    int32_t CountBots(int32_t step) const;
    BattleLessons KillStepLesson(int32_t step) const { return killEnemiesLessons.at(step); }
    engine::Transform* StickRightTap() const;
    engine::GameObject* End() const;

    std::string KeyKillEnemies() const override { return "tutorialMessage_11_1"; }
    std::string KeyReminder() const override { return "tutorialMessage_20"; }
    void Skip(engine::GameObject* item) override;
    void OnBattleEnd(EventInfo_I& info) override;
    engine::Routine Lessons() override;
    void SetAnimationDirection(AnimDirections direction) override;
    engine::Routine MoveLesson() override;
    // Every kill counts, whoever was killed, against the running kill step's bots.
    void CountBotKills(EventInfo_III& info) override;
    engine::Routine CheckIfPickUpBonusLessonIsDone() override;
    engine::Routine KillEnemiesLesson() override;
    engine::Routine ShowReminder() override;
    virtual engine::Routine MoveToMapZoneLesson();

    // Runs the hint until stopped; a stopped hint stays where it is and starts from there next time.
    engine::Routine UIAnimation(TransformAnimation& animation);
    void StartHighlightDirection(engine::Vector3 point, float arrowHeightOffset);
    void HighlightDirection(float height);
    void EndHighlightDirection();
    // The end panel's button: back to the hangar as a normal exit.
    void ExitToHangar(engine::GameObject* item);

    // What both device kinds' lessons share: the step's bots, one a frame, not waited for; the way into a
    // zone, guided until the own vehicle stands in it (the guide still shown); and the wait for the step's
    // kills, which then count from nothing again.
    engine::Routine SpawnStepBots();
    engine::Routine GuideIntoZone(MapZoneEnum zone, float arrowHeightOffset);
    engine::Routine WaitForStepKills();
    // Where the line and the arrow stand: a metre above the own vehicle.
    static float GuideHeight();
    static JoystickController* Stick(std::size_t index);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine KillStepHints(int32_t step, engine::Ref<JoystickController> rightStick);
    void UndoKillStepHints(int32_t step, JoystickController* rightStick);
    void StopUIAnimation();

    engine::Ref<engine::GameObject> device;
    engine::Ref<TutorialLineDirection> tutorialLineDirection;
    engine::Ref<engine::GameObject> end;
    std::vector<int32_t> countsBots;
    int32_t startIndexSpawnPoint = 0;
    TransformAnimation stickLeftAnimation;
    engine::Ref<engine::Transform> stickRightTap;
    TransformAnimation stickRightTapAnimation;
    TransformAnimation stickRightAnimation;
    int32_t stepKillEnemies = -1;
    int32_t indexSpawnPoint = 0;
    bool isSkipping = false;
    engine::Coroutine uiAnimation;
    engine::ScopedConnection endClicked;
};
