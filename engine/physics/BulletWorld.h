#pragma once

// The Bullet side of the physics worlds; included only by the physics sources.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsWorlds.h"

namespace engine {

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}

inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

inline btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// One collider in its scene's world.
struct BodyEntry {
    enum class Motion { Static, Kinematic, Dynamic };

    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    int layer = 0;
    // The world the body is in, -1 while it is out (inactive object, disabled collider).
    int scene = -1;
    Motion motion = Motion::Static;
    std::vector<float> shapeKey;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btCollisionShape> child;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    Vector3 lastPosition;
    Quaternion lastRotation;
    // The centre of mass in world units from the object's origin, as the body's pose holds it.
    Vector3 massOffset;
    // Its velocity as the step began, for how fast it met what it touched.
    Vector3 stepVelocity;
};

// Two colliders touching after a step, the first made first.
struct BodyPair {
    struct Point {
        Vector3 point;
        // From the second collider towards the first.
        Vector3 normal;
        float separation;
    };
    ObjectId first;
    ObjectId second;
    bool trigger = false;
    Vector3 firstVelocity;
    Vector3 secondVelocity;
    std::vector<Point> points;
};

// Holds each body's push out of what it sinks into to the body's maximum depenetration velocity.
class DepenetrationSolver final : public btSequentialImpulseConstraintSolver {
protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    float MaxDepenetration(int solverBody) const;
};

struct SceneWorld {
    explicit SceneWorld(int handle, btOverlapFilterCallback* filter);
    ~SceneWorld();
    SceneWorld(const SceneWorld&) = delete;
    SceneWorld& operator=(const SceneWorld&) = delete;

    int handle;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    DepenetrationSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bodies that joined since the broadphase trees were last rebuilt.
    int joined = 0;
    // The ball around every body of the world, for the finite end of casts; bodies move only in a sync or
    // a step, which forget it.
    bool reachKnown = false;
    Vector3 reachCentre;
    float reachRadius = 0;
};

struct PhysicsWorlds::Impl {
    // Colliders in the order they were made.
    std::vector<std::unique_ptr<BodyEntry>> entries;
    // Worlds in the order their scenes were first met.
    std::vector<std::unique_ptr<SceneWorld>> worlds;
    std::unique_ptr<btOverlapFilterCallback> filter;
    // What touched after the last step, to tell enter and stay from exit.
    std::vector<BodyPair> touches;

    BodyEntry* Find(const Collider* collider) const;
    SceneWorld* World(int handle) const;
};

inline BodyEntry* EntryOf(const btCollisionObject* object) {
    return static_cast<BodyEntry*>(object->getUserPointer());
}

}  // namespace engine
