#pragma once

// The Bullet side of the physics worlds; included only by the physics sources.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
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

// A leaf of a compound placed in the world, with its box there.
struct PlacedLeaf {
    btTransform pose;
    btVector3 min;
    btVector3 max;
    bool known = false;
};

struct KeptMesh;

// One body in its scene's world: the colliders of a Rigidbody's object and of its children without a
// Rigidbody of their own, combined; or one collider alone (fixed in the world, a mesh, or a trigger).
struct BodyEntry {
    enum class Motion { Static, Kinematic, Dynamic };

    // What gathers the colliders: the Rigidbody, or the lone collider itself.
    const Component* key = nullptr;
    const PhysicsWorlds* worlds = nullptr;
    // The body it moves with; null for a collider fixed in the world.
    Rigidbody* rigidbody = nullptr;
    // Whose pose the body takes.
    Transform* transform = nullptr;
    // The compound's child i is colliders[i]; a mesh body has one.
    std::vector<Collider*> colliders;
    // The layers of its colliders' objects as a mask, made at the layer clock's count `layersAt` (none
    // while 0): a change of the colliders sets it to 0.
    uint32_t layers = 0;
    uint64_t layersAt = 0;
    // The layer of each leaf's collider's object (kAnyLayer for a leaf of none), read at the layer clock's
    // count `leafLayersAt` (none while 0): the triggers' near phase asks it of every pair of leaves at every
    // step. A change of the colliders sets it to 0.
    static constexpr int kAnyLayer = -1;
    mutable std::vector<int> leafLayers;
    mutable uint64_t leafLayersAt = 0;
    // The colliders found for it by the sync that last found any (its count in gatheredIn).
    std::vector<Collider*> gathering;
    uint64_t gatheredIn = 0;
    // What the sync that gathered last found of it, which holds until one gathers again: whether the
    // gathering is its colliders in their order, and whether it is a mesh (fixed) or follows the Rigidbody of
    // another object or of another body on the same object (moved as kinematic).
    bool gatheringIsColliders = false;
    enum class Gathered { Own, Mesh, Follows };
    Gathered gatheredAs = Gathered::Own;
    bool trigger = false;
    // The world the body is in, -1 while it is out.
    int scene = -1;
    Motion motion = Motion::Static;
    std::vector<float> shapeKey;
    // Where the colliders lay in the body when its shape last took them.
    std::vector<float> shapePlaces;
    // What the key was last made from: the same colliders at the same versions, on objects at the same
    // local poses up to the body's, at the same scale and centre of mass make the same key.
    bool inputsKnown = false;
    // Whether its inputs are known as those of a fixed body of its gathered colliders with no centre of mass:
    // the part of a lone fixed collider's look at every sync that only a sync or a gathering changes.
    bool fixedKept = false;
    std::vector<uint32_t> shapeVersions;
    std::vector<float> keyPoses;
    // The pose clock when keyPoses last matched the objects: a chain of transforms none of which changed
    // since holds the same poses without reading them.
    uint64_t keyPosesAt = 0;
    Vector3 keyScale;
    Vector3 keyCenterOfMass;
    // A mesh body's triangles, their tree and the edges between them (which what slides across the mesh
    // must not hit), shared by every body of the process built of the same triangles.
    std::shared_ptr<const KeptMesh> keptMesh;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    // The compound's leaves as the triggers' near phase of step `leavesPlacedIn` placed them.
    mutable std::vector<PlacedLeaf> leavesPlaced;
    mutable uint64_t leavesPlacedIn = 0;
    // The body's box as step `boxIn` made it (its box in the broadphase, or the triggers' near phase), for
    // every trigger about it.
    mutable btVector3 boxMin;
    mutable btVector3 boxMax;
    mutable uint64_t boxIn = 0;
    // A lone child's pose in the world as a ray last placed it, and the body's and the child's poses it was
    // made of: a still body's, the sea's, is the same at every ray.
    mutable btTransform rayBody;
    mutable btTransform rayChild;
    mutable btTransform rayPose;
    mutable bool rayPlaced = false;
    Vector3 lastPosition;
    Quaternion lastRotation;
    // The centre of mass in world units from the object's origin, as the body's pose holds it, and the
    // same in the body's own turn, which holds until a sync places the body anew.
    Vector3 massOffset;
    Vector3 bodyMassOffset;
    // Its velocity as the step began, for how fast it met what it touched.
    Vector3 stepVelocity;
    // A kinematic body's spin as Bullet last made it of the bases of its two poses and the step.
    struct KinematicTurn {
        bool known = false;
        btScalar step = 0;
        btMatrix3x3 from;
        btMatrix3x3 to;
        btVector3 spin;
    };
    KinematicTurn kinematicTurn;
    // Bullet's damping for the last drag and step, which take a power to turn into it.
    struct Damping {
        float drag = std::numeric_limits<float>::quiet_NaN();
        float step = std::numeric_limits<float>::quiet_NaN();
        float value = 0;
    };
    Damping linearDamping;
    Damping angularDamping;
    // The size across its shape's box about its origin, which sets a fast body's swept ball, kept until
    // the shape is built anew or its leaves move (`ccdSized`).
    float ccdSize = 0;
    bool ccdSized = false;
    // The wheels' part of a step (`step` tells which): how many of the body's wheels stand on the ground,
    // and the sums over where they sit (about the centre of mass, in the body's turn: x across, z along)
    // that share the body's weight out among them.
    struct Wheels {
        uint64_t step = 0;
        int grounded = 0;
        bool shared = false;
        bool solved = false;
        // Its first and last wheel among the step's contacts.
        int first = -1;
        int last = -1;
        float count = 0;
        float x = 0;
        float z = 0;
        float xx = 0;
        float xz = 0;
        float zz = 0;
        // A wheel's share of the mass: base + acrossX * x + alongZ * z.
        float base = 0;
        float acrossX = 0;
        float alongZ = 0;
    };
    Wheels wheels;

