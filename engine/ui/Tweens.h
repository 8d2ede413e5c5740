#pragma once

#include <functional>
#include <memory>

#include "engine/base/fwd.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"

namespace engine::ui {

// How a tween's progress (0..1 of its duration) maps to the share of the way from its start value to
// its end value.
enum class Ease : int {
    Linear = 0,
    InQuad = 1,
    OutQuad = 2,
    InOutQuad = 3,
    InCubic = 4,
    OutCubic = 5,
    InOutCubic = 6,
};

// The share of the way at `t` (clamped to 0..1); 0 at the start and 1 at the end for every ease.
float Evaluate(Ease ease, float t);

// The handle of one tween. It reads as inactive once the tween has completed, was killed or lost its
// target; an empty handle is inactive and ignores every call.
class Tweener {
public:
    Tweener() = default;

    bool IsActive() const;
    bool IsComplete() const;
    float Elapsed() const;
    float Duration() const;

    // Ends the tween where it stands; with `complete` it first jumps to the end value and runs the
    // completion. A tween that is no longer active is left as it is.
    void Kill(bool complete = false);
    Tweener& SetEase(Ease ease);
    // Runs once, when the tween reaches its end value (not when it is killed without completing).
    Tweener& OnComplete(std::function<void()> callback);

    struct Record;

private:
    friend class Tweens;
    explicit Tweener(std::shared_ptr<Record> record) : record_(std::move(record)) {}
    std::shared_ptr<Record> record_;
};

// Tweens of the current engine, advanced by game time once a frame before the scripts' updates. Each
// starts from its target's value when it is made and ends exactly on the value asked for.
class Tweens {
public:
    Tweens() = delete;

    static constexpr Ease defaultEase = Ease::OutQuad;

    static Tweener LocalMove(Transform* target, Vector3 to, float duration);
    static Tweener LocalScale(Transform* target, Vector3 to, float duration);
    static Tweener Fade(Widget* target, float to, float duration);

    // Tweens of the current engine that still run.
    static int ActiveCount();

private:
    static Tweener Start(Object* target, float duration, std::function<void(float share)> apply);
};

}  // namespace engine::ui
