#pragma once

#include <array>
#include <utility>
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
    void SetFloat(int property, float value) { Set(floats_, property, value); }
    // 0 for a property never set.
    float GetFloat(int property) const;
    void SetMatrix(int property, const Matrix4x4& value) { Set(matrices_, property, value); }
    // The identity for a property never set.
    Matrix4x4 GetMatrix(int property) const;
    bool Has(int property) const { return Find(floats_, property) || Find(matrices_, property); }

private:
    // A block holds a few values and is copied into every draw: a short list, searched in order, takes one
    // allocation where a tree takes one a value.
    template <class T>
    using List = std::vector<std::pair<int, T>>;
    template <class T>
    static const T* Find(const List<T>& list, int property) {
        for (const auto& [id, value] : list)
            if (id == property)
                return &value;
        return nullptr;
    }
    template <class T>
    static void Set(List<T>& list, int property, const T& value) {
        for (auto& [id, held] : list)
            if (id == property) {
                held = value;
                return;
            }
        list.emplace_back(property, value);
    }
    List<float> floats_;
    List<Matrix4x4> matrices_;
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