    // The collider of the child a cast or a contact names (a mesh's triangles all name its one).
    Collider* PartAt(int index) const {
        if (colliders.size() == 1)
            return colliders.front();
        return index >= 0 && static_cast<size_t>(index) < colliders.size() ? colliders[index] : nullptr;
    }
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
    // A solid pair's alone: a trigger's pair keeps what its room last held.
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

// A trigger leaf and a leaf it holds after a step's near phase: leaf indexes as the bodies' children.
struct TriggerTouch {
    const BodyEntry* a;
    const BodyEntry* b;
    int leafA;
    int leafB;
};

// A trigger only needs to know what it holds, so its pairs skip Bullet's contact points: the near phase
// tests their leaves for overlap and lists what overlaps here, in the order of the pair cache.
class WorldDispatcher final : public btCollisionDispatcher {
public:
    explicit WorldDispatcher(btCollisionConfiguration* configuration);
    // The step's touches, the first `triggerCount` of the room, which keeps what it has grown to: a step adds
    // dozens, and a push that may grow the list is a call of its own at each.
    std::vector<TriggerTouch> triggerTouches;
    std::size_t triggerCount = 0;
    void AddTriggerTouch(const TriggerTouch& touch) {
        if (triggerCount == triggerTouches.size()) [[unlikely]]
            triggerTouches.resize(2 * triggerCount + 16);
        triggerTouches[triggerCount++] = touch;
    }
    // The step under way, unique among the worlds' steps: a body's leaves placed for one trigger pair serve
    // its other pairs of the same step.
    uint64_t step = 0;
};

// Bullet brings every body's box up to date at each step. A body fixed in the world moves only in a sync,
// which brings its box up to date there, so the step leaves the fixed ones be: the broadphase then keeps them
// in its tree of still leaves instead of touching each of them at every step.
class SceneDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
    // A body that comes or goes (which alone changes whether it is fixed) has the moving ones listed again.
    void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                            int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override {
        movingKnown_ = false;
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    }
    void removeCollisionObject(btCollisionObject* object) override {
        movingKnown_ = false;
        btDiscreteDynamicsWorld::removeCollisionObject(object);
    }
    void addRigidBody(btRigidBody* body) override {
        movingKnown_ = false;
        btDiscreteDynamicsWorld::addRigidBody(body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        movingKnown_ = false;
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    }
    void removeRigidBody(btRigidBody* body) override {
        movingKnown_ = false;
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    void UpdateAabb(btCollisionObject& object, BodyEntry& entry, uint64_t step);

    // The bodies that are not fixed, in the order of the world's objects: most of a world's are fixed, and
    // every step would pass over each of them twice.
    struct Moving {
        btCollisionObject* object;
        BodyEntry* entry;
    };
    const std::vector<Moving>& MovingBodies();
    std::vector<Moving> moving_;
    bool movingKnown_ = false;
};

// Whether a box (its half extents and pose) and a triangle (its corners and their frame's pose) lie further
// apart than `reach` along one of the box's axes or the triangle's normal; if so, nearer to each other they
// are not.
bool BoxTriangleApart(const btVector3& half, const btTransform& box, const btVector3* corners,
                      const btTransform& frame, btScalar reach);

// A box meets a mesh's triangles one at a time, each by a search for its closest points; most of the
// triangles near a box resting on the ground lie too far below it for a contact, which a separating axis
// tells at a fraction of the search's cost.
class BoxTriangleAlgorithm final : public btConvexConvexAlgorithm {
public:
    using btConvexConvexAlgorithm::btConvexConvexAlgorithm;
    void processCollision(const btCollisionObjectWrapper* box, const btCollisionObjectWrapper* triangle,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(const btConvexConvexAlgorithm::CreateFunc& convex) : convex(convex) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* box,
                                                       const btCollisionObjectWrapper* triangle) override;
        const btConvexConvexAlgorithm::CreateFunc& convex;
    };
};

// Bullet's walk of a compound's children against another shape (a hull's boxes on the sea bed's one-box
// compound, itself such a walk), with what the walk makes twice made once: the other shape's box, each child's
// box tested again after its pair was met, and the outer walk's refresh of the inner walk's contact points,
// which the inner walk makes again at once, the same points to the bit. A compound with a tree of its children,
// or of many, and a search for closest points go Bullet's own way.
class CompoundWalk final : public btCompoundCollisionAlgorithm {
public:
    using btCompoundCollisionAlgorithm::btCompoundCollisionAlgorithm;
    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    // Two compounds that both have a tree of their children meet by Bullet's walk of both trees (`trees`).
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        CreateFunc(bool swapped, btCollisionAlgorithmCreateFunc* trees) : trees(trees) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        btCollisionAlgorithmCreateFunc* trees;
    };

private:
    // Whether its walk of the pair of these shapes refreshes its children's contact points before it meets
    // anything: it does unless its compound has changed since it took its children, which it then takes anew,
    // their points gone.
    bool RefreshesFirst(const btCollisionShape& body0, const btCollisionShape& body1) const;
};

