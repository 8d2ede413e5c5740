#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/roomviews/ViewTypes.h"
#include "engine/routine/Routine.h"
#include "game/battle/base/VehicleAudioSource.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/fwd.h"
#include "game/battle/vehicles/VehicleBrain.h"
#include "game/battle/vehicles/aiming/AimingController.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/battle/vehicles/weapons/Weapon.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/VariablesCollectionData.h"

namespace engine {
class Collider;
class NavMeshObstacle;
class Renderer;
class Rigidbody;
}  // namespace engine

class BattleItem;
class BotAI;
class ConsumableInfo;
class PlayerStat;
class VehicleDamage;
class VehicleEffects;
class VehicleHealth;
class VehicleSpawn;
class VehicleStream;
class VehicleWeapons;
class VehicleInfo;
class VehicleParameters;
class PrefabsCollectionData;
class VariablesCollectionData;

// The base of every battle vehicle: its battle record and the fighting values kept in it, its identity,
// team and layers, its visibility and its place in the battle controller's registry. Each client creates
// every vehicle itself; only the owner (the spawning player, or the master for bots) acts for it, and the
// other copies take its values from the room's properties.
class VehicleController : public engine::Script {
public:
    VehicleController();
    ~VehicleController() override;

    // The vehicle's parts; a vehicle kind puts its own in place when it is made.
    VehicleDamage& DamagePart() const { return *damage; }
    VehicleHealth& HealthPart() const { return *health; }
    VehicleEffects& EffectsPart() const { return *effects; }
    VehicleStream& StreamPart() const { return *stream; }
    VehicleWeapons& WeaponsPart() const { return *weaponsPart; }
    VehicleSpawn& SpawnPart() const { return *spawnPart; }

    // The catalogue id of the vehicle kind, from the spawn record.
    int id = 0;
    // The battle record; shared with the controller's registry once the vehicle spawned. The fighting
    // values below read and write it, never a copy.
    std::shared_ptr<TankData> data;
    // The vehicle's row of the battle controller's player table, made when the vehicle is instantiated.
    std::shared_ptr<PlayerStat> statistics;
    PlayerStat* Statistics() const { return statistics.get(); }

    // Editor-set: the body's bounding box, where a crew sits and the turret (either may be missing).
    engine::Bounds boundsBody;
    // Outside the naval title, set at spawn: the body mesh's box, and how far from this vehicle another
    // may not be spawned.
    const engine::Bounds& BodyMeshBounds() const { return bodyMeshBounds; }
    void SetBodyMeshBounds(const engine::Bounds& value) { bodyMeshBounds = value; }
    float MinDistanceToVehicleWhenSpawn() const { return minDistanceToVehicleWhenSpawn; }
    void SetMinDistanceToVehicleWhenSpawn(float value) { minDistanceToVehicleWhenSpawn = value; }
    engine::Ref<engine::Transform> crewPoint;
    engine::Ref<engine::Transform> turret;

    // The last velocity the owner's stream gave a clone.
    engine::Vector3 correctVelocity;

    // Raised on every write of the hit points: old value, requested value (before clamping), maximum.
    engine::Event<int, int, int> ArmorChanges;

    int PlayerId() const;

    // Identity. IsMine and IsMain are asked once a frame; a change of ownership shows from the next frame.
    bool IsBot() const { return isBot; }
    bool IsMine() const;
    // The local player's own vehicle; without a room connection it is recognised by the player id.
    bool IsMain() const;
    // The master's actor for a bot, the player id for a player.
    int OwnerId() const;
    bool IsMainsFriend() const;
    static bool IsInvalid(const VehicleController* vehicle);
    static bool AreFriends(const VehicleController* first, const VehicleController* second);
    static bool AreClanmates(const VehicleController* first, const VehicleController* second);

