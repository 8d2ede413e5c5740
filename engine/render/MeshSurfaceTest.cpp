/*
 * Checks the blended coordinate on a flat square, beside it, and on a mesh without coordinates.
 */
#include "engine/render/MeshSurface.h"

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace {

using engine::Mesh;
using engine::MeshSurface;
using engine::Vector2;
using engine::Vector3;

TEST(MeshSurfaceTest, TheTextureCoordinateBlendsTheCornersOfTheTriangleUnderThePoint) {
    Mesh mesh;
    mesh.SetVertices({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, {0, 5, 0}});
    mesh.SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5F, 0.5F}});
    // The two triangles meet along the diagonal from (-10, -10) to (10, 10). No triangle names the
    // fifth vertex.
    mesh.SetTriangles({0, 2, 1, 0, 3, 2});
    struct Case {
        Vector3 point;
        Vector2 uv;
    };
    // On this square the coordinate is ((x + 10) / 20, (z + 10) / 20), so (-5, 5) gives (0.25,
    // 0.75). The point at x = 30 lies outside both triangles and gets zero.
    for (const Case& c :
         {Case{{0, 0, 0}, {0.5F, 0.5F}}, Case{{-5, 0, 5}, {0.25F, 0.75F}}, Case{{10, 0, -10}, {1, 0}},
          Case{{5, 0.001F, -5}, {0.75F, 0.25F}}, Case{{30, 0, 0}, {0, 0}}}) {
        const Vector2 uv = MeshSurface::TextureCoordAt(mesh, c.point);
        EXPECT_NEAR(uv.x, c.uv.x, 1e-4F) << c.point.x << "," << c.point.z;
        EXPECT_NEAR(uv.y, c.uv.y, 1e-4F) << c.point.x << "," << c.point.z;
    }

    Mesh bare;
    bare.SetVertices({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}});
    bare.SetTriangles({0, 2, 1});
    EXPECT_EQ(MeshSurface::TextureCoordAt(bare, Vector3(5, 0, -5)).x, 0.0F) << "no coordinates, none found";
}

}  // namespace
