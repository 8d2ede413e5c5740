/*
 * Keeps the player's earned achievements in the profile as a JSON object that maps each name to
 * whether the game service has confirmed it. When the hangar is ready, names that no longer fit
 * are dropped, newly earned ones are added as false, and sign-in is tried. A successful sign-in
 * reports the score, loads the service's own list and merges it into the saved one. A coroutine
 * then reports what is still unconfirmed, waits for the answers up to a time limit and saves the
 * profile to the server. The names awaiting an answer and the number of the latest reporting run
 * sit in a shared State, not in the component.
 */
#include "game/achievements/Achievements.h"

#include <algorithm>
#include <memory>

#include "engine/app/Application.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/appearance/CrewManager.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"

ENGINE_REGISTER_COMPONENT(Achievements, "Achievements");

using engine::sdk::PlayGames;

namespace {

constexpr int32_t EVENT_PRIORITY = 3;
// Both edition flags in one mask, so that AuthenticateIfNeeded can rule them out with a single
// IsGame call.
constexpr Game STORE_EDITIONS =
    static_cast<Game>(static_cast<int32_t>(Game::AmazonBuild) | static_cast<int32_t>(Game::ZevuraBuild));

// Report callbacks reach the pending list through this function, so they need no pointer to a
// component that may be gone when the answer comes.
Achievements::State& Shared() {
    return engine::Live<Achievements::State>();
}

// Hands out the profile's own node, so a write through it changes the profile at once. Anything
// but an object, such as null or an array, is first replaced by an empty object, because callers
// look up, insert and erase by name.
core::JsonNode& Saved() {
    core::JsonNode& saved = ProfileInfo::savedAchievements;
    if (!saved.is_object())
        saved = core::JsonNode::object();
    return saved;
}

// Relies on the enum values of a family being consecutive: Offset(Tankman, 2) is the id two places
// after Tankman.
AchievementId Offset(AchievementId first, int32_t by) {
    return static_cast<AchievementId>(static_cast<int32_t>(first) + by);
}

// A lifetime count, 0 when the statistics lack the key.
int32_t Overall(const char* key) {
    const BattleStatisticsManager::Table& overall = BattleStatisticsManager::OverallBattleStats();
    const auto found = overall.find(key);
    return found == overall.end() ? 0 : found->second;
}

bool Development() {
    return engine::Application::isDevelopmentBuild();
}

// Only a literal true counts as confirmed. False, null, a number or a string all count as
// unconfirmed and get reported again.
bool IsUnconfirmed(const core::JsonNode& value) {
    return !(value.is_boolean() && value.get<bool>());
}

std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? std::string("none") : text;
}

std::string Names(const core::JsonNode& saved) {
    std::vector<std::string> names;
    for (const auto& [name, value] : saved.items())
        names.push_back(name);
    return Join(names);
}

}  // namespace

// In DeepReign two ids give way to others, and everything else passes through unchanged. The time
// check and the rules for unearned entries must both go through here; otherwise one would grant an
// id that the other does not look for.
AchievementId Achievements::ReplaceIdByGame(AchievementId id, Game game) {
    if (!GameData::IsGame(game, Game::DeepReign))
        return id;
    if (id == AchievementId::Soldier)
        return AchievementId::Sailor;
    if (id == AchievementId::Sergeant)
        return AchievementId::Midshipman;
    return id;
}

// This is the live list, not a copy: names leave it as answers arrive, and a new reporting run
// clears it.
const std::vector<std::string>& Achievements::AchievementsToReport() {
    return Shared().achievementsToReport;
}

bool Achievements::IsAnimalTitle() const {
    return GameData::IsGame(game, Game::BeastQuarrels);
}

void Achievements::Awake() {
    instance.Take(this);
    Dispatcher::Subscribe<EventId::AfterHangarInit, &Achievements::AfterHangarInit>(this, EVENT_PRIORITY);
}

