#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Delegate.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/HelpTools.h"

// A scroll area as ScrollPanel moves it: a value from 0 (start) to 1 (end).
template <class Area>
concept ScrollableArea = requires(Area& area, float value) {
    { area.Value() } -> std::convertible_to<float>;
    area.SetValue(value);
};

// Button clicks by the button object's name, the frame step of a smooth scroll, and lookups of a part of
// the interface by path that say which part is missing.
class GUIController : public engine::Script {
public:
    using ClickHandler = engine::Delegate<void(const std::string& name)>;
    using ClickHandlerUIItem = engine::Delegate<void(const std::string& name, engine::ui::Button* item)>;

    static GUIController* Instance() { return instance; }
    static float HalfScreenWidth() { return halfScreenWidth; }

    // Calls the handlers listened under the item's object name, in the order they were added.
    static void ButtonClick(engine::ui::Button* item);
    static void ButtonClickUIItem(engine::ui::Button* item);
    // Without a controller there is nowhere to keep a handler: it is refused with a warning.
    static void ListenButtonClick(const std::string& name, ClickHandler handler);
    static void RemoveButtonClickListener(const std::string& name, const ClickHandler& handler);
    static void ListenButtonClickUIItem(const std::string& name, ClickHandlerUIItem handler);

    // One frame of a scroll towards a target. Below 0 nothing is pending; 2 or more jumps to the value
    // minus 2; otherwise the area moves by at most 0.7 per second. Gives -1 once the area has arrived,
    // else the target, for the caller to pass again next frame.
    template <ScrollableArea Area>
    static float ScrollPanel(Area* area, float scrollValue);

    static engine::GameObject* CheckReferentObject(engine::Transform* parent, const std::string& path,
                                                   engine::GameObject* object);
    // The given list when there is one, else the transforms found at the paths, in path order.
    static std::vector<engine::Transform*> CheckReferentObject(
        engine::Transform* parent, const std::vector<std::string>& paths,
        const std::vector<engine::Transform*>* transforms);
    template <class T>
    static T* CheckReferentObject(engine::Transform* parent, const std::string& path, T* component,
                                  bool verbose);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    struct State {
        std::optional<std::unordered_map<std::string, std::vector<ClickHandler>>> buttonClicks;
        std::optional<std::unordered_map<std::string, std::vector<ClickHandlerUIItem>>> buttonClicksUIItem;
        float halfScreenWidth = 0;
    };

private:
    // The object at the path, or null with the not-found line when `verbose`.
    static engine::GameObject* FindReferent(engine::Transform* parent, const std::string& path, bool verbose);
    static void ReportMissingComponent(const std::string& typeName, const std::string& path);
    template <class T>
    static std::string TypeName() {
        const engine::ComponentRegistry::Entry* entry = engine::ComponentRegistry::Find(typeid(T));
        return entry ? entry->name : typeid(T).name();
    }

    static constexpr core::InstanceSlot<GUIController> instance{};
    static constexpr auto buttonClicks = engine::LiveField{&State::buttonClicks};
    static constexpr auto buttonClicksUIItem = engine::LiveField{&State::buttonClicksUIItem};
    static constexpr auto halfScreenWidth = engine::LiveField{&State::halfScreenWidth};
};

template <ScrollableArea Area>
float GUIController::ScrollPanel(Area* area, float scrollValue) {
    if (scrollValue < 0 || !area)
        return scrollValue;
    float target = scrollValue;
    if (scrollValue >= 2) {
        target = scrollValue - 2;
        area->SetValue(target);
    } else {
        area->SetValue(engine::Mathf::MoveTowards(area->Value(), target, 0.7F * engine::Time::deltaTime()));
    }
    return HelpTools::Approximately(area->Value(), target, 0.000001F) ? -1.0F : target;
}

template <class T>
T* GUIController::CheckReferentObject(engine::Transform* parent, const std::string& path, T* component,
                                      bool verbose) {
    if (component)
        return component;
    engine::GameObject* object = FindReferent(parent, path, verbose);
    if (!object)
        return nullptr;
    if (T* found = object->GetComponent<T>())
        return found;
    ReportMissingComponent(TypeName<T>(), path);
    return nullptr;
}