// A world holds a few hundred contacts at most, and the library's default pools of 4,096 manifolds and
// algorithms cost every client 5 M instructions to lay out; what outgrows a pool comes from the heap.
inline btDefaultCollisionConstructionInfo WorldPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

// The dispatcher's pool hands out blocks of the largest of Bullet's own algorithms and never checks a size:
// ours must add no members to the algorithms they derive from.
static_assert(sizeof(BoxTriangleAlgorithm) == sizeof(btConvexConvexAlgorithm));
static_assert(sizeof(CompoundWalk) == sizeof(btCompoundCollisionAlgorithm));

struct SceneWorld {
    explicit SceneWorld(int handle, btOverlapFilterCallback* filter);
    ~SceneWorld();
    SceneWorld(const SceneWorld&) = delete;
    SceneWorld& operator=(const SceneWorld&) = delete;

    int handle;
    btDefaultCollisionConfiguration configuration{WorldPools()};
    BoxTriangleAlgorithm::CreateFunc boxTriangle{static_cast<const btConvexConvexAlgorithm::CreateFunc&>(
        *configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE))};
    CompoundWalk::CreateFunc compoundsWalk{
        false, configuration.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE)};
    CompoundWalk::CreateFunc compoundWalk{false, nullptr};
    CompoundWalk::CreateFunc swappedCompoundWalk{true, nullptr};
    WorldDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    DepenetrationSolver solver;
    SceneDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bodies that joined since the broadphase trees were last rebuilt.
    int joined = 0;
    // The leaves of the broadphase's tree of still leaves when it was last rebuilt.
    int stillLeaves = 0;
    // The ball around every body of the world, for the finite end of casts; bodies move only in a sync or
    // a step, which forget it.
    bool reachKnown = false;
    Vector3 reachCentre;
    float reachRadius = 0;
    // The box around every body, known with the ball.
    btVector3 reachMin;
    btVector3 reachMax;
    // The broadphase leaves that reach into a box, in the order a walk of the trees meets them: the short
    // casts about one place (a vehicle's wheels) share one walk. Known until a body moves, comes or goes.
    struct Patch {
        struct Leaf {
            const btBroadphaseProxy* proxy;
            btVector3 bounds[2];
        };
        // A mesh's leaf nodes that reach into the patch, in the order of its tree's array.
        struct Mesh {
            const btCollisionObject* object;
            std::vector<int> nodes;
        };
        bool known = false;
        btVector3 min;
        btVector3 max;
        std::vector<Leaf> leaves;
        // The first `meshesKnown` are this patch's; the others keep their room for the next.
        std::vector<Mesh> meshes;
        std::size_t meshesKnown = 0;
        std::vector<const btDbvtNode*> stack;
    };
    Patch patch;
    // Counts the bodies that came into the world or left it (a body's colliders change only as it comes
    // back).
    uint64_t membership = 1;
    // The bodies with a collider on one of a mask's layers, for the long casts that ask for that mask: what
    // else a walk of the trees meets, such a cast passes over. Known while the world's bodies and every
    // object's layer stay as they were.
    struct MaskBodies {
        int mask = 0;
        uint64_t membership = 0;
        uint64_t layers = 0;
        uint64_t used = 0;
        std::vector<const btDbvtProxy*> proxies;
    };
    std::vector<MaskBodies> maskBodies;
    uint64_t maskUses = 0;
    // Those of a cast's bodies whose leaves it meets, put in the order of the walk.
    std::vector<const btDbvtProxy*> metLeaves;
};

