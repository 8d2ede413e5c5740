/*
 * Decides when the animal title's hangar steps show and where their messages and arrows stand. The
 * page-bound steps store a tutorial index and a page name in Init and then refresh; their IsActive
 * works the state out afresh from the pager, the module window, the selected cell and the profile,
 * so one step gives way to the next without any call between them. Steps that depend on a tab or
 * on the selected vehicle listen to the shop's toggle groups while enabled. Arrow positions start
 * from the current position of the thing pointed at, plus fixed offsets.
 */
#include "game/tutorials/hangar/HangarTutorialsBQ.h"

#include <optional>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/CrewShop.h"
#include "game/hangar/HangarModuleWindow.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/hangar/VehicleShop.h"
#include "game/tutorials/hangar/BoosterTutorialsBQ.h"
#include "game/tutorials/hangar/ConsumableTutorials.h"
#include "game/tutorials/hangar/StepLog.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/GUIPager.h"

namespace {

// Tutorial numbers as plain integers, the form in which the steps keep their index.
constexpr int32_t VEHICLE_UPGRADE = static_cast<int32_t>(Tutorials::vehicleUpgrade);
constexpr int32_t CREW_UPGRADE = static_cast<int32_t>(Tutorials::crewUpgrade);
constexpr int32_t BUY_CAMOUFLAGE = static_cast<int32_t>(Tutorials::buyCamouflage);
constexpr int LATE_PRIORITY = Tutorial::REFRESH_PRIORITY;
// Where the arrows stand beside what they point at.
constexpr float SIDE_ARROW_X_OFFSET = 150;
constexpr float CELL_ARROW_X_OFFSET = 200;
constexpr float CELL_ARROW_Y_OFFSET = -250;
constexpr float BACK_ARROW_Y = -167;

using GroupHandler = engine::Delegate<void(engine::ui::ToggleButtonGroup*)>;

// An empty page never matches, so a step whose page has not been set counts as off its page even
// when the pager's own name is empty.
bool OnPage(const std::string& page) {
    return !page.empty() && GUIPager::ActivePageName() == page;
}

// The cast gives null both when there is no shop and when the shop is of another type, so callers
// have a single pointer to test.
const VehicleShopBQ* ShopBQ() {
    return dynamic_cast<const VehicleShopBQ*>(VehicleShop::Instance());
}

// The existence of the window object does not mean it is open. The wrapper must be active along
// with its parents; a missing window or wrapper counts as shut.
bool WindowOpen() {
    const HangarModuleWindowBQ* window = HangarModuleWindowBQ::Instance();
    const engine::GameObject* root = window ? window->Wrapper() : nullptr;
    return root && root->activeInHierarchy();
}

// Adding and removing go through one function so that the two stay symmetrical. Callers bind a new
// handler for each call, so removal relies on two bindings of the same object and method comparing
// equal. A null group is ignored.
void Follow(engine::ui::ToggleButtonGroup* group, const GroupHandler& handler, bool on) {
    if (!group)
        return;
    if (on)
        group->onChange().Add(handler);
    else
        group->onChange().Remove(handler);
}

// Null when the step has no holder or the holder has no wrapper; callers treat that as nothing to
// show or to attach to.
engine::Transform* WrapperOf(const Tutorial& step) {
    TutorialHolder* own = step.Holder();
    engine::GameObject* wrapper = own ? own->Wrapper() : nullptr;
    return wrapper ? wrapper->transform() : nullptr;
}

// Switches everything under the wrapper at once, which suits steps whose arrow is parented there.
void ShowWrapper(const Tutorial& step) {
    if (engine::Transform* wrapper = WrapperOf(step))
        wrapper->gameObject()->SetActive(step.IsActive());
}

// For arrows that hang under a shop cell instead of the step's wrapper: switching the wrapper
// would leave them as they are. Does nothing until the arrow has been made, or once it is gone.
void ShowArrow(const Tutorial& step, const engine::Ref<engine::GameObject>& arrow) {
    if (engine::GameObject* pointer = arrow.get())
        pointer->SetActive(step.IsActive());
}

// The message on the title's message anchor, named after its key.
Tutorial::PartPlacement Message(const Tutorial& step, Tutorial::TutorPrefab kind, const char* key) {
    // The position carries only the X offset; the height goes separately through yPos.
    return {.kind = kind,
            .anchor = step.TutorialMessageAnchor(),
            .position = {step.MessageXOffset(), 0, 0},
            .yPos = step.MessageYOffset(),
            .eulerAngles = {},
            .partName = key,
            .isLocalizationNeded = true,
            .parent = nullptr,
            .xInParent = true};
}

// An arrow left of the first tab.
std::optional<Tutorial::PartPlacement> ArrowAtFirstTab(const engine::ui::ToggleButtonGroup* tabs) {
    // One branch is a temporary, so the whole expression is one, and binding it to a const
    // reference keeps the vector alive until the function returns. A null group thus reads as a
    // group without buttons.
    const auto& buttons = tabs ? tabs->toggleButtons() : std::vector<engine::Ref<engine::ui::ToggleButton>>{};
    // Emptiness is checked before front(), which is undefined on an empty vector, and the
    // reference itself may still hold null.
    const engine::ui::ToggleButton* first = buttons.empty() ? nullptr : buttons.front().get();
    if (!first)
        return std::nullopt;
    return ArrowBesideTab(*first, nullptr);
}

}  // namespace

