/*
 * Plays the client the way a person would: it waits for pages, presses their buttons and logs what
 * they show. Update watches the client start and hands over to one road, a chain of coroutines
 * that runs the hangar steps PlayerScript asks for and then the battle. A step that cannot be done
 * leaves its reason in refusal_; StepFailed passes it to Fail, which quits with code 1, while End
 * quits with code 0. A co_yield lets the client run on, so steps look pages up again or hold them
 * in engine::Ref.
 */
#include "players/HeadlessPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/di/Container.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Keyboard.h"
#include "engine/loop/Time.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/InlineText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIItem.h"
#include "game/appearance/decorations/DecorationShops.h"
#include "game/appearance/decorations/DecorationsPage.h"
#include "game/appearance/drawing/BodykitController.h"
#include "game/appearance/drawing/DecorationsController.h"
#include "game/bank/Bank.h"
#include "game/bank/BankTab.h"
#include "game/bank/ConsumableItemInfoPage.h"
#include "game/bank/ConsumableKitInfoPage.h"
#include "game/bank/ConsumablesInventoryItem.h"
#include "game/bank/ConsumablesPage.h"
#include "game/bank/FuelBarManager.h"
#include "game/bank/GameOfferButton.h"
#include "game/bank/GiveMe5veStars.h"
#include "game/bank/HalvoOffersManager.h"
#include "game/bank/HangarInventoryItems.h"
#include "game/bank/KitBehaviour.h"
#include "game/bank/KitInfoPage.h"
#include "game/bank/MoreGamesController.h"
#include "game/bank/RateThisGame.h"
#include "game/bank/RefillGasTank.h"
#include "game/bank/SuperWeaponInfoPage.h"
#include "game/battle/BattleController.h"
#include "game/battle/GameManager.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/battle/matchmaking/MatchMaker.h"
#include "game/battle/stats/AfterBattleStatistic.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/chat/ChatButton.h"
#include "game/chat/ChatController.h"
#include "game/chat/ChatManager.h"
#include "game/chat/ChatPage.h"
#include "game/chat/ChatRequestItems.h"
#include "game/controls/settings/AdvancedSettingsUserInput.h"
#include "game/controls/settings/KeyRemapItem.h"
#include "game/controls/settings/UserRemapKeyboard.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/text/OrdinalIgnoreCase.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/core/time/DateTime.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/BankOffer.h"
#include "game/data/BodykitData.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/HalvoProduct.h"
#include "game/data/MapId.h"
#include "game/data/MapInfo.h"
#include "game/data/ModuleData.h"
#include "game/data/OrderedMap.h"
#include "game/data/ProfileInfo.h"
#include "game/data/PurchasedPattern.h"
#include "game/data/VIPOffer.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/ActionBoxWidgets.h"
#include "game/hangar/BodyKitShop.h"
#include "game/hangar/BodykitPanels.h"
#include "game/hangar/BoosterShopBQ.h"
#include "game/hangar/DeltaBarsModule.h"
#include "game/hangar/DeltaProgressBar.h"
#include "game/hangar/EnterNickName.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarCrew.h"
#include "game/hangar/HangarModuleWindow.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/hangar/ModuleShop.h"
#include "game/hangar/ModuleShopItemCell.h"
#include "game/hangar/Modules.h"
#include "game/services/StorePurchases.h"
#include "game/tutorials/battle/BattleTutorialBQ.h"
#include "game/tutorials/battle/SkipLessonButton.h"
#include "game/tutorials/core/BattleTutorial.h"
#include "game/ui/ButtonsPanel.h"
#include "game/ui/Indicator.h"
#include "game/ui/MoneyWidgets.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/WaitingIndicator.h"
#include "players/AirPilot.h"
#include "players/AwardRoad.h"
#include "players/BattleCounts.h"
#include "players/GroundPilot.h"
#include "players/HudLayoutEditing.h"
#include "players/LinkRoad.h"
#include "players/NoticeRoad.h"
#include "players/OfferRoad.h"
#include "players/PlayerScript.h"
#include "players/QuestsRoad.h"
#include "players/Road.h"
#include "players/ScoreChangeRoad.h"
#include "players/ScoresRoad.h"
#include "players/SettingsRoad.h"
#include "players/ShipPilot.h"
#include "players/StatisticsRoad.h"

#include "game/hangar/HelpCallMapSelection.h"
#include "game/hangar/MapSelection.h"
#include "game/hangar/MapSelectorItem.h"
#include "game/hangar/PlatoonMapSelectorItems.h"
#include "game/hangar/RoomInfoManager.h"
#include "game/hangar/VehicleShop.h"
#include "game/hangar/VehicleStorage.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"
#include "game/net/loading/ChooseServerButton.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/net/loading/ServerChooser.h"
#include "game/services/EULAInfoPage.h"
#include "game/services/FeedbackForm.h"
#include "game/tutorials/hangar/BoosterTutorialsBQ.h"
#include "game/tutorials/hangar/CamouflageTutorials.h"
#include "game/tutorials/hangar/GoToBattleTutorial.h"
#include "game/tutorials/hangar/HangarTutorialsBQ.h"
#include "game/tutorials/hangar/ModuleUpgradeTutorials.h"
#include "game/tutorials/hangar/SuperWeaponTutorial.h"
#include "game/ui/LabelLocalizationAgent.h"

#include "game/hud/HelpCallBattleAgent.h"
#include "game/hud/panels/StatTable.h"
#include "game/hud/panels/StatTableRow.h"
#include "game/hud/panels/TopPanelValues.h"
#include "game/services/Loading.h"
#include "game/services/ThirdPartyAdsManager.h"
#include "game/services/VideoAdsService.h"
#include "game/social/LinkAccountPage.h"
#include "game/social/SocialNetworkPage.h"
#include "game/social/SocialPromo.h"
#include "game/ui/Aligners.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/SaleSticker.h"
#include "game/ui/Settings.h"
#include "game/ui/TabControl.h"
#include "game/ui/UpDownButtons.h"

namespace deepreign {
namespace {

// What the client's player has on the battle controls.
struct PlayerControls {
    // HeadlessPlayer::Controls() hands this object out by reference, not as a copy, so what one
    // caller sets on it is what the next one reads.
    ScriptedControls hands;
};

// An empty name stands for no active scene, so the callers that compare it with
// GameData::HangarSceneName() or put it into a log line need no null check of their own.
std::string ActiveSceneName() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// ": " and what the game server did not take of the last battle; empty when it took everything.
std::string BattleServerFailure() {
    // The colon belongs to the result so that callers can append it to a sentence without asking
    // first: an empty result leaves the sentence whole. InBattle also uses emptiness itself as the
    // test for whether the server took the battle. A missing reporter counts as no failure.
    const Http::BattleServer* reporter = Http::Manager::BattleServer();
    const std::string failure = reporter ? reporter->ServerFailure() : std::string();
    return failure.empty() ? failure : ": " + failure;
}

// A four-digit year gives 23 characters (10 for the date, 8 for the time, 3 for the zone and two
// spaces) and the terminator, so 32 bytes hold it. snprintf cuts a longer text off instead of
// writing past the buffer.
std::string TimeText(const core::DateTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", time.Year(), time.Month(),
                  time.Day(), time.Hour(), time.Minute(), time.Second());
    return text;
}

// The window's status requests end within their time-out; the pings follow in a frame or two.
constexpr float REGION_PATIENCE_SECONDS = Halvo::Loading::ChooseServerButton::StatusTimeoutSeconds + 2;

// For purchases this is counted in engine time, by adding up Time::deltaTime frame by frame;
// AtFirstPage measures the same figure on the real clock while the server judges a nickname.
constexpr float ANSWER_PATIENCE_SECONDS = 120;

// Whatever is not Gold reads as silver, so a further currency would need a branch of its own here.
// A value of 250 in Gold gives "250 gold".
std::string PriceText(const ProfileInfo::Price& price) {
    return std::to_string(price.value) +
           (price.currency == ProfileInfo::PriceCurrency::Gold ? " gold" : " silver");
}

// Joins the ids without spaces for the messages that quote the --consumables option: 3 and 7 give
// "3,7". The first id gets no comma because the list is still empty when it is added.
std::string IdList(const std::vector<int32_t>& ids) {
    std::string list;
    for (int32_t id : ids)
        list += (list.empty() ? "" : ",") + std::to_string(id);
    return list;
}

// Reads the profile at the moment of the call. To show what a step cost, take one text before it
// and one after; WatchAfterBattleVideo keeps the earlier one in a variable for that reason.
std::string BalanceText() {
    return std::to_string(ProfileInfo::Silver()) + " silver, " + std::to_string(ProfileInfo::Gold()) +
           " gold";
}

// Gold doubles as the answer for All and for a value outside the enumeration: both leave the
// switch and reach the last return. Without a default label, a compiler that checks enum switches
// can point out a product type added later.
Bank::Tab BankTabOf(HalvoProduct::ProductType type) {
    switch (type) {
        case HalvoProduct::ProductType::Silver:
            return Bank::Tab::Silver;
        case HalvoProduct::ProductType::Vip:
            return Bank::Tab::Vip;
        case HalvoProduct::ProductType::Kit:
            return Bank::Tab::Kits;
        case HalvoProduct::ProductType::Gold:
        case HalvoProduct::ProductType::All:
            break;
    }
    return Bank::Tab::Gold;
}

// What the pack gives, as its tab shows it.
std::string PackText(const HalvoProduct& product) {
    // A day has 86400 seconds, so a pack with 604800 VIP seconds reads "VIP for 7 days".
    if (product.Type == HalvoProduct::ProductType::Vip)
        return core::Format("VIP for {0} days", product.VIPSeconds / 86400);
    if (product.Type == HalvoProduct::ProductType::Kit)
        return "a kit";
    // What is neither VIP nor a kit is described by the money it brings. The price is optional and
    // may be dereferenced only after this test; a pack without one reads "nothing".
    return product.Price ? PriceText(*product.Price) : std::string("nothing");
}

// Begins with a comma because it is set directly behind a balance. The callers put an empty string
// in its place for goods that bring no VIP time.
std::string VipText() {
    return core::Format(", VIP until {0}", ProfileInfo::VIPExpirationDate());
}

// The result points at the entry in GameData::vehicleInfos itself, not at a copy, and is null for
// an unknown id. BuyVehicle asks for it after the purchase has been answered, so that IsPurchased
// is read from the record as it is then.
const VehicleInfo* VehicleOf(int32_t id) {
    const auto found = GameData::vehicleInfos->find(id);
    return found == GameData::vehicleInfos->end() ? nullptr : &found->second;
}

// Click belongs to the ui::Button component, while the action boxes hand out an
// ActivatedUpDownButton. Null passes through, so the result can go straight into PressAndAwait,
// which does nothing for a null button.
engine::ui::Button* ButtonOf(ActivatedUpDownButton* button) {
    return button ? button->GetComponent<engine::ui::Button>() : nullptr;
}

// The action box as the player reads it when it offers nothing to press.
std::string ShownState(const ActionBoxModule& box) {
    // The locked box is looked at first because its label says more than the name of a state: with
    // a level text the result is "locked, " and that text, without one plain "locked". In the
    // other states the enumeration's name for the box type has to do.
    if (const auto* locked = dynamic_cast<const HangarInaccessibleBox*>(box.inaccessibleBox.get());
        locked && locked->IsActive()) {
        const engine::ui::Label* level = locked->lblLevel.get();
        return level && !level->text().empty() ? "locked, " + level->text() : std::string("locked");
    }
    return std::string(engine::EnumName(box.CurType()));
}

// What the message box shows, or showed last: the server's word on a refusal. A box answered without a
// player closes before the player looks again.
std::string ShownMessage() {
    // Data of an open box wins; the label's leftover text is the fallback that lets a caller quote
    // a message after its box has closed. The result therefore does not tell whether a box is open
    // now: code that needs to know that asks MessageBox::IsShown().
    const MessageBox* box = MessageBox::Instance();
    if (const MessageBox::Data* shown = box ? box->data() : nullptr)
        return shown->text;
    const engine::ui::Label* text = box ? box->textMesh.get() : nullptr;
    return text && !text->text().empty() ? text->text() : std::string("nothing shown");
}

// Asks for activeInHierarchy, not activeSelf: a box that is switched on itself but sits on a
// closed page does not count as shown. An empty reference counts as not shown.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// A missing renderer and a renderer without a price both read "nothing", so a log line can be
// built without further tests.
std::string PriceShown(const engine::Ref<PriceRenderer>& renderer) {
    const PriceRenderer* price = renderer.get();
    const std::optional<ProfileInfo::Price> shown = price ? price->Price() : std::nullopt;
    return shown ? PriceText(*shown) : std::string("nothing");
}

std::string LevelShown(const ModuleShopItemCell& cell) {
    const engine::ui::Label* level = cell.lblLevel.get();
    return level ? level->text() : std::string("unknown");
}

// The level the window offers next, as its caption shows it.
std::string OfferedLevel(const HangarModuleWindow& window) {
    // Takes the parameter that was put into the caption instead of the finished caption, which
    // would bring its surrounding words along.
    const LabelLocalizationAgent* agent = window.LevelLabelAgent();
    return agent && agent->parameter ? *agent->parameter : std::string("unknown");
}

std::string TextShown(const engine::Ref<engine::ui::Label>& label) {
    return label ? label->text() : std::string();
}

engine::ui::Button* ButtonOn(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::ui::Button>() : nullptr;
}

// The comparison bars of the open page as the player reads them: each title with the selected value, and
// the difference where the bar draws one.
void LogBars(const std::string& what) {
    // The return stands inside the loop, so the first panel found is the one that is read, and the
    // last line of the function is reached when there is no panel at all.
    for (const DeltaBarsModule* panel : engine::FindObjectsOfType<DeltaBarsModule>()) {
        std::string shown;
        for (const auto& [parameter, bar] : panel->Bars()) {
            if (!bar)
                continue;
            shown +=
                (shown.empty() ? "" : ", ") + TextShown(bar->titleLabel) + " " + TextShown(bar->valueLabel);
            // The difference is added for bars that really show one. A title "Speed", a value "40"
            // and a difference "+5" give "Speed 40 (+5)"; without a difference the entry ends
            // after "40".
            if (bar->IsRealDelta())
                shown += " (" + TextShown(bar->deltaLabel) + ")";
        }
        Road.Log(what + ": " + shown);
        return;
    }
    Road.Log(what + ": the page shows no bars");
}

// The module parts the ship's model shows, and the one it outlines as just arrived.
std::string PartsShown(engine::GameObject& model) {
    // A model without the Modules component and one whose list is empty give the same text, so the
    // count below is written for models that do have parts.
    Modules* parts = model.GetComponent<Modules>();
    if (!parts || parts->modules.empty())
        return "no module parts";
    // Counts the parts whose own switch is on. activeSelf ignores the parents, so the count does
    // not depend on whether the model as a whole is visible at the moment.
    int shown = 0;
    for (const Module& part : parts->modules)
        if (part.partObject && part.partObject->activeSelf())
            ++shown;
    std::string text = core::Format("{0} of {1} module parts", shown, parts->modules.size());
    if (const Module* arrived = parts->ActiveModule(); arrived && arrived->partObject)
        text += ", '" + arrived->partObject->name() + "' outlined";
    return text;
}

// The crew standing beside the ship, as its holder shows it.
std::string CrewShown() {
    // A holder without a child shows nobody, so it is passed over and the first holder with a
    // child is reported. The child's object name goes into the text beside the crew's id.
    for (const HangarCrew* crew : engine::FindObjectsOfType<HangarCrew>())
        if (crew->transform()->childCount() > 0)
            return core::Format("crew {0} ({1}) beside it", crew->Id,
                                crew->transform()->GetChild(0)->gameObject()->name());
    return "no crew beside it";
}

// The module shop's cell of that module, while the shop's page is open.
engine::Ref<ModuleShopItemCell> ModuleCell(ModuleType type) {
    // Null covers a closed page, a list that is not built yet, a missing cell and a cell without
    // its toggle. The callers rely on the last of these: they call Toggle()->SetIsOn on a returned
    // cell without testing the toggle again.
    const ModuleShop* shop = ModuleShop::Instance();
    if (!shop || !shop->IsInShop() || !shop->Selectors())
        return nullptr;
    const auto found = shop->Selectors()->find(static_cast<int32_t>(type));
    if (found == shop->Selectors()->end() || !found->second || !found->second->Toggle())
        return nullptr;
    return found->second;
}

// The hangar tutorial's step of exactly that class while it shows.
template <class Step>
const Step* ShownStep() {
    // The typeid comparison lets through objects whose dynamic type is Step itself. A shown step
    // of a class derived from Step does not answer for its base, which matters because the callers
    // decide by the class which way to go.
    for (const Step* step : engine::FindObjectsOfType<Step>())
        if (typeid(*step) == typeid(Step) && step->IsActive())
            return step;
    return nullptr;
}

// The step shows, and its arrow, the last of its parts to come from the bundle, is in.
template <class Step>
bool StepPoints() {
    // Stronger than ShownStep: the step must be active and the object named "ArrowPointerWrapper"
    // below it must be active too. Callers wait with this one and then often go on with ShownStep,
    // so a step whose arrow is late is still followed.
    const Step* step = ShownStep<Step>();
    const engine::Transform* arrow =
        step ? TransformExtensions::FindInHierarchy(*step->transform(), "ArrowPointerWrapper") : nullptr;
    return arrow && arrow->gameObject()->activeInHierarchy();
}

// The super-weapon step's hint the player sees; none while the step is off.
std::optional<int> SuperWeaponHint() {
    // The result serves as a truth value and in comparisons. A hint numbered 0 still counts as
    // shown because the optional holds a value, and an empty optional compares unequal to each
    // hint constant. A negative number from the step means no hint and becomes an empty result.
    const GoToSuperWeaponTutorial* step = GoToSuperWeaponTutorial::Instance();
    if (!step || !step->gameObject()->activeInHierarchy() || step->ShownHint() < 0)
        return std::nullopt;
    return step->ShownHint();
}

// One of the rental shops as the player reads it, for the kit of that id.
struct KitShopView {
    // The view is a snapshot of the moment it is taken. RentBodykit takes a new one after opening
    // the shop and after its presses, since the cell, the installed kit and the rental may all
    // have changed while it waited.
    const char* page = "";
    // "camouflage" or "decal".
    const char* what = "";
    bool open = false;
    // Empty when the shop has no list yet or no cell for the id; RentBodykit then reports the kit
    // as not offered.
    engine::Ref<BodykitShopItemCell> cell;
    int32_t installed = 0;
    // Belongs to the shop's data, not to the view. Null is read as "not rented", which after a
    // press on the rent button means that the server refused.
    const PurchasedPattern* rental = nullptr;
};

template <class Shop>
KitShopView LookAtShop(const char* what, int32_t id) {
    // The page name and the shop's word are filled in before the shop itself is looked for, so
    // even the view of a shop that does not exist yet tells RentBodykit which page to wait for.
    KitShopView view;
    view.page = Shop::PAGE_NAME;
    view.what = what;
    const Shop* shop = Shop::Instance();
    if (!shop)
        return view;
    view.open = shop->IsInShop();
    // The list may not exist yet, and the id may be missing from it. In both cases the cell stays
    // empty while the other fields are still filled in.
    if (shop->Selectors())
        if (const auto found = shop->Selectors()->find(id); found != shop->Selectors()->end())
            view.cell = found->second.get();
    view.installed = shop->InstalledBodykitId();
    view.rental = shop->GetOwned(id);
    return view;
}

// The kit the installed ship's podium model wears or is being painted with; none without the model.
std::optional<int32_t> PodiumKit(bool camouflage) {
    // An empty result means there is no model to ask. That is different from a model without a
    // kit, whose controller answers with an id that PodiumKitText reads as none.
    const VehicleStorage* storage = VehicleStorage::Instance();
    if (!storage)
        return std::nullopt;
    const auto podium = storage->hangarVehicles.find(ProfileInfo::InstalledVehicle());
    const HangarVehicle* vehicle = podium == storage->hangarVehicles.end() ? nullptr : podium->second.get();
    // The storage's entry is the holder and the loaded model hangs below it, so the controller is
    // searched for among the children. Until the model has come there is none.
    const BodykitController* bodykit =
        vehicle ? vehicle->gameObject()->GetComponentInChildren<BodykitController>() : nullptr;
    if (!bodykit)
        return std::nullopt;
    return camouflage ? bodykit->CurrentCamoId() : bodykit->CurrentDecalId();
}

std::string PodiumKitText(bool camouflage) {
    // Three texts are possible. For camouflage, an id of 12 gives "camouflage 12", an id of 0
    // gives "no camouflage", and a missing model or controller gives the sentence in parentheses.
    const std::optional<int32_t> kit = PodiumKit(camouflage);
    if (!kit)
        return "nothing (its model carries no body kit)";
    return *kit > 0 ? core::Format(camouflage ? "camouflage {0}" : "decal {0}", *kit)
                    : std::string(camouflage ? "no camouflage" : "no decal");
}

KitShopView LookAtKitShop(bool camouflage, int32_t id) {
    // Turns the flag into one of the two shop classes. They need only offer the same member names,
    // because LookAtShop is a template and asks for no common base.
    return camouflage ? LookAtShop<PatternShop>("camouflage", id) : LookAtShop<DecalShop>("decal", id);
}

// The rental's end as the box shows what remains of it, and on the calendar.
std::string ExpiryText(const PurchasedPattern& rental, const ActionBoxModule& box) {
    // The remaining time stands on the box of a running rental. In another state the cast gives
    // null and the text reads "nothing shown", while the end itself comes from the rental's own
    // timestamp, read as Unix seconds and printed in UTC.
    const auto* running = dynamic_cast<const HangarRentingBox*>(box.Box(box.CurType()));
    const std::string remaining = running ? TextShown(running->lblRemainingTime) : std::string();
    const double end = static_cast<double>(rental.CorrectedDeathTimeLong());
    return "until " + TimeText(Clock::UnixTimeStampToDateTime(end)) + " (" +
           (remaining.empty() ? std::string("nothing shown") : remaining) + " left)";
}

constexpr const char* MAP_SELECTION_PAGE = "MapSelection";
// The player's vehicle as the road names it: a ship in the naval title, a vehicle on land.
std::string OwnVehicle() {
    return GameData::IsGame(Game::DeepReign) ? "ship" : "vehicle";
}
// Real seconds the battle may take to show the player's ship, and the way back to show the hangar (the end's
// report is retried for about 40 s before the hangar loads without it).
constexpr double BATTLE_SPAWN_LIMIT = 60;
constexpr double BATTLE_RETURN_LIMIT = 90;
// The end table comes after the end is reported and the room is left.
constexpr double END_TABLE_LIMIT = 30;
// Battle seconds a training lesson may go without moving on (a new lesson or a sinking) before the player
// takes the tutorial's way out: its target is out of reach. Counted on the battle's clock, not the wall's: on a
// starved machine a frame can outlast the engine's longest step, the battle then runs slower than the wall
// clock, and the lesson would be given up on with less of the battle played than the patience promises.
constexpr double LESSON_PATIENCE = 180;
// Frames the podium's model may take to load from its bundle.
constexpr int PODIUM_FRAMES = 120;
// Frames a page or a tutorial step gets to appear after a press. Since frames are counted and not
// seconds, a slow machine gets more time: 30 frames are half a second at 60 frames per second and
// two seconds at 15.
constexpr int PAGE_FRAMES = 30;
// Real seconds the chat has for a reply, and the country room's lines read back.
constexpr double CHAT_WAIT_SECONDS = 15;
constexpr double FEEDBACK_WAIT_SECONDS = 15;
constexpr const char* FEEDBACK_EMAIL = "headless.player@example.org";
constexpr int32_t CHAT_LINES_LOGGED = 10;
// A reference to the list in PlayerScript, so messages here spell a quality as the options do. The
// quality level is the index into it: level 0 is the first name.
constexpr const auto& GRAPHICS_NAMES = PlayerScript::GRAPHICS_NAMES;
// Real seconds the map selection may take to have the room list its counts come from.
constexpr double ROOM_LIST_LIMIT = 10;
// Real seconds a platoon's creation or a friend's platoon card may take: the list comes every ten seconds.
constexpr double PLATOON_LIMIT = 30;
// Real seconds the map selection may take to show a call for help: it rides in the next answer of the game
// server, and the page asks for the platoon list every ten seconds.
constexpr double HELP_CALL_LIMIT = 30;
// Real seconds a purchase's answer may take; the client's own transfer limit ends it sooner.
constexpr double SERVER_ANSWER_LIMIT = 60;
constexpr const char* AFTER_BATTLE_PAGE = "AfterBattleScreen";

// Waits a frame at a time until `done` holds, for at most `frames` frames: a page or step that never comes
// leaves the road to go on and judge what it finds.
template <typename Done>
engine::Routine FramesUntil(int frames, Done done) {
    // The condition is asked before the first yield, so one that already holds costs no frame.
    // Running out of frames ends the routine just like success, which is why callers test the
    // condition again afterwards. Lambdas that capture by reference work here because the caller
    // is suspended on the co_yield and its locals stay alive.
    for (int frame = 0; frame < frames && !done(); ++frame)
        co_yield nullptr;
}

// The hangar's start opens its first page half a second after it has filled the hangar.
constexpr double FIRST_PAGE_LIMIT = 10;
// Real seconds a hangar loaded again may take to come through the loading scene to its main menu.
constexpr double HANGAR_RELOAD_LIMIT = 30;
// Real seconds an advert before the battle may hold its load: the service's own limit, and a second to spare.
constexpr double ADVERT_LIMIT = VideoAdsService::kInterstitialLimitSeconds + 1;
// More than PAGE_FRAMES, because a tutorial step has to load its template and its arrow before it
// can point at something.
constexpr int TUTORIAL_STEP_FRAMES = 120;
// Frames the player looks at a hint or a page in LookAtStep before acting on it.
constexpr int STEP_LOOK_FRAMES = 8;

// The page's name alone is not enough, since it may change before the page's objects are switched
// on. Asking for an active battle button as well makes sure that the buttons the next step presses
// are really there.
bool MainMenuOpen() {
    const HangarController* hangar = HangarController::Instance();
    const engine::ui::Button* battle = hangar ? hangar->btnToBattle.get() : nullptr;
    return GUIPager::ActivePageName() == "MainMenu" && battle && battle->gameObject()->activeInHierarchy();
}

// Why a hangar step that starts from the main menu cannot start.
std::string MainMenuClosed() {
    return "the hangar shows the page '" + GUIPager::ActivePageName() + "', not the main menu";
}

// The text on the button, read from its label.
std::string ButtonText(const engine::ui::Button* button) {
    const engine::ui::Label* label = button ? button->GetComponentInChildren<engine::ui::Label>() : nullptr;
    return label ? label->text() : std::string();
}

std::string LabelText(const engine::Ref<engine::ui::Label>& label) {
    return label ? label->text() : std::string();
}

// One decimal, so a tank of 12.34 reads "12.3". The precise value is still what MapRefusal
// compares with the map's need.
std::string FuelText(double fuel) {
    return core::Format("{0:F1}", fuel);
}

// The map a card stands for: a help-call card names its object after the call, not after its map.
std::string CardMapName(const MapSelectorBase& card) {
    return dynamic_cast<const HelpCallMapSelector*>(&card) ? std::string(engine::EnumName(card.Info().id))
                                                           : card.gameObject()->name();
}

// The map's title as its card shows it, else its name.
std::string CardTitle(const MapSelectorBase& card) {
    // A card may have several title labels. The first one with text is taken, and the object's
    // name stands in when none has any.
    for (const engine::Ref<engine::ui::Label>& label : card.mapNameLabels)
        if (label && !label->text().empty())
            return label->text();
    return card.gameObject()->name();
}

// Why the map leaves the player in the hangar, as the card shows it.
std::string MapRefusal(const MapSelectorBase& card) {
    // The lock is tested before the fuel, so a locked map is reported as locked even if the tank
    // is short as well. With 5 needed and 3.2 in the tank an open map reads "not enough fuel, 5
    // needed, 3.2 in the tank". The last text covers a card that shows neither reason.
    if (!card.IsMapAvailableForPlay()) {
        const engine::ui::Label* reason = card.lblMapAvailabilityLevel.get();
        return reason && !reason->text().empty() ? "locked, " + reason->text() : std::string("locked");
    }
    if (ProfileInfo::Fuel() < card.Info().fuelRequired)
        return core::Format("not enough fuel, {0} needed, {1} in the tank", card.Info().fuelRequired,
                            FuelText(ProfileInfo::Fuel()));
    return "the battle did not start";
}

// The card of that name, else (with no name) the one the page has selected; logs what the player reads on it.
MapSelectorBase* ChooseMapCard(const std::string& mapName) {
    MapSelection* page = engine::FindObjectOfType<MapSelection>();
    if (!page)
        return nullptr;
    // A name that was asked for has no fallback: if no card carries it the result stays null and
    // GoToBattle fails with that name, instead of entering a battle on another map. The page's
    // selection and the first map card stand in only when no name was given.
    MapSelectorBase* chosen = nullptr;
    // The cast skips cards that stand for no map, such as a create-platoon card that is not a
    // MapSelectorBase. There is no break, so of two cards with the same name the later one is
    // kept.
    for (const engine::Ref<MapSelectorItem>& card : page->MapSelectors())
        if (auto* map = dynamic_cast<MapSelectorBase*>(card.get()); map && CardMapName(*map) == mapName)
            chosen = map;
    if (!chosen && mapName.empty())
        chosen = dynamic_cast<MapSelectorBase*>(page->PreviousSelectedMap());
    // In team mode the create-platoon card may lead the list: the first map card then stands for the
    // selection.
    for (const engine::Ref<MapSelectorItem>& card : page->MapSelectors())
        if (!chosen && mapName.empty())
            chosen = dynamic_cast<MapSelectorBase*>(card.get());
    if (!chosen)
        return nullptr;
    // An open map is described by the fuel it needs and the fuel there is, a locked one by the
    // reason on its card.
    std::string shown = chosen->IsMapAvailableForPlay()
                            ? core::Format("fuel needed {0}, fuel {1}", chosen->Info().fuelRequired,
                                           FuelText(ProfileInfo::Fuel()))
                            : MapRefusal(*chosen);
    // The player count is read only when the card has a count and shows it. While the waiting
    // indicator is on, the text says "waiting" instead of quoting the label, because the room list
    // that the count comes from is not in yet.
    if (const auto* counted = dynamic_cast<const PlayerCountMapSelector*>(chosen);
        counted && counted->playersCountWrapper && counted->playersCountWrapper->activeSelf()) {
        const bool waiting = counted->waitingIndicator && counted->waitingIndicator->activeSelf();
        shown += waiting ? ", players: waiting" : ", players " + TextShown(counted->lblPlayersCount);
    }
    Road.Log("The player chooses the map '" + CardMapName(*chosen) + "' (" + CardTitle(*chosen) +
             "): " + shown);
    return chosen;
}

// The hands of the title's vehicle kind: the ground vehicles', the flying ones', else the ship's.
engine::Script* AddPilot(engine::GameObject& holder) {
    // The pilot comes back as a plain Script so that InBattle can destroy it at the end of the
    // battle without knowing which of the three kinds it is. A title in neither of the two groups
    // below gets the ship's pilot.
    if (GameData::IsGame(Game::Tanks | Game::Cars)) {
        auto* pilot = holder.AddComponent<GroundPilot>();
        pilot->SetRoamsAlone(true);
        pilot->SetThroughScreen(true);
        return pilot;
    }
    if (GameData::IsGame(Game::Aircrafts | Game::RotorQuarrel | Game::HoverLance | Game::OrbitLynx)) {
        auto* pilot = holder.AddComponent<AirPilot>();
        pilot->SetThroughScreen(true);
        return pilot;
    }
    return holder.AddComponent<ShipPilot>();
}

}  // namespace