// With the play service disabled the component announces that and removes itself, so no later step
// has to deal with a missing service.
void Achievements::Start() {
    if (AchievementsIds::CurrentPlayService() != PlayServiceType::Disabled)
        return;
    Dispatcher::Send<EventId::GameCenterDisabled>();
    engine::Object::Destroy(this);
}

// Undoes what Awake did: the subscription and the instance both refer to this component and must
// not outlast it.
void Achievements::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &Achievements::AfterHangarInit>(this);
    instance.Release(this);
}

// The order matters. Names that are not achievements go before the progress checks, and sign-in
// comes last because a player who is already signed in goes straight on to loading and reporting,
// which work from the saved names as they then stand.
void Achievements::AfterHangarInit(EventInfo_SimpleEvent&) {
    AchievementsIds::Init();
    CheckForDeadAchievementIds();
    CheckForCompletedAchievements();
    AuthenticateIfNeeded();
}

void Achievements::CheckForDeadAchievementIds() {
    core::JsonNode& saved = Saved();
    // Names are gathered first and erased afterwards, since erasing inside the loop would
    // invalidate its iterator.
    std::vector<std::string> dead;
    for (const auto& [name, value] : saved.items())
        if (!engine::EnumParse<AchievementId>(name))
            dead.push_back(name);
    for (const std::string& name : dead)
        saved.erase(name);
}

// Drops saved entries that the player's level or lifetime statistics contradict. An entry whose
// name gives no id, or whose id has neither a level nor a rule, is left alone.
void Achievements::DeleteUnearnedAchievements() {
    struct Rule {
        const char* key;
        AchievementId id;
        int32_t limit;
    };
    // Each limit is the highest count that does not yet earn the id, one below the matching
    // threshold in the tier lists for titles other than the animal one. Newbie is granted at 10
    // battles there, so its limit is 9. A threshold and its limit have to be changed together.
    const Rule rules[] = {
        {"TotalPlayedTime", AchievementId::Colonel, 359999},
        {"TotalPlayedTime", ReplaceIdByGame(AchievementId::Sergeant, game), 35999},
        {"TotalPlayedTime", ReplaceIdByGame(AchievementId::Soldier, game), 3599},
        {"BattlesCount", AchievementId::Newbie, 9},
        {"BattlesCount", AchievementId::Experienced, 99},
        {"BattlesCount", AchievementId::Professional, 999},
        {"TotalMileage", AchievementId::Scout, 9999},
        {"TotalMileage", AchievementId::Traveler, 99999},
        {"TotalMileage", AchievementId::Wanderer, 999999},
        {"MaxKillsInARow", AchievementId::Annihilator, 1},
        {"MaxKillsInARow", AchievementId::Killer, 2},
        {"MaxKillsInARow", AchievementId::Terminator, 3},
    };
    core::JsonNode& saved = Saved();
    const BattleStatisticsManager::Table& overall = BattleStatisticsManager::OverallBattleStats();
    std::vector<std::string> unearned;
    for (const auto& [name, value] : saved.items()) {
        AchievementId id{};
        if (!AchievementsIds::GetAchieveIdFromEnumString(name, id))
            continue;
        // Ids up to LEVEL_CAP are level numbers themselves. With a cap of at least 5, id 5 is
        // dropped while the player is at level 4 and kept from level 5 on.
        if (static_cast<int32_t>(id) <= LEVEL_CAP && ProfileInfo::Level() < static_cast<int32_t>(id)) {
            unearned.push_back(name);
            continue;
        }
        // An empty table says nothing about the player, so it must not cost them entries. A single
        // missing key is treated the same way in the loop below.
        if (overall.empty())
            continue;
        for (const Rule& rule : rules) {
            const auto stat = overall.find(rule.key);
            if (stat != overall.end() && id == rule.id && stat->second <= rule.limit) {
                unearned.push_back(name);
                break;
            }
        }
    }
    for (const std::string& name : unearned)
        saved.erase(name);
}

