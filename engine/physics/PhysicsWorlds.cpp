#include "engine/physics/PhysicsWorlds.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <typeinfo>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/loop/EngineScenes.h"
#include "engine/object/GameObject.h"
#include "engine/object/HierarchyClock.h"
#include "engine/object/Scene.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

bool LayersMeet(const PhysicsWorlds& worlds, const BodyEntry& a, const BodyEntry& b) {
    for (const Collider* x : a.colliders) {
        for (const Collider* y : b.colliders) {
            if (worlds.LayersCollide(x->gameObject()->layer(), y->gameObject()->layer()))
                return true;
        }
    }
    return false;
}

// Pairs meet by the layer matrix alone, read at each step, so a layer changed at run time counts at once.
// Bodies meet when any two of their colliders' layers do; each pair of colliders is then held to its own.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorlds& worlds) : worlds_(worlds) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const BodyEntry* a = EntryOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const BodyEntry* b = EntryOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        if (a == nullptr || b == nullptr)
            return true;
        if (a->motion == BodyEntry::Motion::Static && b->motion == BodyEntry::Motion::Static)
            return false;
        // Without a dynamic body or a trigger in it, a pair is never told of and pushes nothing apart.
        if (a->motion != BodyEntry::Motion::Dynamic && b->motion != BodyEntry::Motion::Dynamic && !a->trigger &&
            !b->trigger)
            return false;
        return LayersMeet(worlds_, *a, *b);
    }

private:
    const PhysicsWorlds& worlds_;
};

// Bullet asks this of every pair of leaf shapes it is about to test within a compound body.
bool LeavesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const Collider* x = PartOf(a);
    const Collider* y = PartOf(b);
    if (x == nullptr || y == nullptr)
        return true;
    const auto* entry = static_cast<const BodyEntry*>(a->getUserPointer());
    return entry->worlds->LayersCollide(x->gameObject()->layer(), y->gameObject()->layer());
}

// The layers of the compound's leaves as LeavesMeet reads them, kept on the body while the layer clock stands
// at `now`.
[[gnu::noinline]] void ReadLeafLayers(const BodyEntry& entry, const btCompoundShape& shape, uint64_t now) {
    const auto count = static_cast<std::size_t>(shape.getNumChildShapes());
    entry.leafLayers.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Collider* part = PartOf(shape.getChildShape(static_cast<int>(i)));
        entry.leafLayers[i] = part != nullptr ? part->gameObject()->layer() : BodyEntry::kAnyLayer;
    }
    entry.leafLayersAt = now;
}

inline const std::vector<int>& LeafLayers(const BodyEntry& entry, const btCompoundShape& shape,
                                          uint64_t now) {
    if (entry.leafLayersAt != now ||
        entry.leafLayers.size() != static_cast<std::size_t>(shape.getNumChildShapes()))
        ReadLeafLayers(entry, shape, now);
    return entry.leafLayers;
}

// LeavesMeet of two leaves by their kept layers.
bool LeafLayersMeet(const PhysicsWorlds& worlds, int a, int b) {
    return a == BodyEntry::kAnyLayer || b == BodyEntry::kAnyLayer || worlds.LayersCollide(a, b);
}

// Whether two oriented boxes overlap: no separating axis among their faces' normals and the cross
// products of their edges.
bool BoxesOverlap(const btVector3& extentA, const btTransform& a, const btVector3& extentB, const btTransform& b) {
    const btMatrix3x3& ra = a.getBasis();
    const btMatrix3x3& rb = b.getBasis();
    // A box whose centre lies within the other shares that point with it: most pairs that a trigger holds,
    // which lie one within the other, need no axis tested.
    const btVector3 d = b.getOrigin() - a.getOrigin();
    const btScalar t[3] = {d.dot(ra.getColumn(0)), d.dot(ra.getColumn(1)), d.dot(ra.getColumn(2))};
    if (std::fabs(t[0]) <= extentA[0] && std::fabs(t[1]) <= extentA[1] && std::fabs(t[2]) <= extentA[2])
        return true;
    if (std::fabs(d.dot(rb.getColumn(0))) <= extentB[0] && std::fabs(d.dot(rb.getColumn(1))) <= extentB[1] &&
        std::fabs(d.dot(rb.getColumn(2))) <= extentB[2])
        return true;
    // B's axes in A's frame.
    btScalar r[3][3];
    btScalar abs[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
            abs[i][j] = std::fabs(r[i][j]) + 1e-6F;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const btScalar reach = extentA[i] + extentB[0] * abs[i][0] + extentB[1] * abs[i][1] + extentB[2] * abs[i][2];
        if (std::fabs(t[i]) > reach)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar reach = extentA[0] * abs[0][j] + extentA[1] * abs[1][j] + extentA[2] * abs[2][j] + extentB[j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > reach)
            return false;
    }
    // The other two axes of each, by table: a remainder at each of the nine tests costs more than the test.
    constexpr int kNext[3] = {1, 2, 0};
    constexpr int kLast[3] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        const int i1 = kNext[i];
        const int i2 = kLast[i];
        for (int j = 0; j < 3; ++j) {
            const int j1 = kNext[j];
            const int j2 = kLast[j];
            const btScalar reach = extentA[i1] * abs[i2][j] + extentA[i2] * abs[i1][j] +
                                   extentB[j1] * abs[i][j2] + extentB[j2] * abs[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reach)
                return false;
        }
    }
    return true;
}

bool BallMeetsBox(const btVector3& centre, btScalar radius, const btVector3& extent, const btTransform& box) {
    const btVector3 local = box.invXform(centre);
    btVector3 nearest = local;
    nearest.setMax(-extent);
    nearest.setMin(extent);
    return (local - nearest).length2() <= radius * radius;
}

// A capsule's segment in the world: from one cap's centre along to the other's.
struct Segment {
    btVector3 from;
    btVector3 along;
    btScalar length2;
};

Segment SegmentOf(const btCapsuleShape& capsule, const btTransform& at) {
    const int up = capsule.getUpAxis();
    btVector3 half(0, 0, 0);
    half[up] = capsule.getHalfHeight();
    const btVector3 from = at * -half;
    const btVector3 along = at * half - from;
    return {from, along, along.length2()};
}

// How far a point lies from the segment, and what a test of that distance against a point of the box or the
// box's ball can round off: a ten-thousandth of the capsule's and the places' sizes, and a millimetre.
struct Reach {
    btScalar distance;
    btScalar slack;
};

Reach ReachOf(const btVector3& centre, const Segment& segment, const btCapsuleShape& capsule) {
    const btScalar s =
        segment.length2 > 0
            ? std::clamp((centre - segment.from).dot(segment.along) / segment.length2, btScalar(0), btScalar(1))
            : 0;
    const btScalar slack =
        1e-4F * (capsule.getRadius() + centre.length() + segment.from.length() + segment.along.length()) + 1e-3F;
    return {(centre - (segment.from + segment.along * s)).length(), slack};
}

// Whether a box lies wholly inside a capsule: every corner within the radius of the capsule's segment. A
// map's bounds are often one large capsule about every body in play, whose overlaps are asked each step.
bool BoxInsideCapsule(const btVector3& extent, const btTransform& box, const btCapsuleShape& capsule,
                      const btTransform& at) {
    const Segment segment = SegmentOf(capsule, at);
    const btVector3& from = segment.from;
    const btVector3& along = segment.along;
    const btScalar length2 = segment.length2;
    const btScalar radius2 = capsule.getRadius() * capsule.getRadius();
    // A box whose ball lies within the capsule, by more than the corners' test can round off, has every
    // corner within it: an aircraft well inside a map's bounds needs one test rather than eight.
    const Reach reach = ReachOf(box.getOrigin(), segment, capsule);
    if (reach.distance + extent.length() + reach.slack < capsule.getRadius())
        return true;
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 local((corner & 1) ? extent.x() : -extent.x(), (corner & 2) ? extent.y() : -extent.y(),
                              (corner & 4) ? extent.z() : -extent.z());
        const btVector3 point = box * local;
        const btScalar t = length2 > 0 ? std::clamp((point - from).dot(along) / length2, btScalar(0), btScalar(1)) : 0;
        if ((point - (from + along * t)).length2() > radius2)
            return false;
    }
    return true;
}

// Whether a box lies wholly outside a capsule: its ball clear of the capsule, by more than the closest-points
// search and the ball's test can round off. A map's round bounds are met in the corners of their box by what
// flies beyond them, each part of which the search would find apart at thousands of instructions.
bool BoxOutsideCapsule(const btVector3& extent, const btTransform& box, const btCapsuleShape& capsule,
                       const btTransform& at) {
    const Reach reach = ReachOf(box.getOrigin(), SegmentOf(capsule, at), capsule);
    return reach.distance - extent.length() - reach.slack > capsule.getRadius();
}

class Closest final : public btDiscreteCollisionDetectorInterface::Result {
public:
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0)
            met = true;
    }
    bool met = false;
};

// Whether two convex leaves overlap, as Bullet's own tests of the pair would find them touching: the
// boxes and balls exactly, other shapes by the distance of their closest points.
bool LeavesOverlap(const btCollisionShape& a, const btTransform& at, const btCollisionShape& b, const btTransform& bt) {
    const int ka = a.getShapeType();
    const int kb = b.getShapeType();
    if (ka == BOX_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
        return BoxesOverlap(static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), at,
                            static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin(), bt);
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar reach = static_cast<const btSphereShape&>(a).getRadius() +
                               static_cast<const btSphereShape&>(b).getRadius();
        return (at.getOrigin() - bt.getOrigin()).length2() <= reach * reach;
    }
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
        return BallMeetsBox(at.getOrigin(), static_cast<const btSphereShape&>(a).getRadius(),
                            static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin(), bt);
    if (ka == BOX_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE)
        return BallMeetsBox(bt.getOrigin(), static_cast<const btSphereShape&>(b).getRadius(),
                            static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), at);
    if ((ka == BOX_SHAPE_PROXYTYPE && kb == CAPSULE_SHAPE_PROXYTYPE) ||
        (ka == CAPSULE_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)) {
        const bool boxFirst = ka == BOX_SHAPE_PROXYTYPE;
        const btVector3& extent = static_cast<const btBoxShape&>(boxFirst ? a : b).getHalfExtentsWithMargin();
        const btTransform& box = boxFirst ? at : bt;
        const auto& capsule = static_cast<const btCapsuleShape&>(boxFirst ? b : a);
        const btTransform& pose = boxFirst ? bt : at;
        if (BoxInsideCapsule(extent, box, capsule, pose))
            return true;
        if (BoxOutsideCapsule(extent, box, capsule, pose))
            return false;
    }
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector detector(static_cast<const btConvexShape*>(&a), static_cast<const btConvexShape*>(&b), &simplex,
                               &depth);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = at;
    input.m_transformB = bt;
    Closest result;
    detector.getClosestPoints(input, result, nullptr);
    return result.met;
}