// Where a collider sits in its body: its shape's centre about the body's centre of mass and its turn,
// both in the body's space; composed from the local transforms between them, so that they stay
// bit-equal while the body moves.
struct Placement {
    Vector3 centre;
    Quaternion rotation = Quaternion::identity();
    // The collider's own scale, which sizes its shape.
    Vector3 scale;
};

// A wheel's part of the step in hand: the body it carries (null: not stepped), where it stands, what its ray
// met, and its rows in the solve of its body's grip.
struct WheelContact {
    BodyEntry* body = nullptr;
    // The next wheel of the same body, in the order they were made; -1 for the last.
    int next = -1;
    Vector3 centre;
    Vector3 up;
    Vector3 forward;
    float x = 0;
    float z = 0;
    bool grounded = false;
    BodyEntry* ground = nullptr;
    Collider* collider = nullptr;
    float distance = 0;
    Vector3 point;
    Vector3 normal;
    float load = 0;
    float drop = 0;
    // From the body's centre of mass to the contact, the ground's own speed there, and the contact's axes.
    btVector3 arm = btVector3(0, 0, 0);
    btVector3 groundVelocity = btVector3(0, 0, 0);
    btVector3 alongGround = btVector3(0, 0, 0);
    btVector3 acrossGround = btVector3(0, 0, 0);
    bool heading = false;
    float alongDenominator = 0;
    float acrossDenominator = 0;
    // Impulses of the part in hand, their bounds, and the step's sums.
    float alongLimit = 0;
    float acrossLimit = 0;
    float along = 0;
    float across = 0;
    float brake = 0;
    float alongTotal = 0;
    float acrossTotal = 0;
};

