#pragma once

namespace engine {

// The frame clock of the current engine.
class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    // The frame's duration averaged over the last frames, steadier than deltaTime for smoothing.
    static float smoothDeltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static int frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
