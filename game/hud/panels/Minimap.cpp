/*
 * Keeps a mark on the minimap for the vehicles in battle and moves each one to its vehicle's place
 * every frame. Battle events reach the minimap through the dispatcher and show, hide or remove
 * marks, which are kept by player id. Start finds the two corner objects of the map scene and
 * derives the scale from them; both go into a shared state that the marks read through static
 * accessors, so a mark cannot be placed until the corners are known. The minimap also shows the
 * team scores, passes chat commands on to the marks and loads the map's picture by the name of the
 * active scene.
 */
#include "game/hud/panels/Minimap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFromTexture.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/battle/stats/ScoreCounter.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/DT.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/hud/HudPeers.h"
#include "game/hud/markers/MarkMap.h"
#include "game/net/bundles/AssetBundleManager.h"

ENGINE_REGISTER_COMPONENT(MinimapTankIcon, "MinimapTankIcon");
ENGINE_REGISTER_COMPONENT(MinimapCornerHighlight, "MinimapCornerHighlight");
ENGINE_REGISTER_COMPONENT(Minimap, "Minimap");

// Shared by the minimap, which fills it in Start, and by the marks, which read it each frame. The
// factors turn world distances into distances on the map picture and stay at 1 until Start has
// measured both.
struct Minimap::State {
    float scaleKoefX = 1;
    float scaleKoefY = 1;
    // Weak: the corners belong to the map scene, which goes before the next battle's minimap looks.
    engine::Ref<engine::Transform> realMapCornerBL;
    // Its world position is the point distances are measured from, and its local x and z are taken
    // as the map's width and depth.
    engine::Ref<engine::Transform> realMapCornerTR;
};

namespace {

constexpr core::InstanceSlot<Minimap> instance{};

constexpr int EVENT_PRIORITY = 3;
constexpr float RAD_TO_DEG = 57.29578F;
constexpr const char* SPRITE_ME = "minimap_me";
constexpr const char* SPRITE_FRIEND = "minimap_friend";
constexpr const char* SPRITE_ENEMY = "minimap_enemy";

Minimap::State& Live() {
    return engine::Live<Minimap::State>();
}

using hud::ShipOf;

// Falls back to the id as text when there are no statistics, no entry or an empty entry, so a log
// line can be written for a player that is hardly known yet.
std::string PlayerName(int playerId) {
    if (const BattleController::GameStatRegistry* stats = BattleController::GameStat()) {
        const auto found = stats->find(playerId);
        if (found != stats->end() && found->second)
            return found->second->playerName;
    }
    return std::to_string(playerId);
}

// Lets callers pass scene references that may be unset, such as a radar or a chat wrapper.
void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}

}  // namespace

// Runs for a new mark and again whenever an existing one is shown, so the vehicle, the name and
// the looks are all taken afresh.
void MinimapTankIcon::Setup(int playerId) {
    // Closes a ping left over from before the mark was hidden.
    SetActive(chatMessageWrapper.get(), false);
    player = ShipOf(playerId);
    VehicleController* ship = player.get();
    // The reference has already been overwritten, so a mark whose vehicle is not found holds none,
    // and Update leaves it alone.
    if (ship == nullptr)
        return;
    const bool mine = ship->IsMain();
    SetActive(radar.get(), mine);
    gameObject()->SetName(ship->data ? ship->data->playerName : std::to_string(playerId));
    // At the vehicle's place from the start: until its first frame the mark stands off the map.
    Update();
    engine::ui::Sprite* mark = image.get();
    if (mark == nullptr)
        return;
    // The own mark has a sorting order of its own, so it can be kept apart from others that
    // overlap it.
    mark->SetSortingOrder(mine ? myIconOrder : otherPlayerIconOrder);
    // These games colour one shared picture; the others swap the picture by name and leave the
    // colour as it is. In both, the own vehicle is tested first and so never gets the friend's
    // look.
    if (GameData::IsGame(Game::SkyLancer) || GameData::IsGame(Game::OrbitLynx) ||
        GameData::IsGame(Game::CloudDuelist)) {
        mark->SetColor(mine ? meColor : ship->IsMainsFriend() ? friendColor : enemyColor);
        return;
    }
    mark->SetSprite(mine ? SPRITE_ME : ship->IsMainsFriend() ? SPRITE_FRIEND : SPRITE_ENEMY);
}

