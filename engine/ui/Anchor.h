#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// Holds its object at a side, corner or the centre of an interface camera's view, moved by an
// offset in world units; it follows changes of the screen size and of the camera's view.
class Anchor : public Script {
public:
    AnchorPoint anchorPoint() const { return anchorPoint_; }
    void SetAnchorPoint(AnchorPoint point);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);

    // The camera set for this anchor; null when none is set.
    UICamera* camera() const { return camera_.get(); }
    void SetCamera(UICamera* camera);
    // The camera it follows: the one set, else the camera that renders its layer.
    UICamera* AnchorCamera() const;

    // Places the object now; does nothing without a camera.
    void Reposition();

    void OnEnable() override;
    void LateUpdate() override;
    void Fields(FieldVisitor& f) override;

private:
    struct View {
        ObjectId camera{};
        int screenWidth = 0;
        int screenHeight = 0;
        float orthographicSize = 0;
        Vector3 cameraPosition;
        bool operator==(const View&) const = default;
    };
    View CurrentView(const UICamera* camera) const;

    AnchorPoint anchorPoint_ = AnchorPoint::UpperLeft;
    Vector2 offset_;
    Ref<UICamera> camera_;
    View applied_;
};

}  // namespace engine::ui
