#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "game/battle/AudioSourceInsert.h"
#include "game/battle/VehicleControls.h"
#include "game/battle/fwd.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/VariablesCollectionData.h"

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

    // Asks the owner to start the effect (it stamps and announces it to every member).
    void ApplyEffect(const VehicleEffect& effect);
    // Records an announced effect; false when it has no parameter or is already recorded.
    bool FixateEffect(const VehicleEffect& effect);
    void TakeEffectAway(int effectId);
    const std::map<int, VehicleEffect>& Effects() const { return effects; }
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

    // Control inputs and audio.
    // The local player's input actions; none reads as no input.
    static inline core::Hook<VehicleControls*()> controls{"VehicleController::controls"};
    // A battle window covers the controls.
    static inline core::Hook<bool()> isWindowOnScreen{"VehicleController::isWindowOnScreen"};
    static constexpr float DEFAULT_SOUND_DISTANCE = 65;
    // Editor-set: fire while the button is held rather than per press, unless the tuning says otherwise.
    bool continuousFire = false;
    engine::Ref<engine::AudioClip> engineSound;
    engine::Ref<engine::AudioClip> turretRotationSound;
    // The static sources built at spawn from the sound collection, by kind.
    std::map<SoundsCollectionEnum, AudioSourceInsert> audioSources;
    // The local player's engine and turret sources.
    engine::Ref<engine::AudioSource> engineAudio;
    engine::Ref<engine::AudioSource> turretAudio;

    // The tuning collection the inputs read; until the vehicle's parameters carry it, the one set here.
    const VariablesCollectionData* VariablesCD() const { return variablesCD.get(); }
    void SetVariablesCD(VariablesCollectionData* value) { variablesCD = value; }

    virtual bool FireButtonPressed();
    // Each read from the controls once per frame.
    virtual float XAxisControl();
    virtual float YAxisControl();
    virtual float XAxisAltControl();
    virtual float YAxisAltControl();
    virtual bool IsRequirePrimaryFire();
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
    // t is the engine's load, 0..1.
    virtual void SetEngineNoise(float t);
    virtual void OnBattleSettingsSubmited(EventInfo_SimpleEvent& info);
    virtual void Log(const std::string& message) const;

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

    // Control inputs and audio.
    struct CachedAxis {
        int frame = -1;
        float value = 0;
    };
    float CachedAxisControl(CachedAxis& cache, std::string_view action);
    bool IsTitleWithoutVehicleAudio() const;

    engine::Ref<VariablesCollectionData> variablesCD;
    bool primaryFireIsOn = false;
    bool secondaryFireIsOn = false;
    CachedAxis cachedXAxisControl;
    CachedAxis cachedYAxisControl;
    CachedAxis cachedXAxisAltControl;
    CachedAxis cachedYAxisAltControl;
    engine::Ref<engine::Transform> forCam;
    engine::Ref<engine::Transform> lookPoint;
    engine::Ref<engine::Transform> cameraEndPoint;
    engine::Vector3 cameraTranslationAxis;
};