// An existing entry is left as it is, so a check that runs again cannot turn a confirmed true back
// into false. A new entry starts as false, meaning earned but not yet confirmed.
void Achievements::AddAchievement(AchievementId id) {
    core::JsonNode& saved = Saved();
    const std::string name = engine::EnumName(id);
    if (!saved.contains(name))
        saved[name] = false;
}

// Clears out contradicted entries, then runs every check that applies to the title. The animal
// title has its own longer set and returns before the checks of the other titles.
void Achievements::CheckForCompletedAchievements() {
    DeleteUnearnedAchievements();
    if (IsAnimalTitle()) {
        CheckBattleCountAchievment(Overall("BattlesCount"));
        CheckKillsInARowAchievment(Overall("MaxKillsInARow"));
        CheckTimeAchievment(Overall("TotalPlayedTime"));
        CheckDaysInARowAchievment(ProfileInfo::daysInARow);
        CheckMileageAchievment(Overall("TotalMileage"));
        CheckBattlesSurvivedAchievement(Overall("BattlesSurvived"));
        const std::map<int, VehicleInfo>& vehicles = GameData::vehicleInfos;
        CheckTankCountAchievement(static_cast<int32_t>(std::count_if(
            vehicles.begin(), vehicles.end(), [](const auto& entry) { return entry.second.IsPurchased(); })));
        CheckUpgradesCountAchievement(VehicleUpgrades::PurchasedUpgradesCount());
        CheckDeliveriesCountAchievement(0);
        // The crew table may be absent, which counts as 0 crews and so grants nothing.
        const std::optional<std::map<int, CrewInfo>>& crews = GameData::crewInfos;
        CheckCrewCountAchievement(crews ? static_cast<int32_t>(std::count_if(
                                              crews->begin(), crews->end(),
                                              [](const auto& entry) { return entry.second.IsPurchased(); }))
                                        : 0);
        // Without a crew manager the count is 0, below the first threshold of 10.
        const CrewManager* crewManager = CrewManager::instance;
        CheckCrewUpgradesCountAchievement(crewManager ? crewManager->CrewGainsCount() : 0);
        CheckDecorationCountAchievement(VehicleUpgrades::PurchasedDecorationsCount());
        CheckAmmunitionsCountAchievement(0);
        CheckBoostsCountAchievement(0);
        CheckGiftsCountAchievement(0);
        CheckCompletedQuestsAchievement(0);
        CheckTournamentsAchievement(0);
        CheckGemsCountAchievement(0);
        CheckCoinsCountAchievement(0);
        return;
    }
    // Only a battle that ended properly may grant Survivor; the remaining conditions are tested in
    // CheckSurvivorAchievment.
    if (BattleStatisticsManager::BattleStat("ProperEndBattle") == 1)
        CheckSurvivorAchievment();
    CheckKillsInARowAchievment(Overall("MaxKillsInARow"));
    CheckMileageAchievment(Overall("TotalMileage"));
    CheckBattleCountAchievment(Overall("BattlesCount"));
    CheckTimeAchievment(Overall("TotalPlayedTime"));
    CheckDaysInARowAchievment(ProfileInfo::daysInARow);
    CheckReachedLevelAchievement();
}

// Searches from the highest tier down and, at the first one reached, adds it and every tier below
// it. With thresholds 10, 100 and 1000, a count of 150 fails 1000, reaches 100 and adds the tiers
// of 100 and 10. The tiers must be in ascending order, and a count below the first adds nothing.
void Achievements::AddTiers(int32_t count, const std::vector<Tier>& tiers) {
    for (std::size_t reached = tiers.size(); reached-- > 0;) {
        if (count < tiers[reached].first)
            continue;
        // The condition lowers the index before the body runs, so starting at reached + 1 visits
        // reached first and 0 last without the unsigned index wrapping inside the body.
        for (std::size_t tier = reached + 1; tier-- > 0;)
            AddAchievement(tiers[tier].second);
        return;
    }
}