struct PhysicsWorlds::Impl {
    // Colliders in the order they were made.
    std::vector<Collider*> colliders;
    // The live rigidbodies in no order, each knowing its place, told when the worlds go.
    std::vector<Rigidbody*> rigidbodies;
    // Bodies in the order they were first gathered.
    std::vector<std::unique_ptr<BodyEntry>> entries;
    // Those of them in a world that move, in the same order, as they stood when `motions` (counted up as a
    // body enters or leaves, which alone changes its world or its motion) was `movingAt`.
    std::vector<BodyEntry*> moving;
    uint64_t motions = 1;
    uint64_t movingAt = 0;
    // Worlds in the order their scenes were first met.
    std::vector<std::unique_ptr<SceneWorld>> worlds;
    std::unique_ptr<btOverlapFilterCallback> filter;
    // What touched after the last step, to tell enter and stay from exit.
    std::vector<BodyPair> touches;
    // The touches' pairs as sorted keys, while no touch has been taken out since the step that made them.
    using PairKey = std::array<uint32_t, 4>;
    std::vector<PairKey> touchKeys;
    bool touchKeysKnown = false;
    // What a step reports from, kept from step to step with the room they have grown.
    std::vector<BodyPair> stepTouching;
    std::vector<BodyPair> stepBefore;
    // While a step's touches are reported from `stepTouching`, `touches` is not yet theirs: an object that goes
    // meanwhile has them copied in before it takes its own out.
    const std::vector<BodyPair>* reporting = nullptr;
    std::vector<PairKey> beforeKeys;
    // The colliders whose objects had no script to tell of a trigger's touch when last asked, by their ids'
    // index, with the id's generation and the hierarchy clock's count then: while the count stands, none of
    // their components has come or gone, and they still have none.
    // Sixteen bytes rather than twenty-four: the list runs to the highest index told, and each growth of it
    // fills and copies every place.
    struct Unheard {
        uint32_t generation = 0;
        bool known = false;
        uint64_t at = 0;
    };
    std::vector<Unheard> unheard;
    // The room a collision's points were last told in, taken by the next report with points.
    std::vector<ContactPoint> contactsSpare;
    // Whether the last step's touches, the same as the step before's, all went unheard at the hierarchy
    // clock's count `quietAt` and the activity clock's `quietActivity`.
    bool quietKnown = false;
    std::uint64_t quietAt = 0;
    std::uint64_t quietActivity = 0;
    // Bodies by what gathers their colliders, and what a sync reuses as it gathers them.
    std::unordered_map<const Component*, BodyEntry*> byKey;
    // What the last sync found for each active collider in turn: most syncs find the same again.
    struct Found {
        const Collider* collider;
        const Component* key;
        BodyEntry* entry;
        Rigidbody* rigidbody;
    };
    // The hierarchy clock's count when `found` was made: while it stands, each collider's Rigidbody is the
    // one found then.
    std::uint64_t foundAt = 0;
    std::vector<Found> found;
    // The activity clock's count when `found` was made, and whether the bodies still hold what that sync
    // gathered for them: no collider or Rigidbody has come or gone since. While both counts stand as well,
    // the same colliders are active in the same bodies.
    std::uint64_t foundActivityAt = 0;
    bool gatheringKept = false;
    std::vector<Found> finding;
    uint64_t syncs = 0;
    // The steps of all the worlds, counted up.
    uint64_t worldSteps = 0;
    std::vector<BodyEntry*> gathered;
    std::vector<const Rigidbody*> bodied;
    std::vector<Placement> placements;
    std::vector<float> key;
    std::vector<float> places;
    std::vector<float> poses;
    // The box around the bodies of every world, known with the worlds' own (none when there is no body).
    bool boundsKnown = false;
    bool anyBody = false;
    Vector3 boundsMin;
    Vector3 boundsMax;
    // The sweeps' boxes, known with the box around the bodies, for sweeps that take triggers or not.
    SweepPass sweeps;
    bool sweepsTakeTriggers = false;
    // What each trigger the sweeps hold on its own was last made of, by its place among them: its body's
    // pose, its leaf's within it, and the leaf's kind and size. The same make the same shape to hold.
    struct SweptLeaf {
        bool known = false;
        int kind = 0;
        btTransform body;
        btTransform child;
        btVector3 size;
    };
    std::vector<SweptLeaf> sweptLeaves;

