#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/loop/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/object/GameObject.h"
#include "engine/object/HierarchyClock.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

bool InMask(int layerMask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1U) != 0;
}

// What a query may find: colliders on the mask's layers, triggers if it takes them, and for a cast from
// `origin` (when set) none that holds the origin.
struct Query {
    int layerMask;
    bool triggers;
    const Vector3* origin = nullptr;
};

Query Ask(const PhysicsWorlds& worlds, int layerMask, QueryTriggerInteraction triggers,
          const Vector3* origin = nullptr) {
    const bool hit = triggers == QueryTriggerInteraction::UseGlobal
                         ? worlds.queriesHitTriggers()
                         : triggers == QueryTriggerInteraction::Collide;
    return {layerMask, hit, origin};
}

// Activity and layers are read as they are now, even between syncs of the world. Only a cast that starts
// in the box of the collider's body asks the collider whether it holds the start.
bool Findable(const Collider* collider, const Query& query, const btCollisionObject* body = nullptr) {
    if (collider == nullptr)
        return false;
    const GameObject& owner = *collider->gameObject();
    if (!collider->enabled() || !owner.activeInHierarchy() || !InMask(query.layerMask, owner.layer()) ||
        (collider->isTrigger() && !query.triggers))
        return false;
    if (query.origin == nullptr)
        return true;
    if (body != nullptr) {
        const btBroadphaseProxy& proxy = *body->getBroadphaseHandle();
        const btVector3 at = ToBullet(*query.origin);
        const bool inBox = at.x() >= proxy.m_aabbMin.x() && at.x() <= proxy.m_aabbMax.x() &&
                           at.y() >= proxy.m_aabbMin.y() && at.y() <= proxy.m_aabbMax.y() &&
                           at.z() >= proxy.m_aabbMin.z() && at.z() <= proxy.m_aabbMax.z();
        if (!inBox)
            return true;
    }
    return !collider->ContainsPoint(*query.origin);
}

// Whether any collider of the body may be found; each one met is asked again on its own.
bool AnyFindable(const btCollisionObject* object, const Query& query) {
    const BodyEntry* entry = EntryOf(object);
    if (entry == nullptr)
        return false;
    const Query anywhere{query.layerMask, query.triggers};
    return std::any_of(entry->colliders.begin(), entry->colliders.end(),
                       [&anywhere](const Collider* collider) { return Findable(collider, anywhere); });
}

// The collider of the body a cast met, by the child index Bullet reports.
Collider* Met(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* shape) {
    return EntryOf(object)->PartAt(shape != nullptr ? shape->m_triangleIndex : 0);
}

// The box and ball around every body of the world, known until a sync or a step moves the bodies.
void KnowReach(SceneWorld& world) {
    if (!world.reachKnown) {
        btVector3& min = world.reachMin;
        btVector3& max = world.reachMax;
        world.broadphase.getBroadphaseAabb(min, max);
        world.reachCentre = FromBullet((min + max) * 0.5F);
        world.reachRadius = FromBullet(max - min).magnitude() * 0.5F + 1.0F;
        world.reachKnown = true;
    }
}

bool SameBits(const btTransform& a, const btTransform& b) {
#if defined(__SSE2__)
    // Four lanes of sixteen bytes compared at once, rather than eight words one after another.
    static_assert(sizeof(btTransform) == 64);
    const auto* x = reinterpret_cast<const __m128i*>(&a);
    const auto* y = reinterpret_cast<const __m128i*>(&b);
    const __m128i same =
        _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(x), _mm_loadu_si128(y)),
                                    _mm_cmpeq_epi32(_mm_loadu_si128(x + 1), _mm_loadu_si128(y + 1))),
                      _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(x + 2), _mm_loadu_si128(y + 2)),
                                    _mm_cmpeq_epi32(_mm_loadu_si128(x + 3), _mm_loadu_si128(y + 3))));
    return _mm_movemask_epi8(same) == 0xFFFF;
#else
    return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
#endif
}

void KnowBounds(PhysicsWorlds::Impl& impl);

}  // namespace

// Builds the sweeps' boxes from the bodies where the last sync or step left them.
class SweepPassBuilder {
public:
    // The held shape's inner box: each half size a hundredth of a millimetre short of the test's, less a
    // hundred-thousandth of the coordinates' size for the rounding of the start less the centre. A ball's
    // or a capsule's round part holds a box whose corners lie within its radius, shrunk by a ten-thousandth
    // more for the rounding of the length: a capsule's, 0.65 of its radius across, reaches past its segment
    // into the caps, where a map's bounds hold the air over its ground.
    static void KnowInner(SweepPass::Held& held) {
        if (held.turned)
            return;
        const float round = held.half.x - 1e-3F;
        if (!(round > 0))
            return;
        float reach[3];
        if (held.ball) {
            const float cube = round * (0.57735027F * (1 - 1e-4F));
            reach[0] = reach[1] = reach[2] = cube;
        } else if (held.capsuleAxis >= 0) {
            // sqrt(1 - 2 * 0.65 * 0.65): the corners of the box's end lie on the cap's sphere.
            const float across = round * (0.65F * (1 - 1e-4F));
            reach[0] = reach[1] = reach[2] = across;
            reach[held.capsuleAxis] = held.half.y + round * (0.39370039F * (1 - 1e-4F));
        } else if (held.half.y > 0) {
            reach[0] = held.half.x - 1e-3F;
            reach[1] = held.half.y - 1e-3F;
            reach[2] = held.half.z - 1e-3F;
        } else {
            return;
        }
        const float centre[3] = {held.centre.x, held.centre.y, held.centre.z};
        float lo[3];
        float hi[3];
        for (int k = 0; k < 3; ++k) {
            const float slack = 1e-5F * (std::fabs(centre[k]) + std::fabs(reach[k])) + 1e-5F;
            const float r = reach[k] - slack;
            if (!(r > 0))
                return;
            lo[k] = centre[k] - r;
            hi[k] = centre[k] + r;
        }
        held.innerLo = Vector3(lo[0], lo[1], lo[2]);
        held.innerHi = Vector3(hi[0], hi[1], hi[2]);
        held.inner = true;
    }

