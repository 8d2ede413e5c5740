#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/object/Script.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/fwd.h"

class MapSelectorItem;
class MapSelectorItemPool;
class LabelLocalizationAgent;
namespace HV::Platoons {
class PlatoonsController;
}

// The page before a battle: one card per map of the catalogue (and the random map), the game modes the
// server offers, and the selected card that a second tap takes into battle.
class MapSelection : public engine::Script, public engine::di::Injectable {
public:
    const std::vector<engine::Ref<MapSelectorItem>>& MapSelectors() const { return mapSelectors; }
    engine::ui::ToggleButtonGroup* MapSelectorsToggleButtonGroup();
    engine::ui::ScrollArea* ScrollableArea() const { return scrollableArea.get(); }
    engine::ui::ToggleButtonGroup* ModeButtonGroup() const { return modeButtonGroup.get(); }
    bool PlatoonCreationMode() const { return platoonCreationMode; }
    void SetPlatoonCreationMode(bool value);
    MapSelectorItem* PreviousSelectedMap() const { return previousSelectedMap.get(); }
    void SetPreviousSelectedMap(MapSelectorItem* card) { previousSelectedMap = card; }
    // Raised once a rebuilt list holds its cards.
    engine::Event<>& MapsListReady() { return mapsListReady; }

    // Rebuilds the list from the catalogue.
    void SetMapsList();
    // Selects the first card.
    void ResetSelection();

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::Template> mapPrefab;
    engine::Ref<engine::Template> randomMapPrefab;
    engine::Ref<engine::Template> platoonCreationPrefab;
    engine::Ref<engine::Template> createPlatoonPrefab;
    engine::Ref<engine::Template> platoonPrefab;
    engine::Ref<engine::GameObject> mapsContainer;
    engine::Ref<engine::Transform> firstFramePos;
    float mapFramesOffset = 560;
    engine::Ref<engine::ui::ScrollArea> scrollableArea;
    engine::Ref<engine::ui::ToggleButtonGroup> modeButtonGroup;
    std::vector<engine::Ref<LabelLocalizationAgent>> teamBattleModeLabelLocalizationAgents;

private:
    void UpdateGameModeButtons();
    void Reposition();
    void DespawnAll();
    float MeasuredContentLength() const;
    void OnCardDespawned(MapSelectorItem* card);
    void OnModeToggleChanged(engine::ui::ToggleButtonGroup* group);
    void OnAfterHangarInit(EventInfo_SimpleEvent&);
    void OnPlayerLevelChanged(EventInfo_SimpleEvent&);
    void OnGameModeChanged(EventInfo_SimpleEvent&);
    // The platoon-creating card while the player may set a platoon up.
    void UpdateCreatePlatoonItemState();
    // A card per live platoon, after the last playable map.
    void UpdatePlatoonMapSelectionItems(bool listenToDespawn);
    void OnMyPlatoonsChanged();
    void OnPlatoonsChanged();
    MapSelectorItem* SpawnCard(const engine::Template* prefab);

    MapSelectorItemPool* mapSelectorItemPool = nullptr;
    HV::Platoons::PlatoonsController* platoonsController = nullptr;
    engine::Ref<MapSelectorItem> platoonBattleMapSelector;
    std::vector<engine::Ref<MapSelectorItem>> mapSelectors;
    engine::Ref<engine::ui::ToggleButtonGroup> mapSelectorsToggleButtonGroup;
    bool platoonCreationMode = false;
    engine::Ref<MapSelectorItem> previousSelectedMap;
    engine::Event<> mapsListReady;
};
