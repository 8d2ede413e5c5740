/*
 * Follows the card list from catalogue to battle: entries go in through GameData, a real pool
 * spawns cards from small JSON templates, and taps, events and ticks lead to checks on the cards,
 * the log and the player's profile. MapSelectionTest builds the page with a container and a
 * scripted matchmaker, while EnterBattleTest drives the hangar's entry without the page, up to the
 * scene handed to Loading. Both work on static game state, so catalogue, level and fuel have to be
 * set before the call that reads them.
 */
#include "game/hangar/MapSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/EnumNames.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/battle/base/IMatchMaker.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/MapInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/MapSelectionScroller.h"
#include "game/hangar/HangarForTests.h"
#include "game/hangar/MapSelectorItem.h"
#include "game/hangar/MapSelectorItemPool.h"
#include "game/services/Loading.h"
#include "game/services/ThirdPartyAdsManager.h"
#include "game/ui/UpDownButtons.h"

namespace {

using engine::GameObject;
using engine::testing::LogCapture;
using GameMode = GameData::GameMode;

// Answers every map with the count it was given for it, and remembers what it was asked.
class CountingMatchMaker final : public Matchmaking::IMatchMaker {
public:
    // A map without an entry here is answered with 0 players.
    std::map<MapId, int> counts;
    std::optional<std::string> previousRoom;
    // The createIfNeeded argument of each SelectNewRoom call, in call order.
    std::vector<bool> creations;

    const std::optional<std::string>& PreviousRoom() const override { return previousRoom; }
    void SetPreviousRoom(std::optional<std::string> room) override { previousRoom = std::move(room); }
    int GetTeamForNewPlayer(const TankData&) override { return 0; }
    std::optional<std::string> SelectExistingRoom(const std::string&) override { return std::nullopt; }
    // The room's name is made from the map's, so a test can tell whose room was kept.
    std::optional<std::string> SelectNewRoom(MapId mapId, bool createIfNeeded, int& playersCount,
                                             int) override {
        creations.push_back(createIfNeeded);
        const auto found = counts.find(mapId);
        playersCount = found == counts.end() ? 0 : found->second;
        return "room of " + std::string(engine::EnumName(mapId));
    }
};

constexpr MapId Map1 = MapId::scnb_dr_map_01;
constexpr MapId Map2 = MapId::scnb_dr_map_02;
constexpr MapId Map3 = MapId::scnb_dr_map_03;
constexpr MapId Map4 = MapId::scnb_dr_map_04;
constexpr MapId Random = MapId::random_map;

// The fields name child objects by path, and Child and Shown reach the same objects by the path
// below the root. Button and toggle both sit on the root, so one object serves as UiItem and as
// UiToggleButton.
const char* kMapCard = R"({"name": "MapCard", "components": [
  {"type": "MapSelector", "fields": {"UiItem": "MapCard", "UiToggleButton": "MapCard",
     "mapNameLabels": ["MapCard/name"], "locker": "MapCard/locker", "mapLevelWrapper": "MapCard/level",
     "fuelRequiredWrapper": "MapCard/fuel", "lblFuelRequired": "MapCard/fuel/value",
     "lblMapAvailabilityLevel": "MapCard/level/value", "playersCountWrapper": "MapCard/players",
     "lblPlayersCount": "MapCard/players/value", "waitingIndicator": "MapCard/players/waiting"}},
  {"type": "Button"}, {"type": "ToggleButton"}],
 "children": [{"name": "name", "components": [{"type": "Label"}]}, {"name": "locker"},
   {"name": "level", "children": [{"name": "value", "components": [{"type": "Label"}]}]},
   {"name": "fuel", "children": [{"name": "value", "components": [{"type": "Label"}]}]},
   {"name": "players", "children": [{"name": "value", "components": [{"type": "Label"}]}, {"name": "waiting"}]}]})";
// No test here looks below the root of the random card, so it has just the button and the toggle.
const char* kRandomCard = R"({"name": "RandomCard", "components": [
  {"type": "RandomMapSelectorItem", "fields": {"UiItem": "RandomCard", "UiToggleButton": "RandomCard"}},
  {"type": "Button"}, {"type": "ToggleButton"}]})";

