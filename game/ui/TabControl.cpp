/*
 * Runs a strip of tabs on top of a toggle group and a layout container, and turns a change in the
 * group into an event with the tab's key. CreateTab makes a keyed, named tab; AddTab then records
 * it, gives its button to the group and its box to the container. The selection lives in the
 * group: SwitchTo only turns a button on, and the report comes back through OnTabSelect. The tabs
 * list, toggleBtns and the container's items describe the same tabs, so adding and removing must
 * touch all three.
 */
#include "game/ui/TabControl.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(Tab, "Tab");
ENGINE_REGISTER_COMPONENT(TabControl, "TabControl");

void Tab::Fields(engine::FieldVisitor& f) {
    f("toggleButton", toggleButton);
    f("labels", labels);
}

void Tab::Awake() {
    layout = gameObject()->GetComponent<engine::ui::Layout>();
    Dispatcher::Subscribe<EventId::OnLanguageChange, &Tab::OnLanguageChanged>(this);
    Dispatcher::Subscribe<EventId::SettingsSubmited, &Tab::OnLanguageChanged>(this);
}

void Tab::OnDestroy() {
    // Mirrors the subscriptions made in Awake; one added there needs its match here.
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &Tab::OnLanguageChanged>(this);
    Dispatcher::Unsubscribe<EventId::SettingsSubmited, &Tab::OnLanguageChanged>(this);
}

void Tab::OnLanguageChanged(EventInfo_SimpleEvent&) {
    UpdateLabels();
}

// The finder does the typed lookup with GetComponent<T>, which is what lets Create cast the
// returned Tab back to T.
Tab* Tab::CreateTab(TabKey key, const engine::Template* prefab, Tab* (*find)(engine::GameObject*)) {
    engine::GameObject* copy = engine::Instantiate(prefab);
    if (!copy) {
        engine::Debug::LogError("Tab.Create: no template to make the " + key.name + " tab from");
        return nullptr;
    }
    Tab* tab = find(copy);
    if (!tab) {
        engine::Debug::LogError("Tab.Create: the copy " + copy->name() + " is not a tab of the asked class");
        // The copy is already instantiated, so without this it would stay behind with no owner.
        engine::Object::Destroy(copy);
        return nullptr;
    }
    tab->room = key;
    copy->SetName(key.name);
    // Comes after the key is set, so an override of UpdateLabels can read room.
    tab->UpdateLabels();
    return tab;
}

void TabControl::Fields(engine::FieldVisitor& f) {
    f("toggleButtonGroup", toggleButtonGroup);
    f("tabsContainer", tabsContainer);
    f("scrollableArea", scrollableArea);
    f("alignTabsByCenter", alignTabsByCenter);
}

void TabControl::Awake() {
    if (engine::ui::ToggleButtonGroup* group = toggleButtonGroup.get())
        group->onChange().Add(engine::MakeDelegate(this, &TabControl::OnTabSelect));
}

void TabControl::OnDestroy() {
    // Built from the same object and method as in Awake, so that it names the delegate added
    // there.
    if (engine::ui::ToggleButtonGroup* group = toggleButtonGroup.get())
        group->onChange().Remove(engine::MakeDelegate(this, &TabControl::OnTabSelect));
}

// Keys compare by enumeration type and value; the name plays no part. The result is also null when
// the entry is there but its reference is empty.
Tab* TabControl::FindTab(const TabKey& key) const {
    const auto found =
        std::find_if(tabs.begin(), tabs.end(), [&](const auto& entry) { return entry.first == key; });
    return found == tabs.end() ? nullptr : found->second.get();
}

void TabControl::AddTab(int32_t index, Tab* tab) {
    if (!tab || !tab->room)
        return;
    const TabKey key = *tab->room;
    if (Tab* old = FindTab(key)) {
        // Adding the same tab again only detaches it, since RemoveTab would destroy the very
        // object about to be inserted.
        if (old == tab)
            Detach(tab);
        else
            RemoveTab(key);
    }
    // Still needed after the branch above: Detach leaves the entry in place, and an entry with an
    // empty reference is not found by FindTab.
    std::erase_if(tabs, [&](const auto& entry) { return entry.first == key; });
    // A tab of a hidden window has not woken yet, and brings its box all the same.
    if (!tab->layout)
        tab->layout = tab->GetComponent<engine::ui::Layout>();
    if (engine::ui::LayoutContainer* container = tabsContainer.get())
        tab->transform()->SetParent(container->transform(), false);
    tab->transform()->SetLocalPosition(engine::Vector3::zero());
    tabs.emplace_back(key, tab);
    toggleBtns.emplace_back(tab->toggleButton);
    HandButtonsToGroup();
    AddTabToContainer(tab, index);
}

