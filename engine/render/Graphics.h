#pragma once

#include <array>
#include <map>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/render/fwd.h"

namespace engine {

struct Mesh;

// Values for one draw that override a material's without changing it, by shader property id.
class MaterialPropertyBlock {
public:
    void SetFloat(int property, float value) { floats_[property] = value; }
    // 0 for a property never set.
    float GetFloat(int property) const;
    void SetMatrix(int property, const Matrix4x4& value) { matrices_[property] = value; }
    // The identity for a property never set.
    Matrix4x4 GetMatrix(int property) const;
    bool Has(int property) const { return floats_.contains(property) || matrices_.contains(property); }

private:
    std::map<int, float> floats_;
    std::map<int, Matrix4x4> matrices_;
};

// A mesh drawn for one frame only, outside any renderer.
struct QueuedDraw {
    const Mesh* mesh = nullptr;
    Matrix4x4 matrix;
    Ref<Material> material;
    int layer = 0;
    // None: every camera draws it.
    Ref<Camera> camera;
    int submeshIndex = 0;
    MaterialPropertyBlock properties;
};

class Graphics {
public:
    Graphics() = delete;

    // Queues the mesh for this frame's cameras; the draw is gone with the frame.
    static void DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, Material* material, int layer,
                         Camera* camera = nullptr, int submeshIndex = 0,
                         const MaterialPropertyBlock* properties = nullptr);
    // What the last rendered frame drew this way, in the order queued.
    static const std::vector<QueuedDraw>& LastFrameDraws();
    // Ends the frame's queue: its draws become the last frame's. The cameras' frame calls it.
    static void EndFrame();
};

class GeometryUtility {
public:
    GeometryUtility() = delete;

    // The six planes round what the camera sees (left, right, bottom, top, near, far), normals inwards.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    // Whether the box lies at least partly inside all the planes.
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

}  // namespace engine
