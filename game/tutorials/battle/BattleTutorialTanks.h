#pragma once

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/tutorials/core/BattleTutorial.h"

class SwipeLessonAnimation;

// The tank titles' training battle: the naval tutorial's older sibling. The same turret lesson, but no hit
// lessons and no super weapon; the base kill lesson brings the bots, and they can be killed at once.
class BattleTutorialTanks : public BattleTutorial {
public:
    // The keyboard-and-mouse lessons end theirs as the tutorial's own do.
    using BattleTutorial::LessonAccomplished;

    engine::Routine Lessons() override;
    virtual engine::Routine RotateTurretLesson();
    virtual engine::Routine CheckIfTurretLessonIsDone();

    float GoalAngleTurretLesson() const { return goalAngleTurretLesson; }

    void Fields(engine::FieldVisitor& f) override;

private:
    float goalAngleTurretLesson = 35;
    engine::Ref<SwipeLessonAnimation> swipeLessonAnimation;
};