bool BoxOrBall(const btCollisionShape& shape) {
    return shape.getShapeType() == BOX_SHAPE_PROXYTYPE || shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

// What a box or capsule leaf placed at `pose` tells of a body's box as a whole.
enum class Hold {
    // The body's leaves are each to be tested.
    Unknown,
    // The leaf holds the whole box with a centimetre to spare: each box or ball of the body lies within the
    // leaf, and overlaps it as the leaves' own tests find.
    Whole,
    // A capsule leaf lies clear of the whole box with a centimetre to spare: no leaf of the body meets it.
    Apart,
};

// The body's box is made once a step: by the broadphase's update of a body that moves, else for the first of
// the triggers about it that asks.
Hold HoldsBody(const btCollisionShape& leaf, const btTransform& pose, const btCollisionObject& body,
               const BodyEntry& entry, uint64_t step) {
    const int kind = leaf.getShapeType();
    if (kind != BOX_SHAPE_PROXYTYPE && kind != CAPSULE_SHAPE_PROXYTYPE)
        return Hold::Unknown;
    if (entry.boxIn != step) {
        body.getCollisionShape()->getAabb(body.getWorldTransform(), entry.boxMin, entry.boxMax);
        entry.boxIn = step;
    }
    const btVector3& min = entry.boxMin;
    const btVector3& max = entry.boxMax;
    // A map's bounds are often a capsule about the whole play: one test of the body's box for all its leaves.
    if (kind == CAPSULE_SHAPE_PROXYTYPE) {
        const btVector3 extent = (max - min) * 0.5F + btVector3(0.01F, 0.01F, 0.01F);
        const btTransform box(btMatrix3x3::getIdentity(), (min + max) * 0.5F);
        const auto& capsule = static_cast<const btCapsuleShape&>(leaf);
        if (BoxInsideCapsule(extent, box, capsule, pose))
            return Hold::Whole;
        return BoxOutsideCapsule(extent, box, capsule, pose) ? Hold::Apart : Hold::Unknown;
    }
    const btVector3 centre = pose.invXform((min + max) * 0.5F);
    const btVector3 half = (max - min) * 0.5F;
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 room =
        static_cast<const btBoxShape&>(leaf).getHalfExtentsWithMargin() - btVector3(0.01F, 0.01F, 0.01F);
    for (int k = 0; k < 3; ++k) {
        const btScalar reach = half.x() * std::fabs(basis[0][k]) + half.y() * std::fabs(basis[1][k]) +
                               half.z() * std::fabs(basis[2][k]);
        if (std::fabs(centre[k]) + reach > room[k])
            return Hold::Unknown;
    }
    return Hold::Whole;
}

// A pair with a trigger in it, between two bodies of convex leaves, is told by the overlap of its leaves;
// every other pair goes Bullet's own way.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const BodyEntry* x = EntryOf(a);
    const BodyEntry* y = EntryOf(b);
    if (x == nullptr || y == nullptr || !(x->trigger || y->trigger) || !a->getCollisionShape()->isCompound() ||
        !b->getCollisionShape()->isCompound()) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // A pair that went Bullet's way before its body became a trigger keeps no points of then.
    if (pair.m_algorithm != nullptr) {
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
    if (!dispatcher.needsCollision(a, b))
        return;
    const auto& first = *static_cast<const btCompoundShape*>(a->getCollisionShape());
    const auto& second = *static_cast<const btCompoundShape*>(b->getCollisionShape());
    auto& worldDispatcher = static_cast<WorldDispatcher&>(dispatcher);
    // A body's leaves are placed once a step, as the first of its pairs needs each: a body in several
    // triggers, or a trigger over several bodies, has its pairs share them.
    const uint64_t step = worldDispatcher.step;
    const auto place = [step](const BodyEntry& entry, const btCollisionObject& object,
                              const btCompoundShape& shape, int i) -> const PlacedLeaf& {
        if (entry.leavesPlacedIn != step) {
            entry.leavesPlaced.assign(static_cast<std::size_t>(shape.getNumChildShapes()), {});
            entry.leavesPlacedIn = step;
        }
        PlacedLeaf& leaf = entry.leavesPlaced[static_cast<std::size_t>(i)];
        if (!leaf.known) {
            leaf.pose = object.getWorldTransform() * shape.getChildTransform(i);
            shape.getChildShape(i)->getAabb(leaf.pose, leaf.min, leaf.max);
            leaf.known = true;
        }
        return leaf;
    };
    // A lone leaf that holds the whole of a body of several (a zone about a tank) holds each of its boxes and
    // balls: they are neither placed nor tested one by one. Whether it does is asked once, when first needed.
    const bool firstHolds = first.getNumChildShapes() == 1 && second.getNumChildShapes() > 1;
    const bool secondHolds = second.getNumChildShapes() == 1 && first.getNumChildShapes() > 1;
    // Both bodies' kept layers stand at one count: no script runs within a pair.
    const uint64_t layersNow = LayerClock::Now();
    const std::vector<int>& layersA = LeafLayers(*x, first, layersNow);
    const std::vector<int>& layersB = LeafLayers(*y, second, layersNow);
    bool asked = false;
    Hold holds = Hold::Unknown;
    for (int i = 0; i < first.getNumChildShapes(); ++i) {
        const btCollisionShape& leafA = *first.getChildShape(i);
        for (int j = 0; j < second.getNumChildShapes(); ++j) {
            const btCollisionShape& leafB = *second.getChildShape(j);
            if (!LeafLayersMeet(*x->worlds, layersA[static_cast<std::size_t>(i)],
                                layersB[static_cast<std::size_t>(j)]))
                continue;
            if (!asked && (firstHolds || secondHolds)) {
                holds = firstHolds ? HoldsBody(leafA, place(*x, *a, first, i).pose, *b, *y, step)
                                   : HoldsBody(leafB, place(*y, *b, second, j).pose, *a, *x, step);
                asked = true;
                if (holds == Hold::Apart)
                    return;
            }
            if (holds == Hold::Whole && BoxOrBall(firstHolds ? leafB : leafA)) {
                worldDispatcher.AddTriggerTouch({x, y, i, j});
                continue;
            }
            const PlacedLeaf& placedA = place(*x, *a, first, i);
            const PlacedLeaf& placedB = place(*y, *b, second, j);
            if (TestAabbAgainstAabb2(placedA.min, placedA.max, placedB.min, placedB.max) &&
                LeavesOverlap(leafA, placedA.pose, leafB, placedB.pose))
                worldDispatcher.AddTriggerTouch({x, y, i, j});
        }
    }
}

// The collider as its own kind, or null: the kind it tells, without a look at its type at every sync.
template <class Kind>
const Kind* As(const Collider* collider) {
    return collider->shape() == Kind::kShape ? static_cast<const Kind*>(collider) : nullptr;
}

// Equal to the bit, so that a signed zero or a value that is not a number counts as a change, as the key's
// comparison counts it.
bool BitEqual(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool BitEqual(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

Vector3 CenterOf(const Collider& collider) {
    if (const auto* box = As<BoxCollider>(&collider))
        return box->center();
    if (const auto* sphere = As<SphereCollider>(&collider))
        return sphere->center();
    if (const auto* capsule = As<CapsuleCollider>(&collider))
        return capsule->center();
    return Vector3::zero();
}

Placement Place(const Collider& collider, const Transform& body, Vector3 centerOfMass) {
    Placement placement;
    placement.scale = collider.transform()->lossyScale();
    Vector3 centre = CenterOf(collider);
    for (const Transform* t = collider.transform(); t != &body && t != nullptr; t = t->parent()) {
        centre = t->localRotation() * Vector3::Scale(centre, t->localScale()) + t->localPosition();
        placement.rotation = t->localRotation() * placement.rotation;
    }
    placement.centre = Vector3::Scale(centre - centerOfMass, body.lossyScale());
    return placement;
}

// What a collider's shape is made from, in world units, whose change rebuilds its body's shape; and where
// it lies in the body, whose change moves its leaf within the shape.
void AddKey(std::vector<float>& key, std::vector<float>& places, const Collider& collider,
            const Placement& at) {
    const auto add = [&key](auto... values) { (key.push_back(values), ...); };
    add(at.scale.x, at.scale.y, at.scale.z);
    for (const float value :
         {at.centre.x, at.centre.y, at.centre.z, at.rotation.x, at.rotation.y, at.rotation.z, at.rotation.w})
        places.push_back(value);
    if (const auto* box = As<BoxCollider>(&collider)) {
        const Vector3 size = box->size();
        add(0.0F, size.x, size.y, size.z);
    } else if (const auto* sphere = As<SphereCollider>(&collider)) {
        add(1.0F, sphere->radius());
    } else if (const auto* capsule = As<CapsuleCollider>(&collider)) {
        add(2.0F, capsule->radius(), capsule->height(), static_cast<float>(capsule->direction()));
    } else if (const auto* mesh = As<MeshCollider>(&collider)) {
        key.push_back(3);
        key.push_back(static_cast<float>(mesh->version()));
    }
}

// A convex collider's shape about its own centre.
std::unique_ptr<btCollisionShape> ConvexShape(const Collider& collider, Vector3 scale) {
    if (const auto* box = As<BoxCollider>(&collider))
        return std::make_unique<btBoxShape>(ToBullet(Abs(Vector3::Scale(box->size(), scale)) * 0.5F));
    if (const auto* sphere = As<SphereCollider>(&collider))
        return std::make_unique<btSphereShape>(std::max(sphere->worldRadius(), 1e-4F));
    const auto& capsule = static_cast<const CapsuleCollider&>(collider);
    const float radius = std::max(capsule.worldRadius(), 1e-4F);
    const int axis = std::clamp(capsule.direction(), 0, 2);
    const float axisScale = std::fabs(axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z);
    const float cylinder = std::max(capsule.height() * axisScale - 2 * radius, 0.0F);
    if (axis == 0)
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 1)
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
}

}  // namespace

// Built once for all the bodies of the same triangles: only read after.
struct KeptMesh {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    btVector3 boxMin;
    btVector3 boxMax;
    std::unique_ptr<btOptimizedBvh> tree;
    std::unique_ptr<btTriangleInfoMap> edges;
};

namespace {

// Every client of a process builds a body of each of the map's ground meshes, whose tree and edge table
// are the dearest part of its entry into a battle: they are kept while a body holds them.
struct MeshStore {
    std::mutex mutex;
    std::vector<std::weak_ptr<const KeptMesh>> meshes;
};

MeshStore& KeptMeshes() {
    static MeshStore kept;
    return kept;
}

bool SameTriangles(const KeptMesh& a, const KeptMesh& b) {
    return a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
           std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(btVector3)) == 0;
}

// The tree and the edges of a kept mesh are what Bullet's own build makes of the same triangles, so a body
// that shares them meets what one built for itself would.
void BuildMesh(BodyEntry& entry, const MeshCollider& mesh, Vector3 scale, Vector3 centerOfMass) {
    auto made = std::make_shared<KeptMesh>();
    for (Vector3 v : mesh.vertices())
        made->vertices.push_back(ToBullet(Vector3::Scale(v - centerOfMass, scale)));
    const auto& triangles = mesh.triangles();
    const int count = static_cast<int>(mesh.vertices().size());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (std::all_of(triangles.begin() + static_cast<long>(i),
                        triangles.begin() + static_cast<long>(i) + 3,
                        [count](int32_t index) { return index >= 0 && index < count; }))
            made->indices.insert(made->indices.end(), triangles.begin() + static_cast<long>(i),
                                 triangles.begin() + static_cast<long>(i) + 3);
    }
    if (made->indices.empty()) {
        entry.shape = std::make_unique<btEmptyShape>();
        return;
    }
    MeshStore& store = KeptMeshes();
    const std::lock_guard lock(store.mutex);
    std::erase_if(store.meshes, [](const std::weak_ptr<const KeptMesh>& kept) { return kept.expired(); });
    std::shared_ptr<const KeptMesh> kept;
    for (const auto& known : store.meshes) {
        if (auto found = known.lock(); found != nullptr && SameTriangles(*found, *made)) {
            kept = std::move(found);
            break;
        }
    }
    const KeptMesh& source = kept != nullptr ? *kept : *made;
    // Bullet reads the triangles through pointers it could write through; nothing here writes them.
    entry.mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(source.indices.size() / 3), const_cast<int*>(source.indices.data()),
        3 * static_cast<int>(sizeof(int)), static_cast<int>(source.vertices.size()),
        const_cast<btScalar*>(&source.vertices[0][0]), static_cast<int>(sizeof(btVector3)));
    if (kept != nullptr)
        entry.mesh->setPremadeAabb(kept->boxMin, kept->boxMax);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(entry.mesh.get(), true, false);
    if (kept == nullptr) {
        made->boxMin = shape->getLocalAabbMin();
        made->boxMax = shape->getLocalAabbMax();
        made->tree = std::make_unique<btOptimizedBvh>();
        made->tree->build(entry.mesh.get(), true, made->boxMin, made->boxMax);
        shape->setOptimizedBvh(made->tree.get());
        made->edges = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(shape.get(), made->edges.get());
        store.meshes.push_back(made);
        kept = std::move(made);
    } else {
        shape->setOptimizedBvh(kept->tree.get());
        shape->setTriangleInfoMap(kept->edges.get());
    }
    entry.keptMesh = std::move(kept);
    entry.shape = std::move(shape);
}

