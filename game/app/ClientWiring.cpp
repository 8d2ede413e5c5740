#include "game/app/ClientWiring.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/di/Context.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/scene/DataAsset.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/sdk/LanguageCodes.h"
#include "engine/ui/Label.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/UIItem.h"
#include "engine/ui/Widget.h"

#include "game/achievements/Achievements.h"
#include "game/achievements/AchievementsIds.h"
#include "game/achievements/Statistics.h"
#include "game/app/ClientRoot.h"
#include "game/appearance/AppearanceManager.h"
#include "game/appearance/CrewManager.h"
#include "game/appearance/drawing/BodykitController.h"
#include "game/appearance/drawing/ModelLook.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/MusicBox.h"
#include "game/audio/VoiceDispatcher.h"
#include "game/audio/VoiceManager.h"
#include "game/audio/VoiceSwitcher.h"
#include "game/bank/Bank.h"
#include "game/bank/FortuneWheelController.h"
#include "game/bank/RateThisGame.h"
#include "game/bank/RefillGasTank.h"
#include "game/bank/SalesButtonBQ.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleRoomTypes.h"
#include "game/battle/GameManager.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/bots/BotAI.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/effects/CrashableVehicleBase.h"
#include "game/battle/effects/CrashableVehicleSinking.h"
#include "game/battle/effects/VehicleEffectsControllerCDL.h"
#include "game/battle/matchmaking/MatchMaker.h"
#include "game/battle/props/HoverLanceTestSwitcher.h"
#include "game/battle/props/InactivityObserver.h"
#include "game/battle/rules/BattleRulesLinks.h"
#include "game/battle/stats/AfterBattleStatistic.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/battle/vehicles/air/AircraftController.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/battle/vehicles/air/FlightController.h"
#include "game/battle/vehicles/ground/CarController.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/vehicles/weapons/BattleItem.h"
#include "game/battle/vehicles/weapons/Drone.h"
#include "game/battle/vehicles/weapons/ShieldItem.h"
#include "game/battle/vehicles/weapons/TorpedoDR.h"
#include "game/cameras/BattleCamera.h"
#include "game/cameras/GroundCamera.h"
#include "game/chat/ChatButton.h"
#include "game/chat/ChatController.h"
#include "game/chat/ChatManager.h"
#include "game/chat/ClansManager.h"
#include "game/chat/HelpCallChatAgent.h"
#include "game/chat/HelpCallController.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/controls/input/BattleMouseExtension.h"
#include "game/controls/input/HandBrakeButton.h"
#include "game/controls/input/JoystickController.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/debug/AnalyticsErrorParameters.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/json/Json.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/core/text/EnumExtensions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/core/time/HalvoTimer.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/MiscTools.h"
#include "game/core/tools/ScreenShoot.h"
#include "game/core/tools/TransformValidate.h"
#include "game/data/AppearanceEntities.h"
#include "game/data/BodykitData.h"
#include "game/data/BroadcastMessenger.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"
#include "game/data/InviteBonusLink.h"
#include "game/data/ProfileInfo.h"
#include "game/data/UserCrew.h"
#include "game/data/UserVehicle.h"
#include "game/effects/ParticleSystemComponents.h"
#include "game/effects/QualityManager.h"
#include "game/effects/shadows/ShadowPlane.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/BodyKitShop.h"
#include "game/hangar/BoosterShopBQ.h"
#include "game/hangar/CrewShop.h"
#include "game/tutorials/hangar/BoosterTutorialsBQ.h"
#include "game/tutorials/hangar/CamouflageTutorials.h"
#include "game/tutorials/hangar/ConsumableTutorials.h"
#include "game/tutorials/hangar/HangarTutorialSteps.h"
#include "game/tutorials/hangar/ModuleUpgradeTutorials.h"
#include "game/tutorials/hangar/SuperWeaponTutorial.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "players/HeadlessPlayer.h"

#include "game/hangar/HangarCameraController.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarCrew.h"
#include "game/hangar/HangarInstaller.h"
#include "game/hangar/MapSelection.h"
#include "game/hangar/MapSelectorItem.h"
#include "game/hangar/ModuleShop.h"
#include "game/hangar/RoomInfoManager.h"
#include "game/tutorials/battle/BattleTutorialBQ.h"
#include "game/tutorials/core/BattleTutorial.h"

#include "game/hangar/DeltaBarsModule.h"

#include "game/hangar/RightPanel.h"

#include "game/battle/rules/GoldRush.h"
#include "game/data/ServiceSettings.h"
#include "game/hangar/VehicleShop.h"
#include "game/hangar/VehicleStorage.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/BattleInterfaceHangarPage.h"
#include "game/hud/IGunSight.h"
#include "game/hud/Module_Alarm.h"
#include "game/hud/Notifier.h"
#include "game/hud/buttons/BattleConsumableButton.h"
#include "game/hud/buttons/FireButtonBase.h"
#include "game/hud/buttons/IEPanel.h"
#include "game/hud/buttons/Module_ConsumableButtons.h"
#include "game/hud/buttons/SuperWeaponSwitch.h"
#include "game/hud/buttons/SwitchGear.h"
#include "game/hud/buttons/ThrottleLevel.h"
#include "game/hud/gunsights/Module_TurretRotationIndicator.h"
#include "game/hud/markers/DroneIndicator.h"
#include "game/hud/markers/RadarController.h"
#include "game/hud/markers/TankIndicator.h"
#include "game/hud/markers/TankIndicatorBQ.h"
#include "game/hud/panels/BattleChatCommands.h"
#include "game/hud/panels/BattleSettings.h"
#include "game/hud/panels/StatTable.h"
#include "game/hud/panels/TopPanelValues.h"
#include "game/hud/panels/TopPanelValuesBQ.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/net/OptionsRequest.h"
#include "game/net/ProfileSaveRequest.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresPage.h"
#include "game/scores/WeeklyAwards.h"
#include "game/services/AnalyticsDispatcher.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/services/CrashlyticsInit.h"
#include "game/services/DownloadNewerVersion.h"
#include "game/services/GPGSWrapper.h"
#include "game/services/PushNotifications.h"
#include "game/services/ThirdPartyAdsManager.h"
#include "game/services/VideoAdsService.h"

#include "game/services/Loading.h"
#include "game/social/FriendsManager.h"
#include "game/social/SocialButtons.h"
#include "game/social/SocialInviteBonus.h"
#include "game/social/SocialSettings.h"

#include "game/net/loading/ServerChooser.h"
#include "game/ui/ButtonsPanel.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PanelBtnsSwitcher.h"
#include "game/ui/PanelSwitch.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/Settings.h"
#include "game/ui/WaitingIndicator.h"

