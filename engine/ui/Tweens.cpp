/*
 * Moves, scales and fades objects over time. Each factory reads the start value, wraps a setter in
 * a lambda and passes it to Start, which adds a record to the engine's TweenSystem and returns a
 * handle sharing it. Step advances the records and applies the eased share; at the full duration,
 * or on Kill(true), Record::Complete sets the end value and then runs the callback. A handle still
 * answers after the system has dropped its record.
 */
#include "engine/ui/Tweens.h"

#include <algorithm>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/Debug.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/object/Transform.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0F, 1.0F);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0F - t);
        // The two halves meet at 0.5: a t of 0.25 gives 0.125 and 0.75 gives 0.875.
        case Ease::InOutQuad:
            return t < 0.5F ? 2.0F * t * t : 1.0F - 2.0F * (1.0F - t) * (1.0F - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0F - t;
            return 1.0F - u * u * u;
        }
        case Ease::InOutCubic: {
            const float u = 1.0F - t;
            return t < 0.5F ? 4.0F * t * t * t : 1.0F - 4.0F * u * u * u;
        }
    }
    // Reached only by a value outside the enumerators, which then acts as linear.
    return t;
}

struct Tweener::Record {
    Ref<Object> target;
    // Sets the target's value at a share of the way.
    std::function<void(float share)> apply;
    std::function<void()> completed;
    float duration = 0;
    float elapsed = 0;
    Ease ease = Tweens::defaultEase;
    bool active = true;
    bool complete = false;

    // The flags change first, so a Kill from inside the setter or the callback finds the tween
    // inactive and does nothing. The callback is moved to a local before it runs.
    void Complete() {
        active = false;
        complete = true;
        if (target)
            Debug::Guard([this] { apply(1.0F); });
        if (auto callback = std::move(completed))
            Debug::Guard(callback);
    }
};

namespace {

class TweenSystem final : public Engine::System {
public:
    explicit TweenSystem(Engine& engine) : hook_(engine.AddFrameHook([this] { Step(); })) {}

    void Add(std::shared_ptr<Tweener::Record> record) { records_.push_back(std::move(record)); }
    // Killed records stay in the list until the next Step, so they are filtered out here.
    int ActiveCount() const {
        return static_cast<int>(std::count_if(records_.begin(), records_.end(), [](const auto& record) {
            return record->active && record->target;
        }));
    }

private:
    void Step() {
        const float delta = Time::deltaTime();
        // Tweens made by a completion start on the next frame.
        const size_t count = records_.size();
        for (size_t i = 0; i < count; ++i) {
            // The copied pointer keeps the record valid when a callback adds a tween and the
            // vector reallocates.
            const std::shared_ptr<Tweener::Record> record = records_[i];
            if (!record->active)
                continue;
            // A lost target ends the tween without marking it complete or running its callback.
            if (!record->target) {
                record->active = false;
                continue;
            }
            record->elapsed += delta;
            // A zero duration always lands here, so the division below never has a zero divisor.
            if (record->elapsed >= record->duration) {
                record->elapsed = record->duration;
                record->Complete();
            } else {
                const float share = Evaluate(record->ease, record->elapsed / record->duration);
                Debug::Guard([&] { record->apply(share); });
            }
        }
        // Erasing waits until the loop is over, as it would shift the indexes still to be visited.
        std::erase_if(records_, [](const auto& record) { return !record->active; });
    }

    std::vector<std::shared_ptr<Tweener::Record>> records_;
    // Declared after records_, so it is destroyed before the list that its hook walks.
    ScopedConnection hook_;
};

}  // namespace

Tweener Tweens::Start(Object* target, float duration, std::function<void(float)> apply) {
    auto record = std::make_shared<Tweener::Record>();
    record->target = target;
    record->apply = std::move(apply);
    // A negative duration becomes zero and ends at the first step.
    record->duration = std::max(duration, 0.0F);
    Engine::Current().GetSystem<TweenSystem>().Add(record);
    return Tweener(std::move(record));
}

// Checks the target too, so the handle reads inactive before Step has noticed the loss.
bool Tweener::IsActive() const {
    return record_ && record_->active && record_->target;
}

bool Tweener::IsComplete() const {
    return record_ && record_->complete;
}

float Tweener::Elapsed() const {
    return record_ ? record_->elapsed : 0.0F;
}

float Tweener::Duration() const {
    return record_ ? record_->duration : 0.0F;
}

void Tweener::Kill(bool complete) {
    if (!IsActive())
        return;
    if (complete)
        record_->Complete();
    else
        record_->active = false;
}

// The share is computed afresh from elapsed time, so changing the ease midway can make the value
// jump.
Tweener& Tweener::SetEase(Ease ease) {
    if (record_)
        record_->ease = ease;
    return *this;
}

// Replaces any earlier callback; one set after the tween has ended is not run.
Tweener& Tweener::OnComplete(std::function<void()> callback) {
    if (record_)
        record_->completed = std::move(callback);
    return *this;
}

Tweener Tweens::LocalMove(Transform* target, Vector3 to, float duration) {
    if (!target)
        return {};
    const Vector3 from = target->localPosition();
    Ref<Transform> ref(target);
    // The lambda uses ref unchecked because Step and Complete test the record's target before
    // calling it.
    return Start(target, duration, [ref, from, to](float share) {
        ref->SetLocalPosition(Vector3::LerpUnclamped(from, to, share));
    });
}

Tweener Tweens::LocalScale(Transform* target, Vector3 to, float duration) {
    if (!target)
        return {};
    const Vector3 from = target->localScale();
    Ref<Transform> ref(target);
    return Start(target, duration, [ref, from, to](float share) {
        ref->SetLocalScale(Vector3::LerpUnclamped(from, to, share));
    });
}

Tweener Tweens::Fade(Widget* target, float to, float duration) {
    if (!target)
        return {};
    const float from = target->alpha();
    Ref<Widget> ref(target);
    return Start(target, duration,
                 [ref, from, to](float share) { ref->SetAlpha(from + (to - from) * share); });
}

int Tweens::ActiveCount() {
    return Engine::Current().GetSystem<TweenSystem>().ActiveCount();
}

}  // namespace engine::ui
