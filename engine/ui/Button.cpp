#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine::ui {

bool Button::Click() {
    if (!isActiveAndEnabled())
        return false;
    clicked_.Invoke(gameObject());
    return true;
}

ENGINE_REGISTER_COMPONENT(Button, "Button");

}  // namespace engine::ui