// A tab at (400, 300) gets its arrow at x = 400 - 150 = 250 with yPos 300. The tab must exist, as
// its transform is used unchecked.
Tutorial::PartPlacement ArrowBesideTab(const engine::ui::ToggleButton& tab, engine::Transform* parent) {
    engine::Vector3 position = tab.transform()->position();
    position.x -= SIDE_ARROW_X_OFFSET;
    return {.kind = Tutorial::TutorPrefab::ArrowPointer,
            .anchor = TutorialHolder::CamAnchors::lowerLeft,
            .position = position,
            .yPos = position.y,
            .eulerAngles = {0, 0, 90},
            .partName = {},
            .isLocalizationNeded = false,
            .parent = parent};
}

// A cell at (300, 500) gives x = 300 + 200 = 500 and yPos = 500 - 250 = 250. The lowered height
// goes only into yPos; the position keeps the cell's own Y. The cell is the parent, so the arrow's
// visibility has to be switched on the arrow itself.
Tutorial::PartPlacement ArrowUnderCell(engine::ui::ToggleButton& cell) {
    engine::Vector3 position = cell.transform()->position();
    position.x += CELL_ARROW_X_OFFSET;
    return {.kind = Tutorial::TutorPrefab::ArrowPointer,
            .anchor = TutorialHolder::CamAnchors::lowerLeft,
            .position = position,
            .yPos = position.y + CELL_ARROW_Y_OFFSET,
            .eulerAngles = {},
            .partName = {},
            .isLocalizationNeded = false,
            .parent = cell.transform()};
}

// Mirrors the tab arrow: the offset is added instead of subtracted and the turn has the opposite
// sign. A button at x = 100 gets its arrow at x = 250.
Tutorial::PartPlacement ArrowBesideShopButton(const engine::Transform& shop, engine::Transform* wrapper) {
    engine::Vector3 position = shop.position();
    position.x += SIDE_ARROW_X_OFFSET;
    return {.kind = Tutorial::TutorPrefab::ArrowPointer,
            .anchor = TutorialHolder::CamAnchors::middleLeft,
            .position = position,
            .yPos = shop.position().y,
            .eulerAngles = {0, 0, -90},
            .partName = "ArrowPointerWrapper",
            .isLocalizationNeded = false,
            .parent = wrapper};
}

// The qualified call goes past EnterNameTutorial to the general offset in Tutorial. It also
// bypasses virtual dispatch; an unqualified call would recurse into this override without end.
float EnterNameTutorialBQ::MessageXOffset() const {
    return Tutorial::MessageXOffset();
}

void EnterNameTutorialBQ::InstantiateTutorialParts() {
    // Message reads the X offset through the step's virtual method, so the override above takes
    // effect here.
    InstantiateTutorialPart(Message(*this, TutorPrefab::TutorialEnterNameMessage, "tutorialMessage_0"), {});
}

void GoToBattleTutorialBQ::InstantiateTutorialParts() {
    // The callback holds a Ref instead of a bare pointer and tests it when it runs, because the
    // step may be gone by then.
    engine::Ref<GoToBattleTutorialBQ> self(this);
    InstantiateTutorialPart(Message(*this, TutorPrefab::TutorialMessage, "tutorialMessage_1"),
                            [self](engine::GameObject*) {
                                GoToBattleTutorialBQ* step = self.get();
                                const MainMenuButtons* buttons = step ? step->MenuButtons() : nullptr;
                                // The arrow is requested from the message's callback, so it is
                                // made only after the message part has been handled. Without the
                                // menu or its button the message stands alone.
                                if (engine::Transform* button = buttons ? buttons->GoToBattleBtn() : nullptr)
                                    step->InstantiateArrowToButton(button, {});
                            });
}

