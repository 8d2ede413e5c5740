/*
 * Shows one consumable with its price, limits and up to three bars, and starts its purchase. Show
 * takes the item from the pager's window data, and UpdateElements fills the labels. Each bar
 * compares the item with the best value among its relatives in the catalogue, so the scales are
 * gathered before the bars are described. Show and Hide bind and unbind the language event and the
 * buy button as a pair. Buying goes through the consumables shop, or to the VIP shop when the item
 * needs a VIP status the player lacks.
 */
#include "game/bank/ConsumableItemInfoPage.h"

#include <algorithm>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/bank/ConsumablesPage.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/hangar/HangarController.h"
#include "game/services/AnalyticsDispatcher.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"
#include "engine/ui/TiledSprite.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(ConsumableItemProgressBar, "ConsumableItemProgressBar");
ENGINE_REGISTER_COMPONENT(ConsumableItemInfoPage, "ConsumableItemInfoPage");

namespace {

using Parameter = VehicleEffect::ParameterType;

// The largest (or, for the damage taken, smallest) values of a family of the catalogue.
struct Scale {
    // Strongest effect seen in the family, which for the damage taken is the lowest value.
    float modifier = 0;
    float duration = 0;
    float reload = 0;
    float power = 0;
    float radius = 0;
    float distance = 0;
    // Tells a family without members from one whose modifier really is 0.
    bool any = false;
};

struct Scales {
    // The first six families are chosen by an item's first effect, armorPower by its power
    // parameter, and rockets by its type.
    Scale attack, rateOfFire, damageTaken, speed, regeneration, armor, armorPower, rockets;
};

// Takes one item into a family. The first modifier is stored as it is, because a minimum against
// the initial 0 would stay 0: with smallest set, 0.7 and then 0.5 gives 0.5. The other values
// begin at 0 and only grow, and each may come from a different item.
void Widen(Scale& scale, const ConsumableInfo& info, float modifier, bool smallest = false) {
    scale.modifier = !scale.any ? modifier
                     : smallest ? std::min(scale.modifier, modifier)
                                : std::max(scale.modifier, modifier);
    scale.duration = std::max(scale.duration, info.duration);
    scale.reload = std::max(scale.reload, info.reloadTime);
    scale.power = std::max(scale.power, info.powerValue);
    scale.radius = std::max(scale.radius, info.radius);
    scale.distance = std::max(scale.distance, info.flightDistance);
    scale.any = true;
}

Scales CatalogueScales() {
    Scales scales;
    // Without a catalogue all scales stay at 0, and Fill then leaves the bars empty.
    if (!GameData::consumableInfos)
        return scales;
    for (const auto& [id, entry] : *GameData::consumableInfos) {
        const auto* info = dynamic_cast<const ConsumableInfo*>(entry.get());
        if (!info)
            continue;
        // Only the first effect decides the family, and BarsOf reads the same one, so an item is
        // measured against values of its own kind.
        if (info->effects && !info->effects->empty()) {
            const VehicleEffect& first = info->effects->front();
            const float m = first.ModValue();
            switch (first.Type()) {
                case Parameter::Attack:
                    Widen(scales.attack, *info, m);
                    break;
                case Parameter::RoF:
                    Widen(scales.rateOfFire, *info, m);
                    break;
                case Parameter::TakenDamageRatio:
                    // A lower ratio means better protection, so this family keeps its minimum.
                    Widen(scales.damageTaken, *info, m, true);
                    break;
                case Parameter::Speed:
                    Widen(scales.speed, *info, m);
                    break;
                case Parameter::Regeneration:
                    Widen(scales.regeneration, *info, m);
                    break;
                case Parameter::Armor:
                    Widen(scales.armor, *info, m);
                    break;
                default:
                    break;
            }
        }
        // Independent of the switch above, so one item can widen an effect family and this one.
        // The bars read no modifier from either of the last two families, hence the 0.
        if (info->powerParameter == Parameter::Armor)
            Widen(scales.armorPower, *info, 0);
        // Tutorial rockets are left out, so they do not set the measure for the others. One that
        // exceeds the scale is cut to a full bar in Init.
        if (info->Type() == ConsumableType::Rocket && !info->isTutorial)
            Widen(scales.rockets, *info, 0);
    }
    return scales;
}

// A family without a member, or a scale of 0, fills nothing.
float Fill(float value, float scale) {
    // The test also covers negative scales. When no item has an attack effect, the modifier stays
    // 0, the caller passes 0 - 1 = -1, and the bar stays empty.
    return scale > 0 ? value / scale : 0;
}

std::string Number(float value) {
    return core::ToInvariantString(value);
}

// One bar before it is drawn: the sprite's name, the localisation key, the finished text, and a
// share that may still lie outside 0 to 1.
struct BarSpec {
    const char* icon;
    const char* label;
    std::string value;
    float fill;
};

std::vector<BarSpec> BarsOf(const ConsumableInfo& info, const Scales& s) {
    // An item without effects gets 0 here. Rockets and landmines do not use it, as they are
    // described by their power value.
    const float m = info.effects && !info.effects->empty() ? info.effects->front().ModValue() : 0;
    const BarSpec reload{"fireSpeed_icon", "lblReload_3", Number(info.reloadTime), 0};
    // Copies the prepared reload bar and sets only the fill, because the scale depends on the
    // family while icon, key and text do not.
    const auto withReload = [&](float scale) {
        BarSpec bar = reload;
        bar.fill = Fill(info.reloadTime, scale);
        return bar;
    };
    const auto duration = [&](float scale) {
        return BarSpec{"clock_icon01", "lblDuration", Number(info.duration), Fill(info.duration, scale)};
    };
    switch (info.Type()) {
        case ConsumableType::Rocket:
            // The power is a fraction: 0.25 is shown as "25%".
            return {{"attack_icon", "BaseAttack", Number(info.powerValue * 100) + "%",
                     Fill(info.powerValue, s.rockets.power)},
                    {"range_icon", "lblDistance", Number(info.flightDistance),
                     Fill(info.flightDistance, s.rockets.distance)},
                    withReload(s.rockets.reload)};
        case ConsumableType::Landmine:
            // A landmine takes health away, so its share is shown with a minus. It is measured
            // against the items whose power parameter is Armor.
            return {{"health_icon", "BaseHealth", "-" + Number(info.powerValue * 100) + "%",
                     Fill(info.powerValue, s.armorPower.power)},
                    {"radius_icon", "lblRadius", Number(info.radius), Fill(info.radius, s.armorPower.radius)},
                    withReload(s.armorPower.reload)};
        case ConsumableType::Attack:
            // The modifier multiplies, so 1 means no change and only the part above it counts.
            // With 1.25 the text is "+25%", and if the best in the catalogue is 1.5, the bar is
            // filled to 0.25 / 0.5 = half.
            return {{"attack_icon", "BaseAttack", "+" + Number((m - 1) * 100) + "%",
                     Fill(m - 1, s.attack.modifier - 1)},
                    duration(s.attack.duration),
                    withReload(s.attack.reload)};
        case ConsumableType::Reload:
            return {{"fireSpeed_icon", "BaseROF", "+" + Number((m - 1) * 100) + "%",
                     Fill(m - 1, s.rateOfFire.modifier - 1)},
                    duration(s.rateOfFire.duration),
                    withReload(s.rateOfFire.reload)};
        case ConsumableType::Extinguisher:
            // Regeneration is shown as a plain number, and this item has no duration bar, so the
            // page shows two bars.
            return {{"health_icon", "BaseArmor", Number(m), Fill(m, s.regeneration.modifier)},
                    withReload(s.regeneration.reload)};
        case ConsumableType::Health:
            // Here the modifier is itself the share restored: 0.5 reads "+50%", with no 1 taken
            // off first.
            return {{"health_icon", "BaseHealth", "+" + Number(m * 100) + "%", Fill(m, s.armor.modifier)},
                    withReload(s.armor.reload)};
        case ConsumableType::Shield:
            return {{"attack_icon", "lblGivenDemage", Number(m * 100) + "%", Fill(m, s.damageTaken.modifier)},
                    duration(s.damageTaken.duration),
                    withReload(s.damageTaken.reload)};
        case ConsumableType::Speed:
            return {{"attack_icon", "BaseAttack", "+" + Number(1 - m) + "%", Fill(m, s.speed.modifier)},
                    duration(s.speed.duration),
                    withReload(s.speed.reload)};
        default:
            // Other types have no bars, and the caller has already hidden them all.
            return {};
    }
}

}  // namespace

