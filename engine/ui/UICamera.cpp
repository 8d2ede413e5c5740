#include "engine/ui/UICamera.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/base/ClientState.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/ObjectWorld.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIItem.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
namespace {

// What a finger pressed when it landed, and where it is now.
struct Held {
    Ref<GameObject> target;
    Vector2 position;
};

// Each client sees its interface through cameras of its own, and touches it with fingers of its own.
struct EnabledCameras {
    std::vector<Ref<UICamera>> cameras;
    std::map<int, Held> fingers;
    // The frame's touches as routed, kept from frame to frame for their room (a frame routes once).
    std::vector<Touch> routed;
    int routedFrame = -1;
    bool multiTouch = true;
};

std::vector<Ref<UICamera>>& Enabled() {
    return Live<EnabledCameras>().cameras;
}

template <typename Accepts>
UICamera* FirstEnabled(Accepts accepts) {
    // Each handle is read once, and a destroyed camera's is let go where a look meets it: the anchors look
    // at every frame.
    auto& cameras = Enabled();
    for (auto it = cameras.begin(); it != cameras.end();) {
        UICamera* camera = it->get();
        if (!camera) {
            it = cameras.erase(it);
            continue;
        }
        if (camera->isActiveAndEnabled() && accepts(*camera))
            return camera;
        ++it;
    }
    return nullptr;
}

// A widget and its place in the order a walk of the searched scenes meets it: the scene, the root, the
// child at each level down, then 0 and its place among its object's widgets, so that an object's widgets
// come before its children's.
struct PlacedWidget {
    const Widget* widget;
    std::vector<uint32_t> place;
};

template <class Owned>
std::optional<uint32_t> IndexOf(const std::vector<std::unique_ptr<Owned>>& list, const Owned* item) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [item](const std::unique_ptr<Owned>& at) { return at.get() == item; });
    return found == list.end() ? std::nullopt
                               : std::optional<uint32_t>(static_cast<uint32_t>(found - list.begin()));
}

// None for a widget such a walk passes over: on an inactive object, under one on its way out, out of the
// searched scenes, or itself on its way out.
std::optional<std::vector<uint32_t>> TreePlace(const Widget& widget, const std::vector<Scene*>& scenes) {
    const GameObject* object = widget.gameObject();
    if (object == nullptr || !object->activeInHierarchy())
        return std::nullopt;
    const std::vector<Widget*> own = object->GetComponents<Widget>();
    const auto mine = std::find(own.begin(), own.end(), &widget);
    if (mine == own.end())
        return std::nullopt;
    std::vector<uint32_t> place{static_cast<uint32_t>(mine - own.begin()), 0};
    for (const GameObject* parent = object->Parent(); parent != nullptr; parent = parent->Parent()) {
        const std::optional<uint32_t> index = IndexOf(parent->Children(), object);
        if (object->IsDestroyQueued() || !index)
            return std::nullopt;
        place.push_back(*index + 1);
        object = parent;
    }
    const Scene* scene = object->scene();
    const auto sceneAt = std::find(scenes.begin(), scenes.end(), scene);
    if (object->IsDestroyQueued() || scene == nullptr || sceneAt == scenes.end())
        return std::nullopt;
    const std::optional<uint32_t> root = IndexOf(scene->Roots(), object);
    if (!root)
        return std::nullopt;
    place.push_back(*root);
    place.push_back(static_cast<uint32_t>(sceneAt - scenes.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}

// The enabled widgets that `keep` takes, back to front: sorting order, then depth, then their place in the
// trees, as a walk of the scenes that found them in that order and sorted them stably would give.
template <class Keep>
std::vector<PlacedWidget> BackToFront(Keep keep) {
    const std::vector<Scene*> scenes = ObjectWorld::Current().SearchScenes();
    std::vector<PlacedWidget> shown;
    for (const Ref<Widget>& live : Widget::LiveWidgets()) {
        const Widget* widget = live.get();
        if (widget->gameObject() == nullptr || !widget->enabled() || !keep(*widget))
            continue;
        if (std::optional<std::vector<uint32_t>> place = TreePlace(*widget, scenes))
            shown.push_back({widget, std::move(*place)});
    }
    std::sort(shown.begin(), shown.end(), [](const PlacedWidget& a, const PlacedWidget& b) {
        if (a.widget->sortingOrder() != b.widget->sortingOrder())
            return a.widget->sortingOrder() < b.widget->sortingOrder();
        if (a.widget->depth() != b.widget->depth())
            return a.widget->depth() < b.widget->depth();
        return a.place < b.place;
    });
    return shown;
}

bool Touchable(const GameObject& object) {
    return object.GetComponent<UIItem>() != nullptr || object.GetComponent<Button>() != nullptr;
}

// For the objects of one raycast: the object, or the nearest of its parents, that a touch stops at. The
// widgets share most of their ways up, so each object met on one keeps what was found above it, in a table
// by its address, a clash replacing the older.
class TouchableWays {
public:
    GameObject* Above(GameObject& from) {
        std::array<GameObject*, kMostKept> walked;
        size_t count = 0;
        GameObject* found = nullptr;
        for (GameObject* object = &from; object; object = object->Parent()) {
            const Way& way = ways_[Place(object)];
            if (way.object == object) {
                found = way.above;
                break;
            }
            if (count < kMostKept)
                walked[count++] = object;
            if (Touchable(*object)) {
                found = object;
                break;
            }
        }
        for (size_t i = 0; i < count; ++i)
            ways_[Place(walked[i])] = {walked[i], found};
        return found;
    }

private:
    static constexpr size_t kMostKept = 32;
    static constexpr int kPlaceBits = 8;
    struct Way {
        const GameObject* object = nullptr;
        GameObject* above = nullptr;
    };
    static size_t Place(const GameObject* object) {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ULL >>
                                   (64 - kPlaceBits));
    }
    std::array<Way, size_t{1} << kPlaceBits> ways_{};
};

void Press(GameObject& object) {
    for (UIItem* item : object.GetComponents<UIItem>())
        item->Press();
}

bool Gone(const Ref<GameObject>& target) {
    return !target || target->IsDestroyQueued();
}

// Handlers may destroy the object as it is let go; each step checks that it is still there.
void Lift(const Ref<GameObject>& target, Vector2 at) {
    if (Gone(target))
        return;
    for (UIItem* item : target->GetComponents<UIItem>())
        item->Release();
    if (Gone(target) || UICamera::Raycast(at) != target.get())
        return;
    for (UIItem* item : target->GetComponents<UIItem>())
        item->Click();
    if (Gone(target))
        return;
    for (Button* button : target->GetComponents<Button>())
        button->Click();
}

}  // namespace