VehicleController* MinimapTankIcon::Player() const {
    return player.get();
}

// Opens the ping and keeps its record; Update closes the ping once the record is no longer live.
// Without a vehicle the record is dropped.
void MinimapTankIcon::SetupChatMessage(const BattleChatPanelItemData& record) {
    if (!player)
        return;
    chatMessageData = record;
    SetActive(chatMessageWrapper.get(), true);
}

void MinimapTankIcon::Update() {
    VehicleController* ship = player.get();
    engine::Transform* cornerTR = Minimap::RealMapCornerTR();
    // Without a vehicle, a corner or the player's own vehicle the mark keeps its last place, and
    // nothing below runs.
    if (ship == nullptr || cornerTR == nullptr || BattleController::MyVehicle() == nullptr)
        return;
    const engine::Vector3 tr = cornerTR->position();
    // Used as the map's extent. MapPoint clamps between zero and these sizes and needs them not
    // negative, hence the absolute values in the call.
    const engine::Vector3 size = cornerTR->localPosition();
    const engine::Vector2 at = Minimap::MapPoint(tr, ship->transform()->position(),
                                                 {std::abs(size.x), std::abs(size.z)}, Minimap::ScaleKoefX(),
                                                 Minimap::ScaleKoefY());
    pxCoordsX = at.x;
    pxCoordsY = at.y;
    engine::ui::Sprite* mark = image.get();
    // The depth is carried over, so that moving the mark does not change how it is layered. The
    // cone takes the same depth, or zero if there is no mark sprite.
    const float z = mark ? mark->transform()->localPosition().z : 0;
    if (mark)
        mark->transform()->SetLocalPosition({pxCoordsX, pxCoordsY, z});
    if (engine::GameObject* cone = radar.get())
        cone->transform()->SetLocalPosition({pxCoordsX, pxCoordsY, z});
    engine::Transform* cornerBL = Minimap::RealMapCornerBL();
    // Only the own mark turns; the others show a place without a heading.
    if (ship->IsMain() && cornerBL != nullptr) {
        if (engine::Transform* body = ship->Body()) {
            // The direction is taken into the corner's own axes, so the heading stays right
            // relative to the map even if the map is turned in the world.
            targetlocalForward = cornerBL->InverseTransformDirection(body->forward());
            if (mark)
                mark->transform()->SetLocalEulerAngles({0, 0, Minimap::HeadingDegrees(targetlocalForward)});
        }
        if (engine::Transform* turret = ship->Turret(); turret && radar) {
            const engine::Vector3 g = cornerBL->InverseTransformDirection(turret->forward());
            // The cone follows the turret and not the hull, with 45 degrees added to the heading:
            // a turret facing along the corner's z axis has a heading of 90, and the cone is set
            // to 135.
            radar->transform()->SetLocalEulerAngles({0, 0, Minimap::HeadingDegrees(g) + 45});
        }
    }
    engine::GameObject* ping = chatMessageWrapper.get();
    // A ping without a record is closed as well, just like one whose record has run out.
    if (ping && ping->activeSelf() && !(chatMessageData && chatMessageData->IsLive()))
        ping->SetActive(false);
}

void MinimapTankIcon::Fields(engine::FieldVisitor& f) {
    // The strings are the keys under which a visitor finds the fields. They do not follow a
    // renamed member, and a changed string no longer matches data stored under the old one.
    f("image", image);
    f("radar", radar);
    f("enemyColor", enemyColor);
    f("friendColor", friendColor);
    f("meColor", meColor);
    f("myIconOrder", myIconOrder);
    f("otherPlayerIconOrder", otherPlayerIconOrder);
    f("chatMessageWrapper", chatMessageWrapper);
}

void MinimapCornerHighlight::Fields(engine::FieldVisitor& f) {
    f("drawRaysOnSelected", drawRaysOnSelected);
    f("selectedColor", selectedColor);
    f("normalColor", normalColor);
    f("xRayColor", xRayColor);
    f("yRayColor", yRayColor);
    f("zRayColor", zRayColor);
    f("revertRays", revertRays);
    f("size", size);
    f("drawSphereNotCube", drawSphereNotCube);
}

Minimap* Minimap::Instance() {
    return instance;
}

float Minimap::ScaleKoefX() {
    return Live().scaleKoefX;
}