// What slides across a mesh meets the edges between its triangles as if they were steps, and bounces off
// them: a contact on the mesh takes the normal of the face the edge joins instead.
bool SmoothMeshEdges(btManifoldPoint& point, const btCollisionObjectWrapper* other, int, int,
                     const btCollisionObjectWrapper* mesh, int meshPart, int meshTriangle) {
    btAdjustInternalEdgeContacts(point, mesh, other, meshPart, meshTriangle);
    return true;
}

// The body's shape about its origin (the object's origin moved to the centre of mass): a mesh alone, or
// a compound of the colliders' shapes, each leaf telling which collider it is.
void BuildShape(BodyEntry& entry, const std::vector<Placement>& placements, Vector3 centerOfMass) {
    entry.ccdSized = false;
    entry.shape.reset();
    entry.children.clear();
    entry.mesh.reset();
    entry.keptMesh.reset();
    if (const auto* mesh = As<MeshCollider>(entry.colliders.front())) {
        BuildMesh(entry, *mesh, placements.front().scale, centerOfMass);
        entry.shape->setUserPointer(&entry);
        entry.shape->setUserIndex(0);
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(entry.colliders.size()));
    for (size_t i = 0; i < entry.colliders.size(); ++i) {
        const Placement& at = placements[i];
        entry.children.push_back(ConvexShape(*entry.colliders[i], at.scale));
        btCollisionShape& child = *entry.children.back();
        child.setUserPointer(&entry);
        child.setUserIndex(static_cast<int>(i));
        compound->addChildShape(btTransform(ToBullet(at.rotation), ToBullet(at.centre)), &child);
    }
    entry.shape = std::move(compound);
}

void Leave(PhysicsWorlds::Impl& impl, BodyEntry& entry) {
    if (entry.scene < 0)
        return;
    if (SceneWorld* world = impl.World(entry.scene)) {
        world->world.removeRigidBody(entry.body.get());
        world->patch.known = false;
        ++world->membership;
    }
    entry.scene = -1;
    ++impl.motions;
}

BodyEntry::Motion MotionOf(const Rigidbody* body) {
    if (body == nullptr)
        return BodyEntry::Motion::Static;
    return body->isKinematic() ? BodyEntry::Motion::Kinematic : BodyEntry::Motion::Dynamic;
}

void SetMass(BodyEntry& entry) {
    btRigidBody& body = *entry.body;
    if (entry.motion != BodyEntry::Motion::Dynamic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.updateInertiaTensor();
        return;
    }
    const float mass = entry.rigidbody->mass();
    btVector3 inertia(0, 0, 0);
    const Vector3 set = entry.rigidbody->inertiaTensor();
    if (set.sqrMagnitude() > 0)
        inertia = ToBullet(set);
    else
        entry.shape->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
}