void HeadlessPlayer::Start() {
    // The region window comes before the server's options, so it gets a coroutine of its own that
    // runs beside Update. Update meanwhile watches for the licence page, the hangar and the
    // training battle.
    whereabouts_ = "waiting for the server region";
    StartCoroutine(AnswerRegionWindow());
}

// The region window asks only at a first start with several servers. The person takes the region named at
// the start, else the server the window recommends once pings are in, else the first listed.
engine::Routine HeadlessPlayer::AnswerRegionWindow() {
    using Halvo::Loading::ChooseServerButton;
    using Halvo::Loading::ServerChooser;
    engine::Ref<ServerChooser> window;
    // Ends in one of two ways: a server is chosen already and no window is needed, or a window is
    // found that is really asking. A chooser that exists without asking is left alone and looked
    // at again in the next frame.
    while (!ServerChooser::CurrentServer() && !window) {
        co_yield nullptr;
        if (ServerChooser* chooser = engine::FindObjectOfType<ServerChooser>();
            chooser && chooser->IsAsking())
            window = chooser;
    }
    if (window) {
        whereabouts_ = "at the region window";
        // A copy, because the name is cleared below when the window does not offer that region.
        std::string named = PlayerScript::Current().region;
        float waited = 0;
        for (;;) {
            // The yield stands first, so the continue further down also costs a frame. Window and
            // entries are fetched anew each time round, since an entry may become the recommended
            // one only when the pings are in.
            co_yield nullptr;
            waited += engine::Time::deltaTime();
            ServerChooser* chooser = window.get();
            // The window may be gone or already answered. Then there is nothing left to choose and
            // the player goes on without a choice of its own.
            if (!chooser || !chooser->IsAsking())
                break;
            const std::vector<ChooseServerButton*> entries = chooser->Entries();
            ChooseServerButton* pick = nullptr;
            for (ChooseServerButton* entry : entries) {
                // With a name given, the entry whose region matches it without regard to case is
                // wanted, so "europe" finds "Europe"; without one, the entry the window
                // recommends.
                if (named.empty()
                        ? entry->IsRecommended()
                        : core::EqualsOrdinalIgnoreCase(engine::EnumName(entry->Server().region), named))
                    pick = entry;
            }
            // Clearing the name switches the test above to the recommended entry from the next
            // frame on, and it also keeps this warning from being logged again.
            if (!pick && !named.empty()) {
                engine::Debug::LogWarning("The region '" + named +
                                          "' is not offered; taking the recommended one");
                named.clear();
                continue;
            }
            // The patience is a little longer than the status requests' own time-out. Before it is
            // over the player waits for a recommendation, so a slow ping does not lead to the
            // first server in the list too early.
            if (!pick && waited > REGION_PATIENCE_SECONDS)
                pick = entries.front();
            if (pick) {
                Road.Log("The player chooses the region " +
                         std::string(engine::EnumName(pick->Server().region)));
                pick->OnClick();
                break;
            }
        }
    }
    whereabouts_ = "waiting for the server's options";
}

void HeadlessPlayer::Update() {
    // End sets completed_ before it asks the application to quit, so an Update that still comes
    // after that starts nothing new.
    if (completed_ || GameData::HadCriticalError())
        return;
    // The hangar of the player's state: premium for a VIP player, the season's variant in season.
    const HangarController* hangar = HangarController::Instance();
    // While a road runs it alone moves the player. Each branch below that starts a road sets
    // shopping_ first; without it the next frame would start a second one. InBattle clears the
    // flag after a first training battle, and that is how Update comes to start HangarRoad
    // afterwards.
    if (shopping_)
        return;
    // A battle-only run does without the hangar's pages, so the scene itself is enough and no
    // controller is asked for. A save that is still on its way to the server is waited for first.
    // With neither a battle nor a map asked for, the run ends here with success.
    if (PlayerScript::Current().battleOnly && !inBattle_ &&
        ActiveSceneName() == GameData::HangarSceneName() && !ProfileInfo::IsSaveToServerActive()) {
        Road.Log("The player waits in the hangar '" + ActiveSceneName() + "' for its battle.");
        if (PlayerScript::Current().goToBattle || !PlayerScript::Current().map.empty()) {
            shopping_ = true;
            StartCoroutine(BattleFromHangar());
            return;
        }
        LogSummary();
        End("waiting in the hangar for its battle");
        return;
    }
    // Both tests are needed: the controller has to have filled the hangar, and the hangar has to
    // be the active scene and not one that is still being loaded or left.
    if (hangar && hangar->IsInitialized() && ActiveSceneName() == GameData::HangarSceneName()) {
        shopping_ = true;
        StartCoroutine(HangarRoad());
        return;
    }
    // The tutorials send a new player into the training battle before the hangar: the player follows.
    if (!inBattle_ && (BattleController::Instance() || engine::EnumParse<MapId>(Loading::SceneToLoad()))) {
        // trainingFirst_ remembers that the hangar's steps have not run yet. After the battle
        // InBattle then hands control back to Update instead of ending, and EndAtTimeLimit knows
        // that it has to list those steps as undone.
        shopping_ = true;
        trainingFirst_ = true;
        Road.Log("The tutorials take the new player into the training battle.");
        StartCoroutine(InBattle());
        return;
    }
    if (EULAInfoPage* page = engine::FindObjectOfType<EULAInfoPage>(); page && page->IsWindowActive()) {
        // The page may stay active for some frames after its button was pressed. Remembering which
        // page was answered keeps the player from answering it again in each of them, while a new
        // page would still be answered.
        if (answeredPage_.get() != page)
            AnswerEula(*page);
        return;
    }
    if (GameData::ServerDataReceived())
        whereabouts_ = "loading the hangar";
}

// First the server's catalogue and the device's store are asked, then the tab is opened, then
// earlier purchases are allowed to finish, and only then is the pack bought. A refusal in one of
// the early stages therefore comes before money is spent.
engine::Routine HeadlessPlayer::BuyBankPack(std::string productId) {
    whereabouts_ = "in the bank";
    refusal_.clear();
    const auto listed = GameData::productCatalog->find(productId);
    const std::optional<StoreProduct> sold = StorePurchases::Product(productId);
    if (listed == GameData::productCatalog->end() || !listed->second.IsActive) {
        refusal_ = "the bank has no pack " + productId;
        co_return;
    }
    // An empty product list means that the store could not be reached at all; a filled one that
    // lacks this pack means that it does not sell it. The two get different texts because they
    // point to different causes.
    if (!sold) {
        refusal_ = StorePurchases::Products().empty() ? "the device's store is not available"
                                                      : "the device's store does not sell " + productId;
        co_return;
    }
    const HalvoProduct& product = listed->second;
    const Bank::Tab tab = BankTabOf(product.Type);
    // A hangar without a bank page is no obstacle: the pack is then bought from the store
    // directly, and the log says so. With a bank the tab must really open, or the step ends.
    if (Bank::IsInitialized()) {
        Bank::GoToBank(tab, true, false);
        co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() == Bank::PAGE_NAME; });
        if (GUIPager::ActivePageName() != Bank::PAGE_NAME) {
            refusal_ = "the bank did not open";
            co_return;
        }
        if (BankTab* controller = Bank::Instance()->TabController(tab))
            controller->SetLotInView(productId);
        Road.Log(core::Format("The player opens the bank on its {0} tab", engine::EnumName(tab)));
    } else {
        Road.Log(core::Format("The hangar has no bank page; the player buys the pack of its {0} tab directly",
                              engine::EnumName(tab)));
    }
    // Purchases of an earlier run that the store hands over again come first; the player waits for them.
    for (float waited = 0; StorePurchases::IsBusy(); waited += engine::Time::deltaTime()) {
        // The limit is tested inside the loop, so running out of patience ends the step with its
        // own reason instead of falling through to the purchase below.
        if (waited >= ANSWER_PATIENCE_SECONDS) {
            refusal_ = "the store's earlier purchases were never handed over";
            co_return;
        }
        co_yield nullptr;
    }
    // A kit has a page of its own with its own buy button. Without a bank there is no such page,
    // and the kit is bought like the other packs below.
    if (product.Type == HalvoProduct::ProductType::Kit && Bank::IsInitialized()) {
        co_yield BuyKitOnItsPage(productId, sold->localizedPrice);
        co_return;
    }
    Road.Log(core::Format("The player buys the pack {0} ({1}) for {2} in the store; balance {3}", productId,
                          PackText(product), sold->localizedPrice, BalanceText()));
    // The store may answer after this coroutine has given up and its frame is gone. The callback
    // holds its own share of the result, so a late answer still has somewhere to be written; a
    // reference to a local variable would dangle.
    const auto result = std::make_shared<std::optional<StorePurchaseResult>>();
    StorePurchases::Buy(productId, [result](const StorePurchaseResult& answer) { *result = answer; });
    for (float waited = 0; !result->has_value(); waited += engine::Time::deltaTime()) {
        if (waited >= ANSWER_PATIENCE_SECONDS) {
            refusal_ = "the store and the server gave no answer for " + productId;
            co_return;
        }
        co_yield nullptr;
    }
    const StorePurchaseResult& answer = **result;
    // There are three outcomes: the pack is held, the store still holds the payment, or the
    // purchase was refused. A pending payment is logged and does not fail the step, because the
    // goods follow when the store has the money.
    if (answer.success)
        Road.Log(core::Format("The player holds the pack {0}; balance {1}{2}", productId, BalanceText(),
                              product.Type == HalvoProduct::ProductType::Vip ? VipText() : std::string()));
    else if (answer.pending)
        Road.Log(core::Format("The store holds the payment of {0}: {1}", productId, answer.message));
    else
        refusal_ = answer.message;
    // Back to the main menu, where the next step starts.
    if (GUIPager::ActivePageName() == Bank::PAGE_NAME)
        if (engine::ui::Button* back = Bank::Instance() ? Bank::Instance()->btnBack.get() : nullptr) {
            back->Click();
            co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() != Bank::PAGE_NAME; });
        }
}

// The strings are taken by value because a coroutine copies such parameters into its frame. A
// reference could outlive the string it names while the coroutine is suspended at a co_yield.
engine::Routine HeadlessPlayer::BuyKitOnItsPage(std::string productId, std::string localizedPrice) {
    whereabouts_ = "in the bank's Kits tab";
    const BankTab* tab = Bank::Instance() ? Bank::Instance()->TabController(Bank::Tab::Kits) : nullptr;
    BankKits::KitBehaviour* cell = nullptr;
    if (tab && tab->factory)
        for (IItem* item : tab->factory->Items())
            if (auto* shown = dynamic_cast<BankKits::KitBehaviour*>(item);
                shown && shown->kit && shown->kit->ID == productId)
                cell = shown;
    if (!cell) {
        refusal_ = "the Kits tab lists no kit " + productId;
        co_return;
    }
    // What is needed later is copied out of the cell before the press. Once the details page
    // opens, the cell is not touched again, so it does not matter whether the tab keeps it.
    const std::string page = cell->kit->Page();
    const std::string entity = cell->kit->KitEntity;
    const bool vipKit = cell->kit->kind == BankKits::Kit::Kind::VIPKit;
    if (cell->btnShowDetails)
        cell->btnShowDetails->Click();
    co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() == page; });
    // The page's name has changed by now; one more frame lets its objects be switched on before
    // they are searched for.
    co_yield nullptr;
    // There may be several kit pages of this class, so the right one is the active one whose
    // object carries the name of the page.
    KitInfoPage* details = nullptr;
    for (KitInfoPage* shown : engine::FindObjectsOfType<KitInfoPage>())
        if (shown->gameObject()->name() == page && shown->IsActive())
            details = shown;
    if (!details || GUIPager::ActivePageName() != page) {
        refusal_ = "the kit's button opens no page " + page;
        co_return;
    }
    whereabouts_ = "on a kit's page";
    Road.Log(
        core::Format("The player buys the kit {0} ({1}) on its page {2} for {3} in the store; balance {4}",
                     productId, entity, page, localizedPrice, BalanceText()));
    if (details->btnBuy)
        details->btnBuy->Click();
    // The store's answer and the server's check end within their own time-outs; this bound only keeps a lost
    // answer from holding the road.
    const engine::Ref<KitInfoPage> buying(details);
    // The purchase counts as running as long as the page says so. If the page goes away, the
    // reference turns empty and the loop ends; the tests below then judge by the message box and
    // the store's pending list.
    float waited = 0;
    while (buying && buying->IsBuying() && waited < ANSWER_PATIENCE_SECONDS) {
        co_yield nullptr;
        waited += engine::Time::deltaTime();
    }
    co_yield nullptr;
    // Still buying at this point means that the loop ran out of patience, which is reported apart
    // from a refusal.
    if (buying && buying->IsBuying()) {
        refusal_ = "the store and the server gave no answer for " + productId;
        co_return;
    }
    // A refusal and a cancelled purchase are shown to the player; a pending one is not.
    if (MessageBox::IsShown()) {
        refusal_ = ShownMessage();
        co_return;
    }
    // With no message shown, a payment the store still holds would look like success. The pending
    // list tells the two apart, so the log does not claim a kit that has not come yet.
    if (const std::vector<std::string> pending = StorePurchases::Pending();
        std::ranges::find(pending, productId) != pending.end())
        Road.Log(core::Format("The store holds the payment of {0}; the kit comes once the store has it",
                              productId));
    else
        Road.Log(core::Format("The player holds the kit {0}; balance {1}{2}", productId, BalanceText(),
                              vipKit ? VipText() : std::string()));
    co_yield BackToMainMenu();
}

engine::Routine HeadlessPlayer::BuyVehicle(int32_t id) {
    whereabouts_ = "in the vehicle shop";
    refusal_.clear();
    if (engine::ui::Button* shopButton = HangarController::Instance()->btnVehicleShop.get())
        shopButton->Click();
    // The shop's page gets a frame to open before it is looked for.
    co_yield nullptr;
    VehicleShop* shop = engine::FindObjectOfType<VehicleShop>();
    ActionBoxModule* box = ActionBoxModule::Instance();
    VehicleShopItemCell* cell = nullptr;
    if (shop && shop->IsInShop() && shop->Selectors()) {
        const auto found = shop->Selectors()->find(id);
        cell = found == shop->Selectors()->end() ? nullptr : found->second.get();
    }
    if (!shop || !shop->IsInShop() || !box) {
        refusal_ = "the hangar shows no vehicle shop";
    } else if (!cell || !cell->Toggle()) {
        refusal_ = core::Format("the vehicle shop offers no ship {0}", id);
    } else {
        // Turning the cell's toggle on selects the ship, as a tap does. The comparison bars and
        // the action box follow in the next frame, so both are read after the yield.
        cell->Toggle()->SetIsOn(true);
        co_yield nullptr;
        LogBars(core::Format("The bars compare ship {0} with ship {1}", id, ProfileInfo::InstalledVehicle()));
        // The shop has one box for sale prices and one for normal prices, and the active one is
        // the offer. If neither is active the ship is owned or cannot be bought, and the code goes
        // on to the install box with offer left null.
        HangarBuyingBox* offer = nullptr;
        for (HangarBuyingBox* shown :
             {static_cast<HangarBuyingBox*>(box->saleBuyingBox.get()), box->buyingBox.get()})
            if (shown && shown->IsActive())
                offer = shown;
        if (offer) {
            const PriceRenderer* price = offer->priceRenderer.get();
            const std::optional<ProfileInfo::Price> shownPrice = price ? price->Price() : std::nullopt;
            Road.Log(core::Format("The player buys {0} {1} for {2}; balance {3}", OwnVehicle(), id,
                                  shownPrice ? PriceText(*shownPrice) : std::string("nothing"),
                                  BalanceText()));
            // Stays false when the press sent nothing to the server, that is, when the shop itself
            // stopped the purchase. The branches below depend on that difference.
            bool asked = false;
            co_yield PressAndAwait(ButtonOf(offer->BtnBuy()), asked);
            const VehicleInfo* vehicle = VehicleOf(id);
            // The order of the tests matters. A press that sent nothing means a VIP condition that
            // is not met, or else too little money; only after a request was sent does ownership
            // tell success from the server's refusal.
            if (!asked && vehicle && !vehicle->VipCondition())
                refusal_ =
                    "the " + OwnVehicle() + " is for VIP players, and the shop asks: " + ShownMessage();
            else if (!asked)
                refusal_ = "the player cannot pay";
            else if (vehicle && vehicle->IsPurchased())
                Road.Log(core::Format("The player owns ship {0}; balance {1}", id, BalanceText()));
            else
                refusal_ = "the purchase is refused: " + ShownMessage();
            co_yield nullptr;
            // A shop the player cannot pay sends the player to the bank.
            if (!asked && vehicle && vehicle->VipCondition()) {
                // With too little money the shop opens the bank a few frames later. The tab it
                // lands on is added to the reason, so the message shows where the game sent the
                // player.
                co_yield FramesUntil(PAGE_FRAMES,
                                     [&] { return GUIPager::ActivePageName() == Bank::PAGE_NAME; });
                if (GUIPager::ActivePageName() == Bank::PAGE_NAME && Bank::Instance())
                    refusal_ += core::Format(", and the shop opens the bank on its {0} tab",
                                             engine::EnumName(Bank::Instance()->CurrentTab()));
            }
            if (!refusal_.empty())
                co_return;
        }
        // A ship just bought and a ship owned from before both end up here, because buying does
        // not install. Success is judged by the profile's installed vehicle, so the asked flag is
        // not looked at.
        if (ActionBoxBase* install = box->installBox.get(); install && install->IsActive()) {
            Road.Log(core::Format("The player installs ship {0}", id));
            bool asked = false;
            co_yield PressAndAwait(install->GetComponentInChildren<engine::ui::Button>(true), asked);
            if (ProfileInfo::InstalledVehicle() == id)
                Road.Log(core::Format("Ship {0} is installed", id));
            else
                refusal_ = "the installation is refused: " + ShownMessage();
        } else if (!offer && ProfileInfo::InstalledVehicle() == id) {
            // Reached when the shop neither sells nor installs the ship because it is the
            // installed one. That fulfils the request, so no reason is left behind.
            Road.Log(core::Format("Ship {0} is installed already", id));
        } else if (!offer) {
            refusal_ = core::Format("the shop offers ship {0} neither for sale nor to install: {1}", id,
                                    ShownState(*box));
        }
    }
}

