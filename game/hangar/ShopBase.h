#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/audio/fwd.h"
#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/EntityData.h"
#include "game/data/OrderedMap.h"
#include "game/ui/ToggleBehaviour.h"

class HangarController;
enum class UIHangarSoundEnum : int32_t;
// One of the hangar controller's own clips.
using HangarClip = engine::Ref<engine::AudioClip> HangarController::*;

namespace shop_detail {
// The width of the layout bounds of the template's copies; 0 before the first copy or without a layout.
float TemplateCellWidth(const engine::Template* cellTemplate);
float LayoutWidth(const engine::GameObject& object);
// The transform that holds the cells: the scroll area's content container.
engine::Transform* Content(const engine::ui::ScrollArea* area);
void DestroyChildren(engine::Transform* content);
// A copy of the template under the parent; null without a template.
engine::GameObject* MakeCell(const engine::Template* cellTemplate, engine::Transform* parent);
void ReportDuplicate(int32_t id, const std::string& shop);
// Says that the shop has no cell template, or destroys the copy that lacks the cell component and says so.
void ReportNoCell(engine::GameObject* copy, const std::string& shop);
// The scroll value that centres a cell of the width at the local x, clamped to 0..1; 0 when nothing scrolls.
float CentringTarget(float cellWidth, float cellX, float visibleLength, float contentLength);
// Moves the area one frame towards the pending target, unless the server clock failed.
float ScrollFrame(engine::ui::ScrollArea* area, float scrollPosition);
std::string ActivePageName();
bool IsNavalTitle();
HangarClip TankSelectSound();
// The table's selection sound of the kind, its default standing in for a missing one; else the hangar's clip.
void PlaySelectionSound(UIHangarSoundEnum kind, HangarClip fallback);
}  // namespace shop_detail

// The strip of cells every hangar shop shows: one cell per entry in a horizontal scroll area, exactly one
// selected through a toggle group, the selection kept centred and remembered when the shop's page is left.
// Each concrete shop fills the strip from its catalogue and decides what its action box shows.
template <class TShop, class TCell>
class ShopBase : public engine::Script {
public:
    using Cells = OrderedMap<int32_t, engine::Ref<TCell>>;
    using ToggleBehaviourType = ToggleBehaviourWithoutPagesBase<int32_t>;

    engine::Ref<engine::Template> shopItemCellPrefab;
    engine::Ref<engine::ui::ScrollArea> scrollableArea;
    float cellSpacing = 33;
    engine::Ref<engine::ui::ToggleButtonGroup> toggleButtonGroup;
    // Set by a concrete shop while it handles the selection its page opening causes.
    bool justOpened = false;

    static TShop* Instance() { return instance; }
    // Whether the live shop of this type lists the entry.
    static bool ContainsItem(int32_t itemId) {
        const TShop* shop = Instance();
        return shop && shop->selectors && shop->selectors->contains(itemId);
    }

    bool IsShopFilled() const { return selectors && !selectors->empty(); }
    // The shop's page is the navigator's active page.
    virtual bool IsInShop() const { return shop_detail::ActivePageName() == GuiPageName(); }
    virtual std::string GuiPageName() const = 0;
    // The hangar's clip that a selection plays when the interface sound table plays none.
    virtual HangarClip SelectSound() const { return shop_detail::TankSelectSound(); }

    // Null before the first fill or without a selection.
    TCell* SelectedShopItemScript() const {
        const engine::ui::ToggleButtonGroup* group = toggleButtonGroup.get();
        if (!IsShopFilled() || !group)
            return nullptr;
        const engine::ui::ToggleButton* selected = group->selectedToggleButton();
        if (!selected)
            return nullptr;
        for (const engine::Ref<TCell>& cell : itemsList)
            if (cell && cell->Toggle() == selected)
                return cell.get();
        return nullptr;
    }
    IShopItemData* SelectedItemData() const {
        const TCell* cell = SelectedShopItemScript();
        return cell ? cell->Data() : nullptr;
    }

    std::optional<Cells>& Selectors() { return selectors; }
    const std::optional<Cells>& Selectors() const { return selectors; }
    const std::vector<engine::Ref<TCell>>& ItemsList() const { return itemsList; }
    const std::vector<int32_t>& ItemsIdsList() const { return itemsIdsList; }
    int32_t LastClickedItemIdBeforeHidingWindow() const { return lastClickedItemIdBeforeHidingWindow; }
    // Below 0 while no scroll is pending.
    float ScrollPosition() const { return scrollPosition; }

    ToggleBehaviourType& ToggleBehaviour() {
        if (!toggleBehaviour)
            toggleBehaviour = std::make_unique<ToggleBehaviourType>(
                toggleButtonGroup.get(),
                [this](engine::ui::ToggleButtonGroup* group) { OnItemSelected(group); });
        return *toggleBehaviour;
    }

    // Selects the entry's cell and runs the selection handling even when it was already selected; ids of 0
    // or below and ids the strip lacks change nothing.
    virtual void SelectItem(int32_t itemId) {
        if (itemId <= 0 || !selectors || !selectors->contains(itemId))
            return;
        for (size_t i = 0; i < itemsIdsList.size(); ++i)
            if (itemsIdsList[i] == itemId) {
                ToggleBehaviour().SetCurrentToggleId(static_cast<int32_t>(i), true, nullptr);
                return;
            }
    }
    virtual void FillPanel() {}

