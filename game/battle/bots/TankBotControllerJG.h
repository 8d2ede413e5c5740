#pragma once

#include "game/battle/bots/TankBotController.h"

namespace engine {
struct Collision;
}

// The bot tank of the title whose tanks know the ground they stand on by their contacts with it: its every
// effect counts as a consumable's, and a bot taken over by a new master starts from its catalogue values
// without the shield it wore.
class TankBotControllerJG final : public TankBotController {
public:
    TankBotControllerJG();

    bool onGround = false;
    // Terrain colliders touching the tank.
    int terrainContactPoints = 0;

    bool IsOnGround() override { return onGround; }
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    // The common bot start, then the battle record's taken-damage ratio, speed and damage from the
    // catalogue, every effect cancelled.
    void ReanimateBot() override;
    void OnIamMaster(EventInfo_B& info) override;
    void OnSwitchMasterFromMe(EventInfo_SimpleEvent& info) override;
    // Removes the first shield under the body, if any.
    void DestroyShieldEffect();
};
