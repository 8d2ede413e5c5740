/*
 * Plays a list of timed steps on scene objects, one after another, and resets each step when its
 * time is up. The controller builds one animation object per list entry, and a coroutine walks
 * both lists by the same index, calling Anim on fixed updates. A sequence can start by itself, on
 * hover, by a call, along with another controller or while a watched object is shown. Animations
 * record their target's state in Init, which therefore has to come before Anim and Reset. The
 * sequence handle marks a controller as busy, while isRunning is set only after the start delays.
 */
#include "game/ui/AnimUI.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/core/math/Random.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ProfileInfo.h"

ENGINE_REGISTER_COMPONENT(AnimUI::AnimUIController, "AnimUI.AnimUIController");

namespace AnimUI {

void AnimUIComponent::Fields(engine::FieldVisitor& f) {
    f("Target", Target);
    f("Mode", Mode);
    f("Reverse", Reverse);
    f("DelayBefore", DelayBefore);
    f("DelayAfter", DelayAfter);
    f("Speed", Speed);
    f("Duration", Duration);
}

// The name has to equal the enum name of the step's Mode, letter case included. A name without a
// branch here gives null, and its step then passes its time without moving anything.
std::unique_ptr<IAnimation> AnimUIComponentFactory::CreateComponent(const std::string& name) {
    if (name == "Blink")
        return std::make_unique<Blink>();
    if (name == "GradientBlink")
        return std::make_unique<GradientBlink>();
    if (name == "Rotator")
        return std::make_unique<Rotator>();
    if (name == "Bounce")
        return std::make_unique<Anim::Bounce>();
    if (name == "Shake")
        return std::make_unique<Anim::Shake>();
    if (name == "Scaling")
        return std::make_unique<Scaling>();
    return nullptr;
}

void AnimUIController::Fields(engine::FieldVisitor& f) {
    f("speedAnimation", speedAnimation);
    f("IsCyclic", IsCyclic);
    f("DontShowIfVip", DontShowIfVip);
    f("TurnOffOtherAnimation", TurnOffOtherAnimation);
    f("IsAutomatically", IsAutomatically);
    f("RandomStart", RandomStart);
    f("CustomStart", CustomStart);
    f("OnHover", OnHover);
    f("RunWithOtherAnimation", RunWithOtherAnimation);
    f("ShowWhileActiveThisObject", ShowWhileActiveThisObject);
    f("Animations", Animations);
}

void AnimUIController::Awake() {
    // An object without a UIItem leaves this empty, and hovering then never starts the controller,
    // whatever OnHover says.
    hoverItem = GetComponent<engine::ui::UIItem>();
    if (engine::ui::UIItem* item = hoverItem.get()) {
        item->hoverOver() += engine::MakeDelegate(this, &AnimUIController::OnHoverOver);
        item->hoverOut() += engine::MakeDelegate(this, &AnimUIController::OnHoverOut);
    }
}

void AnimUIController::OnDestroy() {
    if (engine::ui::UIItem* item = hoverItem.get()) {
        item->hoverOver() -= engine::MakeDelegate(this, &AnimUIController::OnHoverOver);
        item->hoverOut() -= engine::MakeDelegate(this, &AnimUIController::OnHoverOut);
    }
    // With both flags down, Update has nothing left that could start a sequence.
    watchOtherAnimation = false;
    watchCondition = false;
}

void AnimUIController::Start() {
    // The list holds this controller too, which is why a size of 1 means it is alone and why the
    // loops over it skip `this`.
    otherComponents.clear();
    for (AnimUIController* controller : GetComponents<AnimUIController>())
        otherComponents.emplace_back(controller);
    BuildLogic();
    LogSetUp();
    // Armed before the checks below, so a controller that does not start by itself can still
    // follow another one.
    watchOtherAnimation = static_cast<bool>(RunWithOtherAnimation);
    if (!IsAutomatically || (ProfileInfo::IsPlayerVIP() && DontShowIfVip))
        return;
    // Here Update takes over the starting and stopping. Because of the return above, only an
    // automatic controller watches the object.
    if (ShowWhileActiveThisObject) {
        CheckCondition();
        return;
    }
    if (TurnOffOtherAnimation)
        TurnOffOtherAnimations();
    LocalRun();
}

void AnimUIController::Update() {
    if (watchOtherAnimation) {
        const AnimUIController* other = RunWithOtherAnimation.get();
        // The other's isRunning turns true after its start delays, so this one does not start
        // during them. The test of `sequence` keeps Update from asking again on each frame.
        if (other && other->isRunning && !sequence)
            Run();
    }
    if (watchCondition) {
        // A missing or destroyed object counts as hidden, so losing it stops the animation.
        const engine::GameObject* watched = ShowWhileActiveThisObject.get();
        const bool shown = watched && watched->activeInHierarchy();
        if (!shown && sequence) {
            Stop();
            if (TurnOffOtherAnimation)
                TurnOnOtherAnimations();
        } else if (shown && !sequence) {
            Run();
        }
    }
}

void AnimUIController::OnHoverOver(engine::ui::UIItem*) {
    if (!OnHover)
        return;
    if (TurnOffOtherAnimation)
        TurnOffOtherAnimations();
    Run();
}

void AnimUIController::OnHoverOut(engine::ui::UIItem*) {
    if (!OnHover)
        return;
    if (TurnOffOtherAnimation)
        TurnOnOtherAnimations();
    Stop();
}

void AnimUIController::Run() {
    // A live sequence holds references into the step lists, so a second Run must not get as far as
    // rebuilding them.
    if ((ProfileInfo::IsPlayerVIP() && DontShowIfVip) || sequence)
        return;
    iterator = 0;
    UpdateAnimation();
    if (TurnOffOtherAnimation)
        TurnOffOtherAnimations();
    LocalRun();
}

void AnimUIController::Stop() {
    if (!sequence)
        return;
    // EndSequence clears the member, so the handle is copied first; otherwise there would be
    // nothing left to stop the coroutine with.
    const engine::Coroutine running = sequence;
    EndSequence();
    StopCoroutine(running);
}

// Shared by Stop and by the coroutine when it finishes on its own. It stops no coroutine, since in
// the second case the caller is the one that is ending.
void AnimUIController::EndSequence() {
    ResetLogic();
    isRunning = false;
    sequence = {};
}

void AnimUIController::ResetLogic() {
    for (const auto& logic : animationLogic)
        if (logic)
            logic->Reset();
}

void AnimUIController::BuildLogic() {
    animationLogic.clear();
    for (const AnimUIComponent& step : Animations) {
        std::unique_ptr<IAnimation> logic =
            AnimUIComponentFactory::CreateComponent(std::string(engine::EnumName(step.Mode)));
        // A null entry is stored as well, because the coroutine finds a step's logic by the step's
        // index and compares the two sizes.
        if (logic)
            logic->Init(step);
        animationLogic.push_back(std::move(logic));
    }
}

void AnimUIController::LogSetUp() const {
    std::string steps;
    for (const AnimUIComponent& step : Animations) {
        if (!steps.empty())
            steps += ", ";
        steps += std::string(engine::EnumName(step.Mode)) + " " +
                 (step.Target ? step.Target->name() : std::string("(no object)"));
    }
    // The first match wins. A controller set both to OnHover and to RunWithOtherAnimation is
    // logged as "on hover", although Start arms the second as well.
    std::string start;
    if (IsAutomatically && ShowWhileActiveThisObject)
        start = "while " + ShowWhileActiveThisObject->name() + " is shown";
    else if (IsAutomatically)
        start = "by itself";
    else if (OnHover)
        start = "on hover";
    else if (const AnimUIController* other = RunWithOtherAnimation.get())
        start = "with " + other->gameObject()->name();
    else
        start = "when asked";
    engine::Debug::Log(core::Format("[AnimUI] {0} plays {1} {2}, {3}.", transform()->Path(),
                                    steps.empty() ? std::string("nothing") : steps,
                                    IsCyclic ? "over and over" : "once", start));
}

void AnimUIController::UpdateAnimation() {
    // Init takes the target's present state as its starting point, so the old logic is reset
    // before the new logic reads it.
    ResetLogic();
    BuildLogic();
}

void AnimUIController::LocalRun() {
    // The handle is set while the start delays are still running, so Run refuses a second start
    // and Stop can cancel during them.
    sequence = StartCoroutine(Sequence());
}

void AnimUIController::CheckCondition() {
    if (ShowWhileActiveThisObject)
        watchCondition = true;
}

void AnimUIController::TurnOffOtherAnimations() {
    if (otherComponents.size() <= 1)
        return;
    for (const engine::Ref<AnimUIController>& other : otherComponents)
        if (other && other.get() != this)
            other->Stop();
}

// Calls Run on each of the others, including those that were idle before they were turned off. Run
// itself still refuses for a VIP with DontShowIfVip and for one already playing.
void AnimUIController::TurnOnOtherAnimations() {
    if (otherComponents.size() <= 1)
        return;
    for (const engine::Ref<AnimUIController>& other : otherComponents)
        if (other && other.get() != this)
            other->Run();
}

engine::Routine AnimUIController::Sequence() {
    if (IsAutomatically) {
        // Both delays apply when both are set, one after the other: a NextDouble of 0.5 and a
        // CustomStart of 1 wait 2 + 1 = 3 seconds. Later runs of an automatic controller wait
        // again.
        if (RandomStart)
            co_yield engine::WaitForSeconds(static_cast<float>(MiscTools::random->NextDouble() * 4.0));
        if (CustomStart > 0)
            co_yield engine::WaitForSeconds(CustomStart);
    }
    isRunning = true;
    while (true) {
        // Ends the sequence for an empty list, or when Animations has changed its size since the
        // logic was built, before either list is indexed.
        if (iterator < 0 || static_cast<size_t>(iterator) >= Animations.size() ||
            Animations.size() != animationLogic.size()) {
            EndSequence();
            co_return;
        }
        // This reference and the logic pointer below stay in use across the yields, so neither
        // list may be rebuilt or resized while a step is playing.
        const AnimUIComponent& step = Animations[static_cast<size_t>(iterator)];
        IAnimation* logic = animationLogic[static_cast<size_t>(iterator)].get();
        float t = 0;
        co_yield engine::WaitForSeconds(step.DelayBefore);
        while (t < step.Duration) {
            if (logic)
                logic->Anim(t);
            // Time here advances by speedAnimation per fixed update, not by seconds. With a
            // Duration of 1 and a speedAnimation of 0.25, Anim gets 0, 0.25, 0.5 and 0.75. A
            // Duration of 0 skips the loop.
            t += speedAnimation;
            co_yield engine::WaitForFixedUpdate();
        }
        if (logic)
            logic->Reset();
        co_yield engine::WaitForSeconds(step.DelayAfter);
        ++iterator;
        if (static_cast<size_t>(iterator) >= Animations.size()) {
            if (IsCyclic) {
                iterator = 0;
            } else {
                if (TurnOffOtherAnimation)
                    TurnOnOtherAnimations();
                EndSequence();
                co_return;
            }
        }
        // Gives control back between steps, also when a cycle starts over.
        co_yield engine::WaitForFixedUpdate();
    }
}

// Sets the half period from Duration / Speed: a Duration of 2 at Speed 4 gives a period of 0.5 and
// a halfDuration of 0.25. Without a usable period it marks the step inert and returns false, so
// callers leave out the division by the step count and Anim does nothing.
bool TimedAnimation::TakeTiming(const AnimUIComponent& component) {
    reverse = component.Reverse;
    dt = engine::Time::fixedDeltaTime();
    if (component.Speed == 0 || dt <= 0) {
        const engine::GameObject* target = component.Target.get();
        engine::Debug::LogWarning("AnimUI: a step with Speed 0 has no period and keeps " +
                                  (target ? target->name() : std::string("its target")) + " still");
        inert = true;
        return false;
    }
    halfDuration = component.Duration / component.Speed * 0.5F;
    inert = halfDuration == 0;
    return !inert;
}

bool TimedAnimation::FirstHalf(float time) const {
    // With a halfDuration of 0.25, time 0.3 falls in the second half, and 0.6 wraps to 0.1 in the
    // first. A halfDuration of 0 would make fmod yield NaN, so callers test `inert` beforehand.
    return std::fmod(time, 2.0F * halfDuration) < halfDuration;
}

void Blink::Init(const AnimUIComponent& component) {
    const engine::GameObject* target = component.Target.get();
    sprite = target ? target->GetComponent<engine::ui::Sprite>() : nullptr;
    if (!sprite) {
        engine::Debug::LogError("Не найден компонент спрайта на объекте " +
                                (target ? target->name() : std::string("(нет объекта)")));
        return;
    }
    // Recorded before the timing is checked, so that Reset has a value to restore for an inert
    // step too.
    startAlpha = sprite->alpha();
    if (TakeTiming(component))
        koef = (reverse ? startAlpha : 1.0F - startAlpha) / Steps(halfDuration);
}

void Blink::Anim(float time) {
    engine::ui::Sprite* target = sprite.get();
    if (!target || inert)
        return;
    const bool first = FirstHalf(time);
    const float alpha = target->alpha();
    // Each call builds on the sprite's current alpha. The clamp keeps rounding or an extra call
    // from carrying it past startAlpha or the far end.
    if (!reverse)
        target->SetAlpha(std::clamp(first ? alpha + koef : alpha - koef, startAlpha, 1.0F));
    else
        target->SetAlpha(std::clamp(first ? alpha - koef : alpha + koef, 0.0F, startAlpha));
}

void Blink::Reset() {
    if (engine::ui::Sprite* target = sprite.get())
        target->SetAlpha(startAlpha);
}

void GradientBlink::Init(const AnimUIComponent& component) {
    const engine::GameObject* target = component.Target.get();
    sprite = target ? target->GetComponent<engine::ui::ClippedSprite>() : nullptr;
    if (!sprite) {
        engine::Debug::LogError("Спрайт не является обрезанным спрайтом на объекте " +
                                (target ? target->name() : std::string("(нет объекта)")));
        return;
    }
    defaultAlpha = sprite->alpha();
    TakeTiming(component);
}

void GradientBlink::Anim(float time) {
    engine::ui::ClippedSprite* target = sprite.get();
    if (!target || inert)
        return;
    if (time == 0)
        target->SetAlpha(defaultAlpha);
    // The rect's third value is twice the time, so 0.5 at time 0.25, and it stays as it is once
    // the first half period is over.
    if (time < halfDuration)
        target->SetClipRect(engine::Rect(0, 0, 2.0F * time, 1));
    target->SetAlpha(defaultAlpha * (1.0F - time * time));
}

void GradientBlink::Reset() {
    if (engine::ui::ClippedSprite* target = sprite.get()) {
        target->SetAlpha(0);
        target->SetClipRect(engine::Rect(0, 0, 1, 1));
    }
}

void Rotator::Init(const AnimUIComponent& component) {
    const engine::GameObject* target = component.Target.get();
    transform = target ? target->transform() : nullptr;
    if (!transform)
        return;
    // The absolute rotation is kept because Anim only adds small turns; restoring it removes
    // whatever rounding they have gathered.
    startRotation = transform->rotation();
    // The whole turn takes the period, twice the half period.
    if (TakeTiming(component))
        delta = 360.0F / Steps(2.0F * halfDuration);
}

void Rotator::Anim(float) {
    if (engine::Transform* target = transform.get(); target && !inert)
        target->Rotate(engine::Vector3(0, 0, reverse ? -delta : delta));
}

void Rotator::Reset() {
    if (engine::Transform* target = transform.get())
        target->SetRotation(startRotation);
}

void Scaling::Init(const AnimUIComponent& component) {
    const engine::GameObject* target = component.Target.get();
    transform = target ? target->transform() : nullptr;
    if (!transform)
        return;
    const engine::Vector3 scale = transform->localScale();
    startScale = engine::Vector2(scale.x, scale.y);
    startDepthScale = scale.z;
    if (TakeTiming(component))
        koef = std::min(startScale.x, startScale.y) / 5.0F / Steps(halfDuration);
}

// Only x and y pulse; the depth scale stays as it was (a flat write would zero it).
void Scaling::Anim(float time) {
    engine::Transform* target = transform.get();
    if (!target || inert)
        return;
    // Grows in the first half and shrinks in the second, or the other way round when reversed.
    // There is no clamp here, so any drift lasts until Reset.
    const float step = FirstHalf(time) != reverse ? koef : -koef;
    const engine::Vector3 scale = target->localScale();
    target->SetLocalScale(engine::Vector3(scale.x + step, scale.y + step, scale.z));
}

void Scaling::Reset() {
    if (engine::Transform* target = transform.get())
        target->SetLocalScale(engine::Vector3(startScale.x, startScale.y, startDepthScale));
}

}  // namespace AnimUI