void Enter(PhysicsWorlds::Impl& impl, BodyEntry& entry, int scene) {
    SceneWorld* world = impl.World(scene);
    if (world == nullptr) {
        impl.worlds.push_back(std::make_unique<SceneWorld>(scene, impl.filter.get()));
        world = impl.worlds.back().get();
    }
    btRigidBody& body = *entry.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (entry.motion == BodyEntry::Motion::Static)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (entry.motion == BodyEntry::Motion::Kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (entry.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (entry.keptMesh)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    else
        flags &= ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    body.setCollisionFlags(flags);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    SetMass(entry);
    world->world.addRigidBody(&body);
    ++world->joined;
    ++world->membership;
    if (entry.motion == BodyEntry::Motion::Dynamic) {
        // About the speeds at which a body's kinetic energy per mass falls below 0.005.
        body.setSleepingThresholds(0.1F, 0.1F);
        body.setDeactivationTime(0);
        body.forceActivationState(ACTIVE_TAG);
    } else {
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    entry.scene = scene;
    ++impl.motions;
}

bool Active(const Collider& collider) {
    const GameObject* object = collider.gameObject();
    const Scene* scene = object != nullptr ? object->scene() : nullptr;
    return object != nullptr && collider.enabled() && object->activeInHierarchy() && scene != nullptr &&
           scene->isLoaded();
}

// One by one: a body holds a few colliders, fewer than a call to compare memory costs at every sync.
bool SameColliders(const std::vector<Collider*>& a, const std::vector<Collider*>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Whether each gathered collider's shape stands at the version the body was built with.
inline bool SameShapeVersions(const BodyEntry& entry) {
    for (size_t i = 0; i < entry.gathering.size(); ++i) {
        if (entry.gathering[i]->shapeVersion() != entry.shapeVersions[i])
            return false;
    }
    return true;
}

// Whether no transform from a gathered collider up to the body's own has changed since the body's poses
// were kept. Most bodies' colliders sit still on them.
inline bool CollidersPosesKept(const BodyEntry& entry) {
    for (const Collider* collider : entry.gathering)
        for (const Transform* t = collider->transform(); t != entry.transform && t != nullptr; t = t->parent())
            if (t->changedAt() > entry.keyPosesAt)
                return false;
    return true;
}

// Both of the above in one pass over the colliders.
inline bool CollidersStill(const BodyEntry& entry) {
    for (size_t i = 0; i < entry.gathering.size(); ++i) {
        const Collider* collider = entry.gathering[i];
        if (collider->shapeVersion() != entry.shapeVersions[i])
            return false;
        for (const Transform* t = collider->transform(); t != entry.transform && t != nullptr;
             t = t->parent())
            if (t->changedAt() > entry.keyPosesAt)
                return false;
    }
    return true;
}

// What a body's look finds since its last sync: nothing a sync reads changed; or only a transform from the
// body's own up to the root was stamped, its colliders still within it at the same versions, with the same
// motion and centre of mass (a moving body's usual change, which the sync then need not ask again); or more.
enum class Look { Still, Moved, Changed };

// Still: the same colliders at the same versions, the same motion and centre of mass, and no transform from
// its colliders up to the root stamped since (a parent changed stamps its child). So it is with most bodies
// at most syncs, whose look is kept apart from the full sync's set-up. An object changes its scene only as it
// or a parent of it is adopted, which stamps the adopted one's transform: the same scene needs no look of its
// own.
inline Look LookSince(const BodyEntry& entry, BodyEntry::Motion motion, bool follows) {
    if (!entry.inputsKnown || motion != entry.motion || !entry.gatheringIsColliders)
        return Look::Changed;
    const Transform& transform = *entry.transform;
    const Vector3 centerOfMass =
        entry.rigidbody != nullptr && !follows ? entry.rigidbody->centerOfMass() : Vector3::zero();
    if (!BitEqual(centerOfMass, entry.keyCenterOfMass))
        return Look::Changed;
    if (!CollidersStill(entry))
        return Look::Changed;
    return transform.ChangedSince(entry.keyPosesAt) ? Look::Moved : Look::Still;
}

// What BodyEntry::fixedKept holds, asked as a sync or a gathering changes its parts.
inline bool FixedKept(const BodyEntry& entry) {
    return entry.inputsKnown && entry.motion == BodyEntry::Motion::Static && entry.gatheringIsColliders &&
           BitEqual(Vector3::zero(), entry.keyCenterOfMass);
}

// LookSince for a collider with no Rigidbody, a fixed body of its own (most of a world's): its one collider
// sits on the body's transform, its motion is fixed and it takes no centre of mass.
inline Look FixedLookSince(const BodyEntry& entry) {
    if (!entry.fixedKept)
        return Look::Changed;
    if (entry.gathering.front()->shapeVersion() != entry.shapeVersions.front())
        return Look::Changed;
    return entry.transform->ChangedSince(entry.keyPosesAt) ? Look::Moved : Look::Still;
}

// Brings a body up to date with the colliders gathered for it: its shape is built again only when a
// collider came, went or changed its shape or its place in the body. A body that follows another's
// Rigidbody takes no centre of mass. A body whose look found it only moved (`collidersStill`) has its
// colliders' versions, their poses within it and its centre of mass as they were kept.
[[gnu::noinline]] void SyncChanged(PhysicsWorlds::Impl& impl, BodyEntry& entry, BodyEntry::Motion motion,
                                   bool follows, bool stepNext, bool collidersStill) {
    const Transform& transform = *entry.transform;
    const Vector3 centerOfMass = collidersStill ? entry.keyCenterOfMass
                                 : entry.rigidbody != nullptr && !follows ? entry.rigidbody->centerOfMass()
                                                                          : Vector3::zero();
    const uint64_t now = Transform::PoseClockNow();
    const int scene = transform.gameObject()->scene()->handle();
    const bool sameColliders = collidersStill || (entry.inputsKnown && entry.gatheringIsColliders);
    const Vector3 scale = transform.lossyScale();
    const bool kept = collidersStill || (sameColliders && CollidersPosesKept(entry));
    // A collider's place in the body, and its scale with the body's, come from these alone.
    std::vector<float>& poses = kept ? entry.keyPoses : impl.poses;
    if (!kept) {
        poses.clear();
        for (const Collider* collider : entry.gathering) {
            const auto add = [&poses](auto... values) { (poses.push_back(values), ...); };
            int levels = 0;
            for (const Transform* t = collider->transform(); t != &transform && t != nullptr; t = t->parent()) {
                const Vector3 p = t->localPosition();
                const Quaternion r = t->localRotation();
                const Vector3 k = t->localScale();
                add(p.x, p.y, p.z, r.x, r.y, r.z, r.w, k.x, k.y, k.z);
                ++levels;
            }
            poses.push_back(static_cast<float>(levels));
        }
    }
    const bool samePoses = kept || BitEqual(poses, entry.keyPoses);
    if (sameColliders && samePoses)
        entry.keyPosesAt = now;
    const bool unchanged = sameColliders && BitEqual(scale, entry.keyScale) &&
                           (collidersStill ||
                            (BitEqual(centerOfMass, entry.keyCenterOfMass) && SameShapeVersions(entry))) &&
                           samePoses;
    std::vector<Placement>& placements = impl.placements;
    std::vector<float>& key = impl.key;
    std::vector<float>& places = impl.places;
    if (!unchanged) {
        placements.clear();
        key.assign({centerOfMass.x, centerOfMass.y, centerOfMass.z});
        places.clear();
        for (const Collider* collider : entry.gathering) {
            placements.push_back(Place(*collider, transform, centerOfMass));
            AddKey(key, places, *collider, placements.back());
        }
    }
    // A collider that only moves within its body (a tank's body swaying on its suspension) moves its leaf:
    // the body keeps its place in the world and its contacts, which a shape built anew would drop.
    // An unchanged body built no key this time: `key` and `places` are then an earlier body's.
    const bool formKept = !unchanged && key == entry.shapeKey && entry.gatheringIsColliders;
    const bool placesKept = !unchanged && places == entry.shapePlaces;
    const bool relocate =
        !unchanged && formKept && !placesKept && entry.shape != nullptr && entry.shape->isCompound();
    const bool reshape = !unchanged && !relocate && !(formKept && placesKept);
    entry.inputsKnown = true;
    if (!unchanged) {
        entry.shapeVersions.clear();
        for (const Collider* collider : entry.gathering)
            entry.shapeVersions.push_back(collider->shapeVersion());
        if (!kept)
            entry.keyPoses = poses;
        entry.keyPosesAt = now;
        entry.keyScale = scale;
        entry.keyCenterOfMass = centerOfMass;
    }
    if (relocate) {
        auto& compound = static_cast<btCompoundShape&>(*entry.shape);
        for (std::size_t i = 0; i < placements.size(); ++i)
            compound.updateChildTransform(
                static_cast<int>(i),
                btTransform(ToBullet(placements[i].rotation), ToBullet(placements[i].centre)), false);
        compound.recalculateLocalAabb();
        entry.ccdSized = false;
        entry.shapePlaces = places;
        if (entry.scene >= 0 && entry.motion == BodyEntry::Motion::Dynamic) {
            SetMass(entry);
            entry.body->activate(true);
        }
    }
    const bool rejoin = reshape || motion != entry.motion || entry.scene != scene;
    if (rejoin) {
        Leave(impl, entry);
        if (reshape) {
            // The gathering stays as it is: the next sync may find the same colliders without a look.
            entry.colliders = entry.gathering;
            entry.gatheringIsColliders = true;
            entry.layersAt = 0;
            entry.leafLayersAt = 0;
            BuildShape(entry, placements, centerOfMass);
            entry.shapeKey = key;
            entry.shapePlaces = places;
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, entry.shape.get());
            entry.body = std::make_unique<btRigidBody>(info);
            entry.body->setUserPointer(&entry);
            entry.lastRotation = Quaternion(0, 0, 0, 0);
        }
        entry.motion = motion;
    }
    const Vector3 position = transform.position();
    const Quaternion rotation = transform.rotation();
    const bool moved = position != entry.lastPosition || rotation != entry.lastRotation;
    if (rejoin || moved) {
        entry.massOffset = transform.TransformVector(centerOfMass);
        // Only a dynamic body's pull reads it, and a body that turns dynamic rejoins.
        if (entry.motion == BodyEntry::Motion::Dynamic)
            entry.bodyMassOffset = Quaternion::Inverse(rotation) * entry.massOffset;
    }
    if (moved) {
        entry.lastPosition = position;
        entry.lastRotation = rotation;
        const btTransform pose(ToBullet(rotation), ToBullet(position + entry.massOffset));
        if (entry.motion == BodyEntry::Motion::Dynamic)
            entry.body->activate(true);
        entry.body->setWorldTransform(pose);
        entry.body->setInterpolationWorldTransform(pose);
    }
    // A body joins at its pose, so the broadphase tree is built from where the bodies stand.
    if (rejoin) {
        Enter(impl, entry, scene);
    } else if (SceneWorld* world =
                   (moved || relocate) && (!stepNext || entry.motion == BodyEntry::Motion::Static)
                       ? impl.World(entry.scene)
                       : nullptr) {
        // A step brings the box of every body that is not fixed up to date as it begins.
        world->world.updateSingleAabb(entry.body.get());
    }
    entry.fixedKept = FixedKept(entry);
}

// Every sync leaves the body as its inputs stood at its count of the pose clock: while they stand, its shape,
// scale and pose are the same, and so is all the rest of what a sync reads.
inline void Sync(PhysicsWorlds::Impl& impl, BodyEntry& entry, BodyEntry::Motion motion, bool follows, bool stepNext) {
    const Look look = LookSince(entry, motion, follows);
    if (look == Look::Still) {
        entry.keyPosesAt = Transform::PoseClockNow();
        return;
    }
    SyncChanged(impl, entry, motion, follows, stepNext, look == Look::Moved);
}

// Gathers the active colliders into bodies, in the order they were made, and brings each body up to
// date; a body left with no collider goes. Nothing is allocated while the bodies stay as they are.
void Gather(PhysicsWorlds& worlds, PhysicsWorlds::Impl& impl, bool stepNext) {
    const uint64_t sync = ++impl.syncs;
    std::vector<BodyEntry*>& gathered = impl.gathered;
    // Triggers and meshes are bodies of their own; every other collider joins its Rigidbody's.
    std::vector<PhysicsWorlds::Impl::Found>& found = impl.found;
    std::vector<PhysicsWorlds::Impl::Found>& finding = impl.finding;
    const std::uint64_t hierarchyNow = HierarchyClock::Now();
    const std::uint64_t activityNow = ActivityClock::Now();
    const bool hierarchyKept = impl.foundAt == hierarchyNow;
    const bool foundAgain = hierarchyKept && impl.gatheringKept && impl.foundActivityAt == activityNow;
    // Otherwise the bodies the last sync gathered are gathered again, with the same colliders in the same
    // order: they are every body there is, as that sync let the others go.
    if (!foundAgain) {
        gathered.clear();
        finding.clear();
        for (Collider* collider : impl.colliders) {
            if (!Active(*collider))
                continue;
            const std::size_t at = finding.size();
            const bool same = at < found.size() && found[at].collider == collider;
            Rigidbody* rigidbody = same && hierarchyKept ? found[at].rigidbody : collider->attachedRigidbody();
            const bool alone =
                rigidbody == nullptr || collider->isTrigger() || As<MeshCollider>(collider) != nullptr;
            const Component* key = alone ? static_cast<const Component*>(collider) : rigidbody;
            // Every body the last sync found is still there: only a sync lets one go.
            BodyEntry* entry = same && found[at].key == key ? found[at].entry : nullptr;
            if (entry == nullptr) {
                BodyEntry*& known = impl.byKey[key];
                if (known == nullptr) {
                    impl.entries.push_back(std::make_unique<BodyEntry>());
                    known = impl.entries.back().get();
                    known->key = key;
                    known->worlds = &worlds;
                }
                entry = known;
            }
            finding.push_back({collider, key, entry, rigidbody});
            if (entry->gatheredIn != sync) {
                entry->gatheredIn = sync;
                entry->gathering.clear();
                entry->rigidbody = rigidbody;
                entry->transform = alone ? collider->transform() : rigidbody->transform();
                entry->trigger = collider->isTrigger();
                gathered.push_back(entry);
            }
            entry->gathering.push_back(collider);
        }
    }
    // A lone collider under a Rigidbody follows it; it is the body itself only when it sits on the
    // Rigidbody's own object and no collider there has made the body yet.
    if (!foundAgain) {
        std::vector<const Rigidbody*>& bodied = impl.bodied;
        bodied.clear();
        for (const BodyEntry* entry : gathered) {
            if (entry->key == entry->rigidbody)
                bodied.push_back(entry->rigidbody);
        }
        for (BodyEntry* entry : gathered) {
            entry->gatheringIsColliders = SameColliders(entry->gathering, entry->colliders);
            entry->fixedKept = FixedKept(*entry);
            entry->gatheredAs = BodyEntry::Gathered::Own;
            if (As<MeshCollider>(entry->gathering.front()) != nullptr) {
                entry->gatheredAs = BodyEntry::Gathered::Mesh;
            } else if (entry->rigidbody != nullptr && entry->key != entry->rigidbody) {
                if (entry->rigidbody->transform() != entry->transform ||
                    std::find(bodied.begin(), bodied.end(), entry->rigidbody) != bodied.end())
                    entry->gatheredAs = BodyEntry::Gathered::Follows;
                else
                    bodied.push_back(entry->rigidbody);
            }
        }
    }
    for (BodyEntry* entry : gathered) {
        if (entry->rigidbody == nullptr) {
            const Look look = FixedLookSince(*entry);
            if (look == Look::Still)
                entry->keyPosesAt = Transform::PoseClockNow();
            else
                SyncChanged(impl, *entry, BodyEntry::Motion::Static, false, stepNext, look == Look::Moved);
            continue;
        }
        const bool follows = entry->gatheredAs == BodyEntry::Gathered::Follows;
        const BodyEntry::Motion motion = entry->gatheredAs == BodyEntry::Gathered::Mesh
                                             ? BodyEntry::Motion::Static
                                         : follows ? BodyEntry::Motion::Kinematic
                                                   : MotionOf(entry->rigidbody);
        Sync(impl, *entry, motion, follows, stepNext);
    }
    if (foundAgain)
        return;
    std::erase_if(impl.entries, [&](const std::unique_ptr<BodyEntry>& entry) {
        if (entry->gatheredIn == sync)
            return false;
        Leave(impl, *entry);
        impl.byKey.erase(entry->key);
        return true;
    });
    found.swap(finding);
    impl.foundAt = hierarchyNow;
    impl.foundActivityAt = activityNow;
    impl.gatheringKept = true;
}

// Bullet damps by (1 - d) to the power of the step; drag takes drag * step off the speed each step.
float Damping(float drag, float step) {
    const float kept = std::clamp(1 - drag * step, 0.0F, 1.0F);
    return step > 0 ? std::clamp(1 - std::pow(kept, 1 / step), 0.0F, 1.0F) : 0.0F;
}

float Damping(BodyEntry::Damping& last, float drag, float step) {
    if (drag != last.drag || step != last.step) {
        last.drag = drag;
        last.step = step;
        last.value = Damping(drag, step);
    }
    return last.value;
}

// Bullet has no spin limit: the spin is held to it before and after each step.
Vector3 CappedSpin(Vector3 spin, float limit) {
    if (limit == std::numeric_limits<float>::infinity())
        return spin;
    const float speed = spin.magnitude();
    return speed > limit ? spin * (limit / speed) : spin;
}

// The body's state from its component, forces turned into this step's velocity change.
void Push(BodyEntry& entry, float step) {
    Rigidbody& rigidbody = *entry.rigidbody;
    btRigidBody& body = *entry.body;
    if (entry.motion == BodyEntry::Motion::Kinematic) {
        entry.stepVelocity = Vector3::zero();
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    const Rigidbody::SleepRequest request = rigidbody.TakeSleepRequest();
    if (request == Rigidbody::SleepRequest::Wake)
        body.activate(true);
    else if (request == Rigidbody::SleepRequest::Sleep)
        body.setActivationState(ISLAND_SLEEPING);
    Vector3 force;
    Vector3 torque;
    Vector3 velocityChange;
    Vector3 spinChange;
    rigidbody.TakeForces(force, torque, velocityChange, spinChange);
    body.clearForces();
    if (!body.isActive()) {
        entry.stepVelocity = Vector3::zero();
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    // Set only when they change: most bodies keep them for good.
    const btVector3 gravity = rigidbody.useGravity() ? btVector3(0, -9.81F, 0) : btVector3(0, 0, 0);
    if (body.getGravity() != gravity)
        body.setGravity(gravity);
    const float linearDamping = Damping(entry.linearDamping, rigidbody.drag(), step);
    const float angularDamping = Damping(entry.angularDamping, rigidbody.angularDrag(), step);
    if (body.getLinearDamping() != linearDamping || body.getAngularDamping() != angularDamping)
        body.setDamping(linearDamping, angularDamping);
    const Vector3 velocity = rigidbody.velocity() + velocityChange;
    body.setLinearVelocity(ToBullet(velocity));
    // Bullet leaves a frozen body's spin alone once its torques and contacts no longer reach it.
    const btVector3 angularFactor = rigidbody.freezeRotation() ? btVector3(0, 0, 0) : btVector3(1, 1, 1);
    if (body.getAngularFactor() != angularFactor)
        body.setAngularFactor(angularFactor);
    body.setAngularVelocity(
        rigidbody.freezeRotation()
            ? btVector3(0, 0, 0)
            : ToBullet(CappedSpin(rigidbody.angularVelocity() + spinChange, rigidbody.maxAngularVelocity())));
    entry.stepVelocity = velocity;
    body.applyCentralForce(ToBullet(force));
    body.applyTorque(ToBullet(torque));
    if (rigidbody.collisionDetectionMode() != CollisionDetectionMode::Discrete) {
        if (!entry.ccdSized) {
            btVector3 min;
            btVector3 max;
            btTransform origin;
            origin.setIdentity();
            entry.shape->getAabb(origin, min, max);
            entry.ccdSize = (max - min).length();
            entry.ccdSized = true;
        }
        const float size = entry.ccdSize;
        body.setCcdMotionThreshold(size * 0.25F);
        body.setCcdSweptSphereRadius(size * 0.2F);
    } else {
        body.setCcdMotionThreshold(0);
    }
}

void Pull(BodyEntry& entry) {
    Rigidbody& rigidbody = *entry.rigidbody;
    const btRigidBody& body = *entry.body;
    const bool sleeping = !body.isActive();
    const Vector3 spin =
        sleeping || rigidbody.freezeRotation()
            ? Vector3::zero()
            : CappedSpin(FromBullet(body.getAngularVelocity()), rigidbody.maxAngularVelocity());
    rigidbody.SetStepState(sleeping ? Vector3::zero() : FromBullet(body.getLinearVelocity()), spin, sleeping);
    const btTransform& pose = body.getWorldTransform();
    const Quaternion rotation = FromBullet(pose.getRotation());
    Transform& transform = *entry.transform;
    const Vector3 offset = rotation * entry.bodyMassOffset;
    transform.SetPositionAndRotation(FromBullet(pose.getOrigin()) - offset, rotation);
    entry.lastPosition = transform.position();
    entry.lastRotation = transform.rotation();
    entry.massOffset = offset;
}

// The pairs of colliders touching now, in the order the worlds hold them.
// Fills `touching` with what touches after a step. Its pairs are used again, so that a step in which the
// same bodies touch allocates nothing.
void Touching(const PhysicsWorlds::Impl& impl, std::vector<BodyPair>& touching) {
    size_t used = 0;
    // The next pair of the list, its room kept from step to step; a trigger's reports read neither side's
    // velocity, so a trigger's pair leaves them as the room last held them.
    const auto take = [&touching, &used](ObjectId first, ObjectId second, bool trigger) -> BodyPair& {
        if (used == touching.size())
            touching.emplace_back();
        BodyPair& pair = touching[used++];
        pair.first = first;
        pair.second = second;
        pair.trigger = trigger;
        pair.points.clear();
        return pair;
    };
    const auto add = [&take](ObjectId first, ObjectId second, bool trigger, Vector3 firstVelocity,
                             Vector3 secondVelocity) {
        BodyPair& pair = take(first, second, trigger);
        pair.firstVelocity = firstVelocity;
        pair.secondVelocity = secondVelocity;
    };
    for (const auto& world : impl.worlds) {
        const WorldDispatcher& dispatcher = world->dispatcher;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            const BodyEntry* a = EntryOf(manifold->getBody0());
            const BodyEntry* b = EntryOf(manifold->getBody1());
            if (a == nullptr || b == nullptr)
                continue;
            // A pair may be held by more than one manifold; the first one speaks for it.
            const size_t known = used;
            for (int i = 0; i < manifold->getNumContacts(); ++i) {
                const btManifoldPoint& point = manifold->getContactPoint(i);
                const Collider* x = a->PartAt(point.m_index0);
                const Collider* y = b->PartAt(point.m_index1);
                if (x == nullptr || y == nullptr)
                    continue;
                const bool trigger = x->isTrigger() || y->isTrigger();
                // Solid shapes touch while their points are within the contact distance: the solver leaves
                // a body resting or rolling on the ground just clear of it at one step and in it at the
                // next. A trigger holds only what lies within it.
                if (point.getDistance() > (trigger ? 0 : manifold->getContactBreakingThreshold()))
                    continue;
                if (!trigger && a->motion != BodyEntry::Motion::Dynamic &&
                    b->motion != BodyEntry::Motion::Dynamic)
                    continue;
                const bool swap = y->order() < x->order();
                const ObjectId first = swap ? y->Id() : x->Id();
                const ObjectId second = swap ? x->Id() : y->Id();
                const auto same = [&](const BodyPair& t) { return t.first == first && t.second == second; };
                const auto begin = touching.begin();
                if (std::any_of(begin, begin + static_cast<long>(known), same))
                    continue;
                auto it = std::find_if(begin + static_cast<long>(known), begin + static_cast<long>(used), same);
                if (it == begin + static_cast<long>(used)) {
                    add(first, second, trigger, swap ? b->stepVelocity : a->stepVelocity,
                        swap ? a->stepVelocity : b->stepVelocity);
                    it = touching.begin() + static_cast<long>(used) - 1;
                }
                const Vector3 normal = FromBullet(point.m_normalWorldOnB);
                it->points.push_back(
                    {FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5F),
                     swap ? -normal : normal, point.getDistance()});
            }
        }
        for (std::size_t t = 0; t < dispatcher.triggerCount; ++t) {
            const TriggerTouch& touch = dispatcher.triggerTouches[t];
            const Collider* x = touch.a->PartAt(touch.leafA);
            const Collider* y = touch.b->PartAt(touch.leafB);
            if (x == nullptr || y == nullptr)
                continue;
            const bool swap = y->order() < x->order();
            take(swap ? y->Id() : x->Id(), swap ? x->Id() : y->Id(), true);
        }
    }
    touching.resize(used);
}

enum class Phase { Enter, Stay, Exit };

// The scripts on the collider's object that take the calls (`wanted`, a Script::Callback), by id, as
// they stand before any is called: a call may add or destroy scripts. A collision is the body's too: the
// scripts on the object of the collider's Rigidbody, when that is another object (a hull's box on a child of
// the ship), hear it after the collider's own.
class Listeners {
public:
    Listeners(const Collider& self, uint8_t wanted, bool withBody = false) {
        AddFrom(*self.gameObject(), wanted);
        if (!withBody)
            return;
        const Rigidbody* body = self.attachedRigidbody();
        if (body != nullptr && body->gameObject() != self.gameObject())
            AddFrom(*body->gameObject(), wanted);
    }
    bool empty() const { return count_ == 0; }
    template <class Call>
    void Tell(const Call& call) const {
        for (size_t i = 0; i < count_; ++i) {
            auto* script = static_cast<Script*>(ObjectTable::Find(At(i)));
            if (script != nullptr && script->awoken())
                Debug::Guard([&] { call(*script); });
        }
    }

private:
    void AddFrom(const GameObject& object, uint8_t wanted) {
        for (const auto& component : object.Components()) {
            if ((component->scriptCallbacks() & wanted) != 0 && !component->IsDestroyQueued())
                Add(component->Id());
        }
    }
    void Add(ObjectId id) {
        if (count_ < near_.size())
            near_[count_] = id;
        else
            far_.push_back(id);
        ++count_;
    }
    ObjectId At(size_t i) const { return i < near_.size() ? near_[i] : far_[i - near_.size()]; }

    std::array<ObjectId, 8> near_{};
    std::vector<ObjectId> far_;
    size_t count_ = 0;
};

void TellCollision(Collider* self, Collider* other, Vector3 relativeVelocity,
                   const std::vector<BodyPair::Point>* points, bool flip, Phase phase,
                   std::vector<ContactPoint>& spare) {
    const Listeners listeners(*self, Script::kCollisionEvents, true);
    if (listeners.empty())
        return;
    Collision collision;
    collision.collider = other;
    collision.rigidbody = other->attachedRigidbody();
    collision.gameObject = other->gameObject();
    collision.transform = other->transform();
    collision.relativeVelocity = relativeVelocity;
    // The points go into the room the last report left, rather than into memory of their own at every
    // report; a report told from within this one's finds none and makes its own.
    if (points != nullptr) {
        collision.contacts.swap(spare);
        collision.contacts.clear();
        collision.contacts.reserve(points->size());
        for (const BodyPair::Point& p : *points)
            collision.contacts.push_back({p.point, flip ? -p.normal : p.normal, p.separation, self, other});
    }
    listeners.Tell([&collision, phase](Script& script) {
        if (phase == Phase::Enter)
            script.OnCollisionEnter(collision);
        else if (phase == Phase::Stay)
            script.OnCollisionStay(collision);
        else
            script.OnCollisionExit(collision);
    });
    if (points != nullptr)
        spare.swap(collision.contacts);
}

// Whether the collider's object had a script to tell.
bool TellTrigger(Collider* self, ObjectId otherId, Phase phase) {
    auto* other = static_cast<Collider*>(ObjectTable::Find(otherId));
    if (other == nullptr)
        return true;
    const Listeners listeners(*self, Script::kTriggerEvents);
    listeners.Tell([other, phase](Script& script) {
        if (phase == Phase::Enter)
            script.OnTriggerEnter(other);
        else if (phase == Phase::Stay)
            script.OnTriggerStay(other);
        else
            script.OnTriggerExit(other);
    });
    return !listeners.empty();
}

// Whether the collider had no script to tell at the clock's count `now`.
bool KnownUnheard(const std::vector<PhysicsWorlds::Impl::Unheard>& unheard, ObjectId id, std::uint64_t now) {
    if (id.index >= unheard.size())
        return false;
    const PhysicsWorlds::Impl::Unheard& known = unheard[id.index];
    return known.known && known.generation == id.generation && known.at == now;
}

// Tells the collider of a trigger's touch unless it had no script to tell at the same count of the
// hierarchy clock (most colliders that zones hold, step after step).
void TellTrigger(Collider* self, ObjectId selfId, ObjectId otherId, Phase phase,
                 std::vector<PhysicsWorlds::Impl::Unheard>& unheard, std::uint64_t now) {
    if (KnownUnheard(unheard, selfId, now))
        return;
    if (TellTrigger(self, otherId, phase))
        return;
    if (selfId.index >= unheard.size())
        unheard.resize(selfId.index + 1);
    unheard[selfId.index] = {selfId.generation, true, now};
}

// Both sides hear of the pair, as long as both still live: a callback may destroy either. A side that
// is about to go (`leaving`) tells only the other. Whether the pair's sides were both known unheard, so
// that nothing was looked at or told.
bool Report(PhysicsWorlds::Impl& impl, const BodyPair& touch, Phase phase, ObjectId leaving = {}) {
    std::vector<PhysicsWorlds::Impl::Unheard>& unheard = impl.unheard;
    // A zone and a part that both had no script to tell (the map's bounds about an aircraft's boxes) hear
    // nothing, whether or not both still live.
    const std::uint64_t now = touch.trigger ? HierarchyClock::Now() : 0;
    if (touch.trigger && KnownUnheard(unheard, touch.first, now) && KnownUnheard(unheard, touch.second, now))
        return true;
    for (int side = 0; side < 2; ++side) {
        const ObjectId selfId = side == 0 ? touch.first : touch.second;
        auto* self = static_cast<Collider*>(ObjectTable::Find(selfId));
        const ObjectId otherId = side == 0 ? touch.second : touch.first;
        auto* other = static_cast<Collider*>(ObjectTable::Find(otherId));
        if (self == nullptr || other == nullptr)
            return false;
        if (selfId == leaving)
            continue;
        if (touch.trigger) {
            // A script told on the first side may have moved the clock.
            TellTrigger(self, selfId, otherId, phase, unheard, side == 0 ? now : HierarchyClock::Now());
            continue;
        }
        const Vector3 relative = side == 0 ? touch.secondVelocity - touch.firstVelocity
                                           : touch.firstVelocity - touch.secondVelocity;
        TellCollision(self, other, relative, phase == Phase::Exit ? nullptr : &touch.points, side == 1, phase,
                      impl.contactsSpare);
    }
    return false;
}

// Whether the collider is the object that goes or lies in its hierarchy.
bool Leaving(const Collider& collider, const Object& object) {
    if (&collider == &object)
        return true;
    for (const Transform* t = collider.transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject() == &object)
            return true;
    }
    return false;
}

}  // namespace

float DepenetrationSolver::MaxDepenetration(int solverBody) const {
    const btRigidBody* body = m_tmpSolverBodyPool[solverBody].m_originalBody;
    const BodyEntry* entry = body != nullptr ? EntryOf(body) : nullptr;
    if (entry == nullptr || entry->motion != BodyEntry::Motion::Dynamic || entry->rigidbody == nullptr)
        return std::numeric_limits<float>::infinity();
    return entry->rigidbody->maxDepenetrationVelocity();
}

// The contact set-up pushes a sinking pair apart at depth x error reduction / step; the excess over the
// slower body's limit is taken back out of the same term it was put in.
btScalar DepenetrationSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                           btPersistentManifold** manifolds, int numManifolds,
                                                           btTypedConstraint** constraints, int numConstraints,
                                                           const btContactSolverInfo& info,
                                                           btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i) {
        btSolverConstraint& contact = m_tmpSolverContactConstraintPool[i];
        const auto* point = static_cast<const btManifoldPoint*>(contact.m_originalContactPoint);
        if (point == nullptr)
            continue;
        const btScalar penetration = point->getDistance() + info.m_linearSlop;
        if (penetration >= 0)
            continue;
        const float limit = std::min(MaxDepenetration(contact.m_solverBodyIdA), MaxDepenetration(contact.m_solverBodyIdB));
        const bool combined = !info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold;
        const btScalar push = -penetration * (combined ? info.m_erp : info.m_erp2) / info.m_timeStep;
        if (push <= limit)
            continue;
        const btScalar excess = (push - limit) * contact.m_jacDiagABInv;
        if (combined)
            contact.m_rhs -= excess;
        else
            contact.m_rhsPenetration -= excess;
    }
    return result;
}

