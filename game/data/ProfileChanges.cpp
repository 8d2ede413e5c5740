/*
 * Applies a partial profile update, in which a key that is present replaces its field. The keys
 * are read in a fixed order, since some setters work on values read before them or change values
 * set earlier. Along the way it notes whether a tracked key was there; at the end that decides
 * whether NotifyAboutChanges runs, once, with the new values in place. Setters used here may send
 * their own events earlier, in the middle of the update.
 */
#include "engine/base/Debug.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Conversions.h"
#include "game/data/BroadcastMessenger.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/InviteBonusLink.h"
#include "game/data/JsonView.h"
#include "game/data/League.h"
#include "game/data/ProfileInfo.h"

using core::JsonNode;

void ProfileInfo::ApplyProfileChanges(const JsonNode& changes) {
    if (!changes.is_object())
        return;
    const JsonPrefs prefs = JsonView(changes);
    bool tracked = false;
    // Tells whether the key is there and, as a side effect, marks the update as tracked. With
    // counts false the key is still applied, but doesn't by itself lead to NotifyAboutChanges.
    auto present = [&](const char* key, bool counts = true) {
        const bool found = changes.contains(key);
        tracked = tracked || (found && counts);
        return found;
    };

    if (present("EULA"))
        EULA = prefs.ValueBool("EULA", false);
    if (present("Gold"))
        gold = ReadCount(prefs, "Gold").value_or(gold);
    if (present("Silver"))
        silver = ReadCount(prefs, "Silver").value_or(silver);
    if (present("NickName"))
        SetPlayerName(prefs.ValueString("NickName", playerName.live()));
    if (present("Email"))
        playerEmail = prefs.ValueString("Email", playerEmail.live());
    if (present("Experience")) {
        if (std::optional<int32_t> value = ReadCount(prefs, "Experience"))
            SetExperience(*value);
    }
    if (present("Fuel")) {
        if (std::optional<double> value = ReadAmount(prefs, "Fuel")) {
            // Stored as given, without the clamp of SetFuel; the limit itself is read only below.
            // The event carries whole units, so 7.9 is sent as 7.
            fuel = *value;
            EventInfo_I info(core::TruncateToInt32(fuel));
            Dispatcher::Send<EventId::FuelUpdated>(info);
        }
    }
    if (present("MaxFuel"))
        maxFuel = ReadCount(prefs, "MaxFuel").value_or(maxFuel);
    if (present("LastVisit"))
        lastVisit = ReadAmount(prefs, "LastVisit").value_or(lastVisit);
    ReadFlashSale(prefs);
    broadcastMessenger->ParseBroadcastMessages(prefs);
    if (present("IsFuelForInviteAvailable", false)) {
        // The old value is kept because the event is for the step from true to false alone.
        const bool was = isFuelForInviteAvailable;
        isFuelForInviteAvailable = prefs.ValueBool("IsFuelForInviteAvailable", true);
        // A bonus used up is an invitation that succeeded, for whoever shows the bonus.
        if (isFuelForInviteAvailable != was && InviteBonusLink::lastInviteChanged &&
            InviteBonusLink::lastInviteChanged() && !isFuelForInviteAvailable)
            Dispatcher::Send<EventId::FriendInviteSuccess>();
    }
    const bool tanks = present("Tanks");
    // The vehicles come before CurrentTank, whose setters look the id up in vehicleUpgrades.
    if (tanks)
        GetVehiclesFromDict(prefs.ValueObjectDict("Tanks", nullptr));
    if (present("Crews")) {
        if (const JsonNode* crews = prefs.ValueObjectDict("Crews", nullptr))
            crewUpgrades = CrewUpgrades::GetCrewUpgradesDictFromJson(*crews);
    }
    const bool currentTank = present("CurrentTank");
    if (currentTank) {
        if (std::optional<int32_t> value = ReadCount(prefs, "CurrentTank")) {
            SetInstalledVehicle(*value);
            // SetInstalledVehicle builds the user vehicle only when vehicleInfos has entries; this
            // call builds it in either case.
            UpdateInstalledUseVehicle();
        }
    }
    const bool doubleExp = present("DoubleExpTanks");
    if (doubleExp)
        GetDoubleExpVehiclesList(prefs.ValueObjectList("DoubleExpTanks", nullptr));
    if (present("CompletedTutorials"))
        LoadTutorials(prefs.ValueObjectDict("CompletedTutorials", nullptr));
    // Cleared on each update, so without the Kits key it ends up null and doesn't keep the last
    // kits.
    kitsDict = nullptr;
    if (present("Kits")) {
        const JsonNode* kits = prefs.ValueObjectDict("Kits", nullptr);
        // ParseKits gets the stored copy, not a pointer into the changes; an empty object takes
        // the place of a missing dictionary.
        kitsDict = kits ? *kits : JsonNode::object();
        ParseKits(&kitsDict.live());
    }
    if (present("KitsAwards"))
        ParseKitsAwards(prefs.ValueObjectList("KitsAwards", nullptr));
    if (present("InitialAcceleration", false))
        initialAcceleration = {prefs.ValueFloat("InitialAcceleration/x"),
                               prefs.ValueFloat("InitialAcceleration/y"),
                               prefs.ValueFloat("InitialAcceleration/z")};
    if (present("VipExpiration"))
        SetVIPExpirationDate(prefs.ValueInt("VipExpiration", 0));
    // Read after VipExpiration, which works the status out from the clock: with both keys present,
    // this flag has the last word. A change of status also sets maxFuel again.
    if (present("IsPlayerVip"))
        SetIsPlayerVIP(prefs.ValueBool("IsPlayerVip", false));
    if (present("HalvoOffers"))
        ReadHalvoOffers(prefs);
    ReadBattleInventory(prefs);
    if (prefs.Contains("WheelOfFortune"))
        LoadRoulettParamsFromDict(prefs.ValueObjectDict("WheelOfFortune", nullptr));
    if (present("DailyTasks"))
        questsDict = prefs.ValueObjectDict("DailyTasks");
    if (present("UnreadMessages"))
        unreadMessages = prefs.ValueInt("UnreadMessages", 0);
    // This key's name is itself a profile field, so it is looked up by hand and has to set tracked
    // itself.
    if (prefs.Contains(notificationsJsonObjectName.live())) {
        tracked = true;
        notificationsList = prefs.ValueObjectList(notificationsJsonObjectName.live());
    }
    if (present("NickEntered"))
        nickEntered = prefs.ValueBool("NickEntered", false);
    if (prefs.Contains("ClanInfo")) {
        tracked = true;
        clanInfoDict = prefs.ValueObjectDict("ClanInfo");
    }
    // Each key is looked up, so that each one counts as tracked.
    const bool goldLimit = present("IsGoldDiscountLimitReached");
    const bool silverLimit = present("IsSilverDiscountLimitReached");
    const bool vipLimit = present("IsVipDiscountLimitReached");
    if (goldLimit || silverLimit || vipLimit) {
        // One key is enough to call all three setters; a limit whose key is absent is handed its
        // present value.
        SetIsGoldDiscountLimitReached(
            prefs.ValueBool("IsGoldDiscountLimitReached", isGoldDiscountLimitReached));
        SetIsSilverDiscountLimitReached(
            prefs.ValueBool("IsSilverDiscountLimitReached", isSilverDiscountLimitReached));
        SetIsVIPDiscountLimitReached(prefs.ValueBool("IsVipDiscountLimitReached", isVIPDiscountLimitReached));
    }
    if (present("Platoons")) {
        const JsonNode& platoons = changes["Platoons"];
        myPlatoonsObjectList = platoons.is_array() ? platoons : JsonNode();
    }
    if (prefs.Contains("Ads")) {
        // A view of its own takes the group, so that prefs goes on reading from the top level.
        JsonPrefs ads = JsonView(changes);
        ads.BeginGroup("Ads");
        LoadAdsParametersFromDic(ads);
    }
    // From here to the leagues the current value is the default, so an absent key changes nothing.
    // These keys don't set tracked: an update with DaysInARow alone doesn't call
    // NotifyAboutChanges.
    nickRejected = prefs.ValueBool("NickRejected", nickRejected);
    daysInARow = prefs.ValueInt("DaysInARow", daysInARow);
    ratedForBonus = prefs.ValueBool("RatedForBonus", ratedForBonus);
    isGameRated = prefs.ValueBool("IsGameRated", isGameRated);
    nextDayServerTime = prefs.ValueDouble("NextDayServerTime", nextDayServerTime);
    dailyBonusDay = prefs.ValueInt("DailyBattleBonus/day", dailyBonusDay);
    dailyBonusMissed = prefs.ValueInt("DailyBattleBonus/missed", dailyBonusMissed);
    dailyBonusIsAvailable = prefs.ValueBool("DailyBattleBonus/isAvailable", dailyBonusIsAvailable);
    goldKitAwardIsObtained = prefs.ValueBool("GoldKitAwardIsObtained", goldKitAwardIsObtained);
    goldKitAwardVal = prefs.ValueInt("GoldKitAwardVal", goldKitAwardVal);
    lastLevelUpAward = prefs.ValueInt("LastLevelUpAward", lastLevelUpAward);
    SetLeague(CollectionExtensions::ExtractOrDefault(changes, "League", league.live()));
    SetLastLeague(CollectionExtensions::ExtractOrDefault(changes, "LastLeague", lastLeague.live()));

    // The argument says whether vehicle data was part of the update. SetGameMode below runs with
    // or without tracked keys.
    if (tracked)
        NotifyAboutChanges(tanks || currentTank || doubleExp);
    SetGameMode(prefs);
}