engine::Routine HeadlessPlayer::HangarRoad() {
    // HangarStep compares the current controller with this one after a step; a different one means
    // that the hangar was loaded again in the meantime.
    hangar_ = HangarController::Instance();
    co_yield AtFirstPage();
    co_yield LookAtPodium();
    if (const std::string& product = PlayerScript::Current().bankProduct; !product.empty()) {
        // The order of the steps is fixed and does not follow the command line. Each is awaited to
        // its end, and the first failure ends the road: StepFailed has already asked the
        // application to quit, so the return is what keeps later steps from running.
        co_yield HangarStep(BuyBankPack(product));
        if (StepFailed("--bank " + product))
            co_return;
    }
    if (const std::optional<int32_t> id = PlayerScript::Current().buyVehicle) {
        co_yield HangarStep(BuyVehicle(*id));
        if (StepFailed("--buy " + std::to_string(*id)))
            co_return;
        // Buying installs the ship too, so the podium is read again to show the new model.
        co_yield LookAtPodium();
    }
    if (const std::optional<ModuleType> module = PlayerScript::Current().upgradeModule) {
        co_yield HangarStep(UpgradeModule(*module));
        if (StepFailed("--upgrade " + std::string(engine::EnumName(*module))))
            co_return;
    }
    // One loop serves both rentals, camouflage first. If both are asked for they share the code,
    // and a failed camouflage ends the road before the decal is tried.
    for (const bool camouflage : {true, false}) {
        const std::optional<int32_t> kit =
            camouflage ? PlayerScript::Current().camouflage : PlayerScript::Current().decal;
        if (!kit)
            continue;
        co_yield HangarStep(RentBodykit(camouflage, *kit));
        if (StepFailed((camouflage ? "--camouflage " : "--decal ") + std::to_string(*kit)))
            co_return;
    }
    if (const auto& remap = PlayerScript::Current().remapKey) {
        co_yield HangarStep(RemapKey(remap->action, remap->key));
        if (StepFailed("--remap-key " + remap->action + "=" + engine::EnumName(remap->key)))
            co_return;
        // The page shows the new key even if it could not be written to the stored preferences.
        // The option promises a key map that lasts, so a failed save counts as a failure of the
        // step.
        if (engine::PlayerPrefs::LastSaveFailed()) {
            Fail("--remap-key " + remap->action + "=" + engine::EnumName(remap->key) +
                 ": the key map could not be stored");
            co_return;
        }
    }
    if (const std::optional<int32_t> level = PlayerScript::Current().graphicsLevel) {
        co_yield HangarStep(PickGraphics(*level));
        if (StepFailed("--graphics " + std::string(GRAPHICS_NAMES[static_cast<size_t>(*level)])))
            co_return;
        // The settings page stays open when the quality was set already.
        co_yield BackToMainMenu();
    }
    if (const std::string& control = PlayerScript::Current().editHudControl; !control.empty()) {
        // EditHudLayout is not a member and cannot reach these fields. They are therefore set
        // here, and refusal_ goes along as the place for its reason; the fortune wheel and the
        // special offers are handled in the same way.
        whereabouts_ = "in the battle screen's layout editor";
        refusal_.clear();
        co_yield HangarStep(EditHudLayout(control, refusal_));
        if (StepFailed("--edit-hud " + control))
            co_return;
        if (engine::PlayerPrefs::LastSaveFailed()) {
            Fail("--edit-hud " + control + ": the battle screen's layout could not be stored");
            co_return;
        }
    }
    if (const std::optional<int32_t> id = PlayerScript::Current().decoration) {
        co_yield HangarStep(BuyDecoration(*id));
        if (StepFailed("--decoration " + std::to_string(*id)))
            co_return;
    }
    if (PlayerScript::Current().showKits) {
        co_yield HangarStep(ShowKits());
        if (StepFailed("--kits"))
            co_return;
    }
    if (PlayerScript::Current().followUs) {
        co_yield HangarStep(FollowUs());
        if (StepFailed("--follow-us"))
            co_return;
        co_yield BackToMainMenu();
    }
    if (const std::string& social = PlayerScript::Current().social; !social.empty()) {
        co_yield HangarStep(LinkSocialAccount());
        if (StepFailed("--social " + social))
            co_return;
        // Joining the group follows the linking as a step of its own, so it is reached only if the
        // login succeeded. Both report under the same option.
        co_yield HangarStep(JoinGameGroup());
        if (StepFailed("--social " + social))
            co_return;
        co_yield BackToMainMenu();
    }
    if (const std::optional<int32_t> id = PlayerScript::Current().consumableKit) {
        co_yield HangarStep(BuyConsumableKit(*id));
        if (StepFailed("--kit " + std::to_string(*id)))
            co_return;
    }
    if (const std::vector<int32_t>& ids = PlayerScript::Current().consumables; !ids.empty()) {
        co_yield HangarStep(BuyConsumables(ids));
        if (StepFailed("--consumables " + IdList(ids)))
            co_return;
    }
    if (PlayerScript::Current().spinWheel) {
        whereabouts_ = "on the fortune wheel page";
        refusal_.clear();
        co_yield HangarStep(SpinWheel(refusal_));
        if (StepFailed("--spin"))
            co_return;
    }
    if (const std::optional<std::string>& text = PlayerScript::Current().chat) {
        co_yield HangarStep(ChatInCountryRoom(*text));
        if (StepFailed("--chat"))
            co_return;
        co_yield BackToMainMenu();
    }
    if (const std::optional<std::string>& text = PlayerScript::Current().feedback) {
        whereabouts_ = "on the feedback form";
        refusal_.clear();
        co_yield HangarStep(WriteToSupport(*text));
        if (StepFailed("--feedback"))
            co_return;
        co_yield BackToMainMenu();
    }
    if (const std::optional<bool> approve = PlayerScript::Current().clanRequest) {
        co_yield HangarStep(AnswerClanRequest(*approve));
        if (StepFailed(std::string("--clan-request ") + (*approve ? "yes" : "no")))
            co_return;
        co_yield BackToMainMenu();
    }
    if (const std::optional<bool> accept = PlayerScript::Current().friendRequest) {
        co_yield HangarStep(AnswerFriendRequest(*accept));
        if (StepFailed(std::string("--friend-request ") + (*accept ? "yes" : "no")))
            co_return;
        co_yield BackToMainMenu();
    }
    if (const std::string& card = PlayerScript::Current().specialOffer; !card.empty()) {
        whereabouts_ = "on the special offers page";
        refusal_.clear();
        co_yield HangarStep(FollowSpecialOffer(card, refusal_));
        if (StepFailed("--special-offer " + card))
            co_return;
    }
    Road.Log("The player is in the hangar '" + ActiveSceneName() + "'.");
    // Only the tutorials take a player into the training battle.
    const bool battleAsked = PlayerScript::Current().goToBattle || !PlayerScript::Current().map.empty() ||
                             !PlayerScript::Current().createPlatoon.empty() ||
                             PlayerScript::Current().joinPlatoon || PlayerScript::Current().answerHelpCall;
    // GoToBattle ends the run itself, with End or with Fail, so there is nothing left to do here
    // after it.
    if (battleAsked && !ProfileInfo::IsBattleTutorial()) {
        co_yield GoToBattle(PlayerScript::Current().map);
        co_return;
    }
    if (battleAsked)
        Road.Log("The training battle is not done yet; the player goes into no other battle.");
    // Refuelling happens on the way into battle and nowhere else. A road that ends in the hangar
    // has not done it, so the option is reported instead of being passed over in silence.
    if (PlayerScript::Current().refuel) {
        Fail("--refuel was not done: the player goes into no battle before the training battle");
        co_return;
    }
    LogSummary();
    End("in the hangar");
}

// The client loads the hangar again through the loading scene when a purchase changed the player's VIP
// state; the page the step ended on is gone with it, and the new hangar starts on its main menu.
engine::Routine HeadlessPlayer::HangarStep(engine::Routine step) {
    // The step runs to its end before the hangar is looked at, whether it succeeded or left a
    // refusal. The routine is moved because this wrapper hands it on and has no further use for
    // it.
    co_yield std::move(step);
    // The usual case: no reload is due and the controller is still the one noted at the start, so
    // the wrapper adds nothing to the step.
    if (!ProfileInfo::IsHangarReloadRequired() && HangarController::Instance() == hangar_.get())
        co_return;
    // The step's own place is kept and put back after the wait, so that whereabouts_ names the
    // reload only while it lasts.
    const char* before = whereabouts_;
    whereabouts_ = "waiting for the hangar to load again";
    const double until = engine::Time::realtimeSinceStartupAsDouble() + HANGAR_RELOAD_LIMIT;
    engine::WaitUntil back([until] {
        const HangarController* hangar = HangarController::Instance();
        // The old hangar's menu could still be open in the first frames. Asking also that no
        // reload is due any more and that the splash screen is gone makes sure it is the new
        // hangar that is seen.
        const bool shown = hangar && hangar->IsInitialized() && !ProfileInfo::IsHangarReloadRequired() &&
                           !HalvoSplashScreen::IsShowed() && MainMenuOpen();
        return shown || engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    co_yield std::move(back);
    whereabouts_ = before;
    // A timeout ends the wait just as success does, so the state is tested again. A reason left by
    // the step itself is kept, since it came first and explains more.
    if (!MainMenuOpen() || ProfileInfo::IsHangarReloadRequired()) {
        if (refusal_.empty())
            refusal_ = "the hangar did not come back to its main menu after loading again";
        co_return;
    }
    // The new controller is noted; otherwise the next step would take the same reload for another
    // one and wait again.
    hangar_ = HangarController::Instance();
    Road.Log("The hangar is loaded again as '" + ActiveSceneName() +
             "'; the player finds the main menu and goes on.");
}

engine::Routine HeadlessPlayer::RentBodykit(bool camouflage, int32_t id, bool leave) {
    // The shop may not be open yet. This first look is for the page's name and for the word used
    // in the messages; the rest is read again once the page is there.
    KitShopView view = LookAtKitShop(camouflage, id);
    const std::string what = view.what;
    whereabouts_ = camouflage ? "in the camouflage shop" : "in the decal shop";
    refusal_.clear();
    // The name is a parameter and not a capture. A coroutine copies its parameters into its own
    // frame, while captures stay in the lambda object, so the routine does not depend on the
    // lambda after it was started.
    const auto opened = [](std::string name) -> engine::Routine {
        co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() == name; });
    };
    // The panels are in the main menu: from another page the player goes back first.
    HangarController* hangar = HangarController::Instance();
    // Both panels share a base class, which is enough for finding the button here and for reading
    // the panel's picture at the end.
    PanelBase* const found = camouflage ? static_cast<PanelBase*>(engine::FindObjectOfType<PatternPanel>())
                                        : static_cast<PanelBase*>(engine::FindObjectOfType<DecalPanel>());
    const engine::Ref<PanelBase> panel(found);
    engine::Ref<engine::ui::Button> panelButton = panel ? panel->GetComponent<engine::ui::Button>() : nullptr;
    const bool inShop = GUIPager::ActivePageName() == view.page;
    // A button that is not active in the hierarchy means that another page covers the main menu.
    // If the shop is open already, neither the way back nor the press is needed.
    if (hangar && panelButton && !inShop && !panelButton->gameObject()->activeInHierarchy()) {
        hangar->OnBackClick();
        co_yield nullptr;
    }
    if (panelButton && !inShop)
        panelButton->Click();
    co_yield opened(view.page);
    view = LookAtKitShop(camouflage, id);
    ActionBoxModule* box = ActionBoxModule::Instance();
    if (!view.open || !box) {
        refusal_ = "the hangar's panel opens no " + what + " shop";
        co_return;
    }
    if (!view.cell || !view.cell->Toggle()) {
        refusal_ = core::Format("the {0} shop offers no {0} {1}", what, id);
        co_return;
    }
    // Selecting the cell makes the podium preview the kit and the action box change its offer,
    // both of which are read after the next frame.
    view.cell->Toggle()->SetIsOn(true);
    co_yield nullptr;
    LogBars(core::Format("The bars show the {0} with {1} {2}", OwnVehicle(), what, id));
    Road.Log("The podium previews " + PodiumKitText(camouflage));
    // The box goes through Rent or RentSale, then Rented, then Renting. The step joins in wherever
    // the kit stands: one never rented starts here, one rented but not worn starts at the
    // installation, and one already worn goes straight to the last check.
    const ActionBoxType offered = box->CurType();
    if (offered == ActionBoxType::Rent || offered == ActionBoxType::RentSale) {
        const auto* offer = dynamic_cast<HangarBuyingBox*>(box->Box(offered));
        const BodykitData* kit = view.cell->Bodykit();
        Road.Log(core::Format("The player rents {0} {1} for {2} for {3}; balance {4}", what, id,
                              offer ? PriceShown(offer->priceRenderer) : std::string("nothing"),
                              kit ? kit->FullLifetimeString() : std::string(), BalanceText()));
        bool asked = false;
        // Without an offer the button is null, the press does nothing and asked stays false, so
        // the branches below treat it like a purchase that the shop did not start.
        co_yield PressAndAwait(offer ? ButtonOf(offer->BtnBuy()) : nullptr, asked);
        view = LookAtKitShop(camouflage, id);
        if (!asked && kit && !kit->VipCondition())
            refusal_ = "the " + what + " is for VIP players, and the shop asks: " + ShownMessage();
        else if (!asked)
            refusal_ = "the player cannot pay; balance " + BalanceText();
        else if (!view.rental)
            refusal_ = "the rental is refused: " + ShownMessage();
        else
            Road.Log(core::Format("The {0} rents {1} {2} {3}; balance {4}", OwnVehicle(), what, id,
                                  ExpiryText(*view.rental, *box), BalanceText()));
        if (!refusal_.empty())
            co_return;
    }
    // A fresh rental is not worn yet; it still has to be installed. The box type is read anew
    // because the answer to the rental has changed it.
    if (box->CurType() == ActionBoxType::Rented) {
        Road.Log(core::Format("The player installs {0} {1}", what, id));
        bool asked = false;
        ActionBoxBase* rented = box->Box(ActionBoxType::Rented);
        engine::ui::Button* install =
            rented ? rented->GetComponentInChildren<engine::ui::Button>(true) : nullptr;
        co_yield PressAndAwait(install, asked);
        view = LookAtKitShop(camouflage, id);
        // The installed id decides, not the asked flag: a request that was sent may still have
        // been refused.
        if (view.installed != id) {
            refusal_ = "the installation is refused: " + ShownMessage();
            co_return;
        }
    }
    view = LookAtKitShop(camouflage, id);
    // Box, installed id and rental have to agree before success is logged. If one of them does
    // not, the text names the state the box shows, which also covers kits that were never offered
    // for rent.
    if (box->CurType() == ActionBoxType::Renting && view.installed == id && view.rental)
        Road.Log(core::Format("The {0} wears {1} {2}, rented {3}; balance {4}", OwnVehicle(), what, id,
                              ExpiryText(*view.rental, *box), BalanceText()));
    else
        refusal_ = core::Format("the shop offers {0} {1} neither for rent nor to install: {2}", what, id,
                                ShownState(*box));
    // The camouflage tutorial passes false for leave, because it wants to see its own arrow at the
    // Back button and go back from there.
    if (!refusal_.empty() || !leave)
        co_return;
    if (hangar && HangarController::Instance())
        hangar->OnBackClick();
    co_yield nullptr;
    // The panel was found before the shop was opened and may be gone after the way back, so the
    // reference is tested before its picture is named.
    if (panel && panel->spriteBase && panel->spriteBase->gameObject()->activeInHierarchy())
        Road.Log(core::Format("The main menu's {0} panel shows {1}; the podium shows {2}", what,
                              panel->spriteBase->spriteName(), PodiumKitText(camouflage)));
}

// The quality the settings page's graphics buttons stand for, by their order there.
engine::Routine HeadlessPlayer::PickGraphics(int32_t level) {
    whereabouts_ = "on the settings page's graphics tab";
    refusal_.clear();
    // The level is used as an index without a test here, so it has to be within GRAPHICS_NAMES.
    // HangarRoad indexes the same list with it for its message.
    const std::string name(GRAPHICS_NAMES[static_cast<size_t>(level)]);
    co_yield OpenSettingsTab(Settings::Tab::Graphics, refusal_);
    if (!refusal_.empty())
        co_return;
    Settings* page = Settings::Instance();
    // A level stored by an earlier run is the page's and the engine's from the start.
    if (Settings::GraphicsLevel() == level && engine::QualitySettings::GetQualityLevel() == level) {
        Road.Log(core::Format("The settings page has {0} graphics already: quality level {1}.", name, level));
        co_return;
    }
    // The button is found by its place in the group: level 2 is the third button. A level beyond
    // the group's end gives null and is refused below like a hidden button.
    const engine::ui::ToggleButtonGroup* group = page->graphicsOptionsBtnGroup.get();
    engine::ui::ToggleButton* button = group && static_cast<size_t>(level) < group->toggleButtons().size()
                                           ? group->toggleButtons()[static_cast<size_t>(level)].get()
                                           : nullptr;
    // The page offers Ultra only on desktops and consoles, and Low only elsewhere.
    if (!button || !button->gameObject()->activeInHierarchy()) {
        refusal_ = "the settings page offers no " + name + " graphics on this device";
        co_return;
    }
    // Turning the button on is only a choice on the page; the engine's level changes after the
    // submit button was pressed.
    button->SetIsOn(true);
    co_yield nullptr;
    engine::Transform* found = TransformExtensions::FindInHierarchy(*page->transform(), "btnSubmit");
    engine::ui::Button* submit = found ? found->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    if (!submit || !submit->Click()) {
        refusal_ = "the settings page has no submit button to take the graphics";
        co_return;
    }
    // The materials are swapped first, over some frames; the level follows.
    co_yield FramesUntil(PAGE_FRAMES * 10,
                         [&] { return engine::QualitySettings::GetQualityLevel() == level; });
    // The engine's own level is the proof, not the page's button. The wait may have run out of
    // frames, so it is tested once more.
    if (engine::QualitySettings::GetQualityLevel() != level) {
        refusal_ = core::Format("the graphics stay at quality level {0}",
                                engine::QualitySettings::GetQualityLevel());
        co_return;
    }
    Road.Log(
        core::Format("The player picks {0} graphics on the settings page: quality level {1}.", name, level));
}

engine::Routine HeadlessPlayer::RemapKey(std::string action, engine::KeyCode key) {
    whereabouts_ = "on the control settings page";
    refusal_.clear();
    // A page switch may take a frame or a few.
    const auto opened = [](std::string name) -> engine::Routine {
        co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() == name; });
    };
    co_yield OpenSettingsTab(Settings::Tab::Configuration, refusal_);
    if (!refusal_.empty())
        co_return;
    Settings* settingsPage = Settings::Instance();
    // A missing group, an index past its end and an empty entry are passed over without a word.
    // The search for the action's row further down is what shows whether the right tab came up.
    const auto tap = [](const engine::Ref<engine::ui::ToggleButtonGroup>& group, size_t index) {
        const engine::ui::ToggleButtonGroup* tabs = group.get();
        if (tabs && index < tabs->toggleButtons().size())
            if (engine::ui::ToggleButton* tab = tabs->toggleButtons()[index].get())
                tab->SetIsOn(true);
    };
    engine::Transform* open =
        TransformExtensions::FindInHierarchy(*settingsPage->transform(), "btnOpenAdvancedInputSettings");
    if (engine::ui::Button* button = open ? open->gameObject()->GetComponent<engine::ui::Button>() : nullptr)
        button->Click();
    co_yield opened(AdvancedSettingsUserInput::PAGE_NAME);
    AdvancedSettingsUserInput* page = engine::FindObjectOfType<AdvancedSettingsUserInput>();
    UserRemapKeyboard* panel = page ? page->panelKeyRemap.get() : nullptr;
    if (!panel || GUIPager::ActivePageName() != AdvancedSettingsUserInput::PAGE_NAME) {
        refusal_ = "the settings page opens no control settings page";
        co_return;
    }
    tap(page->tabs, static_cast<size_t>(AdvancedSettingsUserInput::Tab::KeyRemap));
    co_yield nullptr;
    // The rows are named after their actions.
    engine::Transform* found = TransformExtensions::FindInHierarchy(*panel->transform(), action);
    KeyRemapItem* row = found ? found->gameObject()->GetComponent<KeyRemapItem>() : nullptr;
    // The panel is left through a button in either case: with Save after the key was given or was
    // there already, with Cancel when the list has no such action, so that nothing is stored then.
    const char* saveButton = "btnSave";
    if (!row) {
        refusal_ = "the key list names no action " + action;
        saveButton = "btnCancel";
    } else {
        const engine::ui::Label* label = row->lblGeneralText.get();
        const std::string shown = label ? label->text() : std::string();
        // The row's label shows the key under the same name that EnumName gives, which is what
        // makes this comparison possible. If both agree, no key is pressed.
        const std::string wanted = engine::EnumName(key);
        if (shown == wanted) {
            Road.Log("The key list gives " + action + " the key " + wanted + " already.");
        } else {
            Road.Log("The key list gives " + action + " the key " + shown + "; the player gives it the key " +
                     wanted + " and saves.");
            co_yield PressKeyOnRow(*row, key);
        }
    }
    engine::Transform* close = TransformExtensions::FindInHierarchy(*panel->transform(), saveButton);
    if (engine::ui::Button* button =
            close ? close->gameObject()->GetComponent<engine::ui::Button>() : nullptr)
        button->Click();
    co_yield nullptr;
}

// The row waits for a key from its tap on, and takes the key in the frame the press reaches; the player
// looks at the waiting row for a frame first, as a person would.
engine::Routine HeadlessPlayer::PressKeyOnRow(KeyRemapItem& row, engine::KeyCode key) {
    // The row may be rebuilt or closed while the player waits for it, so it is also held in a
    // reference that can turn empty. The plain reference is used before the first yield only.
    const engine::Ref<KeyRemapItem> tapped(&row);
    engine::Transform* found = TransformExtensions::FindInHierarchy(*row.transform(), "btnGeneral");
    engine::ui::Button* button = found ? found->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    // The row must really be waiting after the tap. A key pressed without that would go to the
    // page or to the game instead of the key map.
    if (!button || !button->Click() || !row.IsRemapInProcess()) {
        refusal_ = "the key list's row of " + row.data().Name + " does not wait for a key";
        co_return;
    }
    co_yield nullptr;
    engine::Keyboard::Press(key);
    // The key stays down until the row has taken it or the frames run out, and is released in both
    // cases. A key left down would still be held when the player comes to the battle.
    co_yield FramesUntil(PAGE_FRAMES, [&] { return !(tapped && tapped->IsRemapInProcess()); });
    engine::Keyboard::Release(key);
    const engine::ui::Label* label = tapped ? tapped->lblGeneralText.get() : nullptr;
    if (!label || label->text() != engine::EnumName(key))
        refusal_ = "the key list's row does not show the key " + engine::EnumName(key);
}

engine::Routine HeadlessPlayer::BackToMainMenu() {
    // At most four steps back, so a page that does not close cannot hold the road. The result is
    // not reported; a step that needs the main menu finds out for itself.
    for (int step = 0; step < 4 && GUIPager::ActivePageName() != "MainMenu"; ++step) {
        GUIPager::Back();
        co_yield nullptr;
    }
}

engine::Routine HeadlessPlayer::FollowUs() {
    whereabouts_ = "on the settings page";
    refusal_.clear();
    co_yield OpenSettingsTab(Settings::Tab::Main, refusal_);
    if (!refusal_.empty())
        co_return;
    engine::Transform* found =
        TransformExtensions::FindInHierarchy(*Settings::Instance()->transform(), "btnSocial");
    engine::ui::Button* follow = found ? found->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    if (!follow || !found->gameObject()->activeInHierarchy() || !follow->Click()) {
        refusal_ = "the settings page has no Follow us button";
        co_return;
    }
    co_yield FramesUntil(PAGE_FRAMES,
                         [&] { return GUIPager::ActivePageName() == SocialNetworkPage::PAGE_NAME; });
    co_yield nullptr;
    const auto* page = engine::FindObjectOfType<SocialNetworkPage>();
    if (!page || GUIPager::ActivePageName() != SocialNetworkPage::PAGE_NAME || !page->factory) {
        refusal_ = "the Follow us button opens no social network links page";
        co_return;
    }
    whereabouts_ = "on the social network links page";
    // The pointers come from the page's own items. They are used before the next yield and not
    // kept beyond it.
    std::vector<SocialPromoItem*> panels;
    std::string names;
    for (IItem* item : page->factory->Items())
        if (auto* panel = dynamic_cast<SocialPromoItem*>(item)) {
            panels.push_back(panel);
            names += (names.empty() ? "" : ", ") + panel->Promo().Name;
        }
    if (panels.empty()) {
        refusal_ = "the page shows no link panels";
        co_return;
    }
    const bool site = page->aligner && page->aligner->gameObject()->activeInHierarchy();
    Road.Log(core::Format("The social network links page shows {0}; {1}.", names,
                          site ? "the maker's site button too" : "no site button below the account level"));
    // The tap is proved by the list of opened addresses growing by it. Its length has to be noted
    // before the tap, since earlier steps may have opened addresses too.
    const std::size_t opened = engine::Application::OpenedURLs().size();
    engine::ui::Button* tap = panels.front()->gameObject()->GetComponent<engine::ui::Button>();
    if (!tap || !tap->Click() || engine::Application::OpenedURLs().size() == opened) {
        refusal_ = "the " + panels.front()->Promo().Name + " panel opens no address";
        co_return;
    }
    Road.Log(core::Format("The player taps the {0} panel: the browser opens {1}.",
                          panels.front()->Promo().Name, engine::Application::OpenedURLs().back()));
    // Long enough on screen for the pictures.
    co_yield engine::WaitForSeconds(1);
}

engine::Routine HeadlessPlayer::LinkSocialAccount() {
    whereabouts_ = "on the account linking page";
    refusal_.clear();
    // The work is done by a function outside the class, which leaves its reason in refusal_ like
    // the other steps; this wrapper only sets the place and clears an old reason.
    co_yield LogInOnLinkAccountPage(PlayerScript::Current().social, refusal_);
}

engine::Routine HeadlessPlayer::JoinGameGroup() {
    whereabouts_ = "on the account linking page";
    refusal_.clear();
    co_yield JoinGameGroupOnLinkAccountPage(PlayerScript::Current().social, refusal_);
}

engine::Routine HeadlessPlayer::OpenChat(engine::Ref<ChatController>& window) {
    whereabouts_ = "in the chat";
    refusal_.clear();
    // A hangar without a chat manager, or with one that has no window, ends the step here with
    // window left empty. The callers test the window; the reason is already in refusal_.
    ChatManager* manager = ChatManager::Instance();
    ChatController* shown = manager ? manager->Controller() : nullptr;
    if (!shown) {
        refusal_ = "the hangar has no chat";
        co_return;
    }
    ChatButton* button = ChatButton::Instance();
    engine::ui::UIItem* tap = button ? button->GetComponent<engine::ui::UIItem>() : nullptr;
    if (!tap || !tap->gameObject()->activeInHierarchy() || !tap->Click()) {
        refusal_ = "the main menu shows no chat button";
        co_return;
    }
    Road.Log("The player taps the chat button.");
    const engine::Ref<ChatController> opened(shown);
    const double until = engine::Time::realtimeSinceStartupAsDouble() + CHAT_WAIT_SECONDS;
    // The wait also ends when the window is destroyed, since its page would never come then. The
    // three conditions are tested again below to tell a shown page from a timeout.
    co_yield engine::WaitUntil([&] {
        return !opened || (opened->gameObject()->activeInHierarchy() && opened->CurrentChatPage()) ||
               engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    if (!opened || !opened->gameObject()->activeInHierarchy() || !opened->CurrentChatPage()) {
        refusal_ = "the chat window shows no page";
        co_return;
    }
    // Filled at the very end, so a caller that finds it set may count on a visible window with a
    // current page.
    window = opened;
}

engine::Routine HeadlessPlayer::WriteToSupport(std::string text) {
    engine::Transform* found = nullptr;
    // The button is not part of the page itself, so the search starts from the pager's parent,
    // which also holds what lies beside the pages.
    if (GUIPager* pager = GUIPager::Instance())
        found = TransformExtensions::FindInHierarchy(*pager->transform()->parent(), "btnSupport");
    engine::ui::UIItem* support = found ? found->gameObject()->GetComponent<engine::ui::UIItem>() : nullptr;
    const std::size_t opened = engine::Application::OpenedURLs().size();
    if (!support || !found->gameObject()->activeInHierarchy() || !support->Click() ||
        engine::Application::OpenedURLs().size() == opened) {
        refusal_ = "the main menu's support button opens no address";
        co_return;
    }
    const Indicator* badge = found->gameObject()->GetComponentInChildren<Indicator>();
    // A badge that is missing or switched off means that there are no unread answers, and the log
    // line then says that instead of giving a number.
    const std::string unread =
        badge && badge->isActiveAndEnabled() && badge->lblValue ? badge->lblValue->text() : std::string();
    // The address carries the session's token.
    const std::string& address = engine::Application::OpenedURLs().back();
    // The address is cut at the question mark so that the token in its query stays out of the log.
    // An address without one is logged whole, because find then returns npos and substr takes
    // everything.
    Road.Log("The support button opens " + address.substr(0, address.find('?')) +
             (unread.empty() ? " with no unread answers." : " with " + unread + " unread answer(s)."));
    FeedbackForm::Show();
    co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() == FeedbackForm::PAGE_NAME; });
    co_yield nullptr;
    FeedbackForm* form = FeedbackForm::Instance();
    if (!form || GUIPager::ActivePageName() != FeedbackForm::PAGE_NAME || !form->messageTextInput ||
        !form->emailTextInput || !form->btnReport) {
        refusal_ = "the feedback form does not open";
        co_return;
    }
    form->emailTextInput->SetText(FEEDBACK_EMAIL);
    form->messageTextInput->SetText(text);
    // Both counters are noted before the report button is pressed. Comparing with them tells this
    // message's sending and answer from those of earlier ones.
    const int sentBefore = form->Sent();
    const int answeredBefore = form->Answered();
    co_yield nullptr;
    if (!form->btnReport->Click() || form->Sent() == sentBefore) {
        refusal_ = "the feedback form sent nothing";
        co_return;
    }
    Road.Log("The player writes '" + form->messageTextInput->text() + "' to support from " + FEEDBACK_EMAIL +
             ".");
    const double until = engine::Time::realtimeSinceStartupAsDouble() + FEEDBACK_WAIT_SECONDS;
    // The wait also ends when another form takes this one's place, for the old one's counters
    // would no longer tell anything. The identity is tested first, before the form is read.
    while (FeedbackForm::Instance() == form && form->Answered() == answeredBefore &&
           engine::Time::realtimeSinceStartupAsDouble() < until)
        co_yield nullptr;
    if (FeedbackForm::Instance() != form || form->Answered() == answeredBefore) {
        refusal_ = "the server did not answer the feedback";
        co_return;
    }
    if (!form->LastSucceeded()) {
        refusal_ = "the server refused the feedback";
        co_return;
    }
    Road.Log("The server took the message to support.");
}

