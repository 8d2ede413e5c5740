#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase : int32_t {
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};

constexpr auto EnumNameTable(TouchPhase) {
    using enum TouchPhase;
    return std::to_array<EnumEntry<TouchPhase>>({{Began, "Began"},
                                                 {Moved, "Moved"},
                                                 {Stationary, "Stationary"},
                                                 {Ended, "Ended"},
                                                 {Canceled, "Canceled"}});
}

// One finger on the screen; the position is in pixels from the lower left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

// The touches, the mouse and the tilt of the current engine's frame (the keys are engine::Keyboard's).
// Headless drivers and tests inject them, and what is injected during a frame is seen from the next frame on:
// a frame holds the touches injected before it began, so a finger held down is injected for every frame it
// stays; a mouse button stays down from the frame after its press until the frame after its release.
class Input {
public:
    Input() = delete;

    static int touchCount();
    // The touch at an index of this frame; out of range, an error line and a touch at the origin.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static void InjectTouch(Touch touch);

    // Buttons 0 (left), 1 (right) and 2 (middle); any other button is never down.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    // In pixels from the lower left corner.
    static Vector2 mousePosition();
    static void SetMousePosition(Vector2 position);
    // The device's acceleration in g along its axes (x to the screen's right, y to its top, z out of its
    // back); a device lying flat on its back reads (0, 0, -1) until something is injected.
    static Vector3 acceleration();
    static void SetAcceleration(Vector3 acceleration);
    // Whether the device's screen takes touches: a phone's does (the default); on a desktop, played at its
    // keyboard and mouse, a touch injected is never seen.
    static bool touchSupported();
    static void SetTouchSupported(bool supported);

    // The named virtual buttons of the input settings, each held while any of its keys or its mouse button
    // is: "Fire1" (left control, left mouse button) and "Brake" (space). A name the settings lack is an
    // error, logged, and never held.
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);
};

}  // namespace engine
