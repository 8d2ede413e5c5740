/*
 * Works out which layers a vehicle fights, hits and senses, and hands them to its aiming
 * controller. The result depends on the game mode, the team, the local player's side and the bots'
 * layers, so a full reset also has the other vehicles redo theirs one frame later, except in
 * deathmatch. Nothing is done before the vehicle has its data.
 */
#include <memory>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/BotPlaces.h"
#include "game/battle/vehicles/aiming/AimingControllerBQ.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/weapons/RayController.h"
#include "game/data/GameData.h"
#include "game/data/Layer.h"

namespace {

using engine::LayerMask;
using Halvo::Constants::Layer;

// A layer outside the range gives an empty mask, since shifting by a negative or too large number
// is undefined: 3 gives 8, and -1 gives 0.
int LayerBit(int layer) {
    return layer >= 0 && layer < LayerMask::LayerCount ? 1 << layer : 0;
}

// The vehicle may be gone after the frame's wait, so the Ref is asked only then. Passing true
// keeps this reset from starting a new round among the others.
engine::Routine ResetOwnMasksNextFrame(engine::Ref<VehicleController> vehicle) {
    co_yield nullptr;
    if (VehicleController* alive = vehicle.get())
        alive->ResetMasks(true);
}

}  // namespace

// Teammates' shots pass through each other: every one of a team gets the hit mask without the team's layers.
void TankControllerBQ::ResetMasks(bool onlyForThis) {
    if (!data)
        return;
    const bool teamMode = GameData::IsTeamMode();
    const VehicleController* mine = BattleRegistry::MyVehicle();
    int enemies = 0;
    // The three layers are named from the local player's view. For a vehicle of the opposing team
    // the enemies are therefore the layers PLAYER and FRIEND, and ENEMY holds its own side.
    if (IsMain())
        enemies = LayerMask::GetMask({Layer::ENEMY});
    else if (!teamMode)
        enemies = LayerMask::GetMask({Layer::PLAYER, Layer::FRIEND, Layer::ENEMY});
    else if (AreFriends(mine, this))
        enemies = LayerMask::GetMask({Layer::ENEMY});
    else
        enemies = LayerMask::GetMask({Layer::PLAYER, Layer::FRIEND});
    const int ownBit = LayerBit(OwnLayer());
    // Teams are numbered 0 and 1, so 1 - teamId is the other one. In the other modes the bots'
    // common layers count as enemies, less the vehicle's own.
    enemies |= GameData::Mode() == GameData::GameMode::Team
                   ? BotPlaces::GetBotsLayerMaskForTeam(1 - data->teamId)
                   : BotPlaces::BotsCommonMask() & ~ownBit;
    SetEnemyLayerMask(enemies);

    const int battleHitMask = BattleRegistry::HitMask();
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (teamMode) {
        std::vector<VehicleController*> teammates;
        // Collects the layers a shot flies through. Bots have layers of their own, so those of the
        // team are added one by one.
        int passed = IsBot() ? ownBit : 0;
        if (vehicles != nullptr) {
            for (const auto& [playerId, ref] : *vehicles) {
                VehicleController* other = ref.get();
                if (other == nullptr || other == this || !other->data || other->data->teamId != data->teamId)
                    continue;
                teammates.push_back(other);
                if (other->IsBot())
                    passed |= LayerBit(other->OwnLayer());
            }
        }
        passed |= data->teamId == BattleRegistry::MyPlayerTeamId()
                      ? LayerMask::GetMask({Layer::PLAYER, Layer::FRIEND})
                      : LayerMask::GetMask({Layer::ENEMY});
        SetHitMask(battleHitMask & ~passed);
        // Teammates get the same mask at once, so a bot that has just joined is passed through by
        // their shots too.
        for (VehicleController* teammate : teammates)
            teammate->SetHitMask(HitMask());
    } else {
        SetHitMask(battleHitMask & ~ownBit);
    }
    // Made once, so the rays it set up stay with the vehicle; later resets only renew its masks.
    if (GetAimingController() == nullptr)
        SetAimingController(std::make_unique<AimingControllerBQ>(
            *this, AimingController::Setup{ShotPoint(), ForCam(), LookPoint(), HitMask(), EnemyLayerMask()}));
    // Looked up again because the controller may have just been made; the two flags record what it
    // offers.
    AimingControllerBQ* aiming = GetAimingControllerBQ();
    hasAimingControllerBQ = aiming != nullptr;
    hasRocketRayController = aiming != nullptr && aiming->HasRocketRayController();
    if (aiming != nullptr)
        aiming->SetMasks(HitMask(), EnemyLayerMask());
    // Every vehicle layer but the vehicle's own, friend or foe.
    SetOthersLayerMask(
        (LayerMask::GetMask({Layer::ENEMY, Layer::FRIEND, Layer::PLAYER}) | BotPlaces::BotsCommonMask()) &
        ~ownBit);
    // Unlike the hit mask in team modes, this one keeps the teammates' layers and leaves out just
    // the vehicle itself.
    SetHitExceptSelfLayer(battleHitMask & ~ownBit);
    if (onlyForThis || GameData::Mode() == GameData::GameMode::Deathmatch || vehicles == nullptr)
        return;
    for (const auto& [playerId, ref] : *vehicles) {
        VehicleController* other = ref.get();
        if (other != nullptr && other != this)
            other->StartCoroutine(ResetOwnMasksNextFrame(ref));
    }
}