void ConsumableItemProgressBar::Init(const std::string& iconName, const std::string& labelKey,
                                     const std::string& valueText, float percentage) {
    // The page hides all its bars before filling them, so a bar used again has to switch itself
    // back on.
    gameObject()->SetActive(true);
    if (icon)
        icon->SetSprite(iconName);
    if (label)
        label->SetText(Localizer::GetText(labelKey));
    if (value)
        value->SetText(valueText);
    // An item outside the measured family can exceed its best value, so the share is limited here.
    if (bar)
        bar->SetPercentage(std::clamp(percentage, 0.0F, 1.0F));
}

void ConsumableItemProgressBar::Fields(engine::FieldVisitor& f) {
    f("bar", bar);
    f("icon", icon);
    f("label", label);
    f("value", value);
}

// Null when no page is active, the page has no window data, the key is absent, or the value is not
// exactly a const ConsumableInfo pointer. A pointer stored as non-const does not match either.
const ConsumableInfo* ConsumableItemInfoPage::OpenedWith(const char* key) {
    const GUIPager::Page* active = GUIPager::ActivePage();
    if (!active || !active->WindowData())
        return nullptr;
    auto found = active->WindowData()->find(key);
    if (found == active->WindowData()->end())
        return nullptr;
    const ConsumableInfo* const* given = std::any_cast<const ConsumableInfo*>(&found->second);
    return given ? *given : nullptr;
}