// Opens the chat as its button does, sends the text to the country room once the room shows, and reads what
// the room shows after the next poll.
engine::Routine HeadlessPlayer::ChatInCountryRoom(std::string text) {
    // OpenChat fills this reference only if the chat is really shown. Left empty, it ends the step
    // here with the reason already set.
    engine::Ref<ChatController> opened;
    co_yield OpenChat(opened);
    ChatController* window = opened.get();
    if (!window)
        co_return;
    ChatManager* manager = ChatManager::Instance();
    // Ends on success and on timeout alike, so the conditions are tested again after each wait.
    // The function is taken by value and lives in the routine's frame.
    const auto waitFor = [](double seconds, std::function<bool()> done) -> engine::Routine {
        const double until = engine::Time::realtimeSinceStartupAsDouble() + seconds;
        while (!done() && engine::Time::realtimeSinceStartupAsDouble() < until)
            co_yield nullptr;
    };
    co_yield waitFor(CHAT_WAIT_SECONDS, [&] {
        return ChatManager::Instance() && window->gameObject()->activeInHierarchy() &&
               window->PageOf(HV::Models::ChatRoom::Country) &&
               window->CurrentChatPage() == window->PageOf(HV::Models::ChatRoom::Country);
    });
    ChatPage* country = ChatManager::Instance() ? window->PageOf(HV::Models::ChatRoom::Country) : nullptr;
    if (!country || window->CurrentChatPage() != country) {
        refusal_ = "the chat shows no country room";
        co_return;
    }
    Road.Log(core::Format("The chat opens on the country room with {0} message(s).", country->ItemCount()));
    // The count of messages sent shows whether the window let the text go. It does not when, for
    // instance, the player's level is below the chat's, and the message names both levels.
    const int64_t sentBefore = manager->Sent();
    if (engine::ui::TextInput* input = window->messageInput.get())
        input->SetText(text);
    window->OnMessageChanged();
    window->SendChatMessage();
    if (manager->Sent() == sentBefore) {
        refusal_ = core::Format("the chat sent nothing (the player's level {0}, the chat's {1})",
                                ProfileInfo::Level(), static_cast<int32_t>(GameData::chatMinAccessLevel));
        co_return;
    }
    Road.Log("The player sends '" + text + "' to the chat's country room.");
    // The line as the transcript should show it: the player's name, a colon and the text. Colour
    // codes are taken out first, since a text that carries them would otherwise not match.
    const std::string own = ProfileInfo::PlayerName() + ": " + engine::ui::WithoutColorCodes(text);
    // Sending is not the proof. The player waits until the last line of the country room is the
    // very line that was sent.
    co_yield waitFor(CHAT_WAIT_SECONDS, [&] {
        return ChatManager::Instance() && window->Transcript(HV::Models::ChatRoom::Country, 1) == own;
    });
    if (!ChatManager::Instance() || window->Transcript(HV::Models::ChatRoom::Country, 1) != own) {
        refusal_ = "the country room does not show the message sent";
        co_return;
    }
    // One more poll brings what the others wrote meanwhile.
    co_yield waitFor(manager->downloadInvocationRepeatRate + 1, [] { return false; });
    if (!ChatManager::Instance())
        co_return;
    // The friends page is rebuilt with every poll, also while another page is shown: it reads as the player
    // would find it on its tab.
    for (const auto& [room, name] : {std::pair{HV::Models::ChatRoom::Country, "country"},
                                     std::pair{HV::Models::ChatRoom::Friends, "friends"}}) {
        // The transcript is one string with a line for each message. It is split so that each
        // message gets a log line of its own with the room's name before it.
        std::istringstream lines(window->Transcript(room, CHAT_LINES_LOGGED));
        for (std::string line; std::getline(lines, line);)
            Road.Log(std::string("Chat ") + name + ": " + line);
    }
    co_yield LookAtStep();
    // A line of someone else: the player taps the sender's name and looks at the menu it opens.
    ChatItemMessage* other = nullptr;
    // Looks for the first message in the country room whose sender is not the player. Items
    // without a layout or without a name to tap are passed over.
    if (country->containerSizer)
        for (const auto& item : country->containerSizer->items()) {
            auto* message = item.layout ? item.layout->GetComponent<ChatItemMessage>() : nullptr;
            if (message && message->senderUiItem &&
                message->MessageOf().Sender().Id() != ProfileInfo::profileId) {
                other = message;
                break;
            }
        }
    // A room in which nobody else has written is no failure; the step is complete without the tap.
    if (!other)
        co_return;
    Road.Log("The player taps the name of " + other->MessageOf().Sender().NickName() + " in the chat.");
    if (!other->senderUiItem->Click()) {
        refusal_ = "the sender's name in the chat takes no tap";
        co_return;
    }
    co_yield LookAtStep();
}

engine::Routine HeadlessPlayer::AnswerClanRequest(bool approve) {
    // Both lists of two keep the same order, yes first and no second, because AnswerChatRequest
    // picks from each with the same index. Swapping one of them would make it wait for the
    // confirmation of the other answer.
    const ChatRequestRoad road{HV::Models::ChatRoom::Clan,
                               "clan",
                               "request to join the clan",
                               {"Approve", "Reject"},
                               {"ChatApprovedRequestToJoinClan", "ChatRejectedRequestToJoinClan"},
                               [](const engine::GameObject& item) -> ChatItemRequest* {
                                   // Items that are no request to join, or that carry no request
                                   // data, give null, and the search in AnswerChatRequest goes on
                                   // to the next item.
                                   auto* request = item.GetComponent<ChatItemRequestToJoinClan>();
                                   return request && request->Request() ? request : nullptr;
                               },
                               [](const ChatPage& page) {
                                   const auto* clan = dynamic_cast<const ClanChatPage*>(&page);
                                   return clan ? clan->requests.size() : 0;
                               }};
    co_yield AnswerChatRequest(road, approve);
}

engine::Routine HeadlessPlayer::AnswerFriendRequest(bool accept) {
    // Differs from the clan's road in the room, the words, the buttons' names and the page class.
    // The yes-first order of both lists holds here as well.
    const ChatRequestRoad road{HV::Models::ChatRoom::Friends,
                               "friends",
                               "friend request",
                               {"Accept", "Decline"},
                               {"ChatAcceptedRequestToAddAsFriend", "ChatDeclinedRequestToAddAsFriend"},
                               [](const engine::GameObject& item) -> ChatItemRequest* {
                                   auto* request = item.GetComponent<ChatItemRequestToAddAsFriend>();
                                   return request && request->Request() ? request : nullptr;
                               },
                               [](const ChatPage& page) {
                                   const auto* friends = dynamic_cast<const FriendsChatPage*>(&page);
                                   return friends ? friends->requests.size() : 0;
                               }};
    co_yield AnswerChatRequest(road, accept);
}

engine::Routine HeadlessPlayer::AnswerChatRequest(ChatRequestRoad road, bool yes) {
    engine::Ref<ChatController> window;
    co_yield OpenChat(window);
    if (!window)
        co_return;
    const auto now = [] { return engine::Time::realtimeSinceStartupAsDouble(); };
    // A clan's page and tab come with the clan room's reply, which may follow the country room's.
    const bool clan = road.room == HV::Models::ChatRoom::Clan;
    // Looks the tab up anew on each call, because the strip may gain the clan's tab while the
    // player waits. A clan tab counts only once the profile has a clan.
    const auto roomTab = [&]() -> Tab* {
        TabControl* strip = window ? window->tabControl.get() : nullptr;
        return strip && (!clan || ProfileInfo::Clan()) ? strip->FindTab(TabKey::Of(road.room)) : nullptr;
    };
    double until = now() + CHAT_WAIT_SECONDS;
    co_yield engine::WaitUntil([&] { return !window || roomTab() || now() >= until; });
    Tab* tab = roomTab();
    ChatPage* shownPage = window ? window->PageOf(road.room) : nullptr;
    if (!tab || !shownPage || !tab->toggleButton) {
        // A player without a clan is told so, since that and not the chat is the cause. In the
        // other cases the page is reported as missing.
        refusal_ = clan && !ProfileInfo::Clan() ? std::string("the player has no clan page: no clan")
                                                : "the chat shows no " + std::string(road.page) + " page";
        co_return;
    }
    tab->toggleButton->SetIsOn(true);
    Road.Log("The player taps the chat's " + std::string(road.page) + " tab.");
    const engine::Ref<ChatPage> page(shownPage);
    // Goes through the page's items on each call instead of keeping a pointer, since a poll may
    // rebuild the page and leave an old item behind.
    const auto firstRequest = [&]() -> ChatItemRequest* {
        if (!page || !page->containerSizer)
            return nullptr;
        for (const auto& item : page->containerSizer->items())
            if (ChatItemRequest* request = item.layout ? road.request(*item.layout->gameObject()) : nullptr)
                return request;
        return nullptr;
    };
    until = now() + CHAT_WAIT_SECONDS;
    // The tab's page must be the current one and hold a request. A window that goes away ends the
    // wait as well.
    co_yield engine::WaitUntil([&] {
        return !window || (window->CurrentChatPage() == page.get() && firstRequest()) || now() >= until;
    });
    ChatItemRequest* request = window ? firstRequest() : nullptr;
    if (!request || window->CurrentChatPage() != page.get()) {
        refusal_ = "the " + std::string(road.page) + " page shows no " + road.what;
        co_return;
    }
    // What a person reads on the item: the other player's name and the item's own text.
    std::string shown = request->nameLabel ? request->nameLabel->PlainText() : std::string();
    // Only the labels named "text" are added to the sender's name, so the words on the item's
    // buttons do not get into the log line.
    for (const engine::ui::Label* label : request->GetComponentsInChildren<engine::ui::Label>())
        if (label->gameObject()->name() == "text")
            shown += " " + label->PlainText();
    // Copied, because after the pause it decides whether the first request is still the one the
    // player has read.
    const std::string nick = request->PlayerOf().NickName();
    Road.Log(core::Format("The {0} page shows {1} request(s); the first reads '{2}'.", road.page,
                          road.count(*page), shown));
    co_yield LookAtStep();
    // The page may have been rebuilt by a poll while the picture was taken.
    request = page && window->CurrentChatPage() == page.get() ? firstRequest() : nullptr;
    // Without comparing the name, the answer could go to another player's request that has moved
    // to the top in the meantime.
    if (!request || request->PlayerOf().NickName() != nick) {
        refusal_ = "the request of " + nick + " left the " + road.page + " page unanswered";
        co_return;
    }
    const char* answer = road.answers[yes ? 0 : 1];
    engine::ui::UIItem* button = yes ? request->btnOkUiItem.get() : request->btnCancelUiItem.get();
    if (!button || !button->gameObject()->activeInHierarchy() || !button->Click()) {
        refusal_ = "the request shows no " + std::string(answer) + " button";
        co_return;
    }
    Road.Log(std::string("The player taps ") + answer + " on the request of " + nick + ".");
    // A taken answer is confirmed and takes the request off the page; a refused one shows no confirmation.
    const std::string confirmation = Localizer::GetText(road.confirmations[yes ? 0 : 1], nick);
    until = now() + CHAT_WAIT_SECONDS;
    co_yield engine::WaitUntil([&] { return ShownMessage() == confirmation || now() >= until; });
    if (ShownMessage() != confirmation) {
        refusal_ = "the server did not take the answer to the request of " + nick;
        co_return;
    }
    Road.Log("The " + std::string(road.page) + " page answers: '" + confirmation + "'.");
    co_yield LookAtStep();
}

engine::Routine HeadlessPlayer::ShowKits() {
    whereabouts_ = "in the bank";
    refusal_.clear();
    if (!Bank::IsInitialized()) {
        refusal_ = "the hangar has no bank";
        co_return;
    }
    Bank::GoToBank(Bank::Tab::Kits, true, false);
    co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() == Bank::PAGE_NAME; });
    co_yield nullptr;
    Bank* bank = Bank::Instance();
    if (!bank || GUIPager::ActivePageName() != Bank::PAGE_NAME) {
        refusal_ = "the bank did not open";
        co_return;
    }
    const BankTab* tab = bank->TabController(Bank::Tab::Kits);
    // The current tab is compared as well, so a bank that opened on another tab is not read as the
    // Kits tab.
    if (!tab || bank->CurrentTab() != Bank::Tab::Kits || !tab->factory) {
        refusal_ = "the bank shows no Kits tab";
        co_return;
    }
    whereabouts_ = "in the bank's Kits tab";
    const std::vector<IItem*> items = tab->factory->Items();
    auto* first = items.empty() ? nullptr : dynamic_cast<BankKits::KitBehaviour*>(items.front());
    if (!first || !first->kit) {
        refusal_ = "the Kits tab lists no kits";
        co_return;
    }
    // A copy, because the details page opens next and the tab's cell is not needed to stay for
    // what follows.
    const BankKits::Kit kit = *first->kit;
    const std::string page = kit.Page();
    Road.Log(core::Format("The Kits tab lists {0} kit(s); the player opens {1} ({2}), {3}", items.size(),
                          kit.ID, kit.KitEntity,
                          first->lblTimeRemains ? first->lblTimeRemains->PlainText() : std::string()));
    if (first->btnShowDetails)
        first->btnShowDetails->Click();
    co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() == page; });
    co_yield nullptr;
    if (GUIPager::ActivePageName() != page) {
        refusal_ = "the kit's button opens no page " + page;
        co_return;
    }
    std::string shown;
    if (const auto* details = engine::FindObjectOfType<VehicleKitInfoPage>()) {
        // The labels are read in this order, header first, and empty or hidden ones are left out,
        // so the line holds what a player could read on the page.
        for (const engine::Ref<engine::ui::Label>& label :
             {details->lblVehicleKitHeader, details->vehicleKitDetails_Vehicle,
              details->vehicleKitDetails_PatternStats, details->vehicleKitDetails_PatternTime,
              details->vehicleKitDetails_DecalStats, details->vehicleKitDetails_DecalTime})
            if (label && label->gameObject()->activeInHierarchy() && !label->PlainText().empty()) {
                std::string text = label->PlainText();
                // Line breaks in a label become spaces, which keeps the whole page in one log
                // line.
                std::replace(text.begin(), text.end(), '\n', ' ');
                shown += (shown.empty() ? "" : "; ") + text;
            }
    }
    Road.Log(core::Format("The page {0} shows: {1}", page, shown.empty() ? std::string("nothing") : shown));
    co_yield BackToMainMenu();
}

engine::Routine HeadlessPlayer::BuyConsumableKit(int32_t id) {
    whereabouts_ = "on a consumable kit's page";
    refusal_.clear();
    ConsumableKitInfo* kit = nullptr;
    if (GameData::consumableKitInfos)
        if (auto found = GameData::consumableKitInfos->find(id); found != GameData::consumableKitInfos->end())
            kit = &found->second;
    if (!kit) {
        refusal_ = core::Format("the options hold no consumable kit {0}", id);
        co_return;
    }
    // The page is opened through the pager and not from a button. It gets the kit as a parameter:
    // the pointer leads to the entry in the options, not to a copy.
    ParamDict windowData;
    windowData.Add(ConsumableKitInfoPage::PARAM_ConsumableKitInfo, kit);
    GUIPager::SetActivePage(ConsumableKitInfoPage::PAGE_NAME, true, -1, std::move(windowData));
    co_yield FramesUntil(PAGE_FRAMES,
                         [&] { return GUIPager::ActivePageName() == ConsumableKitInfoPage::PAGE_NAME; });
    co_yield nullptr;
    auto* page = engine::FindObjectOfType<ConsumableKitInfoPage>();
    if (!page || GUIPager::ActivePageName() != ConsumableKitInfoPage::PAGE_NAME) {
        refusal_ = "the hangar has no consumable kit page";
        co_return;
    }
    std::string rows;
    if (page->factory)
        for (IItem* item : page->factory->Items())
            if (const auto* row = dynamic_cast<ConsumableKitInfoItem*>(item); row && row->lblText)
                rows += (rows.empty() ? "" : ", ") + (row->sprite ? row->sprite->spriteName() + " " : "") +
                        row->lblText->PlainText();
    const std::string price =
        page->discountRenderer ? PriceShown(page->discountRenderer->curPrice) : std::string("no price");
    Road.Log(core::Format("The player buys kit {0} '{1}' ({2}) for {3}; balance {4}", id,
                          page->lblTitle ? page->lblTitle->PlainText() : std::string(),
                          rows.empty() ? std::string("nothing") : rows, price, BalanceText()));
    bool asked = false;
    co_yield PressAndAwait(
        page->btnBuy ? page->btnBuy->gameObject()->GetComponent<engine::ui::Button>() : nullptr, asked);
    // Nothing was sent to the server. If the kit's VIP condition is met, money is what was
    // missing; if not, the page has put up its VIP question, which the message quotes.
    if (!asked) {
        refusal_ = kit->VipCondition() ? std::string("the player cannot pay")
                                       : "the kit is for VIP players, and the page asks: " + ShownMessage();
        co_return;
    }
    // The page closes after a purchase that went through. A page still open after the answer is
    // therefore the sign of a refusal.
    if (GUIPager::ActivePageName() == ConsumableKitInfoPage::PAGE_NAME) {
        refusal_ = "the purchase is refused: " + ShownMessage();
        co_return;
    }
    Road.Log(core::Format("The player holds kit {0}'s contents; balance {1}", id, BalanceText()));
    co_yield BackToMainMenu();
}

namespace {

// Looks through the ordinary consumables first and the super weapons after them, so one call
// serves both tabs. Null means that neither list has the id.
HangarConsumableItem* ShopCell(const ConsumablesPage& page, int32_t id) {
    for (const engine::Ref<Factory>& factory : {page.consumablesFactory, page.superWeaponsFactory})
        if (factory)
            for (IItem* item : factory->Items())
                if (auto* cell = dynamic_cast<HangarConsumableItem*>(item); cell && cell->ConsumableId == id)
                    return cell;
    return nullptr;
}

std::string SlotsShown(InventoryBase* panel) {
    std::string shown;
    if (panel && panel->factory)
        for (IItem* item : panel->factory->Items())
            if (const auto* slot = dynamic_cast<ConsumablesInventoryItem*>(item)) {
                // A slot whose content id belongs to no consumable is an empty one. A panel with
                // one filled and one free slot may read "Repair x3, empty".
                const ConsumableInfo* info = ConsumableInfo::GetInfo(slot->ContentId());
                shown += (shown.empty() ? "" : ", ") +
                         (info ? info->name + " x" + (slot->lblCount ? slot->lblCount->PlainText() : "?")
                               : std::string("empty"));
            }
    return shown.empty() ? std::string("no slots") : shown;
}

}  // namespace

// Each tab's info page, the first asked consumable's or else the tab's first cell's, opened with its
// button, read and left with Cancel.
engine::Routine HeadlessPlayer::LookAtInfoPages(ConsumablesPage& shop, int32_t first) {
    const engine::Ref<ConsumablesPage> page(&shop);
    for (const bool superWeapon : {false, true}) {
        // The previous round opened and left a page, so the shop's page may be gone; the reference
        // is tested before each tab.
        if (!page)
            co_return;
        page->SetTab(superWeapon ? ConsumablesPage::Tab::SuperWeapons : ConsumablesPage::Tab::Consumables);
        co_yield nullptr;
        const engine::Ref<Factory> list = superWeapon ? page->superWeaponsFactory : page->consumablesFactory;
        const std::vector<IItem*> cells = list ? list->Items() : std::vector<IItem*>();
        auto* cell = cells.empty() ? nullptr : dynamic_cast<HangarConsumableItem*>(cells.front());
        const ConsumableInfo* asked = ConsumableInfo::GetInfo(first);
        // The consumable asked for takes the place of the tab's first cell, but only on the
        // ordinary tab and only if it is no super weapon. The super weapons tab shows its first
        // cell in either case.
        if (HangarConsumableItem* own = ShopCell(*page, first);
            !superWeapon && own && asked && !asked->isSuperWeapon)
            cell = own;
        engine::Transform* info = cell ? cell->transform()->Find("btnInfo") : nullptr;
        if (engine::ui::Button* button =
                info ? info->gameObject()->GetComponent<engine::ui::Button>() : nullptr)
            button->Click();
        const char* name = superWeapon ? SuperWeaponInfoPage::PAGE_NAME : ConsumableItemInfoPage::PAGE_NAME;
        co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() == name; });
        co_yield nullptr;
        HangarPage* shown = superWeapon
                                ? static_cast<HangarPage*>(engine::FindObjectOfType<SuperWeaponInfoPage>())
                                : engine::FindObjectOfType<ConsumableItemInfoPage>();
        // An info page that does not open is passed over without a reason. BuyConsumables tests
        // afterwards that the shop's page is open again, which is what the purchases need.
        if (!shown || GUIPager::ActivePageName() != name)
            continue;
        std::string texts;
        for (const engine::ui::Label* label :
             shown->gameObject()->GetComponentsInChildren<engine::ui::Label>(false))
            if (label->gameObject()->activeInHierarchy() && !label->PlainText().empty()) {
                std::string text = label->PlainText();
                std::replace(text.begin(), text.end(), '\n', ' ');
                texts += (texts.empty() ? "" : "; ") + text;
            }
        Road.Log(
            core::Format("The page {0} shows: {1}", name, texts.empty() ? std::string("nothing") : texts));
        if (const auto* info = dynamic_cast<ConsumableItemInfoPage*>(shown)) {
            // Each visible bar gives its icon, its label, its value and its filling in whole
            // percent: a filling of 0.25 reads 25%.
            std::string bars;
            for (const engine::Ref<ConsumableItemProgressBar>& bar : info->bars)
                if (bar && bar->gameObject()->activeSelf())
                    bars += core::Format("{0}{1} {2} {3} at {4}%", bars.empty() ? "" : ", ",
                                         bar->icon ? bar->icon->spriteName() : std::string(),
                                         bar->label ? bar->label->PlainText() : std::string(),
                                         bar->value ? bar->value->PlainText() : std::string(),
                                         bar->bar ? std::lround(bar->bar->Percentage() * 100) : 0L);
            Road.Log(core::Format("Its bars: {0}", bars.empty() ? std::string("none") : bars));
        }
        // The item's page has no Cancel: the player goes back as the hangar's back button does.
        engine::Transform* cancel = shown->transform()->Find("Wrapper/btnCancel");
        if (engine::ui::Button* button =
                cancel ? cancel->gameObject()->GetComponent<engine::ui::Button>() : nullptr)
            button->Click();
        else if (HangarController* hangar = HangarController::Instance())
            hangar->OnBackClick();
        co_yield FramesUntil(PAGE_FRAMES,
                             [&] { return GUIPager::ActivePageName() == ConsumablesPage::PAGE_NAME; });
    }
}

