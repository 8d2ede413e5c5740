/*
 * Lists the active VIP products as packs and, while the tab is shown to a player without VIP, runs
 * the blinking of the VIP marks. SetActive drives the visible side: it records the marks and their
 * colours once, refreshes the header and starts or stops the routines. When the page object is not
 * yet active, the start is left pending and OnEnable carries it out. The subscription to
 * VipStatusUpdated lasts from Awake to OnDestroy, so packs are refreshed even while the tab is
 * hidden.
 */
#include "game/bank/VIPBankTab.h"

#include <algorithm>
#include <any>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "game/bank/Bank.h"
#include "game/bank/FuelBarManager.h"
#include "game/bank/VIPItem.h"
#include "game/bank/VipDescriptions.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/InterfaceElement.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/HalvoProduct.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Aligners.h"
#include "game/ui/Factory.h"
#include "game/ui/PriceRenderer.h"

ENGINE_REGISTER_COMPONENT(VIPBankTab, "VIPBankTab");

namespace {
constexpr int EVENT_PRIORITY = 3;
}  // namespace

// Defined here rather than in the header because destroying the unique_ptr members needs the
// complete InterfaceElementBase, which the header only declares.
VIPBankTab::VIPBankTab() = default;
VIPBankTab::~VIPBankTab() = default;

void VIPBankTab::CreateOrUpdateItems() {
    Factory* list = factory.get();
    if (!list)
        return;
    std::vector<const HalvoProduct*> products;
    for (const auto& [id, product] : GameData::productCatalog.live())
        if (product.Type == HalvoProduct::ProductType::Vip && product.IsActive)
            products.push_back(&product);
    // Periods of 604800, 7776000 and 2592000 seconds come out as 90, 30 and 7 days. The stable
    // sort leaves products of equal length in catalogue order.
    std::stable_sort(products.begin(), products.end(), [](const HalvoProduct* a, const HalvoProduct* b) {
        return a->VIPSeconds > b->VIPSeconds;
    });
    // The old packs go first, so calling this again replaces the list instead of doubling it.
    list->DestroyAll();
    // Packs receive a pointer to the catalogue's own record, not a copy, so the record has to
    // outlive the pack's use of it. The std::any holds exactly `const HalvoProduct*`, and a reader
    // must cast to that type.
    for (const HalvoProduct* product : products)
        list->Create(nullptr, {std::any(product)});
}

void VIPBankTab::SetActive(bool en) {
    // Read before the base call, which may change the answer. A repeated SetActive(true) therefore
    // does not log the packs again.
    const bool shown = en && !IsActive();
    BankTab::SetActive(en);
    if (shown)
        LogPacks();
    Bank* bank = Bank::Instance();
    // Except in BeastQuarrels, the bank's buttons give way to this tab and return when it is
    // hidden.
    if (!GameData::IsGame(Game::BeastQuarrels) && bank)
        if (engine::GameObject* bar = bank->buttons.get())
            bar->SetActive(!en);
    if (en) {
        // This must precede StartBlinking: the colours have to be recorded before a routine
        // changes them.
        PrepareBlinkLists();
        isOnScreen = true;
        UpdateHeader();
        if (!ProfileInfo::IsPlayerVIP())
            StartBlinking();
        return;
    }
    isOnScreen = false;
    // Drops a start still waiting for the page, so a later OnEnable does not make a hidden tab
    // blink.
    blinkPending = false;
    if (isInited && !ProfileInfo::IsPlayerVIP() && !blinkingRoutines.empty())
        StopBlinking();
}

