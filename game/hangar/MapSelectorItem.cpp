/*
 * Fills the map cards of the hangar's selection list, reacts to taps on them and sends the player
 * into battle. Initialize gives a card its map and draws name, preview and lock from it; a
 * language change redraws the lock. A tap comes in through the button while the card is enabled,
 * is compared with the last tapped card kept in the shared MapSelection, and on a repeat runs the
 * card's own action. For a map card that action leads to the battle, with its matchmaker bound
 * into the battle's container.
 */
#include "game/hangar/MapSelectorItem.h"

#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"
#include "game/battle/base/IMatchMaker.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/MapSelection.h"
#include "game/hangar/MapSelectorItemPool.h"
#include "game/net/bundles/AtlasesManager.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(MapSelector, "MapSelector");
ENGINE_REGISTER_COMPONENT(RandomMapSelectorItem, "RandomMapSelectorItem");

namespace {

constexpr int LANGUAGE_PRIORITY = 3;
constexpr const char* PREVIEW_SPRITE_PREFIX = "Map_Selection_";
constexpr const char* CONSUMABLES_PAGE = "ConsumablesPage";

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get())
        o->SetActive(active);
}

}  // namespace

// Keeps the template the card was spawned from, because Despawn must name it to the pool. The cast
// is needed as the reference holds a non-const template.
void MapSelectorItem::Initialize(const engine::Template* spawnedFrom) {
    prefab = const_cast<engine::Template*>(spawnedFrom);
}

void MapSelectorItem::Inject(engine::di::Container& container) {
    mapSelectorItemPool = container.TryResolve<MapSelectorItemPool>();
    mapSelection = container.TryResolve<MapSelection>();
}

// The cast picks the overload that takes the tapped object, since OnClick also exists without
// arguments. OnEnable and OnDisable both build their handler here, so the one removed matches the
// one added.
engine::Delegate<void(engine::GameObject*)> MapSelectorItem::TapHandler() {
    return engine::MakeDelegate(
        this, static_cast<void (MapSelectorItem::*)(engine::GameObject*)>(&MapSelectorItem::OnClick));
}

void MapSelectorItem::OnEnable() {
    if (engine::ui::Button* button = uiItem.get())
        button->clicked() += TapHandler();
}

void MapSelectorItem::OnDisable() {
    if (engine::ui::Button* button = uiItem.get())
        button->clicked() -= TapHandler();
}

// The card's toggle answers the tap as well, so the tapped card becomes the list's selected one.
void MapSelectorItem::OnClick(engine::GameObject*) {
    // The earlier selection is read before this card is recorded as the new one. A card tapped for
    // the first time finds another card or none there and is just recorded; tapped again, it finds
    // itself and runs its action. Recording first would make the first tap act as well.
    MapSelection* selection = mapSelection.get();
    const bool selectedBefore = selection && selection->PreviousSelectedMap() == this;
    if (engine::ui::ToggleButton* toggle = uiToggleButton.get())
        toggle->SetIsOn(true);
    if (selectedBefore)
        OnClick();
    // Looked up again instead of reusing the pointer from above, because the card's action can
    // change pages and the selection may be gone by then.
    if (MapSelection* still = mapSelection.get())
        still->SetPreviousSelectedMap(this);
}

void MapSelectorItem::Despawn() {
    if (mapSelectorItemPool)
        mapSelectorItemPool->Despawn(prefab.get(), this);
    else
        gameObject()->SetActive(false);
    onDespawn.Invoke(this);
}

void MapSelectorItem::Fields(engine::FieldVisitor& f) {
    f("UiItem", uiItem);
    f("UiToggleButton", uiToggleButton);
}

// One test serves the lock, the tap and the player count, so a card drawn as locked does not enter
// the battle either.
bool MapSelectorBase::IsMapAvailableForPlay() const {
    return mapInfo.IsAvailableByLevel() && mapInfo.isEnabled;
}

void MapSelectorBase::Awake() {
    ListenToLanguage(true);
}

void MapSelectorBase::OnDestroy() {
    ListenToLanguage(false);
}

