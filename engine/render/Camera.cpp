/*
 * Keeps each client's list of enabled cameras and turns points between world, viewport and screen
 * space. OnEnable and OnDisable maintain the list, which main() and allCameras() filter and the
 * frame system walks to raise its events. Viewport conversions go through a View built from the
 * transform and the half extents; screen conversions scale the viewport ones by the screen's size,
 * and rays are built on top of both.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/app/Screen.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/ClientState.h"
#include "engine/loop/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace engine {
namespace {

// Each client sees its world through cameras of its own.
struct EnabledCameras {
    // Kept in the order of enabling, since OnEnable appends; main() and the order of equal depths
    // rely on that.
    std::vector<Ref<Camera>> cameras;
};

std::vector<Ref<Camera>>& Enabled() {
    auto& cameras = Live<EnabledCameras>().cameras;
    // Empty refs are dropped on each access, so callers can dereference the entries without a null
    // check.
    std::erase_if(cameras, [](const Ref<Camera>& camera) { return !camera; });
    return cameras;
}

constexpr const char* kMainTag = "MainCamera";

// Headless, a camera renders nothing: its frame is only the notice that it is about to cull.
class CameraFrames final : public Engine::System {
public:
    explicit CameraFrames(Engine&) {}

    void RenderFrame() override {
        // With nobody listening to either event the list is neither gathered nor sorted, but the
        // frame is still ended below.
        if (!preCull.Empty() || !postRender.Empty()) {
            Camera::allCameras(cameras_);
            // The walk is over a copy, so a handler that enables or disables a camera changes the
            // client's list and not the vector being iterated.
            for (Camera* camera : cameras_) {
                // Both events go out for one camera before the next gets either: preCull(A),
                // postRender(A), preCull(B), postRender(B).
                preCull.Invoke(camera);
                postRender.Invoke(camera);
            }
        }
        Graphics::EndFrame();
    }

    Event<Camera*> preCull;
    Event<Camera*> postRender;

private:
    // The frame's cameras, kept from frame to frame for its room.
    std::vector<Camera*> cameras_;
};

}  // namespace

Event<Camera*>& Camera::onPreCull() {
    return Engine::Current().GetSystem<CameraFrames>().preCull;
}

Event<Camera*>& Camera::onPostRender() {
    return Engine::Current().GetSystem<CameraFrames>().postRender;
}

Camera* Camera::main() {
    for (const auto& camera : Enabled()) {
        if (camera->isActiveAndEnabled() && camera->gameObject()->CompareTag(kMainTag))
            return camera.get();
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    allCameras(cameras);
    return cameras;
}

void Camera::allCameras(std::vector<Camera*>& into) {
    into.clear();
    for (const auto& camera : Enabled()) {
        if (camera->isActiveAndEnabled())
            into.push_back(camera.get());
    }
    // An insertion sort keeps equal depths in the order enabled, as a stable sort would, without the
    // buffer a stable sort takes from the heap: a client has a few cameras.
    for (size_t i = 1; i < into.size(); ++i) {
        Camera* const moving = into[i];
        size_t j = i;
        // The strict comparison stops at an equal depth. With A, B, C at depths 2, 0, 2, B moves
        // ahead of A while C stays behind it, giving B, A, C.
        for (; j > 0 && moving->depth() < into[j - 1]->depth(); --j)
            into[j] = into[j - 1];
        into[j] = moving;
    }
}

void Camera::SetFieldOfView(float degrees) {
    // Past these the projection folds over or collapses to a point.
    fieldOfView_ = std::clamp(degrees, 0.00001F, 179.0F);
    // Must follow each change of fieldOfView_, because the projection reads only this half height.
    // At 90 degrees it is tan(45) = 1.
    halfHeight_ = HalfHeightOf(fieldOfView_);
}

float Camera::HalfHeightOf(float fieldOfView) {
    return std::tan(fieldOfView * 0.5F * Mathf::Deg2Rad);
}

bool Camera::Renders(int layer) const {
    // The range is checked first because a shift by a negative count is undefined. A mask of 5,
    // binary 101, passes layers 0 and 2 and refuses 1; the default of -1 passes each valid layer.
    return layer >= 0 && layer < LayerMask::LayerCount &&
           (static_cast<uint32_t>(cullingMask_) >> static_cast<uint32_t>(layer) & 1U) != 0;
}

float Camera::pixelWidth() const {
    return static_cast<float>(Screen::width());
}

float Camera::pixelHeight() const {
    return static_cast<float>(Screen::height());
}

float Camera::aspect() const {
    if (aspect_ > 0)
        return aspect_;
    // A screen without height gives a square aspect instead of a division by zero.
    return pixelHeight() > 0 ? pixelWidth() / pixelHeight() : 1.0F;
}

Texture2D* Camera::targetTexture() const {
    return targetTexture_.get();
}

void Camera::SetTargetTexture(Texture2D* texture) {
    targetTexture_ = Ref<Texture2D>(texture);
}

Vector2 Camera::HalfExtents() const {
    // In perspective these extents grow with distance, so users multiply them by z; orthographic
    // extents are used as they are. A size of 5 at aspect 2 gives {10, 5}.
    const float halfHeight = orthographic_ ? orthographicSize_ : halfHeight_;
    return {halfHeight * aspect(), halfHeight};
}

namespace {

// One body for the point and its depth, so that the depth alone, its other axes left unmade, has the point's
// bits.
inline Vector3 ToCamera(const Transform& camera, Vector3 world) {
    return Quaternion::Inverse(camera.rotation()) * (world - camera.position());
}

}  // namespace

Vector3 Camera::WorldToCameraPoint(Vector3 world) const {
    return ToCamera(*transform(), world);
}

float Camera::WorldToCameraDepth(Vector3 world) const {
    return ToCamera(*transform(), world).z;
}

Vector3 Camera::CameraToWorldPoint(Vector3 local) const {
    return transform()->position() + transform()->rotation() * local;
}

Camera::View Camera::CurrentView() const {
    return {transform()->position(), RotationMatrix(Quaternion::Inverse(transform()->rotation())),
            HalfExtents(), orthographic_};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return CurrentView().ViewportPoint(world);
}

Vector3 Camera::View::ViewportPoint(Vector3 world) const {
    const Vector3 local = CameraPoint(world);
    // A point in the camera's own plane has no place on the screen; it lands at the centre.
    const float distance = orthographic ? 1.0F : local.z;
    // Catches the divisions by zero below, including a camera whose extents are empty; z is still
    // passed on so that callers can tell ahead from behind.
    if (distance == 0.0F || half.x <= 0 || half.y <= 0)
        return {0.5F, 0.5F, local.z};
    // With half {2, 1}, the camera point (20, 10, 10) gives x = 0.5 + 20 / (10 * 2) * 0.5 = 1, the
    // right edge. Behind a perspective camera the negative distance mirrors x and y about the
    // centre.
    return {0.5F + local.x / (distance * half.x) * 0.5F, 0.5F + local.y / (distance * half.y) * 0.5F,
            local.z};
}

Vector3 Camera::View::WorldPoint(Vector3 viewport) const {
    // In perspective the viewport's z scales the offsets, so a z of 0 gives the camera's position
    // whatever x and y are.
    const float distance = orthographic ? 1.0F : viewport.z;
    return position + unturn.Unturn({(viewport.x - 0.5F) * 2.0F * half.x * distance,
                                     (viewport.y - 0.5F) * 2.0F * half.y * distance, viewport.z});
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return CurrentView().WorldPoint(viewport);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {pixelWidth() > 0 ? screen.x / pixelWidth() : 0.0F,
            pixelHeight() > 0 ? screen.y / pixelHeight() : 0.0F, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane_});
    if (orthographic_)
        return {onNear, transform()->forward()};
    // Perspective rays fan out from the camera's position, so a near distance of zero would leave
    // this difference without a direction.
    return {onNear, onNear - transform()->position()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::OnEnable() {
    auto& cameras = Enabled();
    // A second entry would make the camera appear twice in allCameras() and get its events twice a
    // frame.
    if (std::find(cameras.begin(), cameras.end(), Ref<Camera>(this)) == cameras.end())
        cameras.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Camera>& camera) { return camera.get() == this; });
}

void Camera::Fields(FieldVisitor& f) {
    // Visited through a local so that a loaded value passes through SetFieldOfView, which clamps
    // it and renews halfHeight_; visiting the member directly would leave the projection on the
    // old angle.
    float fieldOfView = fieldOfView_;
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane_);
    f("farClipPlane", farClipPlane_);
    f("orthographic", orthographic_);
    f("orthographicSize", orthographicSize_);
    f("cullingMask", cullingMask_);
    f("depth", depth_);
    f("depthTextureMode", depthTextureMode_);
    f("clearFlags", clearFlags_);
    f("backgroundColor", backgroundColor_);
    if (f.Loading())
        SetFieldOfView(fieldOfView);
}

ENGINE_REGISTER_COMPONENT(Camera, "Camera");

}  // namespace engine
