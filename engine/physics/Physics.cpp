#include "engine/physics/Physics.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}

Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

bool InMask(int layerMask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1U) != 0;
}

// The colliders a cast from `origin` may find: enabled, on active objects, on the mask's layers, and not
// holding the origin.
std::vector<BoxCollider*> Candidates(Vector3 origin, int layerMask) {
    std::vector<BoxCollider*> found;
    for (BoxCollider* box : FindObjectsOfType<BoxCollider>()) {
        if (box->enabled() && InMask(layerMask, box->gameObject()->layer()) && !box->ContainsPoint(origin))
            found.push_back(box);
    }
    return found;
}

// How far along any ray from `origin` the candidates can be met at most: a finite end for the cast that
// keeps the hit fraction precise.
float Reach(Vector3 origin, const std::vector<BoxCollider*>& boxes) {
    float reach = 0;
    for (const BoxCollider* box : boxes) {
        const Bounds bounds = box->bounds();
        reach = std::max(reach, Vector3::Distance(origin, bounds.center()) + bounds.extents().magnitude());
    }
    return reach + 1.0F;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    hit = RaycastHit{};
    const Vector3 origin = ray.origin();
    const Vector3 direction = ray.direction();
    if (!(maxDistance > 0) || direction.sqrMagnitude() == 0)
        return false;
    const std::vector<BoxCollider*> boxes = Candidates(origin, layerMask);
    if (boxes.empty())
        return false;
    const float reach = std::min(Reach(origin, boxes), maxDistance);

    // The world is made for the one query, so no collider outlives or escapes it; the bodies it holds are
    // declared first so that they outlast it.
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> bodies;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Transform* transform = boxes[i]->transform();
        const Vector3 scale = transform->lossyScale();
        const Vector3 half = Vector3::Scale(boxes[i]->size(), scale) * 0.5F;
        shapes.push_back(
            std::make_unique<btBoxShape>(btVector3(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z))));
        const Quaternion rotation = transform->rotation();
        btTransform pose(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                         ToBullet(transform->TransformPoint(boxes[i]->center())));
        auto body = std::make_unique<btCollisionObject>();
        body->setCollisionShape(shapes.back().get());
        body->setWorldTransform(pose);
        body->setUserIndex(static_cast<int>(i));
        world.addCollisionObject(body.get());
        bodies.push_back(std::move(body));
    }

    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * reach);
    btCollisionWorld::ClosestRayResultCallback closest(from, to);
    world.rayTest(from, to, closest);
    if (!closest.hasHit())
        return false;
    hit.collider = boxes[static_cast<std::size_t>(closest.m_collisionObject->getUserIndex())];
    hit.distance = closest.m_closestHitFraction * reach;
    hit.point = origin + direction * hit.distance;
    hit.normal = FromBullet(closest.m_hitNormalWorld).normalized();
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

}  // namespace engine
