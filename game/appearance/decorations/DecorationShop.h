#pragma once

#include <any>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Connection.h"
#include "engine/base/Delegate.h"
#include "engine/base/Object.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/DecorationsData.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/ShopBase.h"
#include "game/ui/SaleSticker.h"
#include "game/ui/StateNotifiers.h"

namespace decoration_shop_detail {
using ButtonAction = ActionBoxModule::ButtonAction;
using Answer = std::function<void(bool success)>;

// The catalogue in position order, as entries the cells may hold.
std::vector<DecorationsData*> CatalogueByPosition();
// Left out of a target's list: hidden, special unless owned or discounted, or made for another target.
bool LeftOut(const DecorationsData& decoration, int32_t targetId);
// Some decoration of the list that is not left out is discounted and not owned by the target.
bool AnyActiveDiscount(const std::vector<DecorationsData*>& decorations, int32_t targetId);
// The amount the player must hold: the discounted price while the discount runs.
bool PlayerCanPay(const DecorationsData& decoration);
// Opens the bank on the tab of the decoration's currency.
void GoToBank(const DecorationsData& decoration);
// Posts the request with its two fields; the answer comes once, on the main thread, with whether it
// succeeded, after the pipeline applied its profile changes. A refusal shows the server's error.
void Post(const std::string& path, const std::string& targetField, int32_t targetId, int32_t decorationId,
          Answer answer);
void Run(const ButtonAction& action);
void SendSelected(int32_t decorationId, bool preview);
// An installed or removed decoration sounds as an installed vehicle.
void PlayInstallSound();
// The height of the object's layout, 0 without one.
float LayoutHeight(const engine::GameObject& object);
}  // namespace decoration_shop_detail

// The list of the permanent decorations one vehicle or crew can carry, opened and closed with its panel's
// wrapper: the selection previewed on the hangar's model, and buying, installing and removing through the
// server. The profile changes only by the answers' profile changes, which arrive before the answer.
template <class TShop, class TCell>
class DecorationShop : public ShopBase<TShop, TCell> {
    using Base = ShopBase<TShop, TCell>;

public:
    static constexpr char DecorationIdFieldName[] = "decorationId";

    DecorationsData::DecorationsTarget decorationsTarget = DecorationsData::DecorationsTarget::None;
    engine::Ref<StateActiveChangeNotifier> wrapper;
    engine::Ref<SaleSticker> saleSticker;

    virtual std::string InstallPath() const = 0;
    virtual std::string UninstallPath() const = 0;
    virtual std::string BuyDecorationPath() const = 0;
    virtual std::string TargetIdFieldName() const = 0;
    virtual int32_t TargetID() const { return targetId; }
    virtual void SetTargetID(int32_t value) { targetId = value; }
    int32_t ShowingItem() const { return showingItem; }
    void SetShowingItem(int32_t value) { showingItem = value; }
    bool IsFilling() const { return static_cast<bool>(fillPanelIEnumerator); }

    // A panel, not a page of its own: open while its wrapper is.
    std::string GuiPageName() const override { return ""; }
    bool IsInShop() const override {
        const StateActiveChangeNotifier* panel = wrapper.get();
        return panel && panel->gameObject()->activeInHierarchy() && isInShop;
    }
    DecorationsData* SelectedDecoration() const {
        const TCell* cell = this->SelectedShopItemScript();
        return cell ? cell->Decoration() : nullptr;
    }

    bool IsNeedToScroll() const { return isNeedToScroll; }

    // A closed panel's page is inactive: its list is rebuilt when it next opens.
    void FillPanel() override {
        isNeedToScroll = false;
        if (fillPanelIEnumerator)
            this->StopCoroutine(fillPanelIEnumerator);
        fillPanelIEnumerator = {};
        if (this->gameObject()->activeInHierarchy())
            fillPanelIEnumerator = this->StartCoroutine(FillPanelRoutine());
    }

    virtual std::vector<DecorationsData*> GetActualDecorationItems(
        std::vector<DecorationsData*> items) const {
        return items;
    }
    virtual bool SummaryConditionsForCreateItems(const DecorationsData& decoration) const {
        return decoration_shop_detail::LeftOut(decoration, TargetID());
    }
    bool FindActiveDiscount() const {
        return decoration_shop_detail::AnyActiveDiscount(
            GetActualDecorationItems(decoration_shop_detail::CatalogueByPosition()), TargetID());
    }
    void SetActiveSalesticker(bool active) {
        if (SaleSticker* sticker = saleSticker.get())
            sticker->SetActive(active);
    }

    // Vertical lists: the glide's target centres the selected cell.
    void RewindToSelectedToggle() override {
        const TCell* cell = this->SelectedShopItemScript();
        const engine::ui::ScrollArea* area = this->scrollableArea.get();
        if (!cell || !area)
            return;
        const float visible = area->VisibleAreaLength();
        const float content = area->ContentLength();
        const float h = decoration_shop_detail::LayoutHeight(*cell->gameObject());
        const float y = cell->transform()->localPosition().y;
        GlideTo(content == visible ? 0.0F : std::fabs((h + y - 0.5F * visible) / (content - visible)));
    }