float Minimap::ScaleKoefY() {
    return Live().scaleKoefY;
}

// Null until the corners are found and again once the map scene has gone, so callers have to test
// it every time.
engine::Transform* Minimap::RealMapCornerBL() {
    return Live().realMapCornerBL.get();
}

engine::Transform* Minimap::RealMapCornerTR() {
    return Live().realMapCornerTR.get();
}

// Gives the place as an offset from the picture's upper right corner, so both parts are zero or
// negative. With that corner at (400, 0, 300), a map of 400 by 300, scales of 0.5 and a ship at
// (300, 0, 150), the distances are 100 and 150 and the result is (-50, -75). A ship at x = 450
// would give -50, which is clamped to 0, the right edge.
engine::Vector2 Minimap::MapPoint(engine::Vector3 cornerTR, engine::Vector3 position, engine::Vector2 mapSize,
                                  float scaleX, float scaleY) {
    // A ship past an edge stays on that edge: taking the distance as it stands would mirror it inside.
    const float west = std::clamp(cornerTR.x - position.x, 0.0F, mapSize.x);
    const float south = std::clamp(cornerTR.z - position.z, 0.0F, mapSize.y);
    return {-west * scaleX, -south * scaleY};
}

// Measures from the x axis towards z: (1, 0, 0) gives 0, (0, 0, 1) gives 90 and (0, 0, -1) gives
// -90. Height is ignored and the vector's length does not matter.
float Minimap::HeadingDegrees(engine::Vector3 direction) {
    return std::atan2(direction.z, direction.x) * RAD_TO_DEG;
}

MinimapTankIcon* Minimap::GetItem(int playerId) const {
    return hud::FindMark(items, playerId);
}

void Minimap::ShowIcon(int playerId) {
    // A vehicle has to be registered before it can get a mark. An id without one is logged and
    // leaves the marks as they were.
    if (ShipOf(playerId) == nullptr) {
        DT::Log("CreateIcon. Player {0} was not found in BattleController.allVehicles!", PlayerName(playerId));
        return;
    }
    MinimapTankIcon* icon = GetItem(playerId);
    if (icon != nullptr) {
        // A mark hidden by a kill is still in the list and is turned back on instead of being
        // copied again.
        icon->gameObject()->SetActive(true);
    } else {
        const engine::GameObject* prefab = itemPrefab.get();
        if (prefab == nullptr)
            return;
        engine::GameObject* copy = engine::Instantiate(prefab, itemsParent.get());
        copy->transform()->SetLocalPosition(engine::Vector3::zero());
        copy->SetActive(true);
        icon = copy->GetComponent<MinimapTankIcon>();
        if (icon == nullptr)
            return;
        // Recorded by id, so that later events for this player find this mark and do not create a
        // second one.
        items[playerId] = icon;
    }
    // Both paths end here, because a mark shown again may be out of date as well.
    icon->Setup(playerId);
}

// Either switches the mark off and keeps it for a respawn, or destroys it and forgets the id, so
// that a player who joins again gets a new copy. An id without a mark is ignored.
void Minimap::HideIcon(int playerId, bool removeItem) {
    MinimapTankIcon* icon = GetItem(playerId);
    if (icon == nullptr)
        return;
    if (!removeItem) {
        icon->gameObject()->SetActive(false);
        return;
    }
    engine::Object::Destroy(icon->gameObject());
    items.erase(playerId);
}

void Minimap::Awake() {
    // Subscribing here and not in Start means that vehicle events can already arrive before the
    // corners are found; marks made that early are placed by a later Update.
    Subscribe(true);
    instance.Take(this);
}

void Minimap::OnDestroy() {
    Subscribe(false);
    instance.Release(this);
}

