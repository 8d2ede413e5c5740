/*
 * Shows the other vehicles as dots on a disc around the own one and, for one title, turns and
 * shifts a map picture beneath them. RadarController owns the dots by player id, creating and
 * removing them on battle events, while each RadarPoint positions itself in Update. The points
 * read the rim and the scale from State, which the controller's Awake must fill before the first
 * point wakes. One controller at a time holds the instance slot; a second one switches itself off
 * and stays out of all this.
 */
#include "game/hud/markers/RadarController.h"

#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/GameData.h"
#include "game/hud/HudPeers.h"
#include "game/hud/markers/MarkMap.h"
#include "game/net/bundles/AssetBundleManager.h"

ENGINE_REGISTER_COMPONENT(RadarPoint, "RadarPoint");
ENGINE_REGISTER_COMPONENT(RadarController, "RadarController");

// The ratio is radar units per world unit, and the distance is the rim's radius. RadarPoint reads
// both through static accessors, without a reference to its radar.
struct RadarController::State {
    float displayRatio = 1;
    float maxPointDistance = 0;
};

namespace {

constexpr core::InstanceSlot<RadarController> instance{};

constexpr int EVENT_PRIORITY = 3;
constexpr const char* MAIN_TEXTURE = "_MainTex";
// Texture scale in x and y, offset in z and w.
constexpr const char* MAIN_TEXTURE_ST = "_MainTex_ST";
constexpr engine::Color FRIEND{0, 1, 0, 1};
constexpr engine::Color ENEMY{1, 0, 0, 1};

RadarController::State& Live() {
    return engine::Live<RadarController::State>();
}

using hud::ShipOf;

// On these titles Redraw holds a distant vehicle's dot at the rim; on the others the dot
// disappears there.
bool FlyingTitle() {
    return GameData::IsGame(Game::SkyLancer) || GameData::IsGame(Game::HoverLance) ||
           GameData::IsGame(Game::CloudDuelist) || GameData::IsGame(Game::RotorQuarrel);
}

float HalfWidth(const engine::ui::Sprite* sprite) {
    return sprite ? sprite->Size().x / 2 : 0;
}

void ScaleTo(engine::ui::Sprite* sprite, engine::Vector3 scale) {
    if (sprite)
        sprite->transform()->SetLocalScale(scale);
}

}  // namespace

// A factor of 1 leaves the main enemy's dot at its regular size on this title.
float RadarPoint::MainEnemyScaleMultiplier() {
    return GameData::IsGame(Game::DeepReign) ? 1.0F : 1.5F;
}

void RadarPoint::Awake() {
    // Takes a quarter of the dot's full width off the rim. With a rim of 50 and a dot 20 wide, the
    // reach is 50 - 0.5 * 10 = 45 and its square 2025. It is worked out once, so the radar must
    // have set its rim by now.
    const float reach = RadarController::MaxPointDistance() - 0.5F * HalfWidth(mainPoint.get());
    sqrMaxPointDistance = reach * reach;
    if (engine::ui::Sprite* dot = mainPoint.get())
        regularScale = dot->transform()->localScale();
    if (engine::GameObject* bubble = chatMessageWrapper.get())
        bubble->SetActive(false);
    Dispatcher::Subscribe<EventId::MainTankAppeared, &RadarPoint::OnMainTankExists>(this, EVENT_PRIORITY);
}

void RadarPoint::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &RadarPoint::OnMainTankExists>(this);
}

VehicleController* RadarPoint::Target() const {
    return target.get();
}

// Null switches the point off but leaves the former target in place.
void RadarPoint::SetTarget(VehicleController* vehicle) {
    if (vehicle == nullptr) {
        engine::Debug::Log("<color=\"red\">NULL as target disables Radar point</color>");
        gameObject()->SetActive(false);
        return;
    }
    target = vehicle;
    Colour();
    // Draws straight away instead of waiting for the next Update, so a new dot does not first
    // appear in the disc's centre.
    if (BattleController::MyVehicle() != nullptr)
        Redraw();
}

void RadarPoint::Colour() {
    const VehicleController* vehicle = target.get();
    if (engine::ui::Sprite* dot = mainPoint.get(); dot && vehicle)
        dot->SetColor(vehicle->IsMainsFriend() ? FRIEND : ENEMY);
}

// Friend or enemy is judged relative to the own vehicle, so a dot coloured before that vehicle
// appeared has to be coloured again.
void RadarPoint::OnMainTankExists(EventInfo_SimpleEvent&) {
    Colour();
}

