/*
 * Turns pointer and touch calls into events; while the item is off each call answers false and
 * raises nothing. A press is remembered, so its release is told once, by Release or by OnDisable.
 */
#include "engine/ui/UIItem.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine::ui {

bool UIItem::HoverOver() {
    if (!isActiveAndEnabled())
        return false;
    hoverOver_.Invoke(this);
    return true;
}

bool UIItem::HoverOut() {
    if (!isActiveAndEnabled())
        return false;
    hoverOut_.Invoke(this);
    return true;
}

bool UIItem::Press() {
    if (!isActiveAndEnabled())
        return false;
    pressed_ = true;
    onDown_.Invoke();
    return true;
}

bool UIItem::Release() {
    if (!isActiveAndEnabled() || !pressed_)
        return false;
    // Cleared before the event, so a handler that asks isPressed() finds the item up.
    pressed_ = false;
    onUp_.Invoke();
    return true;
}

bool UIItem::Click() {
    if (!isActiveAndEnabled())
        return false;
    onClick_.Invoke();
    return true;
}

void UIItem::OnDisable() {
    if (!pressed_)
        return;
    pressed_ = false;
    onUp_.Invoke();
}

ENGINE_REGISTER_COMPONENT(UIItem, "UIItem");

}  // namespace engine::ui
