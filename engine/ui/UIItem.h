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

private:
    Event<UIItem*> hoverOver_;
    Event<UIItem*> hoverOut_;
};

}  // namespace engine::ui
