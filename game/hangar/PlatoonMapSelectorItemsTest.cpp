/*
 * Builds a map selection page in team mode from small JSON card templates and checks which platoon
 * cards it lists, when they go, and what their taps do. Platoons reach the page by two routes: the
 * controller's TakeList supplies the open platoons, while Own writes the player's own platoons
 * into the profile and announces the change. Kinds and First then read the page's cards back, by
 * label or by type. The game state is largely static, so SetUp fills it before the page is made
 * and TearDown undoes the hooks and the event bus. The clock value is taken once in SetUp, and
 * expirations are written as offsets from it.
 */
#include "game/hangar/PlatoonMapSelectorItems.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/battle/matchmaking/PlatoonMatchMaker.h"
#include "game/chat/PlatoonsController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/time/HalvoTimer.h"
#include "game/data/GameData.h"
#include "game/data/MapInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarForTests.h"
#include "game/hangar/MapSelection.h"
#include "game/hangar/MapSelectorItemPool.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/Settings.h"
#include "game/ui/MessageBoxForTests.h"

namespace {

using GameMode = GameData::GameMode;
using HV::Platoons::Models::Platoon;
using HV::Platoons::Models::PlatoonSettings;

constexpr MapId Map1 = MapId::scnb_dr_map_01;
constexpr MapId Map2 = MapId::scnb_dr_map_02;
constexpr MapId Map3 = MapId::scnb_dr_map_03;

// Field values are object paths that start at the template's root, so "MapCard" ties UiItem and
// UiToggleButton to components on the card object itself.
const char* kMapCard = R"({"name": "MapCard", "components": [
  {"type": "MapSelector", "fields": {"UiItem": "MapCard", "UiToggleButton": "MapCard"}},
  {"type": "Button"}, {"type": "ToggleButton"}]})";
const char* kRandomCard = R"({"name": "RandomCard", "components": [
  {"type": "RandomMapSelectorItem", "fields": {"UiItem": "RandomCard", "UiToggleButton": "RandomCard"}},
  {"type": "Button"}, {"type": "ToggleButton"}]})";
const char* kCreateCard = R"({"name": "CreateCard", "components": [
  {"type": "CreatePlatoonMapSelectorItem", "fields": {"UiItem": "CreateCard", "UiToggleButton": "CreateCard"}},
  {"type": "Button"}, {"type": "ToggleButton"}]})";
// The price renderer sits on a child, with its amount label one level deeper, because the tests
// check whether that child object is switched on or off for a given price.
const char* kCreationCard = R"({"name": "CreationCard", "components": [
  {"type": "PlatoonCreationMapSelectorItem", "fields": {"UiItem": "CreationCard", "UiToggleButton": "CreationCard",
     "platoonCreationPriceRenderer": "CreationCard/price"}},
  {"type": "Button"}, {"type": "ToggleButton"}],
 "children": [{"name": "price", "components": [{"type": "PriceRendererEx", "fields": {"amount": "CreationCard/price/amount"}}],
   "children": [{"name": "amount", "components": [{"type": "Label"}]}]}]})";
// The two labels need separate children: creator is read back by the tests, and remainingTime is
// the card's countdown text.
const char* kPlatoonCard = R"({"name": "PlatoonCard", "components": [
  {"type": "PlatoonMapSelectorItem", "fields": {"UiItem": "PlatoonCard", "UiToggleButton": "PlatoonCard",
     "creator": "PlatoonCard/creator", "remainingTime": "PlatoonCard/time"}},
  {"type": "Button"}, {"type": "ToggleButton"}],
 "children": [{"name": "creator", "components": [{"type": "Label"}]}, {"name": "time", "components": [{"type": "Label"}]}]})";

