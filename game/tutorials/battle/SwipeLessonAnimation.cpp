/*
 * Plays a looping swipe hint as one coroutine over frames. Each pass fades in the hand, then the
 * circle, slides the hand to the right, fades both out and puts the hand back. Play shows the
 * wrapper object and starts the loop; Stop, which a tutorial skip also calls, ends the loop and
 * hides the wrapper. The loop has no end of its own, so it runs until it is stopped. Sprites and
 * transforms are checked again after waits, since they may go while the routine sleeps.
 */
#include "game/tutorials/battle/SwipeLessonAnimation.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(SwipeLessonAnimation, "SwipeLessonAnimation");

namespace {
constexpr int EVENT_PRIORITY = 3;
constexpr float PAUSE = 0.5F;
}  // namespace

void SwipeLessonAnimation::Fields(engine::FieldVisitor& f) {
    f("sprArrowLeft", sprArrowLeft);
    f("sprArrowRight", sprArrowRight);
    f("sprHand", sprHand);
    f("sprCircle", sprCircle);
    f("handWrapper", handWrapper);
    f("wrapper", wrapper);
    f("fadingSpeed", fadingSpeed);
    f("handFadingRatio", handFadingRatio);
    f("circleFadingRatio", circleFadingRatio);
    f("moveSpeed", moveSpeed);
}

void SwipeLessonAnimation::Awake() {
    subscribed = true;
    Dispatcher::Subscribe<EventId::BattleTutorialSkipping, &SwipeLessonAnimation::OnBattleTutorialSkipping>(
        this, EVENT_PRIORITY);
}

void SwipeLessonAnimation::OnDestroy() {
    if (subscribed)
        Dispatcher::Unsubscribe<EventId::BattleTutorialSkipping, &SwipeLessonAnimation::OnBattleTutorialSkipping>(
            this);
}

void SwipeLessonAnimation::Play() {
    if (engine::GameObject* shown = wrapper.get())
        shown->SetActive(true);
    // A second Play replaces the running loop; two loops at once would both push the same hand and
    // sprites.
    StopCoroutine(animationRoutine);
    animationRoutine = StartCoroutine(Animation());
}

void SwipeLessonAnimation::Stop() {
    StopCoroutine(animationRoutine);
    if (engine::GameObject* shown = wrapper.get())
        shown->SetActive(false);
}

void SwipeLessonAnimation::OnBattleTutorialSkipping(EventInfo_SimpleEvent&) {
    Stop();
}

// A speed that does not move the alpha towards its end would wait for ever: the sprite jumps there.
engine::Routine SwipeLessonAnimation::FadeIn(engine::ui::Sprite* sprite, float speed) {
    // The raw pointer may go stale across a yield, so the loop tests this reference before each
    // step. A null sprite ends the fade at once.
    engine::Ref<engine::ui::Sprite> fading(sprite);
    while (fading && fading->alpha() < THRESHOLD) {
        // Each frame covers a share of the gap that is left, so the alpha nears 1 without landing
        // on it, and THRESHOLD ends the loop. At the default hand speed, 0.1 * 0.5 = 0.05, a fade
        // from 0 takes about 90 frames.
        fading->SetAlpha(speed > 0 ? engine::Mathf::Lerp(fading->alpha(), 1, speed) : 1);
        co_yield engine::WaitForEndOfFrame{};
    }
}

engine::Routine SwipeLessonAnimation::FadeOut(engine::ui::Sprite* sprite, float speed) {
    engine::Ref<engine::ui::Sprite> fading(sprite);
    // The mirror of FadeIn: it ends at an alpha of about 0.01, as a proportional step does not
    // reach 0.
    while (fading && fading->alpha() > 1 - THRESHOLD) {
        fading->SetAlpha(speed > 0 ? engine::Mathf::Lerp(fading->alpha(), 0, speed) : 0);
        co_yield engine::WaitForEndOfFrame{};
    }
}

engine::Routine SwipeLessonAnimation::Animation() {
    while (true) {
        // Nothing here fades the arrows out, so this loop does its work on the first pass and is
        // skipped on later ones. The left arrow's alpha decides when it ends for both.
        while (sprArrowLeft && sprArrowLeft->alpha() < THRESHOLD) {
            const float speed = fadingSpeed > 0 ? fadingSpeed : 1;
            sprArrowLeft->SetAlpha(engine::Mathf::Lerp(sprArrowLeft->alpha(), 1, speed));
            if (sprArrowRight)
                sprArrowRight->SetAlpha(engine::Mathf::Lerp(sprArrowRight->alpha(), 1, speed));
            co_yield engine::WaitForEndOfFrame{};
        }
        co_yield engine::WaitForSeconds(PAUSE);
        co_yield FadeIn(sprHand.get(), fadingSpeed * handFadingRatio);
        co_yield engine::WaitForSeconds(PAUSE);
        co_yield FadeIn(sprCircle.get(), fadingSpeed * circleFadingRatio);
        co_yield engine::WaitForSeconds(PAUSE);
        if (engine::Transform* hand = handWrapper.get()) {
            // The goal is relative to where the hand stands now, and it is fixed before the first
            // step moves it.
            const float target = hand->localPosition().x + HAND_MOVE_LENGTH;
            // The step is per frame: an unturned hand at 1.25 covers 400 in 320 frames. A turned
            // hand moves along its own right, and just the x part counts towards the goal.
            const engine::Vector3 step = hand->localRotation() * engine::Vector3::right() * moveSpeed;
            // A hand turned or slowed so that it never gets to the right would swipe for ever.
            while (handWrapper && step.x > 0 && handWrapper->localPosition().x < target) {
                handWrapper->SetLocalPosition(handWrapper->localPosition() + step);
                co_yield engine::WaitForEndOfFrame{};
            }
        }
        co_yield engine::WaitForSeconds(PAUSE);
        co_yield FadeOut(sprCircle.get(), fadingSpeed * circleFadingRatio);
        co_yield FadeOut(sprHand.get(), fadingSpeed * handFadingRatio);
        // The hand goes back after its fade out, so the jump to the start is not seen.
        if (engine::Transform* hand = handWrapper.get())
            hand->SetLocalPosition(engine::Vector3::zero());
    }
}
