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

// A model's parts and the box round them; or a mesh a script builds, from vertex arrays and triangles as
// index triples into them. Every vertex array is empty or as long as `vertices`, and every index names a
// vertex: a call that would break that changes nothing and logs an error.
struct Mesh {
    std::string name;
    std::vector<MeshPart> parts;
    Bounds bounds;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector4>& tangents() const { return tangents_; }
    const std::vector<Color32>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<int>& triangles() const { return triangles_; }
    bool SetVertices(std::vector<Vector3> vertices);
    bool SetNormals(std::vector<Vector3> normals);
    bool SetTangents(std::vector<Vector4> tangents);
    bool SetColors(std::vector<Color32> colors);
    bool SetUV(std::vector<Vector2> uv);
    // Also fits `bounds` round the vertices, as drawing takes the box for the mesh.
    bool SetTriangles(std::vector<int> triangles);
    // `bounds` round every vertex; none without vertices.
    void RecalculateBounds();
    // A mesh whose arrays change often, kept where the drawing can refill it cheaply.
    void MarkDynamic() { dynamic_ = true; }
    bool dynamic() const { return dynamic_; }

private:
    template <class Value>
    bool SetPerVertex(std::vector<Value>& array, std::vector<Value> values, const char* what);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color32> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    bool dynamic_ = false;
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
