/*
 * Draws the slots of a loadout panel and turns taps on them into page changes or a request to take
 * the consumable out. A slot's state is its index and a content id, where a negative id means
 * empty; SetContentId, Initialize and a profile load all redraw through the virtual
 * UpdateElements, so the animal title's slot gets its own look from the same triggers. Those slots
 * also share one counter of enabled slots, whose parity picks the background. The main menu panel
 * creates the empty slots and decides after hangar start whether they are visible.
 */
#include "game/bank/ConsumablesInventoryItem.h"

#include <algorithm>
#include <array>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"
#include "game/bank/ConsumablesPage.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/collections/ParamDict.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Indicator.h"

ENGINE_REGISTER_COMPONENT(ConsumablesInventoryItem, "ConsumablesInventoryItem");
ENGINE_REGISTER_COMPONENT(ConsumablesInventoryItemBQ, "ConsumablesInventoryItemBQ");
ENGINE_REGISTER_COMPONENT(ConsumablesPanelMainMenu, "ConsumablesPanelMainMenu");

namespace {

constexpr float EMPTY_SLOT_ALPHA = 0.8F;

// This client's enabled animal-title slots.
struct SlotsEnabled {
    int count = 0;
};

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.get())
        target->SetActive(shown);
}

}  // namespace

void ConsumablesInventoryItem::SetContentId(int32_t id) {
    contentId = id;
    UpdateElements();
}

engine::Vector2 ConsumablesInventoryItem::GetSize() const {
    return sizeBg ? sizeBg->Size() : engine::Vector2{};
}

void ConsumablesInventoryItem::Initialize(const std::vector<std::any>& parameters) {
    // The first parameter must hold exactly a two-element int32_t array, [slot index, content id].
    // With another type both fields keep their values, and the slot is still drawn and named.
    if (!parameters.empty())
        if (const auto* element = std::any_cast<std::array<int32_t, 2>>(&parameters[0])) {
            slotIndex = (*element)[0];
            contentId = (*element)[1];
        }
    UpdateElements();
    // The panel is needed by OnItemClick and not for drawing, so it can be read after the redraw.
    // The any_cast matches only a value stored as InventoryBase*, not as a pointer to a derived
    // panel.
    if (parameters.size() > 1)
        if (const auto* common = std::any_cast<ParamDict>(&parameters[1]))
            if (auto found = common->find("inventoryPanel"); found != common->end())
                if (InventoryBase* const* panel = std::any_cast<InventoryBase*>(&found->second))
                    parentInventoryPanel = *panel;
    std::string name = gameObject()->name();
    // The 7 is the length of "(Clone)". An object "Slot(Clone)" with index 2 becomes "Slot_2".
    if (const std::size_t clone = name.find("(Clone)"); clone != std::string::npos)
        name.erase(clone, 7);
    gameObject()->SetName(name + "_" + std::to_string(slotIndex));
}

engine::Transform* ConsumablesInventoryItem::MainTransform() const {
    return transform();
}

void ConsumablesInventoryItem::UpdateElements() {
    const ConsumableInfo* info = IsEmpty() ? nullptr : ConsumableInfo::GetInfo(contentId);
    if (indicator)
        indicator->SetValue(IsEmpty() ? "!" : "");
    // An id that ConsumableInfo does not know is drawn with the empty picture too, though IsEmpty
    // is false for it, so the indicator stays blank and the count wrapper shows.
    const std::string spriteName = IsEmpty() || !info             ? emptyCellSpriteName
                                   : useConsumableSpriteWithFrame ? info->IconWithFrame()
                                                                  : info->icon;
    if (sprite)
        sprite->SetSprite(spriteName);
    if (spriteDown)
        spriteDown->SetSprite(spriteName);
    if (countWrapper)
        countWrapper->SetActive(!IsEmpty());
    // Shows what a battle would take, not all that is owned: 7 owned with maxInBattle 3 gives "3".
    // The inner max keeps the upper bound from going below 0, since std::clamp needs its bounds in
    // order. An unknown id shows "0", an empty slot no text.
    if (lblCount)
        lblCount->SetText(
            IsEmpty()
                ? std::string()
                : std::to_string(info ? std::clamp(info->Count(), 0, std::max(0, info->maxInBattle)) : 0));
}

void ConsumablesInventoryItem::OnItemClick(engine::GameObject*) {
    ConsumablesPage* page = ConsumablesPage::Instance();
    // The kind of panel decides which tab belongs to this slot. dynamic_cast of a null pointer is
    // null, so a slot without a panel counts as a consumables slot.
    const bool superWeapons =
        dynamic_cast<SuperWeaponsInventoryPanel*>(parentInventoryPanel.get()) != nullptr;
    const ConsumablesPage::Tab tab =
        superWeapons ? ConsumablesPage::Tab::SuperWeapons : ConsumablesPage::Tab::Consumables;
    if (GUIPager::ActivePageName() == "MainMenu") {
        GUIPager::SetActivePage(ConsumablesPage::PAGE_NAME, true, -1);
    } else if (!IsEmpty() && page && page->IsTabSelected(tab)) {
        // Reached only when the slot is filled and its own tab is already open. A tap while the
        // other tab is open just switches tabs below and leaves the slot's content alone. The
        // payload order is content id, false, slot index.
        EventInfo_U request(engine::rooms::Array{engine::rooms::Value(contentId), engine::rooms::Value(false),
                                                 engine::rooms::Value(slotIndex)});
        Dispatcher::Send<EventId::ChangeConsumableInventoryState>(request);
        AudioDispatcher::PlayClip(UIHangarSoundEnum::ConsumableUnset, false);
    }
    // Runs after either branch, so a tap in the main menu opens the page on the tab that fits this
    // slot.
    if (page)
        page->SetTab(tab);
}

