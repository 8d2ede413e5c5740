/*
 * Builds crew records from profile JSON and derives their training times, speed-up prices and
 * level limits. A record reads completely or is rejected; timers compare its levelUpTime with the
 * game clock on each call, so nothing has to be ticked. Prices, shares and limits also need the
 * GameData tables and fall back to 0 without them.
 */
#include "game/data/CrewUpgrades.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Debug.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Conversions.h"
#include "game/core/time/Clock.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"

CrewUpgrades::CrewUpgrades(const JsonPrefs& prefs, bool& parsed) {
    static const core::JsonNode emptyRecord = core::JsonNode::object();
    const core::JsonNode* record = prefs.GetDataAsDictionary();
    const core::JsonNode& dictionary = record ? *record : emptyRecord;
    int32_t readId = 0, readLevel = 0, readAwaitedLevel = 0;
    double readTime = 0;
    core::JsonListRef decorations;
    // The &= below evaluates its right side even after a failure, so every key is tried.
    bool read = CollectionExtensions::Extract(dictionary, "crewId", readId, true);
    read &= CollectionExtensions::Extract(dictionary, "level", readLevel, true);
    read &= CollectionExtensions::Extract(dictionary, "awaitedLevel", readAwaitedLevel, true);
    read &= CollectionExtensions::Extract(dictionary, "levelUpTime", readTime, true);
    read &= CollectionExtensions::Extract(dictionary, "ownedDecorations", decorations, true);
    parsed = read;
    // A failed record keeps its default fields, crewId 0 among them, so callers must check parsed
    // first.
    if (!read) {
        engine::Debug::LogError("Error while parsing CrewUpgrades");
        return;
    }
    crewId = readId;
    level = readLevel;
    awaitedLevel = readAwaitedLevel;
    levelUpTime = readTime;
    ownedDecorations = PurchasedDecoration::GetDictionaryFromList(decorations.node ? *decorations.node
                                                                                   : core::JsonNode::array());
}

std::map<int32_t, CrewUpgrades> CrewUpgrades::GetCrewUpgradesDictFromJson(const core::JsonNode& crews) {
    std::map<int32_t, CrewUpgrades> owned;
    if (!crews.is_object())
        return owned;
    // The map key is the record's own crewId, not its JSON key; of two records with one crewId the
    // later wins.
    for (const core::JsonNode& record : crews) {
        bool parsed = false;
        CrewUpgrades crew(JsonPrefs(std::make_shared<const core::JsonNode>(record)), parsed);
        if (parsed)
            owned.insert_or_assign(crew.crewId, std::move(crew));
    }
    return owned;
}

double CrewUpgrades::LevelUpReadyTime() const {
    // Zero means never trained, and shifting it would make it look like a real ready time.
    if (std::abs(levelUpTime) < 1e-6)
        return 0;
    return levelUpTime + GameData::TIME_BUGFIX_1970_SECONDS;
}

int64_t CrewUpgrades::LevelUpReadyTimeCeiling() const {
    return core::TruncateToInt64(std::ceil(LevelUpReadyTime()));
}

float CrewUpgrades::LevelUpDeliveryRemainingTimeInSecondsFloat() const {
    return core::ToSingle(levelUpTime - GameData::CurrentTimeStamp());
}

// Rounds up, so 0.2 seconds left still count as 1.
int32_t CrewUpgrades::LevelUpDeliveryRemainingTimeInSecondsCeilingInt() const {
    return core::TruncateToInt32(
        std::ceil(static_cast<double>(LevelUpDeliveryRemainingTimeInSecondsFloat())));
}

float CrewUpgrades::AwaitedLevelUpDeliveryProgress() const {
    const std::vector<float>& times = GameData::crewInventionTimes;
    // Level 1 uses the first entry. The 64-bit subtraction cannot overflow, even for the lowest
    // int32 level.
    const int64_t index = int64_t{awaitedLevel} - 1;
    if (index < 0 || index >= static_cast<int64_t>(times.size()) || !(times[index] > 0))
        return 0;
    // With awaitedLevel 3, times[2] at 60 and 15 minutes left, this gives 0.25.
    return LevelUpDeliveryRemainingTimeInMinutes() / times[index];
}

ProfileInfo::Price CrewUpgrades::GetQuickDeliveryPrice() const {
    const float remaining = LevelUpDeliveryRemainingTimeInSecondsFloat();
    // Ended training is caught here because the per-minute overload can charge 1 gold even for
    // negative minutes.
    return ProfileInfo::Price(remaining <= 0 ? 0 : GetQuickDeliveryPrice(remaining / 60),
                              ProfileInfo::PriceCurrency::Gold);
}

int32_t CrewUpgrades::GetQuickDeliveryPrice(float minutes) {
    const std::vector<float>& times = GameData::crewInventionTimes;
    const std::vector<float>& prices = GameData::crewSpeedupPrices;
    // The server keeps both tables of one length; a longer one's tail has no partner and is not used.
    const std::size_t count = std::min(times.size(), prices.size());
    if (count == 0)
        return 0;
    // The last bracket has no upper limit, so it is priced after the loop.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (minutes <= times[i]) {
            if (!(times[i] > 0))
                return 0;
            // With times {10, 60} and prices {20, 90}, 5 minutes cost 20 / 10 * 5 = 10 gold; 90
            // minutes pass the loop and cost 90 / 60 * 90 = 135.
            const float price = prices[i] / times[i] * minutes;
            return std::max(1, core::TruncateToInt32(std::ceil(price)));
        }
    }
    if (!(times[count - 1] > 0))
        return 0;
    const float price = prices[count - 1] / times[count - 1] * minutes;
    // A positive price too large for int32 is capped at the maximum; NaN becomes 0.
    return core::ConvertToInt32(price).value_or(price > 0 ? std::numeric_limits<int32_t>::max() : 0);
}

std::string CrewUpgrades::GetRemainingTimeString() const {
    if (LevelUpDeliveryRemainingTimeInSecondsFloat() <= 0)
        return {};
    return Clock::GetTimerString(LevelUpDeliveryRemainingTimeInSecondsCeilingInt(), false);
}

int32_t CrewUpgrades::MaxLevel() const {
    if (!GameData::crewInfos)
        return 0;
    auto info = GameData::crewInfos->find(crewId);
    return info == GameData::crewInfos->end() ? 0 : info->second.CurrentCrewUpgradesMaxLevel();
}

int32_t CrewUpgrades::NextLevel() const {
    return std::min(level + 1, MaxLevel());
}

bool CrewUpgrades::IsCrewUpgradedMaximally() const {
    // A crew missing from the catalogue has limit 0, so it counts as fully upgraded at its
    // starting level 1.
    return level >= MaxLevel();
}
