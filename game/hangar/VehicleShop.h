#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "game/core/bus/EventInfo.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/ActionBoxType.h"
#include "game/hangar/ShopBase.h"
#include "game/hangar/ShopItemCell.h"

class ActivatedUpDownButton;
class StateActiveChangeNotifier;
class HangarVehicle;
class VehicleInfo;
class VehicleUpgrades;
class WaitingIndicatorBase;
namespace Http {
class Response;
}

// One vehicle of the shop strip: its name, picture, type and group marks, level lock, VIP and
// double-experience marks, sale sticker and the spinner shown while a request for it runs.
class VehicleShopItemCell : public ShopItemCell {
public:
    engine::Ref<engine::GameObject> saleSticker;
    engine::Ref<engine::GameObject> sprDoubleExp;
    engine::Ref<ActivatedUpDownButton> lockScript;
    engine::Ref<engine::ui::Sprite> sprImage;
    engine::Ref<engine::ui::Sprite> sprLockedImage;
    engine::Ref<engine::GameObject> icoVipObject;
    engine::Ref<engine::ui::Label> lblLockedUntilLevel;
    std::vector<engine::Ref<engine::ui::Label>> descriptionLabels;
    engine::Ref<ActivatedUpDownButton> comingSoonActivationScript;
    std::vector<engine::Ref<engine::GameObject>> objectsForTankGroups;
    std::vector<engine::Ref<engine::ui::Sprite>> vehicleTypeSprites;
    bool useColoringForVehicleTypeIcons = false;
    std::vector<engine::Color> colorsForGroups;
    engine::Ref<WaitingIndicatorBase> waitingIndicator;

    // Null without an entry.
    const VehicleInfo* Info() const { return info; }
    std::string ButtonNamePrefix() const override { return "btnVehicle"; }
    void Init(const std::vector<std::any>& parameters) override;
    void UpdateElements() override;
    void RotateWaitingIndicator(bool on);
    void Fields(engine::FieldVisitor& f) override;

private:
    const VehicleInfo* info = nullptr;
};

// The hangar page of all vehicles the player may see: its selection is the vehicle on the podium (outside
// the page always the installed one), and its action box buys and installs vehicles through the server.
class VehicleShop : public ShopBase<VehicleShop, VehicleShopItemCell> {
public:
    using ButtonAction = ActionBoxModule::ButtonAction;
    // Vehicle group -> the listed vehicles of the group, in list order; groups in order of appearance.
    using Groups = std::vector<std::pair<int32_t, std::vector<const VehicleInfo*>>>;
    static constexpr const char* PAGE_NAME = "VehicleShopWindow";

    struct State {
        Groups vehiclesByGroups;
    };

    static constexpr auto vehiclesByGroups = engine::LiveField{&State::vehiclesByGroups};

    // 0 without a shop or a selection.
    static int32_t VehicleInViewId();
    static const VehicleInfo* VehicleInViewInfo();
    // Null when the vehicle in view is not owned.
    static VehicleUpgrades* VehicleInViewUpgrades();
    // Null without a podium object for the vehicle in view.
    static HangarVehicle* HangarVehicleInView();
    // The box the shop offers for the vehicle, first match of coming soon, locked by level (VIP-only
    // vehicles never are), installed, owned, the title's free vehicle, on sale, else for sale.
    static ActionBoxType ActionBoxTypeFor(const VehicleInfo& vehicle);

    std::string GuiPageName() const override { return PAGE_NAME; }
    void FillPanel() override;
    void OnItemSelected(engine::ui::ToggleButtonGroup* group) override;
    void OnOpen() override;
    void OnClose() override;
    void SetupActionBox() override;
    void SendFilledEvent() override;
    virtual void SetupActionBox(ActionBoxType type, const VehicleInfo* vehicle);
    virtual void OnActionBoxButtonClicked(EventInfo_U& info);
    virtual void OnBuyClick(ButtonAction lockAction, ButtonAction unlockAction);
    void OnInstallClick(ButtonAction lockAction, ButtonAction unlockAction);
    void OnRecieveFreeVehicleClick();

