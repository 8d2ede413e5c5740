#pragma once

#include "engine/base/Event.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"

namespace engine::ui {

// A pressable item: a click reaches every handler of clicked() with the button's object.
class Button : public Script {
public:
    Event<GameObject*>& clicked() { return clicked_; }
    // The touch going down on the button, before the click that letting it go makes.
    Event<GameObject*>& pressed() { return pressed_; }
    // Presses the button and lets it go as a touch would (headless drivers and tests). A button that is
    // switched off, or whose object is inactive, ignores it and answers false.
    bool Click();
    // While the click's handlers run.
    bool clicking() const { return clicking_ > 0; }

private:
    Event<GameObject*> pressed_;
    Event<GameObject*> clicked_;
    int clicking_ = 0;
};

// Adds `handler` to the clicks of the button on `object` (or on the control's object), or takes it off;
// nothing where no button is.
void BindClick(GameObject* object, Event<GameObject*>::Handler handler, bool bind);
void BindClick(Component* control, Event<GameObject*>::Handler handler, bool bind);

}  // namespace engine::ui
