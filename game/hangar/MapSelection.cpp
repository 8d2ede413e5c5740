/*
 * Builds and maintains the row of map cards in the hangar, together with the game mode buttons
 * above which maps are chosen. SetMapsList rebuilds the row after hangar start, a level change, a
 * mode change or a switch of platoon creation mode: it despawns the old cards, sorts the
 * catalogue, spawns new cards and adds the platoon cards. Platoon events instead patch the
 * existing row in place. The order of mapSelectors is the order on screen, so code that alters it
 * ends in Reposition, which also renews the toggle group and the scroll length.
 */
#include "game/hangar/MapSelection.h"

#include <algorithm>
#include <exception>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/MapInfo.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/MapSelectorItem.h"
#include "game/hangar/MapSelectorItemPool.h"
#include "game/hangar/PlatoonMapSelectorItems.h"
#include "game/chat/PlatoonsController.h"
#include "game/ui/GUIController.h"
#include "game/ui/LabelLocalizationAgent.h"

ENGINE_REGISTER_COMPONENT(MapSelection, "MapSelection");

namespace {

constexpr int EVENT_PRIORITY = 3;
// An index into the toggles, not a mode value: toggle j stands for mode j + 1, so this one stands
// for mode 2.
constexpr int TEAM_MODE_TOGGLE = 1;

bool OffersMode(GameData::GameMode mode) {
    return std::find(GameData::gameModes->begin(), GameData::gameModes->end(), mode) !=
           GameData::gameModes->end();
}

}  // namespace

// Both services are optional; the code below tests them, and without the pool no card is spawned.
void MapSelection::Inject(engine::di::Container& container) {
    mapSelectorItemPool = container.TryResolve<MapSelectorItemPool>();
    platoonsController = container.TryResolve<HV::Platoons::PlatoonsController>();
}

void MapSelection::Awake() {
    Dispatcher::Subscribe<EventId::AfterHangarInit, &MapSelection::OnAfterHangarInit>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::PlayerLevelChanged, &MapSelection::OnPlayerLevelChanged>(this,
                                                                                            EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::GameModeChanged, &MapSelection::OnGameModeChanged>(this, EVENT_PRIORITY);
    // Called for its side effect: it looks up the toggle group and caches it.
    MapSelectorsToggleButtonGroup();
    if (engine::ui::ToggleButtonGroup* modes = modeButtonGroup.get()) {
        // Toggles count from 0 and modes from 1, so mode 2 selects index 1; the lower bound keeps
        // mode 0 from giving -1. Done before the handler is attached, so this first selection does
        // not reach OnModeToggleChanged.
        modes->SetSelectedIndex(std::max(static_cast<int>(GameData::Mode()) - 1, 0));
        modes->onChange() += engine::MakeDelegate(this, &MapSelection::OnModeToggleChanged);
    }
    if (platoonsController) {
        platoonsController->myPlatoonsDataChanged() += engine::MakeDelegate(this, &MapSelection::OnMyPlatoonsChanged);
        platoonsController->platoonsDataChanged() += engine::MakeDelegate(this, &MapSelection::OnPlatoonsChanged);
    }
    UpdateGameModeButtons();
}

// Takes back each subscription made in Awake, under the same conditions.
void MapSelection::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &MapSelection::OnAfterHangarInit>(this);
    Dispatcher::Unsubscribe<EventId::PlayerLevelChanged, &MapSelection::OnPlayerLevelChanged>(this);
    Dispatcher::Unsubscribe<EventId::GameModeChanged, &MapSelection::OnGameModeChanged>(this);
    if (engine::ui::ToggleButtonGroup* modes = modeButtonGroup.get())
        modes->onChange() -= engine::MakeDelegate(this, &MapSelection::OnModeToggleChanged);
    if (platoonsController) {
        platoonsController->myPlatoonsDataChanged() -= engine::MakeDelegate(this, &MapSelection::OnMyPlatoonsChanged);
        platoonsController->platoonsDataChanged() -= engine::MakeDelegate(this, &MapSelection::OnPlatoonsChanged);
    }
}

engine::ui::ToggleButtonGroup* MapSelection::MapSelectorsToggleButtonGroup() {
    if (!mapSelectorsToggleButtonGroup)
        mapSelectorsToggleButtonGroup = GetComponent<engine::ui::ToggleButtonGroup>();
    return mapSelectorsToggleButtonGroup.get();
}