    // The PageChanged of the base: a panel opens with its wrapper instead.
    void OnPageChanged(EventInfo_U&) override {}
    void OnItemSelected(engine::ui::ToggleButtonGroup* group) override {
        Base::OnItemSelected(group);
        if (!IsInShop())
            return;
        if (const DecorationsData* selected = SelectedDecoration())
            decoration_shop_detail::SendSelected(selected->Id(), true);
        this->RewindToSelectedToggle();
    }
    void OnOpen() override {
        isInShop = true;
        FillPanel();
    }
    void OnClose() override {
        isInShop = false;
        this->lastClickedItemIdBeforeHidingWindow = -1;
        if (fillPanelIEnumerator) {
            this->StopCoroutine(fillPanelIEnumerator);
        } else if (const DecorationsData* selected = SelectedDecoration()) {
            decoration_shop_detail::SendSelected(selected->Id(), false);
            this->lastClickedItemIdBeforeHidingWindow = selected->Id();
        }
        fillPanelIEnumerator = {};
        if (engine::ui::ToggleButtonGroup* group = this->ToggleBehaviour().ToggleButtonGroup())
            group->SetSelectedIndex(-1);
    }

    virtual void OnActionBoxButtonClicked(EventInfo_U& info) {
        if (!IsInShop() || HangarController::isWaitingForSaving)
            return;
        const std::optional<ActionBoxModule::Click> click = ActionBoxModule::ReadClick(info);
        if (!click)
            return;
        switch (click->type) {
            case ActionBoxType::Buy:
            case ActionBoxType::Sale:
                OnBuyClick(click->lockAction, click->unlockAction);
                break;
            case ActionBoxType::Install:
                OnInstallClick(click->lockAction, click->unlockAction);
                break;
            case ActionBoxType::UnInstall:
                OnUninstallClick(click->lockAction, click->unlockAction);
                break;
            default:
                break;
        }
    }

    virtual void OnBuyClick(decoration_shop_detail::ButtonAction lock,
                            decoration_shop_detail::ButtonAction unlock) {
        DecorationsData* selected = SelectedDecoration();
        if (HangarController::isWaitingForSaving || !selected)
            return;
        if (!selected->VipCondition()) {
            HangarController::NavigateToVipShop(true);
            return;
        }
        if (!decoration_shop_detail::PlayerCanPay(*selected)) {
            decoration_shop_detail::GoToBank(*selected);
            return;
        }
        currentUnlockCallBack = std::move(unlock);
        Send(BuyDecorationPath(), *selected, lock, [this](bool success) {
            if (success)
                OnBuyClick_SuccessCallback();
        });
    }
    virtual void OnBuyClick_SuccessCallback() {
        decoration_shop_detail::Run(currentUnlockCallBack);
        currentUnlockCallBack = nullptr;
        DecorationsData* selected = SelectedDecoration();
        EventInfo_I bought(selected ? selected->Id() : 0);
        Dispatcher::Send<EventId::DecorationBought>(bought);
        SetActiveSalesticker(FindActiveDiscount());
        Redraw(ActionBoxType::UnInstall);
    }
    virtual void OnInstallClick(decoration_shop_detail::ButtonAction lock,
                                decoration_shop_detail::ButtonAction unlock) {
        Operate(InstallPath(), std::move(lock), std::move(unlock), ActionBoxType::UnInstall);
    }
    virtual void OnUninstallClick(decoration_shop_detail::ButtonAction lock,
                                  decoration_shop_detail::ButtonAction unlock) {
        Operate(UninstallPath(), std::move(lock), std::move(unlock), ActionBoxType::Install);
    }

    void Awake() override {
        Base::Awake();
        Dispatcher::Subscribe<EventId::ActionBoxButtonClicked, &DecorationShop::OnActionBoxButtonClicked>(
            this, 3);
        if (StateActiveChangeNotifier* panel = wrapper.get())
            panel->OnActiveStateChanged += engine::MakeDelegate(this, &DecorationShop::OnActiveStateChanged);
        if (engine::ui::ScrollArea* area = this->scrollableArea.get())
            backgroundPressed = area->backgroundPressed().Subscribe([this] { OnDownOnScrollableArea(); });
    }
    // The glide below replaces the base's list scrolling.
    void Update() override {}
    void LateUpdate() override {
        engine::ui::ScrollArea* area = this->scrollableArea.get();
        if (!isNeedToScroll || !area)
            return;
        const float target = this->ScrollPosition();
        area->SetValue(engine::Mathf::Lerp(area->Value(), target, engine::Time::deltaTime() * 6));
        if (std::fabs(area->Value() - target) < 0.005F)
            isNeedToScroll = false;
    }
    void OnDestroy() override {
        backgroundPressed.Disconnect();
        if (StateActiveChangeNotifier* panel = wrapper.get())
            panel->OnActiveStateChanged -= engine::MakeDelegate(this, &DecorationShop::OnActiveStateChanged);
        Dispatcher::Unsubscribe<EventId::ActionBoxButtonClicked, &DecorationShop::OnActionBoxButtonClicked>(
            this);
        Base::OnDestroy();
    }
    void Fields(engine::FieldVisitor& f) override {
        Base::Fields(f);
        f("decorationsTarget", decorationsTarget);
        f("wrapper", wrapper);
        f("saleSticker", saleSticker);
    }

protected:
    // Chooses the selection after a fill when none was asked for.
    virtual void SelectActualItem() {}