// Bullet's updateSingleAabb, which makes the body's own box on the way: the triggers' near phase of the same
// step asks it again of every body a trigger holds, and takes it kept instead.
void SceneDynamicsWorld::UpdateAabb(btCollisionObject& object, BodyEntry& entry, uint64_t step) {
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    entry.boxMin = min;
    entry.boxMax = max;
    entry.boxIn = step;
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= threshold;
    max += threshold;
    if (getDispatchInfo().m_useContinuous && object.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !object.isStaticOrKinematicObject()) {
        btVector3 min2;
        btVector3 max2;
        object.getCollisionShape()->getAabb(object.getInterpolationWorldTransform(), min2, max2);
        min2 -= threshold;
        max2 += threshold;
        min.setMin(min2);
        max.setMax(max2);
    }
    if (object.isStaticObject() || (max - min).length2() < btScalar(1e12))
        m_broadphasePairCache->setAabb(object.getBroadphaseHandle(), min, max, m_dispatcher1);
    else
        updateSingleAabb(&object);  // Bullet's own way with a body flung too far.
}

const std::vector<SceneDynamicsWorld::Moving>& SceneDynamicsWorld::MovingBodies() {
    if (!movingKnown_) {
        moving_.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            // Bullet marks a kinematic body of no mass static too: the entry tells the fixed ones.
            BodyEntry* entry = EntryOf(object);
            if (entry == nullptr || entry->motion != BodyEntry::Motion::Static)
                moving_.push_back({object, entry});
        }
        movingKnown_ = true;
    }
    return moving_;
}

