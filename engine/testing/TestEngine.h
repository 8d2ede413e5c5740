#pragma once

#include <memory>
#include <string>

#include "engine/loop/Engine.h"

namespace engine::testing {

// An engine that a test owns and ticks by hand, frame by frame, with a fixed frame time.
// Content is read from DEEPREIGN_CONTENT_DIR or the folder the test names.
class TestEngine {
public:
    explicit TestEngine(double frameSeconds = 1.0 / 60.0);
    ~TestEngine();

    Engine& engine() { return *engine_; }
    void Tick(int frames = 1);
    // Ticks until `done` holds or `maxFrames` pass; true when it held.
    template <class Done>
    bool TickUntil(Done done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }
    void TickSeconds(double seconds);
    double frameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

private:
    std::unique_ptr<Engine> engine_;
    double frameSeconds_;
};

}  // namespace engine::testing
