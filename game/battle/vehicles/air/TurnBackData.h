#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

enum class TurnBackStateEnum : int32_t {
    Waiting = 0,
    Start = 1,
    Turn90 = 2,
    Turn180 = 3,
    Ending = 4,
    Reloading = 5
};

// The turn-around manoeuvre of a flying vehicle: its timed states, its way points relative to where it began,
// the camera's path while it lasts and the reload of the ability, counted from the manoeuvre's start. The
// aircraft drives it; the turn-around button and the flight camera read it.
class TurnBackData {
public:
    // Frames the manoeuvre waits in Start before it turns.
    int delayFrameStart = 1;
    // Euler angles in degrees, in the vehicle's own frame at the start.
    std::vector<engine::Vector3> rotationSteps{{-135, 0, 0}, {50, 180, 0}, {0, 180, 0}};
    // Turn-rate multiplier.
    float speed = 50;
    // Camera travel, units per second, and where the camera stands at the height of the manoeuvre.
    float camSpeed = 80;
    engine::Vector3 camPosOffset{0, -20, -50};

    // Seconds, from the options' "air_turn"; 0 without them.
    static float ReloadTime();

    void Start(const engine::Transform& transform, float time);
    // Back to Waiting once the reload time has passed since the start.
    void Update(float time);
    void Wait();
    void End(float time);
    // Without a time the reload counts from the manoeuvre's start.
    void Reload(std::optional<float> time = std::nullopt);
    bool IsWaiting() const { return state == TurnBackStateEnum::Waiting; }
    bool IsEnding() const { return state == TurnBackStateEnum::Ending; }
    bool IsReloading() const { return state == TurnBackStateEnum::Reloading; }
    // 0..1; a reload time of 0 is always full.
    float PercentageReload(float time) const;
    // The way points as absolute rotations.
    void CreatQuaternionsSteps();
    // The rotation reached so far turned towards the current way point, at a rate from the vehicle's speed
    // stat.
    engine::Quaternion NextRotation(float speedAirCraft);
    // The camera's local position: out to the offset while the manoeuvre runs, back to camPos after it; the
    // reload starts 1.5 s after the end.
    engine::Vector3 CamPos(engine::Vector3 camPos, float time);

    engine::Vector3 StartPosition() const { return startPosition; }
    void SetStartPosition(engine::Vector3 value) { startPosition = value; }
    engine::Quaternion StartRotation() const { return startRotation; }
    void SetStartRotation(engine::Quaternion value) { startRotation = value; }
    engine::Quaternion CurrentRotation() const { return currentRotation; }
    void SetCurrentRotation(engine::Quaternion value) { currentRotation = value; }
    TurnBackStateEnum State() const { return state; }
    void SetState(TurnBackStateEnum value) { state = value; }
    int Index() const { return index; }
    void SetIndex(int value) { index = value; }
    const std::vector<engine::Quaternion>& QuaternionsSteps() const { return quaternionsSteps; }
    void SetQuaternionsSteps(std::vector<engine::Quaternion> value) { quaternionsSteps = std::move(value); }

    // The template's values, under the vehicle's "turnBackData".
    void Fields(engine::FieldVisitor& f);

    static constexpr float CAMERA_RETURN_DELAY = 1.5F;

private:
    engine::Vector3 startPosition;
    engine::Quaternion startRotation = engine::Quaternion::identity();
    engine::Quaternion currentRotation = engine::Quaternion::identity();
    TurnBackStateEnum state = TurnBackStateEnum::Waiting;
    int index = 0;
    std::vector<engine::Quaternion> quaternionsSteps;
    float lastTime = 0;
    float startTime = 0;
};
