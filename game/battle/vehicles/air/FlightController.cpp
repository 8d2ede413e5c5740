/*
 * Turns stick or gyroscope input into steering values, fires the primary gun and keeps a flying
 * vehicle in step with burst and respawn events. A shot passes from the readiness check through
 * the choice of a shot point to the shell pool, whose callback activates the shell and plays the
 * sound. Bursts take a detour: starting or stopping one only sends an event, and the handler that
 * receives it changes the state after checking who sent it. The handlers run only between the
 * matching subscribe and unsubscribe calls, and OnDestroy drops both sets of subscriptions.
 */
#include "game/battle/vehicles/air/FlightController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/air/FlightParts.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/controls/input/JoystickController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ProfileInfo.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/tutorials/core/BattleTutorial.h"
#include "game/ui/Settings.h"

namespace {

// Bounds are inclusive and rest on the order of the enumerators: a kind declared before Usual or
// after Drone is refused until this range is widened.
bool IsKnownShellType(int value) {
    return value >= static_cast<int>(GunShellInfo::ShellType::Usual) &&
           value <= static_cast<int>(GunShellInfo::ShellType::Drone);
}

}  // namespace

// The parts receive a reference to a controller still under construction. A virtual call made on
// it from a part's constructor would not reach an override in a class derived from this one.
FlightController::FlightController() {
    UsePart(std::make_unique<FlightWeapons>(*this));
    UsePart(std::make_unique<FlightDamage>(*this));
    UsePart(std::make_unique<FlightSpawn>(*this));
}

float FlightController::WeaponReloadingProgress() const {
    const Weapon* gun = GetWeapon(DefaultShellType());
    return gun != nullptr ? gun->HeatingProgress() : 0.0F;
}

engine::Transform* FlightController::Turret() const {
    return turret.get();
}

// An open window yields 0, so the vehicle does not steer while the player uses the interface. The
// gyroscope replaces the stick and is not added to it.
float FlightController::XAxisControl() {
    if (isWindowOnScreen())
        return 0;
    if (ProfileInfo::ControlOption() == CONTROL_OPTION_GYROSCOPE)
        return GetAccelerometerValForScreenDimmension(true);
    return VehicleController::XAxisControl();
}

float FlightController::YAxisControl() {
    if (isWindowOnScreen())
        return 0;
    if (ProfileInfo::ControlOption() == CONTROL_OPTION_GYROSCOPE)
        return GetAccelerometerValForScreenDimmension(false);
    // Inversion is applied here for the stick only. The gyroscope branch has returned already with
    // the sign flipped by its own helper, and flipping it again would cancel the setting.
    return VehicleController::YAxisAltControl() * (ProfileInfo::isInvert ? -1.0F : 1.0F);
}

// Gives the tilt in whole degrees relative to the stored reference acceleration. The horizontal
// case scales the x difference directly, so 0.5 becomes 45; the vertical case measures the
// rotation between the two vectors. The cast cuts towards zero, so a tilt under one degree counts
// as none.
int FlightController::GetAccelerometerAngleForScreenDimension(bool isHorizontal) {
    const engine::Vector3 reference = ProfileInfo::initialAcceleration;
    const engine::Vector3 current = engine::Input::acceleration();
    if (isHorizontal)
        return static_cast<int>(std::clamp(current.x - reference.x, -1.0F, 1.0F) * 90);
    const float e = engine::Quaternion::FromToRotation(reference, current).eulerAngles().x;
    if (e > 0 && e < 90)
        return static_cast<int>(e);
    // Euler angles run from 0 to 360, so a backward tilt arrives as a large value: 330 becomes
    // -30. Angles from 90 to 270 fall through to 0.
    if (e > 270 && e < 360)
        return static_cast<int>(-(360 - e));
    return 0;
}

// Maps -90..90 degrees to -1..1 in steps of 1/90; dividing by 90 after the cast to float keeps the
// fraction.
float FlightController::NormalizeAccelerometerAngle(bool isHorizontal) {
    return static_cast<float>(GetAccelerometerAngleForScreenDimension(isHorizontal)) / 90;
}

