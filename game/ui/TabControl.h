#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

// The key of a tab: a value of any enumeration, equal to another only in the same enumeration.
struct TabKey {
    std::type_index type = typeid(void);
    int64_t value = 0;
    std::string name;

    template <class E>
    static TabKey Of(E key) {
        return TabKey{typeid(E), static_cast<int64_t>(key), std::string(engine::EnumName(key))};
    }
    bool operator==(const TabKey& other) const { return type == other.type && value == other.value; }
};

// A tab of a strip: its toggle button, its key and the captions a concrete tab fills.
class Tab : public engine::Script {
public:
    engine::Ref<engine::ui::ToggleButton> toggleButton;
    std::optional<TabKey> room;
    std::vector<engine::Ref<engine::ui::Label>> labels;
    engine::Ref<engine::ui::Layout> layout;

    // A copy of the template carrying a T, keyed and named after the key; null, with an error line, when
    // the copy carries none.
    template <class T, class E>
    static T* Create(E key, const engine::Template* prefab) {
        return static_cast<T*>(CreateTab(TabKey::Of(key), prefab, [](engine::GameObject* copy) -> Tab* {
            return copy->GetComponent<T>();
        }));
    }

    virtual void UpdateLabels() {}

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    static Tab* CreateTab(TabKey key, const engine::Template* prefab, Tab* (*find)(engine::GameObject*));
    void OnLanguageChanged(EventInfo_SimpleEvent&);
};

// A row of tabs in a scroll area, whose selection is the toggle group's; a short row is centred.
class TabControl : public engine::Script {
public:
    engine::Ref<engine::ui::ToggleButtonGroup> toggleButtonGroup;
    engine::Ref<engine::ui::LayoutContainer> tabsContainer;
    std::vector<engine::Ref<engine::ui::ToggleButton>> toggleBtns;
    engine::Ref<engine::ui::ScrollArea> scrollableArea;
    bool alignTabsByCenter = true;

    // Raised with the key of the newly selected tab.
    engine::Event<TabKey>& OnTabChanged() { return onTabChanged; }
    engine::ui::ToggleButtonGroup* ToggleButtonGroup() const { return toggleButtonGroup.get(); }
    const std::vector<std::pair<TabKey, engine::Ref<Tab>>>& Tabs() const { return tabs; }
    Tab* FindTab(const TabKey& key) const;

    // A tab of a key already in the strip takes the place of the old one, which is removed first.
    void AddTab(int32_t index, Tab* tab);
    void RemoveTab(const TabKey& key);
    template <class E>
    void RemoveTab(E key) {
        RemoveTab(TabKey::Of(key));
    }
    void SwitchTo(const TabKey& key);
    template <class E>
    void SwitchTo(E key) {
        SwitchTo(TabKey::Of(key));
    }
    void AddTabToContainer(Tab* tab, int32_t index);
    void SetupTabsContainerPosition();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTabSelect(engine::ui::ToggleButtonGroup* group);
    void HandButtonsToGroup();
    // Takes the tab's button and box out of the strip, leaving the tab itself alone.
    void Detach(Tab* tab);

    std::vector<std::pair<TabKey, engine::Ref<Tab>>> tabs;
    engine::Event<TabKey> onTabChanged;
};
