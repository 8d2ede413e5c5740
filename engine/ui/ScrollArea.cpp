/*
 * Keeps a scroll position from 0 to 1 and ties it to a bar and to the size of a content container.
 * Value changes travel both ways: SetValue sets the bar, and the bar's event comes back through
 * OnBarScrolled into SetValue. Both classes return early on an equal value, which ends the circle.
 * The container's reshaped event feeds the content length, by which Drag turns a distance into a
 * change of value.
 */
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
    // Stored before the bar is set, so the bar's echo finds an equal value and stops.
    value_ = clamped;
    if (ScrollBar* bar = scrollBar_.get())
        bar->SetValue(value_);
    scrolled_.Invoke(this);
}

void ScrollArea::SetScrollBar(ScrollBar* bar) {
    if (ScrollBar* old = scrollBar_.get())
        old->scrolled().Remove(MakeDelegate(this, &ScrollArea::OnBarScrolled));
    scrollBar_ = bar;
    if (bar) {
        bar->scrolled().Add(MakeDelegate(this, &ScrollArea::OnBarScrolled));
        bar->SetValue(value_);
    }
}

void ScrollArea::OnBarScrolled(ScrollBar* bar) {
    SetValue(bar->Value());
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
    pressed_ = true;
    swiping_ = false;
    backgroundPressed_.Invoke();
    return true;
}

// With content 300 and visible length 100, a drag of 50 adds 50 / 200 = 0.25. When everything
// fits, the value stays but the drag is still accepted. Without a press before it, a drag scrolls
// but does not count as a swipe.
bool ScrollArea::Drag(float distance) {
    if (!isActiveAndEnabled())
        return false;
    swiping_ = pressed_;
    const float hidden = contentLength_ - visibleLength_;
    if (hidden > 0)
        SetValue(value_ + distance / hidden);
    return true;
}

bool ScrollArea::ReleaseBackground() {
    if (!isActiveAndEnabled())
        return false;
    pressed_ = false;
    swiping_ = false;
    backgroundReleased_.Invoke();
    return true;
}

void ScrollArea::Awake() {
    // Fields writes the two references without subscribing, so they go through the setters here.
    // Each setter removes its handler before adding it, so a reference set earlier is not
    // subscribed twice.
    SetContentLayoutContainer(content_.get());
    SetScrollBar(scrollBar_.get());
}

void ScrollArea::OnDestroy() {
    // The delegates point at this object, so they must leave the events before it is gone.
    if (LayoutContainer* container = content_.get())
        container->reshaped().Remove(MakeDelegate(this, &ScrollArea::OnContentReshaped));
    if (ScrollBar* bar = scrollBar_.get())
        bar->scrolled().Remove(MakeDelegate(this, &ScrollArea::OnBarScrolled));
}

void ScrollArea::Fields(FieldVisitor& f) {
    f("scrollAxes", scrollAxes);
    f("value", value_);
    f("contentLength", contentLength_);
    f("visibleAreaLength", visibleLength_);
    f("contentLayoutContainer", content_);
    f("scrollBar", scrollBar_);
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