void GoToModuleShopTutorialBQ::InstantiateTutorialParts() {
    engine::Ref<GoToModuleShopTutorialBQ> self(this);
    InstantiateTutorialPart(Message(*this, TutorPrefab::TutorialMessage, "tutorialMessage_2"),
                            [self](engine::GameObject*) {
                                GoToModuleShopTutorialBQ* step = self.get();
                                const MainMenuButtons* buttons = step ? step->MenuButtons() : nullptr;
                                const engine::Transform* shop = buttons ? buttons->ModuleShopBtn() : nullptr;
                                engine::Transform* wrapper = step ? WrapperOf(*step) : nullptr;
                                // Both ends are needed: the button gives the position and the
                                // wrapper becomes the parent. If either is missing, the message
                                // stays without an arrow.
                                if (!shop || !wrapper)
                                    return;
                                step->InstantiateTutorialPart(ArrowBesideShopButton(*shop, wrapper), {});
                            });
}

// The base is enabled first and, in OnDisable, disabled last, so the tab subscription lives inside
// the base's enabled time. Without the animal title's shop there is nothing to follow.
void GoToModuleTabTutorialBQ::OnEnable() {
    GoToModuleShopTutorialBQ::OnEnable();
    if (const VehicleShopBQ* shop = ShopBQ())
        Follow(shop->Tabs(), GroupHandler::Bind(this, &GoToModuleTabTutorialBQ::OnTabChanged), true);
}

void GoToModuleTabTutorialBQ::OnDisable() {
    if (const VehicleShopBQ* shop = ShopBQ())
        Follow(shop->Tabs(), GroupHandler::Bind(this, &GoToModuleTabTutorialBQ::OnTabChanged), false);
    GoToModuleShopTutorialBQ::OnDisable();
}

// The group that changed does not matter: the refresh works the state out again from the page, the
// window and the profile.
void GoToModuleTabTutorialBQ::OnTabChanged(engine::ui::ToggleButtonGroup*) {
    Refresh(EventId{}, nullptr);
}

// Requires the window to be shut, while the vehicle cell and buy steps require it to be open, so
// this step gives way as soon as the window opens.
bool GoToModuleTabTutorialBQ::IsActive() const {
    return !HasUpgradedModule() && OnPage(page) && !WindowOpen();
}

void GoToModuleTabTutorialBQ::Init(EventId id, EventInfo* info) {
    // The base runs first so that the index and page set below have the last word. The refresh
    // must come after them, since IsActive compares this page with the active one.
    GoToModuleShopTutorial::Init(id, info);
    index = VEHICLE_UPGRADE;
    page = engine::EnumName(TutorialPages::VehicleShopWindow);
    Refresh(EventId{}, nullptr);
}

void GoToModuleTabTutorialBQ::InstantiateTutorialParts() {
    const VehicleShopBQ* shop = ShopBQ();
    // A shop without tabs yields no placement, and then no arrow is made.
    if (const auto placement = ArrowAtFirstTab(shop ? shop->Tabs() : nullptr))
        InstantiateTutorialPart(*placement, {});
}

engine::Routine GoToModuleTabTutorialBQ::RefreshingRoutine() {
    // Waiting for the end of the frame lets page and window changes made during the frame take
    // effect before IsActive reads them.
    co_yield engine::WaitForEndOfFrame{};
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    co_yield RefreshWithPanelRequest({}, VEHICLE_UPGRADE_LESSON_VOICE);
}

// Where the group is missing, the -1 becomes vehicle number 0 in the comparisons that add one.
int32_t BuyModuleUpgradeTutorialBQ::SelectedVehicleIndex() {
    const VehicleShopBQ* shop = ShopBQ();
    const engine::ui::ToggleButtonGroup* vehicles = shop ? shop->VehicleGroup() : nullptr;
    return vehicles ? vehicles->selectedIndex() : -1;
}

void BuyModuleUpgradeTutorialBQ::OnEnable() {
    BuyModuleUpgradeTutorial::OnEnable();
    // Both groups matter: a tab change can alter what is on display, and a new vehicle selection
    // can move the chain between this step and the cell step. The cell step derived from this
    // class declares no hooks of its own and inherits these subscriptions.
    if (const VehicleShopBQ* shop = ShopBQ())
        for (engine::ui::ToggleButtonGroup* group : {shop->Tabs(), shop->VehicleGroup()})
            Follow(group, GroupHandler::Bind(this, &BuyModuleUpgradeTutorialBQ::OnTabChange), true);
}