void MapSelection::SetPlatoonCreationMode(bool value) {
    // An unchanged value must not cost a rebuild, which would also throw the selection back to the
    // first card.
    if (value == platoonCreationMode)
        return;
    platoonCreationMode = value;
    UpdateGameModeButtons();
    SetMapsList();
}

// Shows the toggles of the modes on offer and hides the others. With modes 1 and 2 offered,
// toggles 0 and 1 show; with mode 1 alone, one toggle is left and the whole group is hidden, as
// there is nothing to choose.
void MapSelection::UpdateGameModeButtons() {
    // With no modes listed the buttons stay as they are.
    if (GameData::gameModes->empty())
        return;
    engine::ui::ToggleButtonGroup* modes = modeButtonGroup.get();
    if (!modes)
        return;
    int shown = 0;
    const auto& toggles = modes->toggleButtons();
    for (std::size_t j = 0; j < toggles.size(); ++j) {
        engine::ui::ToggleButton* toggle = toggles[j].get();
        if (!toggle)
            continue;
        const bool offered = OffersMode(static_cast<GameData::GameMode>(j + 1));
        toggle->gameObject()->SetActive(offered);
        if (!offered)
            continue;
        ++shown;
        if (j != TEAM_MODE_TOGGLE)
            continue;
        for (const engine::Ref<LabelLocalizationAgent>& agent : teamBattleModeLabelLocalizationAgents) {
            if (LabelLocalizationAgent* label = agent.get()) {
                // The key has to be changed before LocalizeLabel, which puts the text for it on
                // the label.
                label->key = platoonCreationMode ? "lblTeamModePlatoon" : "lblTeamMode";
                label->LocalizeLabel();
            }
        }
    }
    modes->gameObject()->SetActive(shown > 1);
}

void MapSelection::OnModeToggleChanged(engine::ui::ToggleButtonGroup* group) {
    const auto mode = static_cast<GameData::GameMode>(group->selectedIndex() + 1);
    // Stops the circle in which a mode change selects a toggle and the toggle sets the mode again.
    if (mode != GameData::Mode())
        GameData::SetMode(mode);
}

void MapSelection::OnGameModeChanged(EventInfo_SimpleEvent&) {
    // Platoon creation belongs to team mode and ends with it. The field is set directly because
    // SetPlatoonCreationMode would rebuild the row, and that happens below anyway.
    if (!GameData::IsTeamMode())
        platoonCreationMode = false;
    if (engine::ui::ToggleButtonGroup* modes = modeButtonGroup.get())
        modes->SetSelectedIndex(std::max(static_cast<int>(GameData::Mode()) - 1, 0));
    UpdateGameModeButtons();
    SetMapsList();
}

void MapSelection::OnAfterHangarInit(EventInfo_SimpleEvent&) {
    SetMapsList();
}

void MapSelection::OnPlayerLevelChanged(EventInfo_SimpleEvent&) {
    const HangarController* hangar = HangarController::Instance();
    // Before the hangar is ready a level change can be ignored, since OnAfterHangarInit builds the
    // row then. Afterwards the row has to be rebuilt, as the level decides the order of the cards.
    if (hangar && hangar->IsInitialized())
        SetMapsList();
}

void MapSelection::DespawnAll() {
    // Works on a copy, so a change to mapSelectors while a card despawns cannot upset the loop.
    const std::vector<engine::Ref<MapSelectorItem>> cards = mapSelectors;
    for (const engine::Ref<MapSelectorItem>& card : cards) {
        MapSelectorItem* shown = card.get();
        if (!shown)
            continue;
        try {
            // Detached first, or each card would call OnCardDespawned and lay out the whole row
            // again.
            shown->OnDespawn() -= engine::MakeDelegate(this, &MapSelection::OnCardDespawned);
            shown->Despawn();
        } catch (const std::exception& e) {
            // A card that throws is logged and skipped, so the others are still despawned and the
            // list is still cleared.
            engine::Debug::LogException(e);
        }
    }
    mapSelectors.clear();
    platoonBattleMapSelector = nullptr;
}

