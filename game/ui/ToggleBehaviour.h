#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/Toggle.h"

// Something switched on and off as a whole.
class IActivatable {
public:
    virtual ~IActivatable() = default;
    virtual void SetActive(bool en) = 0;
    virtual bool IsActive() const = 0;
};

// A page switched by a toggle of a group.
class ITogglablePageController : public IActivatable {};

namespace toggle_detail {
// The controller on the object, null when it has none.
engine::Component* FindController(engine::GameObject* object);
void LogError(const char* message);
}  // namespace toggle_detail

// A toggle group with a typed current toggle, a history of selections (newest last) and selection by key
// with or without a forced change. The group's change notification is its only way to listeners.
template <class T>
class ToggleBehaviourWithoutPagesBase {
public:
    using ChangeHandler = std::function<void(engine::ui::ToggleButtonGroup*)>;
    static constexpr size_t HISTORY_CAPACITY = 5;

    ToggleBehaviourWithoutPagesBase(engine::ui::ToggleButtonGroup* group, ChangeHandler onChange)
        : onChange(std::move(onChange)), toggleButtonGroup(group) {
        previousToggles.reserve(HISTORY_CAPACITY);
        if (group)
            group->onChange().Add(Handler());
    }
    virtual ~ToggleBehaviourWithoutPagesBase() {
        if (engine::ui::ToggleButtonGroup* group = toggleButtonGroup.get())
            group->onChange().Remove(Handler());
    }
    ToggleBehaviourWithoutPagesBase(const ToggleBehaviourWithoutPagesBase&) = delete;
    ToggleBehaviourWithoutPagesBase& operator=(const ToggleBehaviourWithoutPagesBase&) = delete;

    engine::ui::ToggleButtonGroup* ToggleButtonGroup() const { return toggleButtonGroup.get(); }
    virtual T CurrentToggle() const { return static_cast<T>(SelectedIndex()); }
    // The earlier selections; the last entry is the current one.
    std::vector<T>& PreviousToggles() { return previousToggles; }

    // Selects the key; with riseEventWithTheSameIndex the change handling runs even when the key was
    // already selected. onChange runs in either case.
    virtual void SetCurrentToggleId(T tab, bool riseEventWithTheSameIndex,
                                    const std::function<void()>& onChanged) {
        engine::ui::ToggleButtonGroup* group = toggleButtonGroup.get();
        if (!group)
            return;
        const int noted = group->selectedIndex();
        const int target = IndexOf(tab);
        group->SetSelectedIndex(target);
        if (onChanged)
            onChanged();
        if (target == noted && riseEventWithTheSameIndex)
            OnChanged(group);
    }
    virtual void OnChanged(engine::ui::ToggleButtonGroup* group) {
        previousToggles.push_back(CurrentToggle());
        if (onChange)
            onChange(group);
    }
    bool ContainsIndex(int32_t index) const {
        const engine::ui::ToggleButtonGroup* group = toggleButtonGroup.get();
        return group &&
               static_cast<int64_t>(group->toggleButtons().size()) >= static_cast<int64_t>(index) + 1;
    }

protected:
    int SelectedIndex() const {
        const engine::ui::ToggleButtonGroup* group = toggleButtonGroup.get();
        return group ? group->selectedIndex() : -1;
    }
    virtual int IndexOf(T tab) const { return static_cast<int>(tab); }

private:
    engine::Delegate<void(engine::ui::ToggleButtonGroup*)> Handler() {
        return engine::MakeDelegate(this, &ToggleBehaviourWithoutPagesBase::Dispatch);
    }
    void Dispatch(engine::ui::ToggleButtonGroup* group) { OnChanged(group); }

    ChangeHandler onChange;
    std::vector<T> previousToggles;
    engine::Ref<engine::ui::ToggleButtonGroup> toggleButtonGroup;
};

// A toggle group whose toggles each switch on one page controller, found on the page objects by index.
template <class T>
class ToggleBehaviourWithPagesBase : public ToggleBehaviourWithoutPagesBase<T> {
public:
    using Base = ToggleBehaviourWithoutPagesBase<T>;
    using PageObjects = std::optional<std::vector<engine::GameObject*>>;

