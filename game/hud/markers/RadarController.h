/*
 * Ties each tracked vehicle to a dot on the radar: the controller keeps point scripts in a map
 * under integer keys, and each point holds a handle to its vehicle and, at times, a chat message.
 * Both types are scripts with their own Awake, Update and OnDestroy overrides. Event infos are
 * only passed by reference, so forward declarations are enough for them.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/hud/panels/Minimap.h"

namespace engine {
class Material;
}

class EventInfo_I;
class EventInfo_II;
class EventInfo_IIIV;
class EventInfo_SimpleEvent;
class EventInfo_U;
class VehicleController;

// One other vehicle on the radar: a green or red dot placed around the own vehicle, gone past the rim.
class RadarPoint : public engine::Script {
public:
    static float MainEnemyScaleMultiplier();

    engine::Ref<engine::ui::Sprite> mainPoint;
    std::vector<engine::Ref<engine::ui::Sprite>> additionalSpritesToScale;
    engine::Ref<engine::GameObject> chatMessageWrapper;

    VehicleController* Target() const;
    void SetTarget(VehicleController* vehicle);
    bool IsMain() const { return isMain; }
    void SetIsMain(bool value);
    void SetupChatMessage(const BattleChatPanelItemData& data);
    // Refers to the point's own member, so it must not outlive the point. Test it before reading,
    // as an empty optional holds no message.
    const std::optional<BattleChatPanelItemData>& ChatMessageData() const { return chatMessageData; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Colour();
    void Redraw();
    void OnMainTankExists(EventInfo_SimpleEvent& info);

    engine::Ref<VehicleController> target;
    bool isMain = false;
    float sqrMaxPointDistance = 0;
    engine::Vector3 regularScale = engine::Vector3::one();
    std::optional<BattleChatPanelItemData> chatMessageData;
};

// A round radar around the own vehicle, its heading up, with the map picture turning under the dots and a
// sector that shows where the turret points.
class RadarController : public engine::Script {
public:
    // Only declared here, so its layout can change without touching users of this header; being
    // public, it can be named by code outside the class.
    struct State;

    engine::Ref<engine::ui::Sprite> sprRadarScreen;
    engine::Ref<engine::GameObject> radarPointPrefab;
    float maxVisibleDistance = 300;
    float sizeOffset = 0;
    engine::Ref<engine::GameObject> minimapObject;
    engine::Vector2 tilingMinimap{1, 1};
    engine::Vector2 sizeMinimap{6000, 6000};
    engine::Ref<engine::Transform> radarSector;
    std::string shader;
    bool isNeedToChangeRenderQueue = false;
    int neededRenderQueue = 0;

    static RadarController* Instance();
    static float DisplayRatio();
    static float MaxPointDistance();
    static float MaxVisibleDistance();
    static bool IsWithMinimap();

    RadarPoint* GetItem(int playerId) const;
    // The live map, not a copy: adding or removing points shows through it, and erasing one
    // invalidates iterators to that entry.
    const std::map<int, engine::Ref<RadarPoint>>& Points() const { return radarPoints; }
    // Ownership stays with the controller; the result is null while no material is held.
    engine::Material* MinimapMaterial() const { return minimapMaterial.get(); }

    RadarController();
    // Defined out of line because destroying the unique_ptr needs the complete Material type,
    // which is only forward declared here.
    ~RadarController() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Subscribe(bool on);
    void SetupMinimap();
    void OnTankConnected(EventInfo_I& info);
    void OnTankLeftTheGame(EventInfo_I& info);
    void OnTankAvailabilityChanged(EventInfo_II& info);
    void OnSecondaryWeaponUsed(EventInfo_IIIV& info);
    void OnBattleChatCommand(EventInfo_U& info);

    // One entry at most per key, walked in ascending key order.
    std::map<int, engine::Ref<RadarPoint>> radarPoints;
    int chatMessagePlayerId = 0;
    int chatMessageId = 0;
    std::unique_ptr<engine::Material> minimapMaterial;
    bool live = false;
    bool chatSubscribed = false;
};
