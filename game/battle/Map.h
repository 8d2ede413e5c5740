#pragma once

#include <memory>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"
#include "game/data/GameData.h"

namespace engine {
class Collider;
class MeshRenderer;
class Transform;
}  // namespace engine

// The battle scene's map as a whole: its centre, its play area, the colliders where a vehicle nears or
// leaves the map, the battle camera's far clipping distance, the darkness flag, and the outline grid
// around the play area, which fades in as the local vehicle nears the edge. One per scene; a second
// one reports itself and stays out.
class Map : public engine::Script {
public:
    static constexpr const char* OUT_OF_MAP_WARNING_TAG = "outOfMapWarningCol";
    static constexpr const char* OUT_OF_MAP_TAG = "outOfMapCol";
    static constexpr const char* OUT_OF_MAP_RESPAWN_TAG = "outOfMapRespawnCol";
    // The grid is looked at this often, in real seconds, while the local vehicle is in the battle.
    static constexpr float GRID_FADER_PERIOD = 0.1f;

    // The accessors give none, zero or false while no map is registered.
    static Map* Instance();
    static engine::Transform* MapCenter();
    // Where the "outOfMapCol" object is; zero without one.
    static engine::Vector3 MapCenterPos();
    static engine::Collider* OutOfMapWarningCol();
    static engine::Collider* OutOfMapCol();
    static engine::Collider* OutOfMapRespawnCol();
    static bool IsDark();
    float CameraClippingDistance() const { return cameraClippingDistance; }

    // Whether a title's maps must hold the three out-of-map objects.
    static constexpr bool RequiresOutOfMapObjects(Game title) {
        constexpr int32_t exempt =
            static_cast<int32_t>(Game::Velmora) | static_cast<int32_t>(Game::GrimHammer) |
            static_cast<int32_t>(Game::DeepReign) | static_cast<int32_t>(Game::HoverLance) |
            static_cast<int32_t>(Game::RotorQuarrel);
        return !GameData::IsGame(title, static_cast<Game>(exempt));
    }
    // Finds the tagged out-of-map objects, reporting each one missing when the title requires them.
    void FindOutOfMapObjects(Game title);

    // A point on the ground under a random place of the play area: a ray cast down from just under its
    // top; zero when nothing is below.
    engine::Vector3 FindRandomPointOnMap() const;
    // Fades the grid in with the local vehicle's distance from the grid's centre until the vehicle or the
    // grid is gone or `cancelled` is set.
    engine::Routine OutOfMapGridFader(std::shared_ptr<const bool> cancelled);
    void SetActiveOutlineGrid(bool flag);
    // The squared horizontal distance from the grid's centre where the grid starts to show; it is fully
    // opaque at twice that.
    float Offset() const { return offset; }
    bool IsOutlineGridActivated() const { return isOutlineGridActivated; }

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PrepareGrid();
    void StartGridFader();
    void StopGridFader();
    void OnMainTankAppeared(EventInfo_SimpleEvent&);
    void OnBeforeReconnecting(EventInfo_SimpleEvent&);

    engine::Ref<engine::MeshRenderer> outlineGrid;
    engine::Ref<engine::Transform> mapCenter;
    engine::Ref<engine::Collider> mapCollider;
    float cameraClippingDistance = 1500;
    bool isDark = false;
    engine::Color outlineGridColor;
    float offset = 0;
    bool isOutlineGridActivated = false;
    bool registered = false;
    std::shared_ptr<bool> faderCancelled;
    engine::Coroutine fader;
    engine::Vector3 mapCenterPos;
    engine::Ref<engine::Collider> outOfMapWarningCol;
    engine::Ref<engine::Collider> outOfMapCol;
    engine::Ref<engine::Collider> outOfMapRespawnCol;
};
