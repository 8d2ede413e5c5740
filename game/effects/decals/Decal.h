#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

namespace engine {
class Animation;
class Collider;
class GameObject;
struct Matrix4x4;
struct Mesh;
class Transform;
}  // namespace engine

namespace HV::DecalSystem {

// Projects a picture onto the scene's collider meshes inside its box (the unit cube round the object, so
// the scale gives width, height and depth), along its forward axis, and hands back a copy of its object
// carrying the clipped mesh. Decals exist only from engine quality level 3 on.
class Decal : public engine::Script {
public:
    static constexpr int MIN_QUALITY_LEVEL = 3;
    // Vertices this close (box units) are one.
    static constexpr float MERGE_DISTANCE = 0.01F;
    // A triangle gains at most one vertex per plane of the box.
    static constexpr int MAX_POLYGON = 9;

    // A picture of an atlas: its rectangle in pixels of a texture of the given size.
    struct Sprite {
        std::string texture;
        engine::Rect rect;
        engine::Vector2 textureSize;
        void Fields(engine::FieldVisitor& f);
    };
    using Polygon = std::vector<engine::Vector3>;

    // True from quality level 3 on; below it the builder's object is deactivated and the builder removed.
    static bool CheckAndDestroy(Decal* decal);

    // The copy carrying the decal's mesh; none when nothing in the box receives it.
    engine::GameObject* Build();
    // Moves the box to `pos`, its forward along `dir`, and builds.
    engine::GameObject* Build(engine::Vector3 pos, engine::Vector3 dir);
    // After `delay` seconds, and the fade animation when there is one, calls `callback`; never within the
    // call.
    void PlayAnimation(float delay, std::function<void()> callback);

    static engine::Bounds GetBounds(const engine::Transform& transform);
    // The live candidates whose bounds meet `bounds`, in order; destroyed ones leave the list for good.
    static std::vector<engine::Collider*> GetCollidersInBounds(
        std::vector<engine::Ref<engine::Collider>>& colliders, const engine::Bounds& bounds);
    // What stays of the polygon on the plane's inner side; none when nothing does.
    static std::optional<Polygon> ClipVertices(const engine::Plane& plane, const Polygon& polygon);

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

    float maxAngle = 90;
    float offset = 0.009F;
    int layerMask = -1;
    engine::Ref<engine::Animation> anim;
    std::vector<Sprite> sprites;

    const std::vector<engine::Vector3>& Vertices() const { return bufVertices; }
    const std::vector<engine::Vector3>& Normals() const { return normals; }
    const std::vector<engine::Vector2>& TexCoords() const { return texCoords; }
    const std::vector<int>& Indices() const { return indices; }
    std::vector<engine::Ref<engine::Collider>>& AffectedColliders() { return affectedColliders; }

private:
    void BuildForCollider(engine::Collider& collider);
    void BuildForMesh(const engine::Matrix4x4& toWorld, std::span<const engine::Vector3> vertices,
                      std::span<const int32_t> triangles);
    void AddPolygon(const Polygon& polygon, engine::Vector3 normal);
    int AddVertex(engine::Vector3 vertex, engine::Vector3 normal);
    int FindVertex(engine::Vector3 vertex) const;
    void GenerateTexCoords(size_t start, const Sprite& sprite);
    std::shared_ptr<engine::Mesh> CreateMesh();
    engine::Routine Fading(float delay, std::function<void()> callback);

    std::vector<engine::Vector3> bufVertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> texCoords;
    std::vector<int> indices;
    engine::Ref<engine::Transform> decalTransform;
    std::vector<engine::Ref<engine::Collider>> affectedColliders;
    bool hasAnim = false;
};

// Starts the fade of a built mark after `delay` seconds and destroys it once faded; nothing for none.
void FadeAndDestroy(engine::GameObject* mark, float delay);

}  // namespace HV::DecalSystem
