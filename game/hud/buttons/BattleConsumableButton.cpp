/*
 * Keeps one loadout slot on screen in step with the vehicle's consumable and passes presses on to
 * the touch controller. Init binds the slot and picks the first state; after that Update reads the
 * consumable again each frame and moves between Reloading and Active, or to Disabled when it is
 * missing or used up. State changes go through SetState, which also sets the look and the
 * blinking. Update returns at once for a Disabled button, so leaving that state takes another Init
 * or a direct SetState. Input runs apart from this, in a callback connected while the component is
 * enabled.
 */
#include "game/hud/buttons/BattleConsumableButton.h"

#include <algorithm>

#include "engine/input/InputMapping.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/UIItem.h"
#include "game/controls/input/Input.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/ConsumableInfo.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(BattleConsumableButton, "BattleConsumableButton");

namespace {

void ShowObject(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// Switches the component's whole object, children included. An empty reference is skipped, so a
// button may be set up without some of its parts.
template <class T>
void ShowObjectOf(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.get())
        c->gameObject()->SetActive(shown);
}

}  // namespace

void BattleConsumableButton::Fields(engine::FieldVisitor& f) {
    f("countWrapper", countWrapper);
    f("lblCount", lblCount);
    f("sprite", sprite);
    f("activatedScript", activatedScript);
    f("uiitem", uiitem);
    f("bar", bar);
    f("objectsToDisabled", objectsToDisabled);
    f("normalColor", normalColor);
    f("blinkingColor", blinkingColor);
    f("changeIconAlpha", changeIconAlpha);
    f("bgForAlarm", bgForAlarm);
}

void BattleConsumableButton::Init(int32_t consumableId, int32_t index) {
    if (consumableId < 0) {
        SetState(ButtonState::Disabled);
        ShowObjectOf(sprite, false);
        return;
    }
    id = consumableId;
    btnIndex = index;
    data = myVehicleConsumable(id);
    // A slot whose consumable the vehicle does not carry cannot be used.
    if (!data) {
        SetState(ButtonState::Disabled);
        ShowObjectOf(sprite, false);
        return;
    }
    RefreshCount();
    if (engine::ui::Sprite* icon = sprite.get()) {
        icon->gameObject()->SetActive(true);
        if (const ConsumableInfo* info = Info())
            icon->SetSprite(info->icon);
    }
    SetBarPercentage(data->ReloadProgress);
    SetState(ActualState());
    ShowObjectOf(bgForAlarm, false);
}

const ConsumableInfo* BattleConsumableButton::Info() const {
    // Asks for data first, so a null result also tells callers that the vehicle does not carry the
    // consumable, even if the id itself is known.
    return data ? ConsumableInfo::GetInfo(id) : nullptr;
}

std::string BattleConsumableButton::ActionElementName() const {
    const ConsumableInfo* info = Info();
    if (info && info->isSuperWeapon)
        return "Use Super Weapon";
    return "Use Consumable " + std::to_string(btnIndex + 1);
}

BattleConsumableButton::ButtonState BattleConsumableButton::ActualState() const {
    if (!data)
        return ButtonState::Disabled;
    // The moment of readyTime already counts as ready: with readyTime 20, a time of 19.9 gives
    // Reloading and 20.0 gives Active.
    return engine::Time::timeAsDouble() < data->readyTime ? ButtonState::Reloading : ButtonState::Active;
}

void BattleConsumableButton::SetState(ButtonState value) {
    // Must come before the switch, since StartBlinking reads state to decide whether it may blink.
    state = value;
    if (ActivatedUpDownButton* look = activatedScript.get())
        look->SetActivated(value == ButtonState::Active);
    switch (value) {
        case ButtonState::Disabled:
            ShowObjectOf(bar, false);
            ShowObject(countWrapper.get(), false);
            for (const auto& object : objectsToDisabled)
                ShowObject(object.get(), false);
            StartBlinking(false);
            break;
        case ButtonState::Reloading:
            ShowObject(countWrapper.get(), true);
            StartBlinking(false);
            break;
        case ButtonState::Active:
            ShowObject(countWrapper.get(), true);
            // Passes on the remembered request, so a StartBlinking(true) made during the reload
            // takes effect now. Entering Reloading or Disabled clears the request, so one made
            // before that does not survive.
            StartBlinking(isStartToBlink);
            break;
    }
}

void BattleConsumableButton::RefreshCount() {
    if (engine::ui::Label* count = lblCount.get(); count && data)
        count->SetText(std::to_string(data->Amount));
}