    ToggleBehaviourWithPagesBase(engine::ui::ToggleButtonGroup* group, const PageObjects& pageObjects,
                                 typename Base::ChangeHandler onChange)
        : Base(group, std::move(onChange)) {
        Setup(pageObjects);
    }

    void OnChanged(engine::ui::ToggleButtonGroup* group) override {
        if (toggleControllers) {
            const int selected = group ? group->selectedIndex() : -1;
            for (const auto& [key, controller] : *toggleControllers)
                if (auto* page = Controller(controller))
                    page->SetActive(selected == static_cast<int>(key));
        }
        Base::OnChanged(group);
    }
    // A shorter array than the group's buttons maps what it has, with an error line.
    virtual void SetupTogglablePageControllers(const PageObjects& objects) { Setup(objects); }
    // Null for a key without a controller.
    virtual ITogglablePageController* GetTogglablePageController(T tab) const {
        if (!toggleControllers)
            return nullptr;
        for (const auto& [key, controller] : *toggleControllers)
            if (key == tab)
                return Controller(controller);
        return nullptr;
    }
    ITogglablePageController* GetCurrentTogglablePageController() const {
        return GetTogglablePageController(this->CurrentToggle());
    }

protected:
    using Controllers = std::vector<std::pair<T, engine::Ref<engine::Component>>>;
    static ITogglablePageController* Controller(const engine::Ref<engine::Component>& controller) {
        return dynamic_cast<ITogglablePageController*>(controller.get());
    }
    static engine::Ref<engine::Component> ControllerOn(engine::GameObject* object) {
        return engine::Ref<engine::Component>(object ? toggle_detail::FindController(object) : nullptr);
    }

    std::optional<Controllers> toggleControllers;

private:
    void Setup(const PageObjects& objects) {
        if (!objects)
            return;
        const engine::ui::ToggleButtonGroup* group = this->ToggleButtonGroup();
        const size_t buttons = group ? group->toggleButtons().size() : 0;
        if (objects->size() < buttons)
            toggle_detail::LogError("toggleElements array is shorter than the toggle group's buttons!");
        toggleControllers.emplace();
        for (size_t i = 0; i < buttons && i < objects->size(); ++i)
            toggleControllers->emplace_back(static_cast<T>(i), ControllerOn((*objects)[i]));
    }
};

// The page variant keyed by an enumeration: positions in the group are the enumeration's values in
// declaration order.
template <class T>
class ToggleBehaviourWithPagesEnum : public ToggleBehaviourWithPagesBase<T> {
public:
    using Base = ToggleBehaviourWithPagesBase<T>;

    ToggleBehaviourWithPagesEnum(engine::ui::ToggleButtonGroup* group,
                                 typename ToggleBehaviourWithoutPagesBase<T>::ChangeHandler onChange)
        : Base(group, std::nullopt, std::move(onChange)) {
        for (const auto& entry : EnumNameTable(T{}))
            tabsEnumList.push_back(entry.value);
    }

    const std::vector<T>& TabsEnumList() const { return tabsEnumList; }

    T CurrentToggle() const override {
        const int selected = this->SelectedIndex();
        if (selected < 0 || selected >= static_cast<int>(tabsEnumList.size()))
            return T{};
        return tabsEnumList[selected];
    }
    void SetupTogglablePageControllers(const typename Base::PageObjects& objects) override {
        if (!objects)
            return;
        if (objects->size() != tabsEnumList.size()) {
            toggle_detail::LogError("controllerObjects array must be the same size as enumType!");
            return;
        }
        this->toggleControllers.emplace();
        for (size_t i = 0; i < tabsEnumList.size(); ++i)
            this->toggleControllers->emplace_back(tabsEnumList[i], Base::ControllerOn((*objects)[i]));
    }

protected:
    int IndexOf(T tab) const override {
        for (size_t i = 0; i < tabsEnumList.size(); ++i)
            if (tabsEnumList[i] == tab)
                return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<T> tabsEnumList;
};

// The bank's tabs.
template <class T>
class TabBehaviourBank : public ToggleBehaviourWithPagesEnum<T> {
public:
    using ToggleBehaviourWithPagesEnum<T>::ToggleBehaviourWithPagesEnum;
};
