/*
 * Keeps the holes that obstacles cut into one engine's navigation mesh in step with the obstacles.
 * Add lists an obstacle and Changed marks the list as out of date. Sync then walks the list: it
 * drops entries whose obstacle is gone, has Update and Cut ask the tile cache to remove or add
 * cuts, and has Flush carry the requests out. A carve with ref 0 has no cut; any other ref belongs
 * to the cache of the present mesh, so the refs are reset whenever the mesh is replaced.
 */
#include "engine/navigation/NavMeshWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/loop/EngineScenes.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

namespace {

// The cache rebuilds at most 64 tiles a pass and drops the rest; an obstacle touches up to 8, so a pass holds
// 8 requests, and a moved obstacle asks twice (out of its old place, into its new one).
constexpr int kRequestsPerFlush = 8;
constexpr int kRequestsPerCarve = 2;
// A pass rebuilds one tile; no flush needs more passes than the cache has tiles.
constexpr int kMaxPasses = 1 << 16;
// Beyond these an obstacle's shape is not a vehicle's, and the library's tile arithmetic would overflow.
constexpr float kLargestHalfSize = 1.0e4F;
constexpr float kFarthest = 1.0e6F;
constexpr float kDegreesToRadians = 3.14159265F / 180.0F;

// The smaller angle between two headings in degrees, from 0 to 180. For 350 and 10 the difference
// is 340, which gives 20.
float TurnBetween(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0F);
    return d > 180 ? 360 - d : d;
}

bool Usable(const Vector3& v, float bound) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) <= bound &&
           std::fabs(v.y) <= bound && std::fabs(v.z) <= bound;
}

}  // namespace

NavMeshWorld::NavMeshWorld(Engine& engine) : engine_(engine) {}

NavMeshWorld::~NavMeshWorld() = default;

// Null takes the mesh away. The obstacles stay listed, so the next Sync with a mesh cuts them into
// it, and each warning may be given once more for the new mesh.
void NavMeshWorld::SetMesh(std::unique_ptr<navigation::MeshData> mesh) {
    mesh_ = std::move(mesh);
    // The cuts of the cache that went are gone with it.
    for (Carve& carve : carves_)
        carve.ref = 0;
    fullReported_ = false;
    wideReported_ = false;
    changed_ = true;
}

void NavMeshWorld::BeginFrame() {
    if (mesh_ && !SceneLoaded())
        SetMesh(nullptr);
}

// There is no matching removal: Sync drops the entry once the handle to the obstacle gives null.
void NavMeshWorld::Add(NavMeshObstacle* obstacle) {
    Carve carve;
    carve.obstacle = obstacle;
    carves_.push_back(carve);
    changed_ = true;
}

// Needs a mesh, so callers test mesh_ first. A scene that is no longer in the list counts as
// unloaded.
bool NavMeshWorld::SceneLoaded() const {
    for (const auto& scene : engine_.SceneState().loaded)
        if (scene->handle() == mesh_->sceneHandle)
            return scene->isLoaded();
    return false;
}

