#pragma once

#include <utility>
#include <vector>

#include "engine/base/fwd.h"
#include "engine/math/fwd.h"
#include "engine/object/fwd.h"

namespace engine {

// The objects of a copied tree and their copies, so that references into the tree follow the copy.
class CloneMap {
public:
    void Add(const Object* original, Object* copy);
    // Once every pair is added.
    void Seal();
    // The copy of an object of the tree (null for a component that was not copied); any other
    // object is itself.
    Object* Find(Object* object) const;

private:
    std::vector<std::pair<const Object*, Object*>> pairs_;
};

// Copies the fields of `original` into `copy`, a new component of the same type, through the field
// binding and without text: values as they are, references to objects through `map`, assets as they are.
void CloneFields(const Component& original, Component& copy, const CloneMap& map);

// Copies of object trees (live objects, and the prototypes of templates).
class ObjectCloner {
public:
    // A copy of `original` and its children under `parent`, or in the active scene: names, activity,
    // layers, tags, local poses and the components of registered types with their fields. The root is
    // named "<name>(Clone)" and placed at the world pose given; the copy wakes once it is whole.
    static GameObject* Instantiate(const GameObject& original, Transform* parent, const Vector3* position,
                                   const Quaternion* rotation);
};

}  // namespace engine
