#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "game/battle/vehicles/weapons/BattleItem.h"

namespace engine {
class AudioClip;
class Collider;
class GameObject;
class SphereCollider;
}  // namespace engine

// A mine laid by a consumable: it arms after the consumable's activation time and, on the client that laid
// it, blows up when a vehicle touches its trigger, sending the blast's damage to every vehicle within the
// consumable's radius; the owner then removes it from the room and every other client shows the blast.
namespace HV::DecalSystem {
class Decal;
}

class Landmine : public BattleItem {
public:
    static constexpr const char* DESTROY_METHOD = "DestroyLandmine";

    engine::Ref<engine::GameObject> explosionEffect;
    engine::Ref<engine::AudioClip> explosionSound;
    // The scorch mark the blast leaves; may be absent.
    engine::Ref<HV::DecalSystem::Decal> explodeDecal;
    bool activated = false;
    bool exploded = false;
    engine::Ref<engine::SphereCollider> sphereCollider;

    void OnInstantiate(double timestamp) override;
    void ApplyParameters();
    void PutCorrectly();
    virtual void CheckForExplode(engine::Collider* collider);
    static bool CheckVictimAvailability(const VehicleController& vehicle);
    virtual void Activation();
    virtual void PlayEffects();

    // This client laid it: it arms it, decides its blast and removes it.
    bool IsOwnedHere() const { return ownedHere; }
    // The distinct vehicles with a collider inside the blast, in the order the overlap found them.
    std::vector<VehicleController*> CollectVictims() const;

    const char* ClassName() const override { return "Landmine"; }
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    int ViewId() const { return viewId; }
    // Announces the mine gone here and removes it from the room (here alone when offline).
    void AnnounceAndRemove();

private:
    void DestroyOverRoom();

    int viewId = 0;
    bool ownedHere = false;
    // The owner's removal reached this copy, which then shows the blast the owner showed.
    bool removedByOwner = false;
};
