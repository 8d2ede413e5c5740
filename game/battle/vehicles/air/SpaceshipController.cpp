/*
 * Gives the ship its weapon and spawn parts, finds its shot point and cannon end, reads the fire
 * buttons and lists the editor-set fields. The constructor hands both parts to the flight base,
 * and each keeps a reference back to the ship. The spawn part stores the quality level before it
 * gathers and draws the effects, since both steps read that level. It also finds the mine point
 * that the weapon part reads for landmines.
 */
#include "game/battle/vehicles/air/SpaceshipController.h"

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/air/FlightParts.h"
#include "game/core/tools/TransformExtensions.h"

ENGINE_REGISTER_COMPONENT(SpaceshipController, "SpaceshipController");

// Landmines leave from the ship's mine point, everything else from where the base puts it.
class SpaceshipWeapons : public FlightWeapons {
public:
    explicit SpaceshipWeapons(SpaceshipController& ship) : FlightWeapons(ship), ship(ship) {}

    engine::Vector3 GetConsumableInstantiatePosition(const std::string& prefabName,
                                                     const ConsumableInfo& info) const override {
        // A model without a mine point leaves this null, and its landmines then start where the
        // base puts other consumables.
        const engine::Transform* point = ship.landminePoint.get();
        if (prefabName == SpaceshipController::LANDMINE && point != nullptr)
            return point->position();
        return FlightWeapons::GetConsumableInstantiatePosition(prefabName, info);
    }

private:
    SpaceshipController& ship;
};

// After the flight base's spawn: the graphics quality, the effect groups and their first look, and the
// landmines' point.
class SpaceshipSpawn : public FlightSpawn {
public:
    explicit SpaceshipSpawn(SpaceshipController& ship) : FlightSpawn(ship), ship(ship) {}

protected:
    engine::Routine Routine() override {
        co_yield FlightSpawn::Routine();
        // The ship may have gone while the base's routine ran, so it is checked before its members
        // are used.
        if (ship.IsDestroyed() || ship.gameObject() == nullptr)
            co_return;
        // Level 1 is below GLOWS_QUALITY (2) and TRAILS_QUALITY (3), so on another client's ship
        // both groups are switched off and only the engines' alpha follows the speed.
        ship.qualityLevel = ship.IsMine() ? engine::QualitySettings::GetQualityLevel() : 1;
        ship.CollectEffects();
        ship.DrawEngineJets();
        // The 1 only gets past the check for a value near 0; the streaks' alpha comes from the
        // speed.
        ship.SpeedEffect(1);
        ship.landminePoint = TransformExtensions::FindInHierarchy(*ship.transform(), "Mine_point");
    }

private:
    SpaceshipController& ship;
};

SpaceshipController::SpaceshipController() {
    UsePart(std::make_unique<SpaceshipWeapons>(*this));
    UsePart(std::make_unique<SpaceshipSpawn>(*this));
}

engine::Transform* SpaceshipController::Child(engine::Ref<engine::Transform>& cache, engine::Transform* set,
                                              const char* underTurret, const char* own) const {
    // Once filled, the cache wins, so a point set later is ignored. A failed search stores null,
    // and the next call searches again.
    if (cache)
        return cache.get();
    if (set != nullptr) {
        cache = set;
        return set;
    }
    const engine::Transform* self = transform();
    engine::Transform* found = self->Find(underTurret);
    if (found == nullptr)
        found = self->Find(own);
    cache = found;
    return found;
}

engine::Transform* SpaceshipController::ShotPoint() const {
    return Child(shotPointFound, ShotPointField(), "Turret/ShotPoint", "ShotPoint");
}

engine::Transform* SpaceshipController::CannonEnd() const {
    return Child(cannonEnd, nullptr, "Turret/CannonEnd", "CannonEnd");
}

bool SpaceshipController::FireButtonPressed() {
    const VehicleControls* input = controls();
    if (input == nullptr)
        return false;
    if (continuousFire)
        return input->GetButton("Fire Primary") || input->GetButton("Launch Flare");
    return input->GetButtonDown("Fire Primary") || input->GetButtonDown("Launch Flare");
}

void SpaceshipController::Fields(engine::FieldVisitor& f) {
    FlightController::Fields(f);
    f("maxInclineAngle", maxInclineAngle);
    f("inclineSmooth", inclineSmooth);
    f("torqueAcceleration", torqueAcceleration);
    f("torqueBrake", torqueBrake);
    f("trailEffects", trailEffects);
    f("speedEffect", speedEffect);
    f("spawnLens", spawnLens);
    f("spawnEffect", spawnEffect);
    f("sparksEffectPrefab", sparksEffectPrefab);
    f("defaultCollisionEnterSounds", defaultCollisionEnterSounds);
    f("defaultCollisionExitSounds", defaultCollisionExitSounds);
    f("shipCollisionSounds", shipCollisionSounds);
    f("frictionSounds", frictionSounds);
}
