#include "engine/physics/PhysicsWorlds.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Pairs meet by the layer matrix alone, read at each step, so a layer changed at run time counts at once.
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
        return worlds_.LayersCollide(a->layer, b->layer);
    }

private:
    const PhysicsWorlds& worlds_;
};

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// What the shape is made from, in world units; a change rebuilds it.
std::vector<float> ShapeKey(const Collider& collider, Vector3 scale, Vector3 centerOfMass) {
    std::vector<float> key{scale.x, scale.y, scale.z, centerOfMass.x, centerOfMass.y, centerOfMass.z};
    auto add = [&key](Vector3 v) { key.insert(key.end(), {v.x, v.y, v.z}); };
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        key.push_back(0);
        add(box->center());
        add(box->size());
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        key.push_back(1);
        add(sphere->center());
        key.push_back(sphere->radius());
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        key.push_back(2);
        add(capsule->center());
        key.insert(key.end(),
                   {capsule->radius(), capsule->height(), static_cast<float>(capsule->direction())});
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        key.push_back(3);
        key.push_back(static_cast<float>(mesh->version()));
    }
    return key;
}

// The shape about the body's origin (the object's origin moved to the centre of mass).
void BuildShape(BodyEntry& entry, Vector3 scale, Vector3 centerOfMass) {
    entry.shape.reset();
    entry.child.reset();
    entry.mesh.reset();
    const Collider& collider = *entry.collider;
    btTransform offset;
    offset.setIdentity();
    auto place = [&](Vector3 center) {
        offset.setOrigin(ToBullet(Vector3::Scale(center - centerOfMass, scale)));
    };
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        entry.child = std::make_unique<btBoxShape>(ToBullet(Abs(Vector3::Scale(box->size(), scale)) * 0.5F));
        place(box->center());
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        entry.child = std::make_unique<btSphereShape>(std::max(sphere->worldRadius(), 1e-4F));
        place(sphere->center());
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const float radius = std::max(capsule->worldRadius(), 1e-4F);
        const int axis = std::clamp(capsule->direction(), 0, 2);
        const float axisScale = std::fabs(axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z);
        const float cylinder = std::max(capsule->height() * axisScale - 2 * radius, 0.0F);
        if (axis == 0)
            entry.child = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (axis == 1)
            entry.child = std::make_unique<btCapsuleShape>(radius, cylinder);
        else
            entry.child = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        place(capsule->center());
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        entry.meshVertices.clear();
        entry.meshIndices.clear();
        for (Vector3 v : mesh->vertices())
            entry.meshVertices.push_back(ToBullet(Vector3::Scale(v - centerOfMass, scale)));
        const auto& triangles = mesh->triangles();
        const int count = static_cast<int>(mesh->vertices().size());
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            if (std::all_of(triangles.begin() + static_cast<long>(i),
                            triangles.begin() + static_cast<long>(i) + 3,
                            [count](int32_t index) { return index >= 0 && index < count; }))
                entry.meshIndices.insert(entry.meshIndices.end(), triangles.begin() + static_cast<long>(i),
                                         triangles.begin() + static_cast<long>(i) + 3);
        }
        if (entry.meshIndices.empty()) {
            entry.shape = std::make_unique<btEmptyShape>();
            return;
        }
        entry.mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(entry.meshIndices.size() / 3), entry.meshIndices.data(),
            3 * static_cast<int>(sizeof(int)), static_cast<int>(entry.meshVertices.size()),
            &entry.meshVertices[0][0], static_cast<int>(sizeof(btVector3)));
        entry.shape = std::make_unique<btBvhTriangleMeshShape>(entry.mesh.get(), true);
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    compound->addChildShape(offset, entry.child.get());
    entry.shape = std::move(compound);
}

void Leave(PhysicsWorlds::Impl& impl, BodyEntry& entry) {
    if (entry.scene < 0)
        return;
    if (SceneWorld* world = impl.World(entry.scene))
        world->world.removeRigidBody(entry.body.get());
    entry.scene = -1;
}

