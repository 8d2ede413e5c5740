/*
 * Turns missile and flare events from the bus into the look of the flare button. A threat sets the
 * request flag and restarts the blink, a finished flare reload restarts it with a fresh text, and
 * a launch or the own death ends it. The blink runs on the shared CoroutineHelper, so a new one
 * starts only after the stored routine is stopped, and OnDestroy stops it too. The own helicopter
 * is stored when the main vehicle appears; until then the timer and the reload handler do nothing.
 */
#include "game/hud/buttons/FlareButtonRQL.h"

#include <cmath>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/hud/buttons/FireButtonsFlights.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(FlareButtonRQL, "FlareButtonRQL");

namespace {

constexpr int EVENT_PRIORITY = 3;

// Accepts a null sprite, so a layout without an icon or a background still works.
void Paint(engine::ui::Sprite* sprite, engine::Color color) {
    if (sprite != nullptr)
        sprite->SetColor(color);
}

}  // namespace

// The bus is handed this object itself, so each subscription here needs its counterpart in
// OnDestroy.
void FlareButtonRQL::Awake() {
    FireButtonBase::Awake();
    using B = FlareButtonRQL;
    Dispatcher::Subscribe<EventId::MissileThreat, &B::OnMissileThreat>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::WeaponReloaded, &B::OnFlareReloaded>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::FlareLaunched, &B::OnFlareLaunched>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::HelicopterKilled, &B::OnHelicopterKilled>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::MainTankAppeared, &B::OnMainTankAppeared>(this, EVENT_PRIORITY);
    SetColor(inactiveColor);
}

void FlareButtonRQL::OnDestroy() {
    FireButtonBase::OnDestroy();
    if (blinkingRoutine)
        CoroutineHelper::Stop(blinkingRoutine);
    using B = FlareButtonRQL;
    Dispatcher::Unsubscribe<EventId::MissileThreat, &B::OnMissileThreat>(this);
    Dispatcher::Unsubscribe<EventId::WeaponReloaded, &B::OnFlareReloaded>(this);
    Dispatcher::Unsubscribe<EventId::FlareLaunched, &B::OnFlareLaunched>(this);
    Dispatcher::Unsubscribe<EventId::HelicopterKilled, &B::OnHelicopterKilled>(this);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &B::OnMainTankAppeared>(this);
}

// Only the warning is hidden. The request flag and the blink are left as they are, so a blink
// still running shows the warning again in its next alert half.
void FlareButtonRQL::OnEnable() {
    FireButtonBase::OnEnable();
    ShowWarning(false);
}

void FlareButtonRQL::OnDisable() {
    FireButtonBase::OnDisable();
    ShowWarning(false);
}

HelicopterController* FlareButtonRQL::MyVehicle() const {
    return myVehicle.get();
}

void FlareButtonRQL::OnMainTankAppeared(EventInfo_SimpleEvent& /*info*/) {
    // The cast gives null when the own vehicle is not a helicopter, and the button then behaves as
    // if none had appeared.
    myVehicle = dynamic_cast<HelicopterController*>(BattleController::MyVehicle());
}

void FlareButtonRQL::Update() {
    HelicopterController* mine = myVehicle.get();
    engine::ui::Label* timer = lblTimer.get();
    if (mine == nullptr || timer == nullptr)
        return;
    Weapon* flare = mine->GetWeapon(GunShellInfo::ShellType::Flare);
    // A helicopter without a flare weapon counts as ready, which hides the timer and also keeps
    // the null pointer away from the text below. With 0.8 seconds left the timer reads 1; with 0.5
    // left it reads 0 and is still shown.
    const bool ready = flare == nullptr || flare->IsReady();
    timer->gameObject()->SetActive(!ready);
    if (!ready)
        timer->SetText(std::to_string(FireButtonRQL::TimerSeconds(flare->ReloadRemainingSeconds())));
}

void FlareButtonRQL::SetColor(engine::Color color) {
    Paint(sprFlareIcon.get(), color);
    Paint(sprBg.get(), color);
}

void FlareButtonRQL::ShowWarning(bool shown) {
    if (engine::GameObject* wrapper = additionalElementsWrapper.get())
        wrapper->SetActive(shown);
}