void BattleConsumableButton::SetBarPercentage(float value) {
    if (ProgressBar* reload = bar.get())
        reload->SetPercentage(value);
}

void BattleConsumableButton::Update() {
    if (state == ButtonState::Disabled || id < 0)
        return;
    // The hook returns a value, so data is a snapshot. Reading it afresh lets the checks below
    // work with this frame's amount and times.
    data = myVehicleConsumable(id);
    if (!data) {
        SetState(ButtonState::Disabled);
        return;
    }
    const ButtonState actual = ActualState();
    if (actual != state) {
        // Checked only when the state is about to change. Using the last item moves readyTime
        // ahead and leaves Amount at 0, so the button goes from Active to Disabled instead of
        // showing a reload that would lead to nothing.
        if (data->Amount < 1) {
            SetState(ButtonState::Disabled);
            return;
        }
        RefreshCount();
        SetState(actual);
        if (actual == ButtonState::Active)
            SetBarPercentage(0);
    }
    if (state != ButtonState::Reloading)
        return;
    // The icon fades in with the reload but never below MIN_ICON_ALPHA: progress 0.05 gives alpha
    // 0.1, progress 0.6 gives 0.6.
    if (engine::ui::Sprite* icon = sprite.get(); icon && changeIconAlpha)
        icon->SetAlpha(std::max(data->ReloadProgress, MIN_ICON_ALPHA));
    SetBarPercentage(data->ReloadProgress);
}

// Stores the request even when it cannot blink yet, then ends a running routine before starting
// another, so two routines never colour the same icon. The alarm follows blinking, which is true
// only while a routine was really started.
void BattleConsumableButton::StartBlinking(bool flag) {
    isStartToBlink = flag;
    if (blinkingRoutine) {
        CoroutineHelper::Stop(blinkingRoutine);
        blinkingRoutine = {};
        if (engine::ui::Sprite* icon = sprite.get())
            icon->SetColor(blinkingColor);
        if (blinking)
            setAlarmPlaying(false);
    }
    blinking = false;
    if (!flag || state != ButtonState::Active)
        return;
    blinkingRoutine = CoroutineHelper::Play(Blinking(sprite, normalColor, blinkingColor));
    // Play may hand back an empty routine, and in that case the alarm must not start.
    blinking = static_cast<bool>(blinkingRoutine);
    if (blinking)
        setAlarmPlaying(true);
}

// Runs on the shared host, so it outlives a button that forgets to stop it; it ends with its icon.
engine::Routine BattleConsumableButton::Blinking(engine::Ref<engine::ui::Sprite> icon, engine::Color first,
                                                 engine::Color second) {
    // Uses just its parameters and a static constant, no members of the button, which is what lets
    // it run on after the button is gone. One full cycle is two waits of 0.4 seconds, 0.8 in
    // total.
    while (icon) {
        icon->SetColor(first);
        co_yield engine::WaitForSeconds(BLINK_HALF_PERIOD);
        // The icon can disappear during the wait, so it is tested again before it is touched.
        if (!icon)
            break;
        icon->SetColor(second);
        co_yield engine::WaitForSeconds(BLINK_HALF_PERIOD);
    }
}

void BattleConsumableButton::OnEnable() {
    // The callback holds a reference it can test instead of a bare this, so a call that arrives
    // after the button is gone does nothing.
    engine::Ref<BattleConsumableButton> self(this);
    inputSourceUpdate = engine::InputMapping::AddInputSourceUpdate([self] {
        if (BattleConsumableButton* button = self.get())
            button->OnInputSourceUpdate();
    });
}

void BattleConsumableButton::OnDisable() {
    inputSourceUpdate.Disconnect();
}

void BattleConsumableButton::OnDestroy() {
    inputSourceUpdate.Disconnect();
    // The routine runs on the shared host and does not end with this object, so it is stopped
    // here, together with the alarm.
    StartBlinking(false);
}

void BattleConsumableButton::OnInputSourceUpdate() {
    const ActivatedUpDownButton* look = activatedScript.get();
    const engine::ui::UIItem* item = uiitem.get();
    engine::CustomController* controller = Halvo::Input::TouchController();
    if (!Info() || !controller || id < 0 || !look || !look->Activated() || !item)
        return;
    // Writes false as well as true, so letting go of the item releases the element.
    controller->SetButtonValue(ActionElementName(), item->isPressed());
}
