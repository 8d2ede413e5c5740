/*
 * Moves an object from its place plus deltaStartpos back to that place with a delayed tween. Start
 * records the place as endPosition and sets started; until then OnEnable and EventActivator do
 * nothing. Slides begin in StartMoving, whose coroutine applies the offset, waits, and then hands
 * over to the tweener. The coroutine clears moveRoutine once the tween exists, which is how
 * OnDisable tells a waiting slide from a running one.
 */
#include "game/ui/SmoothTransformPosition.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/ui/TouchableAreaChanger.h"

ENGINE_REGISTER_COMPONENT(SmoothTransformPosition, "SmoothTransformPosition");

void SmoothTransformPosition::Fields(engine::FieldVisitor& f) {
    f("deltaStartpos", deltaStartpos);
    f("delayBefore", delayBefore);
    f("activateOnEnable", activateOnEnable);
    f("deactivateOnPPkey", deactivateOnPPkey);
    f("activateOnEvent", activateOnEvent);
    f("tweenDuration", tweenDuration);
    f("id", id);
}

void SmoothTransformPosition::Awake() {
    isHasTouchableAreaInside = GetComponentInChildren<TouchableAreaChanger>(true) != nullptr;
    if (activateOnEvent)
        for (EventId eventId : id)
            Dispatcher::Subscribe(eventId,
                                  engine::MakeDelegate(this, &SmoothTransformPosition::EventActivator), 3);
}

void SmoothTransformPosition::OnDestroy() {
    if (activateOnEvent)
        for (EventId eventId : id)
            Dispatcher::Unsubscribe(eventId,
                                    engine::MakeDelegate(this, &SmoothTransformPosition::EventActivator));
}

void SmoothTransformPosition::Start() {
    SetEndPosition();
    started = true;
    if (activateOnEnable)
        StartMoving();
}

void SmoothTransformPosition::OnEnable() {
    if (!started || !activateOnEnable)
        return;
    // With this option the place is read again at each later enabling, unless a nonzero
    // ScoresBoxState stops the slide; without it the place read in Start stays the target.
    if (deactivateOnPPkey) {
        if (engine::PlayerPrefs::HasKey("ScoresBoxState") &&
            engine::PlayerPrefs::GetInt("ScoresBoxState") != 0)
            return;
        SetEndPosition();
    }
    tweener.Kill();
    StartMoving();
}

void SmoothTransformPosition::OnDisable() {
    // A slide whose tween already runs is left to finish; one still waiting is called off.
    if (!moveRoutine)
        return;
    tweener.Kill();
    StopCoroutine(moveRoutine);
    moveRoutine = {};
    transform()->SetLocalPosition(endPosition + deltaStartpos);
}

void SmoothTransformPosition::SetEndPosition() {
    endPosition = transform()->localPosition();
}

void SmoothTransformPosition::StartMoving() {
    // Events can arrive while the object is inactive, because the subscription lasts from Awake to
    // OnDestroy, so activity is checked here.
    if (gameObject()->activeInHierarchy())
        moveRoutine = StartCoroutine(MoveRoutine());
}

engine::Routine SmoothTransformPosition::MoveRoutine() {
    // Runs inside StartCoroutine, before the first wait, so the object jumps to its offset at once
    // and stays there for delayBefore.
    transform()->SetLocalPosition(endPosition + deltaStartpos);
    co_yield engine::WaitForSeconds(delayBefore);
    tweener = engine::ui::Tweens::LocalMove(transform(), endPosition, tweenDuration);
    if (isHasTouchableAreaInside)
        tweener.OnComplete([] { Dispatcher::Send<EventId::TouchableAreaChanged>(); });
    moveRoutine = {};
}

void SmoothTransformPosition::EventActivator(EventId, EventInfo*) {
    if (started)
        StartMoving();
}
