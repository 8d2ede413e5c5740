/*
 * Brings up a skip button 15 seconds after the move lesson starts and fades it away once a skip is
 * under way. Three bus events drive it: a lesson start plays Showing, a skip plays Hiding, and a
 * battle end hides the button at once in one title. Both fades write the alpha through SetAlpha;
 * the button's object is switched on before the fade in and off after the fade out. The
 * subscriptions last from Awake to OnDestroy, which also stops both fades.
 */
#include "game/tutorials/battle/SkipLessonButton.h"

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/GameData.h"
#include "game/tutorials/core/BattleTutorial.h"

ENGINE_REGISTER_COMPONENT(SkipLessonButton, "SkipLessonButton");

namespace {
constexpr int EVENT_PRIORITY = 3;
}  // namespace

void SkipLessonButton::Fields(engine::FieldVisitor& f) {
    f("btnSkipLesson", btnSkipLesson);
    f("sprButtonUp", sprButtonUp);
    f("lblSkipLesson", lblSkipLesson);
}

void SkipLessonButton::Awake() {
    subscribed = true;
    Dispatcher::Subscribe<EventId::BattleLessonStarted, &SkipLessonButton::OnBattleLessonStarted>(this,
                                                                                                 EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleTutorialSkipping, &SkipLessonButton::BattleTutorialSkipping>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleEnd, &SkipLessonButton::OnBattleEnd>(this, EVENT_PRIORITY);
}

void SkipLessonButton::OnDestroy() {
    CoroutineHelper::Stop(showingRoutine);
    CoroutineHelper::Stop(hidingRoutine);
    // Awake sets the flag, so an object destroyed before Awake ran has nothing to take off the
    // bus.
    if (!subscribed)
        return;
    Dispatcher::Unsubscribe<EventId::BattleLessonStarted, &SkipLessonButton::OnBattleLessonStarted>(this);
    Dispatcher::Unsubscribe<EventId::BattleTutorialSkipping, &SkipLessonButton::BattleTutorialSkipping>(this);
    Dispatcher::Unsubscribe<EventId::BattleEnd, &SkipLessonButton::OnBattleEnd>(this);
}

// Only the move lesson shows the button. The handle keeps the fade that runs, so that the button's end
// stops it whatever lessons came after.
void SkipLessonButton::OnBattleLessonStarted(EventInfo_I& info) {
    // The event carries the lesson as a plain number: move is 1, so the start of turret, 2,
    // returns here.
    if (info.int1 != static_cast<int32_t>(BattleTutorial::BattleLessons::move))
        return;
    showingRoutine = CoroutineHelper::Play(Showing());
}

void SkipLessonButton::BattleTutorialSkipping(EventInfo_SimpleEvent&) {
    hidingRoutine = CoroutineHelper::Play(Hiding());
}

void SkipLessonButton::OnBattleEnd(EventInfo_I&) {
    if (GameData::IsGame(Game::BeastQuarrels))
        if (engine::ui::Button* button = btnSkipLesson.get(); button && button->gameObject()->activeSelf())
            button->gameObject()->SetActive(false);
    StopAllCoroutines();
}

// Checks the sprite and the label separately, so that a button lacking one still fades the other.
void SkipLessonButton::SetAlpha(float alpha) {
    if (engine::ui::SlicedSprite* face = sprButtonUp.get())
        face->SetAlpha(alpha);
    if (engine::ui::Label* label = lblSkipLesson.get())
        label->SetAlpha(alpha);
}

engine::Routine SkipLessonButton::Showing() {
    co_yield engine::WaitForSeconds(SHOW_DELAY);
    // The button may have gone during the long wait above.
    if (!btnSkipLesson)
        co_return;
    btnSkipLesson->gameObject()->SetActive(true);
    float alpha = 0;
    // The step scales with the frame time, so the fade takes about 1 / 1.33 = 0.75 seconds
    // whatever the frame rate.
    while (alpha < 1) {
        SetAlpha(alpha);
        alpha += APPEARANCE_SPEED * engine::Time::deltaTime();
        co_yield nullptr;
    }
}

engine::Routine SkipLessonButton::Hiding() {
    co_yield engine::WaitForSeconds(HIDE_DELAY);
    // Starts from the alpha the face has now; from 1, at speed 2.0, the fade takes half a second.
    // Without the sprite the start is 0, so the loop is skipped and the button is switched off
    // right after the delay.
    float alpha = sprButtonUp ? sprButtonUp->alpha() : 0;
    while (alpha > 0) {
        SetAlpha(alpha);
        alpha -= DISAPPEARING_SPEED * engine::Time::deltaTime();
        co_yield nullptr;
    }
    if (engine::ui::Button* button = btnSkipLesson.get(); button && button->gameObject()->activeSelf())
        button->gameObject()->SetActive(false);
}