// Replaces the whole catalogue. The available maps are derived from it, so they are worked out
// again at the end; of two entries with the same id the later one stays.
void SetCatalogue(std::initializer_list<MapInfo> maps) {
    GameData::allMapsDic->clear();
    for (const MapInfo& map : maps)
        GameData::allMapsDic->insert_or_assign(map.id, map);
    GameData::UpdateAvailableMaps();
}

// One point above the level's threshold, so the result does not hang on how the exact boundary
// counts. Availability depends on the level as well and is refreshed with it.
void SetLevel(int level) {
    ProfileInfo::SetExperience(ProfileInfo::ExperienceForLevel(level) + 1);
    GameData::UpdateAvailableMaps();
}

MapInfo Map(MapId id, bool enabled, int level, int fuel = 1) {
    return MapInfo(id, enabled, level, false, fuel);
}

// The page as its scene holds it, with its pool and matchmaker given by a container.
class MapSelectionTest : public ::testing::Test {
protected:
    // Declared first and therefore destroyed last, after the container, the pool and the
    // templates.
    engine::testing::TestEngine t;
    engine::di::Container container;
    CountingMatchMaker matchMaker;
    MapSelectorItemPool pool{container, {}};
    std::unique_ptr<engine::Template> mapCard = engine::Template::Parse("MapCard", kMapCard);
    std::unique_ptr<engine::Template> randomCard = engine::Template::Parse("RandomCard", kRandomCard);
    // The same JSON as the map card, but a template of its own, so that Prefab() can tell the two
    // kinds apart.
    std::unique_ptr<engine::Template> creationCard = engine::Template::Parse("CreationCard", kMapCard);
    MapSelection* selection = nullptr;

    void SetUp() override {
        GameData::SetServerDataReceived(true);
        GameData::isConsumableEnabled = false;
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        GameData::gameModes = {GameMode::Deathmatch, GameMode::Team};
        SetLevel(3);
        ProfileInfo::SetMaxFuel(10);
        ProfileInfo::SetFuel(5);
        // At level 3 maps 1 and 2 and the random map are open, map 3 is locked by its level 5, and
        // map 4 is disabled although its level is met. The tests count on the resulting list of
        // five: 1, 2, random, 3, 4.
        SetCatalogue({Map(Map1, true, 1), Map(Map2, true, 1, 2), Map(Map3, true, 5), Map(Map4, false, 1),
                      Map(Random, true, 1)});
        // The page is built from this container, so both bindings come before it.
        container.BindInstance<Matchmaking::IMatchMaker>(&matchMaker);
        container.BindInstance(&pool);
        // The vector is the place of the first card, from which the placing tests count.
        selection = testing_support::AddMapSelectionPage(container, mapCard.get(), randomCard.get(),
                                                         creationCard.get(), engine::Vector3(-300, 20, 0));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& card : selection->MapSelectors())
            names.push_back(card->gameObject()->name());
        return names;
    }
    // Finds a card by its object's name, which is the enum name of its map. Returns null when the
    // list has no such card.
    MapSelectorItem* Card(MapId id) const {
        for (const auto& card : selection->MapSelectors())
            if (card->gameObject()->name() == engine::EnumName(id))
                return card.get();
        return nullptr;
    }
    // Null when the path or the component is missing; tests that use the result directly depend on
    // the paths in the card's JSON.
    template <class T>
    T* Child(MapSelectorItem* card, const char* path) const {
        engine::Transform* child = card->transform()->Find(path);
        return child ? child->gameObject()->GetComponent<T>() : nullptr;
    }
    // Reads the child's own flag and not its parents'. A missing child counts as hidden, so a
    // false answer does not prove that the path exists.
    bool Shown(MapSelectorItem* card, const char* path) const {
        engine::Transform* child = card->transform()->Find(path);
        return child && child->gameObject()->activeSelf();
    }
};

