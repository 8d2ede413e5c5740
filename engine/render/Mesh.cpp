/*
 * Turns Wavefront text into meshes of colored triangles and keeps the vertex arrays of meshes that
 * a script builds. Find looks a name up in the live client's table and, the first time, reads the
 * files, has Parse check and convert them, and stores the result or the failure. For built meshes,
 * vertices must be set before the triangles and per-vertex arrays that refer to them; each setter
 * checks its input before changing anything.
 */
#include "engine/render/Mesh.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/assets/Content.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"

namespace engine {
namespace {

// One table per client. Find hands out pointers into it, which stay good while other names are
// added because std::map does not move its entries.
struct State {
    // Null for a name that was tried and is no model, so that it is reported once.
    std::map<std::string, std::optional<Mesh>> meshes;
};

constexpr size_t kMaxName = 256;
// The grey of faces that name no usable material.
constexpr Color kNoMaterial{0.62F, 0.64F, 0.66F, 1.0F};

// The size is checked after the whole file is read; a file of exactly kMaxFileBytes still passes.
bool ReadBounded(const std::string& relative, std::string& text) {
    return Content::ReadFile(relative, text) && text.size() <= Meshes::kMaxFileBytes;
}

}  // namespace

// The mesh is written while the checks run, so after a false return it may hold some of the parts;
// callers must use it only on true.
bool Meshes::Parse(const std::string& name, const std::string& obj, const std::string& mtl, Mesh& mesh,
                   std::string& error) {
    if (obj.size() > kMaxFileBytes || mtl.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    tinyobj::ObjReaderConfig config;
    // Polygons are split by the reader, so a quad arrives as two triangles and the loop below can
    // insist on three corners.
    config.triangulate = true;
    config.vertex_color = false;
    tinyobj::ObjReader reader;
    if (!reader.ParseFromString(obj, mtl, config)) {
        error = reader.Error().empty() ? "not a model" : reader.Error();
        return false;
    }
    const std::vector<tinyobj::real_t>& vertices = reader.GetAttrib().vertices;
    const std::vector<tinyobj::material_t>& materials = reader.GetMaterials();
    // Coordinates lie in one flat array, three numbers to a vertex.
    const size_t vertexCount = vertices.size() / 3;
    mesh = Mesh();
    mesh.name = name;
    // Counted across all shapes, so the limit is for the model and not for each part.
    size_t triangles = 0;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        MeshPart part;
        bool first = true;
        const auto& indices = shape.mesh.indices;
        const auto& faces = shape.mesh.num_face_vertices;
        size_t offset = 0;
        for (size_t f = 0; f < faces.size(); ++f) {
            const size_t count = faces[f];
            // The second test keeps the three index reads below within the array.
            if (count != 3 || offset + 3 > indices.size()) {
                error = "a face that is no triangle";
                return false;
            }
            // Counts before comparing: triangle 65536 is accepted and the next one fails the
            // model.
            if (++triangles > kMaxTriangles) {
                error = "more than " + std::to_string(kMaxTriangles) + " triangles";
                return false;
            }
            MeshTriangle triangle;
            for (size_t k = 0; k < 3; ++k) {
                const int index = indices[offset + k].vertex_index;
                // Indices come from the file's text, so each is checked before it is used as an
                // array position.
                if (index < 0 || static_cast<size_t>(index) >= vertexCount) {
                    error = "a face names a vertex that is not there";
                    return false;
                }
                // Vertex 2 starts at number 6 and takes numbers 6, 7 and 8.
                const size_t at = static_cast<size_t>(index) * 3;
                const Vector3 corner(vertices[at], vertices[at + 1], vertices[at + 2]);
                // One infinite or NaN coordinate would spoil the part's box and then the mesh's.
                if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || !std::isfinite(corner.z)) {
                    error = "a vertex that is not a number";
                    return false;
                }
                triangle.corners[k] = corner;
                // The box starts as a point at the first corner, so that nothing but the part's
                // own corners shapes it.
                if (first)
                    part.bounds = Bounds(corner, Vector3::zero());
                else
                    part.bounds.Encapsulate(corner);
                first = false;
            }
            // The reader gives -1 to a face without a material.
            const int material = f < shape.mesh.material_ids.size() ? shape.mesh.material_ids[f] : -1;
            // Diffuse values outside 0 to 1 are clamped, so 1.5 becomes 1; alpha is fixed at 1, so
            // transparency in the material is ignored.
            triangle.color = material >= 0 && static_cast<size_t>(material) < materials.size()
                                 ? Color(std::clamp(materials[material].diffuse[0], 0.0F, 1.0F),
                                         std::clamp(materials[material].diffuse[1], 0.0F, 1.0F),
                                         std::clamp(materials[material].diffuse[2], 0.0F, 1.0F), 1.0F)
                                 : kNoMaterial;
            part.triangles.push_back(triangle);
            offset += count;
        }
        // A shape may hold only lines or points; it has no box worth adding.
        if (part.triangles.empty())
            continue;
        if (mesh.parts.empty())
            mesh.bounds = part.bounds;
        else
            mesh.bounds.Encapsulate(part.bounds);
        mesh.parts.push_back(std::move(part));
    }
    if (mesh.parts.empty()) {
        error = "no triangles";
        return false;
    }
    return true;
}