void MapSelectorBase::Inject(engine::di::Container& container) {
    MapSelectorItem::Inject(container);
    matchMaker = container.TryResolve<Matchmaking::IMatchMaker>();
}

// A card back from the pool listens again, so that a reused card follows the language as a new one does.
void MapSelectorBase::Initialize(const MapInfo& info) {
    ListenToLanguage(true);
    mapInfo = info;
    const std::string name(engine::EnumName(mapInfo.id));
    gameObject()->SetName(name);
    for (const engine::Ref<engine::ui::Label>& label : mapNameLabels) {
        engine::ui::Label* shown = label.get();
        if (!shown)
            continue;
        shown->gameObject()->SetName(name);
        LabelLocalizationAgent* agent = shown->GetComponent<LabelLocalizationAgent>();
        if (!agent)
            agent = shown->gameObject()->AddComponent<LabelLocalizationAgent>();
        agent->LocalizeLabel();
    }
    // The random map's card keeps the preview it was laid out with. For other maps the sprite name
    // is the prefix plus the enum name, so a map named abc looks for Map_Selection_abc.
    if (name != engine::EnumName(MapId::random_map)) {
        const engine::ui::SpriteCollection* atlas = AtlasesManager::GetAtlasDataById(AtlasId::SplashScreens);
        for (const engine::Ref<engine::ui::Sprite>& preview : mapPreviewSprites) {
            engine::ui::Sprite* sprite = preview.get();
            if (!sprite || !atlas)
                continue;
            sprite->SetCollection(atlas->name());
            sprite->SetSprite(PREVIEW_SPRITE_PREFIX + name);
        }
    }
    SetLocker();
}

// Sets both groups of objects in either case, because a reused card may still carry the opposite
// state from its former map.
void MapSelectorBase::SetLocker() {
    if (IsMapAvailableForPlay()) {
        if (ActivatedUpDownButton* disabler = disablerScript.get())
            disabler->SetActivated(true);
        SetActive(locker, false);
        SetActive(mapLevelWrapper, false);
        SetActive(fuelRequiredWrapper, true);
        if (engine::ui::Label* label = lblFuelRequired.get())
            label->SetText(std::to_string(mapInfo.fuelRequired));
        return;
    }
    SetActive(locker, true);
    if (ActivatedUpDownButton* disabler = disablerScript.get())
        disabler->SetActivated(false);
    SetActive(mapLevelWrapper, true);
    SetActive(fuelRequiredWrapper, false);
    engine::ui::Label* label = lblMapAvailabilityLevel.get();
    if (!label)
        return;
    // A disabled map shows the lblMapSoon text even when the player's level is also too low.
    // Otherwise the required level is shown: for level 7, either the bare 7 or the localized text
    // with 7 filled in, depending on the flag.
    if (!mapInfo.isEnabled)
        label->SetText(Localizer::GetText("lblMapSoon"));
    else if (setTo_lblMapAvailabilityLevel_OnlyMapLevel)
        label->SetText(std::to_string(mapInfo.mapLevel));
    else
        label->SetText(Localizer::GetText("lblMapAvailabilityLevel", mapInfo.mapLevel));
}

void MapSelectorBase::OnClick() {
    if (!IsMapAvailableForPlay())
        return;
    ProfileInfo::lastMapId = static_cast<int32_t>(mapInfo.id);
    EnterBattle();
}

void MapSelectorBase::EnterBattle() {
    Matchmaking::IMatchMaker* chosen = matchMaker;
    // Captures the matchmaker's pointer and not the card, so the callback can still run after the
    // card is despawned. The matchmaker itself has to live until then.
    HangarController::ExtraBindings bindings = [chosen](engine::di::Container& container) {
        if (!chosen)
            return;
        engine::Debug::Log("matchMaker.PreviousRoom in Callback: " + chosen->PreviousRoom().value_or(""));
        container.BindInstance<Matchmaking::IMatchMaker>(chosen);
    };
    // Without a consumables page in the hangar the loadout is the one its slot panels hold.
    if (!GameData::isConsumableEnabled || !GUIPager::HasPage(CONSUMABLES_PAGE)) {
        if (HangarController* hangar = HangarController::Instance())
            hangar->EnterBattle(mapInfo.id, std::move(bindings));
        return;
    }
    ParamDict data;
    data.Add("mapId", mapInfo.id);
    data.Add("extraBindings", std::move(bindings));
    AudioDispatcher::PlayClip(UIHangarSoundEnum::PageConsumableKit, false);
    GUIPager::SetActivePage(CONSUMABLES_PAGE, true, -1, std::move(data));
}