    // The leaf's size as its kind reads it: a box's half extents, a ball's radius, a capsule's radius, half
    // its segment and its axis.
    static btVector3 LeafSize(const btCollisionShape& leaf) {
        switch (leaf.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                return static_cast<const btBoxShape&>(leaf).getHalfExtentsWithMargin();
            case SPHERE_SHAPE_PROXYTYPE:
                return btVector3(static_cast<const btSphereShape&>(leaf).getRadius(), 0, 0);
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto& capsule = static_cast<const btCapsuleShape&>(leaf);
                return btVector3(capsule.getRadius(), capsule.getHalfHeight(),
                                 static_cast<btScalar>(capsule.getUpAxis()));
            }
            default:
                return btVector3(0, 0, 0);
        }
    }

    // Compared where the body and its shape hold them: a copy to compare would be made at every build.
    static bool Same(const PhysicsWorlds::Impl::SweptLeaf& known, int kind, const btTransform& body,
                     const btTransform& child, const btVector3& size) {
        return known.known && known.kind == kind && SameBits(known.body, body) && SameBits(known.child, child) &&
               std::memcmp(&known.size, &size, 3 * sizeof(btScalar)) == 0;
    }

    // The box about the solid bodies as it widens, each coordinate by Mathf's Min and Max with the box so far
    // first, from the infinities: a minimum against an infinity gives the other, so the first body's box is
    // taken to the bit as the others widen it. In two vectors: kept as six floats, the compiler packed them
    // into vectors anyway and unpacked them again at every body, whether it widened the box or not.
    struct RunningBox {
#if defined(__SSE2__)
        // The lanes' `a < b ? a : b` and `a > b ? a : b`; the fourth lanes are no coordinate and never read.
        __m128 lo = _mm_set1_ps(std::numeric_limits<float>::infinity());
        __m128 hi = _mm_set1_ps(-std::numeric_limits<float>::infinity());
        void Widen(const btVector3& min, const btVector3& max) {
            lo = _mm_min_ps(lo, _mm_loadu_ps(min.m_floats));
            hi = _mm_max_ps(hi, _mm_loadu_ps(max.m_floats));
        }
        void Give(Vector3& low, Vector3& high) const {
            alignas(16) float l[4];
            alignas(16) float h[4];
            _mm_store_ps(l, lo);
            _mm_store_ps(h, hi);
            low = Vector3(l[0], l[1], l[2]);
            high = Vector3(h[0], h[1], h[2]);
        }
#else
        static constexpr float kFar = std::numeric_limits<float>::infinity();
        Vector3 lo = Vector3(kFar, kFar, kFar);
        Vector3 hi = Vector3(-kFar, -kFar, -kFar);
        void Widen(const btVector3& min, const btVector3& max) {
            lo = Vector3(Mathf::Min(lo.x, min.x()), Mathf::Min(lo.y, min.y()), Mathf::Min(lo.z, min.z()));
            hi = Vector3(Mathf::Max(hi.x, max.x()), Mathf::Max(hi.y, max.y()), Mathf::Max(hi.z, max.z()));
        }
        void Give(Vector3& low, Vector3& high) const {
            low = lo;
            high = hi;
        }
#endif
    };

    static void Build(PhysicsWorlds::Impl& impl, bool triggers) {
        SweepPass& pass = impl.sweeps;
        // Begun again in place: most triggers stand still, and each place among the held keeps the shape it
        // was last made of, as `swept` tells, for the trigger that comes to it standing as that one stood.
        std::vector<PhysicsWorlds::Impl::SweptLeaf>& swept = impl.sweptLeaves;
        swept.resize(SweepPass::kHeld);
        pass.anyBody = false;
        pass.heldCount = 0;
        // An empty box until a body that is not held widens it: every sweep clears it. Kept here while the
        // bodies are read, as stores into the pass would be made again at every body.
        bool solid = false;
        RunningBox box;
        int solidCount = 0;
        for (const auto& entry : impl.entries) {
            if (entry->scene < 0 || entry->body == nullptr || entry->body->getBroadphaseHandle() == nullptr)
                continue;
            if (entry->trigger && !triggers)
                continue;
            const btBroadphaseProxy& proxy = *entry->body->getBroadphaseHandle();
            if (!entry->trigger || pass.heldCount == SweepPass::kHeld) {
                const btVector3& min = proxy.m_aabbMin;
                const btVector3& max = proxy.m_aabbMax;
                box.Widen(min, max);
                solid = true;
                if (solidCount == SweepPass::kSolid)
                    solidCount = -1;
                if (solidCount >= 0)
                    pass.solid[static_cast<size_t>(solidCount++)] = {FromBullet(min), FromBullet(max)};
                continue;
            }
            const Vector3 lo = FromBullet(proxy.m_aabbMin);
            const Vector3 hi = FromBullet(proxy.m_aabbMax);
            const auto at = static_cast<size_t>(pass.heldCount++);
            SweepPass::Held& held = pass.held[at];
            PhysicsWorlds::Impl::SweptLeaf& known = swept[at];
            const btCollisionShape* shape = entry->body->getCollisionShape();
            if (!shape->isCompound() || static_cast<const btCompoundShape*>(shape)->getNumChildShapes() != 1) {
                held = SweepPass::Held{};
                held.lo = lo;
                held.hi = hi;
                known.known = false;
                continue;
            }
            const auto& compound = *static_cast<const btCompoundShape*>(shape);
            const btCollisionShape& leaf = *compound.getChildShape(0);
            const btTransform& body = entry->body->getWorldTransform();
            const btTransform& child = compound.getChildTransform(0);
            const btVector3 size = LeafSize(leaf);
            if (Same(known, leaf.getShapeType(), body, child, size)) {
                held.lo = lo;
                held.hi = hi;
                continue;
            }
            const PhysicsWorlds::Impl::SweptLeaf now{true, leaf.getShapeType(), body, child, size};
            known = now;
            held = SweepPass::Held{};
            held.lo = lo;
            held.hi = hi;
            const btTransform pose = now.body * now.child;
            held.centre = FromBullet(pose.getOrigin());
            held.unturn = Quaternion::Inverse(FromBullet(pose.getRotation()));
            held.turned = !(held.unturn.x == 0 && held.unturn.y == 0 && held.unturn.z == 0 &&
                            std::fabs(held.unturn.w) == 1);
            // Read from the shape again rather than from the key's copy: the copy, kept in memory for it,
            // makes the whole walk dearer.
            if (leaf.getShapeType() == BOX_SHAPE_PROXYTYPE) {
                held.half = FromBullet(static_cast<const btBoxShape&>(leaf).getHalfExtentsWithMargin());
            } else if (leaf.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                held.ball = true;
                held.half = Vector3(static_cast<const btSphereShape&>(leaf).getRadius(), 0, 0);
            } else if (leaf.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
                const auto& capsule = static_cast<const btCapsuleShape&>(leaf);
                held.capsuleAxis = capsule.getUpAxis();
                held.half = Vector3(capsule.getRadius(), capsule.getHalfHeight(), 0);
            }
            KnowInner(held);
        }
        box.Give(pass.lo, pass.hi);
        pass.solidCount = solidCount;
        pass.anyBody = solid || pass.heldCount > 0;
        impl.sweepsTakeTriggers = triggers;
    }
};

