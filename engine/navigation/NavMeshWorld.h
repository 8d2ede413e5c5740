#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/loop/Engine.h"
#include "engine/math/Vector.h"

namespace engine {

class NavMeshObstacle;

namespace navigation {
struct MeshData;
}

// The navigation mesh of one engine and the carving obstacles made under it. Queries find the mesh through
// ForQuery, which once a frame, and after an obstacle changed, drops a mesh whose scene is gone and brings
// the carved shapes up to date, so that a query never sees a half-carved mesh.
class NavMeshWorld final : public Engine::System {
public:
    explicit NavMeshWorld(Engine& engine);
    ~NavMeshWorld() override;
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    static NavMeshWorld& Of(Engine& engine) { return engine.GetSystem<NavMeshWorld>(); }
    static NavMeshWorld& Current() { return Of(Engine::Current()); }

    void SetMesh(std::unique_ptr<navigation::MeshData> mesh);
    // A mesh whose scene is gone is let go of at once, queried or not.
    void BeginFrame() override;
    navigation::MeshData* ForQuery() {
        if (changed_ || syncedFrame_ != engine_.TimeNow().frameCount)
            Sync();
        return mesh_.get();
    }

    // Obstacles made under this engine; a destroyed one's cut goes at the next frame's first query.
    void Add(NavMeshObstacle* obstacle);
    // An obstacle's shape, carving or switch changed: it is cut anew before the next query.
    void Changed() { changed_ = true; }

private:
    struct Carve {
        Ref<NavMeshObstacle> obstacle;
        // The library's obstacle, zero while none is cut, and what it was cut from.
        uint32_t ref = 0;
        uint32_t version = 0;
        Vector3 position;
        float yaw = 0;
        double at = 0;
    };

    void Sync();
    bool SceneLoaded() const;
    // Brings one obstacle's cut up to date; gives the number of requests it put to the cache.
    int Update(Carve& carve, double now);
    bool Cut(Carve& carve, const NavMeshObstacle& obstacle, double now);
    void Flush();

    Engine& engine_;
    std::unique_ptr<navigation::MeshData> mesh_;
    std::vector<Carve> carves_;
    int syncedFrame_ = -1;
    bool changed_ = true;
    bool fullReported_ = false;
    bool wideReported_ = false;
};

}  // namespace engine