void VIPBankTab::LogPacks() const {
    const Factory* list = factory.get();
    if (!list)
        return;
    std::string packs;
    for (IItem* item : list->Items()) {
        const auto* pack = dynamic_cast<const VIPItem*>(item);
        if (!pack || !pack->expirationLabel)
            continue;
        const OldPriceRenderer* old = pack->oldPriceRenderer.get();
        // The old duration counts only while its wrapper is switched on. A pack with id vip.month
        // then logs as "vip.month (37 over 30 days) for $7.99", and without it as "vip.month (30
        // days) for $7.99".
        const bool crossed = old && old->wrapper && old->wrapper->activeSelf();
        packs += core::Format("{0}{1} ({2}{3}) for {4}", packs.empty() ? "" : ", ", pack->HalvoProductID(),
                              pack->expirationLabel->text(), crossed ? " over " + old->OldPriceAmount() : "",
                              pack->localizedPrice ? pack->localizedPrice->text() : std::string());
    }
    engine::Debug::Log(core::Format("[Bank] The Vip tab lists {0}", packs.empty() ? std::string("no packs") : packs));
}

// The bank may select the tab before its page is in view; the routines then start as the tab comes into it.
void VIPBankTab::StartBlinking() {
    if (!gameObject()->activeInHierarchy()) {
        blinkPending = true;
        return;
    }
    blinkPending = false;
    // Shown again while it blinks (the bank selects the tab and then shows it): a second set of routines
    // would outlive the tab, since only the remembered ones are stopped.
    if (!blinkingRoutines.empty())
        StopBlinking();
    for (const engine::Ref<engine::ui::Sprite>& sprite : blinkingSprites)
        if (sprite)
            blinkingRoutines.push_back(StartCoroutine(MiscTools::BlinkingRoutine(sprite.get(), BLINK_INTERVAL)));
    // Every routine here gets an interface element of its own. Those in otherBlinkingElements are
    // separate and serve to read and restore the colours.
    for (const engine::Ref<engine::GameObject>& object : otherBlinkingElementsGameObjects)
        if (object)
            blinkingRoutines.push_back(StartCoroutine(MiscTools::BlinkingRoutine(
                MiscTools::GetGameObjectInterfaceElement(object.get()), BLINK_INTERVAL)));
    std::string names;
    for (const engine::Ref<engine::ui::Sprite>& sprite : blinkingSprites)
        if (sprite)
            names += (names.empty() ? "" : ", ") + sprite->gameObject()->name();
    engine::Debug::Log(core::Format("[Bank] The Vip tab makes what VIP adds blink: {0}", names));
}

// Routines are stopped before colours are restored, or a running one could overwrite them.
// Clearing the list also makes IsBlinking false.
void VIPBankTab::StopBlinking() {
    for (const engine::Coroutine& routine : blinkingRoutines)
        StopCoroutine(routine);
    blinkingRoutines.clear();
    // One index runs through both lists in the order PrepareBlinkLists filled initialColors: with
    // two sprites, the first other element takes colour 2. It advances past a sprite that no
    // longer exists too, so the remaining elements still get their own colours.
    std::size_t colour = 0;
    for (const engine::Ref<engine::ui::Sprite>& sprite : blinkingSprites) {
        if (engine::ui::Sprite* shown = sprite.get(); shown && colour < initialColors.size())
            shown->SetColor(initialColors[colour]);
        ++colour;
    }
    for (const std::unique_ptr<InterfaceElementBase>& element : otherBlinkingElements) {
        if (element && colour < initialColors.size())
            element->SetColor(initialColors[colour]);
        ++colour;
    }
}

void VIPBankTab::PrepareBlinkLists() {
    // Collected once only: a second pass during a blink would record the blinking colour as the
    // original. Marks assigned after the first showing are therefore not picked up.
    if (isInited)
        return;
    isInited = true;
    if (FuelBarManager* fuelBar = fuelBarManagerFromTopPanel.get())
        for (engine::ui::Sprite* can : fuelBar->GetFuelBonusBars())
            if (can) {
                blinkingSprites.emplace_back(can);
                initialColors.push_back(can->color());
            }
    for (const engine::Ref<engine::ui::Sprite>& mark : {icoVipFuelBar, icoVipUserLevel})
        if (mark) {
            blinkingSprites.push_back(mark);
            initialColors.push_back(mark->color());
        }
    for (const engine::Ref<engine::GameObject>& object : otherBlinkingElementsGameObjects) {
        otherBlinkingElements.push_back(MiscTools::GetGameObjectInterfaceElement(object.get()));
        initialColors.push_back(otherBlinkingElements.back()->GetColor());
    }
}

