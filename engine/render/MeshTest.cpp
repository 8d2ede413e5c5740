#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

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
    EXPECT_EQ(mesh.parts[1].bounds.min(), Vector3(0, 1, 0));
    EXPECT_EQ(mesh.parts[1].bounds.max(), Vector3(0, 2, 1));
    EXPECT_EQ(mesh.bounds.min(), Vector3(-1, 0, -2));
    EXPECT_EQ(mesh.bounds.max(), Vector3(1, 2, 2));

    ASSERT_TRUE(Meshes::Parse("plain", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "", mesh, error)) << error;
    EXPECT_EQ(mesh.parts[0].triangles[0].color, Color(0.62F, 0.64F, 0.66F, 1)) << "no material: grey";
}

// Bundles may come from elsewhere: a file that names what is not there, or holds nothing, is no model.
TEST(MeshTest, AFileThatIsNoModelIsRefusedWithItsReason) {
    const struct {
        const char* obj;
        const char* reason;
    } cases[] = {
        {"v 0 0 0\nv 1 0 0\nf 1 2 9\n", "vertex"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\n", "no triangles"},
        {"", "no triangles"},
    };
    for (const auto& c : cases) {
        Mesh mesh;
        std::string error;
        EXPECT_FALSE(Meshes::Parse("bad", c.obj, "", mesh, error)) << c.obj;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.obj << " -> " << error;
    }
    Mesh mesh;
    std::string error;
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
    EXPECT_EQ(filter->sharedMesh(), ship) << "read once";
    EXPECT_EQ(log.Errors(), 0);

    filter->SetMesh("DeepReign/Models/NoSuchShip");
    EXPECT_EQ(filter->sharedMesh(), nullptr);
    EXPECT_EQ(filter->sharedMesh(), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Mesh 'DeepReign/Models/NoSuchShip' not loaded"));
    filter->SetMesh("../../etc/passwd");
    EXPECT_EQ(filter->sharedMesh(), nullptr) << "no way out of the content folder";
}

}  // namespace
}  // namespace engine
