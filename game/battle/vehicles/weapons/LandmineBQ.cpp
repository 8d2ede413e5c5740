/*
 * Decides who sets off a mine that spares its owner's side, whom the blast hurts and who sees the
 * mine marked. On the owner's client a touching collider goes through CheckForExplode, which
 * latches `exploded`, gathers the victims and hands them to MakeDamage; that sends the damage,
 * shows the blast and removes the mine last. The marking circle takes a separate path on each
 * client: InitTeamColors is tried at instantiation and again when the main tank appears, until it
 * has decided once.
 */
#include "game/battle/vehicles/weapons/LandmineBQ.h"

#include <optional>
#include <string>

#include "engine/base/Debug.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(LandmineBQ, "LandmineBQ");

namespace {

constexpr engine::Color OWN_CIRCLE{0, 0.9F, 0, 1};
constexpr engine::Color FRIENDLY_CIRCLE{0, 0.7F, 1, 1};

// The cast gives null for a null pointer and for a vehicle of another class, so both count as not
// immortal.
bool IsImmortal(const VehicleController* vehicle) {
    const auto* animal = dynamic_cast<const TankControllerBQ*>(vehicle);
    return animal != nullptr && animal->IsImmortal();
}

}  // namespace

void LandmineBQ::OnInstantiate(double timestamp) {
    Landmine::OnInstantiate(timestamp);
    // A mine that is not set up gets neither a circle nor a subscription, so OnDestroy has nothing
    // to undo.
    if (!IsSetUp())
        return;
    InitTeamColors();
    // Serves a mine made before the local vehicle exists, when the call above could decide
    // nothing. If it did decide, the handler returns at once on `isInitTeamColors`.
    Dispatcher::Subscribe<EventId::MainTankAppeared, &LandmineBQ::OnMainTankAppeared>(this, EVENT_PRIORITY);
    subscribed = true;
}

void LandmineBQ::OnDestroy() {
    Landmine::OnDestroy();
    // Guards against unsubscribing a handler that OnInstantiate did not subscribe.
    if (subscribed)
        Dispatcher::Unsubscribe<EventId::MainTankAppeared, &LandmineBQ::OnMainTankAppeared>(this);
    subscribed = false;
}

void LandmineBQ::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    InitTeamColors();
}

void LandmineBQ::InitTeamColors() {
    engine::ParticleSystem* circle = identifiCircle.get();
    const VehicleController* mine = BattleRegistry::MyVehicle().get();
    // Without a local vehicle the flag stays unset, so the event can try again later.
    if (isInitTeamColors || mine == nullptr || circle == nullptr)
        return;
    engine::GameObject* shown = circle->gameObject();
    // Hidden first, so a mine for which no colour is chosen below stays unmarked.
    shown->SetActive(false);
    const VehicleController* layer = owner.get();
    std::optional<engine::Color> color;
    // While the layer's vehicle is there, its relation to the local player decides alone. The
    // mine's `teamId` is consulted when that vehicle is gone, and then neither team -1 nor a
    // deathmatch gives a friend.
    if (layer != nullptr) {
        if (layer->IsMain())
            color = OWN_CIRCLE;
        else if (layer->IsMainsFriend())
            color = FRIENDLY_CIRCLE;
    } else if (teamId != -1 && mine->data && teamId == mine->data->teamId &&
               GameData::Mode() != GameData::GameMode::Deathmatch) {
        color = FRIENDLY_CIRCLE;
    }
    if (color) {
        circle->SetStartColor(*color);
        shown->SetActive(true);
    }
    // Set even when no colour was chosen: an enemy's mine is decided too and is not looked at
    // again.
    isInitTeamColors = true;
}

bool LandmineBQ::ExcludeVehicle(const VehicleController* vehicle) const {
    const VehicleController* layer = owner.get();
    // The validity check comes first, so the comparisons after it are made for valid vehicles
    // alone.
    return VehicleController::IsInvalid(vehicle) || VehicleController::AreFriends(layer, vehicle) ||
           vehicle == layer;
}