// The map selection in team mode with the platoon cards, the platoons controller and a card pool.
class PlatoonCardsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    // The pool takes the container in its constructor, so it has to be declared after it; members
    // are built in declaration order.
    MapSelectorItemPool pool{container, {}};
    // The fixture owns the five parsed templates, and the page is handed raw pointers to them.
    std::unique_ptr<engine::Template> mapCard = engine::Template::Parse("MapCard", kMapCard);
    std::unique_ptr<engine::Template> randomCard = engine::Template::Parse("RandomCard", kRandomCard);
    std::unique_ptr<engine::Template> createCard = engine::Template::Parse("CreateCard", kCreateCard);
    std::unique_ptr<engine::Template> creationCard = engine::Template::Parse("CreationCard", kCreationCard);
    std::unique_ptr<engine::Template> platoonCard = engine::Template::Parse("PlatoonCard", kPlatoonCard);
    // Both pointers refer to components created in SetUp; the fixture does not own them and must
    // not delete them.
    HV::Platoons::PlatoonsController* controller = nullptr;
    MapSelection* selection = nullptr;
    std::int64_t now = 0;

    // The order matters here: the dispatcher exists before anything that may subscribe or send,
    // the mode list is filled before a mode is chosen, and the container has its bindings before
    // the page is built from it.
    void SetUp() override {
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        GameData::SetServerDataReceived(true);
        GameData::isConsumableEnabled = false;
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        GameData::gameModes = {GameMode::Deathmatch, GameMode::Team};
        GameData::SetMode(GameMode::Team);
        // One point past the threshold of level 3, so the player's level does not hang on how the
        // exact boundary is treated.
        ProfileInfo::SetExperience(ProfileInfo::ExperienceForLevel(3) + 1);
        GameData::allMapsDic->clear();
        // Map3 is the one map given 9 instead of 1 as its third argument. In the expected lists
        // the platoon cards stand just before it, which makes it the card that shows where they
        // are inserted.
        for (const MapInfo& map : {MapInfo(Map1, true, 1, false, 1), MapInfo(MapId::random_map, true, 1, false, 1),
                                   MapInfo(Map2, true, 1, false, 1), MapInfo(Map3, true, 9, false, 1)})
            GameData::allMapsDic->insert_or_assign(map.id, map);
        GameData::UpdateAvailableMaps();
        // A platoon costs 2 gold for the tests unless one loads other settings; the purse checks
        // depend on this number.
        const core::JsonNode settings = core::JsonNode{{"isEnabled", true}, {"price", {{"currency", "Gold"}, {"value", 2}}}};
        PlatoonSettings::Load(&settings);
        controller = engine::GameObject::Create("PlatoonsController")->AddComponent<HV::Platoons::PlatoonsController>();
        container.BindInstance(controller);
        container.BindInstance(&pool);
        // The binding depends on the receiving type, so each of the two platoon card classes gets
        // a PlatoonMatchMaker wherever it asks for an IMatchMaker. Being transient, it gives every
        // card its own matchmaker, which can then hold that card's platoon.
        container.BindTransientWhenInjectedInto<Matchmaking::IMatchMaker, Matchmaking::PlatoonMatchMaker,
                                                PlatoonMapSelectorItem>();
        container.BindTransientWhenInjectedInto<Matchmaking::IMatchMaker, Matchmaking::PlatoonMatchMaker,
                                                PlatoonCreationMapSelectorItem>();
        selection = testing_support::AddMapSelectionPage(container, mapCard.get(), randomCard.get(), creationCard.get());
        // The helper takes only the ordinary, random and creation templates; these two must be set
        // before SetMapsList needs a create or platoon card.
        selection->createPlatoonPrefab = createCard.get();
        selection->platoonPrefab = platoonCard.get();
        now = static_cast<std::int64_t>(GameData::CorrectedCurrentTimeStamp());
        MessageBox::splashCamera = [] { return static_cast<engine::ui::UICamera*>(nullptr); };
        MessageBox::hideSplash = [] {};
        testing_support::MakeMessageBox();
    }
    // These statics outlive the fixture. Without the reset, the next test would start with this
    // one's hooks, platoon price, timer state and subscriptions.
    void TearDown() override {
        MessageBox::splashCamera = nullptr;
        MessageBox::hideSplash = nullptr;
        PlatoonSettings::Load(nullptr);
        HalvoTimer::ResetForTests();
        Dispatcher::ResetForTests();
    }
    // Builds a platoon whose player has id 7 regardless of the creator name. The expiration is an
    // absolute timestamp, so callers pass now plus or minus an offset.
    static Platoon Made(int id, const char* map, std::int64_t expiration, const char* creator = "Pike") {
        Platoon platoon;
        platoon.ID = id;
        platoon.MapName = map;
        platoon.ExpirationTime = expiration;
        platoon.Player = HV::Models::Player(7, creator);
        return platoon;
    }
    // Replaces the whole list of the player's platoons, so Own({}) leaves the player with none.
    // The list is stored before the event is sent, because handlers read the profile while the
    // event is delivered.
    void Own(const std::vector<Platoon>& platoons) {
        // Starting from an explicit array keeps an empty vector a list rather than a null node.
        core::JsonNode list = core::JsonNode::array();
        for (const Platoon& platoon : platoons)
            list.push_back(platoon.ToJson());
        ProfileInfo::myPlatoonsObjectList = list;
        Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    }
    // Turns the page into comparable strings, in card order. The special types are tested first;
    // ordinary, random and creation cards fall through to their object's name. A platoon card must
    // already hold its platoon, since the optional is dereferenced for the ID.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const auto& card : selection->MapSelectors()) {
            const MapSelectorItem* shown = card.get();
            kinds.push_back(dynamic_cast<const CreatePlatoonMapSelectorItem*>(shown) ? "create"
                            : dynamic_cast<const PlatoonMapSelectorItem*>(shown)
                                ? "platoon " + std::to_string(static_cast<const PlatoonMapSelectorItem*>(shown)->Platoon()->ID)
                                : shown->gameObject()->name());
        }
        return kinds;
    }
    // Finds the first card of a type in page order, or null. The pointer is borrowed from the
    // page, so look it up again after the list has been rebuilt.
    template <class Card>
    Card* First() const {
        for (const auto& card : selection->MapSelectors())
            if (auto* found = dynamic_cast<Card*>(card.get()))
                return found;
        return nullptr;
    }
};

