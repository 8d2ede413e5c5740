#pragma once

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollBar;

// A window of visibleLength over content of contentLength along one axis. The value (0 at the start, 1 at
// the end) says how far it is scrolled; a drag moves it by the dragged distance over the hidden length.
// With a content layout container, the content length follows the container's size.
class ScrollArea : public Script {
public:
    enum class Axes : int { XAxis = 0, YAxis = 1 };

    Axes scrollAxes = Axes::XAxis;

    float Value() const { return value_; }
    // Clamped to 0..1; raises scrolled when it changes.
    void SetValue(float value);
    float ContentLength() const { return contentLength_; }
    void SetContentLength(float length);
    float VisibleAreaLength() const { return visibleLength_; }
    void SetVisibleAreaLength(float length);
    LayoutContainer* contentLayoutContainer() const { return content_.get(); }
    void SetContentLayoutContainer(LayoutContainer* container);

    // The bar that shows the value and moves it; the two follow each other.
    ScrollBar* scrollBar() const { return scrollBar_.get(); }
    void SetScrollBar(ScrollBar* bar);
    // From the first drag after a press on the background until its release.
    bool IsSwipeScrollingInProgress() const { return swiping_; }

    Event<ScrollArea*>& scrolled() { return scrolled_; }
    Event<>& backgroundPressed() { return backgroundPressed_; }
    Event<>& backgroundReleased() { return backgroundReleased_; }

    // A touch on the background as a frame's input would give it (headless drivers and tests): press, drag
    // by a distance in world units (positive towards the end), release. An area switched off, or whose
    // object is inactive, ignores them and answers false.
    bool PressBackground();
    bool Drag(float distance);
    bool ReleaseBackground();

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override;

private:
    void OnContentReshaped(Vector2 min, Vector2 max);
    void OnBarScrolled(ScrollBar* bar);

    float value_ = 0;
    float contentLength_ = 0;
    float visibleLength_ = 0;
    Ref<LayoutContainer> content_;
    Ref<ScrollBar> scrollBar_;
    bool pressed_ = false;
    bool swiping_ = false;
    Event<ScrollArea*> scrolled_;
    Event<> backgroundPressed_;
    Event<> backgroundReleased_;
};

// A bar whose value (0..1) the player drags.
class ScrollBar : public Script {
public:
    float Value() const { return value_; }
    // Clamped to 0..1; raises scrolled when it changes.
    void SetValue(float value);
    Event<ScrollBar*>& scrolled() { return scrolled_; }

    void Fields(FieldVisitor& f) override;

private:
    float value_ = 0;
    Event<ScrollBar*> scrolled_;
};

}  // namespace engine::ui
