/*
 * Names the object types so headers can refer to them undefined.
 */
#pragma once

namespace engine {

class Component;
class Behaviour;
class GameObject;
class Script;
class Renderer;
class Transform;
class Scene;
class LayerMask;
class ObjectWorld;

}  // namespace engine
