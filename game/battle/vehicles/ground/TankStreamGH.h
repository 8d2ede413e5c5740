#pragma once

#include <array>
#include <cstdint>

#include "engine/routine/Routine.h"
#include "game/battle/vehicles/VehicleStream.h"

class TankControllerGH;

// The wheeled armoured vehicle's state stream: the room's transform synchronisation carries its pose, so the
// stream holds only the steering, the available flag and the turret's yaw. A clone shows them turning at a
// bounded rate, and one that comes back to life is put out of sight while its pose catches up.
class TankStreamGH : public VehicleStream {
public:
    static constexpr float TELEPORT_X = 10000;
    static constexpr float TRANSFORM_VIEW_PAUSE = 0.3F;
    // Degrees a second of a clone's steering and turret.
    static constexpr float CLONE_TURN_SPEED = 180;

    explicit TankStreamGH(TankControllerGH& tank);

    // The steering as it travels: whole degrees towards zero, held to the 16-bit range.
    static std::int16_t SteeringToWire(float steering);

    void OnPhotonSerializeView(engine::rooms::Stream& stream,
                               const engine::rooms::MessageInfo& info) override;
    void MoveClone() override;
    bool IsRespawned() const override;
    engine::Vector3 KnownPosition() const override;
    const State& BufferedStateGH(int index) const { return states.at(static_cast<std::size_t>(index)); }

private:
    void Read(engine::rooms::Stream& stream, const engine::rooms::MessageInfo& info);
    void Teleport();

    TankControllerGH& tank;
    std::array<State, BUFFERED_STATES> states{};
};