// The text is chosen when a threat or a reload arrives, not on each blink. Without a helicopter it
// falls back to the threat text.
void FlareButtonRQL::SetWarningText() {
    const HelicopterController* mine = myVehicle.get();
    const bool anyReady = mine != nullptr && mine->IsAnyFlareReady();
    if (engine::ui::Label* warning = lblWarningText.get())
        warning->SetText(Localizer::GetText(anyReady ? USE_PROTECTION_KEY : MISSILE_THREAT_KEY));
}

void FlareButtonRQL::FireButton_Down() {
    Paint(sprBg.get(), pushedColor);
}

// Only the background follows the finger; the icon keeps its colour. A running blink paints over
// this at its next half.
void FlareButtonRQL::FireButton_Up() {
    Paint(sprBg.get(), flareLaunchRequired ? normalColor : inactiveColor);
}

void FlareButtonRQL::Restart() {
    if (blinkingRoutine)
        CoroutineHelper::Stop(blinkingRoutine);
    if (flareLaunchRequired)
        blinkingRoutine = CoroutineHelper::Play(Blink());
}

// The look is reset here and not left to the blink, because a threat that ends starts no new blink
// to do it. A repeated threat begins again from the inactive half.
void FlareButtonRQL::OnMissileThreat(EventInfo_B& info) {
    flareLaunchRequired = info.bool1;
    SetWarningText();
    SetColor(inactiveColor);
    ShowWarning(false);
    Restart();
}

void FlareButtonRQL::OnFlareReloaded(EventInfo_I& info) {
    if (info.int1 != static_cast<int>(GunShellInfo::ShellType::Flare))
        return;
    HelicopterController* mine = myVehicle.get();
    Weapon* flare = mine != nullptr ? mine->GetWeapon(GunShellInfo::ShellType::Flare) : nullptr;
    // The event is matched by shell type alone, so the own flare is asked whether it really is
    // ready.
    if (flare == nullptr || !flare->IsReady())
        return;
    SetColor(inactiveColor);
    ShowWarning(false);
    if (blinkingRoutine)
        CoroutineHelper::Stop(blinkingRoutine);
    if (!flareLaunchRequired)
        return;
    SetWarningText();
    blinkingRoutine = CoroutineHelper::Play(Blink());
}

// Leaves flareLaunchRequired to the caller: a launch clears it first, while the own death keeps
// it, so a later flare reload can start the blink again.
void FlareButtonRQL::StopAlarm() {
    if (blinkingRoutine)
        CoroutineHelper::Stop(blinkingRoutine);
    SetColor(inactiveColor);
    ShowWarning(false);
}

void FlareButtonRQL::OnFlareLaunched(EventInfo_SimpleEvent& /*info*/) {
    flareLaunchRequired = false;
    StopAlarm();
}

void FlareButtonRQL::OnHelicopterKilled(EventInfo_IIV& info) {
    if (info.int1 == BattleController::MyPlayerId())
        StopAlarm();
}

engine::Routine FlareButtonRQL::Blink() {
    const engine::Ref<FlareButtonRQL> self(this);
    while (FlareButtonRQL* button = self.get()) {
        button->SetColor(button->inactiveColor);
        button->ShowWarning(false);
        co_yield engine::WaitForSeconds(BLINKING_FREQUENCY);
        if (FlareButtonRQL* still = self.get()) {
            still->SetColor(still->alertColor);
            still->ShowWarning(still->flareLaunchRequired);
        }
        co_yield engine::WaitForSeconds(BLINKING_FREQUENCY);
    }
}

// The request flag, the routine and the stored helicopter belong to the running battle and are not
// listed.
void FlareButtonRQL::Fields(engine::FieldVisitor& f) {
    FireButtonBase::Fields(f);
    f("lblTimer", lblTimer);
    f("sprFlareIcon", sprFlareIcon);
    f("sprBg", sprBg);
    f("additionalElementsWrapper", additionalElementsWrapper);
    f("lblWarningText", lblWarningText);
    f("normalColor", normalColor);
    f("inactiveColor", inactiveColor);
    f("alertColor", alertColor);
    f("pushedColor", pushedColor);
}
