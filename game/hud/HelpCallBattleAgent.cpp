/*
 * Decides once, when the own vehicle appears, whether this battle gets the help button, and
 * destroys itself if not. Otherwise it binds two buttons: the help button opens the prolong offer,
 * and the prolong button sends the help call. Opening and closing run as short coroutines whose
 * flags keep clicks and touches from overlapping, while Update watches for the touch that closes
 * the offer. Gold is checked again at each step that shows or opens something.
 */
#include "game/hud/HelpCallBattleAgent.h"

#include "engine/base/Debug.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/GameManager.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/base/TankData.h"
#include "game/battle/matchmaking/RoomReading.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/chat/HelpCallController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/hud/panels/TopPanelValues.h"

ENGINE_REGISTER_COMPONENT(HelpCallBattleAgent, "HelpCallBattleAgent");

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr float OPEN_DELAY = 0.3F;
constexpr float CLOSE_DELAY = 0.1F;

void SetShown(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

}  // namespace

void HelpCallBattleAgent::Inject(engine::di::Container& container) {
    // The controller may be absent, so each use below tests the pointer first.
    helpCallController = container.TryResolve<HV::HelpCall::HelpCallController>();
}

void HelpCallBattleAgent::Awake() {
    Dispatcher::Subscribe<EventId::MainTankAppeared, &HelpCallBattleAgent::OnMainTankAppeared>(
        this, EVENT_PRIORITY);
}

void HelpCallBattleAgent::OnDestroy() {
    // Does nothing if the buttons were not bound, as in a battle where the offer was refused. The
    // exit event below is likewise dropped even if it was not subscribed.
    BindButtons(false);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &HelpCallBattleAgent::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::OnExitToHangar, &HelpCallBattleAgent::OnExitToHangar>(this);
}

bool HelpCallBattleAgent::MayOfferHelpButton() const {
    const engine::Ref<VehicleController> mine = BattleRegistry::MyVehicle();
    // Without an own vehicle the double experience test cannot fail: a null `mine` makes the
    // bracket false and its negation true.
    return helpCallController && helpCallController->IsEnabled() &&
           ProfileInfo::IsBattleTutorialCompleted() && !(mine && mine->DoubleExperience());
}

bool HelpCallBattleAgent::CanPayProlongation() const {
    // Outside a battle there is no price to compare, so the answer is no. The current price is
    // asked for on each call, so the result can change during a battle.
    const BattleController* battle = BattleController::Instance();
    return battle && ProfileInfo::CanBuy(ProfileInfo::Price::Gold(battle->CurrentProlongPrice()));
}

void HelpCallBattleAgent::SetHelpObjectsShown(bool shown) {
    for (const engine::Ref<engine::GameObject>& object : objectsActivatedForHelpButton)
        SetShown(object.get(), shown);
}

void HelpCallBattleAgent::FitButtonHeight() {
    // Starts from the fixed addition and adds the height of each label whose own object is active.
    // With an addition of 10 and labels of 20 and 30, the second one hidden, the sprites become 30
    // high.
    float height = addToTextHeight;
    for (const engine::Ref<engine::ui::Label>& text : textMeshesToMeasureHeight)
        if (engine::ui::Label* label = text.get(); label && label->gameObject()->activeSelf())
            height += label->Size().y;
    for (const engine::Ref<engine::ui::SlicedSprite>& sliced : spritesForButtonToChangeHeight)
        if (engine::ui::SlicedSprite* sprite = sliced.get())
            sprite->SetDimensions({sprite->dimensions().x, height});
}

void HelpCallBattleAgent::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    // The prolong button belongs to the panel, so it is looked up here, before BindButtons needs
    // it.
    if (TopPanelValues* panel = topPanelValues.get())
        if (engine::GameObject* button = panel->BtnProlongGame())
            prolongGameButton = button->GetComponentInChildren<engine::ui::Button>(true);
    const bool offered = MayOfferHelpButton();
    // Showing the objects needs enough gold as well, but the bindings further down depend on
    // `offered` alone. A player short of gold sees no help objects, yet the component stays.
    SetHelpObjectsShown(offered && CanPayProlongation());
    // Must follow the visibility change, since hidden labels are left out of the height.
    FitButtonHeight();
    if (!offered) {
        // The reasons are tested in the same order as in MayOfferHelpButton, so the log names the
        // first condition that failed. Once the first three have passed, only double experience is
        // left.
        engine::Debug::Log(std::string("[HelpCall] no help button in this battle: ") +
                           (!helpCallController                         ? "no help-call controller"
                            : !helpCallController->IsEnabled()          ? "help calls are off"
                            : !ProfileInfo::IsBattleTutorialCompleted() ? "the battle tutorial is not done"
                            : GameData::IsGame(Game::DeepReign)         ? "the ship earns double experience"
                                                                : "the vehicle earns double experience"));
        // Removes this component, not its object. The return keeps the buttons and the exit event
        // from being bound to a component about to go.
        engine::Object::Destroy(this);
        return;
    }
    BindButtons(true);
    Dispatcher::Subscribe<EventId::OnExitToHangar, &HelpCallBattleAgent::OnExitToHangar>(this,
                                                                                         EVENT_PRIORITY);
}