// The order has two keys, enabled before disabled and then level met before level unmet, and
// equals keep the catalogue's order. In the first case map 3 is enabled but needs level 5, so it
// follows the open maps and still precedes map 4, which is disabled. In the last case map 2 needs
// level 4 against the player's 3, which leaves one open map, and the random card is dropped.
TEST_F(MapSelectionTest,
       TheListLeadsWithEnabledMapsThenMapsTheLevelAllowsAndShowsTheRandomMapWithTwoAvailable) {
    struct Case {
        const char* what;
        std::vector<MapInfo> catalogue;
        int level;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"catalogue order among equals; a disabled map the level allows comes after enabled locked maps",
         {Map(Map4, false, 1), Map(Map3, true, 5), Map(Map1, true, 1), Map(Random, true, 1),
          Map(Map2, true, 1)},
         3,
         {"scnb_dr_map_01", "random_map", "scnb_dr_map_02", "scnb_dr_map_03", "scnb_dr_map_04"}},
        {"among disabled maps, those the level allows lead",
         {Map(Map4, false, 9), Map(Map3, false, 1), Map(Map1, true, 1), Map(Map2, true, 1)},
         3,
         {"scnb_dr_map_01", "scnb_dr_map_02", "scnb_dr_map_03", "scnb_dr_map_04"}},
        {"one available map: no random card",
         {Map(Random, true, 1), Map(Map1, true, 1), Map(Map2, true, 4)},
         3,
         {"scnb_dr_map_01", "scnb_dr_map_02"}},
    };
    for (const Case& c : cases) {
        GameData::allMapsDic->clear();
        for (const MapInfo& map : c.catalogue)
            GameData::allMapsDic->insert_or_assign(map.id, map);
        // Comes after the catalogue is filled, because it also refreshes the available maps from
        // it.
        SetLevel(c.level);
        selection->SetMapsList();
        EXPECT_EQ(Names(), c.expected) << c.what;
        // The checks below call front(), which is undefined on an empty list.
        ASSERT_FALSE(selection->MapSelectors().empty());
        EXPECT_EQ(selection->PreviousSelectedMap(), selection->MapSelectors().front().get()) << c.what;
        EXPECT_TRUE(selection->MapSelectors().front()->UiToggleButton()->isOn()) << c.what;
    }
}

