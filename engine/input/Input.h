#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// One finger on the screen; the position is in pixels from the lower left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position;
};

// The touches of the current engine's frame. Headless drivers and tests inject them: a frame holds the
// touches injected before it began, so a finger held down is injected for every frame it stays.
class Input {
public:
    Input() = delete;

    static int touchCount();
    // The touch at an index of this frame; out of range, an error line and a touch at the origin.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static void InjectTouch(Touch touch);
};

}  // namespace engine