namespace {

void KnowBounds(PhysicsWorlds::Impl& impl) {
    impl.anyBody = false;
    for (auto& world : impl.worlds) {
        if (world->world.getNumCollisionObjects() == 0)
            continue;
        KnowReach(*world);
        const Vector3 min = FromBullet(world->reachMin);
        const Vector3 max = FromBullet(world->reachMax);
        impl.boundsMin = impl.anyBody ? Vector3::Min(impl.boundsMin, min) : min;
        impl.boundsMax = impl.anyBody ? Vector3::Max(impl.boundsMax, max) : max;
        impl.anyBody = true;
    }
    impl.boundsKnown = true;
    SweepPassBuilder::Build(impl, PhysicsWorlds::Current().queriesHitTriggers());
}

// How far along any ray from `origin` the bodies of the world can be met at most: a finite end for
// the cast that keeps the hit fraction precise.
float Reach(Vector3 origin, SceneWorld& world) {
    KnowReach(world);
    return Vector3::Distance(origin, world.reachCentre) + world.reachRadius;
}

// Whether the box a ball sweeps from `from` to `to` stays clear of every body of the world (known once
// Reach has been asked): such a sweep meets nothing, and most of a shell's flight is one.
bool PassesClear(const SceneWorld& world, const btVector3& from, const btVector3& to,
                 const btVector3& extent) {
    btVector3 min = from;
    btVector3 max = from;
    min.setMin(to);
    max.setMax(to);
    return !TestAabbAgainstAabb2(min - extent, max + extent, world.reachMin, world.reachMax);
}

class ClosestRay final : public btCollisionWorld::ClosestRayResultCallback {
public:
    ClosestRay(const btVector3& from, const btVector3& to, const Query& query)
        : ClosestRayResultCallback(from, to), query_(query) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AnyFindable(static_cast<const btCollisionObject*>(proxy->m_clientObject), query_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider = Met(result.m_collisionObject, result.m_localShapeInfo);
        if (!Findable(collider, query_, result.m_collisionObject))
            return m_closestHitFraction;
        met = collider;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    Collider* met = nullptr;

private:
    Query query_;
};

class ClosestSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    ClosestSweep(const btVector3& from, const btVector3& to, const Query& query)
        : ClosestConvexResultCallback(from, to), query_(query) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AnyFindable(static_cast<const btCollisionObject*>(proxy->m_clientObject), query_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Collider* collider = Met(result.m_hitCollisionObject, result.m_localShapeInfo);
        if (!Findable(collider, query_, result.m_hitCollisionObject))
            return m_closestHitFraction;
        met = collider;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    Collider* met = nullptr;

private:
    Query query_;
};

// Sets a walk of the broadphase tree along the line from `from` to `to`, as Bullet's own walks set theirs.
void Aim(btBroadphaseRayCallback& walk, const btVector3& from, const btVector3& to) {
    const btVector3 span = to - from;
    const btVector3 along = span.fuzzyZero() ? btVector3(0, 0, 0) : span.normalized();
    for (int i = 0; i < 3; ++i) {
        walk.m_rayDirectionInverse[i] = along[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / along[i];
        walk.m_signs[i] = walk.m_rayDirectionInverse[i] < 0 ? 1 : 0;
    }
    walk.m_lambda_max = along.dot(span);
}

// What a compound's child met, told to `user` with the child's index, as Bullet tells it.
class ChildSweep final : public btCollisionWorld::ConvexResultCallback {
public:
    ChildSweep(int child, btCollisionWorld::ConvexResultCallback& user) : user_(user), child_(child) {
        m_closestHitFraction = user.m_closestHitFraction;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return user_.needsCollision(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo shape;
        shape.m_shapePart = -1;
        shape.m_triangleIndex = child_;
        if (result.m_localShapeInfo == nullptr)
            result.m_localShapeInfo = &shape;
        const btScalar fraction = user_.addSingleResult(result, normalInWorldSpace);
        m_closestHitFraction = user_.m_closestHitFraction;
        return fraction;
    }

private:
    btCollisionWorld::ConvexResultCallback& user_;
    int child_;
};

// Whether a ball of radius `reach` moved from `a` to `b`, in a box's own space, keeps clear of the box of half
// size `half` about the origin along one of the box's axes.
bool BallPassesBox(const btVector3& a, const btVector3& b, btScalar reach, const btVector3& half) {
    for (int k = 0; k < 3; ++k) {
        if (std::min(a[k], b[k]) - reach > half[k] || std::max(a[k], b[k]) + reach < -half[k])
            return true;
    }
    return false;
}

// Bullet's sweep of a shape without a turn through a compound body (an aircraft's boxes), child by child in
// its order. A child whose box lies clear of the box the shape sweeps, by more than the centimetre within
// which a cast counts a touch and its rounding, meets nothing and takes no cast; so does a turned box that a
// ball keeps as clear of along one of the box's own axes, where the box's world box, grown by its turn, is
// met (a ship's hull beside a shell's flight).
void SweepThroughCompound(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                          const btCollisionObject& object, btCollisionWorld::ConvexResultCallback& result) {
    btVector3 lo;
    btVector3 hi;
    btVector3 toLo;
    btVector3 toHi;
    shape.getAabb(from, lo, hi);
    shape.getAabb(to, toLo, toHi);
    lo.setMin(toLo);
    hi.setMax(toHi);
    const auto& compound = *static_cast<const btCompoundShape*>(object.getCollisionShape());
    const btTransform& pose = object.getWorldTransform();
    const btCollisionObjectWrapper body(nullptr, &compound, &object, pose, -1, -1);
    const btScalar size = from.getOrigin().length() + to.getOrigin().length() + pose.getOrigin().length();
    const btVector3 pad(btScalar(0.01) + size * btScalar(1e-5), btScalar(0.01) + size * btScalar(1e-5),
                        btScalar(0.01) + size * btScalar(1e-5));
    const bool ball = shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const btScalar reach = ball ? static_cast<const btSphereShape&>(shape).getRadius() + pad.x() : 0;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound.getChildShape(i);
        const btTransform childPose = pose * compound.getChildTransform(i);
        btVector3 childLo;
        btVector3 childHi;
        child->getAabb(childPose, childLo, childHi);
        if (!TestAabbAgainstAabb2(lo - pad, hi + pad, childLo, childHi))
            continue;
        if (ball && child->getShapeType() == BOX_SHAPE_PROXYTYPE &&
            BallPassesBox(childPose.invXform(from.getOrigin()), childPose.invXform(to.getOrigin()), reach,
                          static_cast<const btBoxShape*>(child)->getHalfExtentsWithMargin()))
            continue;
        ChildSweep told(i, result);
        const btCollisionObjectWrapper part(&body, child, &object, childPose, -1, i);
        btCollisionWorld::objectQuerySingleInternal(&shape, from, to, &part, told, 0);
    }
}

// Bullet's own sweep of a convex shape, less the bounds of a turn during the move: a ball cast without a
// turn meets the same bodies in the same order.
class Sweep final : public btBroadphaseRayCallback {
public:
    Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
          btCollisionWorld::ConvexResultCallback& result)
        : shape_(shape), from_(from), to_(to), result_(result) {
        Aim(*this, from.getOrigin(), to.getOrigin());
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == 0)
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle()))
            return true;
        if (object->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
            SweepThroughMesh(shape_, from_, to_, *object, result_, 0);
        else if (object->getCollisionShape()->isCompound())
            SweepThroughCompound(shape_, from_, to_, *object, result_);
        else
            btCollisionWorld::objectQuerySingle(&shape_, from_, to_, object, object->getCollisionShape(),
                                                object->getWorldTransform(), result_, 0);
        return true;
    }

private:
    const btConvexShape& shape_;
    const btTransform& from_;
    const btTransform& to_;
    btCollisionWorld::ConvexResultCallback& result_;
};

// Where a ray from `from` to `to`, in the box's own space, first meets a box about the origin: the fraction
// of the way and the face's normal; a ray that starts inside meets it at once.
bool RayMeetsBox(const btVector3& from, const btVector3& to, const btVector3& extent, btScalar& fraction,
                 btVector3& normal) {
    const btVector3 span = to - from;
    btScalar enter = 0;
    btScalar leave = 1;
    int face = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(span[i]) < btScalar(1e-12)) {
            if (std::fabs(from[i]) > extent[i])
                return false;
            continue;
        }
        const btScalar inverse = 1 / span[i];
        btScalar near = (-extent[i] - from[i]) * inverse;
        btScalar far = (extent[i] - from[i]) * inverse;
        if (near > far)
            std::swap(near, far);
        if (near > enter) {
            enter = near;
            face = i;
        }
        leave = std::min(leave, far);
        if (enter > leave)
            return false;
    }
    fraction = enter;
    normal = btVector3(0, 0, 0);
    if (face >= 0)
        normal[face] = span[face] > 0 ? -1 : 1;
    else
        normal = span.fuzzyZero() ? btVector3(0, 1, 0) : -span.normalized();
    return true;
}

bool RayMeetsBall(const btVector3& from, const btVector3& to, const btVector3& centre, btScalar radius,
                  btScalar& fraction, btVector3& normal) {
    const btVector3 span = to - from;
    const btVector3 off = from - centre;
    const btScalar a = span.length2();
    const btScalar b = off.dot(span);
    const btScalar c = off.length2() - radius * radius;
    if (c <= 0) {
        fraction = 0;
        normal = span.fuzzyZero() ? btVector3(0, 1, 0) : -span.normalized();
        return true;
    }
    const btScalar disc = b * b - a * c;
    if (b > 0 || disc < 0 || a <= 0)
        return false;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t > 1)
        return false;
    fraction = t;
    normal = (off + span * t).normalized();
    return true;
}

// Bullet's own ray walk, with the boxes and balls of a body met exactly by their planes and spheres
// rather than by its general convex cast: most bodies a ray meets are ships built of boxes.
class RayWalk final : public btBroadphaseRayCallback {
public:
    RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
            SceneWorld& world)
        : from_(from), to_(to), result_(result), world_(world) {
        Aim(*this, from, to);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == 0)
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle()))
            return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            CastThroughMesh(world_, from_, to_, *object, result_);
            return true;
        }
        if (!Simple(shape)) {
            // Made here: most casts meet only boxes and balls, or nothing.
            btTransform fromPose = btTransform::getIdentity();
            fromPose.setOrigin(from_);
            btTransform toPose = btTransform::getIdentity();
            toPose.setOrigin(to_);
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, object->getWorldTransform(), result_);
            return true;
        }
        const auto& compound = *static_cast<const btCompoundShape*>(shape);
        const int count = compound.getNumChildShapes();
        for (int i = 0; i < count; ++i) {
            const btTransform pose = count == 1 ? LonePose(*object, compound)
                                                : object->getWorldTransform() * compound.getChildTransform(i);
            const btCollisionShape& child = *compound.getChildShape(i);
            btScalar fraction = 0;
            btVector3 normal;
            bool met = false;
            if (child.getShapeType() == BOX_SHAPE_PROXYTYPE) {
                met = RayMeetsBox(pose.invXform(from_), pose.invXform(to_),
                                  static_cast<const btBoxShape&>(child).getHalfExtentsWithMargin(), fraction, normal);
                normal = pose.getBasis() * normal;
            } else {
                met = RayMeetsBall(from_, to_, pose.getOrigin(), static_cast<const btSphereShape&>(child).getRadius(),
                                   fraction, normal);
            }
            if (!met || fraction >= result_.m_closestHitFraction)
                continue;
            btCollisionWorld::LocalShapeInfo part;
            part.m_shapePart = -1;
            part.m_triangleIndex = i;
            btCollisionWorld::LocalRayResult hit(object, &part, normal, fraction);
            result_.addSingleResult(hit, true);
        }
        return true;
    }