TEST_F(MapSelectionTest, ARebuildReusesThePooledCardsAndPlacesThemAlongTheList) {
    selection->SetMapsList();
    std::vector<MapSelectorItem*> first;
    for (const auto& card : selection->MapSelectors())
        first.push_back(card.get());
    selection->SetMapsList();
    std::vector<MapSelectorItem*> second;
    for (const auto& card : selection->MapSelectors())
        second.push_back(card.get());
    // The cards come from two templates, the map card and the random card, and a second build adds
    // no further pool.
    EXPECT_EQ(pool.PoolCount(), 2u);
    // Compared as sets, since the pool may hand the same cards out in another order.
    EXPECT_EQ(std::set<MapSelectorItem*>(first.begin(), first.end()),
              std::set<MapSelectorItem*>(second.begin(), second.end()));
    for (std::size_t i = 0; i < second.size(); ++i) {
        const engine::Vector3 at = second[i]->transform()->localPosition();
        // The step is the default mapFramesOffset: card 0 stands at -300, card 1 at 260, card 2 at
        // 820.
        EXPECT_FLOAT_EQ(at.x, -300 + 560.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(at.y, 20);
    }
}

TEST_F(MapSelectionTest, ACardDespawnedFromOutsideLeavesTheListWhichClosesUp) {
    selection->SetMapsList();
    // Both pointers are taken before the despawn, which shifts the indices.
    MapSelectorItem* second = selection->MapSelectors()[1].get();
    MapSelectorItem* third = selection->MapSelectors()[2].get();
    second->Despawn();
    ASSERT_EQ(selection->MapSelectors().size(), 4u);
    EXPECT_EQ(selection->MapSelectors()[1].get(), third);
    // The third card has moved from 820 to 260, the place the despawned one held.
    EXPECT_FLOAT_EQ(third->transform()->localPosition().x, -300 + 560.0f);
    // The card is switched off and not destroyed, so it can still be read here.
    EXPECT_FALSE(second->gameObject()->activeSelf());
}

TEST_F(MapSelectionTest, PlatoonCreationModeListsOnlyCreationCardsWithoutTheRandomMap) {
    GameData::SetMode(GameMode::Team);
    selection->SetPlatoonCreationMode(true);
    // Maps 3 and 4 are listed although they are locked for battle; just the random map is left
    // out.
    EXPECT_EQ(Names(), (std::vector<std::string>{"scnb_dr_map_01", "scnb_dr_map_02", "scnb_dr_map_03",
                                                 "scnb_dr_map_04"}));
    for (const auto& card : selection->MapSelectors())
        EXPECT_EQ(card->Prefab(), creationCard.get());
    MapSelectorItem* before = selection->MapSelectors().front().get();
    // A marker: a rebuild would put the first card back at -300, so an x that is still 1 shows
    // that none took place.
    before->transform()->SetLocalPosition(engine::Vector3(1, 1, 1));
    selection->SetPlatoonCreationMode(true);
    EXPECT_FLOAT_EQ(before->transform()->localPosition().x, 1) << "the same mode again rebuilds nothing";
    // Nothing is called on the page here; the change of mode alone has to end the creation mode.
    GameData::SetMode(GameMode::Deathmatch);
    EXPECT_FALSE(selection->PlatoonCreationMode()) << "platoons are of team battles only";
}

// The two locked cards have different causes: map 3 is enabled but needs level 5, while map 4 is
// disabled at a level the player has. Both trade the fuel price for the locker and the level line.
TEST_F(MapSelectionTest, CardsShowFuelForAvailableMapsAndTheReasonForLockedOnes) {
    selection->SetMapsList();
    MapSelectorItem* open = Card(Map2);
    MapSelectorItem* locked = Card(Map3);
    MapSelectorItem* soon = Card(Map4);
    ASSERT_TRUE(open && locked && soon);
    EXPECT_EQ(Child<engine::ui::Label>(open, "fuel/value")->text(), "2");
    EXPECT_TRUE(Shown(open, "fuel"));
    EXPECT_FALSE(Shown(open, "locker"));
    EXPECT_FALSE(Shown(open, "level"));
    for (MapSelectorItem* card : {locked, soon}) {
        EXPECT_TRUE(Shown(card, "locker"));
        EXPECT_TRUE(Shown(card, "level"));
        EXPECT_FALSE(Shown(card, "fuel"));
    }
    auto* lockedCard = static_cast<MapSelectorBase*>(locked);
    // This is a plain field, so the label follows it only once SetLocker runs again.
    lockedCard->setTo_lblMapAvailabilityLevel_OnlyMapLevel = true;
    lockedCard->SetLocker();
    EXPECT_EQ(Child<engine::ui::Label>(locked, "level/value")->text(), "5");
    // The template calls this object "name"; on a card in use it bears the name of the map.
    EXPECT_EQ(lockedCard->mapNameLabels.front()->gameObject()->name(), "scnb_dr_map_03");
}

TEST_F(MapSelectionTest, TheFirstTapSelectsACardAndASecondTapOnItEntersTheBattle) {
    LogCapture log;
    // The line the test looks for in the log is written by the hangar's EnterBattle, so a hangar
    // has to exist.
    auto* hangar = GameObject::Create("Hangar")->AddComponent<HangarController>();
    ASSERT_EQ(HangarController::Instance(), hangar);
    selection->SetMapsList();
    // The rebuild has already selected the first card, so another one is needed to see a tap that
    // only selects.
    MapSelectorItem* other = Card(Map2);
    other->UiItem()->Click();
    EXPECT_EQ(selection->PreviousSelectedMap(), other);
    EXPECT_TRUE(other->UiToggleButton()->isOn());
    EXPECT_FALSE(selection->MapSelectors().front()->UiToggleButton()->isOn());
    EXPECT_FALSE(log.Contains("Go to map")) << "a tap on another card only selects it";
    other->UiItem()->Click();
    EXPECT_TRUE(log.Contains("Go to map scnb_dr_map_02"));
    // Entering also stores the map in the profile.
    EXPECT_EQ(ProfileInfo::lastMapId, static_cast<int32_t>(Map2));
}

TEST_F(MapSelectionTest, ALockedCardTakesNoOneIntoBattle) {
    LogCapture log;
    GameObject::Create("Hangar")->AddComponent<HangarController>();
    selection->SetMapsList();
    // Covers both kinds of lock, by level and by a disabled map. Each card gets two taps because
    // the second is the one that would enter.
    for (MapId id : {Map3, Map4}) {
        MapSelectorItem* card = Card(id);
        card->UiItem()->Click();
        card->UiItem()->Click();
    }
    EXPECT_FALSE(log.Contains("Go to map"));
    // The refused taps must not store a map.
    EXPECT_EQ(ProfileInfo::lastMapId, -1);
}

TEST_F(MapSelectionTest, ACardCountsThePlayersItsMatchmakerWouldMeetAndKeepsTheRoom) {
    matchMaker.counts[Map2] = 7;
    selection->SetMapsList();
    auto* open = dynamic_cast<PlayerCountMapSelector*>(Card(Map2));
    auto* locked = dynamic_cast<PlayerCountMapSelector*>(Card(Map3));
    ASSERT_TRUE(open && locked);
    EXPECT_FALSE(Shown(open, "players")) << "hidden until a count arrives";
    open->UpdateRoomStatus(false);
    EXPECT_EQ(matchMaker.creations, std::vector<bool>{false}) << "counting never creates a room";
    // The room met while counting is remembered, although no battle was entered.
    EXPECT_EQ(matchMaker.previousRoom, "room of scnb_dr_map_02");
    EXPECT_TRUE(Shown(open, "players"));
    EXPECT_EQ(Child<engine::ui::Label>(open, "players/value")->text(), "7");
    EXPECT_FALSE(Shown(open, "players/waiting"));
    // With true the card waits: the old count is emptied and the indicator takes its place.
    open->UpdateRoomStatus(true);
    EXPECT_EQ(Child<engine::ui::Label>(open, "players/value")->text(), "");
    EXPECT_TRUE(Shown(open, "players/waiting"));
    // The update that brings out the count on an open card leaves a locked one without it.
    locked->UpdateRoomStatus(false);
    EXPECT_FALSE(Shown(locked, "players"));
}

TEST_F(MapSelectionTest, ALevelRiseInAnInitialisedHangarRebuildsTheListAndSelectsTheFirstCardAgain) {
    ProfileInfo::SetInstalledVehicle(3);
    auto* hangar = GameObject::Create("Hangar")->AddComponent<HangarController>();
    selection->SetMapsList();
    Card(Map2)->UiItem()->Click();
    ASSERT_EQ(selection->PreviousSelectedMap(), Card(Map2));
    // Sent by hand before the first tick, while the hangar has not finished starting.
    Dispatcher::Send<EventId::PlayerLevelChanged>();
    EXPECT_EQ(selection->PreviousSelectedMap(), Card(Map2)) << "a hangar still starting keeps its list";
    // The hangar completes its start over ticks, not within AddComponent.
    t.TickSeconds(1);
    ASSERT_TRUE(hangar->IsInitialized());
    // Map 2 is selected once more, so that a later return to the first card can be seen as a
    // change.
    Card(Map2)->UiItem()->Click();
    // No event is sent by hand this time; the gain in experience has to reach the page by itself.
    SetLevel(5);
    EXPECT_EQ(selection->PreviousSelectedMap(), selection->MapSelectors().front().get());
    // At level 3 the random map stood at index 2. Level 5 opens map 3, and since open maps keep
    // the catalogue's order it now comes before the random map: 1, 2, 3, random, 4.
    EXPECT_EQ(Names()[2], "scnb_dr_map_03") << "the map the new level opens moves up";
}

TEST_F(MapSelectionTest, TheModeTogglesShowTheServersModesAndChooseTheMode) {
    auto* modes = GameObject::Create("Modes")->AddComponent<engine::ui::ToggleButtonGroup>();
    std::vector<engine::ui::ToggleButton*> toggles;
    for (const char* name : {"Deathmatch", "Team"})
        toggles.push_back(
            GameObject::Create(name, modes->transform())->AddComponent<engine::ui::ToggleButton>());
    modes->SetToggleButtons(toggles);
    GameObject* page = selection->gameObject();
    // The fixture's page is already awake, so it gives way to one that receives its mode group
    // first.
    engine::Object::DestroyImmediate(selection);
    // The object stays inactive until the group and the injected objects are in place, because
    // waking the component already uses them.
    page->SetActive(false);
    selection = page->AddComponent<MapSelection>();
    selection->modeButtonGroup = modes;
    selection->Inject(container);
    page->SetActive(true);
    EXPECT_TRUE(modes->gameObject()->activeSelf());
    // The toggles count from 0 and the modes from 1, so index 1 below chooses the mode with value
    // 2, Team.
    EXPECT_EQ(modes->selectedIndex(), static_cast<int>(GameData::Mode()) - 1);
    modes->SetSelectedIndex(1);
    EXPECT_EQ(GameData::Mode(), GameMode::Team);
    GameData::gameModes = {GameMode::Deathmatch};
    // Changing the static list notifies no one, so the event makes the page read it again.
    Dispatcher::Send<EventId::GameModeChanged>();
    EXPECT_FALSE(modes->gameObject()->activeSelf()) << "a single mode offers no choice";
    EXPECT_FALSE(toggles[1]->gameObject()->activeSelf());
}

TEST_F(MapSelectionTest, TheScrollerBringsTheSelectedCardToTheMiddleUnlessThePlayerSwipes) {
    auto* areaObject = GameObject::Create("Area", selection->transform());
    // Awake subscribes through mapSelection. On an active object it would run inside AddComponent,
    // before that field is set, and the scroller would never hear the page.
    areaObject->SetActive(false);
    auto* area = areaObject->AddComponent<engine::ui::ScrollArea>();
    auto* scroller = areaObject->AddComponent<MapSelectionScroller>();
    scroller->mapSelection = selection;
    selection->scrollableArea = area;
    area->SetVisibleAreaLength(1000);
    areaObject->SetActive(true);
    selection->SetMapsList();
    const float hidden = area->ContentLength() - area->VisibleAreaLength();
    // The expected value below is divided by this length, and with nothing hidden the scroller
    // would stay at 0.
    ASSERT_GT(hidden, 0);
    MapSelectorItem* fourth = selection->MapSelectors()[3].get();
    fourth->UiItem()->Click();
    // The coroutine's first write is the starting value, as no time has passed yet; the frame time
    // added by a tick gives the first movement.
    t.Tick();
    EXPECT_GT(area->Value(), 0) << "under way";
    // Longer than the default scrolling time of 0.35 seconds, so the movement is over.
    t.TickSeconds(0.5);
    // The fourth card is at -300 + 3 * 560 = 1380, and 500 is half of the view, which gives 880 /
    // hidden.
    const float target = (fourth->transform()->localPosition().x - 500) / hidden;
    // The last write happens just before the time is up, so the value is near the target and need
    // not equal it.
    EXPECT_NEAR(area->Value(), target, 0.02f);

    // Starts a scroll back to the first card, which the drag below interrupts while it is under
    // way.
    selection->MapSelectors()[0]->UiItem()->Click();
    ASSERT_TRUE(area->PressBackground());
    ASSERT_TRUE(area->Drag(5));
    const float held = area->Value();
    t.TickSeconds(0.5);
    EXPECT_FLOAT_EQ(area->Value(), held) << "the player's swipe wins";
    area->ReleaseBackground();

    // Makes the hidden length exactly 0, the case in which the scroller picks 0 as its target and
    // does not divide.
    area->SetVisibleAreaLength(area->ContentLength());
    // Restarts the scroll without a tap, since the scroller also listens to this event.
    Dispatcher::Send<EventId::GameModeChanged>();
    t.TickSeconds(0.5);
    EXPECT_TRUE(std::isfinite(area->Value())) << "content no longer than the view scrolls nowhere";
}

}  // namespace

