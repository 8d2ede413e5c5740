#pragma once

namespace engine::ui {

// The interface's own clock: real time, so that buttons and pop-ups keep moving while the game's time is
// slowed or stopped.
class UITime {
public:
    UITime() = delete;
    // The real time of the current frame.
    static float deltaTime();
};

}  // namespace engine::ui