std::vector<const Widget*> UICamera::WidgetsBackToFront() {
    const std::vector<PlacedWidget> shown =
        BackToFront([](const Widget& widget) { return widget.alpha() > 0; });
    std::vector<const Widget*> widgets;
    widgets.reserve(shown.size());
    for (const PlacedWidget& placed : shown)
        widgets.push_back(placed.widget);
    return widgets;
}

GameObject* UICamera::Raycast(Vector2 screen) {
    // Only the widgets under the point need their place in the trees, and only those with something to touch
    // on their way up need their bounds: most of an interface is labels and sprites no touch can stop at. A
    // touchable object's own widget is its touch area whether it shows or not, as a collider is; a widget
    // below it takes touches for it only while it shows.
    TouchableWays ways;
    // No camera moves while a touch looks for its widget.
    const UICamera* viewed = nullptr;
    ScreenView view{};
    const std::vector<PlacedWidget> under = BackToFront([&](const Widget& widget) {
        if (!widget.gameObject()->activeInHierarchy() || ways.Above(*widget.gameObject()) == nullptr)
            return false;
        if (!(widget.alpha() > 0) && !Touchable(*widget.gameObject()))
            return false;
        const UICamera* camera = FindCameraForLayer(widget.gameObject()->layer());
        if (!camera)
            return false;
        if (camera != viewed) {
            viewed = camera;
            view = camera->CurrentScreenView();
        }
        const Bounds world = widget.WorldBounds();
        const Vector3 a = view.ScreenPoint(world.min());
        const Vector3 b = view.ScreenPoint(world.max());
        return screen.x >= std::min(a.x, b.x) && screen.x <= std::max(a.x, b.x) &&
               screen.y >= std::min(a.y, b.y) && screen.y <= std::max(a.y, b.y);
    });
    return under.empty() ? nullptr : ways.Above(*under.back().widget->gameObject());
}

std::optional<Vector2> UICamera::TouchPositionOf(const GameObject* object) {
    if (!object)
        return std::nullopt;
    for (const auto& [finger, held] : Live<EnabledCameras>().fingers) {
        if (held.target.get() == object)
            return held.position;
    }
    return std::nullopt;
}

