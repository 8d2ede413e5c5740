/*
 * Fills a ring of sprites from a 0 to 1 progress and turns that progress into colour, pulse and
 * blink. A write through SetPercentage relights the sectors at once, while FixedUpdate derives the
 * state from the stored value, so colours and circle follow on the next fixed step. Init runs
 * once, from Start or the first write, whichever comes first. The aiming event drives a separate
 * coroutine that writes the same sector alphas, so the last writer decides what shows.
 */
#include "game/hud/gunsights/ProgressBarSectored.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/hud/HudPeers.h"

ENGINE_REGISTER_COMPONENT(ProgressBarSectored, "ProgressBarSectored");

void ProgressBarSectored::Awake() {
    Dispatcher::Subscribe<EventId::SACLOSAimed, &ProgressBarSectored::OnSACLOSAimed>(this, EVENT_PRIORITY);
}

void ProgressBarSectored::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::SACLOSAimed, &ProgressBarSectored::OnSACLOSAimed>(this);
}

void ProgressBarSectored::Start() {
    Init();
}

void ProgressBarSectored::Init() {
    if (isInited)
        return;
    percentage = 0;
    // Eight sectors give 0.125. An empty list falls back to 1 so that Refill never divides by
    // zero.
    stepVal = sectors.empty() ? 1.0F : 1.0F / static_cast<float>(sectors.size());
    // Set before ApplyState, because the Disabled case calls SetPercentage, which calls Init
    // again; the flag ends that recursion.
    isInited = true;
    ApplyState();
    Refill();
}

void ProgressBarSectored::SetPercentage(float value) {
    // Init resets the progress to 0, so it has to run before the value is stored or a write made
    // before Start would be lost.
    Init();
    if (engine::Mathf::Approximately(value, percentage))
        return;
    percentage = engine::Mathf::Clamp01(value);
    Refill();
}

void ProgressBarSectored::SetState(BarState value) {
    if (value == state)
        return;
    state = value;
    ApplyState();
}

void ProgressBarSectored::Refill() {
    // Only whole shares count: with eight sectors 0.3 / 0.125 = 2.4, so two are lit, and the last
    // one lights only at 1.
    curStep = static_cast<int>(std::floor(percentage / stepVal));
    for (std::size_t i = 0; i < sectors.size(); ++i)
        if (engine::ui::Sprite* sector = sectors[i].get())
            sector->SetAlpha(static_cast<int>(i) < curStep ? 1.0F : 0.0F);
}

void ProgressBarSectored::ApplyState() {
    switch (state) {
        case BarState::Disabled:
            SetCircleSprite(CIRCLE_SPRITE);
            SetSectorsColor(normalColor);
            // The alpha goes after the colour, since setting a colour also brings that colour's
            // own alpha.
            SetSectorsAlpha(0);
            SetPercentage(0);
            break;
        case BarState::InProgress:
            SetCircleSprite(CIRCLE_SPRITE);
            SetSectorsColor(normalColor);
            break;
        case BarState::FullProgress:
            SetCircleSprite(CIRCLE_LOCKED_SPRITE);
            animationCurAlpha = targetLockedColorStartAlpha;
            SetSectorsColor(targetLockedColor);
            SetSectorsAlpha(targetLockedColorStartAlpha);
            break;
    }
}

void ProgressBarSectored::FixedUpdate() {
    if (!isInited)
        return;
    // Exactly 0 stays Disabled, and anything between 0 and 1 is InProgress.
    BarState wanted = BarState::Disabled;
    if (percentage > 0 && percentage < 1)
        wanted = BarState::InProgress;
    else if (engine::Mathf::Approximately(percentage, 1))
        wanted = BarState::FullProgress;
    SetState(wanted);
    if (state != BarState::FullProgress)
        return;
    // With a fixed step of 0.02 s and a speed of 3 the alpha moves 0.06 a step. The direction
    // flips only after a limit is reached, so it can overshoot by up to one step.
    animationCurAlpha += engine::Time::fixedDeltaTime() * animationSpeed * static_cast<float>(sign);
    SetSectorsAlpha(animationCurAlpha);
    if (sign == 1 && animationCurAlpha >= animationMaxAlpha)
        sign = -1;
    else if (sign == -1 && animationCurAlpha <= animationMinAlpha)
        sign = 1;
}

void ProgressBarSectored::OnHideGunSight() {
    if (state != BarState::Disabled) {
        state = BarState::Disabled;
        ApplyState();
    }
    // Covers progress written since the last fixed step, when the state is still Disabled and the
    // branch above is skipped.
    SetPercentage(0);
}

void ProgressBarSectored::OnSACLOSAimed(EventInfo_IB& info) {
    const VehicleController* vehicle = hud::ShipOf(info.int1);
    if (vehicle == nullptr || !vehicle->IsMain())
        return;
    // Nothing else in this class restores the circle's alpha, so a blink stopped in its hidden
    // phase would leave the circle invisible.
    if (blinkingRoutine) {
        StopCoroutine(blinkingRoutine);
        SetSectorsAlpha(0);
        SetCircleAlpha(1);
    }
    if (info.bool1)
        blinkingRoutine = StartCoroutine(Blink());
}

engine::Routine ProgressBarSectored::Blink() {
    for (;;) {
        SetSectorsAlpha(0);
        SetCircleAlpha(0);
        co_yield engine::WaitForSeconds(BLINKING_FREQUENCY);
        SetSectorsAlpha(1);
        SetCircleAlpha(1);
        co_yield engine::WaitForSeconds(BLINKING_FREQUENCY);
    }
}

void ProgressBarSectored::SetSectorsAlpha(float alpha) {
    for (const engine::Ref<engine::ui::Sprite>& sector : sectors)
        if (engine::ui::Sprite* sprite = sector.get())
            sprite->SetAlpha(alpha);
}

void ProgressBarSectored::SetSectorsColor(engine::Color color) {
    for (const engine::Ref<engine::ui::Sprite>& sector : sectors)
        if (engine::ui::Sprite* sprite = sector.get())
            sprite->SetColor(color);
}

void ProgressBarSectored::SetCircleSprite(const char* sprite) {
    if (engine::ui::Sprite* circle = externalCircle.get())
        circle->SetSprite(sprite);
}

void ProgressBarSectored::SetCircleAlpha(float alpha) {
    if (engine::ui::Sprite* circle = externalCircle.get())
        circle->SetAlpha(alpha);
}

void ProgressBarSectored::Fields(engine::FieldVisitor& f) {
    f("sectors", sectors);
    f("externalCircle", externalCircle);
    f("normalColor", normalColor);
    f("targetLockedColor", targetLockedColor);
    f("targetLockedColorStartAlpha", targetLockedColorStartAlpha);
    f("animationSpeed", animationSpeed);
    f("animationMinAlpha", animationMinAlpha);
    f("animationMaxAlpha", animationMaxAlpha);
}
