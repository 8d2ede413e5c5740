#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "engine/loop/fwd.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/battle/base/VehicleControls.h"
#include "game/data/ModuleType.h"

class ChatController;
class ChatItemRequest;
class ChatPage;
class EULAInfoPage;
class HangarController;
class KeyRemapItem;
class HangarModuleWindow;
class ModuleShopItemCell;
namespace engine::ui {
class Button;
}

class ConsumablesPage;
class MapSelectorBase;
class VehicleController;
namespace HV::Models {
enum class ChatRoom : int32_t;
}

namespace deepreign {

class BattleCounts;

// The person at the device, headless: goes the main road of the client as far as it is built (the server
// region, the options, the licence agreement, the loading scene's start-up, the hangar), answers what a
// person would on the way, logs what a player would see at the road's end and ends the application, with
// exit code 0 only when the road is done or the person chose to leave it.
class HeadlessPlayer : public engine::Script {
public:
    bool RoadCompleted() const { return completed_; }
    // Where on the road the player is, as a person would say it ("waiting for the server's options").
    const char* Whereabouts() const { return whereabouts_; }
    // The run's time is up: a player in battle, on the way into it or out of it, leaves through the
    // battle's exit as soon as the own ship is there, and the road ends back in the hangar, with nothing
    // started after it (no other battle, no purchase). False anywhere else.
    bool LeaveBattleNow();
    // The current client's player's hands on the battle controls.
    static ScriptedControls& Controls();