// Enabled maps lead, and within enabled and disabled maps those the level allows; ties keep the
// catalogue's order.
void MapSelection::SetMapsList() {
    if (!mapSelectors.empty())
        DespawnAll();
    std::vector<const MapInfo*> maps;
    for (const auto& [id, map] : GameData::allMapsDic)
        maps.push_back(&map);
    // The lesser key is sorted first and the stable second sort keeps its order within equal
    // items. Take A enabled but locked by level, B disabled but allowed, C enabled and allowed:
    // the first sort gives B, C, A and the second C, A, B.
    std::stable_sort(maps.begin(), maps.end(), [](const MapInfo* a, const MapInfo* b) {
        return a->IsAvailableByLevel() && !b->IsAvailableByLevel();
    });
    std::stable_sort(maps.begin(), maps.end(),
                     [](const MapInfo* a, const MapInfo* b) { return a->isEnabled && !b->isEnabled; });
    for (const MapInfo* map : maps) {
        const bool random = map->id == MapId::random_map;
        // The random card is left out when a platoon needs a definite map, and when a single
        // available map leaves nothing to draw from.
        if (random && (platoonCreationMode || GameData::availableMapsDic->size() == 1))
            continue;
        const engine::Template* prefab = platoonCreationMode ? platoonCreationPrefab.get()
                                         : random            ? randomMapPrefab.get()
                                                             : mapPrefab.get();
        // The cast also turns a null card into null, so a map whose card could not be spawned is
        // left out of the row.
        if (auto* mapCard = dynamic_cast<MapSelectorBase*>(SpawnCard(prefab))) {
            mapCard->Initialize(*map);
            mapSelectors.emplace_back(mapCard);
        }
    }
    // Needs the map cards in place already: it adds nothing to an empty row and looks at the front
    // card to find its position.
    UpdateCreatePlatoonItemState();
    // Passes false because the loop below attaches the despawn handler to the whole row, platoon
    // cards included; attaching it here as well would double it.
    UpdatePlatoonMapSelectionItems(false);
    if (mapSelectors.empty())
        return;
    for (const engine::Ref<MapSelectorItem>& card : mapSelectors)
        card->OnDespawn() += engine::MakeDelegate(this, &MapSelection::OnCardDespawned);
    // The order matters: Reposition gives the toggle group its new toggles, ResetSelection then
    // switches the first one on, and listeners of mapsListReady find a finished row. An empty row
    // returns above and does not raise the event.
    Reposition();
    ResetSelection();
    mapsListReady.Invoke();
}

MapSelectorItem* MapSelection::SpawnCard(const engine::Template* prefab) {
    engine::GameObject* container = mapsContainer.get();
    return mapSelectorItemPool ? mapSelectorItemPool->Spawn(prefab, container ? container->transform() : nullptr)
                               : nullptr;
}

// The player's own platoon decides whether the create card is offered, so that card is settled
// before the platoon cards are refreshed.
void MapSelection::OnMyPlatoonsChanged() {
    UpdateCreatePlatoonItemState();
    UpdatePlatoonMapSelectionItems(true);
}

void MapSelection::OnPlatoonsChanged() {
    UpdatePlatoonMapSelectionItems(true);
}

// Adds or removes the card for creating a platoon. It is offered in team mode to a player without
// a platoon, outside creation mode, and platoonBattleMapSelector remembers it so that it is not
// added twice.
void MapSelection::UpdateCreatePlatoonItemState() {
    const bool hasOwn = platoonsController && platoonsController->MyPlatoons();
    bool changed = false;
    if (HV::Platoons::Models::PlatoonSettings::Enabled() && !hasOwn && !platoonCreationMode &&
        !mapSelectors.empty() && GameData::IsTeamMode() && !platoonBattleMapSelector) {
        if (MapSelectorItem* card = SpawnCard(createPlatoonPrefab.get())) {
            platoonBattleMapSelector = card;
            const bool randomFirst = dynamic_cast<RandomMapSelectorItem*>(mapSelectors.front().get()) != nullptr;
            // The random map keeps the lead if it is there: the new card goes to index 1 behind
            // it, otherwise to index 0.
            mapSelectors.insert(mapSelectors.begin() + (randomFirst ? 1 : 0), engine::Ref<MapSelectorItem>(card));
            changed = true;
        }
    }
    if ((!GameData::IsTeamMode() || hasOwn) && platoonBattleMapSelector) {
        MapSelectorItem* card = platoonBattleMapSelector.get();
        // The card is taken out of both the field and the row and its handler detached before it
        // despawns, so the row is laid out once, at the end.
        platoonBattleMapSelector = nullptr;
        std::erase_if(mapSelectors, [card](const engine::Ref<MapSelectorItem>& shown) { return shown.get() == card; });
        card->OnDespawn() -= engine::MakeDelegate(this, &MapSelection::OnCardDespawned);
        card->Despawn();
        changed = true;
    }
    if (changed)
        Reposition();
}

