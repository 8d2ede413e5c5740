/*
 * Drives four interface animations, of alpha, visibility, scale and position, through one shared
 * life cycle. OnInit captures the starting state once, Play checks its conditions and starts the
 * Animate coroutine, and Stop or Finish ends the run and, if so configured, puts the captured
 * state back. The flag tweenInProgress links the two sides: Animate raises it and checks it
 * between frames, and Stop lowers it. Nothing plays or resets before Init has run.
 */
#include "game/ui/TweenBase.h"

#include <cmath>
#include <string>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/PerlinNoise.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "game/core/math/Random.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(TweenBase, "TweenBase");
ENGINE_REGISTER_COMPONENT(TweenAlpha, "TweenAlpha");
ENGINE_REGISTER_COMPONENT(TweenBlink, "TweenBlink");
ENGINE_REGISTER_COMPONENT(TweenScale, "TweenScale");
ENGINE_REGISTER_COMPONENT(TweenShake, "TweenShake");

void TweenBase::Fields(engine::FieldVisitor& f) {
    f("restartIfInProgress", restartIfInProgress);
    f("setToInitialStateAtStop", setToInitialStateAtStop);
    f("playOnEnable", playOnEnable);
}

void TweenBase::Awake() {
    Init();
}

// Runs OnInit a single time, so a later call cannot capture a half-animated scale, position or
// alpha as the initial one.
void TweenBase::Init() {
    if (isInited)
        return;
    OnInit();
    isInited = true;
}

void TweenBase::Play() {
    if (!gameObject()->activeInHierarchy() || !isInited || !IsParametersValid())
        return;
    if (tweenInProgress && !restartIfInProgress)
        return;
    // Ends an earlier run before a new one starts, so two coroutines never animate the same
    // object. With setToInitialStateAtStop it also resets the object, even if nothing was running.
    Stop();
    // The progress flag is not set here, so an override of Animate has to raise it before its
    // first check.
    routine = StartCoroutine(Animate());
}

void TweenBase::Stop() {
    if (!isInited)
        return;
    tweenInProgress = false;
    if (routine) {
        StopCoroutine(routine);
        routine = {};
    }
    // Does not depend on a running animation: disabling an idle tween resets it too.
    if (setToInitialStateAtStop)
        OnSetToInitialState();
}

void TweenBase::SetToInitialState() {
    if (isInited)
        OnSetToInitialState();
}

void TweenBase::SetActiveAnimation(bool en) {
    if (en)
        Play();
    else
        Stop();
}

void TweenBase::OnEnable() {
    // This reset ignores setToInitialStateAtStop, so a tween that keeps its state when stopped
    // still starts afresh at the next enabling.
    if (isInited)
        OnSetToInitialState();
    if (playOnEnable)
        Play();
}

void TweenBase::OnDisable() {
    Stop();
}

// Called by Animate just before it returns, so there is no coroutine to stop here, unlike in Stop.
void TweenBase::Finish() {
    if (setToInitialStateAtStop)
        OnSetToInitialState();
    tweenInProgress = false;
}

// The default animation changes nothing and counts as in progress for a single yield.
engine::Routine TweenBase::Animate() {
    tweenInProgress = true;
    co_yield nullptr;
    tweenInProgress = false;
}

void TweenAlpha::Fields(engine::FieldVisitor& f) {
    TweenBase::Fields(f);
    f("minAlpha", minAlpha);
    f("maxAlpha", maxAlpha);
    f("objectsToAnimate", objectsToAnimate);
    f("alphaInSecond", alphaInSecond);
}

void TweenAlpha::OnInit() {
    objectsInitialAlpha.clear();
    for (size_t i = 0; i < objectsToAnimate.size(); ++i) {
        const engine::ui::Sprite* sprite = objectsToAnimate[i].get();
        if (!sprite)
            engine::Debug::LogError(core::Format("objectsToAnimate[{0}] is null", i));
        // Positions stay aligned with the sprites, so an empty entry keeps a place of its own.
        objectsInitialAlpha.push_back(sprite ? sprite->alpha() : 0.0F);
    }
}