void SceneDynamicsWorld::updateAabbs() {
    const uint64_t step = static_cast<const WorldDispatcher*>(m_dispatcher1)->step;
    for (const Moving& body : MovingBodies()) {
        if (!m_forceUpdateAllAabbs && !body.object->isActive())
            continue;
        if (body.entry != nullptr)
            UpdateAabb(*body.object, *body.entry, step);
        else
            updateSingleAabb(body.object);
    }
}

namespace {

// Equal to the bit, a signed zero counting as a change.
bool SameBasis(const btMatrix3x3& a, const btMatrix3x3& b) {
    for (int r = 0; r < 3; ++r) {
        if (std::memcmp(&a[r][0], &b[r][0], 3 * sizeof(btScalar)) != 0)
            return false;
    }
    return true;
}

}  // namespace

// Bullet makes each kinematic body's velocities of its move since the last step, its spin of the two poses'
// bases alone by a search of about 300 instructions. Most of the clones keep their heading from step to step:
// the same bases and step make the same spin, which is kept; the rest goes Bullet's way.
void SceneDynamicsWorld::saveKinematicState(btScalar timeStep) {
    // A fixed body is never kinematic.
    for (const Moving& moving : MovingBodies()) {
        btRigidBody* body = btRigidBody::upcast(moving.object);
        if (body == nullptr || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject())
            continue;
        BodyEntry* entry = EntryOf(body);
        if (entry == nullptr || timeStep == 0 || body->getMotionState() != nullptr) {
            body->saveKinematicState(timeStep);
            continue;
        }
        BodyEntry::KinematicTurn& turn = entry->kinematicTurn;
        const btTransform& from = body->getInterpolationWorldTransform();
        const btTransform& to = body->getWorldTransform();
        if (turn.known && turn.step == timeStep && SameBasis(from.getBasis(), turn.from) &&
            SameBasis(to.getBasis(), turn.to)) {
            const btVector3 velocity = (to.getOrigin() - from.getOrigin()) / timeStep;
            body->setLinearVelocity(velocity);
            body->setAngularVelocity(turn.spin);
            body->setInterpolationLinearVelocity(velocity);
            body->setInterpolationAngularVelocity(turn.spin);
            body->setInterpolationWorldTransform(to);
            continue;
        }
        turn.from = from.getBasis();
        turn.to = to.getBasis();
        body->saveKinematicState(timeStep);
        turn.spin = body->getAngularVelocity();
        turn.step = timeStep;
        turn.known = true;
    }
}

WorldDispatcher::WorldDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
    setNearCallback(&NearCallback);
}

