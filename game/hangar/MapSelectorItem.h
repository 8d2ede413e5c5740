#pragma once

#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/object/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/fwd.h"
#include "game/battle/matchmaking/IMatchMakable.h"
#include "game/core/bus/fwd.h"
#include "game/data/MapInfo.h"
#include "game/net/bundles/MultiPrefabPool.h"

class MapSelection;
class MapSelectorItemPool;
class ActivatedUpDownButton;
namespace Matchmaking {
class IMatchMaker;
}

// A card of the map selection's list, taken from the card pool. The first tap selects it, a tap on the
// selected card activates it.
class MapSelectorItem : public engine::Script, public engine::di::Injectable, public IReinitializable {
public:
    engine::ui::Button* UiItem() const { return uiItem.get(); }
    void SetUiItem(engine::ui::Button* button) { uiItem = button; }
    engine::ui::ToggleButton* UiToggleButton() const { return uiToggleButton.get(); }
    void SetUiToggleButton(engine::ui::ToggleButton* toggle) { uiToggleButton = toggle; }
    // Raised with the card once it is back in the pool.
    engine::Event<MapSelectorItem*>& OnDespawn() { return onDespawn; }
    const engine::Template* Prefab() const { return prefab.get(); }

    // The card's own action: nothing for a plain card.
    virtual void OnClick() {}
    // Back to the pool it came from.
    virtual void Despawn();

    void Initialize(const engine::Template* prefab) override;
    void Inject(engine::di::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void OnClick(engine::GameObject* button);

    MapSelectorItemPool* mapSelectorItemPool = nullptr;
    engine::Ref<MapSelection> mapSelection;

private:
    engine::Delegate<void(engine::GameObject*)> TapHandler();

    engine::Ref<engine::ui::Button> uiItem;
    engine::Ref<engine::ui::ToggleButton> uiToggleButton;
    engine::Ref<engine::Template> prefab;
    engine::Event<MapSelectorItem*> onDespawn;
};

// A card of one map: its name, preview, lock or fuel, and the matchmaker it hands to the battle.
class MapSelectorBase : public MapSelectorItem {
public:
    const MapInfo& Info() const { return mapInfo; }
    Matchmaking::IMatchMaker* MatchMaker() const { return matchMaker; }
    // The player's level reaches the map's and the map is enabled.
    bool IsMapAvailableForPlay() const;

    virtual void Initialize(const MapInfo& info);
    using MapSelectorItem::Initialize;
    // Enters the battle on the card's map when it is available for play.
    void OnClick() override;
    void Despawn() override;
    void SetLocker();

    void Awake() override;
    void OnDestroy() override;
    void Inject(engine::di::Container& container) override;
    void Fields(engine::FieldVisitor& f) override;

    std::vector<engine::Ref<engine::ui::Label>> mapNameLabels;
    engine::Ref<engine::GameObject> locker;
    engine::Ref<ActivatedUpDownButton> disablerScript;
    engine::Ref<engine::GameObject> mapLevelWrapper;
    engine::Ref<engine::GameObject> fuelRequiredWrapper;
    std::vector<engine::Ref<engine::ui::Sprite>> mapPreviewSprites;
    engine::Ref<engine::ui::Label> lblFuelRequired;
    engine::Ref<engine::ui::Label> lblMapAvailabilityLevel;
    bool setTo_lblMapAvailabilityLevel_OnlyMapLevel = false;

protected:
    using MapSelectorItem::OnClick;
    // Into battle on the card's map with the card's matchmaker, through the consumables page when the
    // server offers kits.
    void EnterBattle();
    void ListenToLanguage(bool listen);
    void OnLanguageChange(EventInfo_SimpleEvent&);

    MapInfo mapInfo{MapId::LoadingScene, false, 0, false, 0};
    Matchmaking::IMatchMaker* matchMaker = nullptr;

private:
    bool listensToLanguage = false;
};

// A map card that shows how many players its matchmaker would meet on the map.
class PlayerCountMapSelector : public MapSelectorBase, public Matchmaking::IMatchMakable {
public:
    // Asks the matchmaker for the room it would choose without creating one, keeps it as its previous room
    // and shows the count.
    void UpdateRoomStatus(bool showWaitingIndicator) override;
    void SetPlayersCount(int count, bool showWaitingIndicator);

    void Initialize(const MapInfo& info) override;
    using MapSelectorBase::Initialize;
    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::GameObject> playersCountWrapper;
    engine::Ref<engine::ui::Label> lblPlayersCount;
    engine::Ref<engine::GameObject> waitingIndicator;
};

// The card of an ordinary map.
class MapSelector final : public PlayerCountMapSelector {};

// The card of the random map.
class RandomMapSelectorItem final : public MapSelectorBase {};