    void Awake() override;
    void OnDestroy() override;

protected:
    // Whether the fill lists the vehicle: a hidden one only when owned.
    virtual bool SummaryConditions(const VehicleInfo& vehicle) const;
    // After the server's yes to a purchase, with the hangar still there: the box, the sound, the
    // announcement and the reports.
    virtual void OnBuyClick_SuccessCallback(int32_t vehicleId, ProfileInfo::PriceCurrency currency,
                                            const std::optional<ProfileInfo::Price>& charged);
    VehicleShopItemCell* CellAt(int32_t index) const;

    // The cell selected last, which shows the spinner while a request runs.
    int32_t indexVehicleIDinScrollAbleAreaGroup = 0;

private:
    void OnBuyFinished(bool success, Http::Response& response, int32_t vehicleId, bool stickerHidden,
                       ProfileInfo::PriceCurrency currency, const std::optional<ProfileInfo::Price>& charged);
    void OnInstallFinished(bool success, Http::Response& response, ButtonAction unlockAction);
    static void ShowFailure(const Http::Response& response);

    ButtonAction currentUnlockCallBack;
};

// One vehicle of the animal title's strip: the plain cell with marks for the installed and the owned
// vehicle, and the time left of the vehicle's installed booster.
class VehicleShopItemCellBQ : public VehicleShopItemCell {
public:
    // Entry 0 shows for the installed vehicle, entry 1 for an owned one.
    std::vector<engine::Ref<engine::GameObject>> installedBoxItems;
    engine::Ref<engine::GameObject> boosterBoxGO;
    engine::Ref<engine::ui::Label> lblBoosterTimeRemains;

    void UpdateElements() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void UpdateInstalledMarks();
    // Shows the installed booster's time left, or hides the box; true while a booster lasts.
    bool UpdateBooster();
    void OnVehicleChanged(EventInfo_I& info);
    void OnDecalBought(EventInfo_I& info);
    void OnDecalExpired(EventInfo_II& info);

    bool boosterShown = false;
    float secondsToRedraw = 0;
};

// The animal title's vehicle-shop window: a tab of its own beside the booster and workshop tabs, which
// fills itself, keeps its own action box and installs the player's crew into each vehicle bought.
class VehicleShopBQ : public VehicleShop {
public:
    engine::Ref<ActionBoxModuleBQ> actionBoxModuleBQ;
    engine::Ref<engine::ui::ToggleButtonGroup> tabs;
    // Follows the window's tab.
    engine::Ref<StateActiveChangeNotifier> stateActiveChangeNotifier;
    // The workshop tabs beside it (their shops live above the hangar).
    engine::Ref<engine::Script> flagWorkShopVehicle;
    engine::Ref<engine::Script> camoWorkShopVehicle;
    // While set, the fill lists owned vehicles only.
    bool isNeedToCheckOwnedItem = false;

    engine::ui::ToggleButtonGroup* Tabs() const { return tabs.get(); }
    engine::ui::ToggleButtonGroup* VehicleGroup() const { return toggleButtonGroup.get(); }

    bool IsInShop() const override;
    void FillPanel() override;
    void FillPanelWithOwnedItems();
    void OnItemSelected(engine::ui::ToggleButtonGroup* group) override;
    void SetupActionBox(ActionBoxType type, const VehicleInfo* vehicle) override;
    void ReSetupActionBox() { VehicleShop::SetupActionBox(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    bool SummaryConditions(const VehicleInfo& vehicle) const override;
    void OnBuyClick_SuccessCallback(int32_t vehicleId, ProfileInfo::PriceCurrency currency,
                                    const std::optional<ProfileInfo::Price>& charged) override;

private:
    void OnActiveStateChanged(bool active);

    bool isInShop = false;
};

// The animal title's vehicle-shop page: while it is on, the main menu's vehicle shop button opens the shop.
class VehicleShopBQPage : public engine::Script {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnVehicleShopPressed(engine::GameObject* button);

    engine::Ref<engine::ui::Button> listened;
};
