#pragma once

#include "engine/base/EnumNames.h"

namespace engine {

enum class ScreenOrientation : int {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

constexpr auto EnumNameTable(ScreenOrientation) {
    using enum ScreenOrientation;
    return std::to_array<EnumEntry<ScreenOrientation>>({
        {Portrait, "Portrait"},
        {PortraitUpsideDown, "PortraitUpsideDown"},
        {LandscapeLeft, "LandscapeLeft"},
        {LandscapeRight, "LandscapeRight"},
        {AutoRotation, "AutoRotation"},
    });
}

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    Screen() = delete;

    static int width();
    static int height();
    // Sizes that are not positive are refused with an error and leave the resolution as it was.
    static void SetResolution(int width, int height, bool fullscreen);
    // The display's own size in pixels, whatever the window's is.
    static int currentResolutionWidth();
    static int currentResolutionHeight();
    static void SetCurrentResolution(int width, int height);
    static float dpi();
    static void SetDpi(float value);
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation value);
    // Whether the device may turn the picture to each landscape side by itself.
    static bool autorotateToLandscapeLeft();
    static void SetAutorotateToLandscapeLeft(bool value);
    static bool autorotateToLandscapeRight();
    static void SetAutorotateToLandscapeRight(bool value);
    static bool fullScreen();
    static void SetFullScreen(bool value);
    static int sleepTimeout();
    static void SetSleepTimeout(int value);

    static void ResetForTests();
};

}  // namespace engine