void RadarPoint::Update() {
    if (target && BattleController::MyVehicle() != nullptr)
        Redraw();
    engine::GameObject* bubble = chatMessageWrapper.get();
    // The bubble has no timer of its own; it goes as soon as the message is missing or no longer
    // live.
    if (bubble && bubble->activeSelf() && !(chatMessageData && chatMessageData->IsLive()))
        bubble->SetActive(false);
}

void RadarPoint::Redraw() {
    const VehicleController* mine = BattleController::MyVehicle();
    const VehicleController* vehicle = target.get();
    if (mine == nullptr || vehicle == nullptr)
        return;
    const engine::Vector3 p = mine->transform()->InverseTransformPoint(vehicle->transform()->position());
    const float ratio = RadarController::DisplayRatio();
    // Forward (z) becomes up on the disc and height is dropped. At a ratio of 0.1 a vehicle at
    // {30, 12, 40} in the own frame lands at {3, 4}.
    engine::Vector3 at{p.x * ratio, p.z * ratio, 0};
    engine::ui::Sprite* dot = mainPoint.get();
    if (FlyingTitle()) {
        // Shortens the offset but keeps its direction: with a reach of 45, {60, 80} becomes {27,
        // 36}.
        if (at.sqrMagnitude() > sqrMaxPointDistance)
            at = at.normalized() * std::sqrt(sqrMaxPointDistance);
        if (dot && !dot->gameObject()->activeSelf())
            dot->gameObject()->SetActive(true);
    } else if (dot) {
        // Only the dot's own object is switched. This point stays active, so Update goes on
        // measuring and can bring the dot back.
        const bool inside = at.sqrMagnitude() <= sqrMaxPointDistance;
        if (dot->gameObject()->activeSelf() != inside)
            dot->gameObject()->SetActive(inside);
    }
    transform()->SetLocalPosition(at);
}

// Starts from the regular scale, not the current one, so repeated calls do not add up. Depth is
// kept as it is. The additional sprites receive the dot's scale rather than a multiple of their
// own.
void RadarPoint::SetIsMain(bool value) {
    isMain = value;
    engine::ui::Sprite* dot = mainPoint.get();
    engine::Vector3 scale = regularScale;
    if (value) {
        const float z = dot ? dot->transform()->localScale().z : regularScale.z;
        scale = {regularScale.x * MainEnemyScaleMultiplier(), regularScale.y * MainEnemyScaleMultiplier(), z};
    }
    ScaleTo(dot, scale);
    for (const engine::Ref<engine::ui::Sprite>& sprite : additionalSpritesToScale)
        ScaleTo(sprite.get(), scale);
}

void RadarPoint::SetupChatMessage(const BattleChatPanelItemData& data) {
    if (!target)
        return;
    // A newer message replaces the one showing, and Update then follows the newer one's lifetime.
    chatMessageData = data;
    if (engine::GameObject* bubble = chatMessageWrapper.get())
        bubble->SetActive(true);
}

void RadarPoint::Fields(engine::FieldVisitor& f) {
    f("mainPoint", mainPoint);
    f("additionalSpritesToScale", additionalSpritesToScale);
    f("chatMessageWrapper", chatMessageWrapper);
}

RadarController::RadarController() = default;
RadarController::~RadarController() = default;

RadarController* RadarController::Instance() {
    return instance;
}

float RadarController::DisplayRatio() {
    return Live().displayRatio;
}

float RadarController::MaxPointDistance() {
    return Live().maxPointDistance;
}

float RadarController::MaxVisibleDistance() {
    const RadarController* radar = instance;
    return radar ? radar->maxVisibleDistance : 0;
}

bool RadarController::IsWithMinimap() {
    return GameData::IsGame(Game::DeepReign);
}

RadarPoint* RadarController::GetItem(int playerId) const {
    return hud::FindMark(radarPoints, playerId);
}

void RadarController::Awake() {
    // A radar refused here keeps `live` false, which makes Start, Update and OnDestroy do nothing
    // for it.
    if (!instance.Take(this, core::SecondInstance::Deactivates,
                       "There is more than one RadarController on the scene. Disabling."))
        return;
    live = true;
    // A disc 220 wide with an offset of 10 gives a rim of 100; at a visible distance of 400 the
    // ratio is 0.25. A visible distance of zero gives a ratio of zero instead of a division by it.
    // Subscribing comes last, since the points made by the handlers read these values as they
    // wake.
    Live().maxPointDistance = HalfWidth(sprRadarScreen.get()) - sizeOffset;
    Live().displayRatio = maxVisibleDistance != 0 ? Live().maxPointDistance / maxVisibleDistance : 0;
    Subscribe(true);
}

