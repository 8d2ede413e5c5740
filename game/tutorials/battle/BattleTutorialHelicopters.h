#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/tutorials/battle/BattleTutorial_PC_Part.h"
#include "game/tutorials/core/BattleTutorial.h"

class HelicopterController;

// The helicopter titles' training battle: the framework's lessons with the helicopter's own move message and
// closing reminder, the arrow before the flight rig's camera, and secondary fire off until a lesson allows
// it. Its up-down and defence lessons are not in its sequence.
class BattleTutorialHelicopters : public BattleTutorial {
public:
    using BattleTutorial::LessonAccomplished;

    std::string KeyMove() const override { return "tutorialMessage_6"; }
    std::string KeyUpDown() const override { return "tutorialMessage_7"; }
    std::string KeyFire() const override { return "tutorialMessage_9"; }
    std::string KeyReminder() const override { return "tutorialMessage_12"; }
    int32_t KeyVoiceReminder() const override;
    virtual std::string KeyUseDefense() const { return "tutorialMessage_10"; }

    // The framework's controls, and the own vehicle's secondary fire.
    void SetActiveControls(bool activate) override;
    void Init(EventInfo_SimpleEvent& info) override;
    engine::Routine Lessons() override;
    engine::Routine MoveLesson() override;
    void SetUpArrow() override;
    virtual engine::Routine UpDownLesson();
    // Done once the vehicle's height has changed by the goal, climbing and descending alike.
    virtual engine::Routine CheckIfUpDownLessonIsDone();
    virtual engine::Routine UsingDefenceLesson();

    HelicopterController* Helicopter() const;
    int32_t GoalFlare() const { return goalFlare; }
    float GoalDistanceUpDownLesson() const { return goalDistanceUpDownLesson; }
    void Fields(engine::FieldVisitor& f) override;

protected:
    engine::Ref<HelicopterController> helicopterController;
    int32_t goalFlare = 1;
    float goalDistanceUpDownLesson = 0;
};

// The helicopter training battle on a device with keyboard and mouse.
class BattleTutorialHelicopters_PC : public BattleTutorial_PC_Part {
public:
    engine::Routine Lessons() override;
    engine::Routine MoveLesson() override;
    engine::Routine FireLesson();

    BattleTutorialHelicopters* Helicopters() const { return battleTutorialHelicopters.get(); }
    void Start() override;

protected:
    engine::Ref<BattleTutorialHelicopters> battleTutorialHelicopters;
};