// In team mode the create card follows the random card while the player has no platoon, and the live
// platoons of known maps follow the last playable map; none of them in a deathmatch.
TEST_F(PlatoonCardsTest, TeamModeListsTheCreateCardAndALiveCardPerPlatoon) {
    // One platoon per case: 5 and 8 are live on known maps, 6 ended one tick before now, and 7
    // names a map that SetUp never put in the dictionary. Only 5 and 8 may appear, in the order
    // given.
    controller->TakeList(std::vector<Platoon>{Made(5, "scnb_dr_map_02", now + 600), Made(6, "scnb_dr_map_01", now - 1),
                                              Made(7, "scnb_dr_map_05", now + 600), Made(8, "scnb_dr_map_01", now + 60)});
    selection->SetMapsList();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"create", "scnb_dr_map_01", "random_map", "scnb_dr_map_02",
                                                 "platoon 5", "platoon 8", "scnb_dr_map_03"}))
        << "expired and uncatalogued platoons are left out";
    auto* card = First<PlatoonMapSelectorItem>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->creator->text(), "Pike");
    EXPECT_EQ(card->gameObject()->name(), "Platoon scnb_dr_map_02");
    // The cast proves that the type-dependent binding reached the card, and the ID proves that the
    // matchmaker was given this card's platoon and not the other live one.
    auto* matchMaker = dynamic_cast<Matchmaking::PlatoonMatchMaker*>(card->MatchMaker());
    ASSERT_NE(matchMaker, nullptr);
    EXPECT_EQ(matchMaker->PlatoonThatCreatedThisRoom->ID, 5);

    // No SetMapsList call follows: the profile event alone has to remove the create card.
    Own({Made(5, "scnb_dr_map_02", now + 600)});
    EXPECT_EQ(First<CreatePlatoonMapSelectorItem>(), nullptr) << "one platoon at a time";
    // The controller still holds platoons 5 and 8, so only the mode can account for their cards
    // being gone.
    GameData::SetMode(GameMode::Deathmatch);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"scnb_dr_map_01", "random_map", "scnb_dr_map_02", "scnb_dr_map_03"}));
}

// A new list keeps the cards of its platoons and takes away the others; a failed request, all of them.
TEST_F(PlatoonCardsTest, APlatoonCardGoesWithItsPlatoonFromTheList) {
    controller->TakeList(std::vector<Platoon>{Made(5, "scnb_dr_map_02", now + 600), Made(8, "scnb_dr_map_01", now + 60)});
    selection->SetMapsList();
    // The page is not asked to rebuild, so the new list itself must drop card 5 and leave card 8
    // in place.
    controller->TakeList(std::vector<Platoon>{Made(8, "scnb_dr_map_01", now + 60)});
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"create", "scnb_dr_map_01", "random_map", "scnb_dr_map_02",
                                                 "platoon 8", "scnb_dr_map_03"}));
    // nullopt stands for a failed request, as opposed to an empty list; the old cards must not
    // linger.
    controller->TakeList(std::nullopt);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"create", "scnb_dr_map_01", "random_map", "scnb_dr_map_02",
                                                 "scnb_dr_map_03"}));
    // A failure must not stop later lists from being shown.
    controller->TakeList(std::vector<Platoon>{Made(9, "scnb_dr_map_02", now + 600)});
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"create", "scnb_dr_map_01", "random_map", "scnb_dr_map_02",
                                                 "platoon 9", "scnb_dr_map_03"}));
}