    bool IsAvailable() const { return isAvailable; }
    // A change also shows or hides the vehicle.
    void SetIsAvailable(bool value);
    bool IsExploded() const { return isExploded; }
    bool IsDestroyed() const { return m_isDestroyed; }
    bool IsVisible() const { return visible; }
    void SetIsVisible(bool value);
    virtual void VisibilityApply(bool value);
    const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return renderers; }

    // Catalogue and record views. An id the catalogue lacks gives none (a vehicle of a newer catalogue).
    const ::VehicleInfo* VehicleInfo() const;
    std::optional<int> VehicleGroup() const;
    bool HasCamouflage() const;
    bool HasSticker() const;
    ::VehicleParameters* VehicleParameters() const;
    const VariablesCollectionData* VariablesCD() const;
    const PrefabsCollectionData* PrefabsCD() const;
    const SoundsCollectionData* SoundsCD() const;
    // The registry's sound object type; Unknown without a registry.
    Halvo::ObjectEnum ObjectType() const;
    engine::rooms::NetworkView* PhotonView() const;
    engine::Rigidbody* CachedRigidbody() const;

    // Motion: the rigid body's on the owner's copy, the stream's on a clone.
    engine::Vector3 Velocity() const;
    // A vehicle kind whose clones turn without the stream's help tells their turn itself.
    virtual engine::Vector3 AngularVelocity() const;
    engine::Vector3 LocalVelocity() const;
    engine::Vector3 LocalAngularVelocity() const;
    // A vehicle kind that measures its own speed tells it.
    virtual float CurrentSpeed() const;
    float CurrentSpeedRatio() const;

    // Named transforms, found on first use: the body path (else "Mesh"), and the body mesh path (else the
    // body). A vehicle kind whose body sits deeper in its template names the paths.
    engine::Transform* Body();
    engine::Transform* BodyMeshTransform();
    virtual std::string_view BodyPath() const { return "Body"; }
    virtual std::string_view BodyMeshPath() const { return "Mesh_Body"; }
    virtual engine::Transform* Turret() const { return nullptr; }
    void SetTurret(engine::Ref<engine::Transform> value) { turret = value; }
    virtual engine::Transform* ShotPoint() const { return nullptr; }
    void SetShotPoint(engine::Ref<engine::Transform> value) { shotPoint = value; }
    virtual engine::Transform* CannonEnd() const { return nullptr; }

    // Layers. Unavailable vehicles live in "ParallelWorld", out of reach of shots, aiming and collisions.
    bool IsInParallelWorld() const;
    void SetIsInParallelWorld(bool value);
    void SetLayerForObjectAndChildrens(int newLayer);
    // The bumper object of vehicle kinds that have one.
    virtual engine::GameObject* Bumper() const { return nullptr; }

    // Room properties: the player key for a player, "bt" + key + bot id (a room property) for a bot.
    void SetPropertyKeys();
    const std::string& KeyForHealth() const { return keyForHealth; }
    const std::string& KeyForScore() const { return keyForScore; }
    const std::string& KeyForKills() const { return keyForKills; }
    const std::string& KeyForDeaths() const { return keyForDeaths; }
    const std::string& KeyForAttack() const { return keyForAttack; }
    const std::string& KeyForRoF() const { return keyForRoF; }
    const std::string& KeyForSpeed() const { return keyForSpeed; }
    const std::string& KeyForMaxArmor() const { return keyForMaxArmor; }
    const std::string& KeyForRegen() const { return keyForRegen; }
    const std::string& KeyForShield() const { return keyForShield; }
    const std::string& KeyForDamageRatio() const { return keyForDamageRatio; }
    // On the master, owner of a new bot: its full health and empty score in the room, in one update.
    void SetStartBotProperties();
    // A bot's clone takes the health the room holds for it.
    void TryGetBotParams();
    // A bot's clone takes its score, deaths and kills from the room: a client that joins late sees what
    // the master counted before it came.
    void CheckAllBotStats();

    // Teams and masks.
    void SetMembership();
    virtual void ResetMasks(bool onlyForThis);
    virtual void OnIamMaster(EventInfo_B& info);
    virtual void OnSwitchMasterFromMe(EventInfo_SimpleEvent& info);
    virtual void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnNewLayerInTeamMask(EventInfo_II& info);
    void OnOffLayerInTeamMask(EventInfo_II& info);
    int OwnLayer() const { return ownLayer; }
    void SetOwnLayer(int value) { ownLayer = value; }
    int HitMask() const { return hitMask; }
    void SetHitMask(int value) { hitMask = value; }
    int EnemyLayerMask() const { return enemyLayerMask; }
    void SetEnemyLayerMask(int value) { enemyLayerMask = value; }
    int OthersLayerMask() const { return othersLayerMask; }
    void SetOthersLayerMask(int value) { othersLayerMask = value; }
    int HitExceptSelfLayer() const { return hitExceptSelfLayer; }
    void SetHitExceptSelfLayer(int value) { hitExceptSelfLayer = value; }

    // Fighting values (the health part's), kept in the battle record (0 and no effect before the vehicle
    // has one).
    int Armor() const;
    // Raises ArmorChanges, then stores the value within 0 to MaxArmor; publishes nothing.
    void SetArmor(int value);
    // Publishes the hit points on the owner: a bot's room property, the local player's property "hl".
    void SetArmor();
    int MaxArmor() const;
    // Stores the absolute value; hit points above it are cut to it without ArmorChanges.
    void SetMaxArmor(int value);
    int Attack() const;
    void SetAttack(int value);
    int RocketAttack() const;
    void SetRocketAttack(int value);
    float MaxSpeedPure() const;
    void SetMaxSpeedPure(float value);
    float ROF() const;
    void SetROF(float value);
    float FlareROF() const;
    void SetFlareROF(float value);
    int Regeneration() const;
    // On the owner's copy also restarts the regeneration routine.
    void SetRegeneration(int value);
    int Shield() const;
    void SetShield(int value);
    float TakenDamageRatio() const;
    void SetTakenDamageRatio(float value);
    float MaxSpeed() const;
    float SpeedRatio() const;
    float OdometerRatio() const;
    // The ratios of vehicle kinds whose options carry none.
    virtual float SpeedRatioLegacy() const { return 1; }
    virtual float OdometerRatioLegacy() const { return 1; }
    virtual void OnMaxSpeedChanged() {}
    int ExperienceBonus() const;
    bool DoubleExperience() const;
    float GetParameterForCalc(VehicleEffect::ParameterType type) const;
    // Integer parameters take the value rounded half to even.
    void SetParameter(VehicleEffect::ParameterType type, float value);

    // The spawn part's: registers the vehicle and starts it; false (nothing registered) when the view's
    // instantiation data does not hold a vehicle's record.
    bool OnPhotonInstantiate(const engine::rooms::MessageInfo& info);

    // Acts only on the client that owns the vehicle; true when it did.
    virtual bool TakeBonus(BonusItem::BonusType type, int amount);
    // Experience counts for bots too; money and fuel only for the local player's own ship.
    void TakeExperienceBonus(int amount);
    void TakeGoldBonus(int amount);
    void TakeSilverBonus(int amount);
    void TakeHealthBonus();
    void TakeFuelBonus();
    // The pick-up of the gold-rush pot on the owner's client: the right to the pot, the lead, enough battle
    // time left to use them, and a respawn at a team point with the hit points kept.
    void TakeGoldRushBonus();

    // Where a crew is placed: the crew point, else the turret; null when the vehicle has neither.
    engine::Transform* CrewParent() const;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    // Control inputs and audio.
    // The local player's input actions; none reads as no input.
    static inline core::Hook<VehicleControls*()> controls{"VehicleController::controls"};
    // A battle window covers the controls.
    static inline core::Hook<bool()> isWindowOnScreen{"VehicleController::isWindowOnScreen"};
    // The player's vehicle fired a shell kind, so its fire button shows the reload; unconnected, there are
    // no fire buttons.
    static inline core::Hook<void(GunShellInfo::ShellType shellType)> simulateFireButtonReloading{
        "VehicleController::simulateFireButtonReloading"};
    static constexpr float DEFAULT_SOUND_DISTANCE = 65;
    // Editor-set: fire while the button is held rather than per press, unless the tuning says otherwise.
    bool continuousFire = false;
    engine::Ref<engine::AudioClip> engineSound;
    engine::Ref<engine::AudioClip> turretRotationSound;
    // The static sources built at spawn from the sound collection, by kind.
    std::map<SoundsCollectionEnum, VehicleAudioSource> audioSources;
    // The local player's engine and turret sources.
    engine::Ref<engine::AudioSource> engineAudio;
    engine::Ref<engine::AudioSource> turretAudio;

    virtual bool FireButtonPressed();
    // Each read from the controls once per frame.
    virtual float XAxisControl();
    virtual float YAxisControl();
    virtual float XAxisAltControl();
    virtual float YAxisAltControl();
    virtual bool IsRequirePrimaryFire();
    // The control axes as a vehicle kind smooths them; 0 for a kind that does not.
    virtual float YAxisAcceleration() { return 0; }
    virtual float XAxisAcceleration() { return 0; }
    virtual bool IsRequireSecondaryFire() { return false; }
    bool PrimaryFireIsOn() const { return primaryFireIsOn; }
    void SetPrimaryFireIsOn(bool value) { primaryFireIsOn = value; }
    bool SecondaryFireIsOn() const { return secondaryFireIsOn; }
    void SetSecondaryFireIsOn(bool value) { secondaryFireIsOn = value; }

    // The set point, else the turret's child "ForCamera", found once.
    virtual engine::Transform* ForCam();
    virtual void SetForCam(engine::Transform* value);
    virtual engine::Transform* LookPoint();
    virtual void SetLookPoint(engine::Transform* value);
    virtual engine::Transform* CameraEndPoint();
    virtual void SetCameraEndPoint(engine::Transform* value);
    engine::Vector3 CameraTranslationAxis() const { return cameraTranslationAxis; }
    void SetCameraTranslationAxis(engine::Vector3 value) { cameraTranslationAxis = value; }

    // With the check, a playing source is not restarted and a silent one not stopped.
    void AudioSourcesPlay(SoundsCollectionEnum kind, bool checkIsPlaying);
    void AudioSourcesStop(SoundsCollectionEnum kind, bool checkIsPlaying);
    virtual void SetEngineAudio();
    virtual void SetTurretAudio();
    // The looping sources of the sound collection's static kinds (engine, waves) under a child "Audio",
    // each a copy of its first fitting event's audio template, started when it loops.
    void InitStaticAudioSources();
    // t is the engine's load, 0..1.
    virtual void SetEngineNoise(float t);
    virtual void OnBattleSettingsSubmited(EventInfo_SimpleEvent& info);
    // A vehicle's stickers came from their templates: the renderers to draw changed.
    void OnBattleStickerDrawn(EventInfo_II&) { RefreshRenderers(); }
    virtual void Log(const std::string& message) const;
    // Aiming.
    // Where the guns are laid and on whom.
    struct AimPointInfo {
        engine::Vector3 point;
        engine::RaycastHit hit;
        engine::Ref<VehicleController> target;
        bool critZone = false;

        AimPointInfo() = default;
        AimPointInfo(engine::Vector3 point, VehicleController* target) : point(point), target(target) {}
        bool IsEmpty() const { return !target; }
    };
    // Set at spawn: the colliders the aim bounds enclose, and where the crit-zone collider lies among them.
    std::vector<engine::Ref<engine::Collider>> boundColliders;
    BoundsVertZone critZonePlace = BoundsVertZone::None;

    // This title's vehicles aim only through a controller; without one there is nothing to aim with.
    virtual void Aiming();
    AimingController* GetAimingController() const { return aimingController.get(); }
    // Destroys the controller it replaces.
    void SetAimingController(std::unique_ptr<AimingController> controller);
    // The controller's target when there is a controller; writing sets the vehicle's own.
    VehicleController* Target() const;
    void SetTarget(VehicleController* value) { target = value; }
    bool TargetAimed() const { return Target() != nullptr; }
    // Whether the vehicle's outline marker draws it outlined; writing asks the marker, so a vehicle
    // without one is never marked.
    bool IsMarked() const;
    void SetMarked(bool value);
    // -1 without a target.
    int TargetId() const;
    engine::Vector3 TargetPosition() const;
    void SetTargetPosition(engine::Vector3 value) { targetPosition = value; }
    // Asked only while there is a target.
    virtual engine::Vector3 AimPointLocalToTarget() const;
    const AimPointInfo& AimPoint() const { return aimPointInfo; }
    void SetAimPoint(const AimPointInfo& value) { aimPointInfo = value; }
    // Moves the aim mark from the old aim point's vehicle to the new one's.
    void SetNewAimPointInfo(const AimPointInfo& info);
    // The box enclosing every live aim collider; none for a vehicle without them.
    std::optional<engine::Bounds> GetEntireAimBounds() const;
    virtual engine::Vector3 TargetPoint() const;
    virtual float MaxAimDistance() const { return 500; }
    // The half height and the radius of the capsule an aim cast sweeps ahead of the shot point.
    virtual float VertAimCapture() const { return 20; }
    virtual float HorizAimCapture() const { return 0.1F; }
    float MaxShootAngleCos() const { return maxShootAngleCos; }
    void SetMaxShootAngleCos(float value) { maxShootAngleCos = value; }
    bool TurretCentering() const { return turretCentering; }
    void SetTurretCentering(bool value) { turretCentering = value; }
    // Degrees a second.
    virtual float TurretRotationSpeed() const;
    virtual float TurretRotationSpeedQualifier() const;
    // Slower without a target and for far targets, never below a fifth.
    float TurretRotationZoomSpeedQualifier() const;
    // The turn the player asks of the turret this frame; a vehicle kind may put its aiming's in.
    virtual float TurretAxisControl();
    // Turns the local player's turret by the player's input, or back to straight ahead while centring.
    virtual void TurretRotation();
    // Drops the target and announces it; a controller keeps its own target.
    virtual void ResetGunsight();
    virtual bool CheckTargetAimedForOther(VehicleController* /*target*/) { return true; }
    virtual void OnTargetAimed(EventInfo_IIB& /*info*/) {}
    // Weapons.
    // Reload and heat by shell kind; the spawn creates them.
    std::map<GunShellInfo::ShellType, Weapon> weapons;
    // Battle items carried, by name.
    std::map<std::string, int> items;
    // Uses up a carried item; the base carries none to use up and answers yes.
    virtual bool UseItem(const std::string& /*itemName*/) { return true; }
    // The reload of the Usual weapon, 0..1; 1 when the vehicle has none. A vehicle kind whose gun heats
    // instead tells its heat.
    virtual float WeaponReloadingProgress() const {
        const auto usual = weapons.find(GunShellInfo::ShellType::Usual);
        return usual == weapons.end() ? 1.0F : usual->second.ReloadingProgress();
    }
    // The shell kind of the primary weapon.
    virtual GunShellInfo::ShellType DefaultShellType() const { return GunShellInfo::ShellType::Usual; }
    // None when the vehicle has no weapon of the kind.
    Weapon* GetWeapon(GunShellInfo::ShellType shellType);
    const Weapon* GetWeapon(GunShellInfo::ShellType shellType) const;
    GunShellInfo primaryShellInfo = GunShellInfo::UsualShell();
    GunShellInfo secondaryShellInfo = GunShellInfo::UsualShell();
    // The weapons part's.
    // Shots per minute by shell kind.
    float GetROF(GunShellInfo::ShellType shellType) const;
    // Heat added per shot and removed per second.
    float GetHeating(GunShellInfo::ShellType shellType) const;
    float GetCooling(GunShellInfo::ShellType shellType) const;
    // Consumable and super-weapon slots by consumable id; a respawn keeps them.
    std::map<int, std::unique_ptr<BattleConsumable>> consumables;
    void InitConsumables(const std::map<int, int>& counts);
    BattleConsumable* GetConsumable(int consumableId) const;
    bool UseConsumable(int consumableId);
    // By position in the consumable (super-weapon) slot list.
    bool UseConsumableByIndex(int index);
    bool UseSuperWeaponByIndex(int index);
    // Set at spawn from the record; null without a super weapon.
    const ConsumableInfo* SuperWeaponInfo() const { return superWeaponInfo; }
    void SetSuperWeaponInfo(const ConsumableInfo* value) { superWeaponInfo = value; }
    BattleConsumable* SuperWeaponBC() const;
    engine::Vector3 GetConsumableInstantiatePosition(const std::string& prefabName,
                                                     const ConsumableInfo& info) const;
    // Where a battle item this vehicle fires starts: its shot point, else the vehicle itself.
    virtual engine::Transform* GetShotPoint(const BattleItem& item);
    // A muzzle of the vehicle's own at `path` under it ("Body/Turret/ShotPoint_GUN"); the shot point, with an
    // error, when the template has none there.
    engine::Transform* FindShotPoint(std::string_view path);
    // Effects (the effects part's).
    void ApplyEffect(const VehicleEffect& effect);
    // True when the effect opens a new timed group, which needs a HUD cell.
    bool FixateEffect(const VehicleEffect& effect);
    void EffectItself(const VehicleEffect& effect, bool inverted);
    void TakeEffectAway(int effectId);
    void CancelAllEffects();
    void CancelAllEffectsForUI_ID(int uiId);
    void UpdateEffects();
    const VehicleEffect* FindRelatedEffect(const VehicleEffect& effect) const;
    // The recorded effects by id.
    const std::map<int, VehicleEffect>& Effects() const;

    // Damage (the damage part's).
    // The nearest vehicle on the hit's transform or its parents.
    static bool TryGetHitTarget(const engine::RaycastHit& hit, VehicleController*& vehicle);
    // Fills boundColliders and critZonePlace.
    void CollectBoundColliders();
    bool CheckHitPoint(const engine::RaycastHit& hit, AimPointInfo& aimPoint);
    int CalcDamage(int attack, bool critHit);
    // The owner's side of a batched hit.
    void OnShellHit(EventInfo_U& info);
    // Subscribed ahead of every other handler: it writes the damage after the taken-damage ratio back
    // into the payload for them.
    void OnVehicleTakesDamage(EventInfo_U& info);
    virtual void OurVehicleTakeDamage(int /*attackerId*/) {}
    // A shell's critical hit, logged by the shooter's client; on a bot it turns its brain on the shooter.
    // The brain drives the bot only on the client that runs it, the master's; another shooter's client
    // passes the hit on to that client.
    static constexpr const char* CRIT_HIT_METHOD = "CritHit";
    void TakeCritHit(VehicleController& attacker);

    // Death and respawn.
    static constexpr const char* RESPAWN_METHOD = "Respawn";
    // This client's own sends (0 outside a room) need no proof of their author.
    static bool FromThisClient(int sender);
    // Once per life; a clone stays locked against the stream's availability for a second of real time.
    virtual void Explode();
    // Who may tell of this vehicle's death: this client or the vehicle's owner.
    bool MayTellItsDeath(int sender) const;
    // The victim of a kill that the battle takes: a known victim and a known attacker, told by this client or
    // the victim's owner; none otherwise. Every listener of a kill asks it, and only one of them (`warn`)
    // tells of a forged kill, so that a forgery is logged once.
    static VehicleController* AcceptedKillVictim(const EventInfo_III& info, int sender, bool warn);
    // Obeyed only from the vehicle's owner.
    void OnVehicleExploded(EventInfo_I& info);
    void LockAvailabilityAsync();
    bool IsLockedAvailability() const { return isLockedAvailability; }
    // At a random spawn point of the vehicle's team; nothing when the team has none.
    void MakeRespawn(bool restoreLife, bool firstTime);
    // Calls "Respawn" on every client, this one included.
    void MakeRespawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife);
    // At once, at the point the forced choice walks to; nothing when the map has no points.
    void MakeRespawnForced(bool restoreLife);
    // The receiver of "Respawn".
    virtual void Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife);
    void DoShellExplosionAsync(GunShellInfo::ShellType shellType, engine::Vector3 position);
    virtual void OnTankKilledForMain(EventInfo_III& info);
    // On the client that runs the bot; starts the bot's brain when its controller gave it one.
    virtual void ReanimateBot();
    // The brain of a bot, owned by its bot controller; null for a player and before the controller made one.
    ::BotAI* BotAI() const { return botAI != nullptr ? &botAI->Bot() : nullptr; }
    void SetBotAI(VehicleBrain* value) { botAI = value; }
    VehicleBrain* Brain() const { return botAI; }
    // Spawn, lifecycle and state stream.
    // The pose the stream last gave a clone (the owner's own at spawn).
    engine::Vector3 correctPosition;
    engine::Quaternion correctRotation;
    float correctTurretAngle = 0;
    // Clones are shown this far in the past, so that a newer state is usually at hand to blend towards.
    float interpolationBackTime = 0.6F;

    // The spawn routine this vehicle runs; empty before OnPhotonInstantiate started it.
    engine::Coroutine SpawnTask() const;
    bool IsInitialized() const { return m_isInitialized; }
    void Subscriptions();
    void Unsubscriptions();
    // Layers, physics, sound and announcement of the current availability.
    void ApplyAvailability();
    // The local player acted; other vehicles ignore it.
    void MarkActivity(std::string_view cause);
    float InactivityTime() const { return inactivityTime; }
    double KickBotAt() const { return kickBotAt; }
    // The spawn record the view carried; null before the spawn parsed it.
    InstantiationDataPlayer* InstantiationRecord() const { return instantiationData.get(); }
    // The owner's current player properties, applied as a change of them.
    void FillVehicleData();
    void RefreshRenderers();
    virtual float MaxShootAngle() const { return 0; }
    // How long an aim correction takes, in seconds, and whether it corrects the height too.
    virtual float CorrectionTime() const { return 0; }
    virtual bool NeedCorrectAimY() const { return false; }
    // Where the indicator over the vehicle sits, from its position, when its template marks no point.
    virtual engine::Vector3 IndicatorDeltaOffset() const { return engine::Vector3::zero(); }
    // The template's point over the vehicle; the vehicle kinds that mark one find it.
    virtual engine::Transform* IndicatorPoint() const { return nullptr; }
    // The vehicle's position raised by the offset the spawn took from its indicator point.
    engine::Vector3 IndicatorPointPosition() const;
    // The vehicle kinds that crash fall before they die; their own copy takes no orders meanwhile. Writes are
    // ignored by the kinds that never crash.
    virtual bool IsCrashing() const { return false; }
    virtual void SetIsCrashing(bool /*value*/) {}
    // Takes the presentation and tuning references of a template vehicle of the same kind.
    virtual void UpdateBotPrefabs(VehicleController& /*nativeController*/) {}
    void OnReconnect(EventInfo_SimpleEvent& info);
    void OnVehLeavesForMain(EventInfo_I& info);
    void RoomPropsChanged(EventInfo_SimpleEvent& info);
    engine::Routine ForgetPropsChanged();

    // The stream part's: the owner writes its state; a clone buffers what it reads.
    void OnPhotonSerializeView(engine::rooms::Stream& stream, const engine::rooms::MessageInfo& info);
    void MoveClone();
    bool IsRespawned() const;
    // Where the vehicle is as far as this client knows.
    engine::Vector3 KnownPosition() const;
    void StoreVehiclePosition();
    float Odometer() const { return odometer; }
    void SetIsLockedAvailability(bool value) { isLockedAvailability = value; }
    // The fire request chain of the frame update: a shot when the vehicle kind fired, and the burst it starts
    // and stops (the base fires nothing).
    virtual bool PrimaryFire() { return false; }
    virtual void StartBurst() {}
    virtual void StopBurst() {}
    bool Burst() const { return burst; }
    void Update() override;

    // Spawn and death: navigation obstacle, indicator, body kit, explosion and respawn.
    // Editor-set: the explosion effect (a pooled template) and the explosion and respawn clips.
    engine::Ref<engine::GameObject> explosionPrefab;
    engine::Ref<engine::AudioClip> explosionSound;
    engine::Ref<engine::AudioClip> respawnSound;
    // The object's obstacle for the bots' navigation; enabled exactly while the vehicle is in play.
    engine::NavMeshObstacle* SelfObstacle() const;
    // Whether the battle screen made an indicator over this vehicle.
    bool HasIndicator() const;
    // Empties the carried items and the item cells of the local player's panel.
    void RemoveAllItems();
    // The pooled explosion effect, turned from the vehicle towards the battle camera.
    virtual void PlayExplosionEffect();
    // At the battle camera for the local player's vehicle, else at the vehicle; only while the object is
    // active.
    virtual void PlayExplosionSound();