// Subscribes or unsubscribes the handlers as one set. Two of them depend on what the scene
// provides, and the flags remember which were really added. A new event has to be entered in both
// halves.
void Minimap::Subscribe(bool on) {
    if (on) {
        Dispatcher::Subscribe<EventId::TankJoinedBattle, &Minimap::OnTankJoinedBattle>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankRespawned, &Minimap::OnTankRespawned>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankKilled, &Minimap::OnTankKilled>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankLeftTheGame, &Minimap::OnTankLeftTheGame>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::PlayerKickout, &Minimap::OnPlayerKickout>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::MainTankAppeared, &Minimap::OnMainTankAppeared>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility, &Minimap::OnStatTableChangeVisibility>(
            this, EVENT_PRIORITY);
        // Score events are wanted only if both labels exist. The answer is stored, because a label
        // may already be gone when the minimap is destroyed and asking again could then skip the
        // removal.
        scoresSubscribed = ourTeamCount && enemyTeamCount;
        if (scoresSubscribed)
            Dispatcher::Subscribe<EventId::TeamScoreChanged, &Minimap::OnTeamScoreChanged>(this, EVENT_PRIORITY);
        const engine::GameObject* prefab = itemPrefab.get();
        const MinimapTankIcon* icon = prefab ? prefab->GetComponent<MinimapTankIcon>() : nullptr;
        // Decided from the prefab, as no mark exists yet: without a chat wrapper on it, its copies
        // would have nothing to show for a command.
        chatSubscribed = icon && icon->chatMessageWrapper;
        if (chatSubscribed)
            Dispatcher::Subscribe<EventId::BattleChatCommand, &Minimap::OnBattleChatCommand>(this,
                                                                                           EVENT_PRIORITY);
        return;
    }
    Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &Minimap::OnTankJoinedBattle>(this);
    Dispatcher::Unsubscribe<EventId::TankRespawned, &Minimap::OnTankRespawned>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &Minimap::OnTankKilled>(this);
    Dispatcher::Unsubscribe<EventId::TankLeftTheGame, &Minimap::OnTankLeftTheGame>(this);
    Dispatcher::Unsubscribe<EventId::PlayerKickout, &Minimap::OnPlayerKickout>(this);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Minimap::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility, &Minimap::OnStatTableChangeVisibility>(this);
    if (scoresSubscribed)
        Dispatcher::Unsubscribe<EventId::TeamScoreChanged, &Minimap::OnTeamScoreChanged>(this);
    if (chatSubscribed)
        Dispatcher::Unsubscribe<EventId::BattleChatCommand, &Minimap::OnBattleChatCommand>(this);
}

void Minimap::Start() {
    // Fills in the current scores at once, since the event reports only later changes.
    ShowScores();
    const BattleController* battle = BattleController::Instance();
    // A running battle's own mode takes precedence over the general setting.
    const GameData::GameMode mode = battle ? battle->BattleMode() : GameData::Mode();
    if (mode == GameData::GameMode::Deathmatch)
        SetActive(battleCountGO.get(), false);
    // Without both corners no place can be computed, so the minimap turns itself off before the
    // scale and the picture are dealt with.
    if (!FindCorners()) {
        DT::Log("Cant find corner objects for minimap. Disabling it...");
        gameObject()->SetActive(false);
        return;
    }
    engine::Transform* cornerTR = Live().realMapCornerTR.get();
    const engine::Vector3 far = cornerTR->localPosition();
    if (const engine::ui::SlicedSprite* map = sprMap.get()) {
        // Scale is picture size over map size: 200 by 150 for a far corner at x = 400 and z = 300
        // gives 0.5 on both axes. A ship in the opposite corner then lands at (-200, -150),
        // exactly the far corner of the picture.
        const engine::Vector2 dimensions = map->dimensions();
        // A corner level with its parent on one axis would mean a division by zero, so that axis
        // keeps the factor it had.
        if (far.x != 0)
            Live().scaleKoefX = std::abs(dimensions.x / far.x);
        if (far.z != 0)
            Live().scaleKoefY = std::abs(dimensions.y / far.z);
    }
    LoadMapPicture();
}

bool Minimap::FindCorners() {
    // The corners are searched for by name only when either reference is empty, as it is after a
    // change of map scene.
    if (Live().realMapCornerBL && Live().realMapCornerTR)
        return true;
    engine::GameObject* bl = engine::GameObject::Find(CORNER_BL);
    engine::GameObject* tr = engine::GameObject::Find(CORNER_TR);
    // Nothing is stored unless both were found, so a half-known pair cannot replace the old one.
    if (bl == nullptr || tr == nullptr)
        return false;
    Live().realMapCornerBL = bl->transform();
    Live().realMapCornerTR = tr->transform();
    return true;
}

