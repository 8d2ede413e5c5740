/*
 * Leads the player through buying a ship, with steps that share one target. CheckMoney picks an
 * affordable ship and stores its id and a money flag in State, which the steps read through static
 * accessors. Init sets a step's tutorial and page, repeats the money test and refreshes. Events
 * then record a selection or an install and refresh again, and RefreshingRoutine shows or hides
 * the step by its IsActive. Each subscription made in Awake is undone in OnDestroy with the same
 * handler.
 */
#include "game/tutorials/hangar/VehicleTutorials.h"

#include <typeindex>

#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/ActionBoxWidgets.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/hangar/RightPanel.h"
#include "game/hangar/VehicleShop.h"
#include "game/tutorials/hangar/StepLog.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/GUIPager.h"
#include "game/ui/UpDownButtons.h"

namespace {

// The family's target outlives its steps and the hangar scene.
struct State {
    // Zero until a money test succeeds. A later failed test clears only the flag below and leaves
    // this id as it was, so the flag has to be read with it.
    int32_t neededShopVehicleCellId = 0;
    bool hasEnoughMoneyToBuyVehicle = false;
};

constexpr core::InstanceSlot<BuyVehicleTutorial> buy{};

constexpr const char* MESSAGE_KEY = "tutorialMessage_4";
constexpr int32_t BUY_VEHICLE = static_cast<int32_t>(Tutorials::buyVehicle);
// A new profile starts with this ship: it is never the one to buy.
constexpr int32_t STARTING_VEHICLE = 1;
// The message stands clear of the ship shop's arrow beside the character.
constexpr float MESSAGE_SHIFT = 350;
// The shop steps record an event's data at PRIORITY and refresh at LATE_PRIORITY, so that the
// refresh already sees the new selection or install.
constexpr int PRIORITY = TutorialsController::SUBSCRIBE_PRIORITY;
constexpr int LATE_PRIORITY = Tutorial::REFRESH_PRIORITY;

using hangar_steps::Subscription;
using hangar_steps::Untyped;

// An empty page never matches, so a step whose page is not set yet stays hidden whatever the pager
// reports.
bool OnPage(const std::string& page) {
    return !page.empty() && GUIPager::ActivePageName() == page;
}

// The first ship by position in the currency, the starting ship aside.
const VehicleInfo* FirstIn(ProfileInfo::PriceCurrency currency) {
    // The list's order decides, not the price: with gold ships at the second and fifth places, the
    // one at the second is returned even if the other is cheaper. Null entries and ships without a
    // price are passed over.
    for (const VehicleInfo* vehicle : GameData::vehiclesSortedByPosition.live()) {
        if (!vehicle || vehicle->Id() == STARTING_VEHICLE)
            continue;
        const std::optional<ProfileInfo::Price> price = vehicle->Price();
        if (price && price->currency == currency)
            return vehicle;
    }
    return nullptr;
}

// A null ship and a ship without a price both count as not affordable, so the result of FirstIn
// can be passed in unchecked.
bool Affordable(const VehicleInfo* vehicle) {
    const std::optional<ProfileInfo::Price> price = vehicle ? vehicle->Price() : std::nullopt;
    return price && price->PlayerHasThisMoney();
}

// Hands `active` back unchanged, so a routine can switch the wrapper and keep the answer in one
// statement. A step without a holder or wrapper has nothing to switch.
bool ShowsWrapper(Tutorial& step, bool active) {
    if (TutorialHolder* own = step.Holder())
        if (engine::GameObject* wrapper = own->Wrapper())
            wrapper->SetActive(active);
    return active;
}

}  // namespace

void GoToVehicleShopTutorial::CheckMoney(EventId, EventInfo*) {
    const VehicleShop* shop = VehicleShop::Instance();
    // Without the shop or its cells nothing is decided: the id and the flag keep the result of the
    // last complete test.
    if (!shop || !shop->Selectors())
        return;
    // Only the first ship of each currency is tried. If the first gold ship costs 50 and the
    // player has 40 gold, the first silver ship is tested next; if that is too dear as well, the
    // flag goes false, even when a cheaper ship stands further down the list.
    const VehicleInfo* target = FirstIn(ProfileInfo::PriceCurrency::Gold);
    if (!Affordable(target))
        target = FirstIn(ProfileInfo::PriceCurrency::Silver);
    if (!Affordable(target)) {
        SetHasEnoughMoneyToBuyVehicle(false);
        return;
    }
    // The id is stored before the flag goes true, so a true flag set here comes with the id of the
    // ship that passed the test.
    SetNeededShopVehicleCellId(target->Id());
    SetHasEnoughMoneyToBuyVehicle(true);
}