std::vector<VehicleController*> LandmineBQ::CollectVictims(const VehicleController* touching) const {
    std::vector<VehicleController*> victims;
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return victims;
    const engine::Vector3 position = transform()->position();
    const float radius = consumableInfo->radius;
    for (const auto& [id, ref] : *vehicles) {
        VehicleController* vehicle = ref.get();
        // Being spared outranks touching: an immune vehicle that set the mine off is still left
        // out of its victims.
        if (ExcludeVehicle(vehicle) || IsImmortal(vehicle))
            continue;
        // Squares are compared, which needs no root. With a radius of 6, a centre 5.5 off gives
        // 30.25 < 36 and is hit, while one exactly 6 off gives 36 < 36 and is not.
        if (vehicle == touching ||
            (vehicle->transform()->position() - position).sqrMagnitude() < radius * radius)
            victims.push_back(vehicle);
    }
    return victims;
}

void LandmineBQ::CheckForExplode(engine::Collider* collider) {
    if (!IsSetUp() || !IsOwnedHere() || !activated || exploded || collider == nullptr)
        return;
    const VehicleController* touching = collider->GetComponentInParent<VehicleController>();
    // Ground, props and the layer's side end here with the mine still armed. Immunity is not asked
    // about, so an immune enemy sets it off and the victims may be none.
    if (touching == nullptr || ExcludeVehicle(touching))
        return;
    // The trigger's other touches of the same step arrive after it was switched off.
    exploded = true;
    if (engine::SphereCollider* sphere = sphereCollider.get())
        sphere->SetEnabled(false);
    MakeDamage(CollectVictims(touching));
}

void LandmineBQ::MakeDamage(const std::vector<VehicleController*>& vehicles) {
    std::string victimsText;
    for (const VehicleController* victim : vehicles) {
        const std::int32_t power = CalcPower(victim);
        // The layer is named by the id kept from instantiation, which does not need its vehicle to
        // be there still.
        EventInfo_U taken(engine::rooms::Array{victim->PlayerId(), power, instantiationData->OwnerId,
                                               static_cast<std::int32_t>(GunShellInfo::ShellType::Landmine),
                                               std::int32_t{1},
                                               BattleValues::FromVector3(engine::Vector3())});
        Dispatcher::Send<EventId::TankTakesDamage>(taken, Dispatcher::EventTargetType::ToAll);
        victimsText += core::Format("{0}player {1} takes {2}", victimsText.empty() ? "" : ", ",
                                    victim->PlayerId(), power);
    }
    PlayEffects();
    engine::Debug::Log(core::Format("[LandmineBQ] Blast of mine {0} of player {1}, radius {2:F1} m: {3}.",
                                    ViewId(), instantiationData->OwnerId, consumableInfo->radius,
                                    victimsText.empty() ? "no victims" : victimsText));
    // Comes last, because the effects and the log above still read the mine's position and data.
    AnnounceAndRemove();
}

void LandmineBQ::PlayEffects() {
    const engine::Vector3 position = transform()->position();
    const engine::GameObject* effect =
        EffectPoolDispatcher::GetFromPool(explosionEffect.get(), position, engine::Quaternion::identity());
    const engine::Transform* camera = VehicleLinks::battleCamera();
    const SoundsCollectionData* sounds = soundsCD.get();
    // The blast is already fetched from the pool by now; a missing camera or sound collection
    // costs the sound alone.
    if (effect == nullptr || camera == nullptr || sounds == nullptr)
        return;
    SoundEventsKit kit = sounds->Kit(SoundsCollectionEnum::Explosion);
    // The distance from the camera to the blast picks the sounds, and nothing is played when none
    // fit it.
    if (kit.Where((camera->position() - position).magnitude()).IsNotEmpty())
        AudioDispatcher::Player3d(position).Play(kit, 0);
}

void LandmineBQ::Fields(engine::FieldVisitor& f) {
    Landmine::Fields(f);
    f("soundsCD", soundsCD);
    f("identifiCircle", identifiCircle);
}
