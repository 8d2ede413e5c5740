#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/di/fwd.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"
#include "game/data/ProfileInfo.h"
#include "game/data/fwd.h"
#include "game/ui/MessageBox.h"

class ProgressBar;
enum class UIHangarSoundEnum : int32_t;
class SaleSticker;

// The hangar scene's root: starts the hangar in a fixed order (player information, refuelling for the time
// away, AfterHangarInit, the first page), refuels and checks discounts and the daily bonus every second,
// and answers Back per page, with a question before quitting from the main menu.
class HangarController : public engine::Script {
public:
    // This client's share of the statics below.
    struct State {
        bool firstEnter = true;
    };

    // True from the start of the process until the first hangar scene is destroyed.
    static constexpr auto FirstEnter = engine::LiveField{&State::firstEnter};

    static HangarController* Instance() { return instance; }
    // Where the bank connects: Back on its page, true when the bank took it (a return to an earlier tab).
    static inline core::Hook<bool()> bankBack{"HangarController::bankBack"};
    // Where the bank connects: the refill window that a player short of fuel for the chosen map meets.
    static inline core::Hook<void()> showRefillGasTankWindow{"HangarController::showRefillGasTankWindow"};

    // Answer handler of the quit question; Yes quits the application.
    static void QuitGame(MessageBox::Answer answer);
    // Opens the bank's VIP tab; with the box it first asks "allOnlyForVip": Yes runs `positive` and goes,
    // No runs `negative`. Ignored while the right panel's column is being swiped.
    static void NavigateToVipShop(bool showMessageBox, std::function<void()> negative = {},
                                  std::function<void()> positive = {});

    // One of the hangar's own clips, which stand in for the interface sound table's entries.
    using Clip = engine::Ref<engine::AudioClip> HangarController::*;
    // The first of the kinds that the table plays (with substitution its default entry stands in for a kind
    // it lacks); when none plays, the hangar's own clip, when there is a hangar and a clip.
    static void PlayInterfaceSound(std::initializer_list<UIHangarSoundEnum> kinds,
                                   bool isReplaceEmptyWithDefault, Clip fallback);
    // A purchase: CurrencySpend, else the spend sound of the price's currency, else the buying sound.
    static void PlayPurchaseSound(ProfileInfo::PriceCurrency currency);
    static void PlayBackSound();
    // The clip once as a plain interface sound; nothing for none.
    void PlaySound(engine::AudioClip* clip) const;

    // True once the start routine has filled the hangar and before it announces AfterHangarInit.
    bool IsInitialized() const { return isInitialized; }
    engine::ui::UICamera* GuiCamera() const;
    engine::ui::UICamera* Tk2dGuiCamera() const;

    // Adds the interval's worth of fuel; a negative interval (a clock set back) adds nothing.
    static void RefuelByTime(double interval);
    void OnBackClick();
    void ShowUserInfo();