bool GoToVehicleShopTutorial::HasOtherVehicles() {
    // The flags are cleared from the current game first, because the free ships are looked up by
    // the bare game value.
    const int32_t freeVehicle =
        GameData::freeVehicleIds.at(GameData::ClearGameFlags(GameData::CurrentGame()));
    // One ship besides the free one is still allowed. With free ship 9, owning 9 and 1 gives
    // others = 1 and false; adding ship 4 gives 2 and true. Null entries are not counted.
    int others = 0;
    for (const auto& [id, upgrades] : ProfileInfo::vehicleUpgrades.live())
        if (upgrades && upgrades->vehicleId != freeVehicle)
            ++others;
    return others > 1;
}

// This accessor and the three after it work on the single State, so a result found by one step is
// at once visible to the others, and no step has to pass it on.
bool GoToVehicleShopTutorial::HasEnoughMoneyToBuyVehicle() {
    return engine::Live<State>().hasEnoughMoneyToBuyVehicle;
}

void GoToVehicleShopTutorial::SetHasEnoughMoneyToBuyVehicle(bool value) {
    engine::Live<State>().hasEnoughMoneyToBuyVehicle = value;
}

int32_t GoToVehicleShopTutorial::NeededShopVehicleCellId() {
    return engine::Live<State>().neededShopVehicleCellId;
}

void GoToVehicleShopTutorial::SetNeededShopVehicleCellId(int32_t id) {
    engine::Live<State>().neededShopVehicleCellId = id;
}

// The money test comes before the base's refresh on the same profile load.
void GoToVehicleShopTutorial::Awake() {
    Subscription(true, EventId::ProfileInfoLoadedFromServer, Untyped(&GoToVehicleShopTutorial::CheckMoney),
                 PRIORITY);
    Tutorial::Awake();
}

void GoToVehicleShopTutorial::OnDestroy() {
    Subscription(false, EventId::ProfileInfoLoadedFromServer, Untyped(&GoToVehicleShopTutorial::CheckMoney),
                 PRIORITY);
    // Logs an end only for a step that was initialised, so one destroyed before its Init leaves no
    // end without a start.
    if (isInitialized)
        hangar_steps::LogEnded(StepName());
    Tutorial::OnDestroy();
}

// Requires all four at once: the profile is at this tutorial, the step's page is open, the money
// test passed and no further ship is owned yet. GoToBattleAfterBuyingVehicleTutorial asks for the
// opposite of the last test, so the two do not show together.
bool GoToVehicleShopTutorial::IsActive() const {
    return ProfileInfo::TutorialIndex() == index && OnPage(page) && HasEnoughMoneyToBuyVehicle() &&
           !HasOtherVehicles();
}

bool GoToVehicleShopTutorial::InitVehicleStep(EventId id, EventInfo* info) {
    // Read before the base's Init, so that the answer describes the step as it was before this
    // call.
    const bool first = !isInitialized;
    Tutorial::Init(id, info);
    index = BUY_VEHICLE;
    page = engine::EnumName(TutorialPages::MainMenu);
    // CheckMoney ignores both arguments, so empty ones do. Running it here gives the step an
    // answer without waiting for the next profile load.
    CheckMoney(EventId{}, nullptr);
    return first;
}

// Puts the step's own page over the main menu page left by InitVehicleStep. That must come before
// the log line and the refresh, which both depend on it. The start is logged once, but the refresh
// runs on each call.
void GoToVehicleShopTutorial::StartStep(bool first, TutorialPages own) {
    index = BUY_VEHICLE;
    page = engine::EnumName(own);
    if (first)
        hangar_steps::LogStarted(StepName(), page);
    Refresh(EventId{}, nullptr);
}

void GoToVehicleShopTutorial::Init(EventId id, EventInfo* info) {
    StartStep(InitVehicleStep(id, info), TutorialPages::MainMenu);
}