private:
    // The same product of the same two poses as the last ray's, without making it again.
    static const btTransform& LonePose(const btCollisionObject& object, const btCompoundShape& compound) {
        const BodyEntry& entry = *EntryOf(&object);
        const btTransform& body = object.getWorldTransform();
        const btTransform& child = compound.getChildTransform(0);
        if (!entry.rayPlaced || !SameBits(entry.rayBody, body) || !SameBits(entry.rayChild, child)) {
            entry.rayBody = body;
            entry.rayChild = child;
            entry.rayPose = body * child;
            entry.rayPlaced = true;
        }
        return entry.rayPose;
    }

    static bool Simple(const btCollisionShape* shape) {
        if (!shape->isCompound())
            return false;
        const auto& compound = *static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const int kind = compound.getChildShape(i)->getShapeType();
            if (kind != BOX_SHAPE_PROXYTYPE && kind != SPHERE_SHAPE_PROXYTYPE)
                return false;
        }
        return true;
    }

    btVector3 from_;
    btVector3 to_;
    btCollisionWorld::RayResultCallback& result_;
    SceneWorld& world_;
};

// A short cast lies well within the patch it takes its leaves from: a leaf its walk of the trees would meet
// reaches into the patch, by more than the rounding of the walk's box tests.
constexpr btScalar kPatchSlack = 0.25F;
// The patch about a short cast that is not within the last one: the cast and as far again each way as
// a vehicle's wheels lie from each other.
constexpr btScalar kPatchReach = 6.0F;
constexpr btScalar kShortCast = 4.0F;

// Whether the patch is known and holds a cast's box with room to spare.
bool Holds(const SceneWorld::Patch& patch, const btVector3& min, const btVector3& max) {
    const btVector3 slack(kPatchSlack, kPatchSlack, kPatchSlack);
    const btVector3 low = min - slack;
    const btVector3 high = max + slack;
    return patch.known && low.x() >= patch.min.x() && low.y() >= patch.min.y() && low.z() >= patch.min.z() &&
           high.x() <= patch.max.x() && high.y() <= patch.max.y() && high.z() <= patch.max.z();
}

// Gathers the leaves of both broadphase trees whose boxes reach into the patch's, the moving bodies' tree
// first, each depth first with the second child before the first: the order of Bullet's own ray walk.
void GatherPatch(SceneWorld& world, const btVector3& min, const btVector3& max) {
    SceneWorld::Patch& patch = world.patch;
    patch.known = true;
    patch.min = min;
    patch.max = max;
    patch.leaves.clear();
    patch.meshesKnown = 0;
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    std::vector<const btDbvtNode*>& stack = patch.stack;
    for (const btDbvt& tree : world.broadphase.m_sets) {
        if (tree.m_root == nullptr)
            continue;
        stack.assign(1, tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!Intersect(node->volume, box))
                continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            } else {
                patch.leaves.push_back({static_cast<const btBroadphaseProxy*>(node->data),
                                        {node->volume.Mins(), node->volume.Maxs()}});
            }
        }
    }
}

struct SweepHit {
    const btCollisionObject* object;
    Collider* collider;
    float fraction;
    btVector3 point;
    btVector3 normal;
};

// The first touch of the sweep with each collider it meets.
class AllSweep final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit AllSweep(const Query& query) : query_(query) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AnyFindable(static_cast<const btCollisionObject*>(proxy->m_clientObject), query_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Collider* collider = Met(result.m_hitCollisionObject, result.m_localShapeInfo);
        if (!Findable(collider, query_, result.m_hitCollisionObject))
            return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const SweepHit hit{result.m_hitCollisionObject, collider, result.m_hitFraction,
                           result.m_hitPointLocal, normal};
        auto it =
            std::find_if(hits.begin(), hits.end(), [&](const SweepHit& h) { return h.collider == collider; });
        if (it == hits.end())
            hits.push_back(hit);
        else if (result.m_hitFraction < it->fraction)
            *it = hit;
        return m_closestHitFraction;
    }
    std::vector<SweepHit> hits;

private:
    Query query_;
};

// Whether a convex probe meets a body of a mesh as Bullet's contact test would find it, each triangle about
// the probe tested by Bullet's own callback; one point met tells it, so the other triangles, each a
// closest-points search, are passed over.
class MeshMet final : public btManifoldResult {
public:
    MeshMet(const btCollisionObjectWrapper* probe, const btCollisionObjectWrapper* mesh)
        : btManifoldResult(probe, mesh) {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0)
            met = true;
    }
    bool met = false;
};

class UntilMet final : public btTriangleCallback {
public:
    UntilMet(btTriangleCallback& each, const MeshMet& result) : each_(each), result_(result) {}
    void processTriangle(btVector3* triangle, int part, int index) override {
        if (!result_.met)
            each_.processTriangle(triangle, part, index);
    }

private:
    btTriangleCallback& each_;
    const MeshMet& result_;
};

bool ProbeMeetsMesh(SceneWorld& world, const btCollisionObject& probe, const btCollisionObject& object) {
    const btCollisionObjectWrapper probeWrap(nullptr, probe.getCollisionShape(), &probe, probe.getWorldTransform(),
                                             -1, -1);
    const btCollisionObjectWrapper meshWrap(nullptr, object.getCollisionShape(), &object,
                                            object.getWorldTransform(), -1, -1);
    const auto& mesh = *static_cast<const btConcaveShape*>(object.getCollisionShape());
    MeshMet result(&probeWrap, &meshWrap);
    btConvexTriangleCallback each(&world.dispatcher, &probeWrap, &meshWrap, false);
    result.setPersistentManifold(each.m_manifoldPtr);
    each.setTimeStepAndCounters(mesh.getMargin(), world.world.getDispatchInfo(), &probeWrap, &meshWrap, &result);
    each.m_manifoldPtr->setBodies(&probe, &object);
    UntilMet until(each, result);
    mesh.processAllTriangles(&until, each.getAabbMin(), each.getAabbMax());
    each.clearWrapperData();
    return result.met;
}

// Whether every child of a compound body lies well within a ball: each then sinks into it, and is met by
// Bullet's test of the pair. A bot's search sphere of its whole reach holds most aircraft so.
bool BallHoldsEveryChild(const btSphereShape& ball, const btTransform& at, const btCollisionObject& object) {
    const auto& compound = *static_cast<const btCompoundShape*>(object.getCollisionShape());
    const btVector3& centre = at.getOrigin();
    const btScalar radius = ball.getRadius();
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        btVector3 lo;
        btVector3 hi;
        compound.getChildShape(i)->getAabb(object.getWorldTransform() * compound.getChildTransform(i), lo, hi);
        const btVector3 far((centre.x() - lo.x() > hi.x() - centre.x()) ? lo.x() : hi.x(),
                            (centre.y() - lo.y() > hi.y() - centre.y()) ? lo.y() : hi.y(),
                            (centre.z() - lo.z() > hi.z() - centre.z()) ? lo.z() : hi.z());
        const btScalar slack = btScalar(1e-4) * (radius + centre.length() + far.length()) + btScalar(0.01);
        if (!((far - centre).length() + slack < radius))
            return false;
    }
    return true;
}

