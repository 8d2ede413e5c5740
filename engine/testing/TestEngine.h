#pragma once

#include <memory>
#include <string>

#include "engine/loop/Engine.h"

namespace engine::testing {

// An engine that a test owns and ticks by hand, frame by frame, with a fixed frame time. Before each frame
// it waits (a bounded time) for every answer its worker threads owe, so an answer arrives on the frame
// after its request however loaded the machine is. Content is read from DEEPREIGN_CONTENT_DIR or the
// folder the test names.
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
    // The longest a frame waits for answers; a test of an answer that never comes sets it short.
    void SetAnswerSeconds(double seconds) { answerSeconds_ = seconds; }

private:
    std::unique_ptr<Engine> engine_;
    double frameSeconds_;
    double answerSeconds_ = 10.0;
};

}  // namespace engine::testing