// Pairs each threshold with the id at the same distance from the first one. The order of the enum
// is therefore binding: an id inserted inside a family would shift the later tiers onto the wrong
// achievements.
void Achievements::CheckFamily(int32_t count, AchievementId first, const std::vector<int32_t>& thresholds) {
    std::vector<Tier> tiers;
    for (std::size_t tier = 0; tier < thresholds.size(); ++tier)
        tiers.emplace_back(thresholds[tier], Offset(first, static_cast<int32_t>(tier)));
    AddTiers(count, tiers);
}

// The animal title has five tiers with consecutive ids, the others three named ones. A count of
// 1000 gives three achievements either way.
void Achievements::CheckBattleCountAchievment(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::Tankman, {10, 100, 1000, 10000, 100000});
    else
        AddTiers(count, {{10, AchievementId::Newbie},
                         {100, AchievementId::Experienced},
                         {1000, AchievementId::Professional}});
}

// A streak of 3 gives the first two tiers in both lists; a streak of 1 gives none.
void Achievements::CheckKillsInARowAchievment(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::Predator, {2, 3, 4, 5, 6});
    else
        AddTiers(
            count,
            {{2, AchievementId::Annihilator}, {3, AchievementId::Killer}, {4, AchievementId::Terminator}});
}

// The thresholds are 1, 10 and 100 hours in seconds, so 7200 seconds earn only the first tier. The
// first two ids depend on the game; Colonel does not.
void Achievements::CheckTimeAchievment(int32_t seconds) {
    AddTiers(seconds, {{3600, ReplaceIdByGame(AchievementId::Soldier, game)},
                       {36000, ReplaceIdByGame(AchievementId::Sergeant, game)},
                       {360000, AchievementId::Colonel}});
}

// Takes the same thresholds in every title: 30 days in a row give both Gamer and Admirer.
void Achievements::CheckDaysInARowAchievment(int32_t days) {
    AddTiers(days, {{10, AchievementId::Gamer}, {30, AchievementId::Admirer}, {50, AchievementId::Fan}});
}

// The scales differ widely: a mileage of 150 reaches three tiers in the animal title and none
// elsewhere, where the first is at 10000.
void Achievements::CheckMileageAchievment(int32_t mileage) {
    if (IsAnimalTitle())
        CheckFamily(mileage, AchievementId::Scout, {1, 10, 100, 1000, 10000});
    else
        AddTiers(mileage, {{10000, AchievementId::Scout},
                           {100000, AchievementId::Traveler},
                           {1000000, AchievementId::Wanderer}});
}

// Survivor opens a family of five here, while other titles grant it alone through
// CheckSurvivorAchievment. The count is logged in either case.
void Achievements::CheckBattlesSurvivedAchievement(int32_t count) {
    engine::Debug::Log(core::Format("Battles survived: {0}", count));
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::Survivor, {1, 10, 100, 1000, 10000});
}

// This check and those that follow, down to the coins, do nothing outside the animal title. With
// 12 vehicles the thresholds 5 and 10 are met, which gives two tiers.
void Achievements::CheckTankCountAchievement(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::TankSquad, {5, 10, 15, 20, 25});
}

void Achievements::CheckUpgradesCountAchievement(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::Mechanic, {10, 100, 1000, 10000, 100000});
}

void Achievements::CheckDeliveriesCountAchievement(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::Deliveryman, {10, 100, 1000, 10000, 100000});
}

// The first purchased crew already earns a tier.
void Achievements::CheckCrewCountAchievement(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::AnimalSquad, {1, 5, 10, 15, 20});
}

void Achievements::CheckCrewUpgradesCountAchievement(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::Mastery, {10, 100, 1000, 10000, 100000});
}