    // Cells side by side from the content container's own x, each as wide as the template, cellSpacing
    // apart; the content length counts that margin at both ends.
    void Reposition() {
        engine::ui::ScrollArea* area = scrollableArea.get();
        engine::Transform* content = shop_detail::Content(area);
        if (!content)
            return;
        const float x0 = content->localPosition().x;
        const float w = shop_detail::TemplateCellWidth(shopItemCellPrefab.get());
        float a = x0;
        if (selectors) {
            size_t placed = 0;
            for (auto& [id, ref] : *selectors) {
                ++placed;
                TCell* cell = ref.get();
                if (!cell)
                    continue;
                cell->transform()->SetParent(content, false);
                cell->transform()->SetLocalPosition(engine::Vector3(a, 0, -1));
                a += w + (placed < selectors->size() ? cellSpacing : 0.0F);
                area->SetContentLength(a);
            }
        }
        area->SetContentLength(x0 + area->ContentLength());
    }

    // Sets the scroll target that centres the selected cell.
    virtual void RewindToSelectedToggle() {
        const TCell* cell = SelectedShopItemScript();
        const engine::ui::ScrollArea* area = scrollableArea.get();
        if (!cell || !area)
            return;
        float target = shop_detail::CentringTarget(shop_detail::LayoutWidth(*cell->gameObject()),
                                                   cell->transform()->localPosition().x,
                                                   area->VisibleAreaLength(), area->ContentLength());
        // The other titles jump at once while the page shows.
        if (!shop_detail::IsNavalTitle() && IsInShop())
            target += 2;
        scrollPosition = target;
    }

    // [page left or "", page entered]
    virtual void OnPageChanged(EventInfo_U& info) {
        const std::string left = info.objects.size() > 0 ? info[0].AsString() : std::string();
        const std::string entered = info.objects.size() > 1 ? info[1].AsString() : std::string();
        const std::string page = GuiPageName();
        if (entered == page)
            OnOpen();
        if (left == page) {
            const IShopItemData* selected = SelectedItemData();
            lastClickedItemIdBeforeHidingWindow = selected ? selected->Id() : 0;
            OnClose();
        }
    }
    virtual void OnItemSelected(engine::ui::ToggleButtonGroup*) {
        RewindToSelectedToggle();
        if (IsInShop())
            SetupActionBox();
    }
    virtual void OnOpen() {}
    virtual void OnClose() {}
    virtual void SetupActionBox() {}
    virtual void SendFilledEvent() {}

    void PlaySelectionSound(UIHangarSoundEnum kind) const {
        shop_detail::PlaySelectionSound(kind, SelectSound());
    }

    void Awake() override {
        instance.Take(static_cast<TShop*>(this));
        Dispatcher::Subscribe<EventId::PageChanged, &ShopBase::OnPageChanged>(this,
                                                                              Dispatcher::NORMAL_PRIORITY);
    }
    void OnDestroy() override {
        Dispatcher::Unsubscribe<EventId::PageChanged, &ShopBase::OnPageChanged>(this);
        instance.Release(static_cast<TShop*>(this));
    }
    void Update() override {
        scrollPosition = shop_detail::ScrollFrame(scrollableArea.get(), scrollPosition);
    }
    void Fields(engine::FieldVisitor& f) override {
        f("shopItemCellPrefab", shopItemCellPrefab);
        f("scrollableArea", scrollableArea);
        f("cellSpacing", cellSpacing);
        f("toggleButtonGroup", toggleButtonGroup);
    }

protected:
    // A whole fill: the strip rebuilt from the entries in display order, laid out, the default entry
    // selected and the fill announced. An id met twice keeps its first cell.
    void FillWith(const std::vector<EntityData*>& entries, int32_t defaultItemId) {
        selectors.emplace();
        itemsList.clear();
        itemsIdsList.clear();
        engine::Transform* content = shop_detail::Content(scrollableArea.get());
        shop_detail::DestroyChildren(content);
        for (EntityData* entry : entries) {
            if (!entry)
                continue;
            if (selectors->contains(entry->Id())) {
                shop_detail::ReportDuplicate(entry->Id(), GuiPageName());
                continue;
            }
            engine::GameObject* object = shop_detail::MakeCell(shopItemCellPrefab.get(), content);
            TCell* cell = object ? object->GetComponent<TCell>() : nullptr;
            if (!cell) {
                shop_detail::ReportNoCell(object, GuiPageName());
                break;
            }
            cell->Init({std::any(entry)});
            cell->UpdateElements();
            selectors->emplace(entry->Id(), engine::Ref<TCell>(cell));
            itemsList.emplace_back(cell);
            itemsIdsList.push_back(entry->Id());
        }
        std::vector<engine::ui::ToggleButton*> toggles;
        toggles.reserve(itemsList.size());
        for (const engine::Ref<TCell>& cell : itemsList)
            toggles.push_back(cell->Toggle());
        if (engine::ui::ToggleButtonGroup* group = ToggleBehaviour().ToggleButtonGroup())
            group->SetToggleButtons(toggles);
        Reposition();
        SelectItem(defaultItemId);
        SendFilledEvent();
    }

    std::optional<Cells> selectors;
    std::vector<engine::Ref<TCell>> itemsList;
    // Parallel to itemsList: the index of an id is the index of its toggle in the group.
    std::vector<int32_t> itemsIdsList;
    int32_t lastClickedItemIdBeforeHidingWindow = 0;
    float scrollPosition = -1;

private:
    static constexpr core::InstanceSlot<TShop> instance{};
    std::unique_ptr<ToggleBehaviourType> toggleBehaviour;
};
