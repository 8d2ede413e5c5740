#pragma once

#include <cstdint>

#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"

// Watches the screen: announces a settled change of the window size and a switch of the window mode,
// and brings screens wider than 16:9 back to 16:9 at their height.
class ScreenExtensions : public engine::Script {
public:
    enum class State : int32_t { Fullscreen = 0, Window = 1 };
    enum class AspectRatio : int32_t { SixteenToNine = 0, FourToThree = 1, SixteenToTen = 2 };

    static constexpr float THE_MOST_NARROW_RESOLUTION = 1.7777778F;

    // The shape of the main camera's view, which spans the screen.
    static AspectRatio Aspect();
    static AspectRatio AspectOf(float aspect);
    static bool IsNarrowScreen();

    engine::Routine FixForNarrowScreen();
    engine::Routine OnResolutionChange();

    bool IsExecutingNarrowScreenFix() const { return isExecutingNarrowScreenFix; }
    bool IsChangingResolution() const { return isChangingResolution; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnWindowModeChanged(EventInfo_SimpleEvent&);
    void LogScreen(const char* prefix) const;

    int32_t width = 0;
    int32_t height = 0;
    State state = State::Window;
    engine::Coroutine resolutionChange;
    bool isExecutingNarrowScreenFix = false;
    bool isChangingResolution = false;
};
