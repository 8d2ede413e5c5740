/*
 * Runs a click as a press step followed by a click step, and attaches or detaches click handlers
 * through an object or component that has a button.
 */
#include "engine/ui/Button.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine::ui {

void BindClick(GameObject* object, Event<GameObject*>::Handler handler, bool bind) {
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button)
        return;
    if (bind)
        button->clicked().Add(std::move(handler));
    else
        button->clicked().Remove(handler);
}

void BindClick(Component* control, Event<GameObject*>::Handler handler, bool bind) {
    BindClick(control ? control->gameObject() : nullptr, std::move(handler), bind);
}

bool Button::Click() {
    if (!isActiveAndEnabled())
        return false;
    pressed_.Invoke(gameObject());
    // A press handler may have switched the button off.
    if (!isActiveAndEnabled())
        return true;
    // A count rather than a flag: if a handler clicks this button again, clicking() stays true
    // until the outer call ends.
    ++clicking_;
    clicked_.Invoke(gameObject());
    --clicking_;
    return true;
}

ENGINE_REGISTER_COMPONENT(Button, "Button");

}  // namespace engine::ui