namespace {

// The hangar's way into battle, with the catalogue and the player's fuel set per case.
class EnterBattleTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    HangarController* hangar = nullptr;
    // The int1 of each VoiceRequired event, in order of arrival.
    std::vector<int32_t> voices;

    void SetUp() override {
        GameData::SetServerDataReceived(true);
        SetLevel(3);
        ProfileInfo::SetMaxFuel(10);
        hangar = GameObject::Create("Hangar")->AddComponent<HangarController>();
        Dispatcher::Subscribe<EventId::VoiceRequired>(engine::MakeDelegate(this, &EnterBattleTest::OnVoice));
    }
    // The dispatcher outlives the fixture, so an entry left behind would call into a destroyed
    // object during a later test. The delegate is built from the same object and method as the one
    // subscribed.
    void TearDown() override {
        Dispatcher::Unsubscribe<EventId::VoiceRequired>(
            engine::MakeDelegate(this, &EnterBattleTest::OnVoice));
    }
    void OnVoice(EventInfo_I& info) { voices.push_back(info.int1); }
};

TEST_F(EnterBattleTest, RefusalsLogWhyAndLeaveTheHangarUsable) {
    struct Case {
        const char* what;
        std::vector<MapInfo> catalogue;
        MapId requested;
        double fuel;
        const char* logged;
        bool voiced;
    };
    // The first three rows fail on finding a map; in the third, map 3 needs level 9 against the
    // player's 3, so there is nothing to draw. The last row gets further: its map is found and
    // logged, and then 2.5 fuel does not cover the price of 3. That is the one refusal with a
    // voice.
    const std::vector<Case> cases = {
        {"a map the catalogue lacks",
         {Map(Map1, true, 1)},
         Map2,
         5,
         "The map scnb_dr_map_02 is not found in server data!",
         false},
        {"the random map without its entry",
         {Map(Map1, true, 1)},
         Random,
         5,
         "The map random_map is not found in server data!",
         false},
        {"the random map with no map to draw",
         {Map(Random, true, 1), Map(Map3, true, 9)},
         Random,
         5,
         "No map is available for a random battle",
         false},
        {"too little fuel for the map", {Map(Map1, true, 1, 3)}, Map1, 2.5, "Go to map scnb_dr_map_01", true},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so that a line logged by an earlier one cannot satisfy the
        // check.
        LogCapture log;
        voices.clear();
        GameData::allMapsDic->clear();
        for (const MapInfo& map : c.catalogue)
            GameData::allMapsDic->insert_or_assign(map.id, map);
        GameData::UpdateAvailableMaps();
        ProfileInfo::SetFuel(c.fuel);
        // Set before each row to see which refusal lowers it: the one for fuel does, the others
        // leave it as it was.
        HangarController::isObjectStillNotLoad = true;
        hangar->EnterBattle(c.requested, {});
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        // A flag left up would make the hangar ignore the next row's call as a second entry.
        EXPECT_FALSE(hangar->IsBattleEntering()) << c.what;
        EXPECT_EQ(voices, c.voiced ? std::vector<int32_t>{33} : std::vector<int32_t>{}) << c.what;
        EXPECT_EQ(HangarController::isObjectStillNotLoad, !c.voiced) << c.what;
    }
}

