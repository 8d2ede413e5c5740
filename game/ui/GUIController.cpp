/*
 * Passes button clicks to handlers registered under the name of the button's object. One
 * controller holds the instance, and the two handler maps exist only between its Awake and its
 * OnDestroy. Listeners therefore have to register after Awake. The rest are helpers that look up
 * child objects by path and log the ones they cannot find.
 */
#include "game/ui/GUIController.h"

#include "engine/base/ClientState.h"
#include "engine/ui/Button.h"
#include "engine/ui/UICamera.h"
#include "game/core/debug/DT.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(GUIController, "GUIController");

namespace {

// A copy, so that a handler may add or remove handlers of its own name.
template <class Handlers, class... Args>
void CallHandlers(const std::optional<Handlers>& map, const std::string& name, const Args&... args) {
    if (!map)
        return;
    const auto found = map->find(name);
    if (found == map->end())
        return;
    // A handler removed during this loop is still called for this click, and one added waits for
    // the next.
    const auto handlers = found->second;
    for (const auto& handler : handlers)
        handler(args...);
}

// Without a map the handler is dropped with a warning, not kept for later. Adding the same handler
// twice makes it run twice.
template <class Handlers, class Handler>
void Listen(std::optional<Handlers>& map, const std::string& name, Handler handler) {
    if (!map) {
        engine::Debug::LogWarning("GUIController: no controller to keep the click handler of \"" + name +
                                  "\"");
        return;
    }
    (*map)[name].push_back(std::move(handler));
}

}  // namespace

void GUIController::Awake() {
    // A second controller leaves before touching the maps, so the first one's handlers survive.
    if (!instance.Take(this, core::SecondInstance::DestroysItself))
        return;
    buttonClicks.live().emplace().reserve(10);
    buttonClicksUIItem.live().emplace().reserve(10);
}

void GUIController::Start() {
    if (instance != this)
        return;
    // The provider itself may be unset, and it may return nothing. In either case halfScreenWidth
    // keeps its value; a native width of 1136 gives 568.
    const std::optional<GameData::SceneGui> hangar =
        GameData::hangarGui ? GameData::hangarGui() : std::nullopt;
    if (hangar && hangar->tk2dGuiCamera)
        halfScreenWidth = hangar->tk2dGuiCamera->nativeResolution().x * 0.5F;
}

void GUIController::OnDestroy() {
    // Only the owner clears the maps, otherwise a discarded duplicate would wipe the live
    // handlers.
    if (instance != this)
        return;
    instance.Reset();
    buttonClicks.live().reset();
    buttonClicksUIItem.live().reset();
}

void GUIController::ButtonClick(engine::ui::Button* item) {
    if (item)
        CallHandlers(buttonClicks.live(), item->gameObject()->name(), item->gameObject()->name());
}

void GUIController::ButtonClickUIItem(engine::ui::Button* item) {
    if (item)
        CallHandlers(buttonClicksUIItem.live(), item->gameObject()->name(), item->gameObject()->name(), item);
}

void GUIController::ListenButtonClick(const std::string& name, ClickHandler handler) {
    Listen(buttonClicks.live(), name, std::move(handler));
}

// Removes one registration, the latest: from A, B, A, removing A leaves A, B.
void GUIController::RemoveButtonClickListener(const std::string& name, const ClickHandler& handler) {
    if (!buttonClicks)
        return;
    const auto found = buttonClicks->find(name);
    if (found == buttonClicks->end())
        return;
    std::vector<ClickHandler>& handlers = found->second;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        if (*it == handler) {
            // The base of the next reverse iterator points at the element just found. The erase
            // invalidates the iterators, so the method returns at once.
            handlers.erase(std::next(it).base());
            return;
        }
    }
}

void GUIController::ListenButtonClickUIItem(const std::string& name, ClickHandlerUIItem handler) {
    Listen(buttonClicksUIItem.live(), name, std::move(handler));
}

// A null parent counts as not found, and verbose decides whether that is logged.
engine::GameObject* GUIController::FindReferent(engine::Transform* parent, const std::string& path,
                                                bool verbose) {
    engine::Transform* found = parent ? parent->Find(path) : nullptr;
    if (!found && verbose)
        DT::LogError("\"{0}\" not found!", path);
    return found ? found->gameObject() : nullptr;
}

void GUIController::ReportMissingComponent(const std::string& typeName, const std::string& path) {
    DT::LogError("Cannot find component \"{0}\" in \"{1}\"!", typeName, path);
}

// An object already set is returned without any search.
engine::GameObject* GUIController::CheckReferentObject(engine::Transform* parent, const std::string& path,
                                                       engine::GameObject* object) {
    return object ? object : FindReferent(parent, path, true);
}

std::vector<engine::Transform*> GUIController::CheckReferentObject(
    engine::Transform* parent, const std::vector<std::string>& paths,
    const std::vector<engine::Transform*>* transforms) {
    // A given list is returned as it is, even when empty.
    if (transforms)
        return *transforms;
    std::vector<engine::Transform*> found;
    for (const std::string& path : paths) {
        // Paths that are not found are logged and left out, so the result can be shorter than
        // paths and its indices need not match.
        if (engine::GameObject* object = FindReferent(parent, path, true))
            found.push_back(object->transform());
    }
    return found;
}