    void GlideTo(float target) {
        this->scrollPosition = engine::Mathf::Clamp01(target);
        isNeedToScroll = true;
    }
    // A press of the player's on the list stops the glide, so a drag is the player's own.
    void OnDownOnScrollableArea() { isNeedToScroll = false; }

    void OnActiveStateChanged(bool active) {
        if (active)
            OnOpen();
        else
            OnClose();
    }

    // The naval title redraws the action box alone, the others the whole list.
    void Redraw(ActionBoxType naval) {
        if (!shop_detail::IsNavalTitle()) {
            FillPanel();
            return;
        }
        if (ActionBoxModule* box = ActionBoxModule::Instance())
            box->Setup(naval, SelectedDecoration());
    }

    bool isInShop = false;
    bool isNeedToScroll = false;

private:
    engine::Connection backgroundPressed;

    engine::Routine FillPanelRoutine() {
        co_yield nullptr;
        std::vector<DecorationsData*> actual =
            GetActualDecorationItems(decoration_shop_detail::CatalogueByPosition());
        this->selectors.emplace();
        this->itemsList.clear();
        this->itemsIdsList.clear();
        engine::Transform* content = shop_detail::Content(this->scrollableArea.get());
        shop_detail::DestroyChildren(content);
        for (DecorationsData* decoration : actual) {
            if (!decoration || SummaryConditionsForCreateItems(*decoration) ||
                this->selectors->contains(decoration->Id()))
                continue;
            engine::GameObject* object = shop_detail::MakeCell(this->shopItemCellPrefab.get(), content);
            TCell* cell = object ? object->GetComponent<TCell>() : nullptr;
            if (!cell) {
                shop_detail::ReportNoCell(object, "decoration shop");
                break;
            }
            cell->Init({std::any(static_cast<EntityData*>(decoration)), std::any(TargetID()),
                        std::any(decorationsTarget)});
            cell->UpdateElements();
            this->selectors->emplace(decoration->Id(), engine::Ref<TCell>(cell));
            this->itemsList.emplace_back(cell);
            this->itemsIdsList.push_back(decoration->Id());
        }
        std::vector<engine::ui::ToggleButton*> toggles;
        for (const engine::Ref<TCell>& cell : this->itemsList)
            toggles.push_back(cell->Toggle());
        if (engine::ui::ToggleButtonGroup* group = this->ToggleBehaviour().ToggleButtonGroup())
            group->SetToggleButtons(toggles);
        this->Reposition();
        if (showingItem < 0)
            SelectActualItem();
        else if (IsInShop())
            this->SelectItem(showingItem);
        showingItem = -1;
        this->SendFilledEvent();
        fillPanelIEnumerator = {};
    }

    void Operate(const std::string& path, decoration_shop_detail::ButtonAction lock,
                 decoration_shop_detail::ButtonAction unlock, ActionBoxType after) {
        const DecorationsData* selected = SelectedDecoration();
        if (!selected || HangarController::isWaitingForSaving)
            return;
        const bool install = after == ActionBoxType::UnInstall;
        Send(path, *selected, lock, [this, unlock, after, install](bool success) {
            decoration_shop_detail::Run(unlock);
            if (!success)
                return;
            DecorationsData* shown = SelectedDecoration();
            EventInfo_I done(shown ? shown->Id() : 0);
            if (install)
                Dispatcher::Send<EventId::DecorationInstalled>(done);
            else
                Dispatcher::Send<EventId::DecorationUninstalled>(done);
            decoration_shop_detail::PlayInstallSound();
            Redraw(after);
        });
    }

    // The busy flag is released by every answer, also one that finds the hangar gone, or the next hangar's
    // shops would wait for ever.
    void Send(const std::string& path, const DecorationsData& decoration,
              const decoration_shop_detail::ButtonAction& lock, std::function<void(bool)> done) {
        decoration_shop_detail::Run(lock);
        HangarController::isWaitingForSaving = true;
        const engine::Ref<DecorationShop> self(this);
        decoration_shop_detail::Post(path, TargetIdFieldName(), TargetID(), decoration.Id(),
                                     [self, done = std::move(done)](bool success) {
                                         HangarController::isWaitingForSaving = false;
                                         if (self && (success || HangarController::Instance()))
                                             done(success);
                                     });
    }

    engine::Coroutine fillPanelIEnumerator;
    decoration_shop_detail::ButtonAction currentUnlockCallBack;
    int32_t showingItem = -1;
    int32_t targetId = 0;
};