// A platoon card goes when its platoon expires, without the list being rebuilt.
TEST_F(PlatoonCardsTest, APlatoonCardGoesAtItsPlatoonsEnd) {
    // The timer reads the fixture's now through this hook, so the test moves time by changing a
    // number instead of waiting.
    HalvoTimer::correctedCurrentTimeStamp = [this] { return static_cast<double>(now); };
    engine::GameObject::Create("Timer")->AddComponent<HalvoTimer>();
    controller->TakeList(std::vector<Platoon>{Made(5, "scnb_dr_map_02", now + 3)});
    selection->SetMapsList();
    ASSERT_NE(First<PlatoonMapSelectorItem>(), nullptr);
    // The platoon ends at now + 3, so a jump of 5 puts the clock 2 past its end.
    now += 5;
    // The card goes on a timer tick, not at once, so frames are run until it has gone. The limit
    // of 200 turns a card that stays into a failed check instead of an endless loop.
    for (int frame = 0; frame < 200 && First<PlatoonMapSelectorItem>(); ++frame)
        t.Tick();
    EXPECT_EQ(First<PlatoonMapSelectorItem>(), nullptr);
    // The hook captures the fixture, so it must not stay set after the test.
    HalvoTimer::correctedCurrentTimeStamp = nullptr;
}

// The create card needs an accepted friend; a creation card refuses a second platoon, shows a price only
// when there is one and sends a player short of it to the bank.
TEST_F(PlatoonCardsTest, TheCardsRefuseWithoutAFriendASecondPlatoonAndAnEmptyPurse) {
    selection->SetMapsList();
    auto* create = First<CreatePlatoonMapSelectorItem>();
    ASSERT_NE(create, nullptr);
    // The fixture adds no friends, so the tap must leave creation mode off and explain itself in a
    // message box.
    create->OnClick();
    EXPECT_FALSE(selection->PlatoonCreationMode());
    EXPECT_TRUE(MessageBox::IsShown()) << "PlatoonErrorNoFriends";

    // Sets the mode directly, going round the friend check that the create card's tap has just
    // shown.
    selection->SetPlatoonCreationMode(true);
    auto* creation = First<PlatoonCreationMapSelectorItem>();
    ASSERT_NE(creation, nullptr);
    EXPECT_TRUE(creation->platoonCreationPriceRenderer->gameObject()->activeSelf());
    std::vector<int> bankTabs;
    // Records bank visits in place of opening the bank; the tests below count them.
    Settings::goToBank = [&](int32_t tab, bool, bool) { bankTabs.push_back(tab); };
    ProfileInfo::gold = 1;
    creation->OnClick();
    EXPECT_EQ(bankTabs.size(), 1u) << "2 gold asked, 1 held";
    EXPECT_TRUE(selection->PlatoonCreationMode());

    // Gold is still 1 against a price of 2, so the purse check alone would send the player to the
    // bank again. The count staying at 1 shows that owning a platoon is checked first.
    Own({Made(5, "scnb_dr_map_02", now + 600)});
    creation->OnClick();
    EXPECT_EQ(bankTabs.size(), 1u) << "a player with a platoon is not sent anywhere";
    EXPECT_TRUE(log.Contains("Platoon was already created, returning"));

    const core::JsonNode free = core::JsonNode{{"isEnabled", true}, {"price", {{"currency", "Gold"}, {"value", 0}}}};
    PlatoonSettings::Load(&free);
    // Clears the platoon from the step above, which would otherwise make the tap return early.
    Own({});
    // Leaving and entering the mode builds fresh creation cards that take in the new price. The
    // earlier pointer is dropped and the card looked up again.
    selection->SetPlatoonCreationMode(false);
    selection->SetPlatoonCreationMode(true);
    creation = First<PlatoonCreationMapSelectorItem>();
    ASSERT_NE(creation, nullptr);
    EXPECT_FALSE(creation->platoonCreationPriceRenderer->gameObject()->activeSelf()) << "a price of nothing is hidden";
    // With 0 held and 0 asked, the tap must pass the purse check and go on to create the platoon.
    ProfileInfo::gold = 0;
    creation->OnClick();
    EXPECT_EQ(bankTabs.size(), 1u) << "nor is one that needs no money";
    EXPECT_FALSE(selection->PlatoonCreationMode()) << "the creation goes to the server";
    // The hook captures the local bankTabs by reference, so it has to be cleared before the vector
    // goes out of scope.
    Settings::goToBank = nullptr;
}

}  // namespace
