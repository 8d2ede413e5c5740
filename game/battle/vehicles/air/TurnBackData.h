#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"

namespace engine {
class FieldVisitor;
}

enum class TurnBackStateEnum { Waiting = 0, Start = 1, Turn90 = 2, Turn180 = 3, Ending = 4, Reloading = 5 };

// The turn-around manoeuvre of one flying vehicle: its timed states, its way points relative to the
// rotation it started from, its reload, and the camera's path while it runs. The aircraft drives it; the
// turn-around button and the flight camera read it.
class TurnBackData {
public:
    // Seconds after the manoeuvre's end at which the camera is home and the ability reloads.
    static constexpr float CAMERA_RETURN_SECONDS = 1.5F;

    int delayFrameStart = 1;
    std::vector<engine::Vector3> rotationSteps{{-135, 0, 0}, {50, 180, 0}, {0, 180, 0}};
    float speed = 50;
    float camSpeed = 80;
    engine::Vector3 camPosOffset{0, -20, -50};

    engine::Vector3 StartPosition;
    engine::Quaternion StartRotation;
    engine::Quaternion CurrentRotation;
    TurnBackStateEnum State = TurnBackStateEnum::Waiting;
    int Index = 0;
    std::vector<engine::Quaternion> QuaternionsSteps;

    // The server options' whole seconds of the ability's reload ("air_turn"); 0 without options.
    static float ReloadTime();

    void Start(const engine::Transform& vehicle, float time);
    void Update(float time);
    void Wait();
    void End(float time);
    void Reload();
    void Reload(float time);

    bool IsWaiting() const { return State == TurnBackStateEnum::Waiting; }
    bool IsEnding() const { return State == TurnBackStateEnum::Ending; }
    bool IsReloading() const { return State == TurnBackStateEnum::Reloading; }
    // 0..1 from the manoeuvre's start; full at once without a reload time.
    float PercentageReload(float time) const;

    void CreatQuaternionsSteps();
    // `CurrentRotation` turned towards way point `Index` by this frame's share of the turn rate, which grows
    // with the vehicle's speed stat.
    engine::Quaternion NextRotation(float speedAirCraft);
    // The camera's local position during the manoeuvre, from its normal position `camPos`.
    engine::Vector3 CamPos(engine::Vector3 camPos, float time);

    float StartTime() const { return startTime; }
    void Fields(engine::FieldVisitor& f);

private:
    float lastTime = 0;
    float startTime = 0;
};