void MapSelectorBase::Despawn() {
    ListenToLanguage(false);
    MapSelectorItem::Despawn();
}

// Awake and Initialize both ask to listen; Despawn and OnDestroy both ask to stop. The flag drops
// the repeats: a new card that runs Awake and then Initialize subscribes once, and one destroyed
// after Despawn unsubscribes once.
void MapSelectorBase::ListenToLanguage(bool listen) {
    if (listen == listensToLanguage)
        return;
    listensToLanguage = listen;
    if (listen)
        Dispatcher::Subscribe<EventId::OnLanguageChange, &MapSelectorBase::OnLanguageChange>(
            this, LANGUAGE_PRIORITY);
    else
        Dispatcher::Unsubscribe<EventId::OnLanguageChange, &MapSelectorBase::OnLanguageChange>(this);
}

// The lock texts are plain strings set by SetLocker and have to be fetched again; the map names
// are left to their localization agents.
void MapSelectorBase::OnLanguageChange(EventInfo_SimpleEvent&) {
    SetLocker();
}

void MapSelectorBase::Fields(engine::FieldVisitor& f) {
    MapSelectorItem::Fields(f);
    f("mapNameLabels", mapNameLabels);
    f("locker", locker);
    f("disablerScript", disablerScript);
    f("mapLevelWrapper", mapLevelWrapper);
    f("fuelRequiredWrapper", fuelRequiredWrapper);
    f("mapPreviewSprites", mapPreviewSprites);
    f("lblFuelRequired", lblFuelRequired);
    f("lblMapAvailabilityLevel", lblMapAvailabilityLevel);
    f("setTo_lblMapAvailabilityLevel_OnlyMapLevel", setTo_lblMapAvailabilityLevel_OnlyMapLevel);
}

void PlayerCountMapSelector::Awake() {
    MapSelectorBase::Awake();
    SetActive(playersCountWrapper, false);
}

void PlayerCountMapSelector::Initialize(const MapInfo& info) {
    MapSelectorBase::Initialize(info);
    SetActive(playersCountWrapper, false);
}

void PlayerCountMapSelector::UpdateRoomStatus(bool showWaitingIndicator) {
    // SelectNewRoom is handed the count to fill in; the -1 remains when there is no matchmaker.
    // Without an installed vehicle, the group passed is 0.
    int count = -1;
    if (matchMaker) {
        const VehicleInfo* vehicle = ProfileInfo::InstalledVehicleInfo();
        matchMaker->SetPreviousRoom(
            matchMaker->SelectNewRoom(mapInfo.id, false, count, vehicle ? vehicle->vehicleGroup : 0));
    }
    SetPlayersCount(count, showWaitingIndicator);
}

// A locked map hides the whole counter whatever the arguments. Otherwise the number and the
// indicator take turns: 12 players read as 12, and while waiting the label is blank and the
// indicator shows.
void PlayerCountMapSelector::SetPlayersCount(int count, bool showWaitingIndicator) {
    if (!IsMapAvailableForPlay()) {
        SetActive(playersCountWrapper, false);
        return;
    }
    SetActive(playersCountWrapper, true);
    if (engine::ui::Label* label = lblPlayersCount.get())
        label->SetText(showWaitingIndicator ? std::string() : std::to_string(count));
    SetActive(waitingIndicator, showWaitingIndicator);
}

void PlayerCountMapSelector::Fields(engine::FieldVisitor& f) {
    MapSelectorBase::Fields(f);
    f("playersCountWrapper", playersCountWrapper);
    f("lblPlayersCount", lblPlayersCount);
    f("waitingIndicator", waitingIndicator);
}
