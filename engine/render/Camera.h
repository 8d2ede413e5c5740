#pragma once

#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

namespace engine {

// What a camera fills its picture with before it draws.
enum class CameraClearFlags : int {
    Skybox = 1,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
};

// Which textures of the scene's depth a camera makes beside its picture, a bit for each.
enum class DepthTextureMode : int {
    None = 0,
    Depth = 1,
};

// A camera of the scene: it looks along its transform's forward axis from its position, with a vertical
// field of view (or, orthographic, a half height) and the screen's aspect. Viewport points run 0..1 from
// the lower left corner of the screen, screen points are pixels from there; z is the distance along the
// camera's forward axis in world units, so a point behind the camera has a negative z.
class Camera : public Script {
public:
    // The first enabled camera tagged "MainCamera" (in the order they were enabled); null when there is
    // none.
    static Camera* main();
    // Raised for every enabled camera, lowest depth first, once a frame after the late updates, as it is
    // about to choose what it draws.
    static Event<Camera*>& onPreCull();
    // Raised after each of those cameras has drawn its frame.
    static Event<Camera*>& onPostRender();
    // Every enabled camera of the current client, lowest depth first (ties in the order enabled).
    static std::vector<Camera*> allCameras();
    // The same into `into`, which keeps its room.
    static void allCameras(std::vector<Camera*>& into);

    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view's height in world units, when orthographic.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // The layers it renders, a bit for each.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    bool Renders(int layer) const;
    // Cameras of higher depth draw over those of lower.
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }
    // The texture it draws into instead of the screen; none for the screen.
    Texture2D* targetTexture() const;
    void SetTargetTexture(Texture2D* texture);
    // A fixed width over height instead of the screen's; 0 or less follows the screen.
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }

    DepthTextureMode depthTextureMode() const { return depthTextureMode_; }
    void SetDepthTextureMode(DepthTextureMode mode) { depthTextureMode_ = mode; }

    // Width over height of the screen.
    float aspect() const;
    float pixelWidth() const;
    float pixelHeight() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near clip plane, through the point.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // A world point in the camera's own axes (x right, y up, z forward), and back.
    Vector3 WorldToCameraPoint(Vector3 world) const;
    Vector3 CameraToWorldPoint(Vector3 local) const;
    // WorldToCameraPoint(world).z, to the bit, and WorldToViewportPoint's z: whether a point lies ahead.
    float WorldToCameraDepth(Vector3 world) const;

    // The view as the camera stands, for many points placed through it while it stays: its pose, turn and
    // extents are made once, and each point is the same to the bit as the camera's own calls give it.
    struct View {
        Vector3 position;
        RotationMatrix unturn;
        Vector2 half;
        bool orthographic;
        // WorldToCameraPoint.
        Vector3 CameraPoint(Vector3 world) const { return unturn.Turn(world - position); }
        // WorldToViewportPoint.
        Vector3 ViewportPoint(Vector3 world) const;
        // ViewportToWorldPoint: the unturn's transpose is the turn, entry for entry.
        Vector3 WorldPoint(Vector3 viewport) const;
    };
    View CurrentView() const;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

private:
    // Half the view's width and height at a distance of one (perspective) or in all (orthographic).
    Vector2 HalfExtents() const;

    float fieldOfView_ = 60.0F;
    float nearClipPlane_ = 0.3F;
    float farClipPlane_ = 1000.0F;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0F;
    int cullingMask_ = -1;
    float depth_ = 0.0F;
    DepthTextureMode depthTextureMode_ = DepthTextureMode::None;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.19F, 0.3F, 0.47F, 0};
    Ref<Texture2D> targetTexture_;
    float aspect_ = 0;
    // The field of view's half-height at a distance of one, made as the field of view is set: every point a
    // frame's markers place through the camera asks for it.
    float halfHeight_ = HalfHeightOf(fieldOfView_);

    static float HalfHeightOf(float fieldOfView);
};

}  // namespace engine
