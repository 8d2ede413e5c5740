#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine::ui {

bool Button::Click() {
    if (!isActiveAndEnabled())
        return false;
    pressed_.Invoke(gameObject());
    // A press handler may have switched the button off.
    if (!isActiveAndEnabled())
        return true;
    ++clicking_;
    clicked_.Invoke(gameObject());
    --clicking_;
    return true;
}

ENGINE_REGISTER_COMPONENT(Button, "Button");

}  // namespace engine::ui
