/*
 * Collision shapes in four kinds (box, ball, capsule and triangle mesh) answer two questions for
 * the physics world: which world box holds them, and whether a world point is inside. The base
 * class joins the engine's worlds on construction and leaves them on destruction. Answers are
 * worked out from the Transform on each call and nothing in world space is stored, so moving an
 * object needs no call here. Changes to a shape's own values raise a version counter instead.
 * Fields passes those values through a visitor, base class first.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/WorldBox.h"
#include "engine/physics/PhysicsWorlds.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::BoxCollider, "BoxCollider");
ENGINE_REGISTER_COMPONENT(engine::SphereCollider, "SphereCollider");
ENGINE_REGISTER_COMPONENT(engine::CapsuleCollider, "CapsuleCollider");
ENGINE_REGISTER_COMPONENT(engine::MeshCollider, "MeshCollider");

namespace engine {

namespace {

// Signs are dropped, so a mirrored object still gets a positive factor: scale (-3, 1, 2) gives 3.
float MaxScale(const Transform& transform) {
    const Vector3 scale = transform.lossyScale();
    return std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

float DistanceToSegment(Vector3 point, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float length = ab.sqrMagnitude();
    // `length` is the squared length, which makes t the fraction of the way from a to b. With a =
    // (0,0,0), b = (0,4,0) and point (3,5,0), 20 / 16 = 1.25 is clamped to 1, so the distance is
    // taken to b. When both ends coincide, t is 0 and nothing is divided by zero.
    const float t = length > 0 ? std::clamp(Vector3::Dot(point - a, ab) / length, 0.0F, 1.0F) : 0.0F;
    return Vector3::Distance(point, a + ab * t);
}

}  // namespace

// Objects are made under the engine that runs them, so the collider joins that engine's worlds.
Collider::Collider(Shape shape) : worlds_(&PhysicsWorlds::Of(Engine::Current())), shape_(shape) {
    activityWatched_ = true;
    // The derived part does not exist yet, here or in the destructor, so bounds() and
    // ContainsPoint() must not be called during Add or Remove. shape_ is already set and can be
    // read.
    worlds_->Add(this);
}

Collider::~Collider() {
    if (worlds_ != nullptr)
        worlds_->Remove(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() != nullptr ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::Fields(FieldVisitor& f) {
    // Counted on every visit, loading or not, since the visitor may write the values without going
    // through the setters.
    ShapeChanged();
    ActivityClock::Tick();
    f("isTrigger", isTrigger_);
}

Bounds BoxCollider::bounds() const {
    return WorldBox(*transform(), Bounds(center_, size_));
}

bool BoxCollider::ContainsPoint(Vector3 point) const {
    // Undoing the object's turn and scale on the point leaves a plain per-axis comparison with
    // half the size.
    const Vector3 local = transform()->InverseTransformPoint(point) - center_;
    const Vector3 half = size_ * 0.5F;
    return std::fabs(local.x) <= std::fabs(half.x) && std::fabs(local.y) <= std::fabs(half.y) &&
           std::fabs(local.z) <= std::fabs(half.z);
}

void BoxCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("center", center_);
    f("size", size_);
}

float SphereCollider::worldRadius() const {
    return std::fabs(radius_) * MaxScale(*transform());
}

Bounds SphereCollider::bounds() const {
    const float r = worldRadius();
    return Bounds(transform()->TransformPoint(center_), Vector3(2 * r, 2 * r, 2 * r));
}

bool SphereCollider::ContainsPoint(Vector3 point) const {
    return Vector3::Distance(point, transform()->TransformPoint(center_)) <= worldRadius();
}

void SphereCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("center", center_);
    f("radius", radius_);
}

// Only the two scales across the axis widen a capsule. With direction 1, radius 0.5 and scale (2,
// 5, 3), the result is 0.5 * 3 = 1.5. A direction outside 0 to 2 is taken as the nearest valid
// axis.
float CapsuleCollider::worldRadius() const {
    const Vector3 scale = transform()->lossyScale();
    const int axis = std::clamp(direction_, 0, 2);
    const float a = std::fabs(axis == 0 ? scale.y : scale.x);
    const float b = std::fabs(axis == 2 ? scale.y : scale.z);
    return std::fabs(radius_) * std::max(a, b);
}

void CapsuleCollider::WorldSegment(Vector3& point1, Vector3& point2) const {
    const int axis = std::clamp(direction_, 0, 2);
    Vector3 along = axis == 0 ? Vector3::right() : axis == 1 ? Vector3::up() : Vector3::forward();
    const Vector3 centre = transform()->TransformPoint(center_);
    const Vector3 worldAxis = transform()->TransformVector(along);
    const float length = worldAxis.magnitude();
    // Half the scaled height less one cap. At scale 1, height 2 and radius 0.5 give 0.5; height
    // 0.5 would give -0.25, so it becomes 0 and the capsule is a ball.
    const float half = std::max(std::fabs(height_) * length * 0.5F - worldRadius(), 0.0F);
    const Vector3 unit = length > 0 ? worldAxis / length : Vector3::up();
    point1 = centre + unit * half;
    point2 = centre - unit * half;
}

Bounds CapsuleCollider::bounds() const {
    Vector3 a;
    Vector3 b;
    WorldSegment(a, b);
    const float r = worldRadius();
    Bounds box(a, Vector3(2 * r, 2 * r, 2 * r));
    box.Encapsulate(Bounds(b, Vector3(2 * r, 2 * r, 2 * r)));
    return box;
}

bool CapsuleCollider::ContainsPoint(Vector3 point) const {
    Vector3 a;
    Vector3 b;
    WorldSegment(a, b);
    return DistanceToSegment(point, a, b) <= worldRadius();
}

void CapsuleCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("center", center_);
    f("radius", radius_);
    f("height", height_);
    f("direction", direction_);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> triangles) {
    // A name left here would make Fields stop before the vertex and triangle lists.
    mesh_.clear();
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ++version_;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::string mesh) {
    mesh_ = std::move(mesh);
    TakeModel();
    ++version_;
    ShapeChanged();
}

// A model holds its corners per triangle; the same corner, to the bit, is one vertex, numbered as first met.
void MeshCollider::TakeModel() {
    vertices_.clear();
    triangles_.clear();
    const Mesh* model = mesh_.empty() ? nullptr : Meshes::Find(mesh_);
    if (model == nullptr)
        return;
    struct Bits {
        size_t operator()(const Vector3& v) const {
            // Hashing and comparing raw bytes needs a Vector3 without padding. It also keeps 0.0
            // and -0.0 apart as two vertices.
            static_assert(sizeof(Vector3) == 3 * sizeof(uint32_t));
            uint32_t b[3];
            std::memcpy(b, &v, sizeof b);
            return (size_t{b[0]} * 73856093U) ^ (size_t{b[1]} * 19349663U) ^ (size_t{b[2]} * 83492791U);
        }
    };
    struct Same {
        bool operator()(const Vector3& a, const Vector3& b) const {
            return std::memcmp(&a, &b, sizeof a) == 0;
        }
    };
    size_t corners = 0;
    for (const MeshPart& part : model->parts)
        corners += 3 * part.triangles.size();
    std::unordered_map<Vector3, int32_t, Bits, Same> numbers;
    numbers.reserve(corners);
    triangles_.reserve(corners);
    for (const MeshPart& part : model->parts) {
        for (const MeshTriangle& triangle : part.triangles) {
            for (const Vector3& corner : triangle.corners) {
                // The list's size is the number a new corner will get; a known corner keeps its
                // old one. Triangles ABC and CBD give four vertices and the indices 0 1 2 2 1 3.
                const auto [at, added] = numbers.try_emplace(corner, static_cast<int32_t>(vertices_.size()));
                if (added)
                    vertices_.push_back(corner);
                triangles_.push_back(at->second);
            }
        }
    }
}

Bounds MeshCollider::bounds() const {
    if (vertices_.empty())
        return Bounds(transform()->position(), Vector3::zero());
    // Starting from a real vertex keeps the box from stretching to a point the mesh does not
    // touch.
    Bounds box(transform()->TransformPoint(vertices_.front()), Vector3::zero());
    for (Vector3 v : vertices_)
        box.Encapsulate(transform()->TransformPoint(v));
    return box;
}

bool MeshCollider::ContainsPoint(Vector3 /*point*/) const {
    return false;
}

void MeshCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("mesh", mesh_);
    if (f.Loading())
        ++version_;
    // A named model is visited by name alone, and its triangles are taken afresh on loading.
    if (!mesh_.empty()) {
        if (f.Loading())
            TakeModel();
        return;
    }
    f("vertices", vertices_);
    f("triangles", triangles_);
}

}  // namespace engine