class Overlaps final : public btCollisionWorld::ContactResultCallback {
public:
    Overlaps(const Query& query, SceneWorld& world, const btCollisionObject& probe)
        : query_(query), world_(world), probe_(probe) {}
    // A body of a mesh, and one of boxes a ball holds whole, are met here rather than by Bullet: what each
    // finds is all the same.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!AnyFindable(object, query_))
            return false;
        const btCollisionShape& probe = *probe_.getCollisionShape();
        if (object->getCollisionShape()->isCompound() && probe.getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
            BallHoldsEveryChild(static_cast<const btSphereShape&>(probe), probe_.getWorldTransform(), *object)) {
            const BodyEntry& entry = *EntryOf(object);
            for (std::size_t i = 0; i < entry.colliders.size(); ++i) {
                Collider* collider = entry.PartAt(static_cast<int>(i));
                if (Findable(collider, query_))
                    meshes.push_back(collider);
            }
            return false;
        }
        if (object->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE || !probe.isConvex())
            return true;
        if (ProbeMeetsMesh(world_, probe_, *object)) {
            Collider* collider = EntryOf(object)->PartAt(0);
            if (Findable(collider, query_))
                meshes.push_back(collider);
        }
        return false;
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int index0,
                             const btCollisionObjectWrapper* b, int, int index1) override {
        if (point.getDistance() > 0)
            return 0;
        for (const auto& [side, index] : {std::pair(a, index0), std::pair(b, index1)}) {
            const BodyEntry* entry = EntryOf(side->getCollisionObject());
            Collider* collider = entry != nullptr ? entry->PartAt(index) : nullptr;
            if (Findable(collider, query_))
                found.push_back(collider);
        }
        return 0;
    }
    std::vector<const Collider*> found;
    // What needsCollision met itself.
    mutable std::vector<const Collider*> meshes;

private:
    Query query_;
    SceneWorld& world_;
    const btCollisionObject& probe_;
};

void Fill(RaycastHit& hit, const btCollisionObject* object, Collider* collider, Vector3 origin,
          Vector3 direction, float distance, const btVector3& normal) {
    const BodyEntry* entry = EntryOf(object);
    hit.collider = collider;
    hit.rigidbody = entry->motion == BodyEntry::Motion::Static ? nullptr : entry->rigidbody;
    hit.distance = distance;
    hit.point = origin + direction * distance;
    hit.normal = FromBullet(normal).normalized();
}

// Runs a cast from `origin` in every world, each with its own finite reach.
template <class Cast>
void EachWorld(Vector3 origin, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
               const Cast& cast) {
    PhysicsWorlds& worlds = PhysicsWorlds::Current();
    PhysicsWorlds::Impl& impl = worlds.ForQuery();
    const Query query = Ask(worlds, layerMask, triggers, &origin);
    for (auto& world : impl.worlds) {
        if (world->world.getNumCollisionObjects() == 0)
            continue;
        cast(*world, std::min(Reach(origin, *world), maxDistance), query);
    }
}

std::vector<Collider*> Overlap(const btCollisionShape& shape, const btTransform& pose, int layerMask,
                               QueryTriggerInteraction triggers) {
    PhysicsWorlds& worlds = PhysicsWorlds::Current();
    PhysicsWorlds::Impl& impl = worlds.ForQuery();
    const Query query = Ask(worlds, layerMask, triggers);
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    std::vector<const Collider*> found;
    for (auto& world : impl.worlds) {
        Overlaps overlaps(query, *world, probe);
        world->world.contactTest(&probe, overlaps);
        found.insert(found.end(), overlaps.found.begin(), overlaps.found.end());
        found.insert(found.end(), overlaps.meshes.begin(), overlaps.meshes.end());
    }
    std::vector<Collider*> colliders;
    for (Collider* collider : impl.colliders) {
        if (std::find(found.begin(), found.end(), collider) != found.end())
            colliders.push_back(collider);
    }
    return colliders;
}

// What a wheel stands on: solid colliders its layer meets, its own body's passed through.
class WheelGround final : public btCollisionWorld::ClosestRayResultCallback {
public:
    WheelGround(const btVector3& from, const btVector3& to, const PhysicsWorlds& worlds, const Rigidbody* own,
                int layer)
        : ClosestRayResultCallback(from, to), worlds_(worlds), own_(own), layer_(layer) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const BodyEntry* entry = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (entry == nullptr || entry->trigger || entry->rigidbody == own_)
            return false;
        return std::any_of(entry->colliders.begin(), entry->colliders.end(),
                           [this](const Collider* collider) { return Meets(collider); });
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider = Met(result.m_collisionObject, result.m_localShapeInfo);
        if (!Meets(collider))
            return m_closestHitFraction;
        met = collider;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    Collider* met = nullptr;

private:
    bool Meets(const Collider* collider) const {
        return collider != nullptr && !collider->isTrigger() && collider->enabled() &&
               collider->gameObject()->activeInHierarchy() &&
               worlds_.LayersCollide(layer_, collider->gameObject()->layer());
    }

    const PhysicsWorlds& worlds_;
    const Rigidbody* own_;
    int layer_;
};

}  // namespace

// A short cast meets each leaf of its patch by the walk's own test of the leaf's box, in the walk's order:
// a leaf the walk would meet lies in the patch, so the cast meets the same bodies one after another.
void WalkRay(SceneWorld& world, const btVector3& from, const btVector3& to, btBroadphaseRayCallback& walk) {
    btVector3 min = from;
    btVector3 max = from;
    min.setMin(to);
    max.setMax(to);
    const btVector3 span = max - min;
    if (span.x() > kShortCast || span.y() > kShortCast || span.z() > kShortCast) {
        world.broadphase.rayTest(from, to, walk);
        return;
    }
    SceneWorld::Patch& patch = world.patch;
    if (!Holds(patch, min, max)) {
        const btVector3 reach(kPatchReach, kPatchReach, kPatchReach);
        GatherPatch(world, min - reach, max + reach);
    }
    for (const SceneWorld::Patch::Leaf& leaf : patch.leaves) {
        btScalar near = 1;
        if (btRayAabb2(from, walk.m_rayDirectionInverse, walk.m_signs, leaf.bounds, near, 0,
                       walk.m_lambda_max))
            walk.process(leaf.proxy);
    }
}

namespace {

// The masks whose bodies a world keeps listed: the casts' own, and two for each bot, which leave out the
// bot's own layer (sixteen in the naval battle's master client, which evicted each other from eight).
constexpr std::size_t kMasksKept = 32;
// A mask of more bodies than this is cast by the walk of the trees, which passes over whole branches of
// them; a box tested alone costs about what a node of the walk does.
constexpr std::size_t kMaskedMost = 64;

// The world's bodies with a collider on one of the mask's layers, as the bodies and the layers stand now.
[[gnu::always_inline]] inline const std::vector<const btDbvtProxy*>& MaskedBodies(SceneWorld& world, int mask) {
    const uint64_t layers = LayerClock::Now();
    SceneWorld::MaskBodies* known = nullptr;
    for (SceneWorld::MaskBodies& bodies : world.maskBodies) {
        if (bodies.mask == mask) {
            known = &bodies;
            break;
        }
    }
    if (known == nullptr) {
        if (world.maskBodies.size() < kMasksKept) {
            known = &world.maskBodies.emplace_back();
        } else {
            known = &*std::min_element(
                world.maskBodies.begin(), world.maskBodies.end(),
                [](const SceneWorld::MaskBodies& a, const SceneWorld::MaskBodies& b) { return a.used < b.used; });
        }
        known->mask = mask;
        known->membership = 0;
    }
    known->used = ++world.maskUses;
    if (known->membership != world.membership || known->layers != layers) {
        known->proxies.clear();
        const btCollisionObjectArray& objects = world.world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            BodyEntry* entry = EntryOf(objects[i]);
            if (entry == nullptr)
                continue;
            if (entry->layersAt != layers) {
                entry->layers = 0;
                for (const Collider* collider : entry->colliders) {
                    const int layer = collider->gameObject()->layer();
                    if (layer >= 0 && layer < 32)
                        entry->layers |= 1U << layer;
                }
                entry->layersAt = layers;
            }
            if ((entry->layers & static_cast<uint32_t>(mask)) != 0)
                known->proxies.push_back(static_cast<const btDbvtProxy*>(objects[i]->getBroadphaseHandle()));
        }
        known->membership = world.membership;
        known->layers = layers;
    }
    return known->proxies;
}