// Matches the platoon cards, which stand side by side in the row, to the controller's list:
// existing cards are filled anew from the left, missing ones are spawned and surplus ones removed.
// listenToDespawn tells whether new cards get their despawn handler here or from the caller.
void MapSelection::UpdatePlatoonMapSelectionItems(bool listenToDespawn) {
    const HV::Platoons::PlatoonsController::PlatoonList* platoons =
        platoonsController ? platoonsController->Platoons() : nullptr;
    if (platoonCreationMode || !GameData::IsTeamMode())
        return;
    auto isPlatoonCard = [](const engine::Ref<MapSelectorItem>& card) {
        return dynamic_cast<PlatoonMapSelectorItem*>(card.get()) != nullptr;
    };
    auto at = std::find_if(mapSelectors.begin(), mapSelectors.end(), isPlatoonCard);
    // Nothing to show and nothing to remove, so the layout can stay.
    if (!platoons && at == mapSelectors.end())
        return;
    // Kept as an index because the insertions and erasures below invalidate iterators.
    std::size_t insertion = static_cast<std::size_t>(at - mapSelectors.begin());
    if (at == mapSelectors.end()) {
        insertion = 0;
        // With no platoon card yet, the group goes behind the last map that is enabled and allowed
        // by level, searching from the back down to index 1. In a row of random, A, B and a locked
        // C, index 3 fails, index 2 fits and the cards start at 3.
        for (std::size_t i = mapSelectors.size(); i-- > 1;) {
            const auto* map = dynamic_cast<const MapSelectorBase*>(mapSelectors[i].get());
            if (map && map->Info().isEnabled && map->Info().IsAvailableByLevel()) {
                insertion = i + 1;
                break;
            }
        }
    }
    const double now = GameData::CorrectedCurrentTimeStamp();
    // Stands in for a missing list, so the loop does nothing and the cleanup below removes the
    // platoon cards.
    const HV::Platoons::PlatoonsController::PlatoonList none;
    for (const HV::Platoons::Models::Platoon& platoon : platoons ? *platoons : none) {
        const std::optional<MapId> id = engine::EnumParse<MapId>(platoon.MapName);
        const auto map = id ? GameData::allMapsDic->find(*id) : GameData::allMapsDic->end();
        // Expired platoons and those whose map name is unknown or not in the catalogue get no
        // card. The insertion index stays put, so the next platoon takes the slot: with three
        // cards and the second of three platoons expired, the third platoon fills card two and
        // card three is removed.
        if (static_cast<double>(platoon.ExpirationTime) < now || map == GameData::allMapsDic->end())
            continue;
        // A platoon card at this slot is reused; a map card or the end of the row gives null and
        // leads to a new card being spawned.
        auto* card = insertion < mapSelectors.size() ? dynamic_cast<PlatoonMapSelectorItem*>(mapSelectors[insertion].get())
                                                     : nullptr;
        const bool reused = card != nullptr;
        if (!card)
            card = dynamic_cast<PlatoonMapSelectorItem*>(SpawnCard(platoonPrefab.get()));
        if (!card)
            continue;
        card->Initialize(map->second, &platoon);
        // A reused card got its handler when it was added, so only new ones are attached.
        if (listenToDespawn && !reused)
            card->OnDespawn() += engine::MakeDelegate(this, &MapSelection::OnCardDespawned);
        if (!reused)
            mapSelectors.insert(mapSelectors.begin() + static_cast<std::ptrdiff_t>(insertion),
                                engine::Ref<MapSelectorItem>(card));
        ++insertion;
    }
    // The cards left over show platoons that the list no longer holds (a failed request empties it).
    while (insertion < mapSelectors.size()) {
        auto* stale = dynamic_cast<PlatoonMapSelectorItem*>(mapSelectors[insertion].get());
        // The first card of another kind marks the end of the platoon group.
        if (!stale)
            break;
        // Erasing shifts the next card into the same slot, so the index does not move.
        mapSelectors.erase(mapSelectors.begin() + static_cast<std::ptrdiff_t>(insertion));
        stale->OnDespawn() -= engine::MakeDelegate(this, &MapSelection::OnCardDespawned);
        stale->Despawn();
    }
    Reposition();
}