void ConsumableItemInfoPage::Show() {
    HangarPage::Show();
    Bind(true);
    const GUIPager::Page* active = GUIPager::ActivePage();
    // Opened without an item, the page keeps the one it showed before and leaves its elements
    // untouched. If the key is there but holds another type, info becomes null and UpdateElements
    // does nothing.
    if (!active || !active->WindowData() || !active->WindowData()->contains(PARAM_ConsumableItemInfo))
        return;
    info = OpenedWith(PARAM_ConsumableItemInfo);
    UpdateElements();
}

void ConsumableItemInfoPage::Hide() {
    HangarPage::Hide();
    // Undoes the binding made in Show, so a hidden page reacts neither to the language nor to the
    // button.
    Bind(false);
}

void ConsumableItemInfoPage::UpdateElements() {
    // Also called on a language change, which can come before an item has been set.
    if (!info || !IsActive())
        return;
    if (lblTitle)
        lblTitle->SetText(info->LocalizedDescription(true));
    if (priceRenderer)
        priceRenderer->SetPrice(info->Price());
    for (const engine::Ref<engine::ui::Sprite>& sprite : sprites)
        if (sprite)
            sprite->SetSprite(info->icon);
    if (vipIconWrapper)
        vipIconWrapper->SetActive(info->isVip);
    // The duration in brackets is the item's lifetime, put into text by the clock.
    if (lblBuy)
        lblBuy->SetText(core::Format("{0} ({1})", Localizer::GetText("lblBuy"),
                                     Clock::GetTimerString(info->lifetime, true)));
    if (countLabel)
        countLabel->SetText(std::to_string(info->maxInBattle));
    if (levelLabel)
        levelLabel->SetText(Localizer::GetText("lblMapAvailabilityLevel", info->availabilityLevel));
    const Scales scales = CatalogueScales();
    // The number of bars depends on the type, three for a rocket and two for an extinguisher, so a
    // bar left from the previous item must go first.
    for (const engine::Ref<ConsumableItemProgressBar>& bar : bars)
        if (bar)
            bar->gameObject()->SetActive(false);
    const std::vector<BarSpec> specs = BarsOf(*info, scales);
    // Stops at the shorter of the two lists. An empty slot is passed over, and the bars after it
    // keep their places.
    for (std::size_t i = 0; i < specs.size() && i < bars.size(); ++i)
        if (bars[i])
            bars[i]->Init(specs[i].icon, specs[i].label, specs[i].value, specs[i].fill);
}

