/*
 * Holds the battle map's play area and boundaries, and fades in the grid at the map's edge as the
 * player's vehicle nears it. One Map at a time registers itself in Awake and serves the static
 * getters; a second one stays unregistered and does nothing in Start or OnDestroy. Start measures
 * the grid and finds the boundary colliders by tag. The arrival of the main tank then starts a
 * coroutine that sets the grid's transparency from the vehicle's distance, until a reconnect, the
 * map's destruction or the loss of the vehicle or grid ends it.
 */
#include "game/battle/Map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Debug.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(Map, "Map");

namespace {
constexpr core::InstanceSlot<Map> instance{};

constexpr const char* kGridColor = "_Color";

// Maps a random share onto the range: from -100 to 100, a draw of 0.25 gives -50.
float Uniform(float min, float max) {
    return min + (max - min) * static_cast<float>(MiscTools::random->NextDouble());
}
}  // namespace

Map* Map::Instance() {
    return instance;
}

// Like the other static getters, it can be called without a registered map and then gives an empty
// answer: null, zero or false.
engine::Transform* Map::MapCenter() {
    return instance ? instance->mapCenter.get() : nullptr;
}

// Not the position of MapCenter(): this one is taken from the object with the out-of-map tag when
// FindOutOfMapObjects runs, while MapCenter() returns the transform set in the scene.
engine::Vector3 Map::MapCenterPos() {
    return instance ? instance->mapCenterPos : engine::Vector3::zero();
}

engine::Collider* Map::OutOfMapWarningCol() {
    return instance ? instance->outOfMapWarningCol.get() : nullptr;
}

engine::Collider* Map::OutOfMapCol() {
    return instance ? instance->outOfMapCol.get() : nullptr;
}

engine::Collider* Map::OutOfMapRespawnCol() {
    return instance ? instance->outOfMapRespawnCol.get() : nullptr;
}

bool Map::IsDark() {
    return instance && instance->isDark;
}

// These are the values a scene supplies. The boundary colliders, the centre position and the
// grid's offset are absent because Start works them out.
void Map::Fields(engine::FieldVisitor& f) {
    f("outlineGrid", outlineGrid);
    f("mapCenter", mapCenter);
    f("mapCollider", mapCollider);
    f("cameraClippingDistance", cameraClippingDistance);
    f("isDark", isDark);
}

void Map::Awake() {
    const Map* registeredMap = instance;
    // The message has to be put together before Take, as it names both the newcomer and the map
    // that already holds the slot. It stays empty when the slot is free.
    const std::string refusal = registeredMap
                                    ? core::Format("Awaking {0} '{1}', ", gameObject()->name() + " (Map)",
                                                   MiscTools::GetGameObjectPath(*gameObject())) +
                                          "found another instance on scene: '" +
                                          MiscTools::GetGameObjectPath(*registeredMap->gameObject()) + "'!"
                                    : std::string();
    if (!instance.Take(this, core::SecondInstance::Yields, refusal))
        return;
    // Marks this object as the holder of the slot. Start and OnDestroy check it, so a refused
    // duplicate can't release the slot or drop subscriptions it does not have.
    registered = true;
    Dispatcher::Subscribe<EventId::MainTankAppeared, &Map::OnMainTankAppeared>(this, 3);
    Dispatcher::Subscribe<EventId::BeforeReconnecting, &Map::OnBeforeReconnecting>(this, 3);
    faderCancelled = std::make_shared<bool>(false);
}

void Map::Start() {
    if (!registered)
        return;
    // Must precede the log line below, which prints the root of the offset computed here.
    PrepareGrid();
    FindOutOfMapObjects(GameData::CurrentGame());
    const engine::Collider* area = mapCollider.get();
    const engine::Vector3 size = area ? area->bounds().size() : engine::Vector3::zero();
    engine::Debug::Log(
        core::Format("[Map] The play area is {0:F0} by {1:F0}; the edge grid shows past {2:F0}.", size.x,
                     size.z, std::sqrt(offset)));
}

void Map::OnDestroy() {
    if (!registered)
        return;
    StopGridFader();
    instance.Release(this);
    registered = false;
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Map::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::BeforeReconnecting, &Map::OnBeforeReconnecting>(this);
}

void Map::PrepareGrid() {
    const engine::MeshRenderer* grid = outlineGrid.get();
    if (grid == nullptr)
        return;
    if (const engine::Material* material = grid->material())
        outlineGridColor = material->GetColor(kGridColor);
    const engine::Vector3 half = grid->WorldBounds().extents();
    // The smaller half-size decides, with 80 taken off the x side first. Half-sizes of 200 and 120
    // give m = 120 and an offset of 0.7 * 14400 = 10080. This is a squared distance, so the grid
    // begins to show about 100 from its centre.
    const float m = std::min(half.x - 80, half.z);
    offset = m * m - 0.3f * m * m;
    isOutlineGridActivated = grid->enabled();
}