engine::Routine HeadlessPlayer::BuyConsumables(std::vector<int32_t> ids) {
    whereabouts_ = "on the consumables page";
    refusal_.clear();
    HangarController* hangar = HangarController::Instance();
    MainMenuButtons* menu = engine::FindObjectOfType<MainMenuButtons>();
    engine::ui::Button* opener = menu ? menu->ConsumablePageBtn() : nullptr;
    if (!opener || !hangar || !opener->gameObject()->activeInHierarchy()) {
        refusal_ = "the main menu shows no consumables button";
        co_return;
    }
    opener->Click();
    co_yield FramesUntil(PAGE_FRAMES,
                         [&] { return GUIPager::ActivePageName() == ConsumablesPage::PAGE_NAME; });
    co_yield nullptr;
    ConsumablesPage* page = ConsumablesPage::Instance();
    if (!page || GUIPager::ActivePageName() != ConsumablesPage::PAGE_NAME) {
        refusal_ = "the consumables button opens no consumables page";
        co_return;
    }
    // An empty list passes 0, and the info pages then start from whatever cell stands first in the
    // tab.
    co_yield LookAtInfoPages(*page, ids.empty() ? 0 : ids.front());
    // Fetched again, since pages were opened and left in the meantime and the earlier pointer may
    // no longer be good.
    page = ConsumablesPage::Instance();
    if (!page || GUIPager::ActivePageName() != ConsumablesPage::PAGE_NAME) {
        refusal_ = "the info pages do not lead back to the consumables page";
        co_return;
    }
    for (int32_t id : ids) {
        HangarConsumableItem* cell = ShopCell(*page, id);
        const ConsumableInfo* info = ConsumableInfo::GetInfo(id);
        if (!cell || !info) {
            refusal_ = core::Format("the consumables page lists no consumable {0}", id);
            co_return;
        }
        // The consumable's own tab is brought up first, so that its cell is the one a player would
        // see and press.
        page->SetTab(info->isSuperWeapon ? ConsumablesPage::Tab::SuperWeapons
                                         : ConsumablesPage::Tab::Consumables);
        co_yield nullptr;
        // The number owned before the purchase. With 4 owned and a pack of 5, a purchase that went
        // through leaves 9; a number that has not grown is taken as a refusal.
        const int32_t before = cell->Count();
        Road.Log(core::Format(
            "The player buys consumable {0} '{1}' ({2} pieces) for {3}; owns {4}; balance {5}", id,
            info->name, info->countToBuy, PriceShown(cell->setPriceScript), before, BalanceText()));
        bool asked = false;
        // The answer may rebuild the list, so the cell is held in a reference that can be tested
        // after the wait.
        engine::Ref<HangarConsumableItem> held(cell);
        co_yield PressAndAwait(
            cell->btnBuy ? cell->btnBuy->gameObject()->GetComponent<engine::ui::Button>() : nullptr, asked);
        if (!asked) {
            refusal_ = info->IsEnabledByVipStatus()
                           ? std::string("the player cannot pay")
                           : "the consumable is for VIP players, and the page asks: " + ShownMessage();
            co_return;
        }
        if (!held || held->Count() <= before) {
            refusal_ = "the purchase is refused: " + ShownMessage();
            co_return;
        }
        Road.Log(core::Format("The player holds {0} of consumable {1}; balance {2}", held->Count(), id,
                              BalanceText()));
        InventoryBase* panel =
            info->isSuperWeapon ? page->superWeaponsInventoryPanel.get() : page->inventoryPanel.get();
        if (!panel) {
            refusal_ = "the consumables page has no battle inventory for it";
            co_return;
        }
        // Space is made only if the consumable has no slot yet and no slot is free. The first slot
        // whose content was not asked for is tapped empty; slots of the other consumables on the
        // list are kept, so one purchase does not push out an earlier one.
        if (!panel->HasFactoryItemWithContentId(id) && !panel->HasEmptyCell()) {
            // A slot of a consumable not asked for is tapped free.
            for (IItem* item : panel->factory ? panel->factory->Items() : std::vector<IItem*>())
                if (auto* slot = dynamic_cast<ConsumablesInventoryItem*>(item);
                    slot && std::find(ids.begin(), ids.end(), slot->ContentId()) == ids.end()) {
                    if (slot->uiitem)
                        slot->uiitem->Click();
                    break;
                }
            co_yield nullptr;
        }
        // The first tap on the cell puts the consumable into the inventory. It is left out when
        // the slot holds it already, after an earlier run for instance.
        if (!panel->HasFactoryItemWithContentId(id)) {
            if (held && held->gameObject()->GetComponent<engine::ui::Button>())
                held->gameObject()->GetComponent<engine::ui::Button>()->Click();
            co_yield nullptr;
        }
        // The inventory itself is the proof that the consumable will be there in battle. If it is
        // not, the reason lists what the slots hold.
        if (!panel->HasFactoryItemWithContentId(id)) {
            refusal_ =
                core::Format("the battle inventory takes no consumable {0}: {1}", id, SlotsShown(panel));
            co_return;
        }
    }
    Road.Log("The battle inventory holds: " + SlotsShown(page->inventoryPanel.get()) +
             "; super weapon: " + SlotsShown(page->superWeaponsInventoryPanel.get()));
    // The OK button is pressed only while it shows; the way back below works without it too.
    if (engine::ui::Button* ok = ButtonOn(page->btnOk); ok && page->btnOk->activeInHierarchy())
        ok->Click();
    co_yield nullptr;
    co_yield BackToMainMenu();
}

engine::Routine HeadlessPlayer::PressAndAwait(engine::ui::Button* button, bool& asked) {
    // A null button leaves asked as the caller set it. The callers start with false, so a missing
    // button looks like a press that sent nothing.
    if (!button)
        co_return;
    button->Click();
    // Read in the same frame, directly after the press: the handlers have run by then, and a
    // request they started has set the flag. False means that the client itself stopped the
    // purchase, for want of money or of VIP for instance, and the callers choose their message by
    // that.
    asked = HangarController::isWaitingForSaving;
    // The transfer ends within its own time-out; this bound only keeps a lost answer from holding the road.
    float waited = 0;
    while (HangarController::isWaitingForSaving && waited < ANSWER_PATIENCE_SECONDS) {
        co_yield nullptr;
        waited += engine::Time::deltaTime();
    }
    // One frame more, so that pages and boxes can show the answer before the caller reads them.
    co_yield nullptr;
}

engine::Routine HeadlessPlayer::UpgradeModule(ModuleType type) {
    whereabouts_ = "in the module shop";
    refusal_.clear();
    const std::string name = engine::EnumName(type);
    HangarController* hangar = HangarController::Instance();
    engine::Ref<engine::ui::Button> armoryButton = hangar ? hangar->btnArmory.get() : nullptr;
    // The armory button is in the main menu: from another page the player goes back first.
    if (armoryButton && !armoryButton->gameObject()->activeInHierarchy()) {
        hangar->OnBackClick();
        co_yield nullptr;
    }
    if (armoryButton)
        armoryButton->Click();
    co_yield nullptr;
    engine::Ref<HangarModuleWindow> window = HangarModuleWindow::Instance();
    const ModuleShop* shop = ModuleShop::Instance();
    if (!shop || !shop->IsInShop() || !window) {
        refusal_ = "the hangar shows no module shop";
        co_return;
    }
    // Looked up once the shop is open, since ModuleCell gives null for a closed page. The
    // reference lets later waits find out whether the cell is still there.
    engine::Ref<ModuleShopItemCell> cell = ModuleCell(type);
    if (!cell) {
        refusal_ = "the module shop offers no module " + name;
        co_return;
    }
    // The shop sells nothing while another module is on its way: that one arrives first.
    const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    if (installed && installed->IsWaitingForAnyModule() && installed->awaitedModule != type) {
        // Copied, because the installed ship's record changes as soon as the delivery arrives.
        const ModuleType awaited = installed->awaitedModule;
        const std::string awaitedName = engine::EnumName(awaited);
        Road.Log(core::Format("{0} is on its way, ready in {1}; {2} waits for it", awaitedName,
                              installed->GetRemainingTimeString(), name));
        const std::string waiting = awaitedName + " is still on its way";
        engine::Ref<ModuleShopItemCell> awaitedCell = ModuleCell(awaited);
        if (!awaitedCell) {
            refusal_ = waiting;
            co_return;
        }
        awaitedCell->Toggle()->SetIsOn(true);
        co_yield nullptr;
        if (!window || !awaitedCell) {
            refusal_ = waiting;
            co_return;
        }
        co_yield HastenDelivery(window, awaitedCell, awaited);
        installed = ProfileInfo::InstalledVehicleUpgrades();
        // The delivery may have been left to run, which HastenDelivery does not count as a
        // refusal. For this step it is one, since the module asked for cannot be bought yet, so
        // the waiting text is put in if no other reason stands.
        if (!window || !cell || !installed || installed->IsWaitingForAnyModule()) {
            if (refusal_.empty())
                refusal_ = waiting;
            co_return;
        }
    }
    cell->Toggle()->SetIsOn(true);
    co_yield nullptr;
    if (!window || !cell)
        co_return;
    LogBars("The bars show the next level of " + name);
    // The window shows this mark in place of a price when there is no further level, so there is
    // nothing to buy and the step is reported as not done.
    if (Shown(window->btnInstalled)) {
        refusal_ = core::Format("{0} is at its maximum level {1}", name, LevelShown(*cell));
        co_return;
    }
    if (Shown(window->buyingBox)) {
        const std::string offered = OfferedLevel(*window);
        Road.Log(core::Format("The player buys level {0} of {1} for {2}; balance {3}", offered, name,
                              PriceShown(window->btnBuyPriceRenderer), BalanceText()));
        installed = ProfileInfo::InstalledVehicleUpgrades();
        // The level before the purchase, for the comparison below. A ship without a record counts
        // as level 0.
        const int32_t before = installed ? installed->GetModuleLevel(type) : 0;
        bool asked = false;
        co_yield PressAndAwait(ButtonOn(window->btnBuy), asked);
        if (!window || !cell)
            co_return;
        installed = ProfileInfo::InstalledVehicleUpgrades();
        // A purchase shows in one of two ways: the module is on its way, or its level has gone up
        // at once. From level 2, either an awaited module of this type or level 3 counts as
        // bought.
        const bool bought =
            installed && (installed->awaitedModule == type || installed->GetModuleLevel(type) > before);
        if (!asked)
            refusal_ = "the player cannot pay";
        else if (!bought)
            refusal_ = "the purchase is refused: " + ShownMessage();
        else if (Shown(window->deliverBox))
            Road.Log(core::Format("Level {0} of {1} is on its way, ready in {2}; balance {3}", offered, name,
                                  TextShown(window->btnDeliveryTimeRemaining), BalanceText()));
        else
            Road.Log(
                core::Format("{0} is at level {1}; balance {2}", name, LevelShown(*cell), BalanceText()));
    } else if (Shown(window->deliverBox)) {
        // Nothing is bought here: the next level was paid for earlier and is still being
        // delivered. The step goes on to the delivery below.
        Road.Log(core::Format("Level {0} of {1} is on its way, ready in {2}", OfferedLevel(*window), name,
                              TextShown(window->btnDeliveryTimeRemaining)));
    }
    // Serves a delivery that has just begun as well as one from before. What happens to it depends
    // on the options and is decided in HastenDelivery.
    if (Shown(window->deliverBox))
        co_yield HastenDelivery(window, cell, type);
    // freeDelivery_ is set when a video really brought a module. Without it the option asked for
    // something that did not happen, for instance because the level arrived at once; an earlier
    // reason is kept.
    if (PlayerScript::Current().deliverFree && !freeDelivery_ && refusal_.empty())
        refusal_ = "no delivery of " + name + " was on its way to have for a rewarded video";
    co_yield LookAtPodium();
}

namespace {

// The workshop of the decoration's kind: its page, the decorations page's entry to it and its live list.
struct Workshop {
    std::string page;
    // The button on the decorations page that leads to the workshop, owned by that page; null when
    // the page has none.
    engine::ui::Button* entry = nullptr;
    // Gives null while the shop is closed or still filling its list, so BuyDecoration can wait on
    // it and read it with the same call.
    std::function<const std::vector<int32_t>*()> listed;
    std::function<void(int32_t)> select;
};

template <class TShop>
Workshop WorkshopOf(std::string page, const engine::Ref<engine::ui::Button>& entry) {
    // Both functions ask for the shop's instance when they are called and not now, because the
    // workshop is opened only after this object was made.
    return Workshop{std::move(page), entry.get(),
                    []() -> const std::vector<int32_t>* {
                        const TShop* shop = TShop::Instance();
                        return shop && shop->IsInShop() && !shop->IsFilling() ? &shop->ItemsIdsList()
                                                                              : nullptr;
                    },
                    [](int32_t id) {
                        if (TShop* shop = TShop::Instance())
                            shop->SelectItem(id);
                    }};
}

std::optional<Workshop> WorkshopFor(const DecorationsData& decoration, const DecorationsPage& page) {
    // The kind of decoration decides the page, the button and the shop class together. A kind
    // without a workshop gives an empty result, which BuyDecoration reports.
    switch (decoration.WorkShopType()) {
        case DecorationsData::DecorationsType::Camouflage:
            return WorkshopOf<CamoWorkShopVehicleDR>("BodykitShop", page.btnBodykitShop);
        case DecorationsData::DecorationsType::Decal:
            return WorkshopOf<DecalWorkShopVehicleDR>("HullNumberShop", page.btnHullNumberShop);
        case DecorationsData::DecorationsType::Flag:
            return WorkshopOf<FlagWorkShopVehicleDR>("FlagShop", page.btnFlagShop);
        default:
            return std::nullopt;
    }
}

// The installed ship's record of the decoration, none while the ship does not own it.
const PurchasedDecoration* OwnedDecoration(int32_t id) {
    const std::map<int32_t, PurchasedDecoration>* owned =
        decoration_shop_detail::OwnedByVehicle(ProfileInfo::InstalledVehicle());
    // Without a list the search is left out and the iterator stays default-made. It is not
    // compared in that case, because the test of owned comes first in the return.
    const auto found = owned ? owned->find(id) : std::map<int32_t, PurchasedDecoration>::const_iterator();
    return owned && found != owned->end() ? &found->second : nullptr;
}

// The decoration of that kind the podium's ship shows; -1 for none, or without a ship.
int32_t PodiumDecoration(DecorationsData::DecorationsType type) {
    // The first active controller answers for the podium; hidden ships in the scene are passed
    // over.
    for (const DecorationsControllerBase* decorations :
         engine::FindObjectsOfType<DecorationsControllerBase>())
        if (decorations->gameObject()->activeInHierarchy())
            return decorations->CurrentId(DecorationsData::DecorationsTarget::Tank, type);
    return -1;
}

}  // namespace

engine::Routine HeadlessPlayer::BuyDecoration(int32_t id) {
    whereabouts_ = "on the decorations page";
    refusal_.clear();
    const auto opened = [](std::string name) -> engine::Routine {
        co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() == name; });
    };
    HangarController* hangar = HangarController::Instance();
    engine::Ref<engine::ui::Button> entry = hangar ? hangar->btnDecoration.get() : nullptr;
    if (entry && !entry->gameObject()->activeInHierarchy()) {
        hangar->OnBackClick();
        co_yield nullptr;
    }
    if (entry)
        entry->Click();
    co_yield opened(DecorationsPage::PAGE_NAME);
    const DecorationsPage* page = engine::FindObjectOfType<DecorationsPage>();
    if (!page || GUIPager::ActivePageName() != DecorationsPage::PAGE_NAME) {
        refusal_ = "the hangar's decorations button opens no decorations page";
        co_return;
    }
    const auto found = GameData::decorationInfos->find(id);
    // An unknown id and a kind without a workshop both end in an empty value and share one
    // message.
    const std::optional<Workshop> workshop =
        found == GameData::decorationInfos->end() ? std::nullopt : WorkshopFor(found->second, *page);
    if (!workshop || !workshop->entry) {
        refusal_ = core::Format("the decorations page offers no workshop of decoration {0}", id);
        co_return;
    }
    whereabouts_ = "in a decoration workshop";
    workshop->entry->Click();
    co_yield opened(workshop->page);
    // The page's name comes before its content: the list is complete only when the shop has
    // finished filling, so there is a second wait.
    co_yield FramesUntil(PAGE_FRAMES, [&] { return workshop->listed(); });
    const std::vector<int32_t>* listed = workshop->listed();
    if (!listed) {
        refusal_ = "the decorations page opens no workshop " + workshop->page;
        co_return;
    }
    // The list is made for the installed ship, so a decoration that exists may still be missing
    // here. The message therefore names the ship as well.
    if (std::find(listed->begin(), listed->end(), id) == listed->end()) {
        refusal_ = core::Format("the workshop {0} offers no decoration {1} for ship {2}", workshop->page, id,
                                ProfileInfo::InstalledVehicle());
        co_return;
    }
    workshop->select(id);
    co_yield nullptr;
    const DecorationsData::DecorationsType kind = found->second.WorkShopType();
    Road.Log(core::Format("The podium's ship shows {0} {1} while decoration {2} is selected",
                          std::string(engine::EnumName(kind)), PodiumDecoration(kind), id));
    ActionBoxModule* box = ActionBoxModule::Instance();
    if (!box) {
        refusal_ = "the workshop shows no action box";
        co_return;
    }
    // As in the vehicle shop, the active one of the two boxes is the offer. It is also used
    // further down to tell a decoration just bought from one that was installed before.
    HangarBuyingBox* offer = nullptr;
    for (HangarBuyingBox* shown :
         {static_cast<HangarBuyingBox*>(box->saleBuyingBox.get()), box->buyingBox.get()})
        if (shown && shown->IsActive())
            offer = shown;
    if (offer) {
        const PriceRenderer* price = offer->priceRenderer.get();
        const std::optional<ProfileInfo::Price> shownPrice = price ? price->Price() : std::nullopt;
        Road.Log(core::Format("The player buys decoration {0} in {1} for {2}; balance {3}", id,
                              workshop->page, shownPrice ? PriceText(*shownPrice) : std::string("nothing"),
                              BalanceText()));
        bool asked = false;
        co_yield PressAndAwait(ButtonOf(offer->BtnBuy()), asked);
        if (!asked)
            refusal_ = found->second.VipCondition()
                           ? std::string("the player cannot pay")
                           : "the decoration is for VIP players, and the shop asks: " + ShownMessage();
        else if (!OwnedDecoration(id))
            refusal_ = "the purchase is refused: " + ShownMessage();
        else
            Road.Log(core::Format("Ship {0} owns decoration {1}; balance {2}",
                                  ProfileInfo::InstalledVehicle(), id, BalanceText()));
        co_yield nullptr;
        if (!refusal_.empty())
            co_return;
    }
    // Four cases follow. Owned but not worn is installed; not owned and not for sale is refused;
    // worn without a purchase ends as installed already; worn right after a purchase goes on to
    // the last line.
    const PurchasedDecoration* owned = OwnedDecoration(id);
    if (owned && !owned->current) {
        ActionBoxBase* install = box->installBox.get();
        Road.Log(core::Format("The player installs decoration {0}", id));
        bool asked = false;
        if (install && install->IsActive())
            co_yield PressAndAwait(install->GetComponentInChildren<engine::ui::Button>(true), asked);
        owned = OwnedDecoration(id);
        // The record is read again after the press. Both a missing record and one that is not
        // marked as current mean that the installation did not happen.
        if (!owned || !owned->current) {
            refusal_ = "the installation is refused: " + ShownMessage();
            co_return;
        }
    } else if (!owned) {
        refusal_ = core::Format("the workshop offers decoration {0} neither for sale nor to install: {1}", id,
                                ShownState(*box));
        co_return;
    } else if (!offer) {
        Road.Log(core::Format("Decoration {0} is installed already", id));
        co_return;
    }
    Road.Log(core::Format("Decoration {0} is installed on ship {1}; the action box offers {2}", id,
                          ProfileInfo::InstalledVehicle(), std::string(engine::EnumName(box->CurType()))));
}

// A person reads the step's message before doing what it asks.
engine::Routine HeadlessPlayer::LookAtStep() {
    for (int frame = 0; frame < STEP_LOOK_FRAMES; ++frame)
        co_yield nullptr;
}

engine::Routine HeadlessPlayer::FollowHangarTutorial() {
    // The profile's index picks the chain to follow, and an index without a branch here does
    // nothing. The same index can mean different things in different titles: buyCamouflage is a
    // booster for the BeastQuarrels title.
    const auto tutorial = static_cast<Tutorials>(ProfileInfo::TutorialIndex());
    // A step comes with a run of the tutorials' chooser, which loads its template first.
    if (tutorial == Tutorials::goToBattle) {
        const auto points = [] {
            return StepPoints<GoToBattleTutorial>() || StepPoints<GoToBattleTutorialBQ>();
        };
        co_yield FramesUntil(TUTORIAL_STEP_FRAMES, [&] { return points(); });
        if (points())
            Road.Log("The tutorial points at the battle button.");
        co_yield LookAtStep();
        co_return;
    }
    if (tutorial == Tutorials::buyCamouflage) {
        if (GameData::IsGame(Game::BeastQuarrels))
            co_yield FollowBoosterTutorial();
        else
            co_yield FollowCamouflageTutorial();
        co_return;
    }
    if (tutorial == Tutorials::vehicleUpgrade && GameData::IsGame(Game::BeastQuarrels)) {
        co_yield FollowAnimalModuleTutorial();
        co_return;
    }
    if (tutorial == Tutorials::buySuperWeapons) {
        // The hint is an optional number and serves as a truth value here, so the wait ends with
        // whatever hint comes first.
        co_yield FramesUntil(TUTORIAL_STEP_FRAMES, [&] { return SuperWeaponHint(); });
        co_yield LookAtStep();
        if (SuperWeaponHint() == GoToSuperWeaponTutorial::MainMenuHint)
            Road.Log(
                "The tutorial's hint asks for a super weapon before the battle and points at the battle "
                "button.");
        co_return;
    }
    if (tutorial != Tutorials::vehicleUpgrade)
        co_return;
    co_yield FramesUntil(TUTORIAL_STEP_FRAMES, [&] { return StepPoints<GoToModuleShopTutorial>(); });
    co_yield LookAtStep();
    // A step that never showed is not a failure: the road goes on with its other steps.
    if (!ShownStep<GoToModuleShopTutorial>())
        co_return;
    Road.Log("The tutorial points at the Armory; the player follows it.");
    co_yield UpgradeModule(ModuleType::Cannon);
    whereabouts_ = "in the module shop";
    co_yield FramesUntil(PAGE_FRAMES, [&] { return ShownStep<GoBackTutorial>(); });
    // The step for going back shows once an upgrade has arrived. While a delivery still runs there
    // is none, and the player goes back without being pointed there.
    if (ShownStep<GoBackTutorial>())
        Road.Log("The tutorial points at the Back button; the player goes back.");
    else
        Road.Log("The tutorial points at no way back: no upgrade has arrived; the player goes back.");
    HangarController* hangar = HangarController::Instance();
    if (engine::ui::Button* back = hangar ? hangar->btnBack.get() : nullptr;
        back && back->gameObject()->activeInHierarchy())
        back->Click();
    co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() == "MainMenu"; });
    if (ShownStep<GoToBattleAfterModuleUpgradeTutorial>())
        Road.Log("The tutorial points at the battle button.");
}

// The player rents the camouflage the shop shows selected when the tutorial points at its rent button.
engine::Routine HeadlessPlayer::FollowCamouflageTutorial() {
    co_yield FramesUntil(TUTORIAL_STEP_FRAMES, [&] { return StepPoints<GoToPatternShopTutorial>(); });
    co_yield LookAtStep();
    if (!ShownStep<GoToPatternShopTutorial>())
        co_return;
    Road.Log("The tutorial points at the camouflage shop; the player follows it.");
    whereabouts_ = "in the camouflage shop";
    refusal_.clear();
    const PatternPanel* panel = engine::FindObjectOfType<PatternPanel>();
    if (engine::ui::Button* open = panel ? panel->GetComponent<engine::ui::Button>() : nullptr)
        open->Click();
    co_yield FramesUntil(PAGE_FRAMES, [&] { return ShownStep<BuyPatternTutorial>(); });
    const PatternShop* shop = PatternShop::Instance();
    // The tutorial has the shop select a camouflage, and that one is rented, whatever the options
    // say. Its id is taken before the pause that follows.
    const IShopItemData* selected = shop ? shop->SelectedItemData() : nullptr;
    if (!ShownStep<BuyPatternTutorial>() || !selected) {
        Fail("The camouflage tutorial points at nothing to rent in the camouflage shop ('" +
             GUIPager::ActivePageName() + "' is open)");
        co_return;
    }
    const int32_t id = selected->Id();
    co_yield LookAtStep();
    Road.Log(
        core::Format("The tutorial points at the rent button of camouflage {0}; the player presses it.", id));
    // False keeps RentBodykit in the shop after the installation, so that the go-back step can be
    // seen here.
    co_yield RentBodykit(true, id, false);
    if (StepFailed("The camouflage tutorial's rental"))
        co_return;
    co_yield FramesUntil(PAGE_FRAMES, [&] { return ShownStep<GoBackTutorial>(); });
    co_yield LookAtStep();
    if (ShownStep<GoBackTutorial>())
        Road.Log("The tutorial points at the Back button; the player goes back.");
    else
        Road.Log("The tutorial points at no way back; the player goes back.");
    if (HangarController* hangar = HangarController::Instance())
        hangar->OnBackClick();
    co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() == "MainMenu"; });
    co_yield FramesUntil(PAGE_FRAMES, [&] { return StepPoints<GoToBattleAfterBuyingCamoTutorial>(); });
    if (ShownStep<GoToBattleAfterBuyingCamoTutorial>())
        Road.Log("The tutorial points at the battle button.");
}

// The workshop window from the main menu's workshop button, on the tab of that index.
engine::Routine HeadlessPlayer::OpenAnimalWorkshop(int tab) {
    whereabouts_ = "in the workshop";
    HangarController* hangar = HangarController::Instance();
    if (engine::ui::Button* open = hangar ? hangar->btnVehicleShop.get() : nullptr)
        open->Click();
    co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() == VehicleShop::PAGE_NAME; });
    // The tabs belong to this title's own shop class. Another class gives null and ends in the
    // message below, as does a tab index beyond the strip.
    auto* shop = dynamic_cast<VehicleShopBQ*>(VehicleShop::Instance());
    engine::ui::ToggleButtonGroup* tabs = shop ? shop->Tabs() : nullptr;
    if (GUIPager::ActivePageName() != VehicleShop::PAGE_NAME || !tabs ||
        tab >= static_cast<int>(tabs->toggleButtons().size())) {
        Fail("The workshop button opens no workshop with its tabs ('" + GUIPager::ActivePageName() +
             "' is open)");
        co_return;
    }
    co_yield LookAtStep();
    const engine::ui::ToggleButton* chosen = tabs->toggleButtons()[static_cast<size_t>(tab)].get();
    Road.Log("The player opens the workshop's tab '" +
             (chosen ? chosen->gameObject()->name() : std::string()) + "'.");
    tabs->SetSelectedIndex(tab);
    co_yield nullptr;
    // The window opens on the strip's selection; the tutorial wants the installed vehicle.
    if (ShownStep<GoToCurrentVehicleTutorialBQ>() || ShownStep<GoToCurrentVehicleTutorialBoosterBQ>()) {
        // The strip may open on another vehicle, while the tutorial goes on only with the
        // installed one, so that one is selected first.
        Road.Log(core::Format("The tutorial points at the installed vehicle {0}; the player selects it.",
                              ProfileInfo::InstalledVehicle()));
        if (VehicleShop* selected = VehicleShop::Instance())
            selected->SelectItem(ProfileInfo::InstalledVehicle());
        co_yield LookAtStep();
    }
}