// Whether the walk of the broadphase's trees meets leaf `a` before leaf `b`: the moving bodies' tree first,
// each depth first with the second child before the first.
bool WalkedBefore(const btDbvtBroadphase& broadphase, const btDbvtNode* a, const btDbvtNode* b) {
    int depthA = 0;
    int depthB = 0;
    const btDbvtNode* rootA = a;
    const btDbvtNode* rootB = b;
    for (; rootA->parent != nullptr; rootA = rootA->parent)
        ++depthA;
    for (; rootB->parent != nullptr; rootB = rootB->parent)
        ++depthB;
    if (rootA != rootB)
        return rootA == broadphase.m_sets[0].m_root;
    for (; depthA > depthB; --depthA)
        a = a->parent;
    for (; depthB > depthA; --depthB)
        b = b->parent;
    while (a->parent != b->parent) {
        a = a->parent;
        b = b->parent;
    }
    return a == a->parent->childs[1];
}

}  // namespace

namespace {

// Of the mask's bodies, those whose leaves the walk of the trees meets, each leaf's box grown as the walk
// grows it for a swept box [aabbMin, aabbMax] (`Grown`), told to `walk` in the walk's order. A box the cast
// meets lies within each box above it, which it meets as well (the boxes above it are grown alike), so the
// walk reaches every such leaf; the walk's other leaves have nothing the cast may find.
template <bool Grown>
[[gnu::always_inline]] inline void MeetMasked(SceneWorld& world, const std::vector<const btDbvtProxy*>& bodies,
                                              const btVector3& from, const btVector3& to,
                                              btBroadphaseRayCallback& walk, const btVector3& aabbMin,
                                              const btVector3& aabbMax) {
    // A lone body is met or not by the walk's own test: the pass below only leaves out early what that test
    // leaves out, and the list and its order only matter for more than one. Every shadow plane's mask is the
    // sea alone, which its ray meets.
    if (bodies.size() == 1) {
        const btDbvtVolume& volume = bodies.front()->leaf->volume;
        const btVector3 bounds[2] = {volume.Mins() - aabbMax, volume.Maxs() - aabbMin};
        btScalar near = 1;
        if (btRayAabb2(from, walk.m_rayDirectionInverse, walk.m_signs, bounds, near, 0, walk.m_lambda_max))
            walk.process(bodies.front());
        return;
    }
    btVector3 min = from;
    btVector3 max = from;
    min.setMin(to);
    max.setMax(to);
    // A box clear of the segment's own box by more than the test's rounding could reach is one the test
    // leaves out too: it is passed over for a few compares.
    btVector3 far = from.absolute() + to.absolute();
    if constexpr (Grown)
        far += aabbMin.absolute() + aabbMax.absolute();
    const btScalar margin = 1e-3F * (1 + std::max({far.x(), far.y(), far.z()}));
    const btVector3 low = min - btVector3(margin, margin, margin);
    const btVector3 high = max + btVector3(margin, margin, margin);
    const btVector3& inverse = walk.m_rayDirectionInverse;
    std::vector<const btDbvtProxy*>& met = world.metLeaves;
    met.clear();
    const auto meet = [&](const btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi) {
        // Across the sea first: most boxes a cast passes lie beside it, few above or below. The first test
        // leaves out the most of the aims' boxes.
        if (hi.z() < low.z() || lo.x() > high.x() || hi.x() < low.x() || lo.z() > high.z() || lo.y() > high.y() ||
            hi.y() < low.y())
            return;
        const btVector3 bounds[2] = {lo, hi};
        btScalar near = 1;
        if (btRayAabb2(from, inverse, walk.m_signs, bounds, near, 0, walk.m_lambda_max))
            met.push_back(proxy);
    };
    if constexpr (Grown) {
        // The walk's bounds of a box are its own less these; copied, so that they stay in registers.
        const btVector3 lowBy = aabbMax;
        const btVector3 highBy = aabbMin;
        for (const btDbvtProxy* proxy : bodies) {
            const btDbvtVolume& volume = proxy->leaf->volume;
            const btVector3& lo = volume.Mins();
            const btVector3& hi = volume.Maxs();
            // As `meet` tests, each grown bound made only when the test reads it.
            if (lo.x() - lowBy.x() > high.x() || hi.x() - highBy.x() < low.x() || lo.z() - lowBy.z() > high.z() ||
                hi.z() - highBy.z() < low.z() || lo.y() - lowBy.y() > high.y() || hi.y() - highBy.y() < low.y())
                continue;
            const btVector3 bounds[2] = {lo - lowBy, hi - highBy};
            btScalar near = 1;
            if (btRayAabb2(from, inverse, walk.m_signs, bounds, near, 0, walk.m_lambda_max))
                met.push_back(proxy);
        }
    } else {
        for (const btDbvtProxy* proxy : bodies) {
            const btDbvtVolume& volume = proxy->leaf->volume;
            meet(proxy, volume.Mins(), volume.Maxs());
        }
    }
    for (std::size_t i = 1; i < met.size(); ++i) {
        for (std::size_t j = i; j > 0 && WalkedBefore(world.broadphase, met[j]->leaf, met[j - 1]->leaf); --j)
            std::swap(met[j], met[j - 1]);
    }
    for (const btDbvtProxy* proxy : met)
        walk.process(proxy);
}

// A test of a box is monotone in its bounds only while no term of it can come out undefined.
// x - x is 0 for a finite x and not a number otherwise, so one compare tells all seven.
[[gnu::always_inline]] inline bool Finite(const btVector3& from, const btBroadphaseRayCallback& walk) {
    const btVector3& inverse = walk.m_rayDirectionInverse;
    const btScalar zero = (walk.m_lambda_max - walk.m_lambda_max) +
                          ((inverse.x() - inverse.x()) + (inverse.y() - inverse.y()) + (inverse.z() - inverse.z())) +
                          ((from.x() - from.x()) + (from.y() - from.y()) + (from.z() - from.z()));
    return zero == 0;
}

}  // namespace

// A long cast of a mask's layers meets only the bodies with a collider on them, in the walk's order.
void WalkMaskedRay(SceneWorld& world, const btVector3& from, const btVector3& to, btBroadphaseRayCallback& walk,
                   int mask) {
    btVector3 min = from;
    btVector3 max = from;
    min.setMin(to);
    max.setMax(to);
    const btVector3 span = max - min;
    if (span.x() <= kShortCast && span.y() <= kShortCast && span.z() <= kShortCast) {
        WalkRay(world, from, to, walk);
        return;
    }
    const std::vector<const btDbvtProxy*>* bodies = Finite(from, walk) ? &MaskedBodies(world, mask) : nullptr;
    if (bodies == nullptr || bodies->size() > kMaskedMost) {
        world.broadphase.rayTest(from, to, walk);
        return;
    }
    const btVector3 none(0, 0, 0);
    MeetMasked<false>(world, *bodies, from, to, walk, none, none);
}

// A swept box's cast of a mask's layers meets only the bodies with a collider on them, in the walk's order.
void WalkMaskedSweep(SceneWorld& world, const btVector3& from, const btVector3& to, const btVector3& aabbMin,
                     const btVector3& aabbMax, btBroadphaseRayCallback& walk, int mask) {
    bool finite = Finite(from, walk);
    for (int i = 0; i < 3; ++i)
        finite = finite && std::isfinite(aabbMin[i]) && std::isfinite(aabbMax[i]);
    const std::vector<const btDbvtProxy*>* bodies = finite ? &MaskedBodies(world, mask) : nullptr;
    if (bodies == nullptr || bodies->size() > kMaskedMost) {
        world.broadphase.rayTest(from, to, walk, aabbMin, aabbMax);
        return;
    }
    MeetMasked<true>(world, *bodies, from, to, walk, aabbMin, aabbMax);
}

namespace {

// A mesh's triangles met by a ray in its own space, each hit told to `result` as Bullet's own cast of a ray
// against a mesh tells it.
class MeshRayHits final : public btTriangleRaycastCallback {
public:
    MeshRayHits(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
                const btCollisionObject& object)
        : btTriangleRaycastCallback(from, to, result.m_flags), result_(result), object_(object) {
        m_hitFraction = result.m_closestHitFraction;
    }
    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId,
                       int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shape;
        shape.m_shapePart = partId;
        shape.m_triangleIndex = triangleIndex;
        btCollisionWorld::LocalRayResult hit(
            &object_, &shape, object_.getWorldTransform().getBasis() * hitNormalLocal, hitFraction);
        return result_.addSingleResult(hit, true);
    }

private:
    btCollisionWorld::RayResultCallback& result_;
    const btCollisionObject& object_;
};

