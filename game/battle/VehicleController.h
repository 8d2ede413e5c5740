#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "game/battle/fwd.h"
#include "game/core/bus/VehicleEffect.h"

namespace engine::rooms {
class NetworkView;
struct MessageInfo;
}  // namespace engine::rooms

// A vehicle in battle, in its first form: its battle record, the live values the room's properties set,
// its ownership, its active effects and its place in the battle controller's registry. Each client
// creates every vehicle itself; only the owner (the spawning player, or the master for bots) acts for it.
class VehicleController : public engine::Script {
public:
    // The battle record; shared with the controller's registry once the vehicle spawned.
    std::shared_ptr<TankData> data;

    // Editor-set: the body's bounding box, where a crew sits and the turret (either may be missing).
    engine::Bounds boundsBody;
    engine::Ref<engine::Transform> crewPoint;
    engine::Ref<engine::Transform> turret;

    int PlayerId() const;
    int Armor() const { return armor; }
    void SetArmor(int value) { armor = value; }
    int MaxArmor() const { return maxArmor; }
    void SetMaxArmor(int value) { maxArmor = value; }
    float MaxSpeedPure() const { return maxSpeedPure; }
    void SetMaxSpeedPure(float value) { maxSpeedPure = value; }
    float ROF() const { return rof; }
    void SetROF(float value) { rof = value; }
    float FlareROF() const { return flareRof; }
    void SetFlareROF(float value) { flareRof = value; }
    int Regeneration() const { return regeneration; }
    void SetRegeneration(int value) { regeneration = value; }
    int Shield() const { return shield; }
    void SetShield(int value) { shield = value; }
    float TakenDamageRatio() const { return takenDamageRatio; }
    void SetTakenDamageRatio(float value) { takenDamageRatio = value; }

    bool IsBot() const { return isBot; }
    // This client owns the vehicle: the player that spawned it, or the master for bots.
    bool IsMine() const;
    // The local player's own vehicle.
    bool IsMain() const { return IsMine() && !isBot; }
    bool IsAvailable() const { return isAvailable; }
    // False makes the vehicle unavailable and invisible.
    void SetAvailable(bool value);
    engine::rooms::NetworkView* PhotonView() const;
    // The room actor that owns the vehicle: the view's owner, or the current master for a room's view.
    int OwnerActorNr() const;

    // Parses the view's instantiation data, registers the vehicle and its record under its player id and
    // starts it; false (nothing registered) when the data does not hold a vehicle's record.
    bool OnPhotonInstantiate(const engine::rooms::MessageInfo& info);
    void Explode();
    void MakeRespawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife);

    // Acts only on the client that owns the vehicle; true when it did.
    bool TakeBonus(BonusItem::BonusType type, int amount);

    static bool AreFriends(const VehicleController* first, const VehicleController* second);
    static bool AreClanmates(const VehicleController* first, const VehicleController* second);

    // The property keys of the vehicle's values: the player key for a human, "bt" + key + id for a bot.
    void SetPropertyKeys();
    const std::string& KeyForHealth() const { return keyForHealth; }
    const std::string& KeyForScore() const { return keyForScore; }
    const std::string& KeyForKills() const { return keyForKills; }
    const std::string& KeyForDeaths() const { return keyForDeaths; }

    // Where a crew is placed: the crew point, else the turret; null when the vehicle has neither.
    engine::Transform* CrewParent() const;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

    // Effects.
    // On the owner's copy: starts a copy of the effect under a new id at the room time and announces it to
    // every member; elsewhere nothing.
    virtual void ApplyEffect(const VehicleEffect& effect);
    // Records an announced effect, replacing every other group that changes the same parameter; true when
    // it opens a new timed group, which needs a HUD cell.
    bool FixateEffect(const VehicleEffect& effect);
    // Applies or reverts the effect on this copy and keeps the record of timed effects in step.
    virtual void EffectItself(const VehicleEffect& effect, bool inverted);
    // An id the vehicle does not hold does nothing.
    void TakeEffectAway(int effectId);
    // Announce the end of the recorded effects: all, one group's, or those whose end time has come.
    void CancelAllEffects();
    void CancelAllEffectsForUI_ID(int uiId);
    void UpdateEffects();
    // The given effect when a recorded one has its group and parameter, else null.
    const VehicleEffect* FindRelatedEffect(const VehicleEffect& effect) const;
    const std::map<int, VehicleEffect>& Effects() const { return effects; }

private:
    void TakeRecordValues();

    engine::Ref<engine::rooms::NetworkView> photonView;
    std::shared_ptr<InstantiationDataPlayer> instantiationData;
    bool isBot = false;
    bool isAvailable = false;
    int armor = 0;
    int maxArmor = 0;
    float maxSpeedPure = 0;
    float rof = 0;
    float flareRof = 0;
    int regeneration = 0;
    int shield = 0;
    float takenDamageRatio = 0;
    std::map<int, VehicleEffect> effects;
    std::string keyForHealth;
    std::string keyForScore;
    std::string keyForKills;
    std::string keyForDeaths;

    // Effects.
    void ApplyToVehicle(VehicleEffect& effect, bool inverted);
    // Int parameters travel as ints, the others as floats.
    void PublishEffectValue(VehicleEffect::ParameterType type, float value);
    void AnnounceCancelled(const std::vector<int>& effectIds);
    std::vector<int> effectsToCancel;
};
