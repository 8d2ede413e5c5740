/*
 * Draws tyre marks as quads in a single dynamic mesh backed by a fixed ring of sections.
 * AddSkidMark writes a section into the next slot and returns its index, which the caller passes
 * back as `lastIndex` to continue the same chain; -1 begins a new one. A section linked to an
 * earlier one fills its slot's quad in the vertex arrays, and LateUpdate hands the arrays to the
 * mesh when something changed. Start must have sized the ring before marks are accepted, and a
 * full ring overwrites its oldest slots.
 */
#include "game/effects/Skidmarks.h"

#include <algorithm>

#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/tasks/InstanceSlot.h"

ENGINE_REGISTER_COMPONENT(Skidmarks, "Skidmarks");

namespace {

constexpr core::InstanceSlot<Skidmarks> instance{};
// Large enough on every axis that the marks' one mesh is never culled.
constexpr float BOUNDS_SIZE = 10000;

}  // namespace

Skidmarks* Skidmarks::Instance() {
    return instance.get();
}

void Skidmarks::Awake() {
    instance.Take(this);
}

void Skidmarks::OnDestroy() {
    instance.Release(this);
}

void Skidmarks::Fields(engine::FieldVisitor& f) {
    f("skidmarksMaterial", skidmarksMaterial);
    f("maxMarks", maxMarks);
    f("markWidth", markWidth);
}

void Skidmarks::Start() {
    // At least one slot is kept, because the index is later wrapped with a modulo by maxMarks; a
    // setting of 0 becomes 1.
    maxMarks = std::max(maxMarks, 1);
    skidmarks.assign(static_cast<size_t>(maxMarks), MarkSection{});
    mf = GetComponent<engine::MeshFilter>();
    if (!mf)
        mf = gameObject()->AddComponent<engine::MeshFilter>();
    mr = GetComponent<engine::MeshRenderer>();
    if (!mr)
        mr = gameObject()->AddComponent<engine::MeshRenderer>();
    marksMesh = std::make_shared<engine::Mesh>();
    marksMesh->name = "Skidmarks";
    marksMesh->MarkDynamic();
    mf->SetMesh(marksMesh);
    const auto vertexCount = static_cast<size_t>(maxMarks) * 4;
    vertices.assign(vertexCount, {});
    normals.assign(vertexCount, {});
    tangents.assign(vertexCount, {});
    colors.assign(vertexCount, {});
    uvs.assign(vertexCount, {});
    // All indices start at 0, so the triangles of unfilled slots collapse to a point and draw
    // nothing.
    triangles.assign(static_cast<size_t>(maxMarks) * 6, 0);
    mr->SetCastShadows(false);
    mr->SetReceiveShadows(false);
    mr->SetMaterial(skidmarksMaterial.get());
}

int Skidmarks::AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, int lastIndex,
                           float _skidmarkWidth, bool isUsedCustomSkidmarkWidth) {
    if (skidmarks.empty())
        return -1;
    skidmarkWidth = isUsedCustomSkidmarkWidth ? _skidmarkWidth : markWidth;
    // Too strong is clamped to 1, but a negative strength adds nothing and returns -1, so a caller
    // passing that back starts a new chain.
    if (intensity > 1)
        intensity = 1;
    else if (intensity < 0)
        return -1;
    // An index outside the ring starts a chain rather than reading past it.
    if (lastIndex < -1 || lastIndex >= maxMarks)
        lastIndex = -1;
    // A step that is too short uses no slot and returns the same index, so the chain resumes from
    // that section on a later call.
    if (lastIndex >= 0 &&
        (pos - skidmarks[static_cast<size_t>(lastIndex)].Pos).sqrMagnitude() < MIN_SQR_DISTANCE)
        return lastIndex;
    MarkSection& current = skidmarks[static_cast<size_t>(markIndex)];
    current.Pos = pos + normal * GROUND_OFFSET;
    current.Normal = normal;
    current.Intensity = static_cast<uint8_t>(intensity * 255);
    current.LastIndex = lastIndex;
    if (lastIndex != -1) {
        MarkSection& previous = skidmarks[static_cast<size_t>(lastIndex)];
        const engine::Vector3 dir = current.Pos - previous.Pos;
        // Perpendicular to both travel and ground normal, so the strip lies flat and extends half
        // the width to each side of the centre.
        const engine::Vector3 side = engine::Vector3::Cross(dir, normal).normalized();
        const engine::Vector3 half = side * (skidmarkWidth * 0.5F);
        current.Posl = current.Pos + half;
        current.Posr = current.Pos - half;
        current.Tangent = engine::Vector4(side.x, side.y, side.z, 1);
        // A chain's first quad spans its second section only: it has no length.
        if (previous.LastIndex == -1) {
            previous.Tangent = current.Tangent;
            previous.Posl = current.Pos + half;
            previous.Posr = current.Pos - half;
        }
    }
    // Must run before the index moves on, as it builds the quad of the slot at markIndex.
    UpdateSkidmarksMesh();
    const int used = markIndex;
    markIndex = (markIndex + 1) % maxMarks;
    return used;
}

void Skidmarks::UpdateSkidmarksMesh() {
    const MarkSection& current = skidmarks[static_cast<size_t>(markIndex)];
    if (current.LastIndex == -1)
        return;
    const MarkSection& previous = skidmarks[static_cast<size_t>(current.LastIndex)];
    // Each slot owns four vertices and six indices: slot 5 has vertices 20 to 23 and indices 30 to
    // 35.
    const auto b = static_cast<size_t>(markIndex) * 4;
    const auto t = static_cast<size_t>(markIndex) * 6;
    vertices[b] = previous.Posl;
    vertices[b + 1] = previous.Posr;
    vertices[b + 2] = current.Posl;
    vertices[b + 3] = current.Posr;
    normals[b] = normals[b + 1] = previous.Normal;
    normals[b + 2] = normals[b + 3] = current.Normal;
    tangents[b] = tangents[b + 1] = previous.Tangent;
    tangents[b + 2] = tangents[b + 3] = current.Tangent;
    colors[b] = colors[b + 1] = engine::Color32(0, 0, 0, previous.Intensity);
    colors[b + 2] = colors[b + 3] = engine::Color32(0, 0, 0, current.Intensity);
    uvs[b] = engine::Vector2(0, 0);
    uvs[b + 1] = engine::Vector2(1, 0);
    uvs[b + 2] = engine::Vector2(0, 1);
    uvs[b + 3] = engine::Vector2(1, 1);
    const int first = static_cast<int>(b);
    // Two triangles sharing a diagonal; for slot 5 they are 20, 22, 21 and 22, 23, 21.
    const int quad[6] = {first, first + 2, first + 1, first + 2, first + 3, first + 1};
    std::copy(std::begin(quad), std::end(quad), triangles.begin() + static_cast<std::ptrdiff_t>(t));
    meshUpdated = true;
}

// The flag limits uploads to one a frame however many marks were added, and a frame without new
// quads uploads nothing.
void Skidmarks::LateUpdate() {
    if (!meshUpdated || !marksMesh)
        return;
    meshUpdated = false;
    marksMesh->SetVertices(vertices);
    marksMesh->SetNormals(normals);
    marksMesh->SetTangents(tangents);
    marksMesh->SetTriangles(triangles);
    marksMesh->SetColors(colors);
    marksMesh->SetUV(uvs);
    // Handing over the triangles fits the box round the marks again; the marks keep the large one.
    marksMesh->bounds = engine::Bounds(engine::Vector3(), engine::Vector3(1, 1, 1) * BOUNDS_SIZE);
    mf->SetMesh(marksMesh);
}