// The animal title's module chain: the workshop's upgrade tab, the installed vehicle's module window, its buy
// button; back once the upgrade has arrived.
engine::Routine HeadlessPlayer::FollowAnimalModuleTutorial() {
    co_yield FramesUntil(TUTORIAL_STEP_FRAMES, [&] { return StepPoints<GoToModuleShopTutorialBQ>(); });
    co_yield LookAtStep();
    if (!ShownStep<GoToModuleShopTutorialBQ>())
        co_return;
    Road.Log("The tutorial points at the workshop button; the player follows it.");
    co_yield OpenAnimalWorkshop(0);
    if (completed_ || GameData::HadCriticalError())
        co_return;
    whereabouts_ = "at the workshop's module window";
    engine::Ref<HangarModuleWindow> window = HangarModuleWindowBQ::Instance();
    co_yield FramesUntil(PAGE_FRAMES, [&] { return ShownStep<BuyModuleUpgradeTutorialBQ>(); });
    // Three things have to come together: the window, the step and a box that really sells.
    // Without the box the press below would have nothing to buy.
    if (!window || !ShownStep<BuyModuleUpgradeTutorialBQ>() || !Shown(window->buyingBox)) {
        Fail("The module tutorial points at no buy button in the workshop's module window");
        co_return;
    }
    const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    const int32_t before = installed ? installed->GetModuleLevel(ModuleType::Cannon) : 0;
    Road.Log(
        core::Format("The tutorial points at the module window's buy button; the player buys level {0} of "
                     "Cannon for {1}; balance {2}",
                     before + 1, PriceShown(window->btnBuyPriceRenderer), BalanceText()));
    bool asked = false;
    co_yield PressAndAwait(ButtonOn(window->btnBuy), asked);
    installed = ProfileInfo::InstalledVehicleUpgrades();
    // The same two signs as in UpgradeModule, turned round: the purchase failed if nothing was
    // sent, or if Cannon is neither on its way nor above its old level.
    if (!asked || !installed ||
        (installed->awaitedModule != ModuleType::Cannon &&
         installed->GetModuleLevel(ModuleType::Cannon) <= before)) {
        Fail("The module tutorial's purchase was not done: " + ShownMessage());
        co_return;
    }
    if (window && Shown(window->deliverBox)) {
        Road.Log(core::Format("The upgrade is on its way, ready in {0}; balance {1}",
                              TextShown(window->btnDeliveryTimeRemaining), BalanceText()));
        // No cell is passed, because the workshop has none of the module shop's cells.
        // HastenDelivery then returns after a paid press without a word, which is why the arrival
        // is read from the profile here.
        co_yield HastenDelivery(window, nullptr, ModuleType::Cannon);
        if (StepFailed("The module tutorial's delivery"))
            co_return;
        installed = ProfileInfo::InstalledVehicleUpgrades();
        if (installed && installed->awaitedModule != ModuleType::Cannon)
            Road.Log(core::Format("Cannon has arrived at level {0}; balance {1}",
                                  installed->GetModuleLevel(ModuleType::Cannon), BalanceText()));
    } else {
        Road.Log(core::Format("Cannon is at level {0}; balance {1}",
                              installed->GetModuleLevel(ModuleType::Cannon), BalanceText()));
    }
    co_yield AnimalWayBack();
    if (ShownStep<GoToBattleAfterModuleUpgradeTutorial>())
        Road.Log("The tutorial points at the battle button.");
}

// The animal title's booster chain: the workshop's booster tab, the first vehicle, the booster's rent button.
engine::Routine HeadlessPlayer::FollowBoosterTutorial() {
    co_yield FramesUntil(TUTORIAL_STEP_FRAMES, [&] { return ShownStep<GoToBoosterShopTutorialBQ>(); });
    co_yield LookAtStep();
    if (!ShownStep<GoToBoosterShopTutorialBQ>())
        co_return;
    Road.Log("The tutorial asks for a booster and points at the workshop button; the player follows it.");
    // The second tab of the workshop holds the boosters; the module chain opens the first, with
    // index 0.
    co_yield OpenAnimalWorkshop(1);
    if (completed_ || GameData::HadCriticalError())
        co_return;
    whereabouts_ = "at the workshop's boosters";
    co_yield FramesUntil(PAGE_FRAMES, [&] { return ShownStep<BuyBoosterTutorialBQ>(); });
    const auto* shop = dynamic_cast<const VehicleShopBQ*>(VehicleShop::Instance());
    const ActionBoxModuleBQ* box = shop ? shop->actionBoxModuleBQ.get() : nullptr;
    HangarRentBox* rent = box ? box->RentBox() : nullptr;
    const std::optional<int32_t> booster = BoosterShopBQ::SelectedBoosterId();
    // The step, an active rent box and a selected booster are all needed. The booster's id is
    // dereferenced in the lines below, after this test.
    if (!ShownStep<BuyBoosterTutorialBQ>() || !rent || !rent->IsActive() || !booster) {
        Fail("The booster tutorial points at no rent button in the workshop's booster tab");
        co_return;
    }
    const PriceRenderer* price = rent->priceRenderer.get();
    const std::optional<ProfileInfo::Price> shownPrice = price ? price->Price() : std::nullopt;
    Road.Log(
        core::Format("The tutorial points at the rent button of booster {0}; the player rents it for {1}; "
                     "balance {2}",
                     *booster, shownPrice ? PriceText(*shownPrice) : std::string("nothing"), BalanceText()));
    bool asked = false;
    co_yield PressAndAwait(ButtonOf(rent->BtnBuy()), asked);
    // The profile decides: a request may have been sent and still not have brought a booster.
    if (!asked || !BuyBoosterTutorialBase::HasBooster()) {
        Fail("The booster tutorial's rental was not done: " + ShownMessage());
        co_return;
    }
    Road.Log(core::Format("Vehicle {0} has booster {1}; balance {2}", ProfileInfo::InstalledVehicle(),
                          *booster, BalanceText()));
    co_yield AnimalWayBack();
    co_yield FramesUntil(PAGE_FRAMES, [&] { return StepPoints<GoToBattleAfterBuyingBoosterBQ>(); });
    if (ShownStep<GoToBattleAfterBuyingBoosterBQ>())
        Road.Log("The tutorial points at the battle button.");
}

// Back from the workshop to the main menu, where the tutorial's go-back arrow points.
engine::Routine HeadlessPlayer::AnimalWayBack() {
    co_yield FramesUntil(PAGE_FRAMES, [&] { return StepPoints<GoBackTutorialBQ>(); });
    co_yield LookAtStep();
    // The player goes back with or without the arrow. A missing step is logged, not treated as a
    // failure.
    Road.Log(ShownStep<GoBackTutorialBQ>() ? "The tutorial points at the Back button; the player goes back."
                                           : "The tutorial points at no way back; the player goes back.");
    HangarController* hangar = HangarController::Instance();
    if (engine::ui::Button* back = hangar ? hangar->btnBack.get() : nullptr;
        back && back->gameObject()->activeInHierarchy())
        back->Click();
    co_yield FramesUntil(PAGE_FRAMES, [&] { return GUIPager::ActivePageName() == "MainMenu"; });
}

// On the loadout page before the battle the tutorial's hints lead to the super-weapon tab, to a purchase and
// to the battle inventory's super-weapon slot.
engine::Routine HeadlessPlayer::FollowSuperWeaponTutorial(ConsumablesPage& shop) {
    whereabouts_ = "on the consumables page with the super-weapon tutorial";
    refusal_.clear();
    const engine::Ref<ConsumablesPage> page(&shop);
    co_yield LookAtStep();
    // The hint is asked anew before each part, so the chain can be joined at any of its hints: a
    // player who already owns a super weapon passes over the purchase.
    if (SuperWeaponHint() == GoToSuperWeaponTutorial::ConsumablesHint) {
        Road.Log("The tutorial's hint points at the super weapons tab; the player opens it.");
        if (page)
            page->SetTab(ConsumablesPage::Tab::SuperWeapons);
        co_yield LookAtStep();
    }
    if (!page)
        co_return;
    if (SuperWeaponHint() == GoToSuperWeaponTutorial::SuperWeaponTabHint) {
        const std::vector<IItem*> cells =
            page->superWeaponsFactory ? page->superWeaponsFactory->Items() : std::vector<IItem*>();
        // The first cell of the tab is bought, held in a reference because the purchase may
        // rebuild the list.
        engine::Ref<HangarConsumableItem> cell(
            cells.empty() ? nullptr : dynamic_cast<HangarConsumableItem*>(cells.front()));
        const ConsumableInfo* info = cell ? ConsumableInfo::GetInfo(cell->ConsumableId) : nullptr;
        if (!info) {
            refusal_ = "the super weapons tab offers nothing to buy";
            co_return;
        }
        Road.Log(
            core::Format("The tutorial's hint asks for a super weapon; the player buys super weapon {0} "
                         "'{1}' for {2}; balance {3}",
                         info->id, info->name, PriceShown(cell->setPriceScript), BalanceText()));
        bool asked = false;
        co_yield PressAndAwait(
            cell->btnBuy ? cell->btnBuy->gameObject()->GetComponent<engine::ui::Button>() : nullptr, asked);
        // The tutorial starts from a player without super weapons, so a count of at least one is
        // the sign that the purchase went through.
        if (!asked || !cell || cell->Count() < 1) {
            refusal_ = "the purchase is refused: " + ShownMessage();
            co_return;
        }
        Road.Log(core::Format("The player holds {0} of super weapon {1}; balance {2}", cell->Count(),
                              info->id, BalanceText()));
        InventoryBase* panel = page ? page->superWeaponsInventoryPanel.get() : nullptr;
        // The weapon counts for the battle only in its slot. If the purchase has put it there
        // already, a further tap is left out.
        if (panel && !panel->HasFactoryItemWithContentId(info->id)) {
            if (engine::ui::Button* take = cell->gameObject()->GetComponent<engine::ui::Button>())
                take->Click();
            co_yield nullptr;
        }
        co_yield LookAtStep();
    }
    if (SuperWeaponHint() == GoToSuperWeaponTutorial::OwnedHint)
        Road.Log("The tutorial's hint says the super weapon is ready; the player goes into battle.");
}

engine::Routine HeadlessPlayer::HastenDelivery(engine::Ref<HangarModuleWindow> window,
                                               engine::Ref<ModuleShopItemCell> cell, ModuleType type) {
    const std::string name = engine::EnumName(type);
    // The window's hasten button pays for the module it shows, whichever the player meant.
    const ModuleShop* shop = ModuleShop::Instance();
    // Pressing without this test could spend gold on another module's delivery, since the window
    // shows whichever module is selected in the shop.
    if (!shop || shop->ModuleInViewType() != type || !Shown(window->deliverBox)) {
        refusal_ = "the module window shows no delivery of " + name;
        co_return;
    }
    // The video goes before the payment: with --deliver-free no gold is spent here, even if the
    // player would say yes to it.
    if (PlayerScript::Current().deliverFree) {
        co_yield DeliverForVideo(window, cell, type);
        co_return;
    }
    // Letting the delivery run is a choice and leaves no reason behind. A caller that needs the
    // module at once has to test for itself whether it has come.
    if (!PlayerScript::Current().answerYes) {
        Road.Log("The player lets the delivery of " + name + " run");
        co_return;
    }
    Road.Log(core::Format("The player hastens the delivery of {0} for {1}; balance {2}", name,
                          PriceShown(window->btnDeliverPriceRenderer), BalanceText()));
    bool asked = false;
    co_yield PressAndAwait(ButtonOn(window->btnDeliver), asked);
    if (!cell)
        co_return;
    const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    if (!asked)
        refusal_ = "the player cannot pay for the hastening";
    else if (installed && installed->awaitedModule != type)
        Road.Log(core::Format("{0} has arrived at level {1}; balance {2}", name, LevelShown(*cell),
                              BalanceText()));
    else
        refusal_ = "the hastening is refused: " + ShownMessage();
}

