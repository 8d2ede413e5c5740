/*
 * Points the character, a message and an arrow at the To-Battle button of the main menu, and
 * closes when the player leaves for battle. Init sets the index and page and refreshes; when to
 * show is left to the base's test. The parts are built as a chain of callbacks, character, then
 * message, then arrow, each of which checks that the step still lives.
 */
#include "game/tutorials/hangar/GoToBattleTutorial.h"

#include <typeindex>

#include "engine/base/EnumNames.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/hangar/RightPanel.h"
#include "game/tutorials/hangar/StepLog.h"
#include "game/tutorials/hangar/TutorialsController.h"

namespace {
constexpr const char* MESSAGE_KEY = "tutorialMessage_1";
}  // namespace

void GoToBattleTutorial::Awake() {
    Tutorial::Awake();
    hangar_steps::Subscription(true, EventId::WentToBattle,
                               hangar_steps::Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                               TutorialsController::SUBSCRIBE_PRIORITY);
}

void GoToBattleTutorial::OnDestroy() {
    hangar_steps::Subscription(false, EventId::WentToBattle,
                               hangar_steps::Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                               TutorialsController::SUBSCRIBE_PRIORITY);
    // Only a step that was initialised has logged a start to match.
    if (isInitialized)
        hangar_steps::LogEnded(StepName());
    Tutorial::OnDestroy();
}

void GoToBattleTutorial::Init(EventId id, EventInfo* info) {
    const bool first = !isInitialized;
    Tutorial::Init(id, info);
    index = static_cast<int32_t>(Tutorials::goToBattle);
    page = engine::EnumName(TutorialPages::MainMenu);
    if (first)
        hangar_steps::LogStarted(StepName(), page);
    Refresh(EventId{}, nullptr);
}

void GoToBattleTutorial::InstantiateTutorialParts() {
    engine::Ref<GoToBattleTutorial> self(this);
    InstantiateCharacter([self](engine::GameObject* character) {
        GoToBattleTutorial* step = self.get();
        if (!step || !character)
            return;
        // The arrow waits for the message, and the button is looked up only now. Without menu
        // buttons, or without the button itself, the message stands alone and no arrow is made.
        step->InstantiateMessage(character, MESSAGE_KEY, [self](engine::GameObject*) {
            GoToBattleTutorial* after = self.get();
            const MainMenuButtons* buttons = after ? after->MenuButtons() : nullptr;
            if (engine::Transform* button = buttons ? buttons->GoToBattleBtn() : nullptr)
                after->InstantiateArrowToButton(button, {});
        });
    });
}

engine::Routine GoToBattleTutorial::RefreshingRoutine() {
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    // The right panel is named so that the request for its state goes out with the refresh: off
    // while the step shows, on again when the page changes.
    return RefreshWithPanelRequest({std::type_index(typeid(RightPanel))}, GO_TO_BATTLE_LESSON_VOICE);
}
