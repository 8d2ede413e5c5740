#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/roomviews/ViewTypes.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/vehicles/weapons/BattleItem.h"
#include "game/battle/vehicles/weapons/DroneTypes.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/tools/Hook.h"
#include "game/data/VariablesCollectionEnums.h"

namespace engine {
class AudioSource;
class GameObject;
class Template;
struct RaycastHit;
}  // namespace engine

class EventInfo_B;
class EventInfo_I;
class EventInfo_II;
class EventInfo_IIII;
class EventInfo_IIIV;
class EventInfo_SimpleEvent;
class VehicleParameters;

namespace Drone {

// A battle item that follows its owner and fights for it. The client on which the owner `IsMine` (the
// master for a bot's) simulates it and streams its state; the other copies replay the stream. Every copy
// keeps its own armor and applies every damage notice.
class Drone : public BattleItem, public engine::rooms::IStreamObserver {
public:
    // The battle interface's marker of the drone. Absent: the battle screen draws no drone markers.
    static inline core::Hook<void(Drone& drone)> addDroneIndicator{"Drone::Drone::addDroneIndicator"};

    static constexpr GunShellInfo::ShellType SHELL_TYPE = GunShellInfo::ShellType::Drone;
    static constexpr float DISTANCE_DIRECTION_POINT = 100;
    static constexpr const char* FORMAT_NETWORK_PROPERTY_NAME = "drone_{0}_{1}";
    static constexpr const char* DESTROY_METHOD = "DroneDestroy";
    static constexpr float SHOW_DELAY = 2;
    static constexpr float PATH_SWITCH_DISTANCE = 40;
    static constexpr int HANDLER_PRIORITY = 3;
    static constexpr int MAIN_TANK_PRIORITY = 4;

    engine::Ref<engine::GameObject> wrapper;

    DroneData data;
    Control droneControl;
    Control ownerControl;
    Control targetControl;
    engine::Ref<::VehicleParameters> vehicleParameters;
    SyncData syncData;
    float currentSpeed = 0;
    std::optional<DronePath> dronePath;
    std::string networkPropertyName;

    engine::Event<int, int> ArmorChangesEvent;
    engine::Event<const engine::Template*> KillEvent;
    engine::Event<> DestroyEvent;
    engine::Event<bool> ActivityChangesEvent;

    void OnInstantiate(double timestamp) override;
    void OnSerializeView(engine::rooms::Stream& stream, const engine::rooms::MessageInfo& info) override;

    VehicleController* Owner() const { return owner.get(); }
    VehicleController* Victim() const { return victim.get(); }
    void SetVictim(VehicleController* value);
    virtual int Armor() const { return data.armor; }
    virtual void SetArmor(int value);
    int MaxArmor() const { return data.maxArmor; }
    bool IsFriend() const;
    virtual engine::Vector3 IndicatorPoint() const;
    bool Active() const;
    void SetActive(bool value);
    virtual DroneState State() const { return state; }
    virtual void SetState(DroneState value) { state = value; }
    // Set up on this client with its owner; false for a copy that is going away.
    bool IsInitialized() const { return initialized; }
    bool IsKilled() const { return killed; }
    bool HasStreamRecord() const { return hasSyncData; }
    std::string NetworkPropertyNameWithType(NetworkPropertyType kind) const;

    void Destroy();
    void NetworkDestroy();
    virtual void Kill();

    // The damage notice of a hit this client decided, to every client.
    void TakesDamage(int attackerId, int damage) const;
    static bool TryGetHitTarget(const engine::RaycastHit& hit, Drone*& drone);

    const char* ClassName() const override { return "Drone"; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void OnVehicleAvailabilityChanged(EventInfo_II& info);
    virtual void OnDroneAttack(EventInfo_IIIV& info);
    virtual void OnDroneTakesDamage(EventInfo_IIII& info);
    virtual void OnIamMaster(EventInfo_B& info);
    virtual void OnSwitchMasterFromMe(EventInfo_SimpleEvent& info);
    void OnTankLeftTheGame(EventInfo_I& info);
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);

    // The kinds fill these in.
    virtual bool HidesBeforeKill() const { return true; }
    virtual bool WritesAdditionalFloat() const { return false; }
    virtual float AdditionalFloat() const { return 0; }
    virtual void Step() {}
    virtual engine::Vector3 GetTargetPosition() const;
    virtual void CalculateSpeed() {}
    virtual void CalculateRotation() {}
    virtual bool Transformation();
    virtual bool TransformationClone(float smoothness);
    virtual void Rotation() {}
    virtual void FindPath() {}
    virtual bool TrySpawn(int mask, float side, float height, float forward, float radius);
    virtual void Attack() {}
    virtual void AttackVFXandSound(engine::Vector3 hitPoint, int victimId);
    virtual void FindVictim() {}
    virtual void ExplodeVFXandSound();
    virtual void InitAudio();

    bool SimulatedHere() const;
    float Tuning(VariablesCollectionFloatEnum key) const;
    engine::Vector3 Tuning(VariablesCollectionVector3Enum key) const;
    // The owner's player id, or the record's when the owner is gone.
    int OwnerPlayerId() const;
    int InstantiationId() const;
    void SetEngineNoise(float t);
    void SetLayer();
    void SetSpawnPoint();
    // Whether `sender` acts for the vehicle `playerId`: its player, or the master for a bot; this client's
    // own sends always do.
    static bool RunsVehicle(int sender, int playerId);
    void LogEffect(const std::string& what) const;

    DroneState state = DroneState::MoveWithTarget;
    engine::Ref<VehicleController> victim;
    bool hasVictim = false;

private:
    struct LoopingSource {
        engine::Ref<engine::AudioSource> source;
        const SoundEventsItem* soundEvent = nullptr;
    };

    void SetNetworkProperty(NetworkPropertyType kind, std::optional<std::int32_t> value) const;
    std::int32_t GetNetworkProperty(NetworkPropertyType kind, std::int32_t defaultValue) const;
    void Subscribe(bool on);
    void StartLifetime();
    void OnDestroyCall(const engine::rooms::MessageInfo& info);

    std::map<SoundsCollectionEnum, LoopingSource> audioSources;
    bool initialized = false;
    int viewId = 0;
    bool killed = false;
    bool hasSyncData = false;
    bool subscribedMainTank = false;
    bool subscribedMaster = false;
    bool subscribed = false;
};

}  // namespace Drone