namespace deepreign {
namespace {

// What the client's ships read of their player's input.
struct ShipInputs {
    InputFacadeControls facade;
};

template <class Shop>
int32_t SelectedKitId() {
    const Shop* shop = Shop::Instance();
    const BodykitData* kit = shop ? shop->SelectedKit() : nullptr;
    return kit ? kit->Id() : 0;
}

// The kits of the shop's cells, in list order.
template <class Shop>
std::vector<const BodykitData*> ListedKits() {
    std::vector<const BodykitData*> kits;
    if (const Shop* shop = Shop::Instance())
        for (const auto& cell : shop->ItemsList())
            if (const BodykitData* kit = cell ? cell->Bodykit() : nullptr)
                kits.push_back(kit);
    return kits;
}

engine::Routine RespawnTimer(std::function<void()> ended) {
    co_yield engine::WaitForSeconds(static_cast<float>(GameData::respawnTime));
    ended();
}

// The battle's statistics rows of the given players in that order, or all of them for none.
StatTable::Statistics ScoreTableRows(const std::vector<int32_t>& rowIds) {
    StatTable::Statistics rows;
    const BattleController::GameStatRegistry* all = BattleController::GameStat();
    if (all == nullptr)
        return rows;
    if (rowIds.empty())
        return *all;
    for (int32_t id : rowIds)
        if (const auto found = all->find(id); found != all->end())
            rows.try_emplace(id, found->second);
    return rows;
}

std::string Text(std::string_view key) {
    return Localizer::GetText(key);
}

// The battle's map by its scene name, as the analytics and the settings name it.
std::string CurrentMapName() {
    return std::string(engine::EnumName(GameManager::CurrentMap()));
}

// The language of the platform's default locale, as its three-letter code; throws as the platform does
// when it cannot tell (off the device there is no activity to ask).
std::string DeviceLanguageCode() {
    if (engine::Application::platform() != engine::RuntimePlatform::Android)
        return {};
    const auto locale = engine::sdk::AndroidBridge::GetDefaultLocale();
    if (!locale)
        throw std::runtime_error("the platform has no current activity");
    const auto code = engine::sdk::ThreeLetterLanguageCode(locale->language);
    if (!code)
        throw std::runtime_error("Couldn't find 3-letter language code for " + locale->language);
    return *code;
}

// The player's turret turn of this frame from the vehicle's controls (the input facade, or the hands of a
// script), for the vehicles that take the base's: no turn while a window covers the battle, and never more
// than the turret turns in one frame.
float TurretAxisControl(const VehicleController& vehicle) {
    if (BattleGUI::IsWindowOnScreen())
        return 0;
    // Through the vehicle's controls, as its other axes: the input facade, or a pilot's hands in its stead.
    const VehicleControls* input = VehicleController::controls();
    float axis = input ? input->GetAxis("Turret Rotation") : 0.0F;
    if (axis == 0)
        return 0;
    if (const std::optional<float> sensitivity = BattleControlsLinks::turretRotationSensitivity())
        axis = HelpTools::ApplySensitivity(axis, *sensitivity);
    const float limit = std::abs(vehicle.TurretRotationSpeed() * engine::Time::deltaTime());
    return std::clamp(axis * limit, -limit, limit);
}

constexpr const char* DRONE_INDICATORS = "HudCamera/DroneIndicators";
constexpr const char* DRONE_INDICATOR = "DroneIndicator";

// The battle screen: its camera, the windows that cover the battle, and the gunsight the aiming places.
void ConnectBattleScreen() {
    GameData::battleGui = [] {
        const BattleGUI* hud = BattleGUI::Instance();
        return hud ? std::optional<GameData::SceneGui>({hud->GuiCamera(), hud->ToolkitGuiCamera()})
                   : std::nullopt;
    };
    VehicleController::isWindowOnScreen = &BattleGUI::IsWindowOnScreen;
    AimingHooks& aiming = AimingHooks::Current();
    aiming.showGunSightForWorld = &BattleGUI::ShowGunSightForWorld;
    aiming.hideGunSight = &BattleGUI::HideGunSight;
    BattleController::setStatusText = &BattleGUI::SetStatusText;
    BattleController::battleHudRoot = []() -> engine::Transform* {
        BattleGUI* hud = BattleGUI::Instance();
        return hud ? hud->transform() : nullptr;
    };
    BattleRulesLinks::returnCameraToStart = [] {
        if (BattleCamera* camera = BattleCamera::Instance())
            camera->ReturnToStart();
    };
    ShipController::initGearIndicator = [](const Halvo::Range::Range& gears) {
        if (SwitchGear* marks = SwitchGear::Instance())
            marks->Init(gears);
    };
    VehicleLinks::removeAllItemsCells = [] {
        if (IEPanel* panel = IEPanel::Instance())
            panel->RemoveAllItemsCells();
    };
    VehicleLinks::addEffectCell = [](int uiId, const std::string& iconName) {
        if (IEPanel* panel = IEPanel::Instance())
            panel->AddCell(uiId, iconName);
    };
    VehicleLinks::setEffectCellTimer = [](int uiId, int seconds) {
        if (IEPanel* panel = IEPanel::Instance())
            if (IECell* cell = panel->GetCell(uiId))
                cell->SetTimer(seconds);
    };
    VehicleLinks::removeEffectCell = [](int uiId) {
        if (IEPanel* panel = IEPanel::Instance())
            panel->RemoveCell(uiId);
    };
    aiming.turretAxisControl = &TurretAxisControl;
    BattleControlsLinks::guiCamera = []() -> engine::ui::UICamera* {
        const BattleGUI* hud = BattleGUI::Instance();
        return hud ? hud->GuiCamera() : nullptr;
    };
    BattleControlsLinks::isTargetPlatformForShowingJoysticks =
        &BattleGUI::IsTargetPlatformForShowingJoysticks;
    BattleControlsLinks::statTableOnScreen = [] { return BattleGUI::statTableOnScreen(); };
    BattleControlsLinks::battleSettingsOnScreen = [] { return BattleGUI::battleSettingsOnScreen(); };
    BattleControlsLinks::myPlayerId = &BattleController::MyPlayerId;
    aiming.setMarked = [](VehicleController& vehicle, bool marked) { vehicle.SetMarked(marked); };
    ShipController::moveIndicatorRotationTurret = &BattleGUI::MoveIndicatorRotationTurret;
    VehicleController::simulateFireButtonReloading = [](GunShellInfo::ShellType shellType) {
        const BattleGUI::FireButtonTable& buttons = BattleGUI::FireButtons();
        const auto found = buttons.find(shellType);
        if (found != buttons.end())
            if (FireButtonBase* button = found->second.get())
                button->SimulateReloading();
    };
    Module_TurretRotationIndicator::updateDeadZones = &JoystickManager::UpdateDeadZones;
    // A torpedo running at the own ship sounds the battle screen's alarm.
    TorpedoDR::alarmAdd = &Module_Alarm::Add;
    TorpedoDR::alarmRemove = &Module_Alarm::Remove;
    // A drone's marker joins the battle screen's markers, from the template beside them.
    Drone::Drone::addDroneIndicator = [](Drone::Drone& drone) {
        const BattleGUI* hud = BattleGUI::Instance();
        engine::Transform* markers = hud ? hud->transform()->Find(DRONE_INDICATORS) : nullptr;
        engine::Transform* prefab = markers ? markers->Find(DRONE_INDICATOR) : nullptr;
        if (prefab != nullptr)
            Drone::DroneIndicator::Add(*prefab->gameObject(), *markers, drone);
    };
}

// The score table covers the battle after a death, on request and at the end; its respawn countdown brings
// the ship back. The notices show pick-ups and kills, the feed the quick chat and the kills.
void ConnectScoreTableAndFeed() {
    BattleGUI::statTableOnScreen = &StatTable::OnScreen;
    BattleCamera::statTableOnScreen = &StatTable::OnScreen;
    BattleControlsLinks::chatCommandsOnScreen = &BattleChatCommands::OnScreen;
    BattleRulesLinks::chatCommandsOnScreen = &BattleChatCommands::OnScreen;
    BattleRulesLinks::hideChatCommands = [] {
        if (BattleChatCommands* panel = BattleChatCommands::Instance())
            panel->SetActive(false);
    };
    BattleRulesLinks::showStatTable = [](BattleRulesLinks::TableState state,
                                         const std::vector<int32_t>& rowIds) {
        StatTable::Show(ScoreTableRows(rowIds), BattleController::MyPlayerId(),
                        static_cast<StatTable::TableState>(state));
    };
    BattleRulesLinks::hideStatTable = &StatTable::Hide;
    BattleRulesLinks::refreshStatTable = [] { StatTable::Refresh(ScoreTableRows({})); };
    BattleRulesLinks::statTableOnScreen = &StatTable::OnScreen;
    BattleRulesLinks::statTableState = [] {
        return static_cast<BattleRulesLinks::TableState>(StatTable::GetState());
    };
    BattleRulesLinks::showNotice = [](const std::string& name, int32_t amount,
                                      const std::vector<std::string>& parameters) {
        Notifier::ShowBonus(name, amount, parameters);
    };
    VehicleLinks::showBonusNotice = [](BonusItem::BonusType type, int amount) {
        Notifier::ShowBonus(type, amount);
    };
    // Without a table (a scene that has none) the ship comes back once the options' respawn time has passed.
    BattleController::respawnCountdown = [](std::function<void()> ended) {
        if (StatTable::Instance() == nullptr) {
            if (BattleController* battle = BattleController::Instance())
                battle->StartCoroutine(RespawnTimer(std::move(ended)));
            return;
        }
        // One countdown's end brings the ship back once.
        auto once = std::make_shared<std::function<void()>>(std::move(ended));
        StatTable::OnStopRespawnCounter().Add([once] {
            if (*once)
                std::exchange(*once, nullptr)();
        });
    };
    // A vehicle's wreck tells when its death has been shown; one without a wreck has nothing to show.
    BattleController::hasDeathPresentation = [](const VehicleController& vehicle) {
        return vehicle.GetComponent<CrashableVehicleBase>() != nullptr;
    };
}

// The battle's settings window covers the battle while it is open, and its sound volume stands in for
// the hangar's settings page in battle.
void ConnectBattleSettings() {
    BattleGUI::battleSettingsOnScreen = &BattleSettings::OnScreen;
    // The Back action closes the window first.
    BattleRulesLinks::battleSettingsOnScreen = &BattleSettings::OnScreen;
    BattleRulesLinks::closeBattleSettings = [] { BattleSettings::SetActive(false); };
    // Without a window the swipe area takes the stored turret settings and the camera stays at its nearest.
    BattleControlsLinks::turretRotationSensitivity = [] {
        const BattleSettings* window = BattleSettings::Instance();
        return window ? std::optional<float>(window->TurretRotationSensitivity()) : std::nullopt;
    };
    BattleControlsLinks::turretControlType = [] {
        const BattleSettings* window = BattleSettings::Instance();
        return window ? std::optional<int>(window->TurretControlType()) : std::nullopt;
    };
    GroundCamera::camToTankScrollValue = [] {
        const BattleSettings* window = BattleSettings::Instance();
        return window ? window->CamToTankScrollValue() : 1.0F;
    };
    Settings::battleSettingsSoundVolume = [] {
        const BattleSettings* window = BattleSettings::Instance();
        return window ? std::optional<float>(window->SoundVolume()) : std::nullopt;
    };
}

// The markers over the other ships and the top panel: the spawns and deaths, the gold rush and the battle's
// clock reach them.
void ConnectBattleMarkersAndTopPanel() {
    VehicleLinks::addIndicator = [](VehicleController& vehicle) {
        return TankIndicators::AddIndicator(vehicle) != nullptr;
    };
    VehicleLinks::setIndicatorHidden = [](int playerId, bool hidden) {
        if (TankIndicator* indicator = TankIndicators::GetIndicator(playerId))
            indicator->SetHidden(hidden);
    };
    VehicleLinks::redrawIndicatorHealthBar = [](int playerId, int health) {
        if (TankIndicator* indicator = TankIndicators::GetIndicator(playerId))
            indicator->RedrawHealthBar(health);
    };
    VehicleLinks::removeIndicator = [](int playerId) { TankIndicators::RemoveIndicator(playerId); };
    GoldRush::setMarkerAward = &TankIndicators::SetGoldRushAward;
    GoldRush::setMarkerLeader = &TankIndicators::SetGoldRushLeader;
    GoldRush::setPanelAward = &TopPanelValues::SetGoldRushAward;
    GoldRush::switchPanel = &TopPanelValues::SwitchGoldRush;
    BattleRulesLinks::showCriticalTime = &TopPanelValues::ShowCriticalTime;
    BattleRulesLinks::criticalTimeOnScreen = &TopPanelValues::CriticalTime;
    BattleRulesLinks::showOwnPlayer = [](const std::string& nickName, std::int32_t gold,
                                         std::int32_t silver) {
        TopPanelValues::SetNickName(nickName);
        TopPanelValues::SetEarnedGold(gold);
        TopPanelValues::SetEarnedSilver(silver);
    };
}

void ConnectBuiltSubsystems() {
    GameData::getText = &Text;
    Http::BattleServer::battleFacts = &BattleController::ReportedFacts;
    ProfileInfo::overallBattleStatisticsLoaded = &BattleStatisticsManager::SetOverallBattleStatsDictionary;
    Clock::getText = &Text;
    GameData::showCriticalMessage = [](const std::string& message) {
        MessageBox::Show(MessageBox::Type::Critical, message, {}, -1);
    };
    GameData::receiveServerData = &Http::OptionsRequest::ReceiveServerData;
    HalvoTimer::correctedCurrentTimeStamp = &GameData::CorrectedCurrentTimeStamp;
    HelpTools::SetInterfaceNameSource([] { return std::string(engine::EnumName(GameData::CurInterface())); });
    MiscTools::curInterface = [] { return static_cast<int32_t>(GameData::CurInterface()); };
    MiscTools::isFreeSandboxRespawn = [] { return GameDataOptions::isFreeSandboxRespawn.live(); };
    MiscTools::playerSandboxLevel = [] { return GameDataOptions::playerSandboxLevel.live(); };
    MiscTools::playerLevel = &ProfileInfo::Level;
    MiscTools::isPlayerVIP = &ProfileInfo::IsPlayerVIP;
    MiscTools::curSceneGuiCamera = &GameData::CurSceneGuiCamera;
    // The game data registers the battle's room types when it wakes.
    BattleRoomTypes::AddToGameData();
    GameDataOptions::setMatchmakerRules = &Matchmaking::MatchMaker::SetMatchmakerRules;
    // Only the titles with crews make a crew manager; elsewhere "crews" stays unread.
    GameDataOptions::readCrews = [](core::JsonNode& tanksData) {
        if (CrewManager* crews = CrewManager::instance)
            crews->FromJsonToPropertyData(tanksData);
    };
    GameManager::hangarReceivedRoomList = &RoomInfoManager::IsReceivedRoomListUpdate;
    // Effects take their icon from the catalogue entry of their consumable.
    VehicleEffect::consumableIconLookup = [](int consumableId) {
        const ConsumableInfo* info = ConsumableInfo::GetInfo(consumableId);
        return info ? info->icon : std::string();
    };
    VehicleEffect::localizedText = [](const std::string& key) -> std::optional<std::string> {
        if (!Localizer::ContainsKey(key))
            return std::nullopt;
        return Localizer::GetText(key);
    };
    ConsumableInfo::localizedText = [](const std::string& key,
                                       const std::string& parameter) -> std::optional<std::string> {
        if (!Localizer::ContainsKey(key))
            return std::nullopt;
        return Localizer::GetText(key, parameter);
    };

    ProfileInfo::sendSave = &Http::ProfileSaveRequest::Send;
    ProfileInfo::reportStats = [](const std::string& location, const std::string& action,
                                  const std::vector<std::pair<std::string, std::string>>& query) {
        Http::Manager::ReportStats(location, action, {query.begin(), query.end()});
    };
    ProfileInfo::defaultLanguage = [] { return static_cast<int32_t>(Localizer::GetDefaultLanguage()); };
    ProfileInfo::applyLanguage = [](int32_t languageIndex) {
        Localizer::SetLanguage(static_cast<Localizer::LocalizationLanguage>(languageIndex));
    };
    ProfileInfo::serverRegionName = [] {
        const std::optional<Http::Server>& chosen = Halvo::Loading::ServerChooser::CurrentServer();
        return chosen ? std::string(engine::EnumName(chosen->region)) : std::string();
    };
    GameData::clearServerChoice = &Halvo::Loading::ServerChooser::ClearChoose;

    // While the player plays a battle the battle screen stands where a page would, and the score table over
    // it while it is open; the loading splash covers every page, the one it loads behind it included.
    ScreenShoot::activePageName = [] {
        if (HalvoSplashScreen::IsShowed())
            return std::string();
        std::string page = GUIPager::ActivePageName();
        if (page.empty() && StatTable::OnScreen())
            return std::string("ScoreTable");
        const bool battle = BattleController::PlayerInBattle() && BattleGUI::IsInitialized();
        return page.empty() && battle ? std::string("Battle") : page;
    };

    Loading::hangarFirstEnter = [] { return HangarController::FirstEnter.live(); };
    HangarPage::isHangarControllerInitialized = [] {
        const HangarController* hangar = HangarController::Instance();
        return hangar && hangar->IsInitialized();
    };
    GUIPager::hangarControllerExists = [] { return HangarController::Instance() != nullptr; };
    SocialLoginButton::rightPanelSwiping = &RightPanel::IsSwipeScrolling;
    ChatManager::rightPanelSwiping = &RightPanel::IsSwipeScrolling;
    BattleInterfaceHangarPage::hangarBack = [] {
        if (HangarController* hangar = HangarController::Instance())
            hangar->OnBackClick();
    };
    HangarCameraController::leaderboardScrolling = [] { return ScoresPage::IsScrolling.live(); };
    ChatController::hangarBack = [] {
        if (HangarController* hangar = HangarController::Instance())
            hangar->OnBackClick();
    };
    GameData::hangarGui = [] {
        const HangarController* hangar = HangarController::Instance();
        return hangar ? std::optional<GameData::SceneGui>({hangar->GuiCamera(), hangar->Tk2dGuiCamera()})
                      : std::nullopt;
    };
    ScrollableVerticalPanel::hangarMainMenuBottomPanel = [] {
        const HangarController* hangar = HangarController::Instance();
        return hangar ? hangar->mainMenuBottomPanelRenderer.get() : nullptr;
    };
    ProfileInfo::quitGameFromHangar = [] { HangarController::QuitGame(MessageBox::Answer::Yes); };
    ProfileInfo::isHangarInitialized = HangarPage::isHangarControllerInitialized.Get();
    ProfileInfo::loadHangarScene = [](const std::string& scene) { Loading::LoadScene(scene, {}); };
    // Without a module shop no module is in view.
    DeltaBarsModule::moduleInViewType = [] {
        const ModuleShop* shop = ModuleShop::Instance();
        return shop ? shop->ModuleInViewType() : ModuleType::None;
    };
    Localizer::isBundlesLoaded = &Loading::IsBundlesLoaded;
    GameData::loadingGui = [] {
        const Loading* loading = Loading::Instance();
        return loading ? std::optional<GameData::SceneGui>({loading->GuiCamera(), loading->Tk2dGuiCamera()})
                       : std::nullopt;
    };
    // Until the loading scene has made the splash, there is none to hide.
    GameData::hideSplashWaitingIndicator = [] {
        if (HalvoSplashScreen::Instance())
            HalvoSplashScreen::SetActiveWaitingIndicator(false);
    };
    MessageBox::hideSplash = [] {
        if (HalvoSplashScreen::Instance())
            HalvoSplashScreen::SetActive(false, false);
    };
    MessageBox::splashCamera = &HalvoSplashScreen::GuiCamera;
    WaitingIndicatorBase::splashCamera = &HalvoSplashScreen::GuiCamera;

    GameDataOptions::disableDynamicPage = [](std::string_view page) {
        GUIPager::DisabledDynamicPages().emplace(page);
    };

    Settings::changeNickName = [](const std::string& nick, std::function<void()> onSuccess,
                                  std::function<void(int32_t, const std::string&)> onFailure) {
        Http::Manager::ChangeNickName(
            nick, [onSuccess](Http::Response&) { onSuccess(); },
            [onFailure](Http::Response& response) {
                onFailure(static_cast<int32_t>(response.ServerError()),
                          std::string(engine::EnumName(response.ServerError())));
            });
    };

    Settings::availableServersCount = [] {
        return static_cast<int32_t>(Http::Manager::GetAvailableServers().size());
    };

    TransformValidate::isStructureCheckedTitle = [] { return GameData::IsGame(Game::GrimHammer); };

    // A ship reads its player's input through the input facade, which the battle screen's controls feed.
    VehicleController::controls = [] {
        return static_cast<VehicleControls*>(&engine::Live<ShipInputs>().facade);
    };
    ConnectBattleScreen();
    // The battle camera is the battle's one zoom state and the place its explosions turn to and sound at.
    VehicleLinks::isCameraZoomed = [] {
        const BattleCamera* camera = BattleCamera::Instance();
        return camera != nullptr && camera->IsZoomed();
    };
    BattleControlsLinks::isCameraZoomed = [] { return VehicleLinks::isCameraZoomed(); };
    VehicleLinks::battleCamera = []() -> engine::Transform* {
        engine::Camera* camera = BattleCamera::Cam();
        return camera != nullptr ? camera->transform() : nullptr;
    };

    Localizer::serverUrl = [](const std::string& path) { return Http::Manager::CreateRequest(path)->Url(); };
    Localizer::deviceLanguageCode = &DeviceLanguageCode;
    // The game server's static files are the content server's: the bundles and the titles' folders.
    SalesButtonBQ::contentServerUrl = [] { return Http::Manager::CurrentServer() + "/bundles/"; };
    // Drones find their way on the map's navigation mesh; without one they steer straight at their targets.
    Drone::DronePath::samplePosition = [](engine::Vector3 point, float distance, int areaMask) {
        engine::NavMeshHit hit;
        return engine::NavMesh::SamplePosition(point, hit, distance, areaMask) ? std::optional(hit.position)
                                                                               : std::nullopt;
    };
    Drone::DronePath::calculatePath = [](engine::Vector3 source, engine::Vector3 target, int areaMask) {
        engine::NavMeshPath path;
        engine::NavMesh::CalculatePath(source, target, areaMask, path);
        return path.status() == engine::NavMeshPathStatus::PathComplete ? std::optional(path.corners())
                                                                        : std::nullopt;
    };
    // The currency events sign in through the achievements, which know when the build may.
    GPGSWrapper::authenticateIfNeeded = [](std::function<void(bool)> done) {
        if (Achievements* achievements = Achievements::Instance())
            achievements->AuthenticateIfNeeded(std::move(done));
    };
}

void ConnectVehicleShop() {
    ProfileInfo::selectVehicleInShop = [](int32_t vehicleId) {
        VehicleShop* shop = VehicleShop::Instance();
        if (shop && !shop->IsInShop())
            shop->SelectItem(vehicleId);
    };
    ProfileInfo::hangarVehicle = [](int32_t vehicleId) -> engine::GameObject* {
        VehicleStorage* storage = VehicleStorage::Instance();
        if (!storage)
            return nullptr;
        auto place = storage->hangarVehicles.find(vehicleId);
        return place != storage->hangarVehicles.end() && place->second ? place->second->gameObject()
                                                                       : nullptr;
    };
    DeltaBarsModule::vehicleShopGroups = [] {
        DeltaBarsModule::VehicleGroups groups;
        for (const auto& [group, vehicles] : VehicleShop::vehiclesByGroups) {
            std::vector<int32_t> ids;
            for (const VehicleInfo* vehicle : vehicles)
                ids.push_back(vehicle->Id());
            groups.emplace_back(group, std::move(ids));
        }
        return groups;
    };
    DeltaBarsModule::selectedShopItem = [](ShopItemType kind) {
        const int32_t id = kind == ShopItemType::Vehicle   ? VehicleShop::VehicleInViewId()
                           : kind == ShopItemType::Pattern ? SelectedKitId<PatternShop>()
                           : kind == ShopItemType::Decal   ? SelectedKitId<DecalShop>()
                                                           : 0;
        return id > 0 ? std::optional<int32_t>(id) : std::optional<int32_t>();
    };
    DeltaBarsModule::shopBodykits = [](ShopItemType kind) {
        return kind == ShopItemType::Pattern ? ListedKits<PatternShop>()
               : kind == ShopItemType::Decal ? ListedKits<DecalShop>()
                                             : std::vector<const BodykitData*>();
    };
    DeltaBarsModule::realParameters = [](const UserVehicle& vehicle, bool ignoreCamo, bool ignoreDecal,
                                         bool ignoreModule) {
        return vehicle.GetRealParameters(ignoreCamo, ignoreDecal, ignoreModule);
    };
    DeltaBarsModule::parametersWithModule = [](const UserVehicle& vehicle, ModuleType type, int32_t level) {
        return vehicle.GetParameters(type, level);
    };
    DeltaBarsModule::parametersWithBodykit = [](const UserVehicle& vehicle, int32_t bodykitId,
                                                ShopItemType kind) {
        return vehicle.GetParametersWithBodykit(bodykitId, kind);
    };
}

// Every subsystem's analytics go through the one wrapper, which hands them to the game-analytics wrapper
// and the event-analytics service.
void ConnectAnalytics() {
    using namespace AnalyticsEnums;
    AnalyticsErrorParameters::logError = &AnalyticsWrapper::LogError;
    GUIPager::logScreen = [](const std::string& screen, const std::string& previous) {
        AnalyticsWrapper::LogScreen(screen, previous);
    };
    Http::Manager::refreshAnalyticsUser = &DevToDevWrapper::SetDataUser;
    ProfileInfo::profileLoadedFromServer = [] {
        DevToDevWrapper::SetUser();
        HVAppMetrica::AppMetricaWrapper::ReportUserProfile(false);
    };
    Settings::logNicknameEvent = [](Settings::NicknameAction action, int32_t playerLevel, int64_t gold) {
        AnalyticsWrapper::LogEvent(AnalyticsEventParameters()
                                       .SetCategory(Category::NicknameChanging, Subject::None)
                                       .SetAction(static_cast<Action>(action), Subject::None)
                                       .SetLabel(Subject::PlayerLevel, playerLevel)
                                       .SetValue(gold));
        using HVAppMetrica::AppMetricaWrapper;
        AppMetricaWrapper* mobile = AppMetricaWrapper::Live();
        if (!mobile)
            return;
        // An accepted name was bought; a refusal for lack of money is an event of its own; a closed window
        // tells the mobile analytics nothing.
        if (action == Settings::NicknameAction::Succeed)
            mobile->ReportEvent(HVAppMetrica::Events::Buying)
                .Next(HVAppMetrica::ParameterLevel1::InGame)
                .Next(HVAppMetrica::ParameterLevel2::NicknameChanging)
                .AddLevelInValue()
                .Send();
        else if (action == Settings::NicknameAction::NotEnoughMoney)
            mobile->ReportEvent(HVAppMetrica::Events::OtherEvent)
                .Next(HVAppMetrica::ParameterLevel1::NicknameChanging)
                .Send();
    };
    SocialSettings::logSocial = &AnalyticsWrapper::LogSocial;
    SocialInviteBonus::logEvent = [](const InviteBonusEvent& event) {
        AnalyticsWrapper::LogEvent(AnalyticsEventParameters()
                                       .SetCategory(Category::FuelBuying, Subject::None)
                                       .SetAction(static_cast<Action>(event.action), Subject::None)
                                       .SetLabel(Subject::PlayerLevel, event.playerLevel)
                                       .SetValue(event.gold));
    };
}

// The subsystems these hooks ask for come later; until they exist, each hook answers as their absence
// would: no battle items, no body kits in battle, no social
// network, no ads, no shop page to open, no bank, no voice-overs, no music player, no input,
// no clans, no leaderboard, no fuel refill timer, no battle.
void ConnectAbsentSubsystems() {
    // No map carries particles for the battle camera.
    BattleCamera::cameraParticles = [] { return std::optional<std::vector<engine::GameObject*>>(); };
    // Until the input facade reports touch support, a phone or tablet has it; this build is no web player.
    // A phone whose screen takes touches; a desktop platform, or a device played at a keyboard and mouse,
    // shows no touch sticks.
    BattleGUI::touchSupported = [] {
        return engine::Application::isMobilePlatform() && engine::Input::touchSupported();
    };
    BattleGUI::isWebPlatform = [] { return false; };
    // The body kit on a battle ship's model draws its look from the battle record.
    VehicleLinks::bodykitVehicleId = &ModelLook::SetBattleVehicleId;
    VehicleLinks::bodykitSpecialObjectsLoading = &ModelLook::SpecialObjectsLoading;
    CrashableVehicleSinking::setSpecialObjectsActive = &ModelLook::SetSpecialObjectsActive;
    HangarVehicle::drawModel = &ModelLook::DrawHangarModel;
    HangarCrew::drawModel = &ModelLook::DrawHangarCrew;
    AbstractBodyKitPatternTextureParams::loadGameTexture =
        [](const std::string& bundle, const std::string& name, const engine::Object* owner,
           AbstractBodyKitPatternTextureParams::TextureLoaded done) {
            AssetBundles::AssetBundleManager::LoadGameAssetAsync<engine::Texture2D>(bundle, name, owner,
                                                                                    std::move(done));
        };
    // The player hears from where the battle camera stands.
    AudioDispatcher::listener = [] { return VehicleLinks::battleCamera(); };
    VoiceManager::battleCamera = [] { return VehicleLinks::battleCamera(); };
    // A line is held back while the player's own vehicle falls.
    VoiceManager::isMyVehicleCrashing = [] {
        const VehicleController* mine = BattleController::MyVehicle();
        return mine != nullptr && mine->IsCrashing();
    };
    VoiceDispatcher::myPlayerId = [] { return BattleController::MyPlayerId(); };
    VoiceDispatcher::isMyGunReady = [] {
        VehicleController* mine = BattleController::MyVehicle();
        if (mine == nullptr)
            return false;
        const auto usual = mine->weapons.find(GunShellInfo::ShellType::Usual);
        return usual != mine->weapons.end() && usual->second.IsReloaded() && !usual->second.IsOverheat();
    };
    VoiceDispatcher::isKillTold = [](int32_t victimId, int32_t attackerId, int sender) {
        return VehicleController::AcceptedKillVictim(EventInfo_III(victimId, attackerId, 0), sender, false) !=
               nullptr;
    };
    // This title's hangar never asks for the shadow plane beyond the lower graphics levels.
    ShadowPlane::hangarAsksShadowPlane = [] { return false; };
    MusicBox::battleSettingsMusicVolume = [] {
        const BattleSettings* window = BattleSettings::Instance();
        return window ? std::optional<float>(window->MusicVolume()) : std::nullopt;
    };

    Localizer::isRussianSocialNetwork = [] { return false; };

    // The row shows the hangar's slots; reading the loadout first empties a slot the profile or the
    // catalogue no longer has.
    Module_ConsumableButtons::consumableSlots = [] {
        ConsumablesInventoryPanel::GetBattleInventoryDic();
        return ConsumablesInventoryPanel::inventoryList().value_or(std::vector<int32_t>());
    };
    Module_ConsumableButtons::superWeaponSlots = [] {
        SuperWeaponsInventoryPanel::GetSuperWeaponsInventoryDic();
        return SuperWeaponsInventoryPanel::inventoryList().value_or(std::vector<int32_t>());
    };
    BattleConsumableButton::myVehicleConsumable =
        [](int32_t id) -> std::optional<BattleConsumableButton::ConsumableData> {
        const VehicleController* mine = BattleController::MyVehicle();
        const BattleConsumable* slot = mine ? mine->GetConsumable(id) : nullptr;
        if (slot == nullptr)
            return std::nullopt;
        return BattleConsumableButton::ConsumableData{slot->Amount(), slot->ReadyTime(),
                                                      slot->ReloadProgress(), slot->NeedRay()};
    };
    BattleMouseExtensionItem::consumableButtonDisabled = [](const engine::Component& component) {
        const auto* button = dynamic_cast<const BattleConsumableButton*>(&component);
        return button && button->IsDisabled();
    };
    // No crew carries a gain for battle items yet, so every item's power is its catalogue value's.
    BattleItem::crewItemGain = [](const VehicleController&, VehicleEffect::ParameterType) {
        return std::optional<float>();
    };
    BotAI::removeBot = [](VehicleController& bot, bool generationDelay) {
        BotDispatcher::RemoveBot(bot, generationDelay);
    };
    ShieldItem::bodykitShowShield = &ModelLook::ShowShield;
    // The full-tank notice is timed from the fuel now: the window's own count is only as fresh as its last
    // tick, and 0 before it has ever shown.
    PushNotifications::refillSecondsRemainingFull = [] {
        return std::optional<int32_t>(RefillGasTank::SecondsUntilFull());
    };
    // One game server: the one the client was started with.
    Settings::voiceAvailabilityChecking = &VoiceSwitcher::AvailabilityChecking;
    Settings::setMusicBoxVolume = [](float volume) { MusicBox::Volume(volume); };
    AfterBattleStatistic::openVipBank = [] { Bank::GoToBank(Bank::Tab::Vip, false, false); };
    Settings::goToBank = [](int32_t tab, bool addToHistory, bool voiceRequest) {
        Bank::GoToBank(static_cast<Bank::Tab>(tab), addToHistory, voiceRequest);
    };
    // On the Vip tab Back returns to the tab the player came from before it leaves the page.
    HangarController::bankBack = [] {
        const Bank* bank = Bank::Instance();
        const std::optional<Bank::Tab> previous = bank ? bank->PreviousTab() : std::nullopt;
        if (!bank || bank->CurrentTab() != Bank::Tab::Vip || !previous)
            return false;
        Bank::GoToBank(*previous, true, false);
        return true;
    };
    Settings::deviceAcceleration = [] { return engine::Vector3::zero(); };
    Settings::openAccountManagementWebPage = [] {};
    // The statistics page's clans button opens the clans' web page where the hangar keeps its clans manager.
    Statistics::openClansWebPage = [] {
        if (ClansManager* clans = ClansManager::Instance())
            clans->OpenClansWebPage();
        else
            engine::Debug::Log(ProfileInfo::Clan() ? "The clan's web page would open here"
                                                   : "The clan search web page would open here");
    };

    // This build runs on the device, never on the web.
    DownloadNewerVersion::isWebPlatform = [] { return false; };
    PanelSwitch::isScoresReceived = [] {
        const ScoresController* scores = ScoresController::Instance();
        return scores != nullptr && scores->IsScoresReceived();
    };
    PanelBtnsSwitcher::setScoresArrowActive = [](bool on) {
        const ScoresController* scores = ScoresController::Instance();
        engine::GameObject* toggle = scores != nullptr ? scores->btnToggleArrow.get() : nullptr;
        engine::Transform* parent = toggle != nullptr ? toggle->transform()->parent() : nullptr;
        if (auto* item =
                parent != nullptr ? parent->gameObject()->GetComponent<engine::ui::UIItem>() : nullptr)
            item->SetEnabled(on);
    };
    ScoresController::showWeeklyAwardsInfo = [](std::optional<int32_t> place, const std::string& areaKey,
                                                const std::string&, std::optional<HV::Models::League>) {
        engine::Debug::Log(core::Format("[ScoresController] Weekly awards of {0}, own place {1}", areaKey,
                                        place ? std::to_string(*place) : std::string("none")));
        if (GUIPager::HasPage("WeeklyAwardsInfo"))
            GUIPager::SetActivePage("WeeklyAwardsInfo", true, 0);
    };
    ScoresController::weeklyAwardsInfoTimer = [](const std::string& text) {
        WeeklyAwardsInfo* page = WeeklyAwardsInfo::Instance();
        if (engine::ui::Label* label = page != nullptr ? page->lblTimer.get() : nullptr)
            label->SetText(text);
    };
    FriendsManager::takeFriendsList = FriendsScoresPage::TakeFriendsList;
    // Only the animal title's vehicles are watched for idling, and its top panel shows the warnings.
    InactivityObserver::isAnimalTitleVehicle = [](const VehicleController& vehicle) {
        return dynamic_cast<const TankControllerBQ*>(&vehicle) != nullptr;
    };
    InactivityObserver::showAdditionalWarningNotice = &TopPanelValuesBQ::ShowAdditionalWarningNotice;
    InactivityObserver::hideAdditionalWarningNotice = &TopPanelValuesBQ::HideAdditionalWarningNotice;
    // The animal title's booster and crew shops; in this title neither exists, so they answer none.
    ActionBoxModuleBQ::isBoosterShopShown = &BoosterShopBQ::IsShown;
    DeltaBarsModuleVehBQ::boosterShopKits = &BoosterShopBQ::ListedBoosters;
    DeltaBarsModuleVehBQ::selectedBooster = &BoosterShopBQ::SelectedBoosterId;
    DeltaBarsModuleCrewBQ::crewInViewId = &CrewShop::CrewInViewId;
    DeltaBarsModuleCrewBQ::crewFinalGains = &UserCrew::FinalGains;

    // Without the quests, the fortune wheel's button asks for attention once it exists, and the chat's
    // with it in the hangars that hold one.
    RightPanelController::attentionWanted = [] {
        if (!ButtonOpenFortunePage::Instance())
            return std::optional<bool>();
        return std::optional<bool>(ButtonOpenFortunePage::IsRewardAvailable() ||
                                   ChatButton::HasUnreadMessages());
    };

    Http::Manager::platformGameServiceUserId = [] { return std::optional<std::string>(); };
    Http::Manager::mailRuData = [] { return std::optional<Http::Manager::MailRuData>(); };
}

// The far effects measure their distance from the camera the sounds hear from.
void ConnectEffects() {
    EffectsLinks::battleCamera = [] { return VehicleLinks::battleCamera(); };
    // The map's clouds ride on the player's own vehicle.
    EffectsLinks::myVehicle = []() -> engine::Transform* {
        VehicleController* mine = BattleRegistry::MyVehicle().get();
        return mine != nullptr ? mine->transform() : nullptr;
    };
}

// The graphics quality the settings apply, the map whose level object they swap, and the hangar the push
// notifications wait for.
void ConnectQualityAndNotifications() {
    Settings::setQualityLevel = &QualityManager::SetQualityLevel;
    Settings::objectMaterialsChanging = &QualityManager::ObjectMaterialsChanging;
    QualityManager::refreshCamo = [](engine::GameObject& vehicle) {
        if (auto* kit = vehicle.GetComponentInChildren<BodykitController>()) {
            kit->RefreshDefaultMaterials();
            kit->RefreshCurrentMaterials();
        }
    };
    Settings::currentMapName = &CurrentMapName;
    PushNotifications::hangarInitialized = [] {
        const HangarController* hangar = HangarController::Instance();
        return hangar ? std::optional<bool>(hangar->IsInitialized()) : std::nullopt;
    };
}

// The hangar tutorials' steps and the purchases they teach, and the hangar scene's super-weapon step: until a
// step family is built, its tutorial's group stays without steps and its purchase reads as not made; there is
// no leaderboard panel to close.
void ConnectHangarTutorials() {
    TutorialsController::makeSteps = MakeHangarTutorialSteps;
    TutorialsController::hasUpgradedModule = GoToModuleShopTutorial::HasUpgradedModule;
    TutorialsController::hasCamouflage = [] {
        return GameData::IsGame(Game::BeastQuarrels) ? BuyBoosterTutorialBase::HasBooster()
                                                     : GoToPatternShopTutorial::HasCamouflage();
    };
    TutorialsController::hasSuperWeaponBought = GoToSuperWeaponTutorial::HasSuperWeaponBought;
    TutorialsController::camouflageStepsExist = [] {
        return BuyPatternTutorial::Instance() || GoToBattleAfterBuyingCamoTutorial::Instance();
    };
    HV::DI::HangarInstaller::bindTutorialStep = [](HV::DI::HangarInstaller& installer) {
        installer.BindFromScene<GoToSuperWeaponTutorial>();
        // The animal title's booster step points at the vehicle shop's box, the scene's first.
        if (GameData::IsGame(Game::BeastQuarrels))
            installer.BindFromScene<ActionBoxModuleBQ>();
    };
    TutorialsController::sceneSuperWeaponStep = []() -> engine::GameObject* {
        const std::shared_ptr<engine::di::Container> container = TutorialsController::SceneDiContainer();
        GoToSuperWeaponTutorial* step =
            container ? container->TryResolve<GoToSuperWeaponTutorial>() : nullptr;
        return step ? step->gameObject() : nullptr;
    };
    TutorialsController::superWeaponStepExists = [] {
        return GoToSuperWeaponTutorial::Instance() != nullptr;
    };
    TutorialsController::enoughMoneyForSuperWeapon = GoToSuperWeaponTutorial::CheckIfEnoughMoney;
    TutorialsController::hasUpgradedCrew = [] { return false; };
    TutorialsController::hasConsumable = GoToAmmunitionTutorial::HasConsumable;
    TutorialsController::closeLeaderboard = [] {
        if (ScoresController* scores = ScoresController::Instance())
            scores->SetActive(false);
    };
}

}  // namespace

void ConnectAppearance() {
    GameData::readDecorations =
        [](core::JsonNode& tanksData,
           const JsonPrefs& options) -> std::optional<OrderedMap<int32_t, DecorationsData>> {
        AppearanceManager* manager = AppearanceManager::instance;
        if (!manager)
            return std::nullopt;
        return manager->decorationsManager.FromJsonToPropertyData(tanksData, options);
    };
}

// The hangar's way into battle opens the refill window; its friends are invited through the logged-in
// network.
void ConnectFuel() {
    HangarController::showRefillGasTankWindow = [] {
        if (RefillGasTank* window = RefillGasTank::Instance())
            window->ShowRefillGasTankWindow();
    };
    RefillGasTank::inviteFriend = [] {
        if (ISocialService* service = SocialSettings::GetSocialService())
            service->InviteFriend();
        else
            engine::Debug::LogWarning("No social network to invite friends through");
    };
    RefillGasTank::isBonusForInviteAvailable = &SocialSettings::IsBonusForInviteAvailable;
    RateThisGame::isWebPlatform = [] { return false; };
}

// The interface's sounds come from the scene's sound dispatcher and its tables; the volume settings drive
// the mixer.
void ConnectSounds() {
    Settings::setMixerVolume = [](const std::string& parameter, float value) {
        return AudioDispatcher::SetVolume(parameter, value);
    };
    AfterBattleStatistic::playCurrencySound = [] {
        HangarController::PlayInterfaceSound({UIHangarSoundEnum::CurrencySpend}, false,
                                             &HangarController::buyingSound);
    };
    BattleConsumable::playConsumableSound = [](const std::string& consumableId) {
        AudioDispatcher::PlayClip(UIBattleSoundEnum::Consumable, consumableId, false);
    };
    BattleConsumableButton::setAlarmPlaying = [](bool play) {
        if (!play)
            AudioDispatcher::StopClip(UIBattleSoundEnum::Alarm);
        else if (!AudioDispatcher::IsPlaying(UIBattleSoundEnum::Alarm))
            AudioDispatcher::PlayClip(UIBattleSoundEnum::Alarm, false);
    };
    PanelSwitch::playClip = [](const std::string& clip) {
        engine::AudioClip* found = engine::DataAssets::Load<engine::AudioClip>(clip);
        if (found != nullptr)
            AudioDispatcher::PlayClip(found);
        return found != nullptr;
    };
}

// The social services owner: the start-up waits for its signal, and every request names the identity of
// its active service.
void ConnectSocial() {
    Halvo::Loading::ServerChooser::webPlatformDefined = [] {
        const SocialSettings* owner = SocialSettings::Instance();
        return owner != nullptr && owner->AfterWebPlatformDefinedSended();
    };
    Http::Manager::socialAuthParams = [] {
        const ISocialService* active = SocialSettings::GetSocialService();
        return active != nullptr ? active->GetAuthParams() : SocialAuthParams();
    };
    AfterBattleStatistic::isSocialLoggedIn = [] { return SocialSettings::IsLoggedIn(); };
    ProfileInfo::availableSocialServicesCount = [] {
        return static_cast<int32_t>(SocialSettings::AvailableSocialServices().size());
    };
    InviteBonusLink::lastInviteChanged = [] {
        const engine::Event<>& changed = SocialSettings::OnLastInviteChanged();
        if (changed.Empty())
            return false;
        changed.Invoke();
        return true;
    };
    SocialSettings::achievementName = [](AchievementId achievement) {
        return std::string(engine::EnumName(achievement));
    };
}

namespace {

// The process's help-call controller, made by the project context; null before it is.
HV::HelpCall::HelpCallController* HelpCalls() {
    if (!engine::di::ProjectContext::HasInstance())
        return nullptr;
    const std::shared_ptr<engine::di::Container> container =
        engine::di::ProjectContext::Instance().sharedContainer();
    return container ? container->TryResolve<HV::HelpCall::HelpCallController>() : nullptr;
}

engine::Routine After(double seconds, std::function<void()> action) {
    if (seconds > 0)
        co_yield engine::WaitForSecondsRealtime(static_cast<float>(seconds));
    else
        co_yield nullptr;
    action();
}

void ConnectBroadcastsAndHelpCalls() {
    using HV::Broadcast::BroadcastMessenger;
    BroadcastMessenger::post =
        [](const std::string& path, std::vector<std::pair<std::string, std::string>> fields,
           BroadcastMessenger::Result onSuccess, BroadcastMessenger::Result onFailure) {
            std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest(path);
            for (auto& [name, value] : fields)
                request->Form().AddField(std::move(name), std::move(value));
            // The caller's outcome is told, and an outcome nobody waits for is no error.
            Http::Manager::StartAsyncRequest(
                std::move(request),
                [path, onSuccess](Http::Response&) {
                    engine::Debug::Log("[BroadcastMessenger] the server took " + path);
                    if (onSuccess)
                        onSuccess();
                },
                [path, onFailure](Http::Response&) {
                    engine::Debug::LogWarning("[BroadcastMessenger] the server did not take " + path);
                    if (onFailure)
                        onFailure();
                });
        };
    BroadcastMessenger::startTimer = [](double seconds, std::function<void()> action) {
        CoroutineHelper::Play(After(seconds, std::move(action)));
    };
    BroadcastMessenger::serverNow = &GameData::CorrectedCurrentTimeStamp;
    GameDataOptions::setHelpCallsEnabled = [](bool enabled) {
        if (HV::HelpCall::HelpCallController* calls = HelpCalls())
            calls->SetIsEnabled(enabled);
        else
            engine::Debug::LogWarning("[HelpCall] help calls are not switched: no controller is made yet");
    };
    HV::HelpCall::HelpCallChatAgent::switchOnMapCard = [](engine::di::Container& container, int32_t mapId) {
        const MapSelection* page = container.TryResolve<MapSelection>();
        if (!page)
            return false;
        for (const engine::Ref<MapSelectorItem>& card : page->MapSelectors()) {
            const auto* map = dynamic_cast<const MapSelectorBase*>(card.get());
            if (!map || static_cast<int32_t>(map->Info().id) != mapId)
                continue;
            if (engine::ui::ToggleButton* toggle = map->UiToggleButton())
                toggle->SetIsOn(true);
            engine::Debug::Log("[HelpCall] the map selection switches on the card of map " +
                               engine::EnumName(map->Info().id));
            return true;
        }
        return false;
    };
    HoverLanceTestSwitcher::handleNewHelpCall = [](const HV::HelpCall::HelpCall& call,
                                                   HV::HelpCall::HelpCallController::SenderArea area) {
        if (HV::HelpCall::HelpCallController* calls = HelpCalls())
            calls->HandleNewHelpCall(call, area);
    };
}

}  // namespace

void ConnectAdverts() {
    engine::sdk::AdNetwork::Current().SetTimer([](double seconds, std::function<void()> end) {
        CoroutineHelper::Play(After(seconds, std::move(end)));
    });
    ThirdPartyAdsManager::makeServices = [] {
        std::string gameId;
        if (ServiceSettings* settings = ServiceSettings::Services()) {
            if (const ServiceSettings::Service* ads = settings->Item(ServiceSettingsKeys::Service::VantaAds))
                gameId = ads->Item(ServiceSettingsKeys::Field::GameID);
        }
        std::vector<std::unique_ptr<ThirdPartyAdsService>> services;
        services.push_back(std::make_unique<VideoAdsService>(
            "VantaAds", std::vector<std::string>{"Android", "IPhonePlayer"}, std::move(gameId)));
        return services;
    };
    GameDataOptions::setupAdsService = &ThirdPartyAdsManager::SetupService;
    // The network's errors reach the crash reporter under the service's and callback's tag.
    VideoAdsService::crashLog = [](const std::string& message, const std::string& tag) {
        CrashlyticsInit::Log(tag, message);
    };
    ProfileInfo::hasRewardedVideo = [](const std::string& platform) {
        const ThirdPartyAdsService* service = ThirdPartyAdsManager::GetServiceWithName(platform);
        return service != nullptr && service->HasRewardedVideos();
    };
}

// The mobile-analytics wrapper reads the hangar, the battle and the lessons above it; page visits and the
// profile saves report through it.
void ConnectMobileAnalytics() {
    using HVAppMetrica::AppMetricaWrapper;
    AppMetricaWrapper::firstEnterPending = [] { return static_cast<bool>(HangarController::FirstEnter); };
    AppMetricaWrapper::myPlayerId = &BattleController::MyPlayerId;
    AppMetricaWrapper::currentMapName = &CurrentMapName;
    AppMetricaWrapper::battleEndCauseWords = [](int32_t cause) {
        return EnumExtensions::ToFriendlyString(static_cast<BattleController::EndBattleCause>(cause));
    };
    AppMetricaWrapper::battleLessonWords = [](int32_t lesson) {
        return EnumExtensions::ToFriendlyString(static_cast<BattleTutorial::BattleLessons>(lesson));
    };
    Http::ProfileSaveRequest::addDeviceId = &AppMetricaWrapper::AddDeviceId;
    Http::ProfileSaveRequest::clearDeviceId = &AppMetricaWrapper::ClearDeviceId;
    GUIPager::reportVisit = [](const std::string& screen, const std::string& previous) {
        if (AppMetricaWrapper* wrapper = AppMetricaWrapper::Live())
            wrapper->ReportEvent(HVAppMetrica::Events::Visit).Next(screen).Next(previous).Send();
    };
}

// The analytics dispatcher reads the battle above it: whose consumable was used, and on which map.
void ConnectAnalyticsDispatcher() {
    AnalyticsDispatcher::myPlayerId = &BattleController::MyPlayerId;
    AnalyticsDispatcher::currentMapName = &CurrentMapName;
}

// The car reads the battle screen's hand-brake and fire buttons.
void ConnectCar() {
    CarController::isHandBrakePressed = &HandBrakeButton::IsPressed;
    CarController::isFireButtonPressed = [](GunShellInfo::ShellType shellType) {
        const BattleGUI::FireButtonTable& buttons = BattleGUI::FireButtons();
        const auto found = buttons.find(shellType);
        const FireButtonBase* button = found != buttons.end() ? found->second.get() : nullptr;
        return button != nullptr && button->IsPressed();
    };
}

// The wheeled-tank title's vehicle places the battle screen's static gunsight ahead of its turret.
void ConnectStaticGunSight() {
    VehicleLinks::showStaticGunSight = [](engine::Vector3 position) {
        const BattleGUI* hud = BattleGUI::Instance();
        if (IGunSight* sight = hud != nullptr ? hud->GunSight() : nullptr)
            sight->ShowStaticGunSight(position);
    };
}

// A flying vehicle outside the map's warning box warns its player, unless the score table covers the battle.
void ConnectFlightOutOfMap() {
    VehicleLinks::outOfMapNotify = [](bool shown) {
        if (Notifier* notifier = Notifier::Instance()) {
            if (shown)
                notifier->ShowOutOfMapNotify();
            else
                notifier->StopOutOfMapNotify();
        }
    };
    VehicleLinks::statTableOnScreen = &StatTable::OnScreen;
}

// A flying vehicle flies at the speed its player's throttle slider asks.
void ConnectFlightThrottle() {
    FlightController::throttleValue = &ThrottleLevel::Value;
    // The warplane's effects controller is a component of its template.
    AircraftController::updateEffects = [](AircraftController& aircraft, float accelerationValue) {
        if (auto* effects = aircraft.GetComponent<VehicleEffectsControllerCDL>())
            effects->UpdateEffects(accelerationValue);
    };
}

// The flying vehicles aim as far as the battle's radar sees; the warplane shows its lock on the gunsight's
// bar, the HUD's fire-button switch tells which lock runs, and the super-weapon layer's button how long the
// super weapon's takes.
void ConnectAircraftGuidance() {
    VehicleLinks::radarVisibleDistance = &RadarController::MaxVisibleDistance;
    VehicleLinks::isSuperWeaponUse = [] {
        const FireButtonSwitcherToSuperWeapon* switcher = FireButtonSwitcherToSuperWeapon::Instance();
        return switcher != nullptr && switcher->IsSuperWeaponUse();
    };
    VehicleLinks::superWeaponButtonInfo = []() -> const ConsumableInfo* {
        const SuperWeaponLayerSL* layer = SuperWeaponLayerSL::Instance();
        const BattleConsumableButton* button = layer != nullptr ? layer->SuperWeaponButton() : nullptr;
        return button != nullptr ? button->Info() : nullptr;
    };
    VehicleLinks::setLockProgress = [](float progress) {
        const BattleGUI* hud = BattleGUI::Instance();
        IGunSight* sight = hud != nullptr ? hud->GunSight() : nullptr;
        if (IProgressBar* bar = sight != nullptr ? sight->TargetLockedProgressBar() : nullptr)
            bar->SetPercentage(progress);
    };
}

// The animal title's vehicle: its notices on the top panel, the indicator of a vehicle hidden in cover, and
// the decorative stick that mirrors its movement.
void ConnectAnimalVehicle() {
    VehicleLinks::showAdditionalNotice = &TopPanelValues::ShowAdditionalNotice;
    // The own side's animals stay drawn in cover: only the title's marker tells that they are hidden.
    VehicleLinks::showIndicatorInvisibleMark = [](int playerId, bool shown) {
        if (dynamic_cast<TankIndicatorBQ*>(TankIndicators::GetIndicator(playerId)) == nullptr)
            return false;
        TankIndicatorBQ::ApplyVisibility(playerId, !shown);
        return true;
    };
    VehicleLinks::setIndicatorBodyShown = [](int playerId, bool shown) {
        const TankIndicator* indicator = TankIndicators::GetIndicator(playerId);
        if (engine::Transform* body = indicator != nullptr ? indicator->wrapperTankIndicator.get() : nullptr)
            body->gameObject()->SetActive(shown);
    };
    BattleControlsLinks::myVehicleAxis = []() -> std::optional<engine::Vector2> {
        auto* animal = dynamic_cast<TankControllerBQ*>(BattleController::MyVehicle());
        if (animal == nullptr)
            return std::nullopt;
        return animal->VehicleAxis();
    };
}

// The animal title's bots and vehicle ask its battle tutorial for the lesson and for the next bot's spawn
// point; its consumable row places the tutorial's tap hint on its first button.
void ConnectAnimalBattleTutorial() {
    VehicleLinks::battleTutorialLessonBQ = []() -> std::optional<int> {
        const BattleTutorial* tutorial = BattleTutorial::Instance();
        if (tutorial == nullptr)
            return std::nullopt;
        return static_cast<int>(tutorial->CurrentBattleLesson());
    };
    VehicleLinks::battleTutorialSpawnIndexBQ = []() -> std::optional<int> {
        auto* tutorial = dynamic_cast<BattleTutorialBQ*>(BattleTutorial::Instance());
        if (tutorial == nullptr)
            return std::nullopt;
        return tutorial->IndexSpawnPoint();
    };
    Module_ConsumableButtons::placeTutorialTapHint = [](engine::Vector3 position) {
        const auto* tutorial = dynamic_cast<BattleTutorialBQ*>(BattleTutorial::Instance());
        if (engine::Transform* hint = tutorial != nullptr ? tutorial->StickRightTap() : nullptr)
            hint->SetPosition(position);
    };
}

void ConnectHooks() {
    ConnectAnimalVehicle();
    ConnectAnimalBattleTutorial();
    ConnectMobileAnalytics();
    ConnectAnalyticsDispatcher();
    ConnectBroadcastsAndHelpCalls();
    ConnectAdverts();
    ConnectSocial();
    ConnectAppearance();
    ConnectFuel();
    ConnectQualityAndNotifications();
    ConnectEffects();
    ConnectBuiltSubsystems();
    ConnectBattleSettings();
    ConnectScoreTableAndFeed();
    ConnectVehicleShop();
    ConnectAbsentSubsystems();
    ConnectAnalytics();
    ConnectSounds();
    ConnectBattleMarkersAndTopPanel();
    ConnectHangarTutorials();
    ConnectCar();
    ConnectStaticGunSight();
    ConnectFlightOutOfMap();
    ConnectFlightThrottle();
    ConnectAircraftGuidance();
}

}  // namespace deepreign