TEST_F(EnterBattleTest, TheRandomMapAsksTheFuelOfItsOwnEntryAndGoesToAnAvailableMap) {
    LogCapture log;
    // Fuel of 1 covers the random entry but neither map that can be drawn, as both cost 6; asking
    // the drawn map's price would end in a refusal and a voice. Map 3 is cheap but needs level 9,
    // so it must not be drawn.
    SetCatalogue(
        {Map(Random, true, 1, 1), Map(Map1, true, 1, 6), Map(Map2, true, 1, 6), Map(Map3, true, 9, 1)});
    ProfileInfo::SetFuel(1);
    hangar->EnterBattle(Random, {});
    // The draw is random, so either open map is accepted.
    EXPECT_TRUE(log.Contains("Go to map scnb_dr_map_01, Chosen random map") ||
                log.Contains("Go to map scnb_dr_map_02, Chosen random map"));
    EXPECT_TRUE(voices.empty()) << "the fuel suffices for the random map's entry";
}

TEST_F(EnterBattleTest, ASecondEntryWhileTheFirstIsUnderWayDoesNothing) {
    SetCatalogue({Map(Map1, true, 1, 1), Map(Map2, true, 1, 1)});
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    ProfileInfo::SetFuel(5);
    LogCapture log;
    hangar->EnterBattle(Map1, {});
    ASSERT_TRUE(hangar->IsBattleEntering()) << log.Text();
    // No tick has run since the call, so the scene was chosen within EnterBattle itself.
    EXPECT_EQ(Loading::SceneToLoad(), "scnb_dr_map_01");
    EXPECT_EQ(ProfileInfo::FuelRequired(), 1) << "the battle takes the map's fuel";
    // Map 2 is open and within the player's fuel, so nothing but the entry under way can hold it
    // back.
    hangar->EnterBattle(Map2, {});
    EXPECT_FALSE(log.Contains("Go to map scnb_dr_map_02"));
    EXPECT_EQ(Loading::SceneToLoad(), "scnb_dr_map_01");
}