void ConsumablesInventoryItem::OnProfileLoaded(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void ConsumablesInventoryItem::Awake() {
    // A button assigned through the fields wins; otherwise the one on the slot's own object is
    // used.
    if (!uiitem)
        uiitem = gameObject()->GetComponent<engine::ui::Button>();
    if (uiitem)
        uiitem->clicked() += engine::MakeDelegate(this, &ConsumablesInventoryItem::OnItemClick);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &ConsumablesInventoryItem::OnProfileLoaded>(
        this, 3);
}

void ConsumablesInventoryItem::OnDestroy() {
    if (uiitem)
        uiitem->clicked() -= engine::MakeDelegate(this, &ConsumablesInventoryItem::OnItemClick);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &ConsumablesInventoryItem::OnProfileLoaded>(
        this);
}

void ConsumablesInventoryItem::Fields(engine::FieldVisitor& f) {
    f("sizeBg", sizeBg);
    f("countWrapper", countWrapper);
    f("lblCount", lblCount);
    f("sprite", sprite);
    f("spriteDown", spriteDown);
    f("emptyCellSpriteName", emptyCellSpriteName);
    f("uiitem", uiitem);
    f("indicator", indicator);
    f("useConsumableSpriteWithFrame", useConsumableSpriteWithFrame);
}

int ConsumablesInventoryItemBQ::Count() {
    return engine::Live<SlotsEnabled>().count;
}

// The counter goes up before the background is chosen, so a slot counts itself: the first enabled
// slot sees 1 and shows oddBg, the second sees 2 and shows evenBg. Slots enabled earlier are not
// redrawn. Each increment is matched by the decrement in OnDisable.
void ConsumablesInventoryItemBQ::OnEnable() {
    ConsumablesInventoryItem::OnEnable();
    ++engine::Live<SlotsEnabled>().count;
    ShowBackground();
}

void ConsumablesInventoryItemBQ::OnDisable() {
    --engine::Live<SlotsEnabled>().count;
    ShowBackground();
    ConsumablesInventoryItem::OnDisable();
}

// Exactly one of the two backgrounds is switched on. The parity is read at this moment, so the
// result depends on the order in which slots are enabled.
void ConsumablesInventoryItemBQ::ShowBackground() {
    const bool odd = Count() % 2 != 0;
    SetShown(oddBg, odd);
    SetShown(evenBg, !odd);
    UpdateElements();
}

// Replaces the base drawing and does not call it. The count here is the full stock, with the
// battle limit in a label of its own: 7 owned with maxInBattle 3 shows "7" and "3", where the base
// slot would show only "3".
void ConsumablesInventoryItemBQ::UpdateElements() {
    const ConsumableInfo* info = IsEmpty() ? nullptr : ConsumableInfo::GetInfo(contentId);
    const bool filled = info != nullptr;
    if (indicator)
        indicator->SetValue(IsEmpty() ? "!" : "");
    if (sprite) {
        sprite->SetSprite(!filled                        ? emptyCellSpriteName
                          : useConsumableSpriteWithFrame ? info->IconWithFrame()
                                                         : info->icon);
        sprite->SetAlpha(filled ? 1.0F : EMPTY_SLOT_ALPHA);
    }
    SetShown(countWrapper, !IsEmpty());
    const int32_t owned = filled ? info->Count() : 0;
    // A stock of zero is shown as no text, not as "0".
    if (lblCount)
        lblCount->SetText(owned > 0 ? std::to_string(owned) : std::string());
    if (sprCountInBattle)
        sprCountInBattle->gameObject()->SetActive(filled);
    if (lblCountInBattle) {
        lblCountInBattle->gameObject()->SetActive(filled);
        lblCountInBattle->SetText(filled ? std::to_string(info->maxInBattle) : std::string());
    }
}

void ConsumablesInventoryItemBQ::Fields(engine::FieldVisitor& f) {
    // The base call comes along so that the inherited fields are visited as well.
    ConsumablesInventoryItem::Fields(f);
    f("oddBg", oddBg);
    f("evenBg", evenBg);
    f("sprCountInBattle", sprCountInBattle);
    f("lblCountInBattle", lblCountInBattle);
}

void ConsumablesPanelMainMenu::Awake() {
    if (inventoryPanel)
        inventoryPanel->CreateEmptyItems();
    if (superWeaponsInventoryPanel)
        superWeaponsInventoryPanel->CreateEmptyItems();
    Dispatcher::Subscribe<EventId::AfterHangarInit, &ConsumablesPanelMainMenu::OnAfterHangarInit>(this, 3);
}

void ConsumablesPanelMainMenu::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &ConsumablesPanelMainMenu::OnAfterHangarInit>(this);
}

// A tutorial without an entry in the map counts as not accomplished, and both must be accomplished
// for the panel to show. The subscription is tied to Awake and OnDestroy, not to enabling, so a
// panel hidden here stays subscribed.
void ConsumablesPanelMainMenu::OnAfterHangarInit(EventInfo_SimpleEvent&) {
    const auto accomplished = [](Tutorials tutorial) {
        auto found = ProfileInfo::accomplishedTutorials->find(tutorial);
        return found != ProfileInfo::accomplishedTutorials->end() && found->second;
    };
    gameObject()->SetActive(accomplished(Tutorials::vehicleUpgrade) &&
                            accomplished(Tutorials::buyCamouflage));
}

void ConsumablesPanelMainMenu::Fields(engine::FieldVisitor& f) {
    f("inventoryPanel", inventoryPanel);
    f("superWeaponsInventoryPanel", superWeaponsInventoryPanel);
}