// A mesh's triangles met by a sweep, each told to `result` as Bullet's own sweep against a mesh tells it;
// a triangle whose plane the sweep keeps clear of is not cast against.
class MeshSweepHits final : public btTriangleConvexcastCallback {
public:
    MeshSweepHits(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                  const btCollisionObject& object, const btTriangleMeshShape& mesh,
                  btCollisionWorld::ConvexResultCallback& result)
        : btTriangleConvexcastCallback(&shape, from, to, object.getWorldTransform(), mesh.getMargin()),
          result_(result),
          object_(object) {
        const btTransform toMesh = object.getWorldTransform().inverse();
        source_ = toMesh * from.getOrigin();
        target_ = toMesh * to.getOrigin();
        btVector3 centre;
        btScalar radius = 0;
        shape.getBoundingSphere(centre, radius);
        // The shape's whole reach about its origin, the triangle's margin and a tenth of a metre for the
        // cast's own tolerance.
        reach_ = centre.length() + radius + mesh.getMargin() + 0.1F;
    }
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        const btVector3 normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
        const btScalar length = normal.length();
        if (length > 0) {
            const btScalar a = normal.dot(source_ - triangle[0]) / length;
            const btScalar b = normal.dot(target_ - triangle[0]) / length;
            if ((a > reach_ && b > reach_) || (a < -reach_ && b < -reach_))
                return;
        }
        btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
    }
    btScalar reportHit(const btVector3& hitNormalLocal, const btVector3& hitPointLocal, btScalar hitFraction,
                       int partId, int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shape;
        shape.m_shapePart = partId;
        shape.m_triangleIndex = triangleIndex;
        if (hitFraction > result_.m_closestHitFraction)
            return hitFraction;
        btCollisionWorld::LocalConvexResult hit(&object_, &shape, hitNormalLocal, hitPointLocal, hitFraction);
        return result_.addSingleResult(hit, true);
    }

private:
    btCollisionWorld::ConvexResultCallback& result_;
    const btCollisionObject& object_;
    btVector3 source_;
    btVector3 target_;
    btScalar reach_ = 0;
};

// One part of a mesh's arrays, locked for reading while it lives.
struct LockedPart {
    const btStridingMeshInterface& mesh;
    const int part;
    const unsigned char* vertices = nullptr;
    const unsigned char* indices = nullptr;
    int vertexCount = 0;
    int vertexStride = 0;
    int indexStride = 0;
    int faces = 0;
    PHY_ScalarType vertexType = PHY_FLOAT;
    PHY_ScalarType indexType = PHY_INTEGER;

    LockedPart(const btStridingMeshInterface& of, int index) : mesh(of), part(index) {
        mesh.getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride, &indices,
                                              indexStride, faces, indexType, part);
    }
    ~LockedPart() { mesh.unLockReadOnlyVertexBase(part); }
    LockedPart(const LockedPart&) = delete;
    LockedPart& operator=(const LockedPart&) = delete;
};

// The mesh's corners as Bullet reads them from its arrays of ints and floats; false for arrays of other
// kinds.
bool Plain(const btStridingMeshInterface& mesh) {
    for (int part = 0; part < mesh.getNumSubParts(); ++part) {
        const LockedPart locked(mesh, part);
        if (locked.vertexType != PHY_FLOAT || locked.indexType != PHY_INTEGER)
            return false;
    }
    return true;
}

// The mesh's leaf nodes whose boxes reach into the patch, in their array's order: the order in which
// Bullet's walk of the tree meets them.
const std::vector<int>* MeshNodes(SceneWorld::Patch& patch, const btCollisionObject& object,
                                  btBvhTriangleMeshShape& mesh) {
    for (std::size_t i = 0; i < patch.meshesKnown; ++i) {
        if (patch.meshes[i].object == &object)
            return &patch.meshes[i].nodes;
    }
    const btQuantizedBvh& tree = *mesh.getOptimizedBvh();
    const auto& array = mesh.getOptimizedBvh()->getQuantizedNodeArray();
    if (array.size() == 0 || !Plain(*mesh.getMeshInterface()))
        return nullptr;
    const btTransform toMesh = object.getWorldTransform().inverse();
    btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 max = -min;
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 at = toMesh * btVector3((corner & 1) ? patch.max.x() : patch.min.x(),
                                                (corner & 2) ? patch.max.y() : patch.min.y(),
                                                (corner & 4) ? patch.max.z() : patch.min.z());
        min.setMin(at);
        max.setMax(at);
    }
    unsigned short low[3];
    unsigned short high[3];
    tree.quantizeWithClamp(low, min, 0);
    tree.quantizeWithClamp(high, max, 1);
    if (patch.meshesKnown == patch.meshes.size())
        patch.meshes.emplace_back();
    SceneWorld::Patch::Mesh& known = patch.meshes[patch.meshesKnown++];
    known.object = &object;
    std::vector<int>& nodes = known.nodes;
    nodes.clear();
    // The root's escape index is the count of the tree's nodes, which its array may outnumber.
    const int end = array[0].isLeafNode() ? 1 : array[0].getEscapeIndex();
    for (int index = 0; index < end;) {
        const btQuantizedBvhNode& node = array[index];
        const bool overlap = testQuantizedAabbAgainstQuantizedAabb(low, high, node.m_quantizedAabbMin,
                                                                   node.m_quantizedAabbMax);
        if (node.isLeafNode() && overlap)
            nodes.push_back(index);
        index += node.isLeafNode() || overlap ? 1 : node.getEscapeIndex();
    }
    return &nodes;
}

}  // namespace

void SweepThroughMesh(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                      const btCollisionObject& object, btCollisionWorld::ConvexResultCallback& result,
                      btScalar allowedPenetration) {
    auto& mesh =
        *static_cast<btBvhTriangleMeshShape*>(const_cast<btCollisionShape*>(object.getCollisionShape()));
    const btTransform toMesh = object.getWorldTransform().inverse();
    MeshSweepHits hits(shape, from, to, object, mesh, result);
    hits.m_hitFraction = result.m_closestHitFraction;
    hits.m_allowedPenetration = allowedPenetration;
    btVector3 min;
    btVector3 max;
    shape.getAabb(btTransform(toMesh.getBasis() * to.getBasis()), min, max);
    mesh.performConvexcast(&hits, toMesh * from.getOrigin(), toMesh * to.getOrigin(), min, max);
}