void UICamera::Update() {
    auto& state = Live<EnabledCameras>();
    if (Main() != this || state.routedFrame == Time::frameCount())
        return;
    state.routedFrame = Time::frameCount();
    std::vector<Touch>& touches = state.routed;
    touches.assign(Input::touches().begin(), Input::touches().end());
    if (!state.multiTouch && touches.size() > 1)
        touches.resize(1);
    const auto present = [&touches](int finger) {
        return std::any_of(touches.begin(), touches.end(),
                           [finger](const Touch& t) { return t.fingerId == finger; });
    };
    for (auto it = state.fingers.begin(); it != state.fingers.end();) {
        if (present(it->first)) {
            ++it;
            continue;
        }
        const Held lifted = it->second;
        it = state.fingers.erase(it);
        Lift(lifted.target, lifted.position);
    }
    for (const Touch& touch : touches) {
        auto found = state.fingers.find(touch.fingerId);
        if (found != state.fingers.end()) {
            found->second.position = touch.position;
            continue;
        }
        GameObject* target = Raycast(touch.position);
        state.fingers[touch.fingerId] = {Ref<GameObject>(target), touch.position};
        if (target)
            Press(*target);
    }
}

bool UICamera::multiTouchEnabled() {
    return Live<EnabledCameras>().multiTouch;
}

void UICamera::SetMultiTouchEnabled(bool enabled) {
    Live<EnabledCameras>().multiTouch = enabled;
}

UICamera* UICamera::Main() {
    return FirstEnabled([](const UICamera&) { return true; });
}

UICamera* UICamera::FindCameraForLayer(int layer) {
    return FirstEnabled([layer](const UICamera& camera) { return camera.Renders(layer); });
}

bool UICamera::Renders(int layer) const {
    return layer >= 0 && layer < LayerMask::LayerCount &&
           (static_cast<uint32_t>(cullingMask_) >> static_cast<uint32_t>(layer) & 1U) != 0;
}

Vector2 UICamera::nativeResolution() const {
    if (nativeResolution_.x > 0 && nativeResolution_.y > 0)
        return nativeResolution_;
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vector2 UICamera::NativeViewSize() const {
    const Vector2 native = nativeResolution();
    return {2.0F * orthographicSize_ * native.x / native.y, 2.0F * orthographicSize_};
}

float UICamera::UnitsPerPixel() const {
    if (scaleMode_ == ScaleMode::FitWidth)
        return NativeViewSize().x / static_cast<float>(Screen::width());
    return 2.0F * orthographicSize_ / static_cast<float>(Screen::height());
}

Rect UICamera::ScreenExtents() const {
    const Vector2 size = ViewSize();
    const Vector3 at = transform()->position();
    return {at.x - size.x * 0.5F, at.y - size.y * 0.5F, size.x, size.y};
}

Rect UICamera::NativeScreenExtents() const {
    const Vector2 size = NativeViewSize();
    const Vector3 at = transform()->position();
    return {at.x - size.x * 0.5F, at.y - size.y * 0.5F, size.x, size.y};
}

Vector2 UICamera::ViewSize() const {
    const float unit = UnitsPerPixel();
    return {static_cast<float>(Screen::width()) * unit, static_cast<float>(Screen::height()) * unit};
}

UICamera::ScreenPlane UICamera::CurrentScreenPlane() const {
    return {transform()->position(), RotationMatrix(transform()->rotation()), UnitsPerPixel(),
            static_cast<float>(Screen::width()) * 0.5F, static_cast<float>(Screen::height()) * 0.5F};
}

Vector3 UICamera::ScreenToWorldPoint(Vector3 screen) const {
    return CurrentScreenPlane().WorldPoint(screen);
}

UICamera::ScreenView UICamera::CurrentScreenView() const {
    const float unit = UnitsPerPixel();
    return {transform()->position(), Quaternion::Inverse(transform()->rotation()), unit,
            static_cast<float>(Screen::width()) * 0.5F, static_cast<float>(Screen::height()) * 0.5F};
}

Vector3 UICamera::WorldToScreenPoint(Vector3 world) const {
    return CurrentScreenView().ScreenPoint(world);
}

void UICamera::OnEnable() {
    auto& cameras = Enabled();
    if (std::find(cameras.begin(), cameras.end(), Ref<UICamera>(this)) == cameras.end())
        cameras.emplace_back(this);
}

void UICamera::OnDisable() {
    auto& cameras = Enabled();
    std::erase_if(cameras, [this](const Ref<UICamera>& camera) { return !camera || camera.get() == this; });
}

void UICamera::Fields(FieldVisitor& f) {
    f("orthographicSize", orthographicSize_);
    f("scaleMode", scaleMode_);
    f("nativeResolution", nativeResolution_);
    f("cullingMask", cullingMask_);
}

ENGINE_REGISTER_COMPONENT(UICamera, "UICamera");

}  // namespace engine::ui