void RadarController::OnDestroy() {
    if (!live)
        return;
    Subscribe(false);
    instance.Release(this);
    // The map object may outlive this radar, but the material is owned here and goes with it, so
    // the renderer must let go of it first.
    if (engine::GameObject* map = minimapObject.get())
        if (auto* renderer = map->GetComponent<engine::MeshRenderer>(); renderer && minimapMaterial)
            renderer->SetMaterial(nullptr);
}

void RadarController::Subscribe(bool on) {
    if (on) {
        Dispatcher::Subscribe<EventId::TankJoinedBattle, &RadarController::OnTankConnected>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankLeftTheGame, &RadarController::OnTankLeftTheGame>(this,
                                                                                            EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankAvailabilityChanged, &RadarController::OnTankAvailabilityChanged>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::SecondaryWeaponUsed, &RadarController::OnSecondaryWeaponUsed>(
            this, EVENT_PRIORITY);
        const engine::GameObject* prefab = radarPointPrefab.get();
        const RadarPoint* point = prefab ? prefab->GetComponent<RadarPoint>() : nullptr;
        // Remembered so that the unsubscribing below matches what was done here, even if the
        // template has changed or gone by then.
        chatSubscribed = point && point->chatMessageWrapper;
        if (chatSubscribed)
            Dispatcher::Subscribe<EventId::BattleChatCommand, &RadarController::OnBattleChatCommand>(
                this, EVENT_PRIORITY);
        return;
    }
    Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &RadarController::OnTankConnected>(this);
    Dispatcher::Unsubscribe<EventId::TankLeftTheGame, &RadarController::OnTankLeftTheGame>(this);
    Dispatcher::Unsubscribe<EventId::TankAvailabilityChanged, &RadarController::OnTankAvailabilityChanged>(this);
    Dispatcher::Unsubscribe<EventId::SecondaryWeaponUsed, &RadarController::OnSecondaryWeaponUsed>(this);
    if (chatSubscribed)
        Dispatcher::Unsubscribe<EventId::BattleChatCommand, &RadarController::OnBattleChatCommand>(this);
}

void RadarController::Start() {
    if (live && IsWithMinimap())
        SetupMinimap();
}

void RadarController::SetupMinimap() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // Without an active scene just the prefix is asked for.
    const std::string assetName = std::string(Minimap::ASSET_PREFIX) + (scene ? scene->name() : std::string());
    // A material of this radar's own, because Update rewrites its texture offset all the time. The
    // renderer gets only a plain pointer to it.
    minimapMaterial = std::make_unique<engine::Material>(shader);
    engine::GameObject* map = minimapObject.get();
    if (auto* renderer = map ? map->GetComponent<engine::MeshRenderer>() : nullptr)
        renderer->SetMaterial(minimapMaterial.get());
    // Owned by this radar: a radar gone before the picture arrives takes the continuation with it.
    AssetBundles::AssetBundleManager::LoadGameAssetAsync<engine::Texture2D>(
        Minimap::BUNDLE, assetName, this, [this](engine::Texture2D* texture) {
            // If loading fails the map object is not switched on, so a map that starts inactive
            // stays hidden.
            if (texture == nullptr || !minimapMaterial)
                return;
            minimapMaterial->SetTexture(MAIN_TEXTURE, texture);
            // The zero offset is a starting value; Update replaces it once there is an own
            // vehicle.
            minimapMaterial->SetVector(MAIN_TEXTURE_ST, {tilingMinimap.x, tilingMinimap.y, 0, 0});
            if (engine::GameObject* object = minimapObject.get())
                object->SetActive(true);
            if (isNeedToChangeRenderQueue)
                minimapMaterial->SetRenderQueue(neededRenderQueue);
        });
}