    // Bindings the battle scene's container takes before its own installers: the chosen matchmaker.
    using ExtraBindings = std::function<void(engine::di::Container&)>;
    // The one way into battle: resolves the random map, checks the fuel and starts the battle scene's load.
    void EnterBattle(MapId mapId, ExtraBindings extraBindings);
    // Set while the way into battle is taken; a failed entry clears it.
    bool IsBattleEntering() const { return isBattleEntering; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::ui::Widget> mainMenuBottomPanelRenderer;
    engine::Ref<engine::ui::Label> lblUserLevel;
    engine::Ref<engine::ui::Label> lblUserName;
    engine::Ref<engine::ui::Label> lblVehicleName;
    engine::Ref<engine::ui::Label> experienceLabel;
    engine::Ref<ProgressBar> userLevelBar;
    float lblUserLevelEuropianFontScale = 1.0f;
    float lblUserLevelChineseFontScale = 1.0f;
    engine::Ref<engine::GameObject> hasDoubleExpTanksIndicator;
    engine::Ref<engine::GameObject> doubleExpWrapper;
    engine::Ref<engine::GameObject> armoryUpgradeStatusSprite;
    engine::Ref<engine::GameObject> armoryUpgradeStatusChanger;
    engine::Color quitGameQuestionTextColor = engine::Color::white();
    engine::Color quitGameQuestionGameColor = engine::Color::white();
    engine::Ref<SaleSticker> btnVehicleShopSaleSticker;
    engine::Ref<SaleSticker> btnPatternShopSaleSticker;
    engine::Ref<SaleSticker> btnDecalShopSaleSticker;

    // Main-menu buttons; any may be missing.
    engine::Ref<engine::ui::Button> btnVehicleShop;
    engine::Ref<engine::ui::Button> btnArmory;
    engine::Ref<engine::ui::Button> btnPattern;
    engine::Ref<engine::ui::Button> btnDecal;
    engine::Ref<engine::ui::Button> btnDecoration;
    engine::Ref<engine::ui::Button> btnSettings;
    engine::Ref<engine::ui::Button> btnToBattle;
    engine::Ref<engine::ui::Button> btnBack;
    // The main menu's ways into the bank: the one named "btnSilver" opens its Silver tab, the others Gold.
    std::vector<engine::Ref<engine::ui::Button>> btnBank;

    engine::Ref<engine::AudioClip> backSound;
    engine::Ref<engine::AudioClip> tankSelectSound;
    engine::Ref<engine::AudioClip> patternSelectSound;
    engine::Ref<engine::AudioClip> decalSelectSound;
    engine::Ref<engine::AudioClip> buyingSound;
    engine::Ref<engine::AudioClip> moduleInstallSound;
    engine::Ref<engine::AudioClip> toBattleSound;
    engine::Ref<engine::AudioClip> tankInstallSound;

private:
    engine::Routine RealStart();
    // True when the entry started the battle's load; otherwise logs it and leaves the hangar usable.
    bool CheckBattleLoad(bool started, MapId mapId);
    engine::Routine CheckBattleLoadAfterAdvert(MapId mapId);
    // Runs one step of the start; false when it failed, which is logged.
    bool RunStep(void (HangarController::*step)());
    void BeginStart();
    void InitializeHangar();
    void FinishStart();
    void CloseStart();
    void StartFailed(const std::string& error);
    void HangarTimerTick(EventInfo_SimpleEvent&);
    static void CheckForDiscountsStates();
    static void CheckForNewDay();
    void UpdateMainMenuSaleStickers();
    void ShowQuitQuestion();
    void PlayToBattleSound() const;
    void UpdateArmoryMarker();
    void RescaleLevelLabel();
    void SubscribeButtons(bool subscribe);
    void OnVehicleShopClick(engine::GameObject*);
    void OnArmoryClick(engine::GameObject*);
    void OnPatternClick(engine::GameObject*);
    void OnDecalClick(engine::GameObject*);
    void OnDecorationClick(engine::GameObject*);
    void OnSettingsClick(engine::GameObject*);
    void OnToBattleClick(engine::GameObject*);
    void OnBackButtonClick(engine::GameObject*);
    void OnBankClick(engine::GameObject* button);
    void OnProfileLoaded(EventInfo_SimpleEvent&);
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void OnVehicleSelected(EventInfo_I& info);
    void OnPageChanged(EventInfo_U&);
    void OnArmoryChanged(EventInfo_SimpleEvent&);
    void OnArmoryChangedI(EventInfo_I&);
    void OnArmoryChangedU(EventInfo_U&);

    bool isInitialized = false;
    bool isBattleEntering = false;
    float lastTick = 0;
    engine::Ref<engine::ui::UICamera> guiCamera;
    engine::Ref<engine::ui::UICamera> tk2dGuiCamera;

private:
    static constexpr core::InstanceSlot<HangarController> instance{};

public:
    struct ShopLockState {
        bool isWaitingForSaving = false;
        bool isObjectStillNotLoad = false;
    };
    // A shop request is under way: every other shop action waits for its answer.
    static constexpr auto isWaitingForSaving = engine::LiveField{&ShopLockState::isWaitingForSaving};
    // Something the hangar shows is still loading: the Back button waits.
    static constexpr auto isObjectStillNotLoad = engine::LiveField{&ShopLockState::isObjectStillNotLoad};
};
