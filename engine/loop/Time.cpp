/*
 * Answers every clock query from the time state of the engine that is current at the moment of the
 * call, so nothing is cached here and switching engines switches the clock. During a fixed step,
 * time and deltaTime report the fixed clock in place of the frame clock.
 */
#include "engine/loop/Time.h"

#include "engine/loop/Engine.h"

namespace engine {
namespace {
Engine::TimeState& T() { return Engine::Current().TimeNow(); }
}  // namespace

float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
double Time::timeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
float Time::deltaTime() {
    return static_cast<float>(T().inFixedStep ? T().fixedDeltaTime : T().deltaTime);
}
// A negative stored value is reported as 0.
float Time::smoothDeltaTime() { return static_cast<float>(T().smoothDeltaTime < 0 ? 0 : T().smoothDeltaTime); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(T().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
double Time::realtimeSinceStartupAsDouble() { return T().realtime; }
float Time::fixedDeltaTime() { return static_cast<float>(T().fixedDeltaTime); }
void Time::SetFixedDeltaTime(float seconds) { T().fixedDeltaTime = seconds; }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::timeScale() { return static_cast<float>(T().timeScale); }
// Negative scales are stored as 0, so time can stop but a negative scale can't run it backwards.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
float Time::maximumDeltaTime() { return static_cast<float>(T().maximumDeltaTime); }
int Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

}  // namespace engine
