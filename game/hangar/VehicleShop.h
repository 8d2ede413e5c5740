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

private:
    void OnBuyFinished(bool success, Http::Response& response, int32_t vehicleId, bool stickerHidden,
                       ProfileInfo::PriceCurrency currency, const std::optional<ProfileInfo::Price>& charged);
    void OnInstallFinished(bool success, Http::Response& response, ButtonAction unlockAction);
    VehicleShopItemCell* CellAt(int32_t index) const;
    static void ShowFailure(const Http::Response& response);

    int32_t indexVehicleIDinScrollAbleAreaGroup = 0;
    ButtonAction currentUnlockCallBack;
};

// The animal title's vehicle-shop window: its tabs (the booster tab among them) beside the vehicle cells.
class VehicleShopBQ : public VehicleShop {
public:
    engine::Ref<engine::ui::ToggleButtonGroup> tabs;

    engine::ui::ToggleButtonGroup* Tabs() const { return tabs.get(); }
    engine::ui::ToggleButtonGroup* VehicleGroup() const { return toggleButtonGroup.get(); }

    void Fields(engine::FieldVisitor& f) override;
};
