#pragma once

#include <map>
#include <optional>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/hud/BattleChatPanelItemData.h"

class EventInfo_B;
class EventInfo_I;
class EventInfo_III;
class EventInfo_SimpleEvent;
class EventInfo_U;
class VehicleController;

// One ship's mark on the minimap: placed from the top-right corner of the map, turned with the own ship's
// heading, and with the radar cone of the own ship's turret.
class MinimapTankIcon : public engine::Script {
public:
    engine::Ref<engine::ui::Sprite> image;
    engine::Ref<engine::GameObject> radar;
    engine::Color enemyColor{1, 0, 0, 1};
    engine::Color friendColor{0, 1, 0, 1};
    engine::Color meColor{1, 1, 1, 1};
    int myIconOrder = 13;
    int otherPlayerIconOrder = 12;
    engine::Ref<engine::GameObject> chatMessageWrapper;

    float pxCoordsX = 0;
    float pxCoordsY = 0;
    engine::Vector3 targetlocalForward;

    void Setup(int playerId);
    void SetupChatMessage(const BattleChatPanelItemData& record);
    VehicleController* Player() const;
    const std::optional<BattleChatPanelItemData>& ChatMessageData() const { return chatMessageData; }

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Ref<VehicleController> player;
    std::optional<BattleChatPanelItemData> chatMessageData;
};

// Marks for the two corner objects of a map scene while it is edited; the game never reads them.
class MinimapCornerHighlight : public engine::Script {
public:
    bool drawRaysOnSelected = true;
    engine::Color selectedColor{1, 0.92F, 0.016F, 1};
    engine::Color normalColor{0, 1, 1, 1};
    engine::Color xRayColor{1, 0, 0, 1};
    engine::Color yRayColor{0, 1, 0, 1};
    engine::Color zRayColor{0, 0, 1, 1};
    bool revertRays = false;
    float size = 1;
    bool drawSphereNotCube = true;

    void Fields(engine::FieldVisitor& f) override;
};

// The battle screen's small map from above: the map picture from the "minimap" bundle, a mark for every
// ship, the own ship's heading and turret, quick-chat pings and the two team scores.
class Minimap : public engine::Script {
public:
    struct State;

    static constexpr const char* CORNER_BL = "MapCornerBL";
    static constexpr const char* CORNER_TR = "MapCornerTR";
    static constexpr const char* BUNDLE = "minimap";
    static constexpr const char* ASSET_PREFIX = "minimap_";

    engine::Ref<engine::Transform> itemsParent;
    engine::Ref<engine::GameObject> itemPrefab;
    engine::Ref<engine::ui::SlicedSprite> sprMap;
    engine::Ref<engine::ui::Label> ourTeamCount;
    engine::Ref<engine::ui::Label> enemyTeamCount;
    engine::Ref<engine::GameObject> battleCountGO;
    engine::Ref<engine::GameObject> wrapper;

    static Minimap* Instance();
    // Map units per world unit along x and along z; 1 until a minimap first starts.
    static float ScaleKoefX();
    static float ScaleKoefY();
    // The map scene's corners while they exist.
    static engine::Transform* RealMapCornerBL();
    static engine::Transform* RealMapCornerTR();

    // Where a ship at `position` sits from the top-right corner `cornerTR`, in map units: leftwards and
    // downwards, never outside the map of `mapSize` world units.
    static engine::Vector2 MapPoint(engine::Vector3 cornerTR, engine::Vector3 position, engine::Vector2 mapSize,
                                    float scaleX, float scaleY);
    // The mark's turn on the screen for a direction in the map's frame, in degrees.
    static float HeadingDegrees(engine::Vector3 direction);

    MinimapTankIcon* GetItem(int playerId) const;
    void ShowIcon(int playerId);
    void HideIcon(int playerId, bool removeItem);
    const std::map<int, engine::Ref<MinimapTankIcon>>& Items() const { return items; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Subscribe(bool on);
    void ShowScores();
    bool FindCorners();
    void LoadMapPicture();
    void OnTankJoinedBattle(EventInfo_I& info);
    void OnTankRespawned(EventInfo_I& info);
    void OnTankKilled(EventInfo_III& info);
    void OnTankLeftTheGame(EventInfo_I& info);
    void OnPlayerKickout(EventInfo_I& info);
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnStatTableChangeVisibility(EventInfo_B& info);
    void OnTeamScoreChanged(EventInfo_SimpleEvent& info);
    void OnBattleChatCommand(EventInfo_U& info);

    std::map<int, engine::Ref<MinimapTankIcon>> items;
    int chatMessagePlayerId = 0;
    int chatMessageId = 0;
    bool scoresSubscribed = false;
    bool chatSubscribed = false;
};
