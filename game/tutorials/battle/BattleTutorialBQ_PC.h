#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/tutorials/battle/BattleTutorial_PC_Part.h"

namespace engine {
class GameObject;
}

class BattleTutorialBQ;

// The animal title's training battle on a device with keyboard and mouse: the touch lessons in their order
// with their tests, key pictures beside the messages instead of the hands over the sticks, the primary fire
// on from the first kill step, and the keyboard's consumable buttons blinking while the rocket is learnt.
class BattleTutorialBQ_PC : public BattleTutorial_PC_Part {
public:
    const std::map<int32_t, std::string> killEnemiesKeys{
        {0, "tutorialMessageKey_89"}, {1, "tutorialMessage_11_2"}, {2, "tutorialMessageKey_19"}};

    std::string KeyMove() const { return "tutorialMessageKey_86"; }

    engine::Routine Lessons() override;
    engine::Routine MoveLesson() override;
    engine::Routine KillEnemiesLesson();

    BattleTutorialBQ* AnimalTutorial() const;

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine KillStepHints(int32_t step);

    engine::Ref<engine::GameObject> wsaSprites;
    engine::Ref<engine::GameObject> wsaSpritesRocketStep;
    engine::Ref<BattleTutorialBQ> battleTutorialBQ;
};
