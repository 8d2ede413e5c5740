/*
 * Shows one of two objects according to whether the control's item is held. While enabled, the
 * control listens to the item's down and up events, and both lead to SetState.
 */
#include "engine/ui/UpDownButton.h"

#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UIItem.h"

namespace engine::ui {

void BaseItemControl::Fields(FieldVisitor& f) {
    f("uiItem", uiItem_);
}

void UpDownButton::SetState(bool pressed) {
    if (GameObject* up = upStateGO_.get())
        up->SetActive(!pressed);
    if (GameObject* down = downStateGO_.get())
        down->SetActive(pressed);
}

void UpDownButton::OnEnable() {
    if (UIItem* item = uiItem()) {
        item->onDown() += MakeDelegate(this, &UpDownButton::OnDown);
        item->onUp() += MakeDelegate(this, &UpDownButton::OnUp);
        // Presses and releases raised while this control was disabled were not heard, so the look
        // is taken from the item's present state.
        SetState(item->isPressed());
    }
}

void UpDownButton::OnDisable() {
    if (UIItem* item = uiItem()) {
        // The delegate is made anew from the same object and method, which is what identifies the
        // one to remove.
        item->onDown() -= MakeDelegate(this, &UpDownButton::OnDown);
        item->onUp() -= MakeDelegate(this, &UpDownButton::OnUp);
    }
}

void UpDownButton::OnDown() {
    SetState(true);
}

void UpDownButton::OnUp() {
    SetState(false);
}

void UpDownButton::Fields(FieldVisitor& f) {
    BaseItemControl::Fields(f);
    f("upStateGO", upStateGO_);
    f("downStateGO", downStateGO_);
}

ENGINE_REGISTER_COMPONENT(BaseItemControl, "BaseItemControl");
ENGINE_REGISTER_COMPONENT(UpDownButton, "UpDownButton");

}  // namespace engine::ui
