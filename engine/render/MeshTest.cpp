/*
 * Covers the ways a mesh comes about: parsed from model and material text, loaded by a filter from
 * a content path, or built in code from arrays. The parser is called directly and reports through
 * its result and an error string, while the filter and the array setters report through the log,
 * which those tests capture. Input that is refused matters as much as input that is taken, so
 * failures are checked for their reason, their number of log lines and what they leave unchanged.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// `Kd` is a material's diffuse colour as red, green and blue; the parsed triangles carry it with
// an alpha of 1.
constexpr const char* kMaterials = "newmtl hull\nKd 0.2 0.4 0.6\n\nnewmtl works\nKd 1 0.5 0\n";

// A hull quad and a tower triangle, each an object of its own; the quad is cut in two triangles.
constexpr const char* kTwoParts =
    "mtllib ship.mtl\n"
    "v -1 0 -2\nv 1 0 -2\nv 1 0 2\nv -1 0 2\nv 0 1 0\nv 0 2 0\nv 0 1 1\n"
    "o hull\nusemtl hull\nf 1 2 3 4\n"
    "o tower\nusemtl works\nf 5 6 7\n";

TEST(MeshTest, AModelsObjectsArePartsOfTrianglesInTheirMaterialsColours) {
    Mesh mesh;
    std::string error;
    ASSERT_TRUE(Meshes::Parse("ship", kTwoParts, kMaterials, mesh, error)) << error;
    ASSERT_EQ(mesh.parts.size(), 2u);
    EXPECT_EQ(mesh.parts[0].triangles.size(), 2u);
    EXPECT_EQ(mesh.parts[1].triangles.size(), 1u);
    EXPECT_EQ(mesh.parts[0].triangles[0].color, Color(0.2F, 0.4F, 0.6F, 1));
    EXPECT_EQ(mesh.parts[1].triangles[0].color, Color(1, 0.5F, 0, 1));
    // Faces count vertices from 1 through the whole file, so the tower's 5, 6 and 7 are (0, 1, 0),
    // (0, 2, 0) and (0, 1, 1), the source of this box.
    EXPECT_EQ(mesh.parts[1].bounds.min(), Vector3(0, 1, 0));
    EXPECT_EQ(mesh.parts[1].bounds.max(), Vector3(0, 2, 1));
    // The mesh's box joins those of its parts: the hull gives x from -1 to 1 and z from -2 to 2,
    // and the tower raises the top to y = 2.
    EXPECT_EQ(mesh.bounds.min(), Vector3(-1, 0, -2));
    EXPECT_EQ(mesh.bounds.max(), Vector3(1, 2, 2));

    // The mesh still holds the ship from the parse above, so part 0 must now be the new triangle.
    // The text has no object line and yet makes a part.
    ASSERT_TRUE(Meshes::Parse("plain", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "", mesh, error)) << error;
    EXPECT_EQ(mesh.parts[0].triangles[0].color, Color(0.62F, 0.64F, 0.66F, 1)) << "no material: grey";
}

// Bundles may come from elsewhere: a file that names what is not there, or holds nothing, is no model.
TEST(MeshTest, AFileThatIsNoModelIsRefusedWithItsReason) {
    // `reason` is a fragment looked up in the message, so the rest of the wording can change
    // without breaking the test.
    const struct {
        const char* obj;
        const char* reason;
    } cases[] = {
        {"v 0 0 0\nv 1 0 0\nf 1 2 9\n", "vertex"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\n", "no triangles"},
        {"", "no triangles"},
    };
    for (const auto& c : cases) {
        // A fresh mesh and string for each case keep an earlier case's message from passing for
        // this one's.
        Mesh mesh;
        std::string error;
        EXPECT_FALSE(Meshes::Parse("bad", c.obj, "", mesh, error)) << c.obj;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.obj << " -> " << error;
    }
    Mesh mesh;
    std::string error;
    // One byte over the limit is enough to be refused.
    EXPECT_FALSE(Meshes::Parse("huge", std::string(Meshes::kMaxFileBytes + 1, ' '), "", mesh, error));
}

TEST(MeshTest, AFilterFindsTheContentsShipModelOnceAndReportsAMissingOneOnce) {
    testing::TestEngine engine;
    testing::LogCapture log;
    auto* filter = GameObject::Create("Body")->AddComponent<MeshFilter>();
    filter->SetMesh("DeepReign/Models/Ship_01");
    const Mesh* ship = filter->sharedMesh();
    ASSERT_NE(ship, nullptr) << log.Text();
    EXPECT_GE(ship->parts.size(), 5u) << "a hull, a deck, superstructure and turrets";
    // The model's objects become parts, so this count fails if the file is read as a single lump.
    EXPECT_EQ(filter->sharedMesh(), ship) << "read once";
    EXPECT_EQ(log.Errors(), 0);

    filter->SetMesh("DeepReign/Models/NoSuchShip");
    EXPECT_EQ(filter->sharedMesh(), nullptr);
    // Asking again after a failure must not try and report again: a caller may ask every frame,
    // and the log would fill with the same line.
    EXPECT_EQ(filter->sharedMesh(), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Mesh 'DeepReign/Models/NoSuchShip' not loaded"));
    filter->SetMesh("../../etc/passwd");
    EXPECT_EQ(filter->sharedMesh(), nullptr) << "no way out of the content folder";
}

TEST(MeshTest, ABuiltMeshFitsItsBoxToItsTrianglesAndRefusesArraysThatBreakIt) {
    testing::TestEngine engine;
    testing::LogCapture log;
    // The mesh is shared because a filter is handed it further down.
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Marks";
    mesh->MarkDynamic();
    EXPECT_TRUE(mesh->dynamic());
    // The vertices go in first, as the other arrays are checked against their count and the
    // triangles against their indices.
    ASSERT_TRUE(mesh->SetVertices({{-1, 0, 2}, {3, 0, 2}, {3, 1, 6}, {-1, 1, 6}}));
    EXPECT_TRUE(mesh->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}));
    EXPECT_TRUE(mesh->SetTangents(std::vector<Vector4>(4, Vector4(1, 0, 0, -1))));
    EXPECT_TRUE(mesh->SetColors(std::vector<Color32>(4, Color32(255, 0, 0, 255))));
    EXPECT_TRUE(mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    ASSERT_TRUE(mesh->SetTriangles({0, 2, 1, 0, 3, 2}));
    // Setting the triangles has fitted the box: x runs from -1 to 3, y from 0 to 1 and z from 2 to
    // 6, so the centre is (1, 0.5, 4) and the size (4, 1, 4).
    EXPECT_EQ(mesh->bounds, Bounds(Vector3(1, 0.5F, 4), Vector3(4, 1, 4)));

    // Each refused call leaves the mesh as it was, with an error line.
    struct Refused {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing and get the
        // mesh as their argument.
        bool (*call)(Mesh&);
    };
    const Refused refused[] = {
        {"an index past the vertices",
         [](Mesh& m) {
             // Four vertices have the indices 0 to 3, so 4 is the first one past the end.
             return m.SetTriangles({0, 1, 4});
         }},
        {"a negative index",
         [](Mesh& m) {
             return m.SetTriangles({0, -1, 2});
         }},
        {"no whole triangle",
         [](Mesh& m) {
             return m.SetTriangles({0, 1});
         }},
        {"fewer vertices than the triangles name",
         [](Mesh& m) {
             // The triangles in place name vertices up to 3, so a single vertex would leave them
             // pointing at nothing.
             return m.SetVertices({{0, 0, 0}});
         }},
        {"normals for another count",
         [](Mesh& m) {
             return m.SetNormals({{0, 1, 0}});
         }},
        {"colours for another count", [](Mesh& m) { return m.SetColors({Color32()}); }},
        {"coordinates for another count", [](Mesh& m) { return m.SetUV(std::vector<Vector2>(5)); }},
    };
    for (const Refused& c : refused) {
        // Counting from before the call ties one new error line to this case, whatever the earlier
        // ones logged.
        const int errors = log.Errors();
        EXPECT_FALSE(c.call(*mesh)) << c.what;
        EXPECT_EQ(log.Errors(), errors + 1) << c.what;
        EXPECT_EQ(mesh->vertices().size(), 4u) << c.what;
        EXPECT_EQ(mesh->triangles().size(), 6u) << c.what;
        EXPECT_EQ(mesh->normals().size(), 4u) << c.what;
        EXPECT_EQ(mesh->colors().size(), 4u) << c.what;
    }

    // Moved vertices keep the box until it is fitted again; a new count drops the other arrays.
    ASSERT_TRUE(mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}));
    // The count is still four, so the vertices are replaced in place and the box remains the one
    // fitted to the old positions.
    EXPECT_EQ(mesh->bounds, Bounds(Vector3(1, 0.5F, 4), Vector3(4, 1, 4)));
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->bounds, Bounds(Vector3(0.5F, 0, 0.5F), Vector3(1, 0, 1)));
    // A fifth vertex leaves the triangles valid, but normals and colours for four vertices no
    // longer match.
    ASSERT_TRUE(mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {2, 0, 2}}));
    EXPECT_TRUE(mesh->normals().empty());
    EXPECT_TRUE(mesh->colors().empty());

    auto* filter = GameObject::Create("Marks")->AddComponent<MeshFilter>();
    // Naming a model first shows that a built mesh takes over from a name, which then reads as
    // empty. Naming one again below lets go of the built mesh.
    filter->SetMesh("DeepReign/Models/Ship_01");
    filter->SetMesh(mesh);
    EXPECT_EQ(filter->sharedMesh(), mesh.get());
    EXPECT_EQ(filter->builtMesh(), mesh.get());
    EXPECT_TRUE(filter->mesh().empty());
    filter->SetMesh("DeepReign/Models/Ship_01");
    EXPECT_EQ(filter->builtMesh(), nullptr);
    EXPECT_NE(filter->sharedMesh(), nullptr);
}

}  // namespace
}  // namespace engine