void GoToVehicleShopTutorial::InstantiateTutorialParts() {
    // The callbacks below hold this reference instead of `this` and test it first, so a step that
    // has gone by the time a part is made is left alone.
    engine::Ref<GoToVehicleShopTutorial> self(this);
    // The other titles stand the character over the module shop's button, clear of the ship shop's arrow.
    const bool overShips = GameData::IsGame(Game::Velmora) || GameData::IsGame(Game::GrimHammer);
    const MainMenuButtons* buttons = MenuButtons();
    engine::Transform* over = !buttons    ? nullptr
                              : overShips ? buttons->VehicleShopBtn()
                                          : buttons->ModuleShopBtn();
    // Without a menu or button the character is placed from the origin by the offset alone. With a
    // button at x 100 and an offset of -40 it stands at x 60.
    engine::Vector3 position = over ? over->localPosition() : engine::Vector3();
    position.x += CharacterXOffset();
    // The parts are made in a chain: the character first, then the arrow, then the message, which
    // needs the finished character to attach to.
    InstantiateTutorialPart({.kind = TutorPrefab::CharacterFromRes,
                             .anchor = CharacterAnchor(),
                             .position = position,
                             .yPos = CharacterYOffset(),
                             .eulerAngles = {},
                             .partName = "Character",
                             .isLocalizationNeded = false,
                             .parent = nullptr},
                            [self, overShips](engine::GameObject* character) {
                                GoToVehicleShopTutorial* step = self.get();
                                if (!step || !character)
                                    return;
                                const engine::Ref<engine::GameObject> made(character);
                                // The menu is asked again here, so no raw pointer to it or its
                                // buttons is held while the character is being made.
                                const MainMenuButtons* menu = step->MenuButtons();
                                engine::Transform* shop = menu ? menu->VehicleShopBtn() : nullptr;
                                // Takes an object it ignores so that it can serve as the arrow's
                                // callback and also be called directly. With no shop button the
                                // arrow is left out, but the message still appears.
                                const auto message = [self, made, overShips](engine::GameObject*) {
                                    if (GoToVehicleShopTutorial* after = self.get())
                                        after->InstantiateMessage(made.get(), MESSAGE_KEY, {},
                                                                  overShips ? 0.0F : MESSAGE_SHIFT);
                                };
                                if (shop)
                                    step->InstantiateArrowToButton(shop, message);
                                else
                                    message(nullptr);
                            });
}

engine::Routine GoToVehicleShopTutorial::RefreshingRoutine() {
    const bool active = ShowsWrapper(*this, IsActive());
    hangar_steps::NoteShowing(StepName(), page, active, shownInLog);
    co_yield engine::WaitForEndOfFrame{};
    // IsActive is asked again after the wait, since the page or the money may have changed by the
    // end of the frame. The flag is set before the event is sent, so a refresh during the sending
    // does not ask for the voice twice.
    if (IsActive() && !didPlayVoice) {
        didPlayVoice = true;
        EventInfo_I required(BUY_NEW_VEHICLE_LESSON_VOICE);
        Dispatcher::Send<EventId::VoiceRequired>(required);
    }
}

void VehicleShopStep::Awake() {
    GoToVehicleShopTutorial::Awake();
    const Untyped refresh = Untyped::Bind<Tutorial>(this, &Tutorial::Refresh);
    Subscription(true, EventId::VehicleBought, refresh, LATE_PRIORITY);
    Dispatcher::Subscribe<EventId::VehicleInstalled, &VehicleShopStep::OnVehicleInstall>(this, PRIORITY);
    Subscription(true, EventId::VehicleInstalled, refresh, LATE_PRIORITY);
    // OnShopItemSelected is virtual, so this subscription reaches the override in
    // SelectVehicleTutorial too, without a second one there.
    Dispatcher::Subscribe<EventId::VehicleSelected, &VehicleShopStep::OnShopItemSelected>(this, PRIORITY);
    Subscription(true, EventId::VehicleSelected, refresh, LATE_PRIORITY);
}

// Binds the same method on the same object again to remove the refreshes. A handler added to Awake
// needs its counterpart here, ahead of the base's cleanup.
void VehicleShopStep::OnDestroy() {
    const Untyped refresh = Untyped::Bind<Tutorial>(this, &Tutorial::Refresh);
    Subscription(false, EventId::VehicleBought, refresh, LATE_PRIORITY);
    Dispatcher::Unsubscribe<EventId::VehicleInstalled, &VehicleShopStep::OnVehicleInstall>(this);
    Subscription(false, EventId::VehicleInstalled, refresh, LATE_PRIORITY);
    Dispatcher::Unsubscribe<EventId::VehicleSelected, &VehicleShopStep::OnShopItemSelected>(this);
    Subscription(false, EventId::VehicleSelected, refresh, LATE_PRIORITY);
    GoToVehicleShopTutorial::OnDestroy();
}