void Map::FindOutOfMapObjects(Game title) {
    struct Tagged {
        const char* tag;
        // A reference to the member, so the assignment in the loop fills the map's own fields.
        engine::Ref<engine::Collider>& collider;
    };
    for (const Tagged& tagged :
         {Tagged{OUT_OF_MAP_TAG, outOfMapCol}, Tagged{OUT_OF_MAP_WARNING_TAG, outOfMapWarningCol},
          Tagged{OUT_OF_MAP_RESPAWN_TAG, outOfMapRespawnCol}}) {
        engine::GameObject* found = engine::GameObject::FindWithTag(tagged.tag);
        tagged.collider = found ? found->GetComponent<engine::Collider>() : nullptr;
        // A title that can do without these objects gets a null collider and no error, so callers
        // of the getters have to expect null.
        if (found == nullptr && RequiresOutOfMapObjects(title))
            engine::Debug::LogError(std::string("Missing \"") + tagged.tag + "\"");
    }
    const engine::GameObject* centre = engine::GameObject::FindWithTag(OUT_OF_MAP_TAG);
    mapCenterPos = centre ? centre->transform()->position() : engine::Vector3::zero();
}

// Drops a ray from a random spot over the play area and returns what it hits. Zero is returned
// both when the centre or area is not set and when the ray hits nothing, so a caller can't tell
// these cases apart.
engine::Vector3 Map::FindRandomPointOnMap() const {
    const engine::Transform* centre = mapCenter.get();
    const engine::Collider* area = mapCollider.get();
    if (centre == nullptr || area == nullptr)
        return engine::Vector3::zero();
    const engine::Bounds bounds = area->bounds();
    engine::Vector3 origin = centre->position();
    origin += engine::Vector3::forward() * Uniform(bounds.min().z, bounds.max().z);
    origin += engine::Vector3::left() * Uniform(bounds.min().x, bounds.max().x);
    origin += engine::Vector3::up() * (bounds.max().y - 10);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, engine::Vector3::down(), hit))
        return engine::Vector3::zero();
    return hit.point;
}

// The flag is held by shared pointer in the coroutine itself, so it can still be read after the
// map has let go of it or replaced it.
engine::Routine Map::OutOfMapGridFader(std::shared_ptr<const bool> cancelled) {
    // A cancel during the wait leaves the grid as it is.
    while (!*cancelled) {
        const VehicleController* vehicle = BattleRegistry::MyVehicle();
        engine::MeshRenderer* grid = outlineGrid.get();
        if (vehicle == nullptr || grid == nullptr)
            co_return;
        engine::Vector3 apart = grid->transform()->position() - vehicle->transform()->position();
        // Height is dropped, so a vehicle on a hill sees the same grid as one in a valley at that
        // distance.
        apart.y = 0;
        const float d = apart.sqrMagnitude();
        // A grid too small to leave a margin shows as soon as the vehicle is off its centre.
        const float t = offset > 0 ? engine::Mathf::Clamp01((d - offset) / offset) : (d > 0 ? 1.0f : 0.0f);
        if (t > 0 && !isOutlineGridActivated)
            SetActiveOutlineGrid(true);
        else if (engine::Mathf::Approximately(t, 0) && isOutlineGridActivated)
            SetActiveOutlineGrid(false);
        if (engine::Material* material = grid->material()) {
            engine::Color color = outlineGridColor;
            color.a = t;
            material->SetColor(kGridColor, color);
        }
        co_yield engine::WaitForSecondsRealtime(GRID_FADER_PERIOD);
    }
}

void Map::SetActiveOutlineGrid(bool flag) {
    engine::MeshRenderer* grid = outlineGrid.get();
    if (grid == nullptr)
        return;
    grid->SetEnabled(flag);
    isOutlineGridActivated = flag;
}

void Map::StartGridFader() {
    // Stops the earlier run first, then makes a new flag: reusing the old one would either leave
    // two faders running or cancel the new one at once.
    StopGridFader();
    faderCancelled = std::make_shared<bool>(false);
    fader = StartCoroutine(OutOfMapGridFader(faderCancelled));
}

// Takes effect when the coroutine next checks its flag, so the grid keeps its last look. Calling
// it twice, or before any fader has started, does no harm.
void Map::StopGridFader() {
    if (faderCancelled)
        *faderCancelled = true;
}

void Map::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    StartGridFader();
    if (ProfileInfo::IsBattleTutorial())
        Settings::DefaultGraphicsLevel();
    StartCoroutine(Settings::SetQualityRoutine());
}

void Map::OnBeforeReconnecting(EventInfo_SimpleEvent&) {
    StopGridFader();
}
