#include "game/ui/ScaleTween.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UITime.h"

ENGINE_REGISTER_COMPONENT(ScaleTween, "ScaleTween");

void ScaleTween::Fields(engine::FieldVisitor& f) {
    f("onUpScale", onUpScale);
    f("onDownScale", onDownScale);
    f("tweenDuration", tweenDuration);
    f("startDelay", startDelay);
}

void ScaleTween::Awake() {
    onUpScale = transform()->localScale();
}

void ScaleTween::OnEnable() {
    internalTweenInProgress = false;
    tweenTimeElapsed = 0;
    transform()->SetLocalScale(onUpScale);
    ButtonDown();
}

void ScaleTween::ButtonDown() {
    if (tweenDuration <= 0) {
        transform()->SetLocalScale(onDownScale);
        return;
    }
    transform()->SetLocalScale(onUpScale);
    tweenTargetScale = onDownScale;
    tweenStartingScale = transform()->localScale();
    if (!internalTweenInProgress)
        Invoke(
            "StartAnimation", [this] { StartAnimation(); }, startDelay);
}

void ScaleTween::StartAnimation() {
    if (!gameObject()->activeInHierarchy())
        return;
    StartCoroutine(DoScaleTween());
    internalTweenInProgress = true;
}

engine::Routine ScaleTween::DoScaleTween() {
    // Each leg reads its ends at every step, so a press during a leg re-aims it without restarting its clock.
    // After the return leg a leg towards onUpScale runs again and again, holding the scale there and keeping
    // one leg alive for the next press.
    while (true) {
        tweenTimeElapsed = 0;
        while (tweenTimeElapsed < tweenDuration) {
            transform()->SetLocalScale(engine::Vector3::Lerp(tweenStartingScale, tweenTargetScale,
                                                             tweenTimeElapsed / tweenDuration));
            co_yield nullptr;
            tweenTimeElapsed += engine::ui::UITime::deltaTime();
        }
        transform()->SetLocalScale(tweenTargetScale);
        internalTweenInProgress = false;
        if (tweenDuration <= 0) {
            transform()->SetLocalScale(onUpScale);
            co_return;
        }
        tweenTargetScale = onUpScale;
        tweenStartingScale = transform()->localScale();
        internalTweenInProgress = true;
    }
}