void BuyModuleUpgradeTutorialBQ::OnDisable() {
    if (const VehicleShopBQ* shop = ShopBQ())
        for (engine::ui::ToggleButtonGroup* group : {shop->Tabs(), shop->VehicleGroup()})
            Follow(group, GroupHandler::Bind(this, &BuyModuleUpgradeTutorialBQ::OnTabChange), false);
    BuyModuleUpgradeTutorial::OnDisable();
}

void BuyModuleUpgradeTutorialBQ::OnTabChange(engine::ui::ToggleButtonGroup*) {
    Refresh(EventId{}, nullptr);
}

bool BuyModuleUpgradeTutorialBQ::IsActive() const {
    // Cells count from 0 and vehicles from 1. With vehicle 3 installed, the step shows when cell 2
    // is selected, since 2 + 1 = 3.
    return !HasUpgradedModule() && OnPage(page) && WindowOpen() &&
           ProfileInfo::InstalledVehicle() == SelectedVehicleIndex() + 1;
}

void BuyModuleUpgradeTutorialBQ::Init(EventId id, EventInfo* info) {
    // The base Init comes before the assignments so that it cannot replace them, and the refresh
    // comes last so that it sees the new page.
    BuyModuleUpgradeTutorial::Init(id, info);
    index = VEHICLE_UPGRADE;
    page = engine::EnumName(TutorialPages::VehicleShopWindow);
    Refresh(EventId{}, nullptr);
}

void BuyModuleUpgradeTutorialBQ::InstantiateTutorialParts() {
    const HangarModuleWindowBQ* window = HangarModuleWindowBQ::Instance();
    const engine::GameObject* button = window ? window->BtnBuy() : nullptr;
    engine::Transform* wrapper = WrapperOf(*this);
    // The button supplies the position and the wrapper the parent; with either one missing no
    // arrow is made.
    if (!button || !wrapper)
        return;
    engine::Vector3 position = button->transform()->position();
    position.x -= BuyBtnArrowXOffset();
    // The wrapper as parent is what lets the refreshing routine show and hide this arrow by
    // switching the wrapper alone. The vertical offset is applied to yPos only.
    InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                             .anchor = TutorialHolder::CamAnchors::lowerLeft,
                             .position = position,
                             .yPos = position.y + BuyBtnArmoryArrowYOffset(),
                             .eulerAngles = {0, 0, 90},
                             .partName = {},
                             .isLocalizationNeded = false,
                             .parent = wrapper},
                            {});
}

// Switches the wrapper directly instead of going through the panel request used by the tab steps.
// The first wait lets the frame's changes settle; the second keeps the routine running until the
// end of a frame after the switch.
engine::Routine BuyModuleUpgradeTutorialBQ::RefreshingRoutine() {
    co_yield engine::WaitForEndOfFrame{};
    ShowWrapper(*this);
    co_yield engine::WaitForEndOfFrame{};
}

// Null without the shop or its vehicle group, and also when the group reports no selected button.
engine::ui::ToggleButton* GoToCurrentVehicleTutorialBQ::SelectedVehicleItem() {
    const VehicleShopBQ* shop = ShopBQ();
    const engine::ui::ToggleButtonGroup* vehicles = shop ? shop->VehicleGroup() : nullptr;
    return vehicles ? vehicles->selectedToggleButton() : nullptr;
}

// The exact opposite of the buy step on the last condition, so with the window open on this page
// and no module upgraded, one of the two is active. With vehicle 3 installed, cell 0 gives 1 and
// shows this arrow; selecting cell 2 gives 3 and hands over to the buy step.
bool GoToCurrentVehicleTutorialBQ::IsActive() const {
    return !HasUpgradedModule() && OnPage(page) && WindowOpen() &&
           ProfileInfo::InstalledVehicle() != SelectedVehicleIndex() + 1;
}

void GoToCurrentVehicleTutorialBQ::Init(EventId id, EventInfo* info) {
    BuyModuleUpgradeTutorialBQ::Init(id, info);
    index = VEHICLE_UPGRADE;
    page = engine::EnumName(TutorialPages::VehicleShopWindow);
    Refresh(EventId{}, nullptr);
}