// Of the patch's leaf nodes, a ray meets those that Bullet's walk of the mesh's tree meets, by the walk's
// own tests, in its order: a node it meets lies in the patch, and so does each node above it.
void CastThroughMesh(SceneWorld& world, const btVector3& from, const btVector3& to,
                     const btCollisionObject& object, btCollisionWorld::RayResultCallback& result) {
    auto& mesh =
        *static_cast<btBvhTriangleMeshShape*>(const_cast<btCollisionShape*>(object.getCollisionShape()));
    btVector3 min = from;
    btVector3 max = from;
    min.setMin(to);
    max.setMax(to);
    const std::vector<int>* nodes = mesh.usesQuantizedAabbCompression() &&
                                            mesh.getOptimizedBvh() != nullptr && Holds(world.patch, min, max)
                                        ? MeshNodes(world.patch, object, mesh)
                                        : nullptr;
    const btTransform toMesh = object.getWorldTransform().inverse();
    const btVector3 source = toMesh * from;
    const btVector3 target = toMesh * to;
    MeshRayHits hits(source, target, result, object);
    if (nodes == nullptr) {
        // Bullet's own walk of the mesh's tree, as its cast of a ray against the mesh runs it.
        mesh.performRaycast(&hits, source, target);
        return;
    }
    btVector3 direction = target - source;
    direction.normalize();
    const btScalar reach = direction.dot(target - source);
    for (int i = 0; i < 3; ++i)
        direction[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
    const unsigned int signs[3] = {direction[0] < 0, direction[1] < 0, direction[2] < 0};
    btVector3 low = source;
    btVector3 high = source;
    low.setMin(target);
    high.setMax(target);
    const btQuantizedBvh& tree = *mesh.getOptimizedBvh();
    unsigned short quantizedLow[3];
    unsigned short quantizedHigh[3];
    tree.quantizeWithClamp(quantizedLow, low, 0);
    tree.quantizeWithClamp(quantizedHigh, high, 1);
    const auto& array = mesh.getOptimizedBvh()->getQuantizedNodeArray();
    const btStridingMeshInterface& corners = *mesh.getMeshInterface();
    for (const int index : *nodes) {
        const btQuantizedBvhNode& node = array[index];
        if (!testQuantizedAabbAgainstQuantizedAabb(quantizedLow, quantizedHigh, node.m_quantizedAabbMin,
                                                   node.m_quantizedAabbMax))
            continue;
        const btVector3 bounds[2] = {tree.unQuantize(node.m_quantizedAabbMin),
                                     tree.unQuantize(node.m_quantizedAabbMax)};
        btScalar near = 1;
        if (!btRayAabb2(source, direction, signs, bounds, near, 0, reach))
            continue;
        const int part = node.getPartId();
        const int triangle = node.getTriangleIndex();
        const LockedPart locked(corners, part);
        const auto* index3 =
            reinterpret_cast<const unsigned int*>(locked.indices + triangle * locked.indexStride);
        const btVector3& scale = corners.getScaling();
        btVector3 points[3];
        for (int j = 2; j >= 0; --j) {
            const auto* at = reinterpret_cast<const float*>(locked.vertices + index3[j] * locked.vertexStride);
            points[j] = btVector3(at[0] * scale.getX(), at[1] * scale.getY(), at[2] * scale.getZ());
        }
        hits.processTriangle(points, part, triangle);
    }
}

bool CastWheelRay(const PhysicsWorlds& worlds, SceneWorld& world, const btVector3& from, const btVector3& to,
                  const Rigidbody* own, int layer, WheelRay& ray) {
    WheelGround ground(from, to, worlds, own, layer);
    RayWalk walk(from, to, ground, world);
    WalkRay(world, from, to, walk);
    if (!ground.hasHit())
        return false;
    ray.object = ground.m_collisionObject;
    ray.collider = ground.met;
    ray.fraction = ground.m_closestHitFraction;
    ray.normal =
        ground.m_hitNormalWorld.fuzzyZero() ? btVector3(0, 1, 0) : ground.m_hitNormalWorld.normalized();
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    const Vector3 origin = ray.origin();
    const Vector3 direction = ray.direction();
    if (!(maxDistance > 0) || direction.sqrMagnitude() == 0)
        return false;
    bool found = false;
    EachWorld(origin, maxDistance, layerMask, triggers,
              [&](SceneWorld& world, float reach, const Query& query) {
                  const btVector3 from = ToBullet(origin);
                  const btVector3 to = ToBullet(origin + direction * reach);
                  ClosestRay closest(from, to, query);
                  RayWalk walk(from, to, closest, world);
                  WalkMaskedRay(world, from, to, walk, query.layerMask);
                  const float distance = closest.m_closestHitFraction * reach;
                  if (closest.hasHit() && (!found || distance < hit.distance)) {
                      Fill(hit, closest.m_collisionObject, closest.met, origin, direction, distance,
                           closest.m_hitNormalWorld);
                      found = true;
                  }
              });
    return found;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    direction = direction.normalized();
    if (!(maxDistance > 0) || direction.sqrMagnitude() == 0 || !(radius > 0))
        return false;
    // A ball's margin is its radius; the ball and its poses are made only for a sweep that may meet
    // something.
    const btVector3 extent(radius, radius, radius);
    bool found = false;
    EachWorld(origin, maxDistance, layerMask, triggers,
              [&](SceneWorld& world, float reach, const Query& query) {
                  const btVector3 start = ToBullet(origin);
                  const btVector3 end = ToBullet(origin + direction * reach);
                  if (PassesClear(world, start, end, extent))
                      return;
                  const btMatrix3x3 unturned(1, 0, 0, 0, 1, 0, 0, 0, 1);
                  const btTransform from(unturned, start);
                  const btTransform to(unturned, end);
                  const btSphereShape ball(radius);
                  ClosestSweep closest(from.getOrigin(), to.getOrigin(), query);
                  Sweep sweep(ball, from, to, closest);
                  WalkMaskedSweep(world, from.getOrigin(), to.getOrigin(), -extent, extent, sweep, query.layerMask);
                  const float distance = closest.m_closestHitFraction * reach;
                  if (closest.hasHit() && (!found || distance < hit.distance)) {
                      Fill(hit, closest.m_hitCollisionObject, closest.met, origin, direction, distance,
                           closest.m_hitNormalWorld);
                      hit.point = FromBullet(closest.m_hitPointWorld);
                      found = true;
                  }
              });
    return found;
}

namespace {

// The sweeps' boxes as the bodies stand now; a lone sweep reads them in place rather than copy them.
const SweepPass& KnownSweeps() {
    PhysicsWorlds& worlds = PhysicsWorlds::Current();
    PhysicsWorlds::Impl& impl = worlds.ForQuery();
    if (!impl.boundsKnown)
        KnowBounds(impl);
    else if (impl.sweepsTakeTriggers != worlds.queriesHitTriggers())
        SweepPassBuilder::Build(impl, worlds.queriesHitTriggers());
    return impl.sweeps;
}

}  // namespace

bool Physics::SweepPassesClear(Vector3 from, Vector3 to, float radius) {
    return KnownSweeps().PassesClear(from, to, radius);
}

SweepPass Physics::BeginSweeps() {
    return KnownSweeps();
}

void SweepPass::Refresh() {
    *this = KnownSweeps();
}

int Physics::CapsuleCastNonAlloc(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                 std::span<RaycastHit> results, float maxDistance, int layerMask,
                                 QueryTriggerInteraction triggers) {
    direction = direction.normalized();
    if (results.empty() || !(maxDistance > 0) || direction.sqrMagnitude() == 0 || !(radius > 0))
        return 0;
    const Vector3 axis = point2 - point1;
    const float length = axis.magnitude();
    const btCapsuleShape capsule(radius, length);
    const Quaternion turn =
        length > 0 ? Quaternion::FromToRotation(Vector3::up(), axis / length) : Quaternion::identity();
    const Vector3 centre = (point1 + point2) * 0.5F;
    std::vector<RaycastHit> all;
    EachWorld(centre, maxDistance, layerMask, triggers,
              [&](SceneWorld& world, float reach, const Query& query) {
                  const btTransform from(ToBullet(turn), ToBullet(centre));
                  const btTransform to(ToBullet(turn), ToBullet(centre + direction * reach));
                  AllSweep sweep(query);
                  world.world.convexSweepTest(&capsule, from, to, sweep);
                  for (const SweepHit& h : sweep.hits) {
                      RaycastHit hit;
                      Fill(hit, h.object, h.collider, centre, direction, h.fraction * reach, h.normal);
                      hit.point = FromBullet(h.point);
                      all.push_back(hit);
                  }
              });
    std::stable_sort(all.begin(), all.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    const size_t count = std::min(all.size(), results.size());
    std::copy_n(all.begin(), count, results.begin());
    return static_cast<int>(count);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    if (!(radius >= 0))
        return {};
    const btSphereShape ball(std::max(radius, 1e-6F));
    return Overlap(ball, btTransform(btQuaternion(0, 0, 0, 1), ToBullet(position)), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask, QueryTriggerInteraction triggers) {
    const btBoxShape box(
        btVector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)));
    return Overlap(box, btTransform(ToBullet(orientation), ToBullet(center)), layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorlds::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}

void Physics::SyncTransforms() {
    PhysicsWorlds::Current().SyncTransforms();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorlds::Current().GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorlds::Current().queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorlds::Current().SetQueriesHitTriggers(hit);
}

int Physics::defaultSolverIterations() {
    return PhysicsWorlds::Current().defaultSolverIterations();
}

void Physics::SetDefaultSolverIterations(int count) {
    PhysicsWorlds::Current().SetDefaultSolverIterations(count);
}

}  // namespace engine
