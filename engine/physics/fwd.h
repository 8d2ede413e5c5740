/*
 * Declares physics types by name alone, so headers can use pointers to them without their
 * definitions.
 */
#pragma once

namespace engine {

class Collider;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
class MeshCollider;
class Rigidbody;
class WheelCollider;
struct WheelHit;
struct RaycastHit;
struct Collision;
struct ContactPoint;
class Physics;
class PhysicsWorlds;

}  // namespace engine
