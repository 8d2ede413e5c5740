/*
 * Steps an engine by hand, waiting for background answers before each frame.
 */
#include "engine/testing/TestEngine.h"

#include <cmath>

namespace engine::testing {

TestEngine::TestEngine(double frameSeconds) : engine_(std::make_unique<Engine>()), frameSeconds_(frameSeconds) {}

TestEngine::~TestEngine() = default;

void TestEngine::Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->WaitForBackgroundWork(answerSeconds_);
        engine_->Frame(frameSeconds_);
    }
}

void TestEngine::TickSeconds(double seconds) {
    // Part frames round up, 3.6 to 4, while the 1e-9 keeps rounding noise such as 3.0000000001 at
    // 3.
    Tick(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-9)));
}

}  // namespace engine::testing
