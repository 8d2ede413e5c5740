#pragma once

#include "game/battle/vehicles/ground/TankController.h"

// The ridge title's tank: it stands while it touches terrain and fires real shells; the other clients'
// copies replay its shots from the burst it announces.
class TankControllerNR : public TankController {
public:
    // Its spawn subscribes the replay of the owner's bursts.
    TankControllerNR();

    bool onGround = false;
    // Terrain contacts now.
    int terrainContactPoints = 0;

    bool IsOnGround() override { return onGround; }
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    bool PrimaryFire() override;
    // One pooled shell from the shot point, with its muzzle flash and sound.
    void DoPrimaryFireAsync();
    // Replays another client's shot on this copy: only its owner may announce it, and only the local
    // player's own tank or a client at a graphics level above 0 shows it.
    void OnStartBurstFire(EventInfo_II& info);
    void OnDestroy() override;
};
