/*
 * Defines numbered enumerations for analytics events and, for each, a table that pairs every value
 * with its identifier as text. The tables are overloads of EnumNameTable told apart by the
 * enumeration's type, so generic code can get the right one by passing a value. LeftBattleAction,
 * at the end, turns the numeric cause of a battle's end into one of the actions. Values and names
 * are written out separately, so adding or renaming an enumerator means changing both the
 * enumeration and its table.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/base/EnumNames.h"

// The vocabulary of analytics texts: a value's words (EnumExtensions::ToFriendlyString) head a text, so the
// services only ever see these names and ids.
namespace AnalyticsEnums {

// Values run from 0 to 39 without a gap and are written out, so reordering the lines changes no
// number. Add a new one at the end with the next number and give it a row in the name table.
enum class Category : int32_t {
    None = 0,
    NicknameChanging = 1,
    FuelBuying = 2,
    VehicleBuying = 3,
    ModuleBuying = 4,
    ModuleDeliveryBuying = 5,
    LevelUp = 6,
    CamouflageBuying = 7,
    StickerBuying = 8,
    VIPAccountBuying = 9,
    FacebookIntegration = 10,
    JoinBattle = 11,
    LeaveBattle = 12,
    PickedUpBonus = 13,
    RespawnHastenBuying = 14,
    RespawnBonusBuying = 15,
    GameProlongationBuying = 16,
    SilverEarnedInBattle = 17,
    GoldEarnedInBattle = 18,
    ExperienceEarnedInBattle = 19,
    Quest = 20,
    RewardForQuest = 21,
    RewardForAllQuest = 22,
    SpecialOffer = 23,
    Advertisement = 24,
    Tutorials = 25,
    BattleLessons = 26,
    PhotonDisconnect = 27,
    ChooseServer = 28,
    RewardedVideo = 29,
    ConsumableUsage = 30,
    ConsumableBuying = 31,
    VIPConsumableClicked = 32,
    VIPAccountBoughtAfterVIPConsumableClicked = 33,
    DailyBonus = 34,
    FortuneWheel = 35,
    ConsumableKitBuying = 36,
    CrewBuying = 37,
    CrewUpgrading = 38,
    CrewUpgradeDeliveryBuying = 39,
};

// Scoped like the other enumerations, which lets names such as None, Quest and PlayerLevel appear
// in more than one of them without clashing.
enum class Action : int32_t {
    None = 0,
    ClosedWindow = 1,
    Bought = 2,
    NotEnoughMoney = 3,
    Cancelled = 4,
    Succeed = 5,
    Failed = 6,
    GotViaFacebookInvitation = 7,
    GotViaMoimirInvitation = 8,
    GotViaOdnoklassnikiInvitation = 9,
    GotViaVKAndroidInvitation = 10,
    GotViaVKWebGLInvitation = 11,
    GotViaVKiOSInvitation = 12,
    Completed = 13,
    // The eight values from 14 to 21 tell how a battle was left. LeftBattleAction can return six
    // of them; LeftBattleManually and LeftBattleDisconnected are not among its results.
    LeftBattleManually = 14,
    LeftBattleInactive = 15,
    LeftBattleTimeouted = 16,
    LeftBattleDisconnected = 17,
    LeftBattlePaused = 18,
    LeftBattleForSecondEnter = 19,
    LeftBattleCompletedTutorial = 20,
    LeftBattleUnknownCause = 21,
    Finished = 22,
    Skipped = 23,
    Displayed = 24,
    Clicked = 25,
    Taken = 26,
    Rolled = 27,
};

enum class Label : int32_t { None = 0, Accepted = 1, Rejected = 2, ForReward = 3, Default = 4, PlayerLevel = 5 };

// What the id that follows it in a text is.
enum class Subject : int32_t {
    None = 0,
    VehicleID = 1,
    ModuleType = 2,
    CamouflageID = 3,
    StickerID = 4,
    VIPOfferID = 5,
    MapName = 6,
    Quest = 7,
    Tutorial = 8,
    BattleLesson = 9,
    CrewID = 10,
    PlayerLevel = 11,
    GoldAmount = 12,
    SilverAmount = 13,
    ExperienceAmount = 14,
    BonusType = 15,
    // The five ranges from here to MoreThan25 meet without gap or overlap over whole numbers from
    // 0 up: 5 belongs to From2To5, 6 to From6To10, 25 to From11To25 and 26 to MoreThan25.
    From0To1 = 16,
    From2To5 = 17,
    From6To10 = 18,
    From11To25 = 19,
    MoreThan25 = 20,
    // A second, coarser set of ranges, again without gaps: 1000 still belongs to From0To1000 and
    // 1001 starts the next, while 4000 is the last number before MoreThan4000.
    From0To1000 = 21,
    From1001To2000 = 22,
    From2001To3000 = 23,
    From3001To4000 = 24,
    MoreThan4000 = 25,
    FreeVehicle = 26,
    // The sources of an advert: the ads service's network, a second network, the game's maker.
    VideoAds = 27,
    PartnerAds = 28,
    Halvorix = 29,
    PhotonDisconnectCause = 30,
    GameMode = 31,
    Region = 32,
    State = 33,
    ConsumableID = 34,
    Day = 35,
    Reward = 36,
    KitID = 37,
    QualityLevel = 38,
};

// Has no None, so a zero-initialised value reads as Battle and cannot stand for "no screen".
enum class Screens : int32_t { Battle = 0, Eula = 1, EnterName = 2, RateThisGame = 3 };

// Acheivement is spelled as the services know it.
enum class SocialPostCategory : int32_t {
    // Zero is a real category here too, so an unset value cannot be told from StartPlaying.
    StartPlaying = 0,
    NewLevelReached = 1,
    NewRecord = 2,
    NewRecordExperience = 3,
    Acheivement = 4,
};

// The unnamed parameter only selects the overload; its value is not used. The function has to stay
// in the namespace of its enumeration for argument-dependent lookup to find it from outside.
constexpr auto EnumNameTable(Category) {
    using enum Category;
    // std::to_array takes the array's size from the rows, here 40, so a forgotten row makes the
    // table shorter and does not stop this function from compiling.
    return std::to_array<engine::EnumEntry<Category>>({
        {None, "None"},
        {NicknameChanging, "NicknameChanging"},
        {FuelBuying, "FuelBuying"},
        {VehicleBuying, "VehicleBuying"},
        {ModuleBuying, "ModuleBuying"},
        {ModuleDeliveryBuying, "ModuleDeliveryBuying"},
        {LevelUp, "LevelUp"},
        {CamouflageBuying, "CamouflageBuying"},
        {StickerBuying, "StickerBuying"},
        {VIPAccountBuying, "VIPAccountBuying"},
        {FacebookIntegration, "FacebookIntegration"},
        {JoinBattle, "JoinBattle"},
        {LeaveBattle, "LeaveBattle"},
        {PickedUpBonus, "PickedUpBonus"},
        {RespawnHastenBuying, "RespawnHastenBuying"},
        {RespawnBonusBuying, "RespawnBonusBuying"},
        {GameProlongationBuying, "GameProlongationBuying"},
        {SilverEarnedInBattle, "SilverEarnedInBattle"},
        {GoldEarnedInBattle, "GoldEarnedInBattle"},
        {ExperienceEarnedInBattle, "ExperienceEarnedInBattle"},
        {Quest, "Quest"},
        {RewardForQuest, "RewardForQuest"},
        {RewardForAllQuest, "RewardForAllQuest"},
        {SpecialOffer, "SpecialOffer"},
        {Advertisement, "Advertisement"},
        {Tutorials, "Tutorials"},
        {BattleLessons, "BattleLessons"},
        {PhotonDisconnect, "PhotonDisconnect"},
        {ChooseServer, "ChooseServer"},
        {RewardedVideo, "RewardedVideo"},
        {ConsumableUsage, "ConsumableUsage"},
        {ConsumableBuying, "ConsumableBuying"},
        {VIPConsumableClicked, "VIPConsumableClicked"},
        {VIPAccountBoughtAfterVIPConsumableClicked, "VIPAccountBoughtAfterVIPConsumableClicked"},
        {DailyBonus, "DailyBonus"},
        {FortuneWheel, "FortuneWheel"},
        {ConsumableKitBuying, "ConsumableKitBuying"},
        {CrewBuying, "CrewBuying"},
        {CrewUpgrading, "CrewUpgrading"},
        {CrewUpgradeDeliveryBuying, "CrewUpgradeDeliveryBuying"},
    });
}

constexpr auto EnumNameTable(Action) {
    using enum Action;
    // The 28 rows follow the order of the enumeration, which makes a missing one easy to spot by
    // eye.
    return std::to_array<engine::EnumEntry<Action>>({
        {None, "None"},
        {ClosedWindow, "ClosedWindow"},
        {Bought, "Bought"},
        {NotEnoughMoney, "NotEnoughMoney"},
        {Cancelled, "Cancelled"},
        {Succeed, "Succeed"},
        {Failed, "Failed"},
        {GotViaFacebookInvitation, "GotViaFacebookInvitation"},
        {GotViaMoimirInvitation, "GotViaMoimirInvitation"},
        {GotViaOdnoklassnikiInvitation, "GotViaOdnoklassnikiInvitation"},
        {GotViaVKAndroidInvitation, "GotViaVKAndroidInvitation"},
        {GotViaVKWebGLInvitation, "GotViaVKWebGLInvitation"},
        {GotViaVKiOSInvitation, "GotViaVKiOSInvitation"},
        {Completed, "Completed"},
        {LeftBattleManually, "LeftBattleManually"},
        {LeftBattleInactive, "LeftBattleInactive"},
        {LeftBattleTimeouted, "LeftBattleTimeouted"},
        {LeftBattleDisconnected, "LeftBattleDisconnected"},
        {LeftBattlePaused, "LeftBattlePaused"},
        {LeftBattleForSecondEnter, "LeftBattleForSecondEnter"},
        {LeftBattleCompletedTutorial, "LeftBattleCompletedTutorial"},
        {LeftBattleUnknownCause, "LeftBattleUnknownCause"},
        {Finished, "Finished"},
        {Skipped, "Skipped"},
        {Displayed, "Displayed"},
        {Clicked, "Clicked"},
        {Taken, "Taken"},
        {Rolled, "Rolled"},
    });
}

constexpr auto EnumNameTable(Label) {
    using enum Label;
    return std::to_array<engine::EnumEntry<Label>>({{None, "None"},
                                                    {Accepted, "Accepted"},
                                                    {Rejected, "Rejected"},
                                                    {ForReward, "ForReward"},
                                                    {Default, "Default"},
                                                    {PlayerLevel, "PlayerLevel"}});
}

// The using declaration inside the body makes Quest and PlayerLevel mean the Subject values here,
// although Category and Label have enumerators of the same names.
constexpr auto EnumNameTable(Subject) {
    using enum Subject;
    return std::to_array<engine::EnumEntry<Subject>>({
        {None, "None"},
        {VehicleID, "VehicleID"},
        {ModuleType, "ModuleType"},
        {CamouflageID, "CamouflageID"},
        {StickerID, "StickerID"},
        {VIPOfferID, "VIPOfferID"},
        {MapName, "MapName"},
        {Quest, "Quest"},
        {Tutorial, "Tutorial"},
        {BattleLesson, "BattleLesson"},
        {CrewID, "CrewID"},
        {PlayerLevel, "PlayerLevel"},
        {GoldAmount, "GoldAmount"},
        {SilverAmount, "SilverAmount"},
        {ExperienceAmount, "ExperienceAmount"},
        {BonusType, "BonusType"},
        {From0To1, "From0To1"},
        {From2To5, "From2To5"},
        {From6To10, "From6To10"},
        {From11To25, "From11To25"},
        {MoreThan25, "MoreThan25"},
        {From0To1000, "From0To1000"},
        {From1001To2000, "From1001To2000"},
        {From2001To3000, "From2001To3000"},
        {From3001To4000, "From3001To4000"},
        {MoreThan4000, "MoreThan4000"},
        {FreeVehicle, "FreeVehicle"},
        {VideoAds, "VideoAds"},
        {PartnerAds, "PartnerAds"},
        {Halvorix, "Halvorix"},
        {PhotonDisconnectCause, "PhotonDisconnectCause"},
        {GameMode, "GameMode"},
        {Region, "Region"},
        {State, "State"},
        {ConsumableID, "ConsumableID"},
        {Day, "Day"},
        {Reward, "Reward"},
        {KitID, "KitID"},
        {QualityLevel, "QualityLevel"},
    });
}

constexpr auto EnumNameTable(Screens) {
    using enum Screens;
    return std::to_array<engine::EnumEntry<Screens>>(
        {{Battle, "Battle"}, {Eula, "Eula"}, {EnterName, "EnterName"}, {RateThisGame, "RateThisGame"}});
}

constexpr auto EnumNameTable(SocialPostCategory) {
    using enum SocialPostCategory;
    // The text repeats the enumerator's spelling letter for letter; correcting it in the string
    // would change the name that is sent out.
    return std::to_array<engine::EnumEntry<SocialPostCategory>>({{StartPlaying, "StartPlaying"},
                                                                 {NewLevelReached, "NewLevelReached"},
                                                                 {NewRecord, "NewRecord"},
                                                                 {NewRecordExperience, "NewRecordExperience"},
                                                                 {Acheivement, "Acheivement"}});
}

// The action that reports a battle's end by its cause (Timeouted 0 to FinishedTutorial 5); a manual end is
// reported by the player's flight, so its cause and every unknown one read as an unknown cause.
constexpr Action LeftBattleAction(int32_t cause) {
    // Indexed by cause, so the order of the entries is the mapping and must not be changed. A cast
    // would not do, since the numbers differ: cause 2 is LeftBattleInactive, whose own value is
    // 15. Cause 1 has an entry of its own, LeftBattleUnknownCause, to keep the later causes in
    // their places.
    constexpr std::array<Action, 6> byCause{
        Action::LeftBattleTimeouted, Action::LeftBattleUnknownCause,   Action::LeftBattleInactive,
        Action::LeftBattlePaused,    Action::LeftBattleForSecondEnter, Action::LeftBattleCompletedTutorial};
    // Both bounds are checked before indexing: -1 fails the first test and 6 the second, and both
    // give LeftBattleUnknownCause, while 5 still reaches the last entry. The sign is tested before
    // the cast because a negative int turns into a huge unsigned number. A cause added later needs
    // a longer array, or it falls through to the unknown action.
    return cause >= 0 && static_cast<std::size_t>(cause) < byCause.size()
               ? byCause[static_cast<std::size_t>(cause)]
               : Action::LeftBattleUnknownCause;
}

}  // namespace AnalyticsEnums