void VIPBankTab::UpdateHeader() {
    if (engine::ui::Label* timer = lblVipTimer.get())
        timer->gameObject()->SetActive(ProfileInfo::IsPlayerVIP());
    // Aligned after the timer is switched on or off, so the header is laid out for what is now
    // visible.
    if (UniAligner* aligner = headerAligner.get())
        aligner->Align();
}

void VIPBankTab::GoToNeededOffer(const std::string& productId) {
    Factory* list = factory.get();
    IItem* item = list ? list->GetItemByUniqId(productId) : nullptr;
    engine::ui::ScrollArea* area = list ? list->ScrollableArea() : nullptr;
    engine::Transform* placed = item ? item->MainTransform() : nullptr;
    if (!area || !placed)
        return;
    // The scroll value runs from 0 to 1 over the content that does not fit. With content 2000, a
    // view of 820 and a pack at x 1000, the offset is 1000 - 410 = 590 and the value 590 / 1180 =
    // 0.5. Packs near either end are clamped, and content that fits entirely gives 0, which also
    // avoids dividing by zero.
    const float scrollable = area->ContentLength() - area->VisibleAreaLength();
    const float offset = placed->localPosition().x - area->VisibleAreaLength() / 2.0f;
    area->SetValue(scrollable > 0.0f ? std::clamp(offset / scrollable, 0.0f, 1.0f) : 0.0f);
}

void VIPBankTab::SomeItemDestructed(IItem* item) {
    if (Factory* list = factory.get())
        list->Remove(item);
}

// A change of the VIP state changes what the packs offer (renewals) and whether the tab's marks blink.
void VIPBankTab::OnVipStatusUpdated(EventInfo_B&) {
    if (Factory* list = factory.get())
        for (IItem* item : list->Items())
            item->UpdateElements();
    // The packs above are refreshed in any case; the header and the blinking matter only while the
    // tab is shown, and SetActive brings the header up to date at the next showing.
    if (!isOnScreen.live())
        return;
    UpdateHeader();
    if (ProfileInfo::IsPlayerVIP() && !blinkingRoutines.empty())
        StopBlinking();
}

void VIPBankTab::Awake() {
    BankTab::Awake();
    Dispatcher::Subscribe<EventId::VipStatusUpdated, &VIPBankTab::OnVipStatusUpdated>(this, EVENT_PRIORITY);
}

void VIPBankTab::OnEnable() {
    Factory* list = factory.get();
    engine::Transform* items = list ? list->transform()->Find("Parent") : nullptr;
    // Puts the list's content back to its origin whenever the tab's object is enabled.
    if (items)
        items->SetLocalPosition(engine::Vector3::zero());
    // VIP is checked again because the player may have gained it while the start was pending.
    if (blinkPending && isOnScreen.live() && !ProfileInfo::IsPlayerVIP())
        StartBlinking();
}

void VIPBankTab::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::VipStatusUpdated, &VIPBankTab::OnVipStatusUpdated>(this);
    // The flag is kept outside the tab object, so without this IsOnScreen would go on answering
    // true after a shown tab is destroyed.
    isOnScreen = false;
    BankTab::OnDestroy();
}

void VIPBankTab::Fields(engine::FieldVisitor& f) {
    BankTab::Fields(f);
    f("icoVipFuelBar", icoVipFuelBar);
    f("icoVipUserLevel", icoVipUserLevel);
    f("otherBlinkingElementsGameObjects", otherBlinkingElementsGameObjects);
    f("fuelBarManagerFromTopPanel", fuelBarManagerFromTopPanel);
    f("lblVipTimer", lblVipTimer);
    f("headerAligner", headerAligner);
    f("descriptions", descriptions);
}
