/*
 * Keeps the player's aircraft on the map with two routines. CheckOutOfMap wakes at intervals,
 * compares the position with the battle's nested boxes and warns, turns or respawns the vehicle.
 * RotateToMapCenter does the turning frame by frame; the two share worldMapCenterDirection and
 * outOfMapRotated, which silences the warning after a finished turn.
 */
#include "engine/loop/Time.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/air/FlightController.h"

namespace {

constexpr float CENTRE_REACHED_DEGREES = 25;

// A box the map does not have counts as not left, so it causes neither a turn nor a respawn.
bool Outside(const std::optional<engine::Bounds>& box, engine::Vector3 position) {
    return box && !box->Contains(position);
}

}  // namespace

std::optional<engine::Vector3> FlightController::MapCenterPos() {
    const BattleHost* battle = BattleRegistry::Host();
    return battle != nullptr ? std::optional<engine::Vector3>(battle->MapCenterPos()) : std::nullopt;
}

engine::Routine FlightController::CheckOutOfMap() {
    while (true) {
        co_yield engine::WaitForSeconds(checkOutOfMapDelay);
        if (IsDestroyed() || gameObject() == nullptr)
            co_return;
        const BattleHost* battle = BattleRegistry::Host();
        if (battle == nullptr)
            continue;
        const engine::Vector3 position = transform()->position();
        worldMapCenterDirection = battle->MapCenterPos() - position;
        if (!IsAvailable()) {
            VehicleLinks::outOfMapNotify(false);
            outOfMapRotated = false;
            continue;
        }
        // Negative when the centre lies behind: at x = 850, flying east, the product is about
        // -850. Flying exactly across gives 0, which is not heading out.
        const bool headsOut = engine::Vector3::Dot(transform()->forward(), worldMapCenterDirection) < 0;
        if (Outside(battle->OutOfMapBounds(), position) && headsOut && !IsFireLesson() &&
            (turnBackData.IsWaiting() || turnBackData.IsReloading()))
            StartCoroutine(RotateToMapCenter());
        if (!IsAvailable()) {
            VehicleLinks::outOfMapNotify(false);
            outOfMapRotated = false;
            continue;
        }
        const std::optional<engine::Bounds> warning = battle->OutOfMapWarningBounds();
        // Ends the check, so the respawn below is reached only from outside the warning box.
        if (!warning || warning->Contains(position)) {
            VehicleLinks::outOfMapNotify(false);
            outOfMapRotated = false;
            continue;
        }
        if (headsOut && !outOfMapRotated && !IsFireLesson() && !VehicleLinks::statTableOnScreen())
            VehicleLinks::outOfMapNotify(true);
        if (IsAvailable() && Outside(battle->OutOfMapRespawnBounds(), position))
            MakeRespawnForced(false);
    }
}

engine::Routine FlightController::RotateToMapCenter() {
    while (!IsDestroyed() && gameObject() != nullptr) {
        engine::Transform* own = transform();
        // Tested against the direction of the previous step, or of the check that started the
        // turn.
        if (engine::Vector3::Angle(own->forward(), worldMapCenterDirection) <= CENTRE_REACHED_DEGREES) {
            outOfMapRotated = true;
            co_return;
        }
        const std::optional<engine::Vector3> centre = MapCenterPos();
        // Without a battle the turn ends and outOfMapRotated stays as it was.
        if (!centre)
            co_return;
        worldMapCenterDirection = *centre - own->position();
        const engine::Quaternion towards =
            engine::Quaternion::LookRotation(worldMapCenterDirection, engine::Vector3::up());
        // The step follows the frame time: 60 degrees a second over 0.02 s is 1.2 degrees.
        own->SetRotation(engine::Quaternion::RotateTowards(own->rotation(), towards,
                                                           stabilizationSpeed * engine::Time::deltaTime()));
        co_yield nullptr;
    }
}