void TweenAlpha::OnSetToInitialState() {
    for (size_t i = 0; i < objectsToAnimate.size(); ++i) {
        engine::ui::Sprite* sprite = objectsToAnimate[i].get();
        if (!sprite) {
            engine::Debug::LogError(core::Format("objectsToAnimate[{0}] is null", i));
            continue;
        }
        // A sprite added to the list after OnInit has no captured alpha and keeps the one it has.
        if (i < objectsInitialAlpha.size())
            sprite->SetAlpha(objectsInitialAlpha[i]);
    }
}

bool TweenAlpha::IsParametersValid() {
    return minAlpha >= 0 && maxAlpha <= 1 && minAlpha < maxAlpha && !objectsToAnimate.empty();
}

void TweenAlpha::SetAlpha(float alpha) {
    for (const engine::Ref<engine::ui::Sprite>& sprite : objectsToAnimate)
        if (sprite)
            sprite->SetAlpha(alpha);
}

// With bounds 0 and 1, a speed of 1 and frames of 0.3 seconds, alpha goes 0.3, 0.6, 0.9, 1.2, is
// pinned to 1 while the direction flips, and then falls to 0.7. The loop has no end of its own and
// runs until the tween is stopped.
engine::Routine TweenAlpha::Animate() {
    tweenInProgress = true;
    direction = true;
    curAlpha = minAlpha;
    SetAlpha(minAlpha);
    while (true) {
        if (!tweenInProgress) {
            Finish();
            co_return;
        }
        // Not clamped here: a frame may overshoot a bound by one step before the next one pins it.
        if (direction) {
            if (curAlpha >= maxAlpha) {
                curAlpha = maxAlpha;
                direction = false;
            } else {
                curAlpha += engine::Time::deltaTime() * alphaInSecond;
            }
        } else {
            if (curAlpha <= minAlpha) {
                curAlpha = minAlpha;
                direction = true;
            } else {
                curAlpha -= engine::Time::deltaTime() * alphaInSecond;
            }
        }
        SetAlpha(curAlpha);
        co_yield nullptr;
    }
}

void TweenBlink::Fields(engine::FieldVisitor& f) {
    TweenBase::Fields(f);
    f("showingTime", showingTime);
    f("pauseTime", pauseTime);
    f("objectsToAnimate", objectsToAnimate);
    f("stateOnAwake", stateOnAwake);
}

// The flag and the objects change together, because Animate picks its phase from the flag.
void TweenBlink::SetState(bool value) {
    state = value;
    MiscTools::SetObjectsActivity(objectsToAnimate, value);
}

void TweenBlink::OnInit() {
    SetState(stateOnAwake);
}

void TweenBlink::OnSetToInitialState() {
    SetState(stateOnAwake);
}

bool TweenBlink::IsParametersValid() {
    return showingTime > 0 && pauseTime > 0 && !objectsToAnimate.empty();
}

engine::Routine TweenBlink::Animate() {
    tweenInProgress = true;
    showingTimeCounter = 0;
    pauseTimeCounter = 0;
    // A run opens with the objects shown, whatever stateOnAwake says.
    SetState(true);
    while (true) {
        if (!tweenInProgress) {
            Finish();
            co_return;
        }
        // The counter is compared before it grows, so a phase ends at the first step that has reached it.
        if (state) {
            // With showingTime 0.4 and frames of 0.15 the counter reaches 0.15, 0.30 and 0.45, and
            // the fourth step hides the objects. The surplus 0.05 is dropped, as the counter
            // restarts from zero.
            if (showingTimeCounter >= showingTime) {
                showingTimeCounter = 0;
                SetState(false);
            } else {
                showingTimeCounter += engine::Time::deltaTime();
            }
        } else {
            if (pauseTimeCounter >= pauseTime) {
                pauseTimeCounter = 0;
                SetState(true);
            } else {
                pauseTimeCounter += engine::Time::deltaTime();
            }
        }
        co_yield nullptr;
    }
}

void TweenScale::Fields(engine::FieldVisitor& f) {
    TweenBase::Fields(f);
    f("animationType", animationType);
    f("tweenScale", tweenScale);
    f("tweenDuration", tweenDuration);
}

void TweenScale::OnInit() {
    startScale = transform()->localScale();
    // Computed once, so changing tweenDuration after initialisation does not alter the length of
    // the pulse.
    tweenHalfDuration = tweenDuration * 0.5F;
}

void TweenScale::OnSetToInitialState() {
    transform()->SetLocalScale(startScale);
}