namespace Anim {

void Bounce::Init(const AnimUI::AnimUIComponent& component) {
    const engine::GameObject* target = component.Target.get();
    transform = target ? target->transform() : nullptr;
    if (!transform)
        return;
    startPos = transform->localPosition();
    // The travel is 10 local units over half a period, the same distance that the clamp in Anim
    // allows.
    if (TakeTiming(component))
        koef = 10.0F / Steps(halfDuration);
}

void Bounce::Anim(float time) {
    engine::Transform* target = transform.get();
    if (!target || inert)
        return;
    const float step = FirstHalf(time) != reverse ? koef : -koef;
    const float y = target->localPosition().y + step;
    // From a start y of 50 the range is 50 to 60, or 40 to 50 when reversed.
    const float low = reverse ? startPos.y - 10.0F : startPos.y;
    // x and z are written back from startPos, so other code cannot move the target along them
    // while the step plays.
    target->SetLocalPosition(engine::Vector3(startPos.x, std::clamp(y, low, low + 10.0F), startPos.z));
}

void Bounce::Reset() {
    if (engine::Transform* target = transform.get())
        target->SetLocalPosition(startPos);
}

void Shake::Init(const AnimUI::AnimUIComponent& component) {
    const engine::GameObject* target = component.Target.get();
    transform = target ? target->transform() : nullptr;
    if (!transform)
        return;
    startRot = transform->rotation();
    if (TakeTiming(component))
        koef = 10.0F / Steps(halfDuration);
}

void Shake::Anim(float time) {
    engine::Transform* target = transform.get();
    if (!target || inert)
        return;
    // The target turns 10 degrees to one side over the first half and returns in the second;
    // `reverse` picks the side, and it does not swing past the start to the other one.
    const float step = FirstHalf(time) != reverse ? koef : -koef;
    target->Rotate(engine::Vector3(0, 0, step));
}

void Shake::Reset() {
    if (engine::Transform* target = transform.get())
        target->SetRotation(startRot);
}

}  // namespace Anim
