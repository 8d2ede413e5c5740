#include "engine/render/Graphics.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/base/ClientState.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

struct DrawQueue {
    // This frame's draws are the first `used`; the rest are an earlier frame's, kept so that a draw set in
    // their place reuses the room of their property lists (a projector draws every receiver every frame).
    std::vector<QueuedDraw> pending;
    std::size_t used = 0;
    std::vector<QueuedDraw> lastFrame;
};

// Everything a camera's frustum is made of, compared bit for bit.
struct FrustumKey {
    float values[12] = {};
    bool operator==(const FrustumKey& other) const {
        return std::memcmp(values, other.values, sizeof values) == 0;
    }
};

// The last frustum made: the depth switches of the ships look for their renderers several times a frame
// with the same camera where it stands.
struct FrustumMemo {
    bool made = false;
    FrustumKey key;
    std::array<Plane, 6> planes;
};

FrustumKey KeyOf(const Camera& camera) {
    const Transform& pose = *camera.transform();
    const Vector3 at = pose.position();
    const Quaternion turn = pose.rotation();
    return {{at.x, at.y, at.z, turn.x, turn.y, turn.z, turn.w, camera.nearClipPlane(), camera.farClipPlane(),
             camera.orthographic() ? camera.orthographicSize() : camera.fieldOfView(), camera.aspect(),
             camera.orthographic() ? 1.0F : 0.0F}};
}

std::array<Plane, 6> FrustumPlanes(const Camera& camera) {
    const float nearPlane = camera.nearClipPlane();
    const float farPlane = camera.farClipPlane();
    // The view made once for the eight corners, each the camera's own ViewportToWorldPoint.
    const Camera::View view = camera.CurrentView();
    auto at = [&view](float x, float y, float z) { return view.WorldPoint(Vector3(x, y, z)); };
    const Vector3 nbl = at(0, 0, nearPlane), nbr = at(1, 0, nearPlane), ntl = at(0, 1, nearPlane),
                  ntr = at(1, 1, nearPlane);
    const Vector3 fbl = at(0, 0, farPlane), fbr = at(1, 0, farPlane), ftl = at(0, 1, farPlane),
                  ftr = at(1, 1, farPlane);
    const Vector3 inside = (nbl + ntr + fbl + ftr) * 0.25F;
    // Each plane through three corners of its side, turned so that the inside of the view is in front.
    auto facing = [&](Vector3 a, Vector3 b, Vector3 c) {
        Plane plane(a, b, c);
        if (plane.GetDistanceToPoint(inside) < 0)
            plane = Plane(plane.normal() * -1.0F, a);
        return plane;
    };
    return {facing(nbl, ntl, fbl), facing(nbr, fbr, ntr), facing(nbl, fbl, nbr),
            facing(ntl, ntr, ftl), facing(nbl, nbr, ntl), facing(fbl, ftl, fbr)};
}

}  // namespace

float MaterialPropertyBlock::GetFloat(int property) const {
    const float* found = Find(floats_, property);
    return found ? *found : 0.0F;
}

Matrix4x4 MaterialPropertyBlock::GetMatrix(int property) const {
    const Matrix4x4* found = Find(matrices_, property);
    return found ? *found : Matrix4x4::identity();
}

void Graphics::DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, Material* material, int layer,
                        Camera* camera, int submeshIndex, const MaterialPropertyBlock* properties) {
    if (!material)
        return;
    // The cameras' frame ends the queue; make sure this engine has it.
    Camera::onPostRender();
    DrawQueue& queue = Live<DrawQueue>();
    if (queue.used == queue.pending.size())
        queue.pending.emplace_back();
    QueuedDraw& draw = queue.pending[queue.used++];
    draw.mesh = &mesh;
    draw.matrix = matrix;
    draw.material = Ref<Material>(material);
    draw.layer = layer;
    draw.camera = Ref<Camera>(camera);
    draw.submeshIndex = submeshIndex;
    if (properties)
        draw.properties = *properties;
    else
        draw.properties = MaterialPropertyBlock();
}

const std::vector<QueuedDraw>& Graphics::LastFrameDraws() {
    return Live<DrawQueue>().lastFrame;
}

void Graphics::EndFrame() {
    DrawQueue& queue = Live<DrawQueue>();
    queue.pending.erase(queue.pending.begin() + static_cast<std::ptrdiff_t>(queue.used), queue.pending.end());
    // The next frame draws in the places of this one's last frame.
    std::swap(queue.lastFrame, queue.pending);
    queue.used = 0;
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    FrustumMemo& memo = Live<FrustumMemo>();
    const FrustumKey key = KeyOf(camera);
    if (!memo.made || !(memo.key == key)) {
        memo.planes = FrustumPlanes(camera);
        memo.key = key;
        memo.made = true;
    }
    return memo.planes;
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    const Vector3 center = bounds.center();
    const Vector3 extents = bounds.extents();
    for (const Plane& plane : planes) {
        const Vector3 n = plane.normal();
        const float reach =
            extents.x * std::fabs(n.x) + extents.y * std::fabs(n.y) + extents.z * std::fabs(n.z);
        if (plane.GetDistanceToPoint(center) + reach < 0)
            return false;
    }
    return true;
}

}  // namespace engine