bool BoxTriangleApart(const btVector3& half, const btTransform& box, const btVector3* corners,
                      const btTransform& frame, btScalar reach) {
    const btTransform toBox = box.inverseTimes(frame);
    const btVector3 a = toBox * corners[0];
    const btVector3 b = toBox * corners[1];
    const btVector3 c = toBox * corners[2];
    for (int k = 0; k < 3; ++k) {
        if (std::min({a[k], b[k], c[k]}) > half[k] + reach || std::max({a[k], b[k], c[k]}) < -half[k] - reach)
            return true;
    }
    const btVector3 normal = (b - a).cross(c - a);
    const btScalar length = normal.length();
    if (!(length > 0))
        return false;
    const btVector3 n = normal / length;
    const btScalar radius =
        half.x() * std::fabs(n.x()) + half.y() * std::fabs(n.y()) + half.z() * std::fabs(n.z());
    return std::fabs(n.dot(a)) > radius + reach;
}

void BoxTriangleAlgorithm::processCollision(const btCollisionObjectWrapper* box,
                                            const btCollisionObjectWrapper* triangle,
                                            const btDispatcherInfo& info, btManifoldResult* result) {
    const auto& boxShape = *static_cast<const btBoxShape*>(box->getCollisionShape());
    const auto& triangleShape = *static_cast<const btTriangleShape*>(triangle->getCollisionShape());
    const btPersistentManifold* manifold = result->getPersistentManifold();
    // A contact is kept only where the shapes, their margins taken off, lie within both margins and the
    // contact distance of each other; a centimetre more covers the search's rounding.
    const btScalar margins = boxShape.getMargin() + triangleShape.getMargin();
    const btScalar reach = margins + (manifold != nullptr ? manifold->getContactBreakingThreshold() : 0) +
                           result->m_closestPointDistanceThreshold + 0.01F;
    if (manifold != nullptr &&
        BoxTriangleApart(boxShape.getHalfExtentsWithoutMargin(), box->getWorldTransform(),
                         triangleShape.m_vertices1, triangle->getWorldTransform(), reach))
        return;
    btConvexConvexAlgorithm::processCollision(box, triangle, info, result);
}

btCollisionAlgorithm* BoxTriangleAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* box,
    const btCollisionObjectWrapper* triangle) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxTriangleAlgorithm));
    return new (memory)
        BoxTriangleAlgorithm(info.m_manifold, info, box, triangle, convex.m_pdSolver,
                             convex.m_numPerturbationIterations, convex.m_minimumPointsPerturbationThreshold);
}

btCollisionAlgorithm* CompoundWalk::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                        const btCollisionObjectWrapper* body0,
                                                                        const btCollisionObjectWrapper* body1) {
    const auto hasTree = [](const btCollisionObjectWrapper* body) {
        return static_cast<const btCompoundShape*>(body->getCollisionShape())->getDynamicAabbTree() != nullptr;
    };
    if (trees != nullptr && hasTree(body0) && hasTree(body1))
        return trees->CreateCollisionAlgorithm(info, body0, body1);
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundWalk));
    return new (memory) CompoundWalk(info, body0, body1, m_swapped);
}

bool CompoundWalk::RefreshesFirst(const btCollisionShape& body0, const btCollisionShape& body1) const {
    const auto& compound = static_cast<const btCompoundShape&>(m_isSwapped ? body1 : body0);
    return compound.getUpdateRevision() == m_compoundShapeRevision;
}

void CompoundWalk::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                    const btDispatcherInfo& info, btManifoldResult* result) {
    const btCollisionObjectWrapper* walked = m_isSwapped ? body1 : body0;
    const btCollisionObjectWrapper* other = m_isSwapped ? body0 : body1;
    const auto* compound = static_cast<const btCompoundShape*>(walked->getCollisionShape());
    constexpr int kMostChildren = 16;
    if (compound->getDynamicAabbTree() != nullptr || result->m_closestPointDistanceThreshold != 0 ||
        compound->getNumChildShapes() > kMostChildren) {
        btCompoundCollisionAlgorithm::processCollision(body0, body1, info, result);
        return;
    }
    if (compound->getUpdateRevision() != m_compoundShapeRevision) {
        removeChildAlgorithms();
        preallocateChildAlgorithms(body0, body1);
        m_compoundShapeRevision = compound->getUpdateRevision();
    }
    const int count = m_childCollisionAlgorithms.size();
    if (count == 0)
        return;
    const int childCount = compound->getNumChildShapes();
    const btTransform& pose = walked->getWorldTransform();
    // Each child's pose and whether it meets the other shape, as Bullet's walk of a child tells them; with no
    // distance to reach, the test of the boxes at the walk's end is this one.
    struct Child {
        bool meets = false;
        bool overlaps = false;
        btTransform pose;
    };
    std::array<Child, kMostChildren> children;
    btVector3 otherMin;
    btVector3 otherMax;
    bool otherKnown = false;
    const auto otherBox = [&] {
        if (!otherKnown) {
            other->getCollisionShape()->getAabb(other->getWorldTransform(), otherMin, otherMax);
            otherKnown = true;
        }
    };
    for (int i = 0; i < childCount; ++i) {
        const btCollisionShape* shape = compound->getChildShape(i);
        Child& child = children[static_cast<std::size_t>(i)];
        if (gCompoundChildShapePairCallback != nullptr &&
            !gCompoundChildShapePairCallback(other->getCollisionShape(), shape))
            continue;
        child.meets = true;
        child.pose = pose * compound->getChildTransform(i);
        btVector3 min;
        btVector3 max;
        shape->getAabb(child.pose, min, max);
        otherBox();
        child.overlaps = TestAabbAgainstAabb2(min, max, otherMin, otherMax);
    }
    // Every child's contact points are refreshed before any child meets the other shape. A child that is
    // itself such a walk, and meets it now, refreshes the same points again first: the second refresh finds
    // them where the first left them and only counts their age on.
    std::array<btPersistentManifold*, 16> room{};
    btManifoldArray manifolds;
    manifolds.initializeFromBuffer(room.data(), 0, static_cast<int>(room.size()));
    for (int i = 0; i < count; ++i) {
        btCollisionAlgorithm* algorithm = m_childCollisionAlgorithms[i];
        if (algorithm == nullptr)
            continue;
        const Child& child = children[static_cast<std::size_t>(i)];
        const bool again = i < childCount && child.meets && child.overlaps &&
                           typeid(*algorithm) == typeid(CompoundWalk) &&
                           static_cast<const CompoundWalk*>(algorithm)->RefreshesFirst(
                               *compound->getChildShape(i), *other->getCollisionShape());
        manifolds.resize(0);
        algorithm->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) {
            btPersistentManifold* manifold = manifolds[m];
            if (manifold->getNumContacts() == 0)
                continue;
            if (again) {
                for (int k = 0; k < manifold->getNumContacts(); ++k)
                    ++manifold->getContactPoint(k).m_lifeTime;
            } else {
                result->setPersistentManifold(manifold);
                result->refreshContactPoints();
            }
            result->setPersistentManifold(nullptr);
        }
    }
    for (int i = 0; i < childCount; ++i) {
        const Child& child = children[static_cast<std::size_t>(i)];
        if (!child.meets || !child.overlaps)
            continue;
        const btCollisionShape* shape = compound->getChildShape(i);
        btTransform preTransform = compound->getChildTransform(i);
        if (walked->m_preTransform != nullptr)
            preTransform = preTransform * *walked->m_preTransform;
        const btCollisionObjectWrapper wrap(walked, shape, walked->getCollisionObject(), child.pose, preTransform, -1,
                                            i);
        btCollisionAlgorithm*& algorithm = m_childCollisionAlgorithms[i];
        if (algorithm == nullptr)
            algorithm = m_dispatcher->findAlgorithm(&wrap, other, m_sharedManifold, BT_CONTACT_POINT_ALGORITHMS);
        const btCollisionObjectWrapper* kept = nullptr;
        if (result->getBody0Internal() == walked->getCollisionObject()) {
            kept = result->getBody0Wrap();
            result->setBody0Wrap(&wrap);
            result->setShapeIdentifiersA(-1, i);
        } else {
            kept = result->getBody1Wrap();
            result->setBody1Wrap(&wrap);
            result->setShapeIdentifiersB(-1, i);
        }
        algorithm->processCollision(&wrap, other, info, result);
        if (result->getBody0Internal() == walked->getCollisionObject())
            result->setBody0Wrap(kept);
        else
            result->setBody1Wrap(kept);
    }
    for (int i = 0; i < count; ++i) {
        btCollisionAlgorithm*& algorithm = m_childCollisionAlgorithms[i];
        if (algorithm == nullptr)
            continue;
        bool overlaps = false;
        const Child& child = children[static_cast<std::size_t>(i)];
        if (i < childCount && child.meets) {
            overlaps = child.overlaps;
        } else {
            const btTransform childPose = pose * compound->getChildTransform(i);
            btVector3 min;
            btVector3 max;
            compound->getChildShape(i)->getAabb(childPose, min, max);
            otherBox();
            overlaps = TestAabbAgainstAabb2(min, max, otherMin, otherMax);
        }
        if (!overlaps) {
            algorithm->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(algorithm);
            algorithm = nullptr;
        }
    }
}

SceneWorld::SceneWorld(int handle, btOverlapFilterCallback* filter) : handle(handle) {
    // The meshes' contacts are on the manifolds' second body, as convex shapes meet meshes.
    gContactAddedCallback = &SmoothMeshEdges;
    world.setGravity(btVector3(0, -9.81F, 0));
    world.getPairCache()->setOverlapFilterCallback(filter);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE, &boxTriangle);
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &compoundsWalk);
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &compoundWalk);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &swappedCompoundWalk);
}

SceneWorld::~SceneWorld() = default;

SceneWorld* PhysicsWorlds::Impl::World(int handle) const {
    for (const auto& world : worlds) {
        if (world->handle == handle)
            return world.get();
    }
    return nullptr;
}

PhysicsWorlds::PhysicsWorlds(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    impl_->filter = std::make_unique<LayerFilter>(*this);
    // Bullet's hooks for the pairs of shapes within compounds; the same for every engine.
    gCompoundChildShapePairCallback = &LeavesMeet;
    gCompoundCompoundChildShapePairCallback = &LeavesMeet;
}

PhysicsWorlds::~PhysicsWorlds() {
    if (lastAsked_.worlds == this)
        lastAsked_ = {};
    for (auto& entry : impl_->entries)
        Leave(*impl_, *entry);
    // What outlives the worlds (a cached template's prototype, dropped after the systems or kept past the
    // engine) has nothing left to leave.
    for (Collider* collider : impl_->colliders)
        collider->worlds_ = nullptr;
    for (Rigidbody* body : impl_->rigidbodies)
        body->worlds_ = nullptr;
    for (WheelCollider* wheel : impl_->wheels)
        wheel->worlds_ = nullptr;
}

PhysicsWorlds& PhysicsWorlds::Ask(Engine& engine) {
    lastAsked_ = {&engine, &Of(engine)};
    return *lastAsked_.worlds;
}