void GoToCurrentVehicleTutorialBQ::InstantiateTutorialParts() {
    engine::ui::ToggleButton* cell = SelectedVehicleItem();
    if (!cell)
        return;
    engine::Ref<GoToCurrentVehicleTutorialBQ> self(this);
    // The arrow is tied to the cell selected at this moment and does not move to another cell
    // later. The callback keeps the made object because ShowArrow needs it; until it runs,
    // refreshes leave the arrow alone.
    InstantiateTutorialPart(ArrowUnderCell(*cell), [self](engine::GameObject* made) {
        if (GoToCurrentVehicleTutorialBQ* step = self.get())
            step->arrowPointer = made;
    });
}

// Replaces the inherited routine because this arrow hangs under the cell, where switching the
// step's wrapper would not reach it.
engine::Routine GoToCurrentVehicleTutorialBQ::RefreshingRoutine() {
    co_yield engine::WaitForEndOfFrame{};
    ShowArrow(*this, arrowPointer);
    co_yield engine::WaitForEndOfFrame{};
}

// Works like the module tab step, but the crew shop needs no cast, since CrewShop itself offers
// the tabs.
void GoToCrewTabTutorialBQ::OnEnable() {
    GoToCrewShopTutorial::OnEnable();
    if (const CrewShop* shop = CrewShop::Instance())
        Follow(shop->Tabs(), GroupHandler::Bind(this, &GoToCrewTabTutorialBQ::OnTabChanged), true);
}

void GoToCrewTabTutorialBQ::OnDisable() {
    if (const CrewShop* shop = CrewShop::Instance())
        Follow(shop->Tabs(), GroupHandler::Bind(this, &GoToCrewTabTutorialBQ::OnTabChanged), false);
    GoToCrewShopTutorial::OnDisable();
}

void GoToCrewTabTutorialBQ::OnTabChanged(engine::ui::ToggleButtonGroup*) {
    Refresh(EventId{}, nullptr);
}

// Crews and vehicles share one module window, so the window test alone cannot tell the two chains
// apart; the page test does.
bool GoToCrewTabTutorialBQ::IsActive() const {
    return !HasUpgradedCrew() && OnPage(page) && !WindowOpen();
}

void GoToCrewTabTutorialBQ::Init(EventId id, EventInfo* info) {
    // Same order as in the module tab step: base first, then index and page, then the refresh that
    // reads them.
    GoToCrewShopTutorial::Init(id, info);
    index = CREW_UPGRADE;
    page = engine::EnumName(TutorialPages::CrewShopPage);
    Refresh(EventId{}, nullptr);
}

void GoToCrewTabTutorialBQ::InstantiateTutorialParts() {
    const CrewShop* shop = CrewShop::Instance();
    if (const auto placement = ArrowAtFirstTab(shop ? shop->Tabs() : nullptr))
        InstantiateTutorialPart(*placement, {});
}

engine::Routine GoToCrewTabTutorialBQ::RefreshingRoutine() {
    co_yield engine::WaitForEndOfFrame{};
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    // Takes the same path as the module tab step, but passes -1 where that one passes a voice
    // constant.
    co_yield RefreshWithPanelRequest({}, -1);
}

engine::ui::ToggleButton* GoToCurrentCrewTutorialBQ::SelectedCrewItem() {
    const CrewShop* shop = CrewShop::Instance();
    const engine::ui::ToggleButtonGroup* crews = shop ? shop->CrewGroup() : nullptr;
    return crews ? crews->selectedToggleButton() : nullptr;
}

bool GoToCurrentCrewTutorialBQ::IsActive() const {
    if (HasUpgradedCrew() || !OnPage(page) || !WindowOpen())
        return false;
    // With no crew installed, whatever cell is selected counts as a different crew and the arrow
    // shows. Otherwise the numbering is as for vehicles: installed crew 2 matches cell 1, since 1
    // + 1 = 2, and the step stays hidden.
    const std::optional<int32_t> installed = ProfileInfo::InstalledCrewID();
    return !installed || *installed != SelectedCrewIndex() + 1;
}

void GoToCurrentCrewTutorialBQ::Init(EventId id, EventInfo* info) {
    BuyCrewTutorial::Init(id, info);
    index = CREW_UPGRADE;
    page = engine::EnumName(TutorialPages::CrewShopPage);
    Refresh(EventId{}, nullptr);
}

void GoToCurrentCrewTutorialBQ::InstantiateTutorialParts() {
    // Without a selected cell there is nothing to attach to, so no arrow is made.
    engine::ui::ToggleButton* cell = SelectedCrewItem();
    if (!cell)
        return;
    engine::Ref<GoToCurrentCrewTutorialBQ> self(this);
    InstantiateTutorialPart(ArrowUnderCell(*cell), [self](engine::GameObject* made) {
        if (GoToCurrentCrewTutorialBQ* step = self.get())
            step->arrowPointer = made;
    });
}