BodyEntry::Motion MotionOf(const Rigidbody* body, const Collider& collider) {
    if (body == nullptr || dynamic_cast<const MeshCollider*>(&collider) != nullptr)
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
    if (entry.collider->isTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    SetMass(entry);
    world->world.addRigidBody(&body);
    ++world->joined;
    if (entry.motion == BodyEntry::Motion::Dynamic) {
        // About the speeds at which a body's kinetic energy per mass falls below 0.005.
        body.setSleepingThresholds(0.1F, 0.1F);
        body.setDeactivationTime(0);
        body.forceActivationState(ACTIVE_TAG);
    } else {
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    entry.scene = scene;
}

void Sync(PhysicsWorlds::Impl& impl, BodyEntry& entry) {
    const Collider& collider = *entry.collider;
    const GameObject* object = collider.gameObject();
    if (object == nullptr)
        return;
    const Scene* scene = object->scene();
    const bool active =
        collider.enabled() && object->activeInHierarchy() && scene != nullptr && scene->isLoaded();
    if (!active) {
        Leave(impl, entry);
        return;
    }
    const Transform& transform = *collider.transform();
    entry.rigidbody = object->GetComponent<Rigidbody>();
    entry.layer = object->layer();
    const Vector3 scale = transform.lossyScale();
    const Vector3 centerOfMass =
        entry.rigidbody != nullptr ? entry.rigidbody->centerOfMass() : Vector3::zero();
    const BodyEntry::Motion motion = MotionOf(entry.rigidbody, collider);
    std::vector<float> key = ShapeKey(collider, scale, centerOfMass);
    const bool trigger = (entry.body != nullptr) &&
                         ((entry.body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0);
    const bool rejoin = key != entry.shapeKey || motion != entry.motion || trigger != collider.isTrigger() ||
                        entry.scene != scene->handle();
    if (rejoin) {
        Leave(impl, entry);
        if (key != entry.shapeKey) {
            BuildShape(entry, scale, centerOfMass);
            entry.shapeKey = std::move(key);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, entry.shape.get());
            entry.body = std::make_unique<btRigidBody>(info);
            entry.body->setUserPointer(&entry);
            entry.lastRotation = Quaternion(0, 0, 0, 0);
        }
        entry.motion = motion;
        entry.massOffset = transform.TransformVector(centerOfMass);
    }
    const Vector3 position = transform.position();
    const Quaternion rotation = transform.rotation();
    const bool moved = position != entry.lastPosition || rotation != entry.lastRotation;
    if (moved) {
        entry.lastPosition = position;
        entry.lastRotation = rotation;
        entry.massOffset = transform.TransformVector(centerOfMass);
        const btTransform pose(ToBullet(rotation), ToBullet(position + entry.massOffset));
        if (entry.motion == BodyEntry::Motion::Dynamic)
            entry.body->activate(true);
        entry.body->setWorldTransform(pose);
        entry.body->setInterpolationWorldTransform(pose);
    }
    // A body joins at its pose, so the broadphase tree is built from where the bodies stand.
    if (rejoin) {
        Enter(impl, entry, scene->handle());
    } else if (SceneWorld* world = moved ? impl.World(entry.scene) : nullptr) {
        world->world.updateSingleAabb(entry.body.get());
    }
}

// Bullet damps by (1 - d) to the power of the step; drag takes drag * step off the speed each step.
float Damping(float drag, float step) {
    const float kept = std::clamp(1 - drag * step, 0.0F, 1.0F);
    return step > 0 ? std::clamp(1 - std::pow(kept, 1 / step), 0.0F, 1.0F) : 0.0F;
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
    rigidbody.TakeForces(force, torque);
    body.clearForces();
    if (!body.isActive()) {
        entry.stepVelocity = Vector3::zero();
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    body.setGravity(rigidbody.useGravity() ? btVector3(0, -9.81F, 0) : btVector3(0, 0, 0));
    body.setDamping(Damping(rigidbody.drag(), step), Damping(rigidbody.angularDrag(), step));
    body.setLinearVelocity(ToBullet(rigidbody.velocity()));
    body.setAngularVelocity(ToBullet(rigidbody.angularVelocity()));
    entry.stepVelocity = rigidbody.velocity();
    body.applyCentralForce(ToBullet(force));
    body.applyTorque(ToBullet(torque));
    if (rigidbody.collisionDetectionMode() != CollisionDetectionMode::Discrete) {
        btVector3 min;
        btVector3 max;
        btTransform origin;
        origin.setIdentity();
        entry.shape->getAabb(origin, min, max);
        const float size = (max - min).length();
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
    rigidbody.SetStepState(sleeping ? Vector3::zero() : FromBullet(body.getLinearVelocity()),
                           sleeping ? Vector3::zero() : FromBullet(body.getAngularVelocity()), sleeping);
    const btTransform& pose = body.getWorldTransform();
    const Quaternion rotation = FromBullet(pose.getRotation());
    Transform& transform = *entry.collider->transform();
    const Vector3 offset = rotation * (Quaternion::Inverse(entry.lastRotation) * entry.massOffset);
    transform.SetPositionAndRotation(FromBullet(pose.getOrigin()) - offset, rotation);
    entry.lastPosition = transform.position();
    entry.lastRotation = transform.rotation();
    entry.massOffset = offset;
}

size_t IndexOf(const PhysicsWorlds::Impl& impl, const BodyEntry* entry) {
    for (size_t i = 0; i < impl.entries.size(); ++i) {
        if (impl.entries[i].get() == entry)
            return i;
    }
    return impl.entries.size();
}

// The pairs touching now, in the order the worlds hold them.
std::vector<BodyPair> Touching(const PhysicsWorlds::Impl& impl) {
    std::vector<BodyPair> touching;
    for (const auto& world : impl.worlds) {
        btCollisionDispatcher& dispatcher = world->dispatcher;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            const BodyEntry* a = EntryOf(manifold->getBody0());
            const BodyEntry* b = EntryOf(manifold->getBody1());
            if (a == nullptr || b == nullptr)
                continue;
            const bool trigger = a->collider->isTrigger() || b->collider->isTrigger();
            if (!trigger && a->motion != BodyEntry::Motion::Dynamic &&
                b->motion != BodyEntry::Motion::Dynamic)
                continue;
            const bool swap = IndexOf(impl, b) < IndexOf(impl, a);
            BodyPair touch{swap ? b->collider->Id() : a->collider->Id(),
                        swap ? a->collider->Id() : b->collider->Id(),
                        trigger,
                        swap ? b->stepVelocity : a->stepVelocity,
                        swap ? a->stepVelocity : b->stepVelocity,
                        {}};
            for (int i = 0; i < manifold->getNumContacts(); ++i) {
                const btManifoldPoint& point = manifold->getContactPoint(i);
                if (point.getDistance() > 0)
                    continue;
                const Vector3 normal = FromBullet(point.m_normalWorldOnB);
                touch.points.push_back(
                    {FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5F),
                     swap ? -normal : normal, point.getDistance()});
            }
            if (touch.points.empty())
                continue;
            // A pair may be held by more than one manifold; the first one speaks for it.
            if (std::none_of(touching.begin(), touching.end(), [&touch](const BodyPair& t) {
                    return t.first == touch.first && t.second == touch.second;
                }))
                touching.push_back(std::move(touch));
        }
    }
    return touching;
}

enum class Phase { Enter, Stay, Exit };

void Tell(Collider* self, const std::function<void(Script&)>& call) {
    std::vector<ObjectId> scripts;
    for (Script* script : self->gameObject()->GetComponents<Script>())
        scripts.push_back(script->Id());
    for (ObjectId id : scripts) {
        auto* script = static_cast<Script*>(ObjectTable::Find(id));
        if (script != nullptr && script->awoken())
            Debug::Guard([&] { call(*script); });
    }
}

void TellCollision(Collider* self, Collider* other, Vector3 relativeVelocity,
                   const std::vector<BodyPair::Point>& points, bool flip, Phase phase) {
    Collision collision;
    collision.collider = other;
    collision.rigidbody = other->attachedRigidbody();
    collision.gameObject = other->gameObject();
    collision.transform = other->transform();
    collision.relativeVelocity = relativeVelocity;
    for (const BodyPair::Point& p : points)
        collision.contacts.push_back({p.point, flip ? -p.normal : p.normal, p.separation, self, other});
    Tell(self, [&collision, phase](Script& script) {
        if (phase == Phase::Enter)
            script.OnCollisionEnter(collision);
        else if (phase == Phase::Stay)
            script.OnCollisionStay(collision);
        else
            script.OnCollisionExit(collision);
    });
}

void TellTrigger(Collider* self, ObjectId otherId, Phase phase) {
    auto* other = static_cast<Collider*>(ObjectTable::Find(otherId));
    if (other == nullptr)
        return;
    Tell(self, [other, phase](Script& script) {
        if (phase == Phase::Enter)
            script.OnTriggerEnter(other);
        else if (phase == Phase::Stay)
            script.OnTriggerStay(other);
        else
            script.OnTriggerExit(other);
    });
}

// Both sides hear of the pair, as long as both still live: a callback may destroy either. A side that
// is about to go (`leaving`) tells only the other.
void Report(const BodyPair& touch, Phase phase, ObjectId leaving = {}) {
    for (int side = 0; side < 2; ++side) {
        const ObjectId selfId = side == 0 ? touch.first : touch.second;
        auto* self = static_cast<Collider*>(ObjectTable::Find(selfId));
        const ObjectId otherId = side == 0 ? touch.second : touch.first;
        auto* other = static_cast<Collider*>(ObjectTable::Find(otherId));
        if (self == nullptr || other == nullptr)
            return;
        if (selfId == leaving)
            continue;
        if (touch.trigger) {
            TellTrigger(self, otherId, phase);
            continue;
        }
        const Vector3 relative = side == 0 ? touch.secondVelocity - touch.firstVelocity
                                           : touch.firstVelocity - touch.secondVelocity;
        TellCollision(self, other, relative,
                      phase == Phase::Exit ? std::vector<BodyPair::Point>{} : touch.points, side == 1, phase);
    }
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

SceneWorld::SceneWorld(int handle, btOverlapFilterCallback* filter) : handle(handle) {
    world.setGravity(btVector3(0, -9.81F, 0));
    world.getPairCache()->setOverlapFilterCallback(filter);
}

SceneWorld::~SceneWorld() = default;

BodyEntry* PhysicsWorlds::Impl::Find(const Collider* collider) const {
    for (const auto& entry : entries) {
        if (entry->collider == collider)
            return entry.get();
    }
    return nullptr;
}

SceneWorld* PhysicsWorlds::Impl::World(int handle) const {
    for (const auto& world : worlds) {
        if (world->handle == handle)
            return world.get();
    }
    return nullptr;
}

PhysicsWorlds::PhysicsWorlds(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    impl_->filter = std::make_unique<LayerFilter>(*this);
}

PhysicsWorlds::~PhysicsWorlds() {
    for (auto& entry : impl_->entries)
        Leave(*impl_, *entry);
}

void PhysicsWorlds::Add(Collider* collider) {
    auto entry = std::make_unique<BodyEntry>();
    entry->collider = collider;
    impl_->entries.push_back(std::move(entry));
    changed_ = true;
}

void PhysicsWorlds::Remove(Collider* collider) {
    auto& entries = impl_->entries;
    auto it = std::find_if(entries.begin(), entries.end(),
                           [collider](const auto& e) { return e->collider == collider; });
    if (it == entries.end())
        return;
    Leave(*impl_, **it);
    entries.erase(it);
    changed_ = true;
}

PhysicsWorlds::Impl& PhysicsWorlds::ForQuery() {
    if (changed_ || syncedFrame_ != engine_.TimeNow().frameCount)
        Synced();
    return *impl_;
}

void PhysicsWorlds::SyncTransforms() {
    Synced();
}

PhysicsWorlds::Impl& PhysicsWorlds::Synced() {
    changed_ = false;
    syncedFrame_ = engine_.TimeNow().frameCount;
    for (auto& entry : impl_->entries)
        Sync(*impl_, *entry);
    std::vector<int> loaded;
    for (const Scene* scene : engine_.SearchScenes())
        loaded.push_back(scene->handle());
    std::erase_if(impl_->worlds, [&loaded](const auto& world) {
        return std::find(loaded.begin(), loaded.end(), world->handle) == loaded.end();
    });
    for (auto& world : impl_->worlds) {
        world->reachKnown = false;
        // Trees grown a body at a time make casts walk far more nodes; once a good part of the world is
        // new (a scene that loads), they are built again as a whole.
        if (world->joined > 0 && 4 * world->joined >= world->world.getNumCollisionObjects())
            world->broadphase.optimize();
        world->joined = 0;
    }
    return *impl_;
}

void PhysicsWorlds::FixedStep() {
    Impl& impl = Synced();
    const auto step = static_cast<float>(engine_.TimeNow().fixedDeltaTime);
    for (auto& entry : impl.entries) {
        if (entry->scene >= 0 && entry->motion != BodyEntry::Motion::Static)
            Push(*entry, step);
    }
    for (auto& world : impl.worlds) {
        world->world.stepSimulation(step, 0, step);
        world->reachKnown = false;
    }
    for (auto& entry : impl.entries) {
        if (entry->scene >= 0 && entry->motion == BodyEntry::Motion::Dynamic)
            Pull(*entry);
    }
    std::vector<BodyPair> touching = Touching(impl);
    std::vector<BodyPair> before = std::exchange(impl.touches, touching);
    // Sorted keys find a pair of the other step in log time; the reports keep the worlds' order.
    using Key = std::array<uint32_t, 4>;
    const auto keyOf = [](const BodyPair& pair) {
        return Key{pair.first.index, pair.first.generation, pair.second.index, pair.second.generation};
    };
    const auto keys = [&keyOf](const std::vector<BodyPair>& pairs) {
        std::vector<Key> sorted;
        sorted.reserve(pairs.size());
        for (const BodyPair& pair : pairs)
            sorted.push_back(keyOf(pair));
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    };
    const std::vector<Key> touchingKeys = keys(touching);
    const std::vector<Key> beforeKeys = keys(before);
    const auto in = [&keyOf](const std::vector<Key>& sorted, const BodyPair& pair) {
        return std::binary_search(sorted.begin(), sorted.end(), keyOf(pair));
    };
    for (const BodyPair& touch : touching)
        Report(touch, in(beforeKeys, touch) ? Phase::Stay : Phase::Enter);
    for (const BodyPair& touch : before) {
        if (!in(touchingKeys, touch))
            Report(touch, Phase::Exit);
    }
}

void PhysicsWorlds::BeforeDestroy(Object& object) {
    std::vector<BodyPair>& touches = impl_->touches;
    const auto leaving = [&object](ObjectId id) {
        const auto* collider = dynamic_cast<const Collider*>(ObjectTable::Find(id));
        return collider != nullptr && Leaving(*collider, object);
    };
    std::vector<BodyPair> parted;
    std::erase_if(touches, [&](BodyPair& touch) {
        const bool first = leaving(touch.first);
        const bool second = leaving(touch.second);
        if (first != second)
            parted.push_back(touch);
        return first || second;
    });
    for (const BodyPair& touch : parted)
        Report(touch, Phase::Exit, leaving(touch.first) ? touch.first : touch.second);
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
