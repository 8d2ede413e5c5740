/*
 * Finds the triangle whose sides enclose a point and whose plane is nearest to it, then blends the
 * texture coordinates of its corners by the point's share of each.
 */
#include "engine/render/MeshSurface.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/render/Mesh.h"

namespace engine {

Vector2 MeshSurface::TextureCoordAt(const Mesh& mesh, Vector3 point) {
    const auto& vertices = mesh.vertices();
    const auto& uv = mesh.uv();
    const auto& triangles = mesh.triangles();
    if (uv.size() != vertices.size())
        return Vector2();
    const auto count = static_cast<int>(vertices.size());
    // A point on an edge belongs to both triangles.
    constexpr float kSlack = 1e-4F;
    Vector2 found;
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
        // Indices are checked here before they are used, so a triangle that names a missing vertex
        // is passed over.
        if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count)
            continue;
        const Vector3 a = vertices[static_cast<size_t>(ia)];
        const Vector3 ab = vertices[static_cast<size_t>(ib)] - a;
        const Vector3 ac = vertices[static_cast<size_t>(ic)] - a;
        const Vector3 normal = Vector3::Cross(ab, ac);
        const float area = normal.sqrMagnitude();
        // `area` is the squared length of the cross product. It is zero for a triangle without
        // surface and is divided by below; the negated test also turns away NaN.
        if (!(area > 0))
            continue;
        // The point's share of each corner, from the triangles it cuts this one into.
        const Vector3 ap = point - a;
        const float v = Vector3::Dot(Vector3::Cross(ap, ac), normal) / area;
        const float w = Vector3::Dot(Vector3::Cross(ab, ap), normal) / area;
        const float u = 1 - v - w;
        if (u < -kSlack || v < -kSlack || w < -kSlack)
            continue;
        const float off = std::fabs(Vector3::Dot(ap, normal)) / std::sqrt(area);
        // On a tie the triangle listed first wins, so a point on a shared edge takes its
        // coordinate from the earlier one.
        if (off >= nearest)
            continue;
        nearest = off;
        found = uv[static_cast<size_t>(ia)] * u + uv[static_cast<size_t>(ib)] * v +
                uv[static_cast<size_t>(ic)] * w;
    }
    return found;
}

}  // namespace engine
