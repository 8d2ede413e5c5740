#pragma once

namespace Halvo::Timer {

// A countdown that its owner ticks. Idle (made or stopped), running (time left after Start) or
// expired (run out, stop action not yet taken); CanRunActionStop takes the stop action.
class Timer {
public:
    explicit Timer(float startTime) : startTime(startTime) {}

    Timer& SetStartTime(float seconds) {
        startTime = seconds;
        return *this;
    }
    // 0 or less starts from the configured time.
    Timer& Start(float seconds = 0.0F) {
        isCompletedActionStop = false;
        curentTime = seconds > 0.0F ? seconds : startTime;
        return *this;
    }
    void Stop() {
        curentTime = 0.0F;
        isCompletedActionStop = true;
    }
    // False, changing nothing, when no time is left.
    bool Tick(float delta) {
        if (curentTime <= 0.0F)
            return false;
        curentTime -= delta;
        return true;
    }
    bool IsTicked() const { return curentTime > 0.0F; }
    // True exactly once after a started countdown has run out.
    bool CanRunActionStop() {
        if (isCompletedActionStop || curentTime > 0.0F)
            return false;
        isCompletedActionStop = true;
        return true;
    }
    float CurentTime() const { return curentTime; }

private:
    float curentTime = 0.0F;
    float startTime;
    bool isCompletedActionStop = true;
};

}  // namespace Halvo::Timer