engine::Routine GoToCurrentCrewTutorialBQ::RefreshingRoutine() {
    co_yield engine::WaitForEndOfFrame{};
    // As with the vehicle cell, the arrow is a child of the crew cell and has to be switched by
    // itself.
    ShowArrow(*this, arrowPointer);
    co_yield engine::WaitForEndOfFrame{};
}

void GoBackTutorialBQ::Awake() {
    GoBackTutorial::Awake();
    // IsActive below also depends on a crew upgrade, so that event has to trigger a refresh too.
    // The subscription lasts from Awake to OnDestroy, not just while the step is enabled.
    hangar_steps::Subscription(true, EventId::CrewUpgraded,
                               hangar_steps::Untyped::Bind<Tutorial>(this, &Tutorial::Refresh),
                               LATE_PRIORITY);
}

void GoBackTutorialBQ::OnDestroy() {
    // The event, handler and priority repeat those given in Awake so that the same subscription is
    // taken back, and this happens before the base is torn down.
    hangar_steps::Subscription(false, EventId::CrewUpgraded,
                               hangar_steps::Untyped::Bind<Tutorial>(this, &Tutorial::Refresh),
                               LATE_PRIORITY);
    GoBackTutorial::OnDestroy();
}

bool GoBackTutorialBQ::IsActive() const {
    if (!OnPage(page))
        return false;
    const BuyModuleUpgradeTutorial* module = BuyModuleUpgradeTutorial::Instance();
    const BuyCrewTutorial* crew = BuyCrewTutorial::Instance();
    // The module and crew steps report a purchase just made. For consumables and boosters the test
    // is mere possession, so the buy step must also exist; otherwise an item owned from earlier
    // would raise the arrow in an unrelated chain.
    return (module && module->JustReceivedModule()) || (crew && crew->JustUpgradedCrew()) ||
           (BuyAmmunitionTutorial::Instance() && GoToAmmunitionTutorial::HasConsumable()) ||
           (BuyBoosterTutorialBQ::Instance() && BuyBoosterTutorialBase::HasBooster());
}

// The title's fixed place for the arrow, in its upper-left corner, was made for its own layout and lies off
// this one's screen: the arrow takes that depth under the Back button's lower edge, pointing up at it.
void GoBackTutorialBQ::InstantiateTutorialParts() {
    const MainMenuButtons* buttons = MenuButtons();
    const engine::Transform* back = buttons ? buttons->BackBtn() : nullptr;
    const TutorialHolder* own = Holder();
    const auto at = static_cast<size_t>(TutorialHolder::CamAnchors::upperLeft);
    // The anchor is looked up by number, so the list's size is checked first; a missing holder, a
    // short list or an empty slot all end in null and no arrow.
    const engine::ui::Anchor* anchor = own && at < own->Anchors().size() ? own->Anchors()[at].get() : nullptr;
    if (!back || !anchor)
        return;
    const engine::ui::Widget* frame = back->gameObject()->GetComponent<engine::ui::Widget>();
    engine::Vector3 position = back->position();
    // The offset is negative and so lowers the arrow: a button whose lower edge is at 900 gives
    // 900 - 167 = 733. Without a widget the transform's own Y stands in for the edge.
    position.y = (frame ? frame->WorldBounds().min().y : position.y) + BACK_ARROW_Y;
    InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                             .anchor = TutorialHolder::CamAnchors::upperLeft,
                             .position = position,
                             .yPos = anchor->transform()->InverseTransformPoint(position).y,
                             .eulerAngles = {0, 0, 180},
                             .partName = "ArrowPointerWrapper",
                             .isLocalizationNeded = false,
                             .parent = nullptr},
                            {});
}

void SelectPatternTutorialBQ::Init(EventId id, EventInfo* info) {
    // Once the step is initialized, further calls leave the index and page alone and cause no
    // refresh.
    if (isInitialized)
        return;
    SelectPatternTutorial::Init(id, info);
    index = BUY_CAMOUFLAGE;
    page = engine::EnumName(TutorialPages::PatternShop);
    Refresh(EventId{}, nullptr);
}

// Deliberately makes no message or arrow and does not call the base; the step still takes part
// through its index, page and refreshes.
void SelectPatternTutorialBQ::InstantiateTutorialParts() {}