// The module window's free delivery: a rewarded video watched to its end, and the server sends the module.
engine::Routine HeadlessPlayer::DeliverForVideo(engine::Ref<HangarModuleWindow> window,
                                                engine::Ref<ModuleShopItemCell> cell, ModuleType type) {
    const std::string name = engine::EnumName(type);
    engine::ui::Button* button = window ? ButtonOn(window->btnDeliverFree) : nullptr;
    if (!button || !Shown(window->btnDeliverFree)) {
        refusal_ = "the module window offers no delivery of " + name + " for a rewarded video";
        co_return;
    }
    // The answers are read, one value is changed, and they are put back, so the other settings of
    // the network stay as they were. This has to happen before the press, which starts the video.
    engine::sdk::AdNetwork& network = engine::sdk::AdNetwork::Current();
    engine::sdk::AdNetwork::Answers answers = network.GetAnswers();
    answers.result = engine::sdk::AdShowResult::Finished;
    network.SetAnswers(answers);
    Road.Log(core::Format(
        "The player presses '{0}' and watches the rewarded video to its end; {1} is ready in {2}",
        ButtonText(button), name, TextShown(window->btnDeliveryTimeRemaining)));
    button->Click();
    co_yield nullptr;
    const double until = engine::Time::realtimeSinceStartupAsDouble() + SERVER_ANSWER_LIMIT;
    // Two things have to be over: the video, and the wait for the module. The record is fetched
    // again on each look because the server's answer changes it.
    co_yield engine::WaitUntil([&] {
        const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
        return (!network.IsShowing() && installed && installed->awaitedModule != type) ||
               engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    if (!installed || installed->awaitedModule == type) {
        refusal_ = "the server did not deliver " + name + " for the video: " + ShownMessage();
        co_return;
    }
    // Tells UpgradeModule that the option --deliver-free was really carried out.
    freeDelivery_ = true;
    Road.Log(core::Format("{0} has arrived at level {1} for the video; balance {2}", name,
                          cell ? LevelShown(*cell) : std::string("?"), BalanceText()));
}

// The ship on the podium, once its model has come from its bundle (or a few frames have passed).
engine::Routine HeadlessPlayer::LookAtPodium() {
    // A place counts when it is switched on and has a child, for the child is the loaded model. An
    // active place without one is still waiting for its bundle.
    const auto shown = []() -> const HangarVehicle* {
        const VehicleStorage* storage = VehicleStorage::Instance();
        if (!storage)
            return nullptr;
        for (int i = 0; i < storage->transform()->childCount(); ++i) {
            const engine::GameObject* place = storage->transform()->GetChild(i)->gameObject();
            const auto* vehicle = place->GetComponent<HangarVehicle>();
            if (vehicle && place->activeSelf() && place->transform()->childCount() > 0)
                return vehicle;
        }
        return nullptr;
    };
    co_yield FramesUntil(PODIUM_FRAMES, [&] { return shown(); });
    if (const HangarVehicle* vehicle = shown()) {
        engine::GameObject* model = vehicle->transform()->GetChild(0)->gameObject();
        Road.Log(core::Format("The podium shows {0} {1} ({2}) with {3}, {4}.", OwnVehicle(), vehicle->Id,
                              model->name(), PartsShown(*model), CrewShown()));
    } else {
        Road.Log("The podium shows no " + OwnVehicle() + ".");
    }
}

// A page switch may take a frame of its own: the page counts as open once what it shows is switched on.
engine::Routine HeadlessPlayer::AtFirstPage() {
    const auto nicknameAsked = [] {
        const EnterNickName* page = engine::FindObjectOfType<EnterNickName>();
        return GUIPager::ActivePageName() == EnterNickName::PAGE_NAME && page && page->IsActive();
    };
    // One deadline serves the waits for pages in this routine. Once it has passed, later waits
    // that ask late() end at once, so a hangar that never shows its menu does not add up one limit
    // after another. The nickname has a deadline of its own.
    const double until = engine::Time::realtimeSinceStartupAsDouble() + FIRST_PAGE_LIMIT;
    const auto late = [until] { return engine::Time::realtimeSinceStartupAsDouble() >= until; };
    const auto linkingOffered = [] { return GUIPager::ActivePageName() == LinkAccountPage::PAGE_NAME; };
    // After the splash screen, the hangar may open on any of these pages. The blocks below take
    // them in turn, and each gives the next one a chance by waiting for the main menu again.
    co_yield engine::WaitUntil([&] {
        return (!HalvoSplashScreen::IsShowed() &&
                (MainMenuOpen() || nicknameAsked() || FlashSalePageShown() || linkingOffered() ||
                 NoticeWindowShown())) ||
               late();
    });
    // After the third battle the hangar offers to link an account; the player goes back to the main menu.
    if (linkingOffered()) {
        Road.Log("The hangar opens the account linking page after the battle; the player goes back.");
        if (HangarController* hangar = HangarController::Instance())
            hangar->OnBackClick();
        co_yield engine::WaitUntil([&] { return MainMenuOpen() || late(); });
    }
    if (FlashSalePageShown()) {
        co_yield LookAtFlashSale();
        co_yield engine::WaitUntil([&] { return MainMenuOpen() || late(); });
    }
    if (nicknameAsked()) {
        whereabouts_ = "on the nickname page";
        const std::string& asked = PlayerScript::Current().name;
        // Without a name in the options the player's id makes one: id 42 gives "Captain42", which
        // makes it unlikely that two such players ask for the same name.
        const std::string name =
            asked.empty() ? core::Format("Captain{0}", ProfileInfo::profileId.live()) : asked;
        // The name is escaped for the log, while the page gets it as it is.
        const std::string shown = engine::Debug::Escape(name);
        Road.Log("The hangar asks the player for a nickname; the player enters the name '" + shown + "'.");
        EnterNickName* page = engine::FindObjectOfType<EnterNickName>();
        if (engine::ui::TextInput* input = page->thisUiItem.get())
            input->SetText(name);
        if (engine::ui::Button* submit = page->btnSubmit.get())
            submit->Click();
        // The flag alone could belong to an earlier name, so the profile's name is compared too.
        const auto taken = [&] { return ProfileInfo::nickEntered && ProfileInfo::PlayerName() == name; };
        // A refusal keeps the page open and says why in a message box, which may be answered already.
        const auto refused = [] {
            const std::string message = ShownMessage();
            return message == Localizer::GetText("lblBadNickName") ||
                   message == Localizer::GetText("lblNotEnoughGoldForNick");
        };
        // The server answers here, so the longer patience applies and not the limit for pages.
        const double answered = engine::Time::realtimeSinceStartupAsDouble() + ANSWER_PATIENCE_SECONDS;
        co_yield engine::WaitUntil([&] {
            return (taken() && MainMenuOpen()) || refused() ||
                   engine::Time::realtimeSinceStartupAsDouble() >= answered;
        });
        if (!taken()) {
            Fail("The server does not take the name '" + shown + "': " + ShownMessage());
            co_return;
        }
        Road.Log("The server takes the name '" + shown + "'.");
    }
    // The server's notices queue for the main menu once the hangar is up, and may cover it already.
    if (MainMenuOpen() || NoticeWindowShown()) {
        co_yield ReadNotices();
        co_yield engine::WaitUntil([&] { return MainMenuOpen() || late(); });
    }
    // The rating prompt waits in the pager's queue for the main menu, and covers it a frame later.
    if (MainMenuOpen() && GUIPager::QueueContainsPage(RateThisGame::PAGE_NAME))
        co_yield engine::WaitUntil(
            [&] { return GUIPager::ActivePageName() == RateThisGame::PAGE_NAME || late(); });
    // The queue test above waits for the prompt to come up; this block also serves a prompt that
    // was open already.
    if (GUIPager::ActivePageName() == RateThisGame::PAGE_NAME) {
        co_yield AnswerRatePrompt();
        co_yield engine::WaitUntil([&] { return (MainMenuOpen() && !MessageBox::IsShown()) || late(); });
    }
    co_yield TakeAwards();
    // The score-change window queues once the boards are in and covers the main menu until it is closed.
    co_yield WatchScoreChange();
    if (PlayerScript::Current().leaderboard) {
        whereabouts_ = "at the leaderboard";
        refusal_.clear();
        // Back from a battle the player unfolds the panel to read it on screen.
        co_yield LogLeaderboard(refusal_, counts_ != nullptr);
        if (StepFailed("--leaderboard"))
            co_return;
    }
    // Once, back from the first battle, when the boards hold every player of the server.
    if (counts_ != nullptr && !friendsDone_) {
        // This routine runs at the start and again after battles. The flag is set before the steps
        // so that they are not tried a second time, and EndAtTimeLimit reads it to tell whether
        // they had their turn.
        friendsDone_ = true;
        const PlayerScript& script = PlayerScript::Current();
        whereabouts_ = "at the leaderboard's friends";
        refusal_.clear();
        if (!script.addFriend.empty()) {
            co_yield AddFriend(script.addFriend, refusal_);
            if (StepFailed("--add-friend " + script.addFriend))
                co_return;
        }
        for (const auto& [nick, accept] :
             {std::pair{script.acceptFriend, true}, {script.declineFriend, false}}) {
            if (nick.empty())
                continue;
            co_yield AnswerFriend(nick, accept, refusal_);
            if (StepFailed((accept ? "--accept-friend " : "--decline-friend ") + nick))
                co_return;
        }
        if (script.readFriends) {
            co_yield ReadFriends(refusal_);
            if (StepFailed("--friends"))
                co_return;
        }
    }
    // Quests and statistics have no such flag: they are read each time the player arrives in the
    // hangar. Both start from the main menu, and a page that covers it is given as the reason.
    if (PlayerScript::Current().readQuests) {
        whereabouts_ = "on the daily quests page";
        refusal_.clear();
        if (MainMenuOpen())
            co_yield ReadQuests(refusal_);
        else
            refusal_ = MainMenuClosed();
        if (StepFailed("--quests"))
            co_return;
        co_yield engine::WaitUntil([&] { return MainMenuOpen() || late(); });
    }
    if (PlayerScript::Current().readStatistics) {
        whereabouts_ = "on the statistics page";
        refusal_.clear();
        if (MainMenuOpen())
            co_yield ReadStatistics(refusal_);
        else
            refusal_ = MainMenuClosed();
        if (StepFailed("--statistics"))
            co_return;
        co_yield engine::WaitUntil([&] { return MainMenuOpen() || late(); });
    }
    if (MainMenuOpen()) {
        LogMainMenu();
        LogHangarPanels();
        LogSaleButtons();
    } else {
        engine::Debug::LogWarning("The hangar opens no main menu; the page open is '" +
                                  GUIPager::ActivePageName() + "'");
    }
    // The tutorial comes last, when the notices and prompts that could cover its arrow have been
    // dealt with.
    co_yield FollowHangarTutorial();
}

// Five stars with --answer yes, three without: the prompt says which of the server's paths it reports.
engine::Routine HeadlessPlayer::AnswerRatePrompt() {
    whereabouts_ = "at the rating prompt";
    engine::Ref<RateThisGame> prompt(engine::FindObjectOfType<RateThisGame>());
    engine::Ref<GiveMe5veStars> stars(prompt ? prompt->giveMe5VeStars.get() : nullptr);
    const ActivatedUpDownButton* rate = stars ? stars->btnRateThisGame.get() : nullptr;
    engine::Ref<engine::ui::Button> button(rate ? rate->gameObject()->GetComponent<engine::ui::Button>()
                                                : nullptr);
    // A prompt without its five stars is logged as a warning and left alone; rating is not a step
    // that was asked for.
    if (!button || stars->starsButtons.size() < 5) {
        engine::Debug::LogWarning("The rating prompt shows no stars to choose");
        co_return;
    }
    const auto plain = [](const engine::Ref<engine::ui::Label>& label) {
        return label ? label->PlainText() : std::string();
    };
    Road.Log("The hangar asks the player to rate the game: '" + plain(prompt->lblRateThisGame) + "', '" +
             plain(prompt->lblHowWouldYouRate) + "'.");
    const int given = PlayerScript::Current().answerYes ? 5 : 3;
    // The stars are counted from one and the list from zero, so five stars press index 4 and three
    // stars index 2.
    const engine::ui::ToggleButton* star = stars->starsButtons[static_cast<size_t>(given - 1)].get();
    if (engine::ui::UIItem* item = star ? star->gameObject()->GetComponent<engine::ui::UIItem>() : nullptr) {
        item->Press();
        item->Release();
    }
    co_yield nullptr;
    if (!stars || !button)
        co_return;
    const std::size_t opened = engine::Application::OpenedURLs().size();
    // Read before the press, because the prompt may be gone afterwards. This is the number the
    // prompt itself holds, so the log shows what the tap achieved and not what was meant.
    const int32_t chosen = stars->CountOfStars();
    button->Click();
    Road.Log(core::Format(
        "The player gives {0} stars and presses Rate: the game reports {1}{2}; the box says '{3}'.", chosen,
        chosen == 5 ? "/player/rateGame" : "/player/rateGameCancel",
        engine::Application::OpenedURLs().size() > opened
            ? " and opens the store page '" + engine::Application::OpenedURLs().back() + "'"
            : std::string(),
        ShownMessage()));
    co_yield nullptr;
}

engine::Routine HeadlessPlayer::ReadAfterBattle() {
    const auto shown = [] { return GUIPager::ActivePageName() == AFTER_BATTLE_PAGE; };
    const double until = engine::Time::realtimeSinceStartupAsDouble() + FIRST_PAGE_LIMIT;
    // The main menu ends the wait too: not each return brings this screen, and then there is
    // nothing to read.
    co_yield engine::WaitUntil([&] {
        return shown() || GUIPager::ActivePageName() == "MainMenu" ||
               engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    AfterBattleStatistic* page = AfterBattleStatistic::Instance();
    if (!shown() || page == nullptr)
        co_return;
    whereabouts_ = "on the after-battle screen";
    // A missing part and a hidden one are treated alike. The screen leaves out what does not apply
    // to the battle, and the line leaves it out too.
    const auto active = [](const engine::Component* part) {
        return part != nullptr && part->gameObject()->activeInHierarchy();
    };
    std::string line =
        "The after-battle screen shows '" +
        (active(page->lblBattleResult.get()) ? LabelText(page->lblBattleResult) : std::string()) + "'";
    if (active(page->lblWinnerReward.get()))
        line += ", award " + LabelText(page->lblWinnerReward);
    const AfterBattleStatisticFrame* frame = page->battleStatisticFrame.get();
    if (active(frame)) {
        std::string rows;
        for (const auto* row :
             {&frame->AccuracyRow, &frame->DeathsRow, &frame->FragsRow, &frame->HitsAmountRow,
              &frame->MileageRow, &frame->ShotsAmountRow, &frame->DamageRow})
            if (const BattleStatisticsFrameRow* shownRow = row->get(); active(shownRow))
                rows += (rows.empty() ? "" : ", ") + LabelText(shownRow->statFieldName) + " " +
                        LabelText(shownRow->statValue);
        line += "; " + rows;
    }
    // The ordinary income comes first and the VIP income second. The dimmed one is what the player
    // did not get in this battle, so the line marks it and a reader does not add up both.
    for (const AfterBattleIncomeFrame* income : {page->commonIncomeFrame.get(), page->vipIncomeFrame.get()}) {
        if (!active(income))
            continue;
        std::string rows;
        for (const auto& [type, row] : income->incomeFrameRows)
            if (const IncomeFrameRow* shownRow = row.get(); active(shownRow))
                rows += (rows.empty() ? "" : ", ") + LabelText(shownRow->incomeValue) + " " +
                        (shownRow->sprite ? shownRow->sprite->spriteName() : std::string());
        const bool dimmed = income->dimmerBackground && income->dimmerBackground->activeInHierarchy();
        line += std::string(income == page->vipIncomeFrame.get() ? "; as a VIP " : "; earned ") + rows +
                (dimmed ? " (not this battle's)" : "");
    }
    Road.Log(line + ".");
    co_yield nullptr;
    // The video has to come before OK, which leaves the screen. It is watched once in a run, even
    // if there are several battles.
    if (PlayerScript::Current().watchVideo && !videoWatched_)
        co_yield WatchAfterBattleVideo();
    // The page was looked up before the video, so this test comes before the pointer is used
    // again.
    if (!AfterBattleStatistic::Instance())
        co_return;
    engine::Transform* ok = TransformExtensions::FindInHierarchy(*page->transform(), "btnOk");
    if (engine::ui::Button* button = ok ? ok->gameObject()->GetComponent<engine::ui::Button>() : nullptr)
        button->Click();
}

engine::Routine HeadlessPlayer::WatchAfterBattleVideo() {
    engine::Ref<AfterBattleStatistic> page(AfterBattleStatistic::Instance());
    engine::Ref<engine::GameObject> offer(page ? page->btnGetDoubleRewardForAdsViewing.get() : nullptr);
    engine::ui::Button* button = offer ? offer->GetComponent<engine::ui::Button>() : nullptr;
    // A missing offer does not fail the step here, since a later battle may still bring one.
    // InBattle fails at the end if videoWatched_ is still false.
    if (!button || !offer->activeInHierarchy()) {
        Road.Log("The after-battle screen offers no rewarded video.");
        co_return;
    }
    // The option holds true for watching to the end and false for closing early. It is
    // dereferenced without a test because ReadAfterBattle calls this routine only when it is set.
    const bool toTheEnd = *PlayerScript::Current().watchVideo;
    engine::sdk::AdNetwork& network = engine::sdk::AdNetwork::Current();
    engine::sdk::AdNetwork::Answers answers = network.GetAnswers();
    answers.result = toTheEnd ? engine::sdk::AdShowResult::Finished : engine::sdk::AdShowResult::Skipped;
    network.SetAnswers(answers);
    const std::string before = BalanceText();
    Road.Log(std::string("The player presses the after-battle screen's button '") + ButtonText(button) +
             "' and " +
             (toTheEnd ? "watches the rewarded video to its end." : "closes the rewarded video early."));
    button->Click();
    // Set with the press, whatever comes of it: the option asks for the video, and the result is
    // reported by the line below.
    videoWatched_ = true;
    co_yield nullptr;
    const double until = engine::Time::realtimeSinceStartupAsDouble() + SERVER_ANSWER_LIMIT;
    co_yield engine::WaitUntil(
        [&] { return !network.IsShowing() || engine::Time::realtimeSinceStartupAsDouble() >= until; });
    // Only a video watched to its end makes the player wait for the reward. Both waits share one
    // deadline, so a long video leaves less time for the second.
    if (toTheEnd)
        co_yield engine::WaitUntil([&] {
            return !offer || !offer->activeInHierarchy() ||
                   engine::Time::realtimeSinceStartupAsDouble() >= until;
        });
    // The button goes away when the reward was paid. A screen that has been closed proves nothing
    // and counts as not paid.
    const bool paid = offer && !offer->activeInHierarchy();
    Road.Log("The video is over; the double-reward button " + std::string(paid ? "is gone" : "stays") + "; " +
             before + " before, " + BalanceText() + " now.");
}

// The main menu as the player reads it: the player's line at the top, then the buttons with their stickers.
void HeadlessPlayer::LogMainMenu() const {
    const HangarController* hangar = HangarController::Instance();
    if (!hangar)
        return;
    const MoneyUpdater* money = engine::FindObjectOfType<MoneyUpdater>();
    std::string line = "The main menu shows " + LabelText(hangar->lblUserName) + ", level " +
                       LabelText(hangar->lblUserLevel) + ", experience " +
                       LabelText(hangar->experienceLabel) + ", " +
                       (money ? LabelText(money->silverLable) : std::string()) + " silver, " +
                       (money ? LabelText(money->goldLable) : std::string()) + " gold, the " + OwnVehicle() +
                       " '" + LabelText(hangar->lblVehicleName) + "'; buttons:";
    // Pairs each button with its sale sticker, in the order of the log line. Null stands for a
    // button that has no sticker; the pointers lead to the controller's own fields.
    const std::pair<const engine::Ref<engine::ui::Button>*, const engine::Ref<SaleSticker>*> buttons[] = {
        {&hangar->btnVehicleShop, &hangar->btnVehicleShopSaleSticker},
        {&hangar->btnArmory, nullptr},
        {&hangar->btnSettings, nullptr},
        {&hangar->btnToBattle, nullptr}};
    const char* separator = " ";
    for (const auto& [button, sticker] : buttons) {
        // A title may lack one of the buttons, and it is then left out. The separator changes
        // after the first one written, so the list still begins with a space.
        if (!*button)
            continue;
        line += separator + ButtonText(button->get());
        separator = ", ";
        const SaleSticker* shown = sticker ? sticker->get() : nullptr;
        if (shown && shown->sprSaleSticker && shown->sprSaleSticker->activeSelf())
            line += " (sale " + LabelText(shown->lblSaleText) + ")";
    }
    Road.Log(line + ".");
}

// The fuel bar's cans, the offers panel and the sibling titles, as the player sees them by the menu.
void HeadlessPlayer::LogHangarPanels() const {
    if (const FuelBarManager* bar = engine::FindObjectOfType<FuelBarManager>()) {
        // The cans are one tiled picture, so their number is its drawn width divided by the width
        // of one can: 120 wide at scale 1 with cans 24 wide makes 5. A hidden picture, or a can
        // width of zero or less, gives 0 and avoids the division.
        const auto cans = [bar](const engine::Ref<engine::ui::TiledSprite>& sprite) {
            const engine::ui::TiledSprite* shown = sprite.get();
            if (!shown || !shown->gameObject()->activeSelf() || bar->fuelCanWidth <= 0)
                return 0;
            return static_cast<int>(
                std::lround(shown->dimensions().x * shown->scale().x / bar->fuelCanWidth));
        };
        const engine::ui::TiledSprite* vip = bar->vipFuelCanSprite.get();
        Road.Log(core::Format("The fuel bar shows {0} cans and {1} VIP cans{2} of {3} slots; fuel {4}.",
                              cans(bar->commonFuelCanSprite), cans(bar->vipFuelCanSprite),
                              vip && vip->alpha() < 1.0F ? " (locked)" : "", cans(bar->emptyFuelCanSprite),
                              FuelText(ProfileInfo::Fuel())));
    }
    const HalvoOffersManager* offers = HalvoOffersManager::Instance();
    const Halvo::ButtonsPanel::VerticalPanel* panel = offers ? offers->buttonsPanel.get() : nullptr;
    if (panel) {
        std::string shown;
        for (const engine::Ref<Halvo::ButtonsPanel::PanelButton>& button : panel->buttons) {
            if (!button || !button->gameObject()->activeInHierarchy())
                continue;
            std::string text;
            // Offers of other games have a name and perhaps a reward; the other buttons are
            // described by their label.
            if (const auto* offer = button->GetComponent<Halvo::Offers::GameOfferButton>()) {
                const auto plain = [](const engine::Ref<engine::ui::Label>& label) {
                    return label ? label->PlainText() : std::string();
                };
                text = "'" + plain(offer->lblGameName) + "'";
                if (offer->rewardLine && offer->rewardLine->gameObject()->activeInHierarchy())
                    text += " (" + plain(offer->lblReward) +
                            (offer->moneyIcon && offer->moneyIcon->IsGold() ? " gold)" : " silver)");
            } else {
                text = ButtonText(button->GetComponent<engine::ui::Button>());
            }
            shown += (shown.empty() ? "" : ", ") + text;
        }
        Road.Log("The offers panel shows " + (shown.empty() ? std::string("nothing") : shown) + ".");
    }
    if (const MoreGamesController* page = engine::FindObjectOfType<MoreGamesController>()) {
        std::string titles;
        for (const GamePromo& promo : page->GamesPromos())
            titles += (titles.empty() ? "" : ", ") + promo.Name;
        Road.Log("The page of other games offers " + (titles.empty() ? std::string("none") : titles) + ".");
    }
}

engine::Routine HeadlessPlayer::ChoosePlatoonCard() {
    whereabouts_ = "choosing a platoon on the map selection";
    // An old card must not be taken for this choice. It is set at the two ends where a card was
    // really found, and GoToBattle goes on with it.
    platoonCard_ = nullptr;
    const PlayerScript& script = PlayerScript::Current();
    // The first tap selects a card and the second one acts on it.
    const auto tapTwice = [](MapSelectorItem& card) {
        if (engine::ui::Button* button = card.UiItem()) {
            button->Click();
            button->Click();
        }
    };
    const auto page = [] { return engine::FindObjectOfType<MapSelection>(); };
    // The end is worked out once, when the function is made, so its later calls measure against
    // the same moment.
    const auto over = [end = engine::Time::realtimeSinceStartupAsDouble() + PLATOON_LIMIT] {
        return engine::Time::realtimeSinceStartupAsDouble() >= end;
    };
    if (!GameData::IsTeamMode()) {
        refusal_ = "the map selection is not in team mode";
        co_return;
    }
    if (!script.createPlatoon.empty()) {
        CreatePlatoonMapSelectorItem* create = nullptr;
        co_yield engine::WaitUntil([&] {
            // Set back on each look, because the page may have been rebuilt since the last one and
            // its old card may be gone.
            create = nullptr;
            if (MapSelection* shown = page())
                for (const engine::Ref<MapSelectorItem>& card : shown->MapSelectors())
                    if (auto* found = dynamic_cast<CreatePlatoonMapSelectorItem*>(card.get()))
                        create = found;
            return create || over();
        });
        if (!create) {
            refusal_ = "the map selection shows no create-platoon card";
            co_return;
        }
        Road.Log("The player taps the create-platoon card.");
        tapTwice(*create);
        co_yield nullptr;
        // The tap has worked if the page is in creation mode. If not, the message box holds the
        // game's reason.
        if (MapSelection* shown = page(); !shown || !shown->PlatoonCreationMode()) {
            refusal_ = "the create-platoon card answers '" + ShownMessage() + "'";
            co_return;
        }
        PlatoonCreationMapSelectorItem* card = nullptr;
        if (MapSelection* shown = page())
            for (const engine::Ref<MapSelectorItem>& listed : shown->MapSelectors())
                if (auto* creation = dynamic_cast<PlatoonCreationMapSelectorItem*>(listed.get());
                    creation && creation->gameObject()->name() == script.createPlatoon)
                    card = creation;
        if (!card) {
            refusal_ = "the platoon-creation cards hold no map '" + script.createPlatoon + "'";
            co_return;
        }
        const PriceRendererEx* price = card->platoonCreationPriceRenderer.get();
        Road.Log("The player creates a platoon on '" + script.createPlatoon + "' (" + CardTitle(*card) +
                 "), price " +
                 (price && price->gameObject()->activeSelf() && price->Price() ? price->Price()->ToString()
                                                                               : std::string("none")) +
                 ".");
        platoonCard_ = card;
        co_return;
    }
    PlatoonMapSelectorItem* joined = nullptr;
    co_yield engine::WaitUntil([&] {
        // Cards without a platoon are passed over. If several have one, the last in the list is
        // taken.
        if (MapSelection* shown = page())
            for (const engine::Ref<MapSelectorItem>& card : shown->MapSelectors())
                if (auto* found = dynamic_cast<PlatoonMapSelectorItem*>(card.get());
                    found && found->Platoon())
                    joined = found;
        return joined || over();
    });
    if (!joined) {
        refusal_ = "the map selection showed no platoon card in " + core::Format("{0}", PLATOON_LIMIT) + " s";
        co_return;
    }
    const HV::Platoons::Models::Platoon& shown = *joined->Platoon();
    Road.Log(core::Format(
        "The map selection shows the platoon {0} of {1} on '{2}', {3} left; the player joins it.", shown.ID,
        TextShown(joined->creator), shown.MapName, TextShown(joined->remainingTime)));
    platoonCard_ = joined;
}

// The platoon's battle as the player sees it: its team and the room's count of the platoon's members.
void HeadlessPlayer::LogPlatoonBattle(const VehicleController& ship) const {
    // The room property "pl" is printed if it is a whole number and "none" otherwise, so the line
    // also tells a battle that is in no platoon's room. A ship without data gives team -1.
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client && client->InRoom() ? client->CurrentRoom() : nullptr;
    const engine::rooms::StringTable* properties = room ? &room->CustomProperties() : nullptr;
    const engine::rooms::Value* id = properties ? properties->Find("pl") : nullptr;
    Road.Log(core::Format("The player's {0} is on team {1} in the room of platoon {2}.", OwnVehicle(),
                          ship.data ? ship.data->teamId : -1,
                          id && id->IsInt() ? std::to_string(id->AsInt()) : "none"));
}

// A person reads the stickers of the mode buttons and the cards: a sticker on another mode's button leads
// there, and the first card that names a caller is the one tapped.
engine::Routine HeadlessPlayer::ChooseHelpCallCard() {
    whereabouts_ = "waiting for a call for help on the map selection";
    helpCallCard_ = nullptr;
    const auto over = [end = engine::Time::realtimeSinceStartupAsDouble() + HELP_CALL_LIMIT] {
        return engine::Time::realtimeSinceStartupAsDouble() >= end;
    };
    HelpCallMapSelector* answered = nullptr;
    // A sticker is followed once: a call whose room takes no one leaves the player on that mode's cards.
    bool stickerFollowed = false;
    // The condition does some of the work itself: each look searches for a card and may follow a
    // sticker to another mode. It ends with a card that names a call or when the time is up.
    co_yield engine::WaitUntil([&] {
        MapSelection* page = engine::FindObjectOfType<MapSelection>();
        if (!page)
            return over();
        for (const engine::Ref<MapSelectorItem>& card : page->MapSelectors())
            if (auto* found = dynamic_cast<HelpCallMapSelector*>(card.get());
                !answered && found && found->CurrentHelpCall())
                answered = found;
        const HelpCallMapSelectionTab* tab = page->GetComponent<HelpCallMapSelectionTab>();
        engine::ui::ToggleButtonGroup* modes = page->ModeButtonGroup();
        if (answered || stickerFollowed || !tab || !modes)
            return answered || over();
        const auto& toggles = modes->toggleButtons();
        for (std::size_t j = 0; j < toggles.size(); ++j) {
            // The buttons stand in the order of the modes, whose values begin at 1: the third
            // button has index 2 and stands for mode 3.
            const auto mode = static_cast<GameData::GameMode>(j + 1);
            engine::ui::ToggleButton* toggle = toggles[j].get();
            if (toggle && mode != GameData::Mode() && tab->IsStickerShown(mode) &&
                toggle->gameObject()->activeInHierarchy()) {
                Road.Log("The map selection shows the help-call sticker on its " +
                         toggle->gameObject()->name() + " button; the player taps it.");
                toggle->SetIsOn(true);
                stickerFollowed = true;
                break;
            }
        }
        return over();
    });
    if (!answered) {
        refusal_ = core::Format("the map selection showed no call for help in {0} s", HELP_CALL_LIMIT);
        co_return;
    }
    const HV::HelpCall::HelpCall& call = *answered->CurrentHelpCall();
    // Kept for CheckAnsweredRoom, which runs in the battle when the card is long gone. The room's
    // name stays as it is, since it is compared; the caller's name is escaped at once, since it is
    // only logged.
    answeredRoom_ = call.RoomName;
    answeredCaller_ = engine::Debug::Escape(call.PlayerNickName);
    // The caller's texts come from another player.
    Road.Log(core::Format(
        "The map selection shows the help call of {0} on '{1}': room {2}, {3} left, players {4}; "
        "the player answers it.",
        engine::Debug::Escape(TextShown(answered->senderNickName)), CardMapName(*answered),
        engine::Debug::Escape(call.RoomName), TextShown(answered->remainingTime),
        TextShown(answered->lblPlayersCount)));
    helpCallCard_ = answered;
}

bool HeadlessPlayer::CheckAnsweredRoom() {
    // Joining some battle is not enough: the matchmaker could have put the player into another
    // room. The name of the room is compared with the one in the call.
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client && client->InRoom() ? client->CurrentRoom() : nullptr;
    const std::string name = room ? room->Name() : std::string();
    if (name != answeredRoom_) {
        refusal_ = "the battle is in room '" + engine::Debug::Escape(name) + "', not in the caller's room '" +
                   engine::Debug::Escape(answeredRoom_) + "'";
        return false;
    }
    std::string players;
    for (const engine::rooms::Player& player : room->Players())
        players += (players.empty() ? "" : ", ") + engine::Debug::Escape(player.NickName());
    // Set once the room was right, so that a later battle of the same run is not measured against
    // this call again.
    helpCallAnswered_ = true;
    Road.Log("The player fights in " + answeredCaller_ + "'s room " + engine::Debug::Escape(name) + " with " +
             players + ".");
    return true;
}

// Presses the battle button, takes the named card (else the one the page selects) with two taps, and
// reads where the road goes: into the battle's load, or the reason the map refused the player.
engine::Routine HeadlessPlayer::GoToBattle(std::string mapName) {
    whereabouts_ = "on the way into battle";
    HangarController* hangar = HangarController::Instance();
    engine::ui::Button* battleButton = hangar ? hangar->btnToBattle.get() : nullptr;
    if (!battleButton) {
        Fail("The hangar shows no battle button");
        co_return;
    }
    // The battle button is in the main menu: from a shop's page the player goes back first.
    for (int back = 0; back < 3 && hangar && !battleButton->gameObject()->activeInHierarchy(); ++back) {
        // Up to three steps back, and the controller is fetched again after each, since it may go
        // away together with the hangar.
        hangar->OnBackClick();
        co_yield nullptr;
        hangar = HangarController::Instance();
    }
    if (!hangar) {
        Fail("The hangar went away on the way to the battle button");
        co_return;
    }
    if (ProfileInfo::Level() < 2)
        Road.Log("At level 1 the battle button takes the player straight into battle");
    battleButton->Click();
    co_yield nullptr;
    // The cards count the players of their maps once the page's connection has its room list.
    for (const double until = engine::Time::realtimeSinceStartupAsDouble() + ROOM_LIST_LIMIT;
         GUIPager::ActivePageName() == MAP_SELECTION_PAGE && !RoomInfoManager::IsReceivedRoomListUpdate() &&
         engine::Time::realtimeSinceStartupAsDouble() < until;)
        co_yield nullptr;
    std::string shownMap;
    engine::Ref<MapSelectorBase> chosen;
    // Noted now, because the page's name changes as soon as a card is taken, and later messages
    // still need to know whether there was a selection at all.
    const bool selection = GUIPager::ActivePageName() == MAP_SELECTION_PAGE;
    // The tutorial's arrow hangs on the card it means; asked for no map, the player takes that one.
    if (selection && SuperWeaponHint() == GoToSuperWeaponTutorial::MapSelectionHint) {
        co_yield LookAtStep();
        const GoToSuperWeaponTutorial* step = GoToSuperWeaponTutorial::Instance();
        const engine::GameObject* arrow = step ? step->ArrowClone() : nullptr;
        // The arrow is hung below the card it means, so its parent is that card. The name found
        // here is used only when the options name no map.
        const engine::Transform* card = arrow ? arrow->transform()->parent() : nullptr;
        auto* pointed = card ? card->gameObject()->GetComponent<MapSelectorBase>() : nullptr;
        if (pointed && arrow->activeInHierarchy()) {
            Road.Log("The tutorial's arrow points at the map card '" + CardMapName(*pointed) +
                     (mapName.empty() ? "'; the player takes it." : "'."));
            if (mapName.empty())
                mapName = CardMapName(*pointed);
        }
    }
    const PlayerScript& script = PlayerScript::Current();
    // Three ways lead to a card: a platoon goes first, then a call for help, then a map. The first
    // two fail when the selection does not open, while a map may also be left out altogether.
    const bool platoon = !script.createPlatoon.empty() || script.joinPlatoon;
    if (platoon) {
        const std::string option =
            script.joinPlatoon ? "--join-platoon" : "--create-platoon " + script.createPlatoon;
        if (!selection) {
            Fail(option + " was not done: the battle button opens no map selection");
            co_return;
        }
        refusal_.clear();
        co_yield ChoosePlatoonCard();
        if (StepFailed(option))
            co_return;
        chosen = platoonCard_;
    } else if (script.answerHelpCall) {
        if (!selection) {
            Fail("--answer-help-call was not done: the battle button opens no map selection");
            co_return;
        }
        refusal_.clear();
        co_yield ChooseHelpCallCard();
        if (StepFailed("--answer-help-call"))
            co_return;
        chosen = helpCallCard_;
    } else if (selection) {
        chosen = ChooseMapCard(mapName);
    }
    if (!mapName.empty() && !chosen) {
        // The three texts tell apart a selection without that map, a button that opened nothing,
        // and a button that has already started a battle on another map.
        Fail("--map " + mapName + " was not done: " +
             (selection ? "the map selection offers no map '" + mapName + "'"
              : Loading::SceneToLoad().empty()
                  ? "the battle button opens no map selection"
                  : "the battle button takes the player straight into battle on '" + Loading::SceneToLoad() +
                        "'"));
        co_return;
    }
    // The first tap selects the card and the second one enters. If the page has the card selected
    // already, the first is left out. The reference is tested again between the taps because the
    // page may be rebuilt.
    if (chosen && chosen->UiItem()) {
        shownMap = CardMapName(*chosen);
        const MapSelection* page = engine::FindObjectOfType<MapSelection>();
        if (page && page->PreviousSelectedMap() != chosen.get())
            chosen->UiItem()->Click();
        co_yield nullptr;
        if (chosen && chosen->UiItem())
            chosen->UiItem()->Click();
        co_yield nullptr;
    }
    // A new platoon goes into battle once the server has made it.
    for (const double until = engine::Time::realtimeSinceStartupAsDouble() + (platoon ? PLATOON_LIMIT : 0);
         chosen && GUIPager::ActivePageName() != ConsumablesPage::PAGE_NAME &&
         Loading::SceneToLoad().empty() && GUIPager::ActivePageName() != RefillGasTank::PAGE_NAME &&
         engine::Time::realtimeSinceStartupAsDouble() < until;)
        co_yield nullptr;
    // Three things end the wait: the consumables page, a scene that begins to load, or the refill
    // window. The wait before this one is measured in seconds and lasts for new platoons only;
    // this one gives the others some frames.
    co_yield FramesUntil(PAGE_FRAMES, [&] {
        return !(chosen && GUIPager::ActivePageName() != ConsumablesPage::PAGE_NAME &&
                 Loading::SceneToLoad().empty() && GUIPager::ActivePageName() != RefillGasTank::PAGE_NAME);
    });
    if (ConsumablesPage* consumables = ConsumablesPage::Instance();
        consumables && GUIPager::ActivePageName() == ConsumablesPage::PAGE_NAME && SuperWeaponHint()) {
        // A failed purchase ends the road here, before the battle button of the page is pressed.
        co_yield FollowSuperWeaponTutorial(*consumables);
        if (StepFailed("The super-weapon tutorial's purchase"))
            co_return;
    }
    if (ConsumablesPage* consumables = ConsumablesPage::Instance();
        consumables && GUIPager::ActivePageName() == ConsumablesPage::PAGE_NAME) {
        Road.Log("The consumables page is the last stop before the battle; the battle inventory holds: " +
                 SlotsShown(consumables->inventoryPanel.get()) +
                 "; super weapon: " + SlotsShown(consumables->superWeaponsInventoryPanel.get()));
        if (engine::ui::Button* toBattle = ButtonOn(consumables->btnToBattle))
            toBattle->Click();
        co_yield nullptr;
    }
    // An advert holds the battle's load back, so the scene's name is judged only after it has
    // closed or its limit has passed.
    if (ThirdPartyAdsManager::IsShowing()) {
        Road.Log("An advert shows before the battle; the player waits for it to close.");
        for (const double until = engine::Time::realtimeSinceStartupAsDouble() + ADVERT_LIMIT;
             ThirdPartyAdsManager::IsShowing() && engine::Time::realtimeSinceStartupAsDouble() < until;)
            co_yield nullptr;
    }
    const std::string battle = Loading::SceneToLoad();
    // The scene to load is named after its map. Only a name that is a known map and stands in the
    // title's options counts as a battle; other scenes do not.
    const std::optional<MapId> battleMap = engine::EnumParse<MapId>(battle);
    if (battleMap && GameData::allMapsDic->contains(*battleMap)) {
        // The option asks for a purchase, and a tank that is full enough never opens the refill
        // window. That is reported instead of going into battle with the step left out.
        if (PlayerScript::Current().refuel && !refuelled_) {
            Fail("--refuel was not done: the tank holds the fuel the map needs");
            co_return;
        }
        Road.Log("The player goes into battle on '" + battle + "'.");
        co_yield InBattle();
        co_return;
    }
    if (!chosen) {
        Fail("The battle button takes the player nowhere");
        co_return;
    }
    if (const RefillGasTank* window = RefillGasTank::Instance();
        window && GUIPager::ActivePageName() == RefillGasTank::PAGE_NAME) {
        const std::optional<ProfileInfo::Price> price = GameDataOptions::FullFuelPrice();
        Road.Log(
            core::Format("The hangar opens the refill window: fuel {0} of {1}, the next can in {2}, the "
                         "full tank for {3}; gold {4}.",
                         FuelText(ProfileInfo::Fuel()), ProfileInfo::MaxFuel(), LabelText(window->timer),
                         price ? price->LocalizedValue() + " " + engine::EnumName(price->currency)
                               : std::string("nothing"),
                         ProfileInfo::Gold()));
        // After the tank was filled the whole way is walked once more from the battle button.
        // refuelled_ keeps this from happening twice.
        if (PlayerScript::Current().refuel && !refuelled_) {
            co_yield Refuel();
            if (StepFailed("--refuel"))
                co_return;
            co_yield GoToBattle(mapName);
            co_return;
        }
    }
    if (!mapName.empty()) {
        // With a map named by the options, a refusal is a failure. Without one, the same refusal
        // is logged below and the run ends normally.
        Fail("--map " + mapName + " was not done: the map takes the player nowhere: " + MapRefusal(*chosen));
        co_return;
    }
    // The map's own refusal (its level, the fuel) of the card the selection offers is the game's answer to
    // the player, not a failure of the road.
    Road.Log("The map '" + shownMap + "' takes the player nowhere: " + MapRefusal(*chosen));
    LogSummary();
    End("in the hangar");
}

engine::Routine HeadlessPlayer::Refuel() {
    whereabouts_ = "at the refill window";
    // Set before the purchase and not after it, so a failed one is not tried again either.
    refuelled_ = true;
    engine::Ref<RefillGasTank> window(RefillGasTank::Instance());
    engine::ui::Button* buy =
        window && window->btnBuy ? window->btnBuy->GetComponent<engine::ui::Button>() : nullptr;
    if (!buy) {
        refusal_ = "the refill window shows no buy button";
        co_return;
    }
    // Price, gold and fuel are read before the press, since the answer changes the last two and
    // they are needed for the log line.
    const std::optional<ProfileInfo::Price> price = GameDataOptions::FullFuelPrice();
    const int32_t cost = price ? price->value : 0;
    const int32_t goldBefore = ProfileInfo::Gold();
    const double fuelBefore = ProfileInfo::Fuel();
    buy->Click();
    co_yield nullptr;
    // The press comes first even without enough gold, because the page it leads to is part of the
    // message. With a price of 30 and 12 gold the step ends here.
    if (goldBefore < cost) {
        refusal_ = core::Format("the full tank costs {0} gold, the player has {1}; the page '{2}' opens",
                                cost, goldBefore, GUIPager::ActivePageName());
        co_return;
    }
    for (const double until = engine::Time::realtimeSinceStartupAsDouble() + SERVER_ANSWER_LIMIT;
         window && window->IsBusy() && engine::Time::realtimeSinceStartupAsDouble() < until;)
        co_yield nullptr;
    // The full tank is the proof. A window that is gone or no longer busy does not tell how the
    // server decided.
    if (!ProfileInfo::IsFullTank()) {
        refusal_ = "the server did not fill the tank";
        co_return;
    }
    Road.Log(core::Format("The player fills the tank for {0} gold: fuel {1} -> {2} of {3}, gold {4} -> {5}.",
                          cost, FuelText(fuelBefore), FuelText(ProfileInfo::Fuel()), ProfileInfo::MaxFuel(),
                          goldBefore, ProfileInfo::Gold()));
}

ScriptedControls& HeadlessPlayer::Controls() {
    return engine::Live<PlayerControls>().hands;
}

// Without the hangar's pages the player goes into battle straight from the hangar, on the map named or on
// the one the title's options offer first.
engine::Routine HeadlessPlayer::BattleFromHangar() {
    const std::string& named = PlayerScript::Current().map;
    // A name that is no known map gives an empty value, and the test below reports it. Without a
    // name the first entry of the options' list is taken.
    std::optional<MapId> map = named.empty() ? std::nullopt : engine::EnumParse<MapId>(named);
    if (named.empty() && !GameData::allMapsDic->empty())
        map = GameData::allMapsDic->begin()->first;
    if (!map || !GameData::allMapsDic->contains(*map)) {
        Fail(named.empty()
                 ? "The title's options offer no map to go into battle on"
                 : "--map " + named + " was not done: the title's options offer no map '" + named + "'");
        co_return;
    }
    Road.Log("The player goes into battle on '" + std::string(engine::EnumName(*map)) + "'.");
    // A random battle, as the hangar's battle button takes the player to: the room comes from the matchmaker.
    GameManager::BattleEntering(static_cast<int32_t>(*map), [](engine::di::Container& container) {
        // This binding decides where the room comes from, and it has to be made in the battle's
        // container before the battle starts to use it.
        container.BindSingle<Matchmaking::IMatchMaker, Matchmaking::MatchMaker>();
    });
    // The battle's scene loads after the advert before it, if one shows; until then the player is still in
    // the hangar, which is no return from the battle.
    for (const double until = engine::Time::realtimeSinceStartupAsDouble() + BATTLE_SPAWN_LIMIT;
         ActiveSceneName() == GameData::HangarSceneName() &&
         engine::Time::realtimeSinceStartupAsDouble() < until;)
        co_yield nullptr;
    // Still in the hangar after the wait means that the battle never loaded. InBattle must not
    // start then, because it would take the hangar for a return from the battle.
    if (ActiveSceneName() == GameData::HangarSceneName()) {
        Fail("The battle on '" + std::string(engine::EnumName(*map)) +
             "' did not load from the hangar in time");
        co_return;
    }
    co_yield InBattle();
}

// Waits for the own ship in the battle, stays the seconds asked for and leaves through the battle's exit,
// which waits for the server to take the battle's end before the hangar loads.
engine::Routine HeadlessPlayer::InBattle() {
    whereabouts_ = "loading the battle";
    // LeaveBattleNow answers by this flag, and Update uses it to tell a battle this road is in
    // from one the tutorials have started.
    inBattle_ = true;
    // The training battle is played through its lessons to its own end, however long they take.
    training_ = ProfileInfo::IsBattleTutorial();
    // Made once and used for all battles of the run. That it exists also tells AtFirstPage that
    // the player is back from a battle.
    if (!counts_)
        counts_ = gameObject()->AddComponent<BattleCounts>();
    counts_->BattleBegins();
    // Makes a function that turns true after the given real seconds, counted from this call. Each
    // stage below makes its own when it begins.
    const auto deadline = [](double seconds) {
        return [end = engine::Time::realtimeSinceStartupAsDouble() + seconds] {
            return engine::Time::realtimeSinceStartupAsDouble() >= end;
        };
    };
    // A hangar without pages is there once its scene is.
    const bool battleOnly = PlayerScript::Current().battleOnly;
    const auto inHangar = [battleOnly] {
        const HangarController* hangar = HangarController::Instance();
        return (battleOnly || (hangar && hangar->IsInitialized())) &&
               ActiveSceneName() == GameData::HangarSceneName();
    };
    const auto spawnOver = deadline(BATTLE_SPAWN_LIMIT);
    // The wait ends with the ship, with a return to the hangar or with the limit. The ship is
    // looked up again afterwards, and the hangar test then tells the two failures apart.
    co_yield engine::WaitUntil([&] { return BattleController::MyVehicle() || inHangar() || spawnOver(); });
    const VehicleController* ship = BattleController::MyVehicle();
    if (!ship) {
        std::string why = inHangar()
                              ? "The battle sent the player back to the hangar before the player's " +
                                    OwnVehicle() + " appeared"
                              : "The player's " + OwnVehicle() + " did not appear in the battle in time";
        if (PlayerScript::Current().answerHelpCall) {
            // Both texts begin with a capital "The"; it is made small because the sentence now
            // continues after a colon.
            why[0] = 't';
            why = "--answer-help-call was not done: " + why;
        }
        Fail(why + BattleServerFailure());
        co_return;
    }
    whereabouts_ = "in battle";
    // Noted while the battle's scene is still active, for the counting after the return.
    const std::string map = ActiveSceneName();
    Road.Log("The player's " + OwnVehicle() + " " + ship->gameObject()->name() + " is in the battle on '" +
             map + "'.");
    if (!PlayerScript::Current().createPlatoon.empty() || PlayerScript::Current().joinPlatoon)
        LogPlatoonBattle(*ship);
    if (PlayerScript::Current().answerHelpCall && !helpCallAnswered_ && !CheckAnsweredRoom()) {
        // The false result has left its reason in refusal_, so this call always reports and the
        // return follows.
        StepFailed("--answer-help-call");
        co_return;
    }
    const engine::Ref<engine::Script> pilot = AddPilot(*gameObject());
    // There is no call for help in the training battle, and one is enough for the run. It comes
    // before the stay is measured, so it does not use up the seconds asked for.
    if (PlayerScript::Current().helpCall && !training_ && !helpCallSent_) {
        co_yield CallForHelp();
        if (StepFailed("--help-call"))
            co_return;
    }
    const auto battleOver = deadline(PlayerScript::Current().battleSeconds);
    // A training battle runs to its own end, unless the options give the seconds themselves. Other
    // battles are left when the time is over.
    const bool cutShort = !training_ || PlayerScript::Current().battleSecondsAsked;
    const auto stayOver = [&] { return cutShort && battleOver(); };
    // The lesson and the sinkings seen last, and since when.
    std::pair<int, int32_t> progress{-1, 0};
    double progressAt = engine::Time::timeAsDouble();
    // Also keeps the record: each look compares lesson and sinkings with the last ones and starts
    // the patience anew when one has changed. With the last change at second 100 of the battle's
    // clock it turns true at second 280.
    const auto lessonStuck = [&] {
        const BattleTutorial* tutorial = BattleTutorial::Instance();
        if (!training_ || !tutorial)
            return false;
        const std::pair<int, int32_t> now{static_cast<int>(tutorial->CurrentBattleLesson()),
                                          tutorial->BotKills()};
        if (now != progress) {
            progress = now;
            progressAt = engine::Time::timeAsDouble();
        }
        return engine::Time::timeAsDouble() - progressAt >= LESSON_PATIENCE;
    };
    // Five things end the stay: a request to leave, the time asked for, the battle's own end, a
    // return to the hangar and a lesson that does not move on. The branches below work out again
    // which one it was.
    co_yield engine::WaitUntil([&] {
        return leaveNow_ || stayOver() || BattleController::IsBattleFinished() || inHangar() || lessonStuck();
    });
    bool skipped = false;
    if (!BattleController::IsBattleFinished() && !inHangar() && lessonStuck()) {
        const BattleTutorial* tutorial = BattleTutorial::Instance();
        const SkipLessonButton* skip = tutorial ? tutorial->SkipButton() : nullptr;
        engine::ui::Button* button = skip ? skip->BtnSkipLesson() : nullptr;
        // The tutorial exists here, because lessonStuck is true only with one. The line says which
        // of the two ways out is taken.
        engine::Debug::Log(core::Format("The lesson {0} has not moved on for {1:F0} s; the player {2}.",
                                        engine::EnumName(tutorial->CurrentBattleLesson()), LESSON_PATIENCE,
                                        button && button->gameObject()->activeInHierarchy()
                                            ? "skips the training"
                                            : "leaves the battle"));
        if (button && button->gameObject()->activeInHierarchy()) {
            button->Click();
            const auto skipOver = deadline(END_TABLE_LIMIT);
            co_yield engine::WaitUntil([&] { return BattleController::IsBattleFinished() || skipOver(); });
        }
        // The skip counts only if the battle has really ended by it. If the button was missing or
        // did not help, the player leaves through the battle's exit like one whose time is up.
        skipped = BattleController::IsBattleFinished();
        if (!skipped)
            leaveNow_ = true;
    }
    if (skipped) {
        whereabouts_ = "leaving the training battle";
        co_yield ReadEndTable();
    } else if (training_ && !leaveNow_ && !stayOver()) {
        // The lessons have to be complete, and the player must still be in the battle: a player
        // already back in the hangar was sent there before the end.
        if (!BattleTutorial::IsCompleted() || inHangar()) {
            Fail("The training battle ended before its lessons were done" + BattleServerFailure());
            co_return;
        }
        Road.Log("The training battle ends with its lessons done; the player goes back to the hangar.");
        whereabouts_ = "leaving the training battle";
        co_yield ReadEndTable();
    } else if (!leaveNow_ && !stayOver()) {
        // The battle ended first: by its clock the road still goes on to the hangar; anything else sent the
        // player away.
        if (!BattleController::BattleAccomplished()) {
            // The battle was neither left nor played to its end, so something else has ended it.
            // What the server reported is added to the message.
            Fail("The battle sent the player back to the hangar before the player left it" +
                 BattleServerFailure());
            co_return;
        }
        Road.Log("The battle's time is up; the player goes back to the hangar.");
        whereabouts_ = "leaving the battle";
        co_yield ReadEndTable();
    } else {
        if (const BattleController* controller = BattleController::Instance())
            Road.Log(std::isfinite(BattleController::BattleDuration())
                         ? "The battle's clock shows " + std::to_string(controller->TimeRemaining()) +
                               " seconds left."
                         : std::string("The battle has no time limit."));
        Road.Log("The player leaves the battle for the hangar.");
        whereabouts_ = "leaving the battle";
        // The player's own way out, also for a request to leave and for a lesson given up.
        BattleController::ExitToHangar(true);
    }
    // The pilot sits on this object, which outlives the battle, so it has to be removed here; it
    // would otherwise go on steering in the hangar.
    engine::Object::Destroy(pilot.get());
    const auto returnOver = deadline(BATTLE_RETURN_LIMIT);
    co_yield engine::WaitUntil([&] { return inHangar() || returnOver(); });
    if (!inHangar()) {
        Fail("The player did not get back to the hangar in time");
        co_return;
    }
    Road.Log("The player is back in the hangar '" + ActiveSceneName() + "'.");
    if (BattleCounts* counts = counts_.get()) {
        const Http::BattleServer* server = Http::Manager::BattleServer();
        // The server's result is handed to the counter only if there was a battle with a number
        // and the server took it. In the other cases the counter gets null and has only its own
        // figures.
        const bool reported = server && server->battleId >= 1 && server->ServerFailure().empty();
        counts->BattleEnded(map, training_, reported ? &server->result : nullptr);
    }
    if (!battleOnly)
        co_yield ReadAfterBattle();
    // The time is up, so no further hangar steps follow. The undone ones are listed there.
    if (leaveNow_) {
        EndAtTimeLimit();
        co_return;
    }
    // Without the server's verdict the battle counts for nothing: the road was not done.
    if (const std::string failure = BattleServerFailure(); !failure.empty()) {
        // The hangar's first page is still seen through before the failure is reported, so that
        // its notices get into the log.
        if (!battleOnly)
            co_yield AtFirstPage();
        Fail("The battle's result was not taken" + failure);
        co_return;
    }
    // After the training battle the road goes on in the hangar as for any player.
    if (std::exchange(trainingFirst_, false)) {
        // Clearing both flags gives control back to Update, which finds the hangar and starts
        // HangarRoad with the steps that were asked for. std::exchange has cleared trainingFirst_,
        // so this happens once.
        inBattle_ = false;
        shopping_ = false;
        co_return;
    }
    if (!battleOnly)
        co_yield AtFirstPage();
    // These two options need a battle that offers them. They are judged at the very end, because a
    // missing chance in one battle is no failure while another may follow.
    if (PlayerScript::Current().helpCall && !helpCallSent_) {
        Fail("--help-call was not done: the road had no battle after the training");
        co_return;
    }
    if (PlayerScript::Current().watchVideo && !videoWatched_) {
        Fail("--watch-video was not done: no after-battle screen offered a rewarded video");
        co_return;
    }
    LogSummary();
    End("back in the hangar");
}

engine::Routine HeadlessPlayer::CallForHelp() {
    // The agent offers its button, or leaves the screen, once the own ship is in.
    for (int frame = 0; frame < PAGE_FRAMES; ++frame)
        co_yield nullptr;
    engine::Ref<HelpCallBattleAgent> agent = engine::FindObjectOfType<HelpCallBattleAgent>();
    engine::ui::Button* help = agent ? agent->helpCallButton.get() : nullptr;
    if (!help) {
        // No button at all means that the battle does not offer help calls; a hidden one, tested
        // next, means that the player cannot pay for the prolongation. The two get different
        // reasons.
        refusal_ = "the battle screen offers no help button (help calls off, or the " + OwnVehicle() +
                   " earns double experience)";
        co_return;
    }
    if (!help->gameObject()->activeInHierarchy()) {
        refusal_ = core::Format(
            "the help button is hidden: the prolongation costs {0} gold, the player has {1}",
            BattleController::Instance() ? BattleController::Instance()->CurrentProlongPrice() : 0,
            ProfileInfo::Gold());
        co_return;
    }
    help->Click();
    co_yield nullptr;
    const TopPanelValues* panel = TopPanelValues::Instance();
    engine::GameObject* offer = panel ? panel->BtnProlongGame() : nullptr;
    // The argument includes inactive children in the search, so the button is found whatever its
    // state; the test that follows asks whether the offer is visible.
    engine::ui::Button* prolong = offer ? offer->GetComponentInChildren<engine::ui::Button>(true) : nullptr;
    if (!prolong || !offer->activeInHierarchy()) {
        refusal_ = "the help button opens no prolong offer";
        co_return;
    }
    Road.Log(
        core::Format("The player taps the help button: the prolong offer shows for {0} gold.",
                     BattleController::Instance() ? BattleController::Instance()->CurrentProlongPrice() : 0));
    // The offer takes touches only a moment after it opened.
    co_yield engine::WaitForSecondsRealtime(0.4F);
    // The price is read before the press, since taking the offer may change the current one.
    const int price = BattleController::Instance() ? BattleController::Instance()->CurrentProlongPrice() : 0;
    prolong->Click();
    co_yield nullptr;
    const HV::HelpCall::HelpCallPtr call = agent ? agent->OwnCall() : nullptr;
    // Three signs are needed: the agent is still there, it says that the call was sent, and it has
    // the call to read the room and map from.
    if (!agent || !agent->HelpCallSent() || !call) {
        refusal_ = "taking the prolong offer sent no help call";
        co_return;
    }
    helpCallSent_ = true;
    Road.Log(
        core::Format("The player takes the prolong offer for {0} gold: the help call for room {1} on map {2} "
                     "is sent, for {3:F0} s.",
                     price, call->RoomName, engine::EnumName(static_cast<MapId>(call->MapId)),
                     call->ExpirationTime - GameData::CorrectedCurrentTimeStamp()));
}

engine::Routine HeadlessPlayer::ReadEndTable() {
    const auto tableOver = [end = engine::Time::realtimeSinceStartupAsDouble() + END_TABLE_LIMIT] {
        return engine::Time::realtimeSinceStartupAsDouble() >= end;
    };
    // The table also shows during the battle; only in its end state does it hold the result.
    const auto endTable = [] {
        return StatTable::OnScreen() && StatTable::GetState() == StatTable::TableState::BattleEnd;
    };
    // The animal title's training battle ends on its tutorial's panel instead, whose button leads back.
    const auto endPanelButton = []() -> engine::ui::Button* {
        const auto* tutorial = dynamic_cast<const BattleTutorialBQ*>(BattleTutorial::Instance());
        engine::GameObject* panel = tutorial ? tutorial->End() : nullptr;
        return panel && panel->activeInHierarchy() ? panel->GetComponentInChildren<engine::ui::Button>()
                                                   : nullptr;
    };
    // Without a table there is nothing to wait for, so a missing instance ends the wait at once.
    co_yield engine::WaitUntil(
        [&] { return endTable() || endPanelButton() || StatTable::Instance() == nullptr || tableOver(); });
    if (endPanelButton()) {
        Road.Log("The training battle's end panel shows; the player presses its way back to the hangar.");
        co_yield nullptr;
        // Looked up once more after the frame, because the panel may have closed in the meantime.
        if (engine::ui::Button* button = endPanelButton())
            button->Click();
        co_return;
    }
    StatTable* table = StatTable::Instance();
    if (!table || !endTable())
        co_return;
    std::string rows;
    // Hidden rows are spare ones and are left out. A row with rank 1, a name and a score of 250
    // reads "1. Name 250".
    const auto readRow = [&rows](const StatTableRow* row) {
        if (row && row->gameObject()->activeSelf() && row->lblRank && row->lblScore)
            rows += (rows.empty() ? "" : "; ") + row->lblRank->text() + ". " + row->PlayerName() + " " +
                    row->lblScore->text();
    };
    // The player's own row comes first, then the friends' column and the enemies'.
    readRow(table->MainRow());
    for (const auto* column : {&table->FriendRows(), &table->EnemyRows()})
        for (const engine::Ref<StatTableRow>& row : *column)
            readRow(row.get());
    Road.Log(core::Format("The score table shows the result: the player's place {0} ({1}).",
                          StatTable::MyVehicleRank(), rows));
    // A person reads the table before pressing its way back.
    co_yield nullptr;
    // Fetched again after the pause, since the table may be gone once the battle's scene begins to
    // close.
    table = StatTable::Instance();
    if (!table)
        co_return;
    if (table->btnEnd)
        table->btnEnd->Click();
    else
        table->OnEndClick();
}

// The run's time is up once the player is back from its battle: the hangar steps asked for that the battle
// came before are not done.
void HeadlessPlayer::EndAtTimeLimit() {
    const PlayerScript& script = PlayerScript::Current();
    std::string undone;
    const auto add = [&undone](const std::string& step) { undone += (undone.empty() ? "" : ", ") + step; };
    // Still set means that the time ran out in the first training battle and HangarRoad never ran,
    // so each step asked for in the hangar is undone. Otherwise the road has been through them
    // before this battle.
    if (trainingFirst_) {
        if (script.buyVehicle)
            add("--buy " + std::to_string(*script.buyVehicle));
        if (script.upgradeModule)
            add("--upgrade " + std::string(engine::EnumName(*script.upgradeModule)));
        if (script.deliverFree)
            add("--deliver-free");
        if (script.decoration)
            add("--decoration " + std::to_string(*script.decoration));
        if (!script.bankProduct.empty())
            add("--bank " + script.bankProduct);
        if (script.camouflage)
            add("--camouflage " + std::to_string(*script.camouflage));
        if (script.decal)
            add("--decal " + std::to_string(*script.decal));
        if (script.showKits)
            add("--kits");
        if (script.followUs)
            add("--follow-us");
        if (!script.social.empty())
            add("--social " + script.social);
        if (script.consumableKit)
            add("--kit " + std::to_string(*script.consumableKit));
        if (!script.consumables.empty())
            add("--consumables " + IdList(script.consumables));
        if (script.spinWheel)
            add("--spin");
        if (!script.specialOffer.empty())
            add("--special-offer " + script.specialOffer);
        if (script.chat)
            add("--chat");
        if (script.feedback)
            add("--feedback");
        if (script.clanRequest)
            add(std::string("--clan-request ") + (*script.clanRequest ? "yes" : "no"));
        if (script.friendRequest)
            add(std::string("--friend-request ") + (*script.friendRequest ? "yes" : "no"));
        if (script.remapKey)
            add("--remap-key " + script.remapKey->action + "=" + engine::EnumName(script.remapKey->key));
        if (script.graphicsLevel)
            add("--graphics " + std::string(GRAPHICS_NAMES[static_cast<size_t>(*script.graphicsLevel)]));
        if (!script.editHudControl.empty())
            add("--edit-hud " + script.editHudControl);
        if (!script.map.empty())
            add("--map " + script.map);
        if (script.refuel && !refuelled_)
            add("--refuel");
    }
    // The friends' steps wait for the hangar after a battle.
    if (!friendsDone_) {
        // These steps have a flag of their own because they belong to the hangar after a battle,
        // not to the first visit.
        for (const auto& [option, nick] : {std::pair{"--add-friend ", script.addFriend},
                                           {"--accept-friend ", script.acceptFriend},
                                           {"--decline-friend ", script.declineFriend}})
            if (!nick.empty())
                add(option + nick);
        if (script.readFriends)
            add("--friends");
    }
    // Steps that depend on a battle are judged by the flags they set when they were done,
    // whichever battle that was.
    if (script.helpCall && !helpCallSent_)
        add("--help-call");
    if (script.watchVideo && !videoWatched_)
        add(std::string("--watch-video ") + (*script.watchVideo ? "end" : "skip"));
    if (script.answerHelpCall && !helpCallAnswered_)
        add("--answer-help-call");
    if (!undone.empty()) {
        // One message lists the undone steps together, and the run ends with the code for failure.
        // With nothing left undone it ends as a normal return.
        Fail("The run's time was up before the steps asked for: " + undone);
        return;
    }
    LogSummary();
    End("back in the hangar");
}

bool HeadlessPlayer::LeaveBattleNow() {
    // The request is noted only while a battle is on, and InBattle's wait picks it up. The result
    // tells the caller whether the road will end by itself; false means that there is no battle to
    // leave.
    leaveNow_ = inBattle_;
    return inBattle_;
}

bool HeadlessPlayer::StepFailed(const std::string& option) {
    // An empty reason means success; that is why the steps clear refusal_ at their start. Callers
    // have to return when this gives true, since quitting does not stop the coroutine they are in.
    if (refusal_.empty())
        return false;
    Fail(option + " was not done: " + refusal_);
    // Cleared after it was reported, so that it cannot be taken for the failure of another step.
    refusal_.clear();
    return true;
}

void HeadlessPlayer::Fail(const std::string& reason) {
    inBattle_ = false;
    // Some reasons quote a message that already ends with a full stop, so one is added only where
    // it is missing.
    engine::Debug::LogError(reason.ends_with('.') ? reason : reason + ".");
    LogSummary();
    engine::Application::Quit(1);
}

void HeadlessPlayer::AnswerEula(EULAInfoPage& page) {
    // Noted before the buttons are pressed, so that the next Update does not answer the same page
    // again.
    answeredPage_ = &page;
    if (!PlayerScript::Current().acceptEula) {
        Road.Log("The player declines the licence agreement.");
        if (engine::ui::Button* decline = page.btnDecline.get())
            decline->Click();
        // Declining is a choice the options allow, so the run ends with the code for success.
        End("declined the licence agreement");
        return;
    }
    Road.Log("The player accepts the licence agreement.");
    whereabouts_ = "accepting the licence agreement";
    // The box is ticked before the button is pressed, in the order the page asks of a person.
    if (engine::ui::ToggleButton* agree = page.iAgreeCheckBox.get())
        agree->SetIsOn(true);
    if (ActivatedUpDownButton* accept = page.btnAccept.get())
        accept->GetComponent<engine::ui::Button>()->Click();
}

// The road ends where the person is done: the hangar reached, or the client left by choice.
void HeadlessPlayer::End(const char* whereabouts) {
    // Stops Update from starting another road before the application has really quit.
    completed_ = true;
    inBattle_ = false;
    whereabouts_ = whereabouts;
    engine::Application::Quit(0);
}

void HeadlessPlayer::LogSummary() const {
    // Offers of the bank and VIP offers are counted together: 6 and 2 are reported as 8. The
    // battle figures at the end of the line are added only if there was a battle.
    const std::size_t offers = GameData::bankOffers->size() + GameData::vipOffers->size();
    Road.Log("Summary: server time " + TimeText(GameData::ServerTime()) + ", player " +
             std::to_string(ProfileInfo::profileId) + ", " + OwnVehicle() + "s " +
             std::to_string(GameData::vehicleInfos->size()) + ", modules " +
             std::to_string(GameData::moduleInfos.live().size()) + ", maps " +
             std::to_string(GameData::allMapsDic->size()) + ", offers " + std::to_string(offers) +
             ", level " + std::to_string(ProfileInfo::Level()) + ", silver " +
             std::to_string(ProfileInfo::Silver()) + ", gold " + std::to_string(ProfileInfo::Gold()) +
             (counts_ ? counts_->Text() : std::string()));
}

}  // namespace deepreign