// An advert that stays on screen until the test closes it.
class HeldAdvert : public ThirdPartyAdsService {
public:
    HeldAdvert() : ThirdPartyAdsService("Held", {}) {}
    bool HasRewardedVideos() const override { return false; }
    bool Initialize() override { return true; }
    void Terminate() override {}
    // Keeps the callback instead of calling it, so the advert counts as open until the test calls
    // close.
    void ShowInterstitial() override { close = ClosingCallback(); }
    void ShowRewardedVideo() override {}
    // Empty until an interstitial has been shown, which the test takes as the sign that the advert
    // is up.
    Callback close;
};

TEST_F(EnterBattleTest, AnAdvertBeforeTheBattleHoldsItsLoadUntilItHasClosed) {
    SetCatalogue({Map(Map1, true, 1, 1)});
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    ProfileInfo::SetFuel(5);
    std::vector<std::unique_ptr<ThirdPartyAdsService>> services;
    services.push_back(std::make_unique<HeldAdvert>());
    // Taken before the vector is moved away. Moving a unique_ptr leaves its object in place, so
    // this pointer stays good until the manager is destroyed.
    auto* advert = static_cast<HeldAdvert*>(services.back().get());
    ASSERT_TRUE(ThirdPartyAdsManager::Create(std::move(services)));
    // The settings are matched to the service by the name passed to its constructor.
    ThirdPartyAdsManager::SetupService("Held", core::JsonNode{{"beforeBattle", true}});
    LogCapture log;

    hangar->EnterBattle(Map1, {});
    t.TickSeconds(1);
    ASSERT_TRUE(advert->close) << log.Text();
    EXPECT_TRUE(Loading::SceneToLoad().empty()) << "nothing loads under the advert";
    // The entry still counts as under way during the wait, so a further tap could not start
    // another.
    EXPECT_TRUE(hangar->IsBattleEntering());
    // The wait for the advert must not be reported as a load that failed to start.
    EXPECT_FALSE(log.Contains("did not start loading")) << log.Text();

    advert->close(true);
    // The load resumes in the tick after the closing, not necessarily inside the callback.
    t.Tick();
    EXPECT_EQ(Loading::SceneToLoad(), "scnb_dr_map_01");
    EXPECT_TRUE(hangar->IsBattleEntering());
    EXPECT_FALSE(log.Contains("did not start loading")) << log.Text();
    // The manager is static, so without this the held advert would still be there for the next
    // test.
    ThirdPartyAdsManager::Destroy();
}

}  // namespace
