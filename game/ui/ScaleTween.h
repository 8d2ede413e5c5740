#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"

// A press: each time its object is enabled it shrinks to onDownScale and grows back, on the interface's
// clock.
class ScaleTween : public engine::Script {
public:
    engine::Vector3 onUpScale;
    engine::Vector3 onDownScale{0.9F, 0.9F, 0.9F};
    float tweenDuration = 0.1F;
    float startDelay = 0;
    bool internalTweenInProgress = false;
    engine::Vector3 tweenTargetScale{1, 1, 1};
    engine::Vector3 tweenStartingScale{1, 1, 1};
    float tweenTimeElapsed = 0;

    void ButtonDown();
    void StartAnimation();
    engine::Routine DoScaleTween();

    void Awake() override;
    void OnEnable() override;
    void Fields(engine::FieldVisitor& f) override;
};