    void Start() override;
    void Update() override;

private:
    engine::Routine AnswerRegionWindow();
    // The bank's pack of that product bought through the device's store, from its tab of the bank.
    engine::Routine BuyBankPack(std::string productId);
    // A kit's pack bought on the kit's page, opened from its cell in the bank's Kits tab.
    engine::Routine BuyKitOnItsPage(std::string productId, std::string localizedPrice);
    // The ship bought in the vehicle shop and installed.
    engine::Routine BuyVehicle(int32_t id);
    // The next level of the installed ship's module bought in the module shop, its delivery hastened for
    // gold when the player answers yes; another module on its way arrives first, hastened on the same yes.
    engine::Routine UpgradeModule(ModuleType type);
    // The kit rented for the installed ship in the camouflage shop (else the decal shop), opened from its
    // panel in the main menu, and installed; a kit rented already is only installed.
    // From the main menu, or in the kit's shop already; `leave` goes back to the main menu after.
    engine::Routine RentBodykit(bool camouflage, int32_t id, bool leave = true);
    // The permanent decoration bought in its workshop, opened from the decorations page, and installed.
    engine::Routine BuyDecoration(int32_t id);
    // The bank opened on its Kits tab, what it lists read, and the first kit's details page opened and read.
    engine::Routine ShowKits();
    // Taps the main menu's chat button and waits for the window to show a page: `window`, left null with the
    // refusal when the chat does not open.
    engine::Routine OpenChat(engine::Ref<ChatController>& window);
    engine::Routine ChatInCountryRoom(std::string text);
    engine::Routine WriteToSupport(std::string text);
    // A chat room whose page lists requests with two answer buttons: the page's name, what its requests are,
    // the two buttons' names and confirmations (yes first), its request items and how many it lists.
    struct ChatRequestRoad {
        HV::Models::ChatRoom room;
        const char* page;
        const char* what;
        std::array<const char*, 2> answers;
        std::array<const char*, 2> confirmations;
        std::function<ChatItemRequest*(const engine::GameObject&)> request;
        std::function<size_t(const ChatPage&)> count;
    };
    // In the room's tab, the first request answered yes or no with its button, and the answer the page
    // shows read.
    engine::Routine AnswerChatRequest(ChatRequestRoad road, bool yes);
    // The first request to join the player's clan, on the chat's clan page, approved or rejected.
    engine::Routine AnswerClanRequest(bool approve);
    // The first friend request on the chat's friends page, accepted or declined.
    engine::Routine AnswerFriendRequest(bool accept);
    engine::Routine FollowUs();
    engine::Routine LinkSocialAccount();
    engine::Routine JoinGameGroup();
    // The consumable kit bought on its page for the silver or gold of its price.
    engine::Routine BuyConsumableKit(int32_t id);
    // One package of each consumable bought on the consumables page, opened from the main menu, and each put
    // in a slot of the battle inventory (an unasked one taken out when the slots are full); OK saves them.
    engine::Routine BuyConsumables(std::vector<int32_t> ids);
    // The info page of the consumable `first` (or of the page's first cell when it is a super weapon) and of
    // the first super weapon.
    engine::Routine LookAtInfoPages(ConsumablesPage& page, int32_t first);
    // Back to the main menu from the pages a step opened.
    engine::Routine BackToMainMenu();
    // Follows the hangar tutorial's steps of the current tutorial: looks at the go-to-battle step's arrow;
    // follows the module-upgrade steps into the module shop, buys a cannon upgrade when it can pay and goes
    // back once it has arrived.
    engine::Routine FollowHangarTutorial();
    engine::Routine FollowCamouflageTutorial();
    // The animal title's module and booster chains: through its workshop window's tabs to the installed
    // vehicle's buy button, or to a booster's rent button, then back to the main menu.
    engine::Routine FollowAnimalModuleTutorial();
    engine::Routine FollowBoosterTutorial();
    engine::Routine OpenAnimalWorkshop(int tab);
    engine::Routine AnimalWayBack();
    engine::Routine FollowSuperWeaponTutorial(ConsumablesPage& page);
    engine::Routine LookAtStep();
    // Pays for the delivery the module window shows, only when it is that module's.
    engine::Routine HastenDelivery(engine::Ref<HangarModuleWindow> window,
                                   engine::Ref<ModuleShopItemCell> cell, ModuleType type);
    engine::Routine DeliverForVideo(engine::Ref<HangarModuleWindow> window, engine::Ref<ModuleShopItemCell> cell,
                                    ModuleType type);
    // Opens the control settings page from the hangar's settings, gives the action the key on its key
    // list and stores the key map with the list's save button.
    engine::Routine RemapKey(std::string action, engine::KeyCode key);
    engine::Routine PickGraphics(int32_t level);
    // Taps the row's general key button and presses the key while the row waits for one.
    engine::Routine PressKeyOnRow(KeyRemapItem& row, engine::KeyCode key);
    // Logs the ship the podium shows.
    engine::Routine LookAtPodium();
    // Waits for the page the hangar's start opens; answers the nickname page with a name of its own.
    engine::Routine AtFirstPage();
    // Reads the battle's result, statistics and income on the page after a battle and goes on from it.
    engine::Routine ReadAfterBattle();
    // Presses the after-battle screen's double-reward button, watches the video to its end or closes it as
    // --watch-video asks, and reads what the server pays.
    engine::Routine WatchAfterBattleVideo();
    engine::Routine AnswerRatePrompt();
    void LogMainMenu() const;
    void LogHangarPanels() const;
    // The hangar's steps the player was asked for, in order, then the road's end.
    engine::Routine HangarRoad();
    // One step of the hangar's road; a hangar that the step left loading again takes the player to its main
    // menu, from which the road goes on.
    engine::Routine HangarStep(engine::Routine step);
    // The battle button, the map card of that name and the way into battle.
    engine::Routine GoToBattle(std::string mapName);
    // On the map selection in team mode: the create-platoon card and the platoon-creation card of the map, or
    // the first platoon card to come; the card chosen is `platoonCard_`, none with the refusal.
    engine::Routine ChoosePlatoonCard();
    void LogPlatoonBattle(const VehicleController& ship) const;
    // On the map selection: waits for a map card that offers another player's call for help, following a
    // mode button's help-call sticker; the card chosen is `helpCallCard_`, none with the refusal.
    engine::Routine ChooseHelpCallCard();
    // The answered call's room is the battle's: logged with the players met there; false with the refusal.
    bool CheckAnsweredRoom();
    // Fills the tank for gold in the refill window; the refusal says why it did not.
    engine::Routine Refuel();
    // Straight from a hangar without pages into battle on the map asked for, or on the title's first.
    engine::Routine BattleFromHangar();
    // The battle the entry loads, until the player is back in the hangar.
    engine::Routine InBattle();
    // Taps the battle screen's help button and takes the prolong offer, which sends the help call.
    engine::Routine CallForHelp();
    // The score table at the battle's end: the player's place logged and the way back pressed.
    engine::Routine ReadEndTable();
    // Presses the button and waits for the server's answer to what it asked; false when nothing was asked.
    engine::Routine PressAndAwait(engine::ui::Button* button, bool& asked);
    void AnswerEula(EULAInfoPage& page);
    void End(const char* whereabouts);
    // The road's end once the run's time is up and the player is back from its battle.
    void EndAtTimeLimit();
    // The road cannot go on: the reason logged as an error, the summary, and a failing exit.
    void Fail(const std::string& reason);
    // The step asked for by `option` ("--buy 2") did not happen: the road fails with its refusal.
    bool StepFailed(const std::string& option);
    void LogSummary() const;

    bool completed_ = false;
    bool shopping_ = false;
    bool inBattle_ = false;
    bool leaveNow_ = false;
    // The battle the tutorials took the player into before the hangar.
    bool trainingFirst_ = false;
    // The battle now is the training battle: it runs to its own end unless a time was asked for.
    bool training_ = false;
    engine::Ref<EULAInfoPage> answeredPage_;
    engine::Ref<BattleCounts> counts_;
    // The friends' steps are taken once, back from the first battle.
    bool friendsDone_ = false;
    bool helpCallSent_ = false;
    bool videoWatched_ = false;
    bool freeDelivery_ = false;
    // The hangar the road's steps are taken in.
    engine::Ref<HangarController> hangar_;
    const char* whereabouts_ = "starting the client";
    bool refuelled_ = false;
    engine::Ref<MapSelectorBase> platoonCard_;
    engine::Ref<MapSelectorBase> helpCallCard_;
    // The room and the caller of the call the player answers; whether the battle took it there.
    std::string answeredRoom_;
    std::string answeredCaller_;
    bool helpCallAnswered_ = false;
    // Why the step the player is taking did not happen, as the hangar shows it; empty while it goes well.
    std::string refusal_;
};

}  // namespace deepreign