private:
    engine::Routine ResetMasksAsync(bool onlyForThis);

    engine::Ref<engine::rooms::NetworkView> photonView;
    engine::Ref<::VehicleParameters> vehicleParameters;
    engine::Ref<engine::Rigidbody> cachedRigidbody;
    std::shared_ptr<InstantiationDataPlayer> instantiationData;
    bool isBot = false;
    bool isAvailable = true;
    bool isExploded = false;
    bool m_isDestroyed = false;
    bool visible = true;
    bool subscribed = false;
    // A cached answer with the frame it was asked in.
    struct FrameCache {
        int frame = -1;
        bool value = false;
    };
    mutable FrameCache cachedIsMine;
    mutable FrameCache cachedIsMain;
    std::vector<engine::Ref<engine::Renderer>> renderers;
    engine::Ref<engine::Transform> shotPoint;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Transform> bodyMeshTransform;
    std::vector<engine::Ref<engine::Transform>> children;
    int bodyChilds = -1;
    int ownLayer = 0;
    int hitMask = 0;
    int enemyLayerMask = 0;
    int othersLayerMask = 0;
    int hitExceptSelfLayer = 0;
    std::string keyForHealth;
    std::string keyForScore;
    std::string keyForKills;
    std::string keyForDeaths;
    std::string keyForAttack;
    std::string keyForRoF;
    std::string keyForSpeed;
    std::string keyForMaxArmor;
    std::string keyForRegen;
    std::string keyForShield;
    std::string keyForDamageRatio;

    // Control inputs and audio.
    struct CachedAxis {
        int frame = -1;
        float value = 0;
    };
    float CachedAxisControl(CachedAxis& cache, std::string_view action);
    bool IsTitleWithoutVehicleAudio() const;

    bool primaryFireIsOn = false;
    bool secondaryFireIsOn = false;
    const ConsumableInfo* superWeaponInfo = nullptr;
    CachedAxis cachedXAxisControl;
    CachedAxis cachedYAxisControl;
    CachedAxis cachedXAxisAltControl;
    CachedAxis cachedYAxisAltControl;
    engine::Ref<engine::Transform> forCam;
    engine::Ref<engine::Transform> lookPoint;
    engine::Ref<engine::Transform> cameraEndPoint;
    engine::Vector3 cameraTranslationAxis;

    // Aiming.
    std::unique_ptr<AimingController> aimingController;
    AimPointInfo aimPointInfo;
    engine::Ref<VehicleController> target;
    engine::Vector3 targetPosition;
    float maxShootAngleCos = 0;
    bool turretCentering = false;
    float lastTurretLocalRotationY = 0;
    bool isTurretIdleFrameBefore = false;
    float turretRotationSpeedQualifier = 0.03F;

    // Death and respawn.
    void RegisterRespawnCall();
    engine::Routine LockAvailability();
    bool isLockedAvailability = false;
    engine::Coroutine availabilityLock;
    // The rigid body's own mass, before a bot's brain weighs it down.
    std::optional<float> templateMass;
    VehicleBrain* botAI = nullptr;

    bool m_isInitialized = false;
    float inactivityTime = 0;
    bool burst = false;
    float odometer = 0;
    engine::Vector3 storedVehiclePosition;
    engine::Vector3 indicatorDelta;
    engine::Bounds bodyMeshBounds;
    float minDistanceToVehicleWhenSpawn = 0;
    double kickBotAt = 0;