// The steps are not tenfold here: 60 decorations pass 10, 25 and 50 and earn three tiers.
void Achievements::CheckDecorationCountAchievement(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::Collector, {10, 25, 50, 100, 250});
}

void Achievements::CheckAmmunitionsCountAchievement(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::Ammunition, {10, 100, 1000, 10000, 100000});
}

void Achievements::CheckBoostsCountAchievement(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::Power, {1, 10, 100, 1000, 10000});
}

void Achievements::CheckGiftsCountAchievement(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::Gift, {1, 10, 100, 1000, 10000});
}

void Achievements::CheckCompletedQuestsAchievement(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::Medal, {10, 100, 1000, 10000, 100000});
}

void Achievements::CheckTournamentsAchievement(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::Champion, {1, 5, 10, 15, 20});
}

void Achievements::CheckGemsCountAchievement(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::GemStocks, {10, 100, 1000, 10000, 100000});
}

// The top threshold of 100000000 still fits the 32-bit count, whose largest value is 2147483647.
void Achievements::CheckCoinsCountAchievement(int32_t count) {
    if (IsAnimalTitle())
        CheckFamily(count, AchievementId::CoinStocks, {10000, 100000, 1000000, 10000000, 100000000});
}

// Needs a full room and no deaths; the caller has already tested that the battle ended properly.
void Achievements::CheckSurvivorAchievment() {
    if (BattleStatisticsManager::IsRoomFull() && BattleStatisticsManager::BattleStat("Deaths") == 0)
        AddAchievement(AchievementId::Survivor);
}

void Achievements::CheckReachedLevelAchievement() {
    const int32_t cap = IsAnimalTitle() ? LEVEL_CAP_BQ : LEVEL_CAP;
    // A player past the cap has reached every level below it too.
    const int32_t reached = std::min(ProfileInfo::Level(), cap);
    // Level numbers double as ids, and level 1 has no achievement. A player at level 4, with the
    // cap no lower, gets ids 2, 3 and 4, including any level skipped over since the last check.
    for (int32_t level = 2; level <= reached; ++level)
        AddAchievement(static_cast<AchievementId>(level));
}

// Signs in and, on success, starts the reporting chain. The callback receives the outcome of an
// attempt or a missing local user; the returns for development builds, store editions and an
// unfinished battle tutorial leave it uncalled. An existing sign-in skips the request but still
// reloads the achievements.
void Achievements::AuthenticateIfNeeded(std::function<void(bool)> callback) {
    if (Development()) {
        engine::Debug::Log(
            "Signing in to the game service is off in development builds: they are not signed with the "
            "release key");
        return;
    }
    if (GameData::IsGame(game, STORE_EDITIONS) || !ProfileInfo::IsBattleTutorialCompleted())
        return;
    if (!PlayGames::HasLocalUser()) {
        engine::Debug::LogError("Achievements are disabled: the game service has no local user");
        if (callback)
            callback(false);
        return;
    }
    if (PlayGames::IsAuthenticated()) {
        engine::Debug::Log("Loading achievements");
        OnSuccessfullAuthentication();
        if (callback)
            callback(true);
        return;
    }
    PlayGames::Activate();
    // The answer may come after this component is destroyed, so the callback holds a Ref and tests
    // it instead of capturing this.
    engine::Ref<Achievements> self(this);
    PlayGames::Authenticate([self, callback = std::move(callback)](bool success) {
        // Runs before the scene is tested, so the caller learns the outcome even when the player
        // has left the hangar.
        if (callback)
            callback(success);
        if (!GameData::IsHangarScene()) {
            engine::Debug::LogError("Ignore social authenticating, because we are not in hangar.");
            return;
        }
        Achievements* component = self.get();
        // A success whose component is gone ends quietly; only a failed sign-in is logged as an
        // error.
        if (success && component)
            component->OnSuccessfullAuthentication();
        else if (!success)
            engine::Debug::LogError("Achievments.AuthenticateIfNeeded(). Auth FAILED !!!");
    });
}

