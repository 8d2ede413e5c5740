#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Script.h"

namespace engine::ui {

// The orthographic camera of the interface. Its view is centred on its transform, spans
// 2 * orthographicSize world units from bottom to top and has the screen's aspect. Screen points
// are in pixels from the lower left corner; z is the distance along the camera's forward axis.
class UICamera : public Script {
public:
    // The first enabled camera of an active object (in the order they were enabled); null when
    // there is none.
    static UICamera* Main();

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    // The screen size in pixels the interface was laid out for.
    Vector2 nativeResolution() const { return nativeResolution_; }
    void SetNativeResolution(Vector2 resolution) { nativeResolution_ = resolution; }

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
    float orthographicSize_ = 1.0F;
    bool multiTouchEnabled_ = true;
    Vector2 nativeResolution_{960.0F, 640.0F};
};

}  // namespace engine::ui