void PhysicsWorlds::Add(Collider* collider) {
    collider->order_ = ++impl_->added;
    impl_->colliders.push_back(collider);
    changed_ = true;
    impl_->gatheringKept = false;
}

// The collider's body leaves its world and is built again, without it, at the next sync.
void PhysicsWorlds::Remove(Collider* collider) {
    std::erase(impl_->colliders, collider);
    for (auto& entry : impl_->entries) {
        if (std::find(entry->colliders.begin(), entry->colliders.end(), collider) == entry->colliders.end())
            continue;
        Leave(*impl_, *entry);
        std::erase(entry->colliders, collider);
        entry->gatheringIsColliders = false;
        entry->fixedKept = false;
        entry->layersAt = 0;
        entry->leafLayersAt = 0;
        entry->shapeKey.clear();
        entry->shapePlaces.clear();
        entry->inputsKnown = false;
    }
    changed_ = true;
    impl_->gatheringKept = false;
}

void PhysicsWorlds::Add(Rigidbody* body) {
    body->worldsIndex_ = impl_->rigidbodies.size();
    impl_->rigidbodies.push_back(body);
    changed_ = true;
    impl_->gatheringKept = false;
}

void PhysicsWorlds::Remove(Rigidbody* body) {
    if (body->moving_)
        --moves_;
    std::vector<Rigidbody*>& bodies = impl_->rigidbodies;
    const size_t at = body->worldsIndex_;
    if (at < bodies.size() && bodies[at] == body) {
        bodies[at] = bodies.back();
        bodies[at]->worldsIndex_ = at;
        bodies.pop_back();
    }
    changed_ = true;
    impl_->gatheringKept = false;
}

void PhysicsWorlds::Add(WheelCollider* wheel) {
    impl_->wheels.push_back(wheel);
}

void PhysicsWorlds::Remove(WheelCollider* wheel) {
    std::erase(impl_->wheels, wheel);
}

void PhysicsWorlds::SyncTransforms() {
    Synced();
}

PhysicsWorlds::Impl& PhysicsWorlds::Synced(bool stepNext) {
    changed_ = false;
    syncedFrame_ = engine_.TimeNow().frameCount;
    Gather(*this, *impl_, stepNext);
    // Asked at every sync: the loaded scenes are read in place rather than listed.
    const Engine::Scenes& scenes = engine_.SceneState();
    const auto loaded = [&scenes](int handle) {
        if (scenes.dontDestroyOnLoad && scenes.dontDestroyOnLoad->handle() == handle)
            return true;
        return std::any_of(scenes.loaded.begin(), scenes.loaded.end(),
                           [handle](const auto& scene) { return scene->handle() == handle; });
    };
    std::erase_if(impl_->worlds, [&loaded](const auto& world) { return !loaded(world->handle); });
    impl_->boundsKnown = false;
    for (auto& world : impl_->worlds) {
        world->reachKnown = false;
        world->patch.known = false;
        // Trees grown a body at a time make casts walk far more nodes; once a good part of the world is
        // new (a scene that loads), they are built again as a whole.
        if (world->joined > 0 && 4 * world->joined >= world->world.getNumCollisionObjects())
            world->broadphase.optimize();
        world->joined = 0;
    }
    return *impl_;
}

void PhysicsWorlds::FixedStep() {
    if (moves_ > 0) {
        for (Rigidbody* body : impl_->rigidbodies)
            body->ApplyMove();
    }
    Impl& impl = Synced(true);
    const auto step = static_cast<float>(engine_.TimeNow().fixedDeltaTime);
    WakeDrivenBodies(impl);
    if (impl.movingAt != impl.motions) {
        impl.moving.clear();
        for (auto& entry : impl.entries) {
            if (entry->scene >= 0 && entry->motion != BodyEntry::Motion::Static)
                impl.moving.push_back(entry.get());
        }
        impl.movingAt = impl.motions;
    }
    for (BodyEntry* entry : impl.moving)
        Push(*entry, step);
    StepWheels(*this, impl, step);
    for (auto& world : impl.worlds) {
        world->dispatcher.triggerCount = 0;
        world->dispatcher.step = ++impl.worldSteps;
        world->world.getSolverInfo().m_numIterations = defaultSolverIterations_;
        world->world.stepSimulation(step, 0, step);
        world->reachKnown = false;
        world->patch.known = false;
        // Fixed bodies pass into the tree of still leaves one at a time, a few steps after they join; the
        // casts walk that tree at every turn, so it is built again as a whole once its leaves have changed.
        btDbvt& still = world->broadphase.m_sets[1];
        if (still.m_leaves != world->stillLeaves) {
            still.optimizeTopDown();
            world->stillLeaves = still.m_leaves;
        }
    }
    impl.boundsKnown = false;
    for (BodyEntry* entry : impl.moving) {
        if (entry->motion == BodyEntry::Motion::Dynamic)
            Pull(*entry);
    }
    // The reports go from the step's own lists, which no script's destroy changes.
    std::vector<BodyPair>& touching = impl.stepTouching;
    std::vector<BodyPair>& before = impl.stepBefore;
    Touching(impl, touching);
    before.swap(impl.touches);
    // Sorted keys find a pair of the other step in log time; the reports keep the worlds' order.
    using Key = PhysicsWorlds::Impl::PairKey;
    const auto keyOf = [](const BodyPair& pair) {
        return Key{pair.first.index, pair.first.generation, pair.second.index, pair.second.generation};
    };
    const auto keys = [&keyOf](const std::vector<BodyPair>& pairs, std::vector<Key>& sorted) {
        sorted.clear();
        for (const BodyPair& pair : pairs)
            sorted.push_back(keyOf(pair));
        std::sort(sorted.begin(), sorted.end());
    };
    // Most steps touch what the last one did, in the same order: every touch stays, and the last step's
    // sorted keys are this one's.
    const bool same =
        impl.touchKeysKnown && touching.size() == before.size() &&
        std::equal(touching.begin(), touching.end(), before.begin(),
                   [&keyOf](const BodyPair& a, const BodyPair& b) { return keyOf(a) == keyOf(b); });
    // The same touches as a step whose touches all went unheard, at the same counts of the hierarchy clock
    // and of the activity clock (a trigger flag changed makes a touch a collision), go unheard again: each
    // would be passed by as that step passed it, and with no report there is no copy to make.
    const std::uint64_t now = HierarchyClock::Now();
    const std::uint64_t activity = ActivityClock::Now();
    if (same && impl.quietKnown && impl.quietAt == now && impl.quietActivity == activity) {
        impl.touches.swap(touching);
        return;
    }
    // The reports go from `touching`, and a script told of a touch may destroy an object, which takes its
    // touches out of `touches`: those are copied from `touching` only then, and are otherwise its own at the end.
    impl.reporting = &touching;
    const auto reported = [&impl, &touching] {
        if (impl.reporting != nullptr)
            impl.touches.swap(touching);
        impl.reporting = nullptr;
    };
    // Most touches are of a zone and a part both known unheard at the clock's count, which a report passes by
    // whatever its phase: they are passed by here without one. Only a report that tells can move the clock.
    std::uint64_t clock = now;
    const auto unheard = [&impl, &clock](const BodyPair& touch) {
        return touch.trigger && KnownUnheard(impl.unheard, touch.first, clock) &&
               KnownUnheard(impl.unheard, touch.second, clock);
    };
    if (same) {
        bool quiet = true;
        for (const BodyPair& touch : touching) {
            if (unheard(touch))
                continue;
            quiet = Report(impl, touch, Phase::Stay) && quiet;
            clock = HierarchyClock::Now();
        }
        reported();
        // None told, so the clocks stood through them.
        impl.quietKnown = quiet;
        impl.quietAt = now;
        impl.quietActivity = activity;
        return;
    }
    impl.quietKnown = false;
    // The last step's keys serve as this one's before, unless a touch has gone since.
    std::vector<Key>& beforeKeys = impl.beforeKeys;
    if (impl.touchKeysKnown)
        beforeKeys.swap(impl.touchKeys);
    else
        keys(before, beforeKeys);
    std::vector<Key>& touchingKeys = impl.touchKeys;
    keys(touching, touchingKeys);
    impl.touchKeysKnown = true;
    const auto in = [&keyOf](const std::vector<Key>& sorted, const BodyPair& pair) {
        return std::binary_search(sorted.begin(), sorted.end(), keyOf(pair));
    };
    for (const BodyPair& touch : touching) {
        if (unheard(touch))
            continue;
        Report(impl, touch, in(beforeKeys, touch) ? Phase::Stay : Phase::Enter);
        clock = HierarchyClock::Now();
    }
    for (const BodyPair& touch : before) {
        if (unheard(touch) || in(touchingKeys, touch))
            continue;
        Report(impl, touch, Phase::Exit);
        clock = HierarchyClock::Now();
    }
    reported();
}

void PhysicsWorlds::BeforeDestroy(Object& object) {
    std::vector<BodyPair>& touches = impl_->touches;
    if (impl_->reporting != nullptr) {
        touches = *impl_->reporting;
        impl_->reporting = nullptr;
    }
    const auto leaving = [&object](ObjectId id) {
        const auto* collider = dynamic_cast<const Collider*>(ObjectTable::Find(id));
        return collider != nullptr && Leaving(*collider, object);
    };
    std::vector<BodyPair> parted;
    const size_t erased = std::erase_if(touches, [&](BodyPair& touch) {
        const bool first = leaving(touch.first);
        const bool second = leaving(touch.second);
        if (first != second)
            parted.push_back(touch);
        return first || second;
    });
    if (erased > 0) {
        impl_->touchKeysKnown = false;
        impl_->quietKnown = false;
    }
    for (const BodyPair& touch : parted)
        Report(*impl_, touch, Phase::Exit, leaving(touch.first) ? touch.first : touch.second);
}

void PhysicsWorlds::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32)
        return;
    const auto bit = [](int layer) { return 1U << static_cast<unsigned>(layer); };
    if (ignore) {
        ignored_[layer1] |= bit(layer2);
        ignored_[layer2] |= bit(layer1);
    } else {
        ignored_[layer1] &= ~bit(layer2);
        ignored_[layer2] &= ~bit(layer1);
    }
}

bool PhysicsWorlds::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32)
        return false;
    return ((ignored_[layer1] >> static_cast<unsigned>(layer2)) & 1U) != 0;
}

bool PhysicsWorlds::LayersCollide(int layer1, int layer2) const {
    return !GetIgnoreLayerCollision(layer1, layer2);
}

int PhysicsWorlds::WorldCount() const {
    return static_cast<int>(impl_->worlds.size());
}

int PhysicsWorlds::BodyCount() const {
    int count = 0;
    for (const auto& world : impl_->worlds)
        count += world->world.getNumCollisionObjects();
    return count;
}

}  // namespace engine