void VehicleShopStep::OnShopItemSelected(EventInfo_I& info) {
    selectedVehicleCellId = info.int1;
}

void VehicleShopStep::OnVehicleInstall(EventInfo_I&) {
    // No step sets this back to false, so after one install the shop pointers stay hidden for as
    // long as the step lives.
    justInstalledVehicle = true;
}

// InitVehicleStep leaves the main menu as the page; StartStep replaces it with the shop window
// before anything is refreshed.
void VehicleShopStep::Init(EventId id, EventInfo* info) {
    StartStep(InitVehicleStep(id, info), TutorialPages::VehicleShopWindow);
}

bool VehicleShopStep::ShowsInShop() const {
    return ProfileInfo::TutorialIndex() == index && OnPage(page) && HasEnoughMoneyToBuyVehicle() &&
           !justInstalledVehicle;
}

void SelectVehicleTutorial::Awake() {
    VehicleShopStep::Awake();
    Subscription(true, EventId::VehicleShopFilled,
                 Untyped::Bind(this, &SelectVehicleTutorial::OnVehicleShopFilled), PRIORITY);
}

void SelectVehicleTutorial::OnDestroy() {
    Subscription(false, EventId::VehicleShopFilled,
                 Untyped::Bind(this, &SelectVehicleTutorial::OnVehicleShopFilled), PRIORITY);
    VehicleShopStep::OnDestroy();
}

void SelectVehicleTutorial::OnShopItemSelected(EventInfo_I& info) {
    // The base has to store the new id first, because IsActive compares it with the target during
    // the refresh.
    VehicleShopStep::OnShopItemSelected(info);
    Refresh(EventId{}, nullptr);
}

void SelectVehicleTutorial::OnVehicleShopFilled(EventId, EventInfo*) {
    TryInstantiateArrow();
    Refresh(EventId{}, nullptr);
}

void SelectVehicleTutorial::TryInstantiateArrow() {
    // The old arrow belongs to a cell from before the shop was filled. Clearing the reference at
    // once means each early return below leaves the step without an arrow.
    if (engine::GameObject* old = arrow.get())
        Destroy(old);
    arrow = nullptr;
    const int32_t target = NeededShopVehicleCellId();
    if (!VehicleShop::ContainsItem(target))
        return;
    // Reached only after ContainsItem has said yes; the shop and its cells are dereferenced here
    // without a further test.
    const auto& cells = *VehicleShop::Instance()->Selectors();
    const auto found = cells.find(target);
    const VehicleShopItemCell* cell = found == cells.end() ? nullptr : found->second.get();
    engine::ui::ToggleButton* toggle = cell ? cell->Toggle() : nullptr;
    if (!toggle)
        return;
    engine::Ref<SelectVehicleTutorial> self(this);
    // `arrow` stays null until the part has been made, and RefreshingRoutine passes over it until
    // then.
    PointArrowAtCell(*toggle->transform(), [self](engine::GameObject* made) {
        if (SelectVehicleTutorial* step = self.get())
            step->arrow = made;
    });
}

bool SelectVehicleTutorial::IsActive() const {
    // The counterpart of BuyVehicleTutorial's test. With target 4 and ship 7 selected this step
    // points at cell 4; once 4 is selected it hides and the buy button's arrow takes over. Before
    // any selection the id is 0.
    return ShowsInShop() && selectedVehicleCellId != NeededShopVehicleCellId();
}

// The arrow comes with the filled shop, on the cell it points at.
void SelectVehicleTutorial::InstantiateTutorialParts() {}

engine::Routine SelectVehicleTutorial::RefreshingRoutine() {
    const bool active = ShowsWrapper(*this, IsActive());
    hangar_steps::NoteShowing(StepName(), page, active, shownInLog);
    // The arrow is kept in a reference of its own, so it is switched here along with the wrapper.
    if (engine::GameObject* pointer = arrow.get())
        pointer->SetActive(active);
    co_yield engine::WaitForEndOfFrame{};
}

