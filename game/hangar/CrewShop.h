#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Object.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/AnalyticsEnums.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/ActionBoxType.h"
#include "game/hangar/ShopBase.h"
#include "game/hangar/ShopItemCell.h"

class ActivatedUpDownButton;
class CrewInfo;
class HangarCameraManagerBQ;
class SaleSticker;
class StateActiveChangeNotifier;
class WaitingIndicatorBase;
namespace Http {
class Response;
}

// One crew of the crew shop's strip: name, picture, level lock, VIP and coming-soon looks, sale sticker and
// the marks of the installed and of an owned crew.
class CrewShopItemCell : public ShopItemCell {
public:
    engine::Ref<SaleSticker> saleSticker;
    engine::Ref<ActivatedUpDownButton> lockScript;
    engine::Ref<engine::ui::Sprite> sprImage;
    engine::Ref<engine::ui::Sprite> sprLockedImage;
    engine::Ref<engine::GameObject> icoVipObject;
    engine::Ref<engine::ui::Label> lblLockedUntilLevel;
    std::vector<engine::Ref<engine::ui::Label>> descriptionLabels;
    engine::Ref<ActivatedUpDownButton> comingSoonActivationScript;
    engine::Ref<WaitingIndicatorBase> waitingIndicator;
    // 0 marks the installed crew, 1 an owned one that is not installed.
    std::vector<engine::Ref<engine::GameObject>> installedBoxItems;

    // Null without an entry.
    const CrewInfo* Info() const { return info; }
    SaleSticker* GetSaleSticker() const;
    std::string ButtonNamePrefix() const override { return "btnCrew"; }
    void Init(const std::vector<std::any>& parameters) override;
    void UpdateElements() override;
    virtual void SwitchInstalledBoxItems();
    void RotateWaitingIndicator(bool on);

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnCrewChanged(EventInfo_I&) { UpdateElements(); }

    const CrewInfo* info = nullptr;
    bool subscribed = false;
};

// The animal title's hangar page of crews: hiring, installing on the current vehicle, buying the next level
// and finishing its training for gold. Every change of the owned crews is the server's, taken from its
// answers; the training alarm only shows a level the server's clock has already reached.
class CrewShop : public ShopBase<CrewShop, CrewShopItemCell> {
public:
    using ButtonAction = ActionBoxModule::ButtonAction;
    static constexpr const char* PAGE_NAME = "CrewShopPage";

    engine::Ref<ActionBoxModuleBQ> actionBoxModuleBQ;
    engine::Ref<HangarCameraManagerBQ> hangarCameraManagerBQ;
    engine::Ref<engine::ui::ToggleButtonGroup> tabs;
    engine::Ref<StateActiveChangeNotifier> stateActiveChangeNotifier;

    // 0 without a shop or a selection.
    static int32_t CrewInViewId();
    static const CrewInfo* CrewInViewInfo();
    // The box for the crew, first match of coming soon, locked by level (VIP-only crews never are),
    // installed, owned, on sale, else for hire.
    static ActionBoxType GetActionBoxType(const CrewInfo& crew);
    // The crew recorded on the installed vehicle; none when that vehicle is not owned.
    static std::optional<int32_t> GetActualCrewIDFromInstalledVeh();

    engine::ui::ToggleButtonGroup* Tabs() const { return tabs.get(); }
    engine::ui::ToggleButtonGroup* CrewGroup() const { return toggleButtonGroup.get(); }
    bool IsInShop() const override;
    void SetIsInShop(bool value) { isInShop = value; }
    std::string GuiPageName() const override { return PAGE_NAME; }
    // Whether the crew holds an alarm for its training.
    bool HasAlarm(int32_t crewId) const { return handlers.contains(crewId); }

    void FillPanel() override;
    void OnItemSelected(engine::ui::ToggleButtonGroup* group) override;
    void OnOpen() override;
    void OnClose() override;
    void SetupActionBox() override;
    virtual void SetupActionBox(ActionBoxType type, const CrewInfo* crew);
    void ReSetupActionBox() { SetupActionBox(); }

    virtual void OnActionBoxButtonClicked(EventInfo_U& info);
    void OnBuyClick(ButtonAction lockAction, ButtonAction unlockAction);
    void OnInstallClick(int32_t vehicleId, int32_t crewId, ButtonAction lockAction, ButtonAction unlockAction,
                        bool silent, std::function<void()> onSuccess, std::function<void()> onFailure);
    void LevelUpSelectedCrew(int32_t crewId);
    void DeliverLevelUpToCrew(int32_t crewId);
    void DeliverLevelUpToCrew_Free();
    void ChangeCrewLevelManually(int32_t crewId);
    void OnLevelUpReceived(int32_t crewId);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // Hidden crews are listed only when owned.
    static bool SummaryConditions(const CrewInfo& crew);
    void OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent&);
    void OnShownChanged(bool shown) { isInShop = shown; }
    void SetAlarm(int32_t crewId);
    void RemoveAlarm(int32_t crewId);
    void OnBuyFinished(bool success, const Http::Response& response, int32_t crewId, bool stickerHidden,
                       const ButtonAction& unlockAction, ProfileInfo::PriceCurrency currency,
                       const std::optional<ProfileInfo::Price>& charged);
    static void LogCrewEvent(AnalyticsEnums::Action action, int32_t crewId);
    void OnInstallFinished(bool success, const Http::Response& response, int32_t crewId, bool silent,
                           const ButtonAction& unlockAction, const std::function<void()>& onSuccess,
                           const std::function<void()>& onFailure);
    void OnLevelUpBought(bool success, const Http::Response& response, int32_t crewId, int32_t level,
                         ProfileInfo::PriceCurrency currency);
    void OnDelivered(bool success, const Http::Response& response, int32_t crewId, int32_t level);
    CrewShopItemCell* CellOf(int32_t crewId) const;
    static void ShowFailure(const Http::Response& response);

    bool isInShop = false;
    std::map<int32_t, engine::Delegate<void()>> handlers;
};