void TabControl::RemoveTab(const TabKey& key) {
    Tab* tab = FindTab(key);
    if (!tab) {
        engine::Debug::LogWarning(core::Format("Can't delete {0} tab, it doesn't exist!", key.name));
        return;
    }
    Detach(tab);
    engine::Object::Destroy(tab->gameObject());
    // Measures the container and the scroll area, not the tabs list, so it can run before the
    // entry is erased.
    SetupTabsContainerPosition();
    std::erase_if(tabs, [&](const auto& entry) { return entry.first == key; });
}

void TabControl::Detach(Tab* tab) {
    engine::ui::ToggleButton* button = tab->toggleButton.get();
    std::erase_if(toggleBtns,
                  [&](const engine::Ref<engine::ui::ToggleButton>& b) { return b.get() == button; });
    HandButtonsToGroup();
    if (engine::ui::LayoutContainer* container = tabsContainer.get())
        container->RemoveLayout(tab->layout.get());
}

// The group is given the whole list each time, not the difference, so toggleBtns must be up to
// date before the call.
void TabControl::HandButtonsToGroup() {
    engine::ui::ToggleButtonGroup* group = toggleButtonGroup.get();
    if (!group)
        return;
    std::vector<engine::ui::ToggleButton*> buttons;
    for (const auto& button : toggleBtns)
        buttons.push_back(button.get());
    group->SetToggleButtons(buttons);
}

void TabControl::AddTabToContainer(Tab* tab, int32_t index) {
    if (engine::ui::LayoutContainer* container = tabsContainer.get(); container && tab)
        container->InsertLayout(index, tab->layout.get(), true);
    SetupTabsContainerPosition();
}

void TabControl::SetupTabsContainerPosition() {
    engine::ui::LayoutContainer* container = tabsContainer.get();
    if (!container)
        return;
    // Refreshed before measuring, so that the lengths below reflect the boxes just inserted or
    // removed.
    container->RefreshLayout();
    engine::ui::ScrollArea* area = scrollableArea.get();
    if (!alignTabsByCenter || !area || area->ContentLength() > area->VisibleAreaLength())
        return;
    engine::Transform* t = container->transform();
    const engine::Vector3 at = t->localPosition();
    // Half of the free length goes before the row: 400 visible and 300 of content give x = 50.
    // Only x changes. A row longer than the area has returned above and keeps its x.
    t->SetLocalPosition(
        engine::Vector3((area->VisibleAreaLength() - area->ContentLength()) * 0.5F, at.y, at.z));
}

void TabControl::OnTabSelect(engine::ui::ToggleButtonGroup* group) {
    if (!group)
        return;
    engine::ui::ToggleButton* selected = group->selectedToggleButton();
    if (!selected || selected->gameObject()->name().empty())
        return;
    // The tab is looked up on the button's own object, so a Tab and its ToggleButton must sit on
    // the same object for a selection to be reported.
    Tab* tab = selected->gameObject()->GetComponent<Tab>();
    if (!tab || !tab->room)
        return;
    onTabChanged.Invoke(*tab->room);
}

void TabControl::SwitchTo(const TabKey& key) {
    engine::ui::ToggleButtonGroup* group = toggleButtonGroup.get();
    if (!group)
        return;
    // Searches the group's buttons rather than the tabs list, with the same one-object rule as
    // OnTabSelect. An unknown key falls through and leaves the selection as it was.
    for (const auto& entry : group->toggleButtons()) {
        engine::ui::ToggleButton* button = entry.get();
        if (!button)
            continue;
        Tab* tab = button->gameObject()->GetComponent<Tab>();
        if (tab && tab->room && *tab->room == key) {
            button->SetIsOn(true);
            return;
        }
    }
}
