#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"

// What pages and buttons ask of an animation that an interface object carries.
class Tween {
public:
    virtual ~Tween() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void OnInit() = 0;
    virtual void OnSetToInitialState() = 0;
};

// A self-driven animation of its object, run as a per-frame routine of the component: initialised once
// when the component is created, reset at every enabling, stopped at every disabling.
class TweenBase : public engine::Script, public Tween {
public:
    bool restartIfInProgress = false;
    bool setToInitialStateAtStop = true;
    bool playOnEnable = false;

    void Init();
    // Refused for an inactive object, an uninitialised tween, invalid parameters and, unless it may
    // restart, a tween already in progress.
    void Play() override;
    void Stop() override;
    void OnInit() override {}
    void OnSetToInitialState() override {}
    void SetToInitialState();
    void SetActiveAnimation(bool en);
    bool IsTweenInProgress() const { return tweenInProgress; }
    bool IsInited() const { return isInited; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual engine::Routine Animate();
    virtual bool IsParametersValid() { return true; }
    // The end of a routine: back to the initial state when stopping asks for it, and no longer in progress.
    void Finish();

    bool tweenInProgress = false;

private:
    engine::Coroutine routine;
    bool isInited = false;
};

// An endless rise and fall of its sprites' alpha between two bounds.
class TweenAlpha : public TweenBase {
public:
    float minAlpha = 0;
    float maxAlpha = 1;
    std::vector<engine::Ref<engine::ui::Sprite>> objectsToAnimate;
    float alphaInSecond = 1;
    std::vector<float> objectsInitialAlpha;
    float curAlpha = 0;

    bool Direction() const { return direction; }

    void OnInit() override;
    void OnSetToInitialState() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    bool IsParametersValid() override;
    engine::Routine Animate() override;

private:
    void SetAlpha(float alpha);

    bool direction = true;
};

// An endless show and hide of its objects.
class TweenBlink : public TweenBase {
public:
    float showingTime = 0.4F;
    float pauseTime = 0.4F;
    std::vector<engine::Ref<engine::GameObject>> objectsToAnimate;
    bool stateOnAwake = false;
    float showingTimeCounter = 0.4F;
    float pauseTimeCounter = 0.4F;

    bool State() const { return state; }
    void SetState(bool value);

    void OnInit() override;
    void OnSetToInitialState() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    bool IsParametersValid() override;
    engine::Routine Animate() override;

private:
    bool state = true;
};

// One pulse of the object's local scale up to a peak and back.
class TweenScale : public TweenBase {
public:
    enum class AnimationType : int32_t { Pulse = 0 };

    AnimationType animationType = AnimationType::Pulse;
    engine::Vector3 tweenScale{1.2F, 1.2F, 1.0F};
    float tweenDuration = 0.5F;
    engine::Vector3 startScale;
    float tweenTimeElapsed = 0;
    float tweenHalfDuration = 0;

    void OnInit() override;
    void OnSetToInitialState() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    bool IsParametersValid() override { return tweenDuration > 0; }
    engine::Routine Animate() override;
};

// One shake of the object's local position in its plane, fading out towards the end.
class TweenShake : public TweenBase {
public:
    enum class AnimationType : int32_t { Perlin = 0, Random = 1, Periodic = 2 };

    AnimationType animationType = AnimationType::Perlin;
    float duration = 0.5F;
    float speed = 5;
    float magnitude = 10;
    engine::Vector3 startPosition;
    float elapsed = 0;

    void OnInit() override;
    void OnSetToInitialState() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    bool IsParametersValid() override { return duration > 0; }
    engine::Routine Animate() override;
};
