/*
 * Times path queries through the engine's navigation API against the same queries made directly on
 * Detour, over one shared list of point pairs. Sea loads part of a map, builds its mesh and draws
 * the pairs. main builds it once and publishes it through a global pointer before any benchmark
 * runs, and gives up with exit code 1 when there are no pairs.
 */
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/Ratio.h"
#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/math/Bounds.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/MapNavMesh.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::Vector3;

constexpr const char* kMap = "scnb_dr_map_06";
constexpr int kPairs = 1000;
// A fixed seed, and the standard fixes the output of mt19937, so every run draws the same
// sequence.
constexpr unsigned kSeed = 2026;
// What the query API sizes its searches and buffers by, so that both sides do the same work.
constexpr int kNodes = 4096;
constexpr int kMaxPolygons = 1024;
constexpr int kMaxCorners = 256;

// The largest map's sea and islands with the mesh of the widest ship, and seeded pairs of points on it.
struct Sea {
    // Declared first, so the engine exists before the scene is built and is destroyed after the
    // other members.
    engine::testing::TestEngine t;
    std::unique_ptr<engine::DocumentBuild> build;
    std::vector<std::pair<Vector3, Vector3>> pairs;
    // Turns the area's index into a bit mask: index 0 gives 1, index 3 gives 8.
    int walkable = 1 << engine::NavMesh::GetAreaFromName("Walkable");
    float endpointExtents[3] = {};

    Sea() {
        engine::ProjectLayers::Load();
        std::ifstream file(std::filesystem::path(engine::Content::Root()) / "bundles" / "Android" /
                           "deepreign" / kMap / (std::string(kMap) + ".scene.json"));
        // With exceptions off, a missing or malformed file gives a discarded value. It contains no
        // "objects", so the kept list just stays empty.
        const Json document = Json::parse(file, nullptr, false);
        Json kept = Json::array();
        if (document.contains("objects"))
            for (const Json& object : document["objects"]) {
                const std::string name = object.value("name", "");
                if (name.starts_with("Level_") || name == "Islands")
                    kept.push_back(object);
            }
        engine::Scene* scene = engine::SceneManager::CreateScene(kMap);
        build = engine::DocumentBuilder::BeginScene(kMap, Json{{"objects", kept}}.dump(), scene);
        if (build)
            engine::DocumentBuilder::Finish(*build);
        t.Tick();
        const std::map<std::string, engine::Bounds> ships{
            {"widest", engine::Bounds(Vector3(), Vector3(16, 10, 60))}};
        const engine::NavMeshBuildSettings settings = MapNavMesh::SettingsFor(ships);
        // Detour takes half extents, so the search box reaches two agent radii to each side and
        // one agent height up and down. A radius of 8 would give 16.
        endpointExtents[0] = endpointExtents[2] = settings.agentRadius * 2;
        endpointExtents[1] = settings.agentHeight;
        // Leaves pairs empty, which is how main learns that the build failed.
        if (!build || !MapNavMesh::Build(*scene, ships))
            return;
        std::mt19937 random(kSeed);
        // Keeps the top 24 of the 32 random bits, as many as a float holds exactly, so the result
        // lies in [0, 1) and can never round up to 1. A draw of 0x80000000 gives 0.5.
        auto random01 = [&] { return static_cast<float>(random() >> 8) / static_cast<float>(1 << 24); };
        for (int i = 0; i < kPairs; ++i) {
            Vector3 from, to;
            engine::NavMesh::RandomPoint(walkable, random01, from);
            engine::NavMesh::RandomPoint(walkable, random01, to);
            pairs.emplace_back(from, to);
        }
    }
};

// Does not own its target, and stays null until main sets it.
Sea* sea = nullptr;

void MeshPaths(benchmark::State& state) {
    engine::NavMeshPath path;
    std::size_t corners = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : sea->pairs) {
            engine::NavMesh::CalculatePath(from, to, sea->walkable, path);
            corners += path.corners().size();
        }
    }
    benchmark::DoNotOptimize(corners);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sea->pairs.size()));
}

// The same queries straight on the library: nearest polygons of both ends, the corridor, its corners.
void BareDetourPaths(benchmark::State& state) {
    dtNavMeshQuery query;
    query.init(engine::NavMesh::DetourMesh(), kNodes);
    dtQueryFilter filter;
    // The area mask serves directly as Detour's polygon flags. These have 16 bits, so the cast
    // keeps only areas with an index below 16.
    filter.setIncludeFlags(static_cast<unsigned short>(sea->walkable));
    std::vector<dtPolyRef> polygons(kMaxPolygons);
    // Three floats for each corner, 768 in all.
    std::vector<float> corners(kMaxCorners * 3);
    std::size_t total = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : sea->pairs) {
            const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
            dtPolyRef startRef = 0, endRef = 0;
            float start[3], end[3];
            query.findNearestPoly(a, sea->endpointExtents, &filter, &startRef, start);
            query.findNearestPoly(b, sea->endpointExtents, &filter, &endRef, end);
            int count = 0;
            query.findPath(startRef, endRef, start, end, &filter, polygons.data(), &count, kMaxPolygons);
            // findPath may stop short of the goal, when it cannot be reached or the corridor is
            // cut off at kMaxPolygons. The end point then moves to the nearest spot on the last
            // polygon reached, so that the corners are sought inside the corridor. The test of
            // count also keeps the index from becoming -1.
            if (count > 0 && polygons[count - 1] != endRef)
                query.closestPointOnPoly(polygons[count - 1], b, end, nullptr);
            int cornerCount = 0;
            query.findStraightPath(start, end, polygons.data(), count, corners.data(), nullptr, nullptr,
                                   &cornerCount, kMaxCorners);
            total += static_cast<std::size_t>(cornerCount);
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sea->pairs.size()));
}

BENCHMARK(MeshPaths)->Name("Navigation/paths_1000_pairs")->Unit(benchmark::kMillisecond);
BENCHMARK(BareDetourPaths)->Name("Navigation/bare_detour_1000_pairs")->Unit(benchmark::kMillisecond);

}  // namespace

// The query API's own work is bounded: its paths at most one and a half times the bare library's.
constexpr double kTarget = 1.5;

int main(int argc, char** argv) {
    // Lives in main, so the scene, the mesh and the pairs outlast every benchmark that reads them
    // through the pointer.
    Sea built;
    if (built.pairs.empty()) {
        std::fprintf(stderr, "the navigation mesh of %s was not built\n", kMap);
        return 1;
    }
    sea = &built;
    return bench::RunWithRatios(
        argc, argv, {{"Navigation/paths_1000_pairs", "Navigation/bare_detour_1000_pairs", kTarget}});
}
