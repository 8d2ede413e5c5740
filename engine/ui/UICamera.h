#pragma once

#include <optional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"

namespace engine::ui {

class Widget;

// The orthographic camera of the interface. Its view is centred on its transform, spans
// 2 * orthographicSize world units from bottom to top and has the screen's aspect; fitting the width, it
// spans the width the native resolution has at that size and its height follows the screen's shape. Screen
// points are in pixels from the lower left corner; z is the distance along the camera's forward axis.
// The first enabled camera routes the frame's touches: a finger that lands presses the items of the
// touchable object under it, and its lifting lets them go and, over the same object still, clicks it.
class UICamera : public Script {
public:
    // The first enabled camera of an active object (in the order they were enabled); null when
    // there is none.
    static UICamera* Main();
    // The first of those cameras that renders `layer`, and so the one that draws and touches the
    // widgets of that layer; null when none renders it.
    static UICamera* FindCameraForLayer(int layer);

    // The shown widgets back to front (sorting order, then depth, then their order in the tree), as a
    // picture draws them.
    static std::vector<const Widget*> WidgetsBackToFront();
    // The touchable object (one with an item or a button) under a screen point: that of the frontmost
    // widget there, each widget as the camera that renders its layer sees it, that lies on or below such
    // an object. Widgets of no touchable object let the touch through; null when nothing takes it. The
    // touchable object's own widgets take touches even when they do not show (no alpha), as its collider
    // would; the widgets below it only while they show.
    static GameObject* Raycast(Vector2 screen);
    // Where the finger that pressed `object` is this frame; none when no finger holds it.
    static std::optional<Vector2> TouchPositionOf(const GameObject* object);

    // The layers it renders, a bit for each; every layer unless the document says otherwise.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    bool Renders(int layer) const;

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    enum class ScaleMode : int { FitHeight = 0, FitWidth = 1 };
    ScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    // The design resolution in pixels; when none is set (zero), the current screen's.
    Vector2 nativeResolution() const;
    void SetNativeResolution(Vector2 pixels) { nativeResolution_ = pixels; }

    // The view in world units, centred on the camera.
    Rect ScreenExtents() const;
    // The view the native resolution would give.
    Rect NativeScreenExtents() const;

    // World units per screen pixel.
    float UnitsPerPixel() const;
    // The view's width and height in world units.
    Vector2 ViewSize() const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The screen on the interface as the camera stands, for many points placed while it stays: each is the
    // same to the bit as ScreenToWorldPoint gives it, the camera's pose, turn and units made once.
    struct ScreenPlane {
        Vector3 position;
        RotationMatrix turn;
        float unit;
        float halfWidth;
        float halfHeight;
        Vector3 WorldPoint(Vector3 screen) const {
            const Vector3 local((screen.x - halfWidth) * unit, (screen.y - halfHeight) * unit, screen.z);
            return position + turn.Turn(local);
        }
    };
    ScreenPlane CurrentScreenPlane() const;
    // The other way, for the many points of one touch's search: each the same to the bit as
    // WorldToScreenPoint gives it, the camera's pose, unturn and units made once.
    struct ScreenView {
        Vector3 position;
        Quaternion unturn;
        float unit;
        float halfWidth;
        float halfHeight;
        Vector3 ScreenPoint(Vector3 world) const {
            const Vector3 local = unturn * (world - position);
            return {local.x / unit + halfWidth, local.y / unit + halfHeight, local.z};
        }
    };
    ScreenView CurrentScreenView() const;

    // Whether touches beyond the first reach the interface: one switch for the client's whole
    // interface, whichever camera routes its touches. On until switched off.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(FieldVisitor& f) override;

private:
    Vector2 NativeViewSize() const;

    float orthographicSize_ = 1.0F;
    ScaleMode scaleMode_ = ScaleMode::FitHeight;
    Vector2 nativeResolution_;
    int cullingMask_ = -1;
};

}  // namespace engine::ui