    // Colliders added so far, which numbers each in the order they were made.
    uint64_t added = 0;
    // Wheels in the order they were made, and what each meets at the step in hand.
    std::vector<WheelCollider*> wheels;
    std::vector<WheelContact> wheelContacts;
    uint64_t wheelSteps = 0;

    SceneWorld* World(int handle) const;
};

// The wheels' part of a fixed step. Before the bodies take their state: a wheel driven by its motor wakes its
// body. After: one ray a wheel, then each wheel's suspension and grip as forces on its body (and on what it
// stands on), in the order the wheels were made.
void WakeDrivenBodies(PhysicsWorlds::Impl& impl);
void StepWheels(const PhysicsWorlds& worlds, PhysicsWorlds::Impl& impl, float step);

// The nearest collider on the line from `from` to `to` that a wheel on `layer` stands on: no trigger, none
// of `own`'s colliders, only those on layers that meet `layer`; `fraction` of the way along the line.
struct WheelRay {
    const btCollisionObject* object = nullptr;
    Collider* collider = nullptr;
    float fraction = 1;
    btVector3 normal;
};
// Bullet's ray walk of the world's broadphase for `walk`, aimed from `from` to `to`: a short cast takes the
// leaves of its patch, met in the walk's order.
void WalkRay(SceneWorld& world, const btVector3& from, const btVector3& to, btBroadphaseRayCallback& walk);

// Bullet's ray walk for `walk` as WalkRay makes it, for a cast that may find only colliders on the mask's
// layers: a long cast passes over the bodies with none on them without a walk of the trees.
void WalkMaskedRay(SceneWorld& world, const btVector3& from, const btVector3& to, btBroadphaseRayCallback& walk,
                   int mask);

// Bullet's walk of the world's broadphase for `walk` with each box grown for a swept box [aabbMin, aabbMax],
// for a cast that may find only colliders on the mask's layers: it passes over the bodies with none on them
// without a walk of the trees.
void WalkMaskedSweep(SceneWorld& world, const btVector3& from, const btVector3& to, const btVector3& aabbMin,
                     const btVector3& aabbMax, btBroadphaseRayCallback& walk, int mask);

// Bullet's cast of a ray from `from` to `to` against a body of a mesh, for `result`: a ray within the world's
// patch meets the mesh's triangles in the patch instead of walking the mesh's tree from its root.
void CastThroughMesh(SceneWorld& world, const btVector3& from, const btVector3& to,
                     const btCollisionObject& object, btCollisionWorld::RayResultCallback& result);

// Bullet's sweep of a convex shape from `from` to `to` against a body of a mesh, for `result`: the triangles
// that both ends of the sweep lie further from the plane of than the shape reaches are passed over without
// their continuous cast (thousands of instructions a triangle), as it would find nothing.
void SweepThroughMesh(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                      const btCollisionObject& object, btCollisionWorld::ConvexResultCallback& result,
                      btScalar allowedPenetration);

bool CastWheelRay(const PhysicsWorlds& worlds, SceneWorld& world, const btVector3& from, const btVector3& to,
                  const Rigidbody* own, int layer, WheelRay& ray);

inline BodyEntry* EntryOf(const btCollisionObject* object) {
    return static_cast<BodyEntry*>(object->getUserPointer());
}

// The collider a leaf shape of a body stands for; null for a shape of no body (a query's probe).
inline Collider* PartOf(const btCollisionShape* shape) {
    const auto* entry = static_cast<const BodyEntry*>(shape->getUserPointer());
    return entry != nullptr ? entry->PartAt(shape->getUserIndex()) : nullptr;
}

}  // namespace engine
