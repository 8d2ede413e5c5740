/*
 * Plays the ship's explosion, shot and collision sounds at a point in space. Each takes a kit of
 * events from the ship's sound collection, narrows it to what fits the case, and plays what is
 * left.
 */
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/ship/ShipController.h"

void ShipController::PlayExplosionSound() {
    const SoundsCollectionData* sounds = SoundsCD();
    if (sounds == nullptr) {
        // A template without a collection still has its explosion clip.
        VehicleController::PlayExplosionSound();
        return;
    }
    const engine::Vector3 position = transform()->position();
    SoundEventsKit kit = sounds->Kit(SoundsCollectionEnum::Explosion);
    // A kit that is empty after narrowing takes no player at all, so the explosion stays silent.
    if (kit.Auto(SoundEventsEnum::Default, Halvo::ObjectEnum::Unknown, 0, position).IsNotEmpty())
        AudioDispatcher::Player3d(position).Play(kit, 0);
}

void ShipController::PlayShotSound(engine::Vector3 point) {
    const SoundsCollectionData* sounds = SoundsCD();
    if (sounds == nullptr)
        return;
    SoundEventsKit kit = sounds->Kit(SoundsCollectionEnum::Shot);
    if (kit.Where(ObjectType()).Where(point).IsNotEmpty())
        AudioDispatcher::Player3d(point).Play(kit, 0);
}

void ShipController::OnCollisionEnter(const engine::Collision& collision) {
    PlayCollisionSound(collision);
}

void ShipController::PlayCollisionSound(const engine::Collision& collision) {
    const SoundsCollectionData* sounds = SoundsCD();
    const float now = engine::Time::time();
    if (sounds == nullptr || collision.gameObject == nullptr || !player3dCollision.isCoolDown(now))
        return;
    // The first contact point places the sound. A collision without contacts is heard at the ship.
    player3dCollision.SetPosition(collision.contacts.empty() ? transform()->position()
                                                             : collision.contacts.front().point);
    SoundEventsKit kit = sounds->Kit(SoundsCollectionEnum::Collision);
    kit.Auto(SoundEventsEnum::Default, ObjectType(), 0);
    const VehicleController* other = collision.gameObject->GetComponentInParent<VehicleController>();
    // The mask has one bit per layer: layer 9 becomes 1 << 9 = 512 and is tested against it.
    const bool vehicleLayer =
        ((1 << collision.gameObject->layer()) & BattleRegistry::CommonVehicleMask()) != 0;
    if (vehicleLayer && other != nullptr) {
        SoundEventsKit theirs = sounds->Kit(SoundsCollectionEnum::Collision);
        theirs.Auto(SoundEventsEnum::Default, other->ObjectType(), 0);
        if (kit.First() && theirs.First()) {
            const SoundEventsEnum mine = kit.First()->SoundEventsType();
            const SoundEventsEnum their = theirs.First()->SoundEventsType();
            // Two colliding ships each get here, and one sound is enough. The lower event value
            // plays, and on a tie the lower player id: of players 3 and 7 with equal events, 7
            // returns and 3 plays.
            if (mine > their || (mine == their && PlayerId() >= other->PlayerId()))
                return;
        }
    }
    player3dCollision.Play(kit, now);
}
