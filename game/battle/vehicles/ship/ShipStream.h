#pragma once

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/battle/vehicles/VehicleStream.h"

class ShipController;

// The ship's state stream: the heading alone stands for the rotation, and the aim point travels instead of
// the turret's angle.
class ShipStream : public VehicleStream {
public:
    // One state of the owner's ship stream.
    struct StateShip {
        double timestamp = 0;
        engine::Vector3 pos;
        engine::Quaternion rot;
        engine::Vector3 vel;
        engine::Vector3 aim;
        bool isAvailable = false;
    };

    explicit ShipStream(ShipController& ship);

    void OnPhotonSerializeView(engine::rooms::Stream& stream,
                               const engine::rooms::MessageInfo& info) override;
    void MoveClone() override;
    bool IsRespawned() const override;
    engine::Vector3 KnownPosition() const override;
    void ForgetBufferedStatesShip();
    const StateShip& BufferedStateShip(int index) const {
        return m_BufferedStateShip.at(static_cast<std::size_t>(index));
    }

    float correctEulerAnglesY = 0;
    engine::Vector3 correctTargetAimPoint;

private:
    ShipController& ship;
    std::array<StateShip, BUFFERED_STATES> m_BufferedStateShip{};
};