BuyVehicleTutorial* BuyVehicleTutorial::Instance() {
    return buy;
}

void BuyVehicleTutorial::Awake() {
    buy.Take(this);
    VehicleShopStep::Awake();
}

void BuyVehicleTutorial::OnDestroy() {
    // Given up before the base's cleanup, so that Instance no longer offers a step that is being
    // taken down.
    buy.Release(this);
    VehicleShopStep::OnDestroy();
}

bool BuyVehicleTutorial::IsActive() const {
    return ShowsInShop() && selectedVehicleCellId == NeededShopVehicleCellId();
}

void BuyVehicleTutorial::InstantiateTutorialParts() {
    const ActionBoxModule* box = ActionBoxModule::Instance();
    const HangarBuyingBox* buying = box ? box->BuyingBox() : nullptr;
    const ActivatedUpDownButton* button = buying ? buying->BtnBuy() : nullptr;
    if (!button)
        return;
    // The arrow lies to the left of the button. For a button at (600, 80) with offsets 90 and 10
    // and a correction of 5, x becomes 510 and yPos 95.
    engine::Vector3 position = button->transform()->position();
    position.x -= BuyBtnArrowXOffset();
    InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                             .anchor = TutorialHolder::CamAnchors::lowerLeft,
                             .position = position,
                             .yPos = position.y + BuyBtnArrowYOffset() + GetYPosCorrection(),
                             .eulerAngles = {0, 0, 90},
                             .partName = {},
                             .isLocalizationNeded = false,
                             .parent = nullptr},
                            {});
}

engine::Routine BuyVehicleTutorial::RefreshingRoutine() {
    const bool active = ShowsWrapper(*this, IsActive());
    hangar_steps::NoteShowing(StepName(), page, active, shownInLog);
    co_yield engine::WaitForEndOfFrame{};
}

void GoToBattleAfterBuyingVehicleTutorial::Awake() {
    GoToVehicleShopTutorial::Awake();
    const Untyped refresh = Untyped::Bind<Tutorial>(this, &Tutorial::Refresh);
    Subscription(true, EventId::WentToBattle, Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                 PRIORITY);
    // This step records nothing from these events, so its refreshes have no earlier handler of its
    // own to wait for and use the normal tutorial priority.
    Subscription(true, EventId::VehicleBought, refresh, PRIORITY);
    Subscription(true, EventId::AfterHangarInit, refresh, PRIORITY);
}

void GoToBattleAfterBuyingVehicleTutorial::OnDestroy() {
    const Untyped refresh = Untyped::Bind<Tutorial>(this, &Tutorial::Refresh);
    Subscription(false, EventId::WentToBattle, Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                 PRIORITY);
    Subscription(false, EventId::VehicleBought, refresh, PRIORITY);
    Subscription(false, EventId::AfterHangarInit, refresh, PRIORITY);
    GoToVehicleShopTutorial::OnDestroy();
}

bool GoToBattleAfterBuyingVehicleTutorial::IsActive() const {
    // Tests the recently finished tutorial rather than the current one: this step shows after
    // buyVehicle has been completed, when the new ship is owned.
    return ProfileInfo::RecentlyFinishedTutorialIndex() == index && OnPage(page) && HasOtherVehicles();
}

void GoToBattleAfterBuyingVehicleTutorial::Init(EventId id, EventInfo* info) {
    // Unlike the other steps, a repeated Init does nothing here, not even a refresh. The index and
    // page are already in place when the base's Init runs.
    if (isInitialized)
        return;
    index = BUY_VEHICLE;
    page = engine::EnumName(TutorialPages::MainMenu);
    const bool first = InitVehicleStep(id, info);
    StartStep(first, TutorialPages::MainMenu);
}

void GoToBattleAfterBuyingVehicleTutorial::InstantiateTutorialParts() {
    const MainMenuButtons* buttons = MenuButtons();
    if (engine::Transform* button = buttons ? buttons->GoToBattleBtn() : nullptr)
        InstantiateArrowToButton(button, {});
}

engine::Routine GoToBattleAfterBuyingVehicleTutorial::RefreshingRoutine() {
    // There is no co_yield, so this is an ordinary function: the note is made during the call, and
    // the routine handed back is the one from RefreshWithPanelRequest.
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    return RefreshWithPanelRequest({std::type_index(typeid(RightPanel))}, -1);
}
