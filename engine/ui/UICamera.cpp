#include "engine/ui/UICamera.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/base/ClientState.h"
#include "engine/math/Quaternion.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace engine::ui {
namespace {

// Each client sees its interface through cameras of its own.
struct EnabledCameras {
    std::vector<Ref<UICamera>> cameras;
};

const bool stateRegistered = RegisterClientState<EnabledCameras>();

std::vector<Ref<UICamera>>& Enabled() {
    return Live<EnabledCameras>().cameras;
}

template <typename Accepts>
UICamera* FirstEnabled(Accepts accepts) {
    auto& cameras = Enabled();
    std::erase_if(cameras, [](const Ref<UICamera>& camera) { return !camera; });
    for (const auto& camera : cameras) {
        if (camera->isActiveAndEnabled() && accepts(*camera))
            return camera.get();
    }
    return nullptr;
}

}  // namespace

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

Vector3 UICamera::ScreenToWorldPoint(Vector3 screen) const {
    const float unit = UnitsPerPixel();
    const Vector3 local((screen.x - static_cast<float>(Screen::width()) * 0.5F) * unit,
                        (screen.y - static_cast<float>(Screen::height()) * 0.5F) * unit, screen.z);
    return transform()->position() + transform()->rotation() * local;
}

Vector3 UICamera::WorldToScreenPoint(Vector3 world) const {
    const float unit = UnitsPerPixel();
    const Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
    return {local.x / unit + static_cast<float>(Screen::width()) * 0.5F,
            local.y / unit + static_cast<float>(Screen::height()) * 0.5F, local.z};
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
