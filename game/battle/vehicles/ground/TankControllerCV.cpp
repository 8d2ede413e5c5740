#include "game/battle/vehicles/ground/TankControllerCV.h"

#include <algorithm>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/DamageTakenVoiceHandler.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleDamage.h"
#include "game/battle/vehicles/ground/TankSpawn.h"
#include "game/battle/vehicles/ground/Wheel.h"
#include "game/core/tools/MiscTools.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(TankControllerCV, "TankControllerCV");

namespace {

// After the tank's spawn: the damage voice, and the smart wheels kept apart from the others.
class TankSpawnCV : public TankSpawn {
public:
    explicit TankSpawnCV(TankControllerCV& tank) : TankSpawn(tank), tank(tank) {}

protected:
    engine::Routine Routine() override {
        co_yield TankSpawn::Routine();
        if (tank.IsDestroyed() || tank.gameObject() == nullptr)
            co_return;
        tank.damageTakenVoiceHandler = std::make_unique<Audio::VoiceEventHandlers::DamageTakenVoiceHandler>();
        std::vector<engine::Ref<Wheel>> others;
        tank.smartWheels.clear();
        tank.timeWithoutGroundContactMax = 0;
        for (const engine::Ref<Wheel>& wheel : tank.wheels) {
            auto* smart = dynamic_cast<SmartWheelCV*>(wheel.get());
            if (smart == nullptr) {
                others.push_back(wheel);
                continue;
            }
            tank.smartWheels.emplace_back(smart);
            const auto& keys = smart->mutationOverTimeWithoutGroun.keys;
            if (!keys.empty())
                tank.timeWithoutGroundContactMax =
                    std::max(tank.timeWithoutGroundContactMax, keys.back().time);
        }
        tank.wheels = std::move(others);
        tank.Spawned();
    }

private:
    TankControllerCV& tank;
};

// The aim bounds take the suspension's colliders too.
class TankDamageCV : public VehicleDamage {
public:
    explicit TankDamageCV(TankControllerCV& tank) : VehicleDamage(tank), tank(tank) {}

    void CollectBoundColliders() override {
        VehicleDamage::CollectBoundColliders();
        const engine::Transform* suspension = tank.Suspension();
        if (suspension == nullptr)
            return;
        for (engine::Collider* collider :
             suspension->gameObject()->GetComponentsInChildren<engine::Collider>(true)) {
            if (!collider->enabled() || !collider->gameObject()->activeInHierarchy())
                continue;
            const bool seen = std::any_of(tank.boundColliders.begin(), tank.boundColliders.end(),
                                          [collider](const auto& entry) { return entry.get() == collider; });
            if (!seen)
                tank.boundColliders.emplace_back(collider);
        }
    }

private:
    TankControllerCV& tank;
};

}  // namespace

TankControllerCV::TankControllerCV() {
    UsePart(std::make_unique<TankSpawnCV>(*this));
    UsePart(std::make_unique<TankDamageCV>(*this));
}

TankControllerCV::~TankControllerCV() = default;

engine::Transform* TankControllerCV::Suspension() const {
    if (!suspension)
        suspension = transform()->Find("Suspension");
    return suspension.get();
}

void TankControllerCV::Update() {
    TankController::Update();
    ShowRespawnEffectIfNeed();
}

void TankControllerCV::ShowRespawnEffectIfNeed() {
    if (!needShowRespawnEffect || !IsAvailable())
        return;
    if (engine::Transform* point = MiddleBottomPoint.get())
        EffectPoolDispatcher::GetFromPool(respawnEffect.get(), point->position(), point->rotation(), true,
                                          point);
    needShowRespawnEffect = false;
}

void TankControllerCV::Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) {
    TankController::Respawn(position, rotation, restoreLife);
    needShowRespawnEffect = true;
}

void TankControllerCV::OurVehicleTakeDamage(int /*attackerId*/) {
    if (IsMain() && IsAvailable() && Armor() > 0 && damageTakenVoiceHandler)
        damageTakenVoiceHandler->HandleEvent();
}

void TankControllerCV::PlayExplosionEffect() {
    EffectPoolDispatcher::GetFromPool(explosionPrefab.get(), transform()->position(),
                                      transform()->rotation());
}

bool TankControllerCV::IsTerrain(const engine::Collision& collision) const {
    return collision.gameObject != nullptr &&
           MiscTools::CheckIfLayerInMask(BattleRegistry::TerrainLayerMask(), collision.gameObject->layer());
}

void TankControllerCV::OnCollisionEnter(const engine::Collision& collision) {
    NotePress(collision);
    if (IsTerrain(collision))
        ++groundTouchCounter;
}

void TankControllerCV::OnCollisionExit(const engine::Collision& collision) {
    if (IsTerrain(collision))
        --groundTouchCounter;
}

void TankControllerCV::MissedShootSoundPlay(engine::Vector3 position) {
    AudioDispatcher::PlayClipAtPosition(hitTerrainSound.get(), position);
}

bool TankControllerCV::CheckIsOnGround() {
    return !IsMine() || groundTouchCounter > 0;
}

void TankControllerCV::Fields(engine::FieldVisitor& f) {
    TankController::Fields(f);
    f("MiddleBottomPoint", MiddleBottomPoint);
    f("respawnEffect", respawnEffect);
    f("hitTerrainSound", hitTerrainSound);
}