float FlightController::GetAccelerometerValForScreenDimmension(bool isHorizontal) {
    const float angle = NormalizeAccelerometerAngle(isHorizontal);
    // Values past the dead zone are not rescaled. With a dead zone of 0.1, a tilt of 8 degrees
    // (0.089) gives 0, while 10 degrees (0.111) passes at full value.
    if (std::fabs(angle) < accelerometerDeadZone)
        return 0;
    // Without a joystick manager the sensitivity factor is 1, so the gyroscope still steers.
    const JoystickManager* sticks = JoystickManager::Instance();
    if (isHorizontal)
        return angle * (sticks != nullptr ? sticks->HorizontalGyroQualifier() : 1.0F);
    return angle * (sticks != nullptr ? sticks->VerticalGyroQualifier() : 1.0F) *
           (ProfileInfo::isInvert ? -1.0F : 1.0F);
}

float FlightController::ThrottleLevelInputAxis() {
    const VehicleControls* input = controls();
    return input != nullptr ? input->GetAxis("Accelerator") : 0.0F;
}

float FlightController::AccelerationProgress() const {
    const float maxSpeed = MaxSpeed();
    return maxSpeed > 0 ? currentSpeed / maxSpeed : 0.0F;
}

// Measures progress from minSpeed, where AccelerationProgress measures from zero. With a minimum
// of 40, a maximum of 100 and a current speed of 70 this gives 0.5 and the other 0.7. Below
// minSpeed the result is negative, so a caller that needs 0..1 must clamp it.
float FlightController::PureAccelerationProgress() const {
    const float range = MaxSpeed() - minSpeed;
    return range > 0 ? (currentSpeed - minSpeed) / range : 0.0F;
}

bool FlightController::IsFireLesson() {
    const BattleTutorial* tutorial = BattleTutorial::Instance();
    return ProfileInfo::IsBattleTutorial() && tutorial != nullptr &&
           tutorial->CurrentBattleLesson() == BattleTutorial::BattleLessons::fire;
}

// The single shotSound serves only when the list is empty; otherwise one entry is drawn at random
// for each call.
engine::AudioClip* FlightController::ShotSound() const {
    if (shotSounds.empty())
        return shotSound.get();
    const int index = MiscTools::presentationRandom->Next(0, static_cast<int>(shotSounds.size()));
    return shotSounds[static_cast<std::size_t>(index)].get();
}

// True means that the gun was ready and the shot has been registered with it. The shell itself
// appears later, when the pool runs its callback.
bool FlightController::PrimaryFire() {
    MarkActivity("");
    Weapon* gun = GetWeapon(DefaultShellType());
    if (gun == nullptr || !gun->IsReady())
        return false;
    // The player's own fire button: a bot the master runs has none.
    if (IsMain() && simulateFireButtonReloading)
        simulateFireButtonReloading(DefaultShellType());
    gun->RegisterShot();
    DoPrimaryFireAsync();
    return true;
}

void FlightController::DoPrimaryFireAsync() {
    if (shootEffectPoints.empty()) {
        engine::Debug::LogError(core::Format(
            "[FlightController] {0} has no shot point: the shot is not fired.", gameObject()->name()));
        return;
    }
    const int count = static_cast<int>(shootEffectPoints.size());
    // The clamp keeps the index valid if the list has become shorter since the last shot. Shots
    // then go round the points in turn: with three points, 0, 1, 2 and 0 again. The index moves on
    // before the null test below, so a missing point costs only its own turn.
    const int index = std::clamp(currentShotPointIndex, 0, count - 1);
    currentShotPointIndex = (index + 1) % count;
    engine::Transform* point = shootEffectPoints[static_cast<std::size_t>(index)].get();
    if (point == nullptr) {
        engine::Debug::LogError("[FlightController] A shot point is missing: the shot is not fired.");
        return;
    }
    const engine::Vector3 position = point->position();
    // Only the main vehicle with an aimed target turns the shell towards that target; any other
    // shot leaves along the point's own direction. The muzzle effect below keeps the point's
    // rotation in both cases.
    const engine::Quaternion rotation =
        TargetAimed() && IsMain()
            ? engine::Quaternion::LookRotation((TargetPosition() - position).normalized(), point->up())
            : point->rotation();
    if (shotPrefab)
        EffectPoolDispatcher::GetFromPool(shotPrefab.get(), position, point->rotation(), true, point, false);
    // The callback holds references and looks them up again when it runs, because the vehicle or
    // the point may be gone by then. Raw pointers captured here could dangle.
    engine::Ref<FlightController> self(this);
    engine::Ref<engine::Transform> at(point);
    ShellPoolManager::GetShell(
        primaryShellInfo.shellPrefabName, position, rotation, [self, at](Shell* shell) {
            FlightController* flight = self.get();
            if (shell == nullptr || flight == nullptr)
                return;
            flight->continuousFire = flight->primaryShellInfo.continuousFire;
            shell->SetOwnerSpeed(std::fabs(flight->CurrentSpeed()));
            if (engine::Animation* animation = flight->shootAnimation.get())
                animation->Play();
            shell->Activate(*flight, flight->Attack(), flight->HitMask(), -1, GunShellInfo::ShellType::Usual);
            const engine::Transform* muzzle = at.get();
            // If the point has vanished in the meantime, the sound is placed at the vehicle.
            const engine::Vector3 soundAt =
                muzzle != nullptr ? muzzle->position() : flight->transform()->position();
            const AudioSourceInsert::Channel channel = flight->IsMain()
                                                           ? AudioSourceInsert::Channel::SpatialBlendOff
                                                           : AudioSourceInsert::Channel::Master;
            AudioDispatcher::PlayClipAtPosition(flight->ShotSound(), Settings::SoundVolume(), channel,
                                                soundAt, nullptr, false);
        });
}