engine::Routine TweenScale::Animate() {
    tweenInProgress = true;
    tweenTimeElapsed = 0;
    if (animationType != AnimationType::Pulse) {
        Finish();
        co_return;
    }
    // Time grows after the yield, so the first frame shows exactly startScale. With a half of 0.25
    // seconds, 0.1 elapsed gives a fraction of 0.4, which takes a scale from 1 towards 1.2 to
    // 1.08.
    while (tweenInProgress && tweenTimeElapsed < tweenHalfDuration) {
        transform()->SetLocalScale(
            engine::Vector3::Lerp(startScale, tweenScale, tweenTimeElapsed / tweenHalfDuration));
        co_yield nullptr;
        tweenTimeElapsed += engine::Time::deltaTime();
    }
    // No yield separates the two loops, so the frame that ends the rise goes straight to fraction
    // zero of the fall, which is the exact peak.
    tweenTimeElapsed = 0;
    while (tweenInProgress && tweenTimeElapsed < tweenHalfDuration) {
        transform()->SetLocalScale(
            engine::Vector3::Lerp(tweenScale, startScale, tweenTimeElapsed / tweenHalfDuration));
        co_yield nullptr;
        tweenTimeElapsed += engine::Time::deltaTime();
    }
    // The last fraction drawn is below one; the exact start scale comes from Finish when
    // setToInitialStateAtStop is set.
    Finish();
}

void TweenShake::Fields(engine::FieldVisitor& f) {
    TweenBase::Fields(f);
    f("animationType", animationType);
    f("duration", duration);
    f("speed", speed);
    f("magnitude", magnitude);
}

void TweenShake::OnInit() {
    startPosition = transform()->localPosition();
}

void TweenShake::OnSetToInitialState() {
    transform()->SetLocalPosition(startPosition);
}

engine::Routine TweenShake::Animate() {
    tweenInProgress = true;
    elapsed = 0;
    // Gives a phase from -1000 up to 1000, so that successive shakes do not repeat one path.
    // Perlin uses the common phase and Periodic the other two.
    const auto phase = [] { return static_cast<float>(MiscTools::random->NextDouble() * 2000.0 - 1000.0); };
    const float commonPhase = phase();
    const float xPhase = phase();
    const float yPhase = phase();
    while (tweenInProgress && elapsed < duration) {
        // Time grows before it is used, so t can pass 1 in the last frame; the clamped damper is
        // then zero and so is the offset. The division relies on IsParametersValid having refused
        // a duration of zero.
        elapsed += engine::Time::deltaTime();
        const float t = elapsed / duration;
        float x = 0;
        float y = 0;
        float damper = 0;
        switch (animationType) {
            case AnimationType::Perlin: {
                // Full strength for the first half, then a linear fade: at t = 0.75 the damper is
                // 0.5.
                damper = 1.0F - engine::Mathf::Clamp01(2.0F * t - 1.0F);
                const float p = commonPhase + t * speed;
                // Noise is sampled along two different axes, so one phase yields separate x and y
                // movements; doubling and subtracting one centres values from 0 to 1 on zero.
                x = 2.0F * engine::Mathf::PerlinNoise(p, 0) - 1.0F;
                y = 2.0F * engine::Mathf::PerlinNoise(0, p) - 1.0F;
                break;
            }
            case AnimationType::Random:
                // The fade takes only the last quarter: at t = 0.875 the damper is 0.5.
                damper = 1.0F - engine::Mathf::Clamp01(4.0F * t - 3.0F);
                x = 2.0F * static_cast<float>(MiscTools::random->NextDouble()) - 1.0F;
                y = 2.0F * static_cast<float>(MiscTools::random->NextDouble()) - 1.0F;
                break;
            case AnimationType::Periodic:
                damper = 1.0F - engine::Mathf::Clamp01(4.0F * t - 3.0F);
                // As t covers the whole shake, speed is the angle in radians swept over it: 5 is a
                // little less than one full turn.
                x = std::sin(xPhase + t * speed);
                y = std::cos(yPhase + t * speed);
                break;
        }
        x *= magnitude * damper;
        y *= magnitude * damper;
        // Offsets start from the captured position, not the current one, so they do not add up
        // from frame to frame.
        transform()->SetLocalPosition(startPosition + engine::Vector3(x, y, 0));
        co_yield nullptr;
    }
    Finish();
}
