/*
 * Turns one macro list of events into both the id enum and the table of id names, so a new row
 * reaches the two together and they cannot drift apart. Each expansion defines its own
 * three-argument macro, passes it as X and undefines it afterwards. Both expansions here drop the
 * Payload argument, so the payload classes need not be declared in this header; code that expands
 * the list and uses Payload must have them in scope, as the test does. That test expands the same
 * rows to send a sample payload through the photon adapter, and expects a mismatch for the ids in
 * its localOnly set.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"

// Every event of the bus with the class of its payload, which senders and handlers use. On the wire
// the range of an id picks the decoder (EventInfo::CommonDeserialize); a test holds the two together.
#define EVENT_ID_LIST(X) \
    X(AfterLocalizationLoad, 10, EventInfo_SimpleEvent) \
    X(AfterHangarInit, 11, EventInfo_SimpleEvent) \
    X(MainTankAppeared, 12, EventInfo_SimpleEvent) \
    X(TouchableAreaChanged, 13, EventInfo_SimpleEvent) \
    X(LeftRoom, 15, EventInfo_SimpleEvent) \
    X(ProfileInfoLoadedFromServer, 16, EventInfo_SimpleEvent) \
    X(OnLanguageChange, 17, EventInfo_SimpleEvent) \
    X(AfterFacebookInitialized, 18, EventInfo_SimpleEvent) \
    X(ServerDataReceived, 19, EventInfo_SimpleEvent) \
    X(AfterWebPlatformDefined, 20, EventInfo_SimpleEvent) \
    X(FriendInviteSuccess, 21, EventInfo_SimpleEvent) \
    X(TeamScoreChanged, 22, EventInfo_SimpleEvent) \
    X(WindowModeChanged, 23, EventInfo_SimpleEvent) \
    X(WeeklyAwardsChanged, 24, EventInfo_SimpleEvent) \
    X(GameModeChanged, 25, EventInfo_SimpleEvent) \
    X(MyTankRespawned, 26, EventInfo_SimpleEvent) \
    X(VehiclesUpgradesReceived, 27, EventInfo_SimpleEvent) \
    X(TroubleDisconnect, 28, EventInfo_SimpleEvent) \
    X(PlayerFled, 29, EventInfo_SimpleEvent) \
    X(ScoresBoxActivated, 30, EventInfo_SimpleEvent) \
    X(NickNameChanged, 31, EventInfo_SimpleEvent) \
    X(GameProlonged, 32, EventInfo_SimpleEvent) \
    X(VKAndroidInitialized, 33, EventInfo_SimpleEvent) \
    X(OnExitToHangar, 34, EventInfo_SimpleEvent) \
    X(SettingsSubmited, 35, EventInfo_SimpleEvent) \
    X(ClanChanged, 36, EventInfo_SimpleEvent) \
    X(TapjoyContentReceived, 37, EventInfo_SimpleEvent) \
    X(AvatarSettingsChanged, 38, EventInfo_SimpleEvent) \
    X(ScoresHighlightedItemsReady, 39, EventInfo_SimpleEvent) \
    X(ResolutionChanged, 40, EventInfo_SimpleEvent) \
    X(BankInitialized, 41, EventInfo_SimpleEvent) \
    X(VehicleShopFilled, 42, EventInfo_SimpleEvent) \
    X(PatternShopFilled, 43, EventInfo_SimpleEvent) \
    X(DecalShopFilled, 44, EventInfo_SimpleEvent) \
    X(SpecialOffersInitialized, 45, EventInfo_SimpleEvent) \
    X(GameUpdateRequired, 46, EventInfo_SimpleEvent) \
    X(PhotonRoomCustomPropertiesChanged, 47, EventInfo_SimpleEvent) \
    X(ChangeZoomState, 48, EventInfo_SimpleEvent) \
    X(TankTakeDamageNeedVoice, 49, EventInfo_SimpleEvent) \
    X(WentToBattle, 50, EventInfo_SimpleEvent) \
    X(GameCenterDisabled, 51, EventInfo_SimpleEvent) \
    X(TutorialOrderOverriden, 52, EventInfo_SimpleEvent) \
    X(TutorialsInitialized, 53, EventInfo_SimpleEvent) \
    X(MyVehicleCrashing, 55, EventInfo_SimpleEvent) \
    X(BattleGUIIntialized, 57, EventInfo_SimpleEvent) \
    X(ShopInfoLoadedFromServer, 59, EventInfo_SimpleEvent) \
    X(FlareLaunched, 61, EventInfo_SimpleEvent) \
    X(PhotonRoomListReceived, 62, EventInfo_SimpleEvent) \
    X(PhotonJoinedRoom, 63, EventInfo_SimpleEvent) \
    X(BeforeReconnecting, 64, EventInfo_SimpleEvent) \
    X(NickNameManuallyChanged, 65, EventInfo_SimpleEvent) \
    X(SACLOSLaunched, 66, EventInfo_IB) \
    X(QualitySettingsChanged, 67, EventInfo_SimpleEvent) \
    X(ShopManagerItemsLoaded, 68, EventInfo_SimpleEvent) \
    X(JoinRoomFailed, 69, EventInfo_SimpleEvent) \
    X(MasterDisconnectAnswer, 70, EventInfo_SimpleEvent) \
    X(RoomBusyListTrimmed, 71, EventInfo_SimpleEvent) \
    X(PlayerLevelChanged, 72, EventInfo_SimpleEvent) \
    X(BattleQuestUpdated, 73, EventInfo_SimpleEvent) \
    X(TeamChange, 74, EventInfo_SimpleEvent) \
    X(FriendsScoresHighlightedItemsReady, 75, EventInfo_SimpleEvent) \
    X(BattleSettingsSubmited, 76, EventInfo_SimpleEvent) \
    X(BattleTutorialSkipping, 77, EventInfo_SimpleEvent) \
    X(OnReadyToStartWindowsQueue, 78, EventInfo_SimpleEvent) \
    X(ProfileServerChoosed, 79, EventInfo_SimpleEvent) \
    X(RewardedVideoClicked, 80, EventInfo_SimpleEvent) \
    X(DeathAnimationDone, 81, EventInfo_SimpleEvent) \
    X(VipAccountPurchased, 82, EventInfo_SimpleEvent) \
    X(SoundVolumeChanged, 83, EventInfo_SimpleEvent) \
    X(SwitchMasterFromMe, 84, EventInfo_SimpleEvent) \
    X(TankJoinedBattle, 100, EventInfo_I) \
    X(TankRespawned, 101, EventInfo_I) \
    X(TankOutOfTime, 102, EventInfo_I) \
    X(PlayerKickout, 103, EventInfo_I) \
    X(GoldAcquired, 104, EventInfo_I) \
    X(SilverAcquired, 105, EventInfo_I) \
    X(ExperienceAcquired, 106, EventInfo_I) \
    X(VehicleSelected, 107, EventInfo_I) \
    X(FuelAcquired, 108, EventInfo_I) \
    X(TankLeftTheGame, 109, EventInfo_I) \
    X(TakeYourTeamId, 111, EventInfo_I) \
    X(FuelUpdated, 112, EventInfo_I) \
    X(MaxFuelUpdated, 113, EventInfo_I) \
    X(VipTimerUpdated, 114, EventInfo_I) \
    X(GoldRushPlayerStakes, 115, EventInfo_I) \
    X(RevengeDone, 116, EventInfo_I) \
    X(TimerTick, 117, EventInfo_SimpleEvent) \
    X(QualityLevelChanged, 118, EventInfo_I) \
    X(MyTankShots, 119, EventInfo_I) \
    X(DecalSelected, 120, EventInfo_I) \
    X(CamouflageBought, 121, EventInfo_I) \
    X(VehicleBought, 122, EventInfo_I) \
    X(VehicleInstalled, 123, EventInfo_I) \
    X(ModuleBought, 124, EventInfo_I) \
    X(NewPlayerConnected, 125, EventInfo_I) \
    X(PlayerDisconnected, 126, EventInfo_I) \
    X(VehicleCrashing, 127, EventInfo_I) \
    X(VoiceRequired, 128, EventInfo_I) \
    X(TutorialCompleted, 129, EventInfo_I) \
    X(BattleLessonAccomplished, 130, EventInfo_I) \
    X(BattleEnd, 131, EventInfo_I) \
    X(QuestCompleted, 132, EventInfo_I) \
    X(NormalDisconnectNotice, 133, EventInfo_I) \
    X(PatternSelected, 134, EventInfo_I) \
    X(WeaponOverheated, 135, EventInfo_I) \
    X(PatternExpired, 136, EventInfo_I) \
    X(DecalExpired, 137, EventInfo_II) \
    X(ModuleSelected, 138, EventInfo_I) \
    X(StartTurretRotation, 139, EventInfo_I) \
    X(StopTurretRotation, 140, EventInfo_I) \
    X(WeaponReloaded, 141, EventInfo_I) \
    X(BattleLessonStarted, 142, EventInfo_I) \
    X(HangarVehicleGeometryLoaded, 143, EventInfo_I) \
    X(ConsumableBought, 144, EventInfo_I) \
    X(FlagSettingsChanged, 145, EventInfo_I) \
    X(VipConsumableClicked, 146, EventInfo_I) \
    X(DailyBonusTaken, 147, EventInfo_I) \
    X(FortuneWheelRolled, 148, EventInfo_I) \
    X(ConsumableKitBought, 149, EventInfo_I) \
    X(BattleVehicleMaterialsChanged, 150, EventInfo_I) \
    X(BattleVehicleMaterialsPooled, 151, EventInfo_I) \
    X(CachedBattleConsumableDestroyed, 152, EventInfo_I) \
    X(VehicleExploded, 153, EventInfo_I) \
    X(TutorialStarted, 154, EventInfo_I) \
    X(StickerBought, 155, EventInfo_I) \
    X(CrewSelected, 156, EventInfo_I) \
    X(CrewBought, 157, EventInfo_I) \
    X(CrewInstalled, 158, EventInfo_I) \
    X(DecorationInstalled, 161, EventInfo_I) \
    X(DecorationBought, 162, EventInfo_I) \
    X(DecorationUninstalled, 163, EventInfo_I) \
    X(DecalBought, 164, EventInfo_I) \
    X(TryingTakeItem, 201, EventInfo_II) \
    X(TankHealthChanged, 202, EventInfo_II) \
    X(TankEffectCancelled, 203, EventInfo_II) \
    X(ProfileMoneyChange, 204, EventInfo_II) \
    X(TankAvailabilityChanged, 205, EventInfo_II) \
    X(StartBurstFire, 206, EventInfo_II) \
    X(StopBurstFire, 207, EventInfo_II) \
    X(BonusDestroyed, 208, EventInfo_II) \
    X(EngineStateChanged, 209, EventInfo_II) \
    X(NewLayerInTeamMask, 210, EventInfo_II) \
    X(OffLayerInTeamMask, 211, EventInfo_II) \
    X(VehicleRotationStateChanged, 212, EventInfo_II) \
    X(ConsumableUsed, 213, EventInfo_II) \
    X(TankShotMissed, 214, EventInfo_II) \
    X(BattleCamouflageDrawn, 215, EventInfo_II) \
    X(BattleStickerDrawn, 216, EventInfo_II) \
    X(GearSwitched, 217, EventInfo_II) \
    X(ShellExploded, 218, EventInfo_II) \
    X(CrewUpgradeBought, 219, EventInfo_II) \
    X(CrewUpgradeDeliveryBought, 220, EventInfo_II) \
    X(HelicopterKilled, 300, EventInfo_IIV) \
    X(StartBurstAimedFire, 502, EventInfo_III) \
    X(StopBurstAimedFire, 503, EventInfo_III) \
    X(TankKilled, 504, EventInfo_III) \
    X(SecondaryWeaponUsed, 600, EventInfo_IIIV) \
    X(DroneAttack, 601, EventInfo_IIIV) \
    X(ShowNextPage, 700, EventInfo_S) \
    X(PhotonDisconnectWithCause, 701, EventInfo_S) \
    X(ItemTaken, 800, EventInfo_IIII) \
    X(DroneTakesDamage, 801, EventInfo_IIII) \
    X(NowImMaster, 900, EventInfo_B) \
    X(VipStatusUpdated, 901, EventInfo_B) \
    X(OnStatTableChangeVisibility, 902, EventInfo_B) \
    X(MessageBoxChangeVisibility, 904, EventInfo_B) \
    X(FlareLaunchRequired, 906, EventInfo_B) \
    X(MissileThreat, 907, EventInfo_B) \
    X(SACLOSLaunchRequired, 908, EventInfo_B) \
    X(ZoomStateChanged, 910, EventInfo_B) \
    X(HighPingAlarm, 911, EventInfo_B) \
    X(OnNotifierChangeVisibility, 913, EventInfo_B) \
    X(OnBattleSettingsChangeVisibility, 914, EventInfo_B) \
    X(OnBattleChatCommandsChangeVisibility, 915, EventInfo_B) \
    X(TurnBack, 916, EventInfo_B) \
    X(CanUseWeapon, 917, EventInfo_B) \
    X(ChangeRoomPlatoonCount, 918, EventInfo_B) \
    X(TankEffectApply, 1100, EventInfo_IE) \
    X(ShellEffect, 1101, EventInfo_IE) \
    X(TankEffectRequest, 1102, EventInfo_IE) \
    X(SACLOSAimed, 1200, EventInfo_IB) \
    X(TargetLockChanged, 1201, EventInfo_IB) \
    X(SuperWeaponAimed, 1202, EventInfo_IB) \
    X(DecorationSelected, 1203, EventInfo_IB) \
    X(ShellStateChanged, 1400, EventInfo_BIIII) \
    X(FirstRequestToMaster, 1500, EventInfo_U) \
    X(TankTakesDamage, 1501, EventInfo_U) \
    X(BattleChatCommand, 1502, EventInfo_U) \
    X(ChangeElementStateRequest, 1503, EventInfo_U) \
    X(TankDamageApplied, 1504, EventInfo_U) \
    X(ChangeConsumableInventoryState, 1505, EventInfo_U) \
    X(ConsumableInventoryStateChanged, 1506, EventInfo_U) \
    X(DeadZoneObjectStateChanged, 1507, EventInfo_U) \
    X(DiscountStateChanged, 1508, EventInfo_U) \
    X(ShellHit, 1509, EventInfo_U) \
    X(PageChanged, 1510, EventInfo_U) \
    X(ModuleReceived, 1511, EventInfo_U) \
    X(WatchedRewardedVideoServerResponse, 1512, EventInfo_U) \
    X(ActionBoxButtonClicked, 1513, EventInfo_U) \
    X(StartBurstFireCustom, 1514, EventInfo_U) \
    X(CrewUpgraded, 1515, EventInfo_U) \
    X(SecondaryWeaponUsedHL, 1516, EventInfo_U) \
    X(TargetAimed, 1700, EventInfo_IIB) \
    X(Manual, 10002, EventInfo_SimpleEvent)

// Each row supplies its number explicitly: X(TankKilled, 504, EventInfo_III) becomes TankKilled =
// 504, so moving a row changes no id. The test passes this int32_t value to the adapter and
// expects it back, so renumbering an event changes what peers exchange and may put it in a range
// with another decoder. The numbers have gaps, for example 13 is followed by 15, so they cannot
// serve as indices or be walked by counting. A repeated name fails to compile, but a repeated
// number does not: the two enumerators would simply compare equal. An int32_t cast to EventId may
// match no enumerator.
enum class EventId : int32_t {
#define EVENT_ID_ENUM(name, value, Payload) name = value,
    EVENT_ID_LIST(EVENT_ID_ENUM)
#undef EVENT_ID_ENUM
};

// The parameter is unnamed because only its type matters: it selects this overload, and the value
// passed is ignored. X(LeftRoom, 15, EventInfo_SimpleEvent) yields the entry {EventId::LeftRoom,
// "LeftRoom"}; the text is the row's exact spelling, so renaming an event also changes its name
// string. The number is not stored separately, since the enumerator carries it. std::to_array
// takes the element type as given and deduces the length, so the array has one entry per row, in
// list order, with no count to maintain. That length is part of the deduced return type, so
// callers need this body visible, not just a declaration.
constexpr auto EnumNameTable(EventId) {
#define EVENT_ID_ENTRY(name, value, Payload) engine::EnumEntry<EventId>{EventId::name, #name},
    return std::to_array<engine::EnumEntry<EventId>>({EVENT_ID_LIST(EVENT_ID_ENTRY)});
#undef EVENT_ID_ENTRY
}
