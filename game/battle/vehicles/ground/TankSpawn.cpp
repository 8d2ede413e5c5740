/*
 * Finishes a tank's setup once the base vehicle's spawn routine has run: it writes straight into
 * the tank's own fields, which the tank's other code then reads. The terrain layer is static, so
 * one tank's lookup serves the later ones too.
 */
#include "game/battle/vehicles/ground/TankSpawn.h"

#include "engine/anim/Animation.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/battle/vehicles/ground/Wheel.h"
#include "game/battle/vehicles/ground/WheelGH.h"
#include "game/data/GameData.h"
#include "game/data/Layer.h"
#include "game/effects/decals/Decal.h"
#include "game/ui/Settings.h"

TankSpawn::TankSpawn(TankController& tank) : VehicleSpawn(tank), tank(tank) {}

engine::Routine TankSpawn::Routine() {
    co_yield VehicleSpawn::Routine();
    // The base routine may span several frames, so the tank can have gone before control returns
    // here.
    if (tank.IsDestroyed() || tank.gameObject() == nullptr)
        co_return;
    if (engine::Rigidbody* body = tank.CachedRigidbody())
        body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    if (TankController::terrainLayer == 0)
        TankController::terrainLayer = engine::LayerMask::NameToLayer(Halvo::Constants::Layer::TERRAIN);
    if (!GameData::IsGame(Game::CinderVale))
        tank.shootAnimation = tank.GetComponent<engine::Animation>();
    tank.CollectBodyBoundPoints();
    // Wheels under inactive objects count too, and clearing first keeps a repeated run from
    // listing a wheel twice.
    tank.wheels.clear();
    for (Wheel* wheel : tank.GetComponentsInChildren<Wheel>(true))
        tank.wheels.emplace_back(wheel);
    // The wheeled title's car rolls on wheel colliders of its own instead.
    if (tank.wheels.empty() && tank.GetComponentsInChildren<WheelGH>(true).empty())
        engine::Debug::LogError(
            "<color=yellow>[TankController][OnPhotonInstantiate] Wheels not found.</color>");
    tank.setDecalOnExplode = tank.destroyDecal && Settings::GraphicsLevel() > 0;
}