// Handles a card that despawns by itself. The handler is detached so that a card spawned again
// starts without it, and the row then closes the gap.
void MapSelection::OnCardDespawned(MapSelectorItem* card) {
    card->OnDespawn() -= engine::MakeDelegate(this, &MapSelection::OnCardDespawned);
    std::erase_if(mapSelectors,
                  [card](const engine::Ref<MapSelectorItem>& shown) { return shown.get() == card; });
    Reposition();
}

// Lays out the active cards one frame offset apart. With an origin x of 50 and an offset of 200,
// an active, an inactive and another active card go to 50, the origin and 250: inactive cards take
// no place in the row.
void MapSelection::Reposition() {
    const engine::Transform* first = firstFramePos.get();
    const engine::Vector3 origin = first ? first->localPosition() : engine::Vector3();
    const float z = transform()->localPosition().z;
    int i = 0;
    std::vector<engine::ui::ToggleButton*> toggles;
    for (const engine::Ref<MapSelectorItem>& card : mapSelectors) {
        MapSelectorItem* shown = card.get();
        if (!shown)
            continue;
        if (shown->gameObject()->activeSelf()) {
            shown->transform()->SetLocalPosition(
                engine::Vector3(origin.x + mapFramesOffset * static_cast<float>(i), origin.y, z));
            ++i;
        } else {
            shown->transform()->SetLocalPosition(origin);
        }
        // Toggles are gathered in row order, those of inactive cards included.
        if (engine::ui::ToggleButton* toggle = shown->UiToggleButton())
            toggles.push_back(toggle);
    }
    // Half a screen is added to the length of the cards as room at the end: 3 cards at 200 with a
    // half width of 400 give 1000.
    if (engine::ui::ScrollArea* area = scrollableArea.get())
        area->SetContentLength(MeasuredContentLength() + GUIController::HalfScreenWidth());
    if (engine::ui::ToggleButtonGroup* group = MapSelectorsToggleButtonGroup())
        group->SetToggleButtons(toggles);
}

// Each shown card takes one frame offset along the list.
float MapSelection::MeasuredContentLength() const {
    const auto shown = std::count_if(
        mapSelectors.begin(), mapSelectors.end(),
        [](const engine::Ref<MapSelectorItem>& card) { return card && card->gameObject()->activeSelf(); });
    return mapFramesOffset * static_cast<float>(shown);
}

// Selects the front card, whichever kind it is, and records it as the previous selection; an empty
// row or an unset front reference leaves both as they are.
void MapSelection::ResetSelection() {
    if (mapSelectors.empty() || !mapSelectors.front())
        return;
    MapSelectorItem* first = mapSelectors.front().get();
    if (engine::ui::ToggleButton* toggle = first->UiToggleButton())
        toggle->SetIsOn(true);
    previousSelectedMap = first;
}

// Covers the prefabs, layout values and widget references; the row itself, the creation mode and
// the injected services are run-time state and are not visited.
void MapSelection::Fields(engine::FieldVisitor& f) {
    f("mapPrefab", mapPrefab);
    f("randomMapPrefab", randomMapPrefab);
    f("platoonCreationPrefab", platoonCreationPrefab);
    f("createPlatoonPrefab", createPlatoonPrefab);
    f("platoonPrefab", platoonPrefab);
    f("mapsContainer", mapsContainer);
    f("firstFramePos", firstFramePos);
    f("mapFramesOffset", mapFramesOffset);
    f("scrollableArea", scrollableArea);
    f("modeButtonGroup", modeButtonGroup);
    f("teamBattleModeLabelLocalizationAgents", teamBattleModeLabelLocalizationAgents);
}