// Takes an array that is empty or matches the vertices. With 4 vertices, 3 normals are refused and
// the old ones stay, while an empty list clears them. The last argument only completes the error
// message.
template <class Value>
bool Mesh::SetPerVertex(std::vector<Value>& array, std::vector<Value> values, const char* what) {
    if (!values.empty() && values.size() != vertices_.size()) {
        Debug::LogError("Mesh '" + name + "': " + std::to_string(values.size()) + " " + what + " for " +
                        std::to_string(vertices_.size()) + " vertices.");
        return false;
    }
    array = std::move(values);
    return true;
}

// Leaves the box as it was; call RecalculateBounds or SetTriangles after moving vertices.
bool Mesh::SetVertices(std::vector<Vector3> vertices) {
    // With indices 0, 1, 2 the highest is 2, so 2 vertices are refused and 3 accepted. Without
    // triangles it is -1, which lets any count pass, even none.
    const int highest = triangles_.empty() ? -1 : *std::ranges::max_element(triangles_);
    // Compared as signed numbers, since -1 turned into a size_t would exceed every count.
    if (static_cast<long long>(vertices.size()) <= highest) {
        Debug::LogError("Mesh '" + name + "': " + std::to_string(vertices.size()) +
                        " vertices, fewer than the triangles name.");
        return false;
    }
    const bool sameCount = vertices.size() == vertices_.size();
    vertices_ = std::move(vertices);
    // The other arrays no longer match a new count.
    if (!sameCount) {
        normals_.clear();
        tangents_.clear();
        colors_.clear();
        uv_.clear();
    }
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    return SetPerVertex(normals_, std::move(normals), "normals");
}

bool Mesh::SetTangents(std::vector<Vector4> tangents) {
    return SetPerVertex(tangents_, std::move(tangents), "tangents");
}

bool Mesh::SetColors(std::vector<Color32> colors) {
    return SetPerVertex(colors_, std::move(colors), "colours");
}

bool Mesh::SetUV(std::vector<Vector2> uv) {
    return SetPerVertex(uv_, std::move(uv), "texture coordinates");
}

// An empty list is valid and removes the triangles. With 4 vertices, 0 1 2 0 2 3 is accepted,
// while an index of 4 or a list of 5 is refused.
bool Mesh::SetTriangles(std::vector<int> triangles) {
    const bool named = std::ranges::all_of(
        triangles, [&](int index) { return index >= 0 && static_cast<size_t>(index) < vertices_.size(); });
    if (triangles.size() % 3 != 0 || !named) {
        Debug::LogError("Mesh '" + name + "': triangles that are no index triples into its " +
                        std::to_string(vertices_.size()) + " vertices.");
        return false;
    }
    triangles_ = std::move(triangles);
    RecalculateBounds();
    return true;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds = Bounds();
        return;
    }
    // Starts from a real vertex, as Parse does; vertices that no triangle uses still widen the
    // box.
    bounds = Bounds(vertices_.front(), Vector3::zero());
    for (const Vector3& vertex : vertices_)
        bounds.Encapsulate(vertex);
}

const Mesh* Meshes::Find(const std::string& name) {
    auto& meshes = Live<State>().meshes;
    if (auto found = meshes.find(name); found != meshes.end())
        return found->second ? &*found->second : nullptr;
    // The empty entry is made before anything is read, so a failure below leaves it behind and
    // later calls return null without reading or logging again.
    std::optional<Mesh>& slot = meshes[name];
    std::string obj, mtl, error;
    const std::string path = "resources/" + name;
    // The first failure decides the message. The length is tested before any file is touched; a
    // model without a .mtl is fine, but one that exists and cannot be read fails the model.
    if (name.size() > kMaxName)
        error = "a name longer than " + std::to_string(kMaxName) + " bytes";
    else if (!ReadBounded(path + ".obj", obj))
        error = "no readable file " + path + ".obj";
    else if (Content::Exists(path + ".mtl") && !ReadBounded(path + ".mtl", mtl))
        error = "unreadable materials " + path + ".mtl";
    // Parsed into a local, so that a half-filled mesh never reaches the table.
    Mesh mesh;
    if (error.empty() && Parse(name, obj, mtl, mesh, error)) {
        slot = std::move(mesh);
        return &*slot;
    }
    Debug::LogError("Mesh '" + name + "' not loaded: " + error + ".");
    return nullptr;
}

}  // namespace engine