void RadarController::Update() {
    const VehicleController* mine = BattleController::MyVehicle();
    if (!live || !IsWithMinimap() || mine == nullptr)
        return;
    const engine::Transform* t = mine->transform();
    // The turret's yaw, relative to the hull, becomes a roll in the radar's plane. Without a
    // turret the sector points straight up.
    if (engine::Transform* sector = radarSector.get()) {
        const engine::Transform* turret = mine->Turret();
        const engine::Vector3 angles = sector->localEulerAngles();
        sector->SetLocalEulerAngles({angles.x, angles.y, turret ? turret->localEulerAngles().y : 0});
    }
    const engine::Vector3 position = t->position();
    // The position as a fraction of the map's size, with world z on the picture's vertical axis.
    // An axis of size zero gives 0.
    const engine::Vector2 o{sizeMinimap.x != 0 ? position.x / sizeMinimap.x : 0,
                            sizeMinimap.y != 0 ? position.z / sizeMinimap.y : 0};
    if (minimapMaterial) {
        // Centres the visible window on the vehicle. With a tiling of 0.4 the window starts at 0.3
        // when the vehicle is at the origin; at x = 100 on a map 1000 wide it starts at 0.4 and
        // ends at 0.8, centred on 0.6.
        const engine::Vector2 offset = (engine::Vector2{1, 1} - tilingMinimap) / 2 + o;
        minimapMaterial->SetVector(MAIN_TEXTURE_ST, {tilingMinimap.x, tilingMinimap.y, offset.x, offset.y});
    }
    if (engine::GameObject* map = minimapObject.get()) {
        const engine::Vector3 angles = map->transform()->localEulerAngles();
        // The map turns with the vehicle's heading, to match dots that are placed in the vehicle's
        // own frame.
        map->transform()->SetLocalEulerAngles({angles.x, t->eulerAngles().y, angles.z});
    }
}

void RadarController::OnTankConnected(EventInfo_I& info) {
    VehicleController* vehicle = ShipOf(info.int1);
    const engine::GameObject* prefab = radarPointPrefab.get();
    // The own vehicle gets no dot, and a repeated join does not create a second one. Team mates
    // are let in and told apart by colour.
    if (vehicle == nullptr || vehicle->IsMain() || prefab == nullptr || radarPoints.contains(info.int1))
        return;
    engine::ui::Sprite* disc = sprRadarScreen.get();
    // Hung under the disc, so a point's local position counts from the disc's origin. Without a
    // disc the radar itself serves as parent.
    engine::GameObject* copy = engine::Instantiate(prefab, disc ? disc->transform() : transform());
    copy->transform()->SetLocalPosition(engine::Vector3::zero());
    copy->SetActive(true);
    RadarPoint* point = copy->GetComponent<RadarPoint>();
    if (point == nullptr)
        return;
    point->SetTarget(vehicle);
    radarPoints[info.int1] = point;
}

void RadarController::OnTankLeftTheGame(EventInfo_I& info) {
    const auto found = radarPoints.find(info.int1);
    if (found == radarPoints.end())
        return;
    // The point may be gone already; its entry is erased in either case, so the id can join again.
    if (RadarPoint* point = found->second.get())
        engine::Object::Destroy(point->gameObject());
    radarPoints.erase(found);
}

void RadarController::OnTankAvailabilityChanged(EventInfo_II& info) {
    // Goes by the event's second number, where 1 means available, and switches the whole point.
    // While it is off, PingChatMark passes it over.
    if (RadarPoint* point = GetItem(info.int1))
        point->gameObject()->SetActive(info.int2 == 1);
}

void RadarController::OnSecondaryWeaponUsed(EventInfo_IIIV& info) {
    hud::ChooseMainMark(radarPoints, info.int1, info.int3);
}

void RadarController::OnBattleChatCommand(EventInfo_U& info) {
    const std::optional<hud::ChatCommand> command = hud::ReadChatCommand(info);
    if (!command)
        return;
    // Kept for any command that could be read, even if its sender has no visible point to carry
    // the ping.
    chatMessagePlayerId = command->senderId;
    chatMessageId = command->commandId;
    hud::PingChatMark(radarPoints, *command);
}

// The rim and the ratio are absent because Awake derives them from these values, which must
// therefore be in place before it runs.
void RadarController::Fields(engine::FieldVisitor& f) {
    f("sprRadarScreen", sprRadarScreen);
    f("radarPointPrefab", radarPointPrefab);
    f("maxVisibleDistance", maxVisibleDistance);
    f("sizeOffset", sizeOffset);
    f("minimapObject", minimapObject);
    f("tilingMinimap", tilingMinimap);
    f("sizeMinimap", sizeMinimap);
    f("radarSector", radarSector);
    f("shader", shader);
    f("isNeedToChangeRenderQueue", isNeedToChangeRenderQueue);
    f("neededRenderQueue", neededRenderQueue);
}