// The score sent is the player's total experience. Its answer is only logged, and loading the
// achievements does not wait for it.
void Achievements::OnSuccessfullAuthentication() {
    if (Development())
        engine::Debug::Log("Achievments.OnSuccessfullAuthentication()");
    const std::string board = AchievementsIds::GetLeaderboardId();
    PlayGames::ReportScore(ProfileInfo::Experience(), board, [board](bool success) {
        engine::Debug::Log(core::Format("Reporting Scores to leaderboard {0}. Result: {1}", board,
                                        success ? "True" : "False"));
    });
    engine::Ref<Achievements> self(this);
    PlayGames::LoadAchievements([self](const std::vector<PlayGames::Achievement>& loaded) {
        if (Achievements* component = self.get())
            component->ProcessLoadedAchievements(loaded);
    });
}

// Merges the service's view into the saved entries, with the service having the last word in both
// directions. Achievements it lists that are not saved here are not added, even if completed.
void Achievements::ProcessLoadedAchievements(const std::vector<PlayGames::Achievement>& loaded) {
    core::JsonNode& saved = Saved();
    std::string listing;
    for (const PlayGames::Achievement& achievement : loaded) {
        listing += core::Format("\t{0} {1} {2} {3}\n", achievement.id, achievement.percentCompleted,
                                achievement.completed ? "True" : "False", achievement.lastReportedDate);
        AchievementId id{};
        // A store id that maps to no achievement is skipped, though it has already gone into the
        // listing for the log.
        if (!AchievementsIds::GetAchievementIdFromStoreId(achievement.id, id))
            continue;
        const std::string name = engine::EnumName(id);
        // The test has to precede saved[name], because indexing a missing name would insert a null
        // entry.
        if (!saved.contains(name))
            continue;
        // The profile says confirmed but the service disagrees, so the entry goes back to false
        // and the run started below reports it again.
        if (!IsUnconfirmed(saved[name]) && !achievement.completed) {
            saved[name] = false;
            if (Development())
                engine::Debug::Log("ProfileInfo.savedAchievements[" + name + "] = false;");
        }
        if (achievement.completed) {
            saved[name] = true;
            if (Development())
                engine::Debug::Log("ProfileInfo.savedAchievements[" + name + "] = true;");
        }
    }
    if (Development())
        engine::Debug::Log(core::Format("Got {0} achievements from {1}", loaded.size(),
                                        engine::EnumName(AchievementsIds::CurrentPlayService())) +
                           "\n " + listing);
    // Starts even when the service returned nothing, since saved entries may still await their
    // first report.
    StartCoroutine(ReportAllAchievements());
}

// Reports every unconfirmed entry, then checks on each resume whether all answers are in. The
// profile is saved once at the end, also when there was nothing to report.
engine::Routine Achievements::ReportAllAchievements() {
    State& shared = Shared();
    shared.achievementsToReport.clear();
    // The number marks this run as the latest. If run 2 starts while run 1 is waiting, run 1 finds
    // 2 where it expects 1 and ends, leaving the save to run 2.
    const int report = ++shared.reports;
    std::vector<std::string> unconfirmed;
    for (const auto& [name, value] : Saved().items())
        if (IsUnconfirmed(value))
            unconfirmed.push_back(name);
    for (const std::string& name : unconfirmed) {
        // Added before the report goes out, because ReportAchievement can remove the name before
        // it returns. Adding it afterwards would leave a name that nothing takes off until the
        // time limit.
        shared.achievementsToReport.push_back(name);
        ReportAchievement(name);
    }
    engine::Debug::Log("Achievements earned: " + Names(Saved()) + "; reported: " + Join(unconfirmed));
    // An answer the service never gives would otherwise hold the save back for good.
    const double until = engine::Time::realtimeSinceStartupAsDouble() + REPORT_TIMEOUT_SECONDS;
    while (!Shared().achievementsToReport.empty() && engine::Time::realtimeSinceStartupAsDouble() < until) {
        if (Shared().reports != report)
            co_return;
        if (Development())
            engine::Debug::Log("Waiting for achievements to save");
        co_yield nullptr;
    }
    // Tested again because the loop can also end through the time limit, or through a newer run
    // having emptied the list, without reaching the test inside it.
    if (Shared().reports != report)
        co_return;
    // Names left over had no answer in time. They are taken off the list, but their entries stay
    // false, so a later run reports them again.
    if (!Shared().achievementsToReport.empty()) {
        engine::Debug::LogWarning("The game service did not answer the reports of " +
                                  Join(Shared().achievementsToReport) + " in time; they stay unconfirmed");
        Shared().achievementsToReport.clear();
    }
    engine::Debug::Log(
        core::Format("Achievements saved once: {0} earned, {1} confirmed", Saved().size(),
                     std::count_if(Saved().begin(), Saved().end(),
                                   [](const core::JsonNode& v) { return !IsUnconfirmed(v); })));
    ProfileInfo::SaveToServer();
}

