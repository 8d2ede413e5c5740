#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

namespace engine {
class GameObject;
}

enum class MapZoneEnum : int32_t {
    None = 0,
    Map = 1,
    Center = 2,
    Team0 = 3,
    Team1 = 4,
    Tutorial = 5,
    Invisible = 1300,
};

// A typed box on the map, set in the scene.
class MapZone {
public:
    MapZone() = default;
    MapZone(MapZoneEnum type, const engine::Bounds& bounds) : zoneType(type), zoneBounds(bounds) {}

    MapZoneEnum ZoneType() const { return zoneType; }
    const engine::Bounds& ZoneBounds() const { return zoneBounds; }

    void Fields(engine::FieldVisitor& f);

private:
    MapZoneEnum zoneType = MapZoneEnum::None;
    engine::Bounds zoneBounds;
};

// The map's typed zones and the queries on them. Before a registry exists (and after it is gone) every
// query answers false, none, an empty box or the zero vector. Nearest and farthest go by the squared
// distance from the point to a zone's box (zero inside it); ties keep the zones' order.
class MapZones : public engine::Script {
public:
    // This client's share of the statics below.
    struct State;

    static bool IsInit();
    static bool HasAllMapZones(std::initializer_list<MapZoneEnum> types);
    static bool HasAnyMapZones(std::initializer_list<MapZoneEnum> types);
    static bool Contains(const engine::GameObject* node, std::initializer_list<MapZoneEnum> types);
    // The first zone of the type.
    static const MapZone* GetZone(MapZoneEnum type);
    // Of the type's zones (all zones for None), the nearest to and the farthest from the point.
    static const MapZone* GetClosestZone(engine::Vector3 point, MapZoneEnum type);
    static const MapZone* GetFarZone(engine::Vector3 point, MapZoneEnum type);
    static engine::Bounds GetZoneBounds(MapZoneEnum type);
    static engine::Bounds GetClosestZoneBounds(engine::Vector3 point, MapZoneEnum type);
    static engine::Bounds GetFarZoneBounds(engine::Vector3 point, MapZoneEnum type);
    // A point drawn uniformly inside the box found as above; zero when none was found.
    static engine::Vector3 GetRandomPointZoneBounds(MapZoneEnum type);
    static engine::Vector3 GetRandomPointClosestZoneBounds(engine::Vector3 point, MapZoneEnum type);
    static engine::Vector3 GetRandomPointFarZoneBounds(engine::Vector3 point, MapZoneEnum type);

    const std::vector<MapZone>& Zones() const { return mapZoneArray; }
    void SetZones(std::vector<MapZone> zones) { mapZoneArray = std::move(zones); }

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void OnDestroy() override;

private:
    template <class Better>
    static const MapZone* Pick(engine::Vector3 point, MapZoneEnum type, Better better);
    static engine::Bounds BoundsOf(const MapZone* zone);
    static engine::Vector3 RandomPointIn(const engine::Bounds& bounds);

    std::vector<MapZone> mapZoneArray;
};
