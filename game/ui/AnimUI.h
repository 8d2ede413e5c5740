#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"

namespace AnimUI {

// One step of a sequence: what is animated, how, and for how long.
struct AnimUIComponent {
    enum class AnimMode : int32_t {
        Blink = 0,
        GradientBlink = 1,
        Rotator = 2,
        Bounce = 3,
        Shake = 4,
        Scaling = 5
    };

    engine::Ref<engine::GameObject> Target;
    AnimMode Mode = AnimMode::Blink;
    bool Reverse = false;
    float DelayBefore = 0;
    float DelayAfter = 0;
    // Divides the kind's period.
    float Speed = 1;
    // In animation time, which runs at the controller's speedAnimation per fixed step.
    float Duration = 0;

    void Fields(engine::FieldVisitor& f);
};

constexpr auto EnumNameTable(AnimUIComponent::AnimMode) {
    using enum AnimUIComponent::AnimMode;
    return std::to_array<engine::EnumEntry<AnimUIComponent::AnimMode>>({
        {Blink, "Blink"},
        {GradientBlink, "GradientBlink"},
        {Rotator, "Rotator"},
        {Bounce, "Bounce"},
        {Shake, "Shake"},
        {Scaling, "Scaling"},
    });
}

// The logic of one kind of step, computed for one fixed step of the engine per call.
class IAnimation {
public:
    virtual ~IAnimation() = default;
    virtual void Init(const AnimUIComponent& component) = 0;
    virtual void Anim(float time) = 0;
    virtual void Reset() = 0;
};

class AnimUIComponentFactory {
public:
    // Null for a name that is no kind.
    static std::unique_ptr<IAnimation> CreateComponent(const std::string& name);
};

// Plays its steps one after the other, once or in a loop: at its first frame, while the pointer is over
// it, while another object is shown, or whenever another controller runs.
class AnimUIController : public engine::Script {
public:
    float speedAnimation = 0.02F;
    bool IsCyclic = false;
    bool DontShowIfVip = false;
    bool TurnOffOtherAnimation = false;
    bool IsAutomatically = false;
    bool RandomStart = false;
    float CustomStart = 0;
    bool OnHover = false;
    engine::Ref<AnimUIController> RunWithOtherAnimation;
    engine::Ref<engine::GameObject> ShowWhileActiveThisObject;
    std::vector<AnimUIComponent> Animations;

    int32_t iterator = 0;

    void Run();
    void Stop();
    void UpdateAnimation();
    void LocalRun();
    void CheckCondition();
    void TurnOffOtherAnimations();
    void TurnOnOtherAnimations();

    // A sequence was started and not stopped (it may still wait for its start delays).
    bool HasSequence() const { return static_cast<bool>(sequence); }
    bool IsRunning() const { return isRunning; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine Sequence();
    void BuildLogic();
    // One line of the run that tells what the controller plays and what starts it.
    void LogSetUp() const;
    void ResetLogic();
    // What Stop does apart from stopping the routine, so that the routine can end itself.
    void EndSequence();
    void OnHoverOver(engine::ui::UIItem*);
    void OnHoverOut(engine::ui::UIItem*);

    std::vector<std::unique_ptr<IAnimation>> animationLogic;
    engine::Coroutine sequence;
    std::vector<engine::Ref<AnimUIController>> otherComponents;
    engine::Ref<engine::ui::UIItem> hoverItem;
    bool watchOtherAnimation = false;
    bool watchCondition = false;
    bool isRunning = false;
};

// The shared shape of the kinds: the half period h = Duration / Speed / 2 and the fixed step dt taken at
// Init. A step with a Speed of 0 has no period: it keeps its target still.
class TimedAnimation : public IAnimation {
protected:
    // False, with a warning, for a step with a Speed of 0.
    bool TakeTiming(const AnimUIComponent& component);
    // The number of fixed steps a span of animation time takes.
    float Steps(float span) const { return span / dt; }
    // The time folded into one period; true in its first half.
    bool FirstHalf(float time) const;

    float halfDuration = 0;
    float dt = 0;
    bool reverse = false;
    bool inert = true;
};

class Blink : public TimedAnimation {
public:
    void Init(const AnimUIComponent& component) override;
    void Anim(float time) override;
    void Reset() override;

private:
    engine::Ref<engine::ui::Sprite> sprite;
    float koef = 0;
    float startAlpha = 0;
};

class GradientBlink : public TimedAnimation {
public:
    void Init(const AnimUIComponent& component) override;
    void Anim(float time) override;
    void Reset() override;

private:
    engine::Ref<engine::ui::ClippedSprite> sprite;
    float defaultAlpha = 0;
};

class Rotator : public TimedAnimation {
public:
    void Init(const AnimUIComponent& component) override;
    void Anim(float time) override;
    void Reset() override;

private:
    engine::Ref<engine::Transform> transform;
    engine::Quaternion startRotation;
    float delta = 0;
};

class Scaling : public TimedAnimation {
public:
    void Init(const AnimUIComponent& component) override;
    void Anim(float time) override;
    void Reset() override;

private:
    engine::Ref<engine::Transform> transform;
    float koef = 0;
    engine::Vector2 startScale;
    float startDepthScale = 1;
};

}  // namespace AnimUI

namespace Anim {

class Bounce : public AnimUI::TimedAnimation {
public:
    void Init(const AnimUI::AnimUIComponent& component) override;
    void Anim(float time) override;
    void Reset() override;

private:
    engine::Ref<engine::Transform> transform;
    float koef = 0;
    engine::Vector3 startPos;
};

class Shake : public AnimUI::TimedAnimation {
public:
    void Init(const AnimUI::AnimUIComponent& component) override;
    void Anim(float time) override;
    void Reset() override;

private:
    engine::Ref<engine::Transform> transform;
    float koef = 0;
    engine::Quaternion startRot;
};

}  // namespace Anim
