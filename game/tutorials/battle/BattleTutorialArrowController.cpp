/*
 * Shows, moves and hides one pointer object for the battle lessons, reached through a single
 * shared instance slot. Awake claims the slot and listens for the skip event, and OnDestroy undoes
 * both. In between, lesson code asks for an anchor and hands it to SetActiveArrow, while a skipped
 * tutorial hides the pointer through the event.
 */
#include "game/tutorials/battle/BattleTutorialArrowController.h"

#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/hud/BattleGUI.h"

ENGINE_REGISTER_COMPONENT(BattleTutorialArrowController, "BattleTutorialArrowController");

namespace {
constexpr int EVENT_PRIORITY = 3;
constexpr core::InstanceSlot<BattleTutorialArrowController> instance{};
}  // namespace

BattleTutorialArrowController* BattleTutorialArrowController::Instance() {
    return instance;
}

void BattleTutorialArrowController::Fields(engine::FieldVisitor& f) {
    f("arrowPointer", arrowPointer);
    f("moveLessonPoitnerWrapper", moveLessonPoitnerWrapper);
    f("throttleLessonWrapper", throttleLessonWrapper);
    f("fireLessonWrapper", fireLessonWrapper);
    f("warmTrapLessonWrapperTouchIface", warmTrapLessonWrapperTouchIface);
    f("warmTrapLessonWrapperPCIface", warmTrapLessonWrapperPCIface);
}

void BattleTutorialArrowController::Awake() {
    // Take fails for a second instance, which leaves isInstance false and never subscribes.
    if (!instance.Take(this, core::SecondInstance::DestroysItself,
                       "BattleTutorialArrowController: a second instance destroys itself."))
        return;
    isInstance = true;
    Dispatcher::Subscribe<EventId::BattleTutorialSkipping, &BattleTutorialArrowController::OnSkipTutorial>(
        this, EVENT_PRIORITY);
}

void BattleTutorialArrowController::OnDestroy() {
    // A rejected duplicate must not unsubscribe or release the slot, since both belong to the
    // first instance.
    if (!isInstance)
        return;
    Dispatcher::Unsubscribe<EventId::BattleTutorialSkipping, &BattleTutorialArrowController::OnSkipTutorial>(this);
    instance.Release(this);
}

engine::GameObject* BattleTutorialArrowController::WarmTrapLessonWrapper() const {
    return BattleGUI::IsTargetPlatformForShowingJoysticks() ? warmTrapLessonWrapperTouchIface.get()
                                                            : warmTrapLessonWrapperPCIface.get();
}

void BattleTutorialArrowController::SetActiveArrow(engine::GameObject* anchor, bool active) {
    engine::GameObject* pointer = arrowPointer.get();
    if (!pointer)
        return;
    // Hiding leaves the parent alone. Showing with a null anchor turns the pointer on wherever it
    // last hung.
    if (active && anchor)
        pointer->transform()->SetParent(anchor->transform(), false);
    pointer->SetActive(active);
}

void BattleTutorialArrowController::OnSkipTutorial(EventInfo_SimpleEvent&) {
    // The parent stays as it was, so a later SetActiveArrow can show the pointer again.
    if (engine::GameObject* pointer = arrowPointer.get())
        pointer->SetActive(false);
}