// Only announces the burst; the state changes in OnStartBurstFire. Without data there is no player
// id to name the vehicle by, so nothing is sent.
void FlightController::StartBurst() {
    if (!data)
        return;
    EventInfo_II info(data->playerId, static_cast<int>(primaryShellInfo.type));
    Dispatcher::Send<EventId::StartBurstFire>(info, Dispatcher::EventTargetType::ToAll);
}

void FlightController::StopBurst() {
    if (!data)
        return;
    EventInfo_II info(data->playerId, static_cast<int>(primaryShellInfo.type));
    Dispatcher::Send<EventId::StopBurstFire>(info, Dispatcher::EventTargetType::ToAll);
}

// Accepts an event sent by the owner's actor, or one sent by this client about a vehicle that is
// its own. Anything else is logged and refused, and the handler must then leave the state
// untouched.
bool FlightController::FromOwner(const char* what) const {
    const int sender = Dispatcher::Sender();
    if (sender == OwnerId() || (IsMine() && FromThisClient(sender)))
        return true;
    engine::Debug::LogWarning(
        core::Format("{0} of vehicle {1} told by actor {2}, not its owner {3}, is ignored.", what, PlayerId(),
                     sender, OwnerId()));
    return false;
}

void FlightController::OnStartBurstFire(EventInfo_II& info) {
    // The id is compared before the sender, so events about other vehicles are dropped quietly and
    // do not each log a warning.
    if (!data || info.int1 != data->playerId || !FromOwner("A burst"))
        return;
    // The kind arrives as a plain integer, so it is checked before the cast below and before the
    // burst is switched on.
    if (!IsKnownShellType(info.int2)) {
        engine::Debug::LogWarning(
            core::Format("A burst of vehicle {0} of shell kind {1} is ignored.", PlayerId(), info.int2));
        return;
    }
    SetBurst(true);
    const auto announced = static_cast<GunShellInfo::ShellType>(info.int2);
    // Only the owning copy adopts the announced kind, and the shell info is fetched again only
    // when the kind differs.
    if (IsMine() && primaryShellInfo.type != announced)
        primaryShellInfo = GunShellInfo::GetShellInfoForType(announced);
}

void FlightController::OnStopBurstFire(EventInfo_II& info) {
    // A bot's stop names the bot, as its start does: matched against the owner's actor, as a player's is, it
    // would never end on any copy.
    if (!data || info.int1 != data->playerId || !FromOwner("The end of a burst"))
        return;
    SetBurst(false);
}

void FlightController::OnTankRespawned(EventInfo_I& info) {
    // A player's id is its view's owner; a bot's respawn names the bot, which no view owner matches.
    if (!data || info.int1 != data->playerId)
        return;
    // Clears what the previous life left behind: spin, hull tilt, speed and gun heat. The speed
    // restarts at minSpeed, not at zero.
    if (engine::Rigidbody* body = CachedRigidbody())
        body->SetAngularVelocity(engine::Vector3::zero());
    if (engine::Transform* hull = shipTransform.get())
        hull->SetLocalRotation(engine::Quaternion::identity());
    currentSpeed = minSpeed;
    if (Weapon* gun = GetWeapon(DefaultShellType()))
        gun->InstantReload();
}