// Asks the service to mark one achievement as complete. Whatever the outcome, the name must leave
// the pending list, or ReportAllAchievements would wait out its full time limit.
void Achievements::ReportAchievement(const std::string& name) {
    // Captures the name by value, since the service's answer can arrive after this call has
    // returned. Erasing a name that is already gone does nothing.
    const auto forget = [name] { std::erase(Shared().achievementsToReport, name); };
    AchievementId id{};
    if (!AchievementsIds::GetAchieveIdFromEnumString(name, id)) {
        forget();
        return;
    }
    const std::string storeId = AchievementsIds::GetAchievementIdFromDataDic(id);
    if (Development())
        engine::Debug::Log(
            core::Format("Start to report achievement {0}, storeCode = {1}", engine::EnumName(id), storeId));
    PlayGames::ReportProgress(storeId, 100.0, [name, id, forget](bool success) {
        if (Development() && GameData::IsHangarScene())
            engine::Debug::Log(core::Format("ReportAchievement {0}. Result: {1}", engine::EnumName(id),
                                            success ? "True" : "False"));
        // A failed report leaves the entry false, which keeps it due for the next run.
        if (success)
            Saved()[name] = true;
        forget();
    });
}

void Achievements::ShowMyLeaderboard(engine::GameObject*) {
    if (!PlayGames::HasLocalUser()) {
        engine::Debug::LogError("Can't show the leaderboard: the game service has no local user");
        return;
    }
    if (Development())
        engine::Debug::Log(core::Format("Show LEADERBOARD id = {0}, authorized = {1}!",
                                        AchievementsIds::GetLeaderboardId(),
                                        PlayGames::IsAuthenticated() ? "True" : "False"));
    if (PlayGames::IsAuthenticated()) {
        PlayGames::ShowLeaderboardUI();
        return;
    }
    // The window opens only once sign-in succeeds. Where AuthenticateIfNeeded returns without
    // calling back, nothing is shown.
    AuthenticateIfNeeded([](bool success) {
        if (success)
            PlayGames::ShowLeaderboardUI();
        else
            engine::Debug::LogError("Can't ShowMyLeaderboard! Auth failed!");
    });
}

// Follows the same path as ShowMyLeaderboard: an error without a local user, the window at once
// when signed in, and otherwise a sign-in first.
void Achievements::ShowMyAchievments(engine::GameObject*) {
    if (!PlayGames::HasLocalUser()) {
        engine::Debug::LogError("Can't show the achievements: the game service has no local user");
        return;
    }
    if (PlayGames::IsAuthenticated()) {
        PlayGames::ShowAchievementsUI();
        return;
    }
    AuthenticateIfNeeded([](bool success) {
        if (success)
            PlayGames::ShowAchievementsUI();
        else
            engine::Debug::LogError("Can't ShowMyAchievments! Auth failed!");
    });
}
