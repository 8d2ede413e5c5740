#pragma once

#include "engine/base/Object.h"

class WheelGH;

// One axle of the wheeled armoured vehicle, applied to its wheel colliders at spawn and every physics step.
struct AxleInfo {
    engine::Ref<WheelGH> leftWheel;
    engine::Ref<WheelGH> rightWheel;
    bool motor = false;
    bool steering = false;
    float steerQualifier = 1;
    bool limitVisualAngle = false;
    // Degrees.
    float maxVisualAngle = 90;
    float suspensionHeight = 0.3F;
    // Stiffness of the forward and the sideways friction curves.
    float forwardGrip = 2;
    float sideGrip = 1.5F;

    // A template, so that the record is read only where the wheel's type is known.
    template <class Visitor>
    void Fields(Visitor& f) {
        f("leftWheel", leftWheel);
        f("rightWheel", rightWheel);
        f("motor", motor);
        f("steering", steering);
        f("steerQualifier", steerQualifier);
        f("limitVisualAngle", limitVisualAngle);
        f("maxVisualAngle", maxVisualAngle);
        f("suspensionHeight", suspensionHeight);
        f("forwardGrip", forwardGrip);
        f("sideGrip", sideGrip);
    }
};
