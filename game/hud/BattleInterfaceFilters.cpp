/*
 * Shows or hides controls by whether the screen is one for joysticks, as BattleGUI reports it. One
 * component switches two lists of controls whenever it is enabled; the other checks its own object
 * on waking and on each enabling.
 */
#include "game/hud/BattleInterfaceFilters.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/BattleInterfaceAgent.h"

ENGINE_REGISTER_COMPONENT(BattleInterfaceSwitchInterFaceButtons, "BattleInterfaceSwitchInterFaceButtons");
ENGINE_REGISTER_COMPONENT(BattleInterfaceDestroySelfWhenNonTouchIface, "BattleInterfaceDestroySelfWhenNonTouchIface");

void BattleInterfaceSwitchInterFaceButtons::Fields(engine::FieldVisitor& f) {
    f("ObjectsForTouchIface", ObjectsForTouchIface);
    f("ObjectsForNonTouchIface", ObjectsForNonTouchIface);
}

void BattleInterfaceSwitchInterFaceButtons::HideShowObjects(
    const std::vector<engine::Ref<BattleInterfaceAgent>>& agents, bool isShow) {
    for (const engine::Ref<BattleInterfaceAgent>& agent : agents)
        if (BattleInterfaceAgent* a = agent.get())
            a->gameObject()->SetActive(isShow);
}

// Both groups are shown first, so controls hidden on an earlier enabling return if the kind of
// screen has changed. A control in both lists ends up hidden.
void BattleInterfaceSwitchInterFaceButtons::OnEnable() {
    HideShowObjects(ObjectsForTouchIface, true);
    HideShowObjects(ObjectsForNonTouchIface, true);
    if (BattleGUI::IsTargetPlatformForShowingJoysticks())
        HideShowObjects(ObjectsForNonTouchIface, false);
    else
        HideShowObjects(ObjectsForTouchIface, false);
}

void BattleInterfaceDestroySelfWhenNonTouchIface::Fields(engine::FieldVisitor& f) {
    f("reaction", reaction);
    f("targetPlatform", targetPlatform);
}

BattleInterfaceDestroySelfWhenNonTouchIface::TargetPlatform
BattleInterfaceDestroySelfWhenNonTouchIface::CurrentPlatform() {
    // The result is never None, so a filter whose target is None reacts on every screen.
    return BattleGUI::IsTargetPlatformForShowingJoysticks() ? TargetPlatform::Touch : TargetPlatform::NonTouch;
}

void BattleInterfaceDestroySelfWhenNonTouchIface::Awake() {
    React();
}

void BattleInterfaceDestroySelfWhenNonTouchIface::OnEnable() {
    React();
}

// A match leaves the object as it is and does not show it again. With target Touch and reaction
// Hide, a screen without touch switches the object off.
void BattleInterfaceDestroySelfWhenNonTouchIface::React() {
    if (CurrentPlatform() == targetPlatform)
        return;
    switch (reaction) {
        case PropertyReaction::Hide:
            gameObject()->SetActive(false);
            break;
        case PropertyReaction::Destroy:
            engine::Object::Destroy(gameObject());
            break;
        // Any lands here: the error is logged and the object stays.
        default:
            engine::Debug::LogError("What reaction do you want");
            break;
    }
}
