/*
 * Places an object by turning its anchor point into a screen pixel, asking the camera for that
 * pixel's world point and adding the offset. The setters and OnEnable place it at once and record
 * the view they used; LateUpdate places it again only when the present view differs from that
 * record.
 */
#include "engine/ui/Anchor.h"

#include "engine/app/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UICamera.h"

namespace engine::ui {

void Anchor::SetAnchorPoint(AnchorPoint point) {
    anchorPoint_ = point;
    Reposition();
}

void Anchor::SetOffset(Vector2 offset) {
    offset_ = offset;
    Reposition();
}

void Anchor::SetCamera(UICamera* camera) {
    camera_ = camera;
    Reposition();
}

UICamera* Anchor::AnchorCamera() const {
    if (UICamera* set = camera_.get())
        return set;
    return UICamera::FindCameraForLayer(gameObject()->layer());
}

Anchor::View Anchor::CurrentView(const UICamera* camera) const {
    View view;
    if (!camera)
        return view;
    view.camera = camera->Id();
    view.screenWidth = Screen::width();
    view.screenHeight = Screen::height();
    view.orthographicSize = camera->orthographicSize();
    view.cameraPosition = camera->transform()->position();
    return view;
}

void Anchor::Reposition() {
    const UICamera* camera = AnchorCamera();
    // Recorded before the null check: without a camera the empty view is stored, and LateUpdate
    // stays idle until a camera appears.
    applied_ = CurrentView(camera);
    if (!camera)
        return;
    const Vector2 fraction = AnchorFraction(anchorPoint_);
    // On an 800 by 600 screen the upper right fraction (1, 1) becomes pixel (800, 600).
    const Vector3 screen(fraction.x * static_cast<float>(Screen::width()),
                         fraction.y * static_cast<float>(Screen::height()), 0);
    const Vector3 point = camera->ScreenToWorldPoint(screen);
    const Vector3 current = transform()->position();
    // The object keeps its own depth; only x and y come from the camera.
    transform()->SetPosition(Vector3(point.x + offset_.x, point.y + offset_.y, current.z));
}

void Anchor::OnEnable() {
    Reposition();
}

void Anchor::LateUpdate() {
    if (!(CurrentView(AnchorCamera()) == applied_))
        Reposition();
}

void Anchor::Fields(FieldVisitor& f) {
    // Visits the members directly, not through the setters, so nothing is repositioned here.
    f("anchorPoint", anchorPoint_);
    f("offset", offset_);
    f("camera", camera_);
}

ENGINE_REGISTER_COMPONENT(Anchor, "Anchor");

}  // namespace engine::ui
