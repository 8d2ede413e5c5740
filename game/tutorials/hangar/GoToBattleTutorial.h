#pragma once

#include "game/tutorials/hangar/Tutorial.h"

// The one step of goToBattle: on the main menu the character points at the To-Battle button; going to
// battle closes it.
class GoToBattleTutorial : public Tutorial {
public:
    static constexpr int32_t GO_TO_BATTLE_LESSON_VOICE = 27;

    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;

private:
    bool shownInLog = false;
};