// Works from its arguments alone and reads none of the page's fields, so the page, the item and
// the button are all the caller's choice.
void ConsumableItemInfoPage::Buy(engine::GameObject* page, const ConsumableInfo* info,
                                 const engine::Ref<ActivatedUpDownButton>& button) {
    if (!info)
        return;
    // Without the needed VIP status nothing is bought: the click is announced and the player is
    // sent to the VIP shop. The callback copies the id, so it does not depend on the item still
    // existing when it runs.
    if (!info->IsEnabledByVipStatus()) {
        EventInfo_I clicked(info->id);
        Dispatcher::Send<EventId::VipConsumableClicked>(clicked);
        HangarController::NavigateToVipShop(true, {},
                                            [id = info->id] { AnalyticsDispatcher::StartVipChain(id); });
        return;
    }
    ConsumablesPage* shop = ConsumablesPage::Instance();
    if (!shop)
        return;
    // The purchase can end after the page is gone, so the callbacks hold references they can test
    // instead of the raw pointer.
    const engine::Ref<engine::GameObject> shown(page);
    shop->BuyConsumable(
        info->id,
        [button] {
            // The first callback switches the button off, and the second switches it on again and
            // leaves the page.
            if (button)
                button->SetActivated(false);
        },
        [shown, button] {
            // Without its page the callback must not go back, as that would close whatever page is
            // showing by then.
            if (!shown)
                return;
            if (button)
                button->SetActivated(true);
            GUIPager::Back();
        });
}

void ConsumableItemInfoPage::OnBtnBuySuperWeaponClick(engine::GameObject*) {
    Buy(gameObject(), info, btnBuy);
}

void ConsumableItemInfoPage::OnLanguageChange(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void ConsumableItemInfoPage::Bind(bool bind) {
    // The click handler belongs to the Button on the same object as btnBuy. If either is missing,
    // only the language event is bound.
    engine::ui::Button* button = btnBuy ? btnBuy->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    if (bind) {
        Dispatcher::Subscribe<EventId::OnLanguageChange, &ConsumableItemInfoPage::OnLanguageChange>(this, 3);
        if (button)
            button->clicked() +=
                engine::MakeDelegate(this, &ConsumableItemInfoPage::OnBtnBuySuperWeaponClick);
    } else {
        // Removal has to name the same handler and object as the subscription. The delegate below
        // is rebuilt from the same pair for that reason.
        Dispatcher::Unsubscribe<EventId::OnLanguageChange, &ConsumableItemInfoPage::OnLanguageChange>(this);
        if (button)
            button->clicked() -=
                engine::MakeDelegate(this, &ConsumableItemInfoPage::OnBtnBuySuperWeaponClick);
    }
}

void ConsumableItemInfoPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("countLabel", countLabel);
    f("levelLabel", levelLabel);
    f("lblTitle", lblTitle);
    f("lblBuy", lblBuy);
    f("sprites", sprites);
    f("priceRenderer", priceRenderer);
    f("vipIconWrapper", vipIconWrapper);
    f("btnBuy", btnBuy);
    f("unavailable", unavailable);
    f("lblUnavailable", lblUnavailable);
    f("bars", bars);
}
