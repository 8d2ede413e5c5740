#include "engine/ui/ScrollArea.h"

#include <algorithm>

#include "engine/base/Delegate.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace engine::ui {

void ScrollArea::SetValue(float value) {
    const float clamped = std::clamp(value, 0.0F, 1.0F);
    if (clamped == value_)
        return;
    value_ = clamped;
    scrolled_.Invoke(this);
}

void ScrollArea::SetContentLength(float length) {
    contentLength_ = std::max(length, 0.0F);
}

void ScrollArea::SetVisibleAreaLength(float length) {
    visibleLength_ = std::max(length, 0.0F);
}

void ScrollArea::SetContentLayoutContainer(LayoutContainer* container) {
    if (LayoutContainer* old = content_.get())
        old->reshaped().Remove(MakeDelegate(this, &ScrollArea::OnContentReshaped));
    content_ = container;
    if (container) {
        container->reshaped().Add(MakeDelegate(this, &ScrollArea::OnContentReshaped));
        OnContentReshaped(container->boundsMin(), container->boundsMax());
    }
}

void ScrollArea::OnContentReshaped(Vector2 min, Vector2 max) {
    SetContentLength(scrollAxes == Axes::XAxis ? max.x - min.x : max.y - min.y);
}

bool ScrollArea::PressBackground() {
    if (!isActiveAndEnabled())
        return false;
    backgroundPressed_.Invoke();
    return true;
}

bool ScrollArea::Drag(float distance) {
    if (!isActiveAndEnabled())
        return false;
    const float hidden = contentLength_ - visibleLength_;
    if (hidden > 0)
        SetValue(value_ + distance / hidden);
    return true;
}

bool ScrollArea::ReleaseBackground() {
    if (!isActiveAndEnabled())
        return false;
    backgroundReleased_.Invoke();
    return true;
}

void ScrollArea::Awake() {
    SetContentLayoutContainer(content_.get());
}

void ScrollArea::OnDestroy() {
    if (LayoutContainer* container = content_.get())
        container->reshaped().Remove(MakeDelegate(this, &ScrollArea::OnContentReshaped));
}

void ScrollArea::Fields(FieldVisitor& f) {
    f("scrollAxes", scrollAxes);
    f("value", value_);
    f("contentLength", contentLength_);
    f("visibleAreaLength", visibleLength_);
    f("contentLayoutContainer", content_);
}

void ScrollBar::SetValue(float value) {
    const float clamped = std::clamp(value, 0.0F, 1.0F);
    if (clamped == value_)
        return;
    value_ = clamped;
    scrolled_.Invoke(this);
}

void ScrollBar::Fields(FieldVisitor& f) {
    f("value", value_);
}

ENGINE_REGISTER_COMPONENT(ScrollArea, "ScrollArea");
ENGINE_REGISTER_COMPONENT(ScrollBar, "ScrollBar");

}  // namespace engine::ui