// Prefers engineAudio and turns to the collection's source only when that is null. The contains
// test must stay ahead of at(), which needs the key to be present.
void FlightController::SetEngineNoise(float t) {
    const bool hasEngineSound = SoundsCollectionData::Contains(SoundsCD(), {SoundsCollectionEnum::Engine}) &&
                                audioSources.contains(SoundsCollectionEnum::Engine);
    engine::AudioSource* source = engineAudio.get();
    if (source == nullptr && hasEngineSound)
        source = audioSources.at(SoundsCollectionEnum::Engine).source.get();
    if (source == nullptr)
        return;
    source->SetPitch(engine::Mathf::Lerp(minEnginePitch, maxEnginePitch, t));
    source->SetVolume(Settings::SoundVolume() * engine::Mathf::Lerp(minEngineVolume, maxEngineVolume, t));
}

void FlightController::OnQualityLevelChanged(EventInfo_I&) {
    ShellPoolManager::ReloadAllPools();
}

// The sight lies straight ahead of the hull at a fixed distance, whatever the turret or the target
// does.
void FlightController::MoveStaticGunsight() {
    const engine::Transform* own = transform();
    VehicleLinks::showStaticGunSight(own->position() + own->forward() * STATIC_GUNSIGHT_DISTANCE);
}

// Overwrites the acceleration read through Fields. The result is stored, so it must be computed
// again whenever MaxSpeed() changes.
void FlightController::CalcParameters() {
    acceleration = MaxSpeed() / ACCELERATION_RATIO;
}

// The flag makes repeated calls harmless, so no handler is registered twice and OnDestroy may pass
// false in any state. An event added to one branch must be added to the other as well.
void FlightController::Subscribe(bool on) {
    if (on == subscribed)
        return;
    subscribed = on;
    if (on) {
        Dispatcher::Subscribe<EventId::TankRespawned, &FlightController::OnTankRespawned>(this,
                                                                                          EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::StartBurstFire, &FlightController::OnStartBurstFire>(this,
                                                                                            EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::StopBurstFire, &FlightController::OnStopBurstFire>(this,
                                                                                          EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::TankRespawned, &FlightController::OnTankRespawned>(this);
        Dispatcher::Unsubscribe<EventId::StartBurstFire, &FlightController::OnStartBurstFire>(this);
        Dispatcher::Unsubscribe<EventId::StopBurstFire, &FlightController::OnStopBurstFire>(this);
    }
}

// Has a flag of its own, so the quality event can be held or dropped independently of the battle
// events.
void FlightController::SubscribeQuality(bool on) {
    if (on == qualitySubscribed)
        return;
    qualitySubscribed = on;
    if (on)
        Dispatcher::Subscribe<EventId::QualityLevelChanged, &FlightController::OnQualityLevelChanged>(
            this, EVENT_PRIORITY);
    else
        Dispatcher::Unsubscribe<EventId::QualityLevelChanged, &FlightController::OnQualityLevelChanged>(this);
}

// The dispatcher was given this object's pointer, so both sets must be released before the object
// goes; a later event would otherwise call into a destroyed controller.
void FlightController::OnDestroy() {
    Subscribe(false);
    SubscribeQuality(false);
    VehicleController::OnDestroy();
}

// The base class visits its fields first. The strings are the names the visitor sees, separate
// from the C++ identifiers, so renaming a member does not require changing its string. Bookkeeping
// such as the shot point index and the subscription flags is left out.
void FlightController::Fields(engine::FieldVisitor& f) {
    VehicleController::Fields(f);
    f("shipTransform", shipTransform);
    f("minSpeed", minSpeed);
    f("acceleration", acceleration);
    f("checkOutOfMapDelay", checkOutOfMapDelay);
    f("gunHeatPerShot", gunHeatPerShot);
    f("coolingSpeed", coolingSpeed);
    f("stabilizationSpeed", stabilizationSpeed);
    f("accelerometerDeadZone", accelerometerDeadZone);
    f("shotSounds", shotSounds);
    f("minEnginePitch", minEnginePitch);
    f("minEngineVolume", minEngineVolume);
    f("maxEnginePitch", maxEnginePitch);
    f("maxEngineVolume", maxEngineVolume);
    f("ratioEnginePitchXY", ratioEnginePitchXY);
    f("cameraPosition", cameraPosition);
    f("currentSpeed", currentSpeed);
    f("shotPrefab", shotPrefab);
    f("shootEffectPoints", shootEffectPoints);
    f("shotSound", shotSound);
    f("turnBackData", turnBackData);
}
