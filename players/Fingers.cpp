/*
 * Keeps the fingers that are down in a map and injects one touch for each of them on every Update.
 * Touch, Press and Lift change only the map, so input learns of them at the next Update, and a
 * lifted finger ends by no longer being injected.
 */
#include "players/Fingers.h"

#include "engine/input/Input.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"

namespace deepreign {

std::optional<engine::Vector2> Fingers::ScreenPointOf(const engine::GameObject& object) {
    // A button's picture is often a child of the object that takes the touch.
    const auto* widget = object.GetComponentInChildren<engine::ui::Widget>();
    if (widget == nullptr || !widget->enabled() || !widget->gameObject()->activeInHierarchy())
        return std::nullopt;
    const engine::ui::UICamera* camera =
        engine::ui::UICamera::FindCameraForLayer(widget->gameObject()->layer());
    if (camera == nullptr)
        return std::nullopt;
    const engine::Vector3 screen = camera->WorldToScreenPoint(widget->WorldBounds().center());
    return engine::Vector2(screen.x, screen.y);
}

void Fingers::Touch(int finger, engine::Vector2 screen) {
    // An entry already there is left untouched by try_emplace, so a repeat at the same point does
    // not count as a move.
    auto [at, placed] = down_.try_emplace(finger, Down{screen});
    if (!placed && at->second.at != screen) {
        at->second.at = screen;
        at->second.moved = true;
    }
}

bool Fingers::Press(int finger, const engine::GameObject& object) {
    const std::optional<engine::Vector2> point = ScreenPointOf(object);
    if (point)
        Touch(finger, *point);
    return point.has_value();
}

void Fingers::Lift(int finger) {
    down_.erase(finger);
}

void Fingers::Update() {
    for (auto& [finger, down] : down_) {
        // Began wins over Moved: a finger put down and moved before its first Update is reported
        // once, as Began at the later point.
        const engine::TouchPhase phase = down.began   ? engine::TouchPhase::Began
                                         : down.moved ? engine::TouchPhase::Moved
                                                      : engine::TouchPhase::Stationary;
        engine::Input::InjectTouch({finger, down.at, phase});
        down.began = false;
        down.moved = false;
    }
}

void Fingers::OnDisable() {
    down_.clear();
}

}  // namespace deepreign
