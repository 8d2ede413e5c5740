#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

namespace engine::ui {

// The orthographic camera of the interface. Its view is centred on its transform, spans
// 2 * orthographicSize world units from bottom to top and has the screen's aspect; fitting the width, it
// spans the width the native resolution has at that size and its height follows the screen's shape. Screen
// points are in pixels from the lower left corner; z is the distance along the camera's forward axis.
class UICamera : public Script {
public:
    // The first enabled camera of an active object (in the order they were enabled); null when
    // there is none.
    static UICamera* Main();
    // The first of those cameras that renders `layer`, and so the one that draws and touches the
    // widgets of that layer; null when none renders it.
    static UICamera* FindCameraForLayer(int layer);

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

    // Whether touches beyond the first reach the interface.
    bool multiTouchEnabled() const { return multiTouchEnabled_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

private:
    Vector2 NativeViewSize() const;

    float orthographicSize_ = 1.0F;
    ScaleMode scaleMode_ = ScaleMode::FitHeight;
    Vector2 nativeResolution_;
    int cullingMask_ = -1;
    bool multiTouchEnabled_ = true;
};

}  // namespace engine::ui
