#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/battle/base/fwd.h"
#include "game/core/bus/fwd.h"

namespace engine {
class Material;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine
class EffectsKitT;
class VehicleController;

// Shows a ship's state on every client: damage smoke below half health, a hull that looks more damaged as
// health falls, and the bow splash and wake while the ship is alive (the splash only while it does not go
// astern). It listens to its own ship's events and reads its speed; it never changes the vehicle.
class VehicleEffectsControllerDR : public engine::Script {
public:
    static constexpr float START_HEALTH_RATIO_THRESHOLD = 0.5F;
    static constexpr float MAX_PERCENT_DAMAGE = 0.9F;
    static constexpr const char* DAMAGE_SHADER = "Opaque/Camouflage Damaged (BumpSpec)";
    static constexpr const char* DAMAGE_PROPERTY = "_Damage";

    engine::Ref<EffectsKitT> DamageKit;
    std::vector<engine::Ref<engine::MeshRenderer>> defaultRenders;
    std::vector<engine::Ref<engine::ParticleSystem>> waterSplash;
    std::vector<engine::Ref<engine::ParticleSystem>> waterTrail;
    std::vector<std::string> excludeSceneWaterTrail{"scnb_dr_map_03"};

    // Armor over MaxArmor; a ship without a maximum reads as whole.
    float ArmorRatio() const;
    bool IsThisPlayer(int playerId) const;
    bool IsWaterTrailOn() const { return isWaterTrailOn; }
    // The hull's damage materials; none before start.
    const std::optional<std::vector<engine::Ref<engine::Material>>>& DefaultMaterials() const {
        return defaultMaterials;
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void InitMaterial();
    void OnVehicleHealthChanged(EventInfo_II& info);
    void OnVehicleAvailabilityChanged(EventInfo_II& info);
    void UpdateSmokeLifetime(float forwardSpeed);
    // Only for this ship's own events, so the vehicle and its record are there.
    void PlaySmoke(EffectsKitT& kit);
    void ShowDamage();

    engine::Ref<VehicleController> vehicleController;
    std::optional<std::vector<engine::Ref<engine::Material>>> defaultMaterials;
    bool isInitDM = false;
    bool isWaterTrailOn = true;
};
