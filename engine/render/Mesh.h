#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

// A triangle of a model, in the model's space, with the colour of its material.
struct MeshTriangle {
    Vector3 corners[3];
    Color color;
};

// One object of a model: a convex solid whose triangles are wound so that (b - a) x (c - a) points out of it.
struct MeshPart {
    std::vector<MeshTriangle> triangles;
    Bounds bounds;
};

// A model's parts and the box round them.
struct Mesh {
    std::string name;
    std::vector<MeshPart> parts;
    Bounds bounds;
};

// The meshes that mesh filters name: Wavefront models in content/resources, "<name>.obj" with its materials
// in "<name>.mtl" beside it (each material's diffuse colour colours its faces), in the engine's axes (x right,
// y up, z forward), one object ("o") a part. Read once per client.
class Meshes {
public:
    Meshes() = delete;

    // Bundles may come from elsewhere: a model stays within these.
    static constexpr size_t kMaxFileBytes = size_t{4} << 20U;
    static constexpr size_t kMaxTriangles = 65536;

    // Null, with an error line the first time, when the name is not a resources path of a readable model.
    static const Mesh* Find(const std::string& name);
    // The model in `obj` with the materials in `mtl`; false, with the reason in `error`, when it is none.
    static bool Parse(const std::string& name, const std::string& obj, const std::string& mtl, Mesh& mesh,
                      std::string& error);
};

}  // namespace engine