void HelpCallBattleAgent::BindButtons(bool bind) {
    // A repeated call with the same value changes nothing, so a click handler is not added twice.
    if (bind == buttonsBound)
        return;
    buttonsBound = bind;
    // The delegates are built anew on each call, so removal relies on their matching the added
    // ones by object and method.
    const auto help = engine::MakeDelegate(this, &HelpCallBattleAgent::OnHelpCallButton);
    const auto prolong = engine::MakeDelegate(this, &HelpCallBattleAgent::OnProlongGameButton);
    if (engine::ui::Button* button = helpCallButton.get())
        bind ? button->clicked().Add(help) : button->clicked().Remove(help);
    if (engine::ui::Button* button = prolongGameButton.get())
        bind ? button->clicked().Add(prolong) : button->clicked().Remove(prolong);
}

void HelpCallBattleAgent::OnHelpCallButton(engine::GameObject*) {
    // A click is dropped while the offer is open or opening, and also when the gold no longer
    // covers the price.
    if (isButtonActive || isOpening || !CanPayProlongation())
        return;
    SetShown(helpCallButton ? helpCallButton->gameObject() : nullptr, false);
    const BattleController* battle = BattleController::Instance();
    TopPanelValues::ShowCriticalTime(true, battle ? battle->CurrentProlongPrice() : 0, false);
    engine::Debug::Log("[HelpCall] the prolong offer is open");
    StartCoroutine(OpeningOffer());
}

// The offer counts as open only after the delay. Otherwise Update could take the press that opened
// it, still held down, for the touch that closes it.
engine::Routine HelpCallBattleAgent::OpeningOffer() {
    isOpening = true;
    co_yield engine::WaitForSeconds(OPEN_DELAY);
    isOpening = false;
    isButtonActive = true;
}

void HelpCallBattleAgent::Update() {
    // Without the closing flag, a press held over several frames would start a new closing routine
    // in each of them.
    if (!isButtonActive || isClosing)
        return;
    // A press anywhere closes the offer, including one on the prolong button itself.
    if (engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0)
        StartCoroutine(ClosingOffer());
}

// The delay lets a touch on the prolong-game button reach it first.
engine::Routine HelpCallBattleAgent::ClosingOffer() {
    isClosing = true;
    co_yield engine::WaitForSeconds(CLOSE_DELAY);
    isClosing = false;
    TopPanelValues::ShowCriticalTime(false, 0, true);
    isButtonActive = false;
    // Checked after the delay, when a click on the prolong button has had time to set its flag.
    // The help button returns only if no call was tried and the gold still suffices.
    if (CanPayProlongation() && !firstHelpCallButtonPressed)
        SetShown(helpCallButton ? helpCallButton->gameObject() : nullptr, true);
}

void HelpCallBattleAgent::OnProlongGameButton(engine::GameObject*) {
    if (!helpCallController)
        return;
    // Set before sending, so a ClosingOffer already waiting finds it and leaves the help button
    // hidden.
    firstHelpCallButtonPressed = true;
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    // The room, vehicle, info and record may each be missing. The call then goes out with zeros,
    // false or empty strings in their place.
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    const engine::Ref<VehicleController> mine = BattleRegistry::MyVehicle();
    const ::VehicleInfo* info = mine ? mine->VehicleInfo() : nullptr;
    const TankData* record = mine ? mine->data.get() : nullptr;
    const int gameMode = room ? Matchmaking::IntProperty(room->CustomProperties(),
                                                         Halvo::Constants::PhotonPropertyKey::GAME_MODE)
                                    .value_or(0)
                              : 0;
    // An absolute time: at a corrected time of 1000 with an addition of 120, the call expires at
    // 1120.
    const double expiration = GameData::CorrectedCurrentTimeStamp() + GameData::ProlongTimeAddition();
    const HV::HelpCall::HelpCallPtr sent = helpCallController->SendHelpCall(
        room ? room->Name() : std::string(), static_cast<int32_t>(GameManager::CurrentMap()),
        info ? info->vehicleGroup : 0, mine ? mine->id : 0, expiration, gameMode, ProfileInfo::profileId,
        ProfileInfo::PlayerName(), record ? record->teamId : 0,
        record ? static_cast<int32_t>(record->socialPlatform) : 0, record ? record->socialUID : std::string(),
        record && record->vip, ProfileInfo::Experience());
    if (sent)
        engine::Debug::Log(core::Format("[HelpCall] sent a help call for room {0} on map {1}, until {2:F0}",
                                        sent->RoomName, sent->MapId, sent->ExpirationTime));
}

void HelpCallBattleAgent::OnExitToHangar(EventInfo_SimpleEvent&) {
    // Withdraws only a call that exists, so leaving without having sent one does nothing.
    if (helpCallController && helpCallController->OwnHelpCall()) {
        engine::Debug::Log("[HelpCall] the help call is withdrawn");
        helpCallController->StopHelpCall();
    }
}

HV::HelpCall::HelpCallPtr HelpCallBattleAgent::OwnCall() const {
    return helpCallController ? helpCallController->OwnHelpCall() : nullptr;
}

void HelpCallBattleAgent::Disactivate() {
    // With the flag cleared, Update stops looking for a closing touch.
    isButtonActive = false;
    SetShown(helpCallButton ? helpCallButton->gameObject() : nullptr, false);
}

// The prolong button is not listed here, because it is found through the panel at run time.
void HelpCallBattleAgent::Fields(engine::FieldVisitor& f) {
    f("topPanelValues", topPanelValues);
    f("helpCallButton", helpCallButton);
    f("objectsActivatedForHelpButton", objectsActivatedForHelpButton);
    f("textMeshesToMeasureHeight", textMeshesToMeasureHeight);
    f("addToTextHeight", addToTextHeight);
    f("spritesForButtonToChangeHeight", spritesForButtonToChangeHeight);
}
