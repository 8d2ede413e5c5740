#pragma once

#include "engine/base/Event.h"
#include "engine/object/Script.h"

namespace engine::ui {

// A clickable interface item that tells when the pointer comes over it and leaves it.
class UIItem : public Script {
public:
    Event<UIItem*>& hoverOver() { return hoverOver_; }
    Event<UIItem*>& hoverOut() { return hoverOut_; }
    // The pointer as a frame's input would move it (headless drivers and tests). An item that is
    // switched off, or whose object is inactive, ignores it and answers false.
    bool HoverOver();
    bool HoverOut();

    // A touch pressing the item and letting it go.
    Event<>& onDown() { return onDown_; }
    Event<>& onUp() { return onUp_; }
    bool isPressed() const { return pressed_; }
    // A touch let go over the item it pressed.
    Event<>& onClick() { return onClick_; }
    // The touch as a frame's input would give it; ignored (false) like the hover. An item switched off
    // while held is let go.
    bool Press();
    bool Release();
    bool Click();

    void OnDisable() override;

private:
    Event<UIItem*> hoverOver_;
    Event<UIItem*> hoverOut_;
    Event<> onDown_;
    Event<> onUp_;
    Event<> onClick_;
    bool pressed_ = false;
};

}  // namespace engine::ui