void NavMeshWorld::Sync() {
    syncedFrame_ = engine_.TimeNow().frameCount;
    changed_ = false;
    if (mesh_ && !SceneLoaded())
        SetMesh(nullptr);
    // SetMesh raises the flag again, so it is cleared after that call too; otherwise dropping the
    // mesh would ask for another sync.
    changed_ = false;
    const double now = engine_.TimeNow().time;
    int pending = 0;
    for (std::size_t i = 0; i < carves_.size();) {
        Carve& carve = carves_[i];
        // The next carve may add two requests. With 6 pending they still fit into 8; with 7 they
        // might not, so the queue is emptied first.
        if (pending > kRequestsPerFlush - kRequestsPerCarve) {
            Flush();
            pending = 0;
        }
        if (carve.obstacle.get() == nullptr) {
            if (mesh_ && carve.ref != 0 && dtStatusSucceed(mesh_->carver.Remove(carve.ref)))
                ++pending;
            // The index stays put, as the next entry moves into this place. Entries are dropped
            // even when there is no mesh.
            carves_.erase(carves_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            if (mesh_)
                pending += Update(carve, now);
            ++i;
        }
    }
    if (pending > 0)
        Flush();
}

// Returns how many requests were queued: 0 for nothing to do, 1 for a removal or a first cut, 2
// for a cut replaced. Needs a mesh.
int NavMeshWorld::Update(Carve& carve, double now) {
    const NavMeshObstacle& obstacle = *carve.obstacle.get();
    const bool wanted =
        obstacle.carving() && obstacle.isActiveAndEnabled() && obstacle.gameObject()->scene() != nullptr;
    int requests = 0;
    if (carve.ref != 0) {
        const NavMeshBuildSettings& settings = mesh_->settings;
        const Transform& transform = *obstacle.transform();
        const bool moved =
            Vector3::Distance(transform.TransformPoint(obstacle.center()), carve.position) >
                settings.obstacleMoveThreshold ||
            TurnBetween(transform.rotation().eulerY(), carve.yaw) > settings.obstacleTurnThreshold;
        // A changed shape or switch is cut anew at once, while a move must pass a threshold and
        // wait for the interval since the last cut.
        const bool stale = carve.version != obstacle.changeVersion() ||
                           (moved && now - carve.at >= settings.obstacleInterval);
        if (wanted && !stale)
            return 0;
        mesh_->carver.Remove(carve.ref);
        carve.ref = 0;
        requests = 1;
    }
    // An obstacle whose cut fails keeps ref 0, so the next Sync tries it again.
    return wanted && Cut(carve, obstacle, now) ? requests + 1 : requests;
}

bool NavMeshWorld::Cut(Carve& carve, const NavMeshObstacle& obstacle, double now) {
    const NavMeshBuildSettings& settings = mesh_->settings;
    const Transform& transform = *obstacle.transform();
    const Vector3 position = transform.TransformPoint(obstacle.center());
    const Vector3 scale = transform.lossyScale();
    // A mirrored object has a negative scale, and the absolute value keeps the half-sizes
    // positive.
    const Vector3 half(std::fabs(obstacle.size().x * scale.x) / 2, std::fabs(obstacle.size().y * scale.y) / 2,
                       std::fabs(obstacle.size().z * scale.z) / 2);
    const float yaw = transform.rotation().eulerY();
    if (!Usable(position, kFarthest) || !Usable(half, kLargestHalfSize) || !std::isfinite(yaw))
        return false;
    // Grown by what an agent needs round it: its radius aside, its height under, its step over.
    const float bottom = position.y - half.y - settings.agentHeight;
    // For a shape 4 high centred at height 0 and an agent 4 tall, the hole reaches from -2 - 4 =
    // -6 up to 2 plus the climb.
    const float top = position.y + half.y + settings.agentClimb;
    auto add = [&](dtObstacleRef* ref) {
        if (obstacle.shape() == NavMeshObstacleShape::Box) {
            const float center[3] = {position.x, (bottom + top) / 2, position.z};
            const float extents[3] = {half.x + settings.agentRadius, (top - bottom) / 2,
                                      half.z + settings.agentRadius};
            return mesh_->carver.AddBox(center, extents, yaw * kDegreesToRadians, ref);
        }
        const float base[3] = {position.x, bottom, position.z};
        return mesh_->carver.AddCylinder(base, std::max(half.x, half.z) + settings.agentRadius, top - bottom,
                                         ref);
    };
    dtObstacleRef ref = 0;
    dtStatus status = add(&ref);

    // The cache's request queue is full. Flushing empties it, so a second try fails only for
    // another reason.
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        Flush();
        status = add(&ref);
    }
    if (dtStatusFailed(status)) {
        if (!fullReported_)
            Debug::LogWarning("[NavMesh] No room for another obstacle in the navigation mesh of " +
                              mesh_->sceneName + ": " + std::to_string(settings.maxObstacles) +
                              " are cut, the others are not.");
        fullReported_ = true;
        return false;
    }
    if (!wideReported_) {
        float bmin[3], bmax[3];
        mesh_->cache->getObstacleBounds(mesh_->carver.Find(ref), bmin, bmax);
        // Has room for four times the limit, so that the query can count past it and the warning
        // can name a larger number.
        dtCompressedTileRef touched[DT_MAX_TOUCHED_TILES * 4];
        int count = 0;
        mesh_->cache->queryTiles(bmin, bmax, touched, &count, DT_MAX_TOUCHED_TILES * 4);
        if (count > DT_MAX_TOUCHED_TILES) {
            Debug::LogWarning("[NavMesh] The obstacle of " + obstacle.gameObject()->name() + " spans " +
                              std::to_string(count) + " tiles of the navigation mesh of " + mesh_->sceneName +
                              "; only " + std::to_string(DT_MAX_TOUCHED_TILES) + " of them are cut.");
            wideReported_ = true;
        }
    }
    // The carve is written only after success. It keeps the place, turn, version and time of this
    // cut, which Update compares with the present ones.
    carve.ref = ref;
    carve.version = obstacle.changeVersion();
    carve.position = position;
    carve.yaw = yaw;
    carve.at = now;
    return true;
}

// Repeats passes until the cache reports that no work is left. A failed pass ends the loop early.
// Needs a mesh.
void NavMeshWorld::Flush() {
    bool upToDate = false;
    for (int pass = 0; pass < kMaxPasses && !upToDate; ++pass)
        if (dtStatusFailed(mesh_->carver.Update(*mesh_, &upToDate)))
            break;
}

}  // namespace engine
