#pragma once

#include "engine/base/Event.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"

namespace engine::ui {

// A pressable item: a click reaches every handler of clicked() with the button's object.
class Button : public Script {
public:
    Event<GameObject*>& clicked() { return clicked_; }
    // Presses the button as a touch would (headless drivers and tests). A button that is switched
    // off, or whose object is inactive, ignores it and answers false.
    bool Click();

private:
    Event<GameObject*> clicked_;
};

}  // namespace engine::ui
