#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct Mesh;

// Where on its texture a point of a mesh lies, for a script that found the point by a cast.
class MeshSurface {
public:
    MeshSurface() = delete;

    // The texture coordinate at a point in the mesh's space, blended from the corners of the triangle it
    // lies on (the nearest such); zero off the mesh or for a mesh without texture coordinates.
    static Vector2 TextureCoordAt(const Mesh& mesh, Vector3 point);
};

}  // namespace engine
