#pragma once

#include <cstdint>

#include "engine/object/Script.h"

// The battle tutorial on the battle scene: which lesson the player is in. Only the lessons that other
// subsystems ask about are named.
class BattleTutorial : public engine::Script {
public:
    // This client's share of the statics below.
    struct State;

    enum class BattleLessons : int32_t {
        fireOnTarget = 10,
        useSuperWeapon = 11,
    };

    // None outside the tutorial's battle.
    static BattleTutorial* Instance();

    BattleLessons CurrentBattleLesson() const { return currentBattleLesson; }
    void SetCurrentBattleLesson(BattleLessons value) { currentBattleLesson = value; }

    void Awake() override;
    void OnDestroy() override;

private:
    BattleLessons currentBattleLesson{};
};
