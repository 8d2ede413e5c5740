/*
 * Shows the character with its message on the nickname page while this tutorial is the current one
 * and the name is still open. Awake and OnDestroy put the closing handler on the bus and take it
 * off. Init sets the index and page that IsActive compares, then refreshes, and closes the step at
 * once if the name is already settled.
 */
#include "game/tutorials/hangar/EnterNameTutorial.h"

#include <string>

#include "engine/base/EnumNames.h"
#include "game/core/tools/ScreenExtensions.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/tutorials/hangar/StepLog.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/GUIPager.h"

namespace {

constexpr const char* MESSAGE_KEY = "tutorialMessage_0";

bool NameSettled() {
    return ProfileInfo::nickEntered || ProfileInfo::nickRejected;
}

constexpr Game G(int32_t value) {
    return static_cast<Game>(value);
}

}  // namespace

void EnterNameTutorial::Awake() {
    Tutorial::Awake();
    hangar_steps::Subscription(true, EventId::NickNameManuallyChanged,
                               hangar_steps::Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                               TutorialsController::SUBSCRIBE_PRIORITY);
}

void EnterNameTutorial::OnDestroy() {
    // Event, handler and priority repeat those of Awake, so that this removes the very
    // subscription made there.
    hangar_steps::Subscription(false, EventId::NickNameManuallyChanged,
                               hangar_steps::Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                               TutorialsController::SUBSCRIBE_PRIORITY);
    // A step destroyed before its Init never logged a start, so it logs no end either.
    if (isInitialized)
        hangar_steps::LogEnded(StepName());
    Tutorial::OnDestroy();
}

bool EnterNameTutorial::IsActive() const {
    return ProfileInfo::TutorialIndex() == index && !NameSettled() && GUIPager::ActivePageName() == page;
}

float EnterNameTutorial::CharacterYOffset() const {
    return EnterNameCharacterYOffsetOf(GameData::CurrentGame());
}

float EnterNameTutorial::MessageYOffset() const {
    return EnterNameMessageYOffsetOf(GameData::CurrentGame(), static_cast<int>(ScreenExtensions::Aspect()));
}

float EnterNameTutorial::EnterNameCharacterYOffsetOf(Game title) {
    return GameData::IsGame(title, G(32)) ? -350 : CharacterYOffsetOf(title);
}

float EnterNameTutorial::EnterNameMessageYOffsetOf(Game title, int aspect) {
    struct Row {
        int32_t titles;
        float byAspect[3];
    };
    static constexpr Row rows[] = {
        {1, {-50, 100, -50}},  {16, {-109, 66, -64}}, {256, {75, 230, 100}},
        {4096, {-109, 66, -64}}, {8 | 1048576, {80, 250, 120}}, {32, {-40, -100, -40}},
    };
    // The first matching row wins, and a title without a row gets the base's value. Title 16 at
    // aspect 1 reads 66, title 32 at aspect 1 reads -100, and an aspect of 4 would read column 1.
    for (const Row& row : rows)
        if (GameData::IsGame(title, G(row.titles)))
            return row.byAspect[aspect % 3];
    return MessageYOffsetOf(title, aspect);
}

void EnterNameTutorial::Init(EventId id, EventInfo* info) {
    const bool first = !isInitialized;
    Tutorial::Init(id, info);
    index = static_cast<int32_t>(Tutorials::enterName);
    page = engine::EnumName(TutorialPages::EnterName);
    if (first)
        hangar_steps::LogStarted(StepName(), page);
    Refresh(EventId{}, nullptr);
    // A settled name already makes IsActive false, so the refresh before this shows nothing and
    // asks for no voice.
    if (NameSettled())
        CloseTutorial(EventId{}, nullptr);
}

void EnterNameTutorial::InstantiateTutorialParts() {
    // The character may arrive after the step is gone; the Ref then yields null and no message is
    // made.
    engine::Ref<EnterNameTutorial> self(this);
    InstantiateCharacter([self](engine::GameObject* character) {
        if (EnterNameTutorial* step = self.get())
            step->InstantiateMessage(character, MESSAGE_KEY, {});
    });
}

engine::Routine EnterNameTutorial::RefreshingRoutine() {
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    // No voice dispatcher of its own to wait for: the bus delivers the request to whoever listens.
    return RefreshWithPanelRequest({}, ENTER_NAME_LESSON_VOICE);
}