protected:
    // The spawn tells a bot by its record; a vehicle placed without one (a scripted stand-in) says it.
    void SetIsBot(bool value) { isBot = value; }
    // On the local player's own vehicle, once a frame: true when the inactivity passed the limit and the
    // battle ended.
    bool InactivityEnded();
    // The vehicle kinds set the burst as their bursts start and stop.
    void SetBurst(bool value) { burst = value; }
    // The shot point set on the vehicle; none unless set.
    engine::Transform* ShotPointField() const;
    // Puts a vehicle kind's own part in place of the base's; only in the kind's constructor, as the parts
    // hand out references to themselves.
    void UsePart(std::unique_ptr<VehicleDamage> part);
    void UsePart(std::unique_ptr<VehicleHealth> part);
    void UsePart(std::unique_ptr<VehicleEffects> part);
    void UsePart(std::unique_ptr<VehicleStream> part);
    void UsePart(std::unique_ptr<VehicleWeapons> part);
    void UsePart(std::unique_ptr<VehicleSpawn> part);

private:
    std::unique_ptr<VehicleDamage> damage;
    std::unique_ptr<VehicleHealth> health;
    std::unique_ptr<VehicleEffects> effects;
    std::unique_ptr<VehicleStream> stream;
    std::unique_ptr<VehicleWeapons> weaponsPart;
    std::unique_ptr<VehicleSpawn> spawnPart;
    // The spawn sets the vehicle up and takes it down.
    friend class VehicleSpawn;
};