void Minimap::LoadMapPicture() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // The picture is chosen by scene, so its asset must be named with the prefix followed by the
    // scene's exact name.
    const std::string assetName = std::string(ASSET_PREFIX) + (scene ? scene->name() : std::string());
    AssetBundles::AssetBundleManager::LoadGameAssetAsync<engine::Texture2D>(
        BUNDLE, assetName, this, [this, assetName](engine::Texture2D* texture) {
            if (texture == nullptr) {
                // The placeholders are numbered out of order: {0} is the asset name, the first
                // argument, and {1} the bundle.
                engine::Debug::LogError(core::Format("Minimap.Start(): Loaded from bundle '{1}' minimap '{0}' is null!",
                                                     assetName, HelpTools::GameBundle(BUNDLE)));
                return;
            }
            // Looked up inside the callback, since the sprite may have gone while the picture was
            // loading.
            engine::ui::SlicedSprite* map = sprMap.get();
            if (map == nullptr)
                return;
            auto* picture = map->GetComponent<engine::ui::SpriteFromTexture>();
            // Reuses the builder component if the sprite already has one, so repeated loads do not
            // stack up several.
            if (picture == nullptr)
                picture = map->gameObject()->AddComponent<engine::ui::SpriteFromTexture>();
            picture->SetTexture(texture);
            // Comes after SetTexture, so that the sprite is built from the new picture.
            picture->ForceBuild();
            // The texture is the map's picture; the sprite keeps only its see-through.
            map->SetColor({1, 1, 1, map->color().a});
            // Turned on only once the picture is in place; after a failed load the sprite is left
            // as it was.
            map->gameObject()->SetActive(true);
        });
}

void Minimap::ShowScores() {
    if (engine::ui::Label* ours = ourTeamCount.get())
        ours->SetText(std::to_string(ScoreCounter::FriendTeamScore()));
    if (engine::ui::Label* theirs = enemyTeamCount.get())
        theirs->SetText(std::to_string(ScoreCounter::EnemyTeamScore()));
}

// Joins are passed over until the player's own vehicle exists, since friend or enemy is judged
// against it. OnMainTankAppeared makes up for them later.
void Minimap::OnTankJoinedBattle(EventInfo_I& info) {
    if (BattleController::MyVehicle() != nullptr)
        ShowIcon(info.int1);
}

void Minimap::OnTankRespawned(EventInfo_I& info) {
    if (BattleController::MyVehicle() != nullptr)
        ShowIcon(info.int1);
}

void Minimap::OnTankKilled(EventInfo_III& info) {
    // The mark is kept for the respawn, which turns it on again.
    HideIcon(info.int1, false);
}

void Minimap::OnTankLeftTheGame(EventInfo_I& info) {
    HideIcon(info.int1, true);
}

void Minimap::OnPlayerKickout(EventInfo_I& info) {
    HideIcon(info.int1, true);
}

// Brings in the vehicles that were registered before the own one appeared. Those that already have
// a mark are only set up again.
void Minimap::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    if (vehicles == nullptr)
        return;
    std::vector<int> ids;
    // The ids are copied first, so the loop that shows the marks does not depend on the registry
    // staying unchanged meanwhile.
    for (const auto& [id, vehicle] : *vehicles)
        ids.push_back(id);
    for (int id : ids)
        ShowIcon(id);
}

void Minimap::OnStatTableChangeVisibility(EventInfo_B& info) {
    // Inverted on purpose: the minimap steps aside while the statistics table is open.
    SetActive(wrapper.get(), !info.bool1);
}

void Minimap::OnTeamScoreChanged(EventInfo_SimpleEvent&) {
    ShowScores();
}

void Minimap::OnBattleChatCommand(EventInfo_U& info) {
    const std::optional<hud::ChatCommand> command = hud::ReadChatCommand(info);
    // An event that cannot be read as a command changes nothing, and the ids of the last valid one
    // remain.
    if (!command)
        return;
    chatMessagePlayerId = command->senderId;
    chatMessageId = command->commandId;
    hud::PingChatMark(items, *command);
}

void Minimap::Fields(engine::FieldVisitor& f) {
    f("itemsParent", itemsParent);
    f("itemPrefab", itemPrefab);
    f("sprMap", sprMap);
    f("ourTeamCount", ourTeamCount);
    f("enemyTeamCount", enemyTeamCount);
    f("battleCountGO", battleCountGO);
    f("wrapper", wrapper);
}
