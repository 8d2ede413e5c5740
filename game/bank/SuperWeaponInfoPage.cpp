/*
 * Shows one super weapon and passes its Buy and Cancel taps on. Show attaches the handlers, takes
 * the weapon the pager was opened with into `info` and calls UpdateElements, which redraws the
 * page from `info`; a language change runs the same redraw. The attack and range bars are measured
 * against the largest values found among the super weapons in GameData::consumableInfos. Hide
 * detaches what Show attached, so the two calls must stay paired.
 */
#include "game/bank/SuperWeaponInfoPage.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/bank/ConsumableItemInfoPage.h"
#include "game/bank/ConsumablesPage.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/hangar/HangarController.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"
#include "engine/ui/TiledSprite.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(SuperWeaponInfoPage, "SuperWeaponInfoPage");

void SuperWeaponInfoPage::Show() {
    HangarPage::Show();
    // Binding comes before the early return below, so Hide has handlers to remove even when the
    // page was opened without a weapon.
    Bind(true);
    const GUIPager::Page* active = GUIPager::ActivePage();
    if (!active || !active->WindowData() || !active->WindowData()->contains(PARAM_SuperWeaponInfo))
        return;
    info = ConsumableItemInfoPage::OpenedWith(PARAM_SuperWeaponInfo);
    UpdateElements();
}

void SuperWeaponInfoPage::Hide() {
    HangarPage::Hide();
    Bind(false);
}

void SuperWeaponInfoPage::UpdateElements() {
    // A language change can arrive before a weapon is set or while the page is inactive; neither
    // case has anything to draw.
    if (!info || !IsActive())
        return;
    if (lblTitle)
        lblTitle->SetText(info->LocalizedDescription(true));
    if (priceRenderer)
        priceRenderer->SetPrice(info->Price());
    for (const engine::Ref<engine::ui::Sprite>& sprite : sprites)
        if (sprite)
            sprite->SetSprite(info->GetIcon(true));
    if (vipIconWrapper)
        vipIconWrapper->SetActive(info->isVip);
    if (lblBuy)
        lblBuy->SetText(core::Format("{0} ({1})", Localizer::GetText("lblBuy"),
                                     Clock::GetTimerString(info->lifetime, true)));
    // Whole numbers, as the largest power and range are kept.
    int64_t attack = 0;
    int64_t range = 0;
    if (GameData::consumableInfos)
        for (const auto& [id, entry] : *GameData::consumableInfos)
            if (const auto* weapon = dynamic_cast<const ConsumableInfo*>(entry.get());
                weapon && weapon->isSuperWeapon) {
                // The cast drops the fraction: a power of 2.5 is kept as 2. A later 2.2 passes
                // this test too, but stores 2 again, so the result is the whole part of the
                // largest power, whatever the order of the entries.
                if (weapon->powerValue > static_cast<float>(attack))
                    attack = static_cast<int64_t>(weapon->powerValue);
                if (weapon->flightDistance > static_cast<float>(range))
                    range = static_cast<int64_t>(weapon->flightDistance);
            }
    // With no largest value the bar stays empty.
    const auto fill = [](float value, int64_t largest) {
        // A range of 300 against 400 fills 0.75 of the bar. Since the largest value lost its
        // fraction, the strongest weapon can exceed it: 2.5 against 2 gives 1.25, which the clamp
        // brings down to a full bar.
        return largest > 0 ? std::clamp(value / static_cast<float>(largest), 0.0F, 1.0F) : 0.0F;
    };
    // Power is a fraction, so 1.25 reads "125%". Rounding matters because a float such as 0.29
    // lies slightly below its decimal value, and plain truncation would print 28.
    if (lblAttackValue)
        lblAttackValue->SetText(std::to_string(std::llround(static_cast<double>(info->powerValue) * 100)) +
                                "%");
    if (attackProgressBar)
        attackProgressBar->SetPercentage(fill(info->powerValue, attack));
    if (lblRangeValue)
        lblRangeValue->SetText(core::ToInvariantString(info->flightDistance));
    if (rangeProgressBar)
        rangeProgressBar->SetPercentage(fill(info->flightDistance, range));
}

void SuperWeaponInfoPage::OnBtnBuySuperWeaponClick(engine::GameObject*) {
    ConsumableItemInfoPage::Buy(gameObject(), info, btnBuy);
}

void SuperWeaponInfoPage::OnBtnCancelClick(engine::GameObject*) {
    GUIPager::Back();
}

void SuperWeaponInfoPage::OnLanguageChange(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void SuperWeaponInfoPage::Bind(bool bind) {
    // The click event belongs to the Button on the same object as btnBuy, not to btnBuy itself.
    engine::ui::Button* buy = btnBuy ? btnBuy->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    engine::ui::Button* cancel = btnCancel.get();
    if (bind) {
        Dispatcher::Subscribe<EventId::OnLanguageChange, &SuperWeaponInfoPage::OnLanguageChange>(this, 3);
        if (buy)
            buy->clicked() += engine::MakeDelegate(this, &SuperWeaponInfoPage::OnBtnBuySuperWeaponClick);
        if (cancel)
            cancel->clicked() += engine::MakeDelegate(this, &SuperWeaponInfoPage::OnBtnCancelClick);
    } else {
        // Each removal names the same object and method as its addition above; a handler added in
        // one branch needs its counterpart in the other.
        Dispatcher::Unsubscribe<EventId::OnLanguageChange, &SuperWeaponInfoPage::OnLanguageChange>(this);
        if (buy)
            buy->clicked() -= engine::MakeDelegate(this, &SuperWeaponInfoPage::OnBtnBuySuperWeaponClick);
        if (cancel)
            cancel->clicked() -= engine::MakeDelegate(this, &SuperWeaponInfoPage::OnBtnCancelClick);
    }
}

void SuperWeaponInfoPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("lblTitle", lblTitle);
    f("sprites", sprites);
    f("priceRenderer", priceRenderer);
    f("vipIconWrapper", vipIconWrapper);
    f("btnBuy", btnBuy);
    f("btnCancel", btnCancel);
    f("attackProgressBar", attackProgressBar);
    f("rangeProgressBar", rangeProgressBar);
    f("lblAttackValue", lblAttackValue);
    f("lblRangeValue", lblRangeValue);
    f("lblBuy", lblBuy);
}
