/*
 * Checks the carver against the library's tile cache by driving both with the same random
 * obstacles and comparing the resulting meshes byte for byte. Two meshes are built from one scene;
 * one is carved through its dtTileCache, the other through its Carver. Each add, removal and
 * update goes to both and must return the same status, and after each flush the tiles must match.
 * The order of calls has to be the same on both sides, since slots, refs and links depend on it.
 */
#include "engine/navigation/NavMeshCarver.h"

#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMesh.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshData.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"

namespace engine::navigation {
namespace {

constexpr int kWater = 4;
constexpr int kTerrain = 12;

// Makes a box collider centred on the position, on a layer that the build settings select by bit:
// layer 4 is mask 16, layer 12 is mask 4096.
void Box(int layer, Vector3 position, Vector3 size) {
    GameObject* object = GameObject::Create("Box");
    object->SetLayer(layer);
    object->transform()->SetPosition(position);
    object->AddComponent<BoxCollider>()->SetSize(size);
}

// Every tile of the two meshes, byte for byte: the polygons, and the links to the neighbours in their order.
void ExpectSameTiles(const dtNavMesh& expected, const dtNavMesh& actual, int round) {
    ASSERT_EQ(expected.getMaxTiles(), actual.getMaxTiles());
    for (int i = 0; i < expected.getMaxTiles(); ++i) {
        const dtMeshTile* a = expected.getTile(i);
        const dtMeshTile* b = actual.getTile(i);
        ASSERT_EQ(a->header != nullptr, b->header != nullptr) << "round " << round << " tile " << i;
        if (a->header == nullptr)
            continue;
        // A tile's ref holds its salt, so this also catches a slot that was emptied and filled a
        // different number of times.
        ASSERT_EQ(expected.getTileRef(a), actual.getTileRef(b)) << "round " << round << " tile " << i;
        ASSERT_EQ(a->dataSize, b->dataSize) << "round " << round << " tile " << i;
        ASSERT_EQ(std::memcmp(a->data, b->data, static_cast<std::size_t>(a->dataSize)), 0)
            << "round " << round << " tile " << i;
    }
}

// Obstacles moved, turned, put back where they were, dropped and (past the room for them) refused, in
// batches as the world flushes them: the carver leaves each tile as the library's own cache does.
TEST(NavMeshCarverTest, CarvesEveryTileAsTheTileCacheDoes) {
    testing::TestEngine t;
    Box(kWater, Vector3(0, -0.5F, 0), Vector3(120, 1, 120));
    // A coast that leaves slivers of sea in some tiles, which an obstacle can cover whole.
    Box(kTerrain, Vector3(-30, 0, 10), Vector3(13, 6, 13));
    Box(kTerrain, Vector3(25, 0, -20), Vector3(30, 6, 9));
    NavMeshBuildSettings settings;
    settings.agentRadius = 1;
    settings.agentHeight = 2;
    settings.cellSize = 0.5F;
    settings.tileSize = 24;
    settings.walkableLayers = 1 << kWater;
    settings.obstacleLayers = 1 << kTerrain;
    // Two fewer than the 16 cuts below, so that some adds find no room.
    settings.maxObstacles = 14;
    std::string error;
    const std::unique_ptr<MeshData> library = BuildMesh(*SceneManager::GetActiveScene(), settings, error);
    const std::unique_ptr<MeshData> carved = BuildMesh(*SceneManager::GetActiveScene(), settings, error);
    ASSERT_TRUE(library && carved) << error;
    // Round -1 stands for the meshes before any obstacle.
    ASSERT_NO_FATAL_FAILURE(ExpectSameTiles(*library->mesh, *carved->mesh, -1));

    struct Cut {
        dtObstacleRef library = 0, carved = 0;
        float at[3] = {};
        float size = 0, turn = 0;
        bool box = false;
    };
    std::vector<Cut> cuts(16);
    // A fixed seed, so that a failing round can be run again.
    std::mt19937 random(7);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    int requests = 0;
    // Steps both sides one pass at a time until the cache reports that it is done, so a difference
    // shows at the pass where it arises and not just in the final tiles.
    const auto flush = [&](int round) {
        for (bool done = false; !done;) {
            bool carvedDone = false;
            const dtStatus a = library->cache->update(0, library->mesh.get(), &done);
            const dtStatus b = carved->carver.Update(*carved, &carvedDone);
            ASSERT_EQ(a, b) << "round " << round;
            ASSERT_EQ(done, carvedDone) << "round " << round;
        }
        requests = 0;
        ASSERT_NO_FATAL_FAILURE(ExpectSameTiles(*library->mesh, *carved->mesh, round));
    };
    const auto add = [&](Cut& cut, int round) {
        dtStatus a, b;
        if (cut.box) {
            // The box is three times as long as it is wide, so its turn matters: size 6 gives half
            // extents of 6, 1.5 and 2.
            const float half[3] = {cut.size, 1.5F, cut.size / 3};
            a = library->cache->addBoxObstacle(cut.at, half, cut.turn, &cut.library);
            b = carved->carver.AddBox(cut.at, half, cut.turn, &cut.carved);
        } else {
            a = library->cache->addObstacle(cut.at, cut.size, 3, &cut.library);
            b = carved->carver.AddCylinder(cut.at, cut.size, 3, &cut.carved);
        }
        ASSERT_EQ(a, b) << "round " << round;
        // A refused add leaves the cut without an obstacle on both sides, and a later round may
        // try it again.
        if (dtStatusFailed(a))
            cut.library = cut.carved = 0;
        ++requests;
    };
    for (int round = 0; round < 60; ++round) {
        for (Cut& cut : cuts) {
            // One draw picks the action: below 0.3 the cut is left alone, up to 0.4 a placed one
            // is dropped, up to 0.55 it is put back unchanged, up to 0.7 it is nudged, up to 0.85
            // it becomes a new cylinder, and above that a new box. An unplaced cut drawn from 0.3
            // up is always added.
            const float draw = uniform(0, 1);
            if (draw < 0.3F)
                continue;
            if (cut.library != 0) {
                // The removed obstacle keeps its slot until a flush, so adding it again takes
                // another one: with 12 of 14 in use, the third move in a batch is refused.
                ASSERT_EQ(library->cache->removeObstacle(cut.library), carved->carver.Remove(cut.carved));
                cut.library = cut.carved = 0;
                ++requests;
                if (draw < 0.4F)
                    continue;
            }
            // Most stay where they were (the tiles they touch come out as before) or move a little.
            if (draw > 0.7F) {
                cut.box = draw > 0.85F;
                cut.at[0] = uniform(-55, 55);
                cut.at[2] = uniform(-55, 55);
                // The water's top is at height 0, and both shapes cross it: a cylinder spans -1 to
                // 2, a box -2.5 to 0.5.
                cut.at[1] = -1;
                cut.size = uniform(1, 9);
                cut.turn = uniform(-3.2F, 3.2F);
            } else if (draw > 0.55F) {
                cut.at[0] += uniform(-0.6F, 0.6F);
                cut.turn += uniform(-0.05F, 0.05F);
            }
            ASSERT_NO_FATAL_FAILURE(add(cut, round));
            // Flushing within a round varies the batches. Sixteen cuts with at most two requests
            // each make 32 a round, below the 64 that can wait.
            if (requests > 6) {
                ASSERT_NO_FATAL_FAILURE(flush(round));
            }
        }
        ASSERT_NO_FATAL_FAILURE(flush(round));
    }
}

}  // namespace
}  // namespace engine::navigation
