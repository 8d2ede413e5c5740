#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/bank/BankTab.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/HangarPage.h"
#include "game/ui/Localizer.h"
#include "game/ui/ToggleBehaviour.h"

class IItem;

// The hangar page "Bank": gold, silver, VIP time and kits on four tabs, each a list of packs built by its tab
// controller, and the one way the rest of the game opens it.
class Bank : public HangarPage {
public:
    enum class Tab : int32_t { Gold = 0, Silver = 1, Vip = 2, Kits = 3 };

    static constexpr char PAGE_NAME[] = "Bank";
    static constexpr char PARAM_TAB[] = "Tab";
    static constexpr char PARAM_HALVO_INAPP_ID[] = "HalvoProductID";
    static constexpr int32_t NOT_ENOUGH_MONEY_VOICE_EVENT = 37;

    // This client's share of the statics below.
    struct State {
        int32_t counterForShowingNewbieKitsAfterBattle = 0;
    };
    // Returns to the main menu since the Kits tab last opened by itself; outlives the hangar scene.
    static constexpr auto counterForShowingNewbieKitsAfterBattle =
        engine::LiveField{&State::counterForShowingNewbieKitsAfterBattle};

    engine::Ref<engine::ui::ToggleButtonGroup> tabsGroup;
    std::vector<engine::Ref<engine::GameObject>> tabPages;
    engine::Ref<engine::ui::Label> lblAdsFree;
    engine::Ref<engine::GameObject> buttons;

    static Bank* Instance() { return instance; }
    static bool IsInitialized();
    static bool ItsTimeToShowNewbieKits();
    static void GoToBank(Tab tab, bool addToHistory, bool voiceRequired);
    static void GoToBank(ProfileInfo::PriceCurrency currency, bool addToHistory, bool voiceRequired);
    static Tab CurrencyToTab(ProfileInfo::PriceCurrency currency);

    Tab CurrentTab() const;
    // The latest earlier selection that is not the current tab.
    std::optional<Tab> PreviousTab() const;
    void SetNeededBankLot(ProfileInfo::PriceCurrency currency, const std::string& productId);
    void UpdateKitsTabState();
    // Takes the item out of the Vip tab's list without destroying it.
    void UpdateVipTabItems(IItem* item);
    // Null for a tab whose page carries no bank tab controller.
    BankTab* TabController(Tab tab) const;
    TabBehaviourBank<Tab>* ToggleBehaviour() const { return toggleBehaviour.get(); }

    void Create() override;
    void Destroy() override;
    void Init() override;
    void Show() override;
    void Hide() override;

    void Fields(engine::FieldVisitor& f) override;

private:
    void CreateBankFrames();
    void UpdateAdsFreeLabel();
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void OnBankInitialized(EventInfo_SimpleEvent&);
    void OpenKitsTabWhenDue();

    bool isInitialized = false;
    bool subscribed = false;
    // The language the lists were last built in: a load of another one rebuilds them.
    std::optional<Localizer::LocalizationLanguage> builtLanguage;
    std::unique_ptr<TabBehaviourBank<Tab>> toggleBehaviour;

    static constexpr core::InstanceSlot<Bank> instance{};
};

constexpr auto EnumNameTable(Bank::Tab) {
    using enum Bank::Tab;
    return std::to_array<engine::EnumEntry<Bank::Tab>>({{Gold, "Gold"}, {Silver, "Silver"}, {Vip, "Vip"}, {Kits, "Kits"}});
}
