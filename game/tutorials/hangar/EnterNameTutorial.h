#pragma once

#include "game/tutorials/hangar/Tutorial.h"

// The one step of enterName: on the nickname page the character asks for a name; the step closes when the
// player changes the name by hand, or at once when the profile already has one.
class EnterNameTutorial : public Tutorial {
public:
    static constexpr int32_t ENTER_NAME_LESSON_VOICE = 26;

    bool IsActive() const override;
    float CharacterYOffset() const override;
    float MessageYOffset() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;

    // An aspect index is 0 for 16:9, 1 for 4:3 and 2 for 16:10; the base's value where the title has none.
    static float EnterNameCharacterYOffsetOf(Game title);
    static float EnterNameMessageYOffsetOf(Game title, int aspect);

private:
    bool shownInLog = false;
};
