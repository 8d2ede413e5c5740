#pragma once

namespace engine {

class Collider;
class BoxCollider;
struct RaycastHit;
class Physics;

}  // namespace engine
