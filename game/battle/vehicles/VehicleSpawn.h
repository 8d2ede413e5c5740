#pragma once

#include <functional>

#include "engine/base/Object.h"
#include "engine/roomviews/ViewTypes.h"
#include "engine/routine/Routine.h"

namespace engine {
class NavMeshObstacle;
}  // namespace engine

class VehicleController;

// A vehicle's coming into being and its going: the room's instantiation parses the spawn record, registers
// the vehicle in the battle's tables and starts the spawn routine, which sets the vehicle up over several
// frames; the availability switch and the teardown. A vehicle kind extends the routine after the base's.
class VehicleSpawn {
public:
    explicit VehicleSpawn(VehicleController& vehicle) : vehicle(vehicle) {}
    virtual ~VehicleSpawn() = default;
    VehicleSpawn(const VehicleSpawn&) = delete;
    VehicleSpawn& operator=(const VehicleSpawn&) = delete;

    // Parses the view's instantiation data, registers the vehicle and its record under its player id and
    // starts it; false (nothing registered) when the data does not hold a vehicle's record.
    bool OnPhotonInstantiate(const engine::rooms::MessageInfo& info);
    // The spawn routine this vehicle runs; empty before OnPhotonInstantiate started it.
    engine::Coroutine SpawnTask() const { return spawnTask; }
    // Layers, physics, sound and announcement of the current availability.
    virtual void ApplyAvailability();
    // The owner's current player properties, applied as a change of them.
    void FillVehicleData();
    // The object's obstacle for the bots' navigation; enabled exactly while the vehicle is in play.
    engine::NavMeshObstacle* SelfObstacle() const;
    // Takes the object's obstacle; with a bumper it takes the bumper's box, in the vehicle's space.
    void SetNavMeshObstacle();
    // Whether the battle screen made an indicator over this vehicle.
    bool HasIndicator() const { return indicator; }
    // The vehicle's going: what it registered and started is taken back and announced.
    void OnDestroy();

protected:
    // Steps over frames after the instantiation; a vehicle kind continues after the base's.
    virtual engine::Routine Routine();

    VehicleController& vehicle;

private:
    // The kind's routine, then the announcement of a vehicle that came through it.
    engine::Routine Joining();
    // The routine ends once the vehicle went or is going.
    bool SpawnGone() const;
    // The body mesh's box and the free distance a spawn point needs around the vehicle.
    void TakeBodyMesh();
    static constexpr float BQ_MIN_DISTANCE_TO_VEHICLE_WHEN_SPAWN = 5;

    engine::Coroutine spawnTask;
    engine::Ref<engine::NavMeshObstacle> selfObstacle;
    bool indicator = false;
    bool bodykitController = false;
    // Stops the material swap of the spawn; empty before it started.
    std::function<void()> cancelMaterialsChanging;
};
