/*
 * Keeps a map's zone boxes in a scene component and answers static queries about them. Awake puts
 * the component into a shared slot and OnDestroy takes it out; the queries reach the zone list
 * through that slot. A zone is found either as the first of its type or by comparing squared
 * distances, and the box and random point queries are layered on those two searches. A search
 * without a result passes a null pointer up, which becomes a default box and then a point of that
 * box.
 */
#include "game/battle/base/MapZones.h"

#include <algorithm>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(MapZones, "MapZones");

struct MapZones::State {
    bool isInit = false;
};

namespace {

constexpr core::InstanceSlot<MapZones> instance{};
MapZones::State& state() {
    return engine::Live<MapZones::State>();
}

// Null means that there is no registry, while a registry without zones gives an empty list.
const std::vector<MapZone>* Registered() {
    return instance ? &instance->Zones() : nullptr;
}

// None matches all zones here, and so in the closest and farthest queries. GetZone and the Has
// queries compare types exactly, so None finds just a zone whose own type is None there.
bool OfType(const MapZone& zone, MapZoneEnum type) {
    return type == MapZoneEnum::None || zone.ZoneType() == type;
}

// Squares sort in the same order as distances, so no root is taken. For a box from 90 to 110 along
// x and a point at 85, the closest point is 90 and the result is 25.
float SqrDistance(const engine::Bounds& bounds, engine::Vector3 point) {
    return (bounds.ClosestPoint(point) - point).sqrMagnitude();
}

bool AnyOf(MapZoneEnum type) {
    const std::vector<MapZone>* zones = Registered();
    return zones && std::any_of(zones->begin(), zones->end(),
                                [type](const MapZone& zone) { return zone.ZoneType() == type; });
}

float Uniform(float min, float max) {
    return min + (max - min) * static_cast<float>(MiscTools::random->NextDouble());
}
}  // namespace

void MapZone::Fields(engine::FieldVisitor& f) {
    f("zoneType", zoneType);
    // The visitor needs variables to read from and write to, while the box offers getters and
    // setters, so local copies stand between them. They start with the current values, so when the
    // record cannot be opened, loading writes back what was there.
    engine::Vector3 center = zoneBounds.center();
    engine::Vector3 extents = zoneBounds.extents();
    if (f.BeginRecord("zoneBounds")) {
        f("center", center);
        f("extents", extents);
        f.EndRecord();
    }
    if (f.Loading()) {
        zoneBounds.SetCenter(center);
        zoneBounds.SetExtents(extents);
    }
}

bool MapZones::IsInit() {
    return state().isInit;
}

void MapZones::Fields(engine::FieldVisitor& f) {
    f("mapZoneArray", mapZoneArray);
}

void MapZones::Awake() {
    instance.Take(this);
    state().isInit = true;
}

void MapZones::OnDestroy() {
    // A registry that no longer holds the slot leaves it and the flag alone, so destroying an old
    // registry does not shut off its successor.
    if (instance != this)
        return;
    instance.Reset();
    state().isInit = false;
}

// With a registry, an empty list of types gives true, as all_of does on nothing; without one the
// answer is false.
bool MapZones::HasAllMapZones(std::initializer_list<MapZoneEnum> types) {
    return Registered() && std::all_of(types.begin(), types.end(), AnyOf);
}

bool MapZones::HasAnyMapZones(std::initializer_list<MapZoneEnum> types) {
    return Registered() && std::any_of(types.begin(), types.end(), AnyOf);
}

bool MapZones::Contains(const engine::GameObject* node, std::initializer_list<MapZoneEnum> types) {
    const std::vector<MapZone>* zones = Registered();
    if (zones == nullptr || node == nullptr)
        return false;
    // The node counts as a single point, and its height matters as much as its place on the map.
    const engine::Vector3 position = node->transform()->position();
    return std::any_of(zones->begin(), zones->end(), [&](const MapZone& zone) {
        return std::find(types.begin(), types.end(), zone.ZoneType()) != types.end() &&
               zone.ZoneBounds().Contains(position);
    });
}

const MapZone* MapZones::GetZone(MapZoneEnum type) {
    const std::vector<MapZone>* zones = Registered();
    if (zones == nullptr)
        return nullptr;
    auto found = std::find_if(zones->begin(), zones->end(),
                              [type](const MapZone& zone) { return zone.ZoneType() == type; });
    // The pointer leads into the registry's own vector, so it must not be kept past SetZones or
    // the registry's destruction. The same holds for what Pick returns.
    return found == zones->end() ? nullptr : &*found;
}

// The first zone of the type that no later one beats, so ties keep the zones' order.
template <class Better>
const MapZone* MapZones::Pick(engine::Vector3 point, MapZoneEnum type, Better better) {
    const std::vector<MapZone>* zones = Registered();
    if (zones == nullptr)
        return nullptr;
    const MapZone* best = nullptr;
    float bestDistance = 0;
    for (const MapZone& zone : *zones) {
        if (!OfType(zone, type))
            continue;
        const float distance = SqrDistance(zone.ZoneBounds(), point);
        // The null check lets the first matching zone in whatever its distance. Without it, the
        // starting 0 would beat every candidate in the closest search, as no square is below it.
        if (best == nullptr || better(distance, bestDistance)) {
            best = &zone;
            bestDistance = distance;
        }
    }
    return best;
}

const MapZone* MapZones::GetClosestZone(engine::Vector3 point, MapZoneEnum type) {
    return Pick(point, type, [](float distance, float best) { return distance < best; });
}

const MapZone* MapZones::GetFarZone(engine::Vector3 point, MapZoneEnum type) {
    return Pick(point, type, [](float distance, float best) { return distance > best; });
}

// The box is returned by value, so unlike the zone pointer it can outlive the registry.
engine::Bounds MapZones::BoundsOf(const MapZone* zone) {
    return zone ? zone->ZoneBounds() : engine::Bounds();
}

engine::Bounds MapZones::GetZoneBounds(MapZoneEnum type) {
    return BoundsOf(GetZone(type));
}

engine::Bounds MapZones::GetClosestZoneBounds(engine::Vector3 point, MapZoneEnum type) {
    return BoundsOf(GetClosestZone(point, type));
}

engine::Bounds MapZones::GetFarZoneBounds(engine::Vector3 point, MapZoneEnum type) {
    return BoundsOf(GetFarZone(point, type));
}

engine::Vector3 MapZones::RandomPointIn(const engine::Bounds& bounds) {
    const engine::Vector3 min = bounds.min();
    const engine::Vector3 max = bounds.max();
    // The axes draw from the shared generator in the order x, y, z, so reordering them changes the
    // points a given seed produces. Three numbers are used up even when the box has no size.
    const float x = Uniform(min.x, max.x);
    const float y = Uniform(min.y, max.y);
    const float z = Uniform(min.z, max.z);
    return {x, y, z};
}

engine::Vector3 MapZones::GetRandomPointZoneBounds(MapZoneEnum type) {
    return RandomPointIn(GetZoneBounds(type));
}

engine::Vector3 MapZones::GetRandomPointClosestZoneBounds(engine::Vector3 point, MapZoneEnum type) {
    return RandomPointIn(GetClosestZoneBounds(point, type));
}

engine::Vector3 MapZones::GetRandomPointFarZoneBounds(engine::Vector3 point, MapZoneEnum type) {
    return RandomPointIn(GetFarZoneBounds(point, type));
}
