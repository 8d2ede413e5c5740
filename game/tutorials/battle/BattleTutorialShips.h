#pragma once

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"
#include "game/tutorials/core/BattleTutorial.h"

class SwipeLessonAnimation;

// The naval title's training battle: greetings, moving the ship, turning the turret with a swipe, picking
// up a bonus, firing, hitting a target with the main gun and with the super weapon, sinking the enemies,
// and a closing reminder. The bots come with the first hit lesson and take no damage in the two hit
// lessons, so those hits only count for the lessons.
class BattleTutorialShips : public BattleTutorial {
public:
    bool isFirstHit = false;
    bool isSecondHit = false;

    // The keyboard-and-mouse lessons end theirs as the tutorial's own do.
    using BattleTutorial::LessonAccomplished;

    engine::Routine Lessons() override;
    engine::Routine KillEnemiesLesson() override;
    engine::Routine GreetingsCommander() override;
    virtual engine::Routine RotateTurretLesson();
    // Done once the own turret stands goalAngleTurretLesson away from where it stood when the check began;
    // ends without a word when there is no own ship.
    virtual engine::Routine CheckIfTurretLessonIsDone();
    engine::Routine FireOnTargetLesson();
    engine::Routine UseSuperWeaponLesson();

    float GoalAngleTurretLesson() const { return goalAngleTurretLesson; }
    SwipeLessonAnimation* SwipeAnimation() const;

    // After the lessons the battle's super-weapon slots, which the tutorial filled, are empty again.
    static void ClearSuperWeaponLoadout();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // Main-gun hits count in fireOnTarget, guided-missile hits in useSuperWeapon; who hit whom is not asked.
    void OnVehicleTakesDamage(EventInfo_U& info);
    // One step of a hit lesson while its hit has not come: the arrow eases towards the nearest enemy.
    void PointAtClosestEnemy();

    float goalAngleTurretLesson = 35;
    engine::Ref<SwipeLessonAnimation> swipeLessonAnimation;
    bool damageSubscribed = false;
};
