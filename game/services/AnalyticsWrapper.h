#pragma once

#include <string>
#include <thread>

#include "engine/object/Script.h"
#include "game/core/debug/AnalyticsEnums.h"
#include "game/data/SocialPlatform.h"
#include "game/services/AnalyticsObjects.h"

// The one door to the analytics services: every record goes to the game-analytics wrapper and, once the
// event-analytics service has passed its dependency check, the general events, screens and timings to
// that service too. The component only runs the check when it starts.
class AnalyticsWrapper : public engine::Script {
public:
    static bool StopLog();
    // Set once, from the check's worker thread.
    static bool EventAnalyticsReady();

    void Start() override;
    void OnDestroy() override;

    static void LogEvent(const AnalyticsEventParameters& record);
    static void LogScreen(const std::string& current, const std::string& previous);
    static void LogScreen(AnalyticsEnums::Screens screen);
    static void LogTiming(const AnalyticsTimingParameters& record);
    static void LogError(const AnalyticsErrorParameters& record);
    static void LogLevelUp(int32_t level, int32_t silverAward, int32_t goldAward);
    static void LogCurrencyEarned(const AnalyticsCurrencyParameters& record);
    static void LogBuying(const AnalyticsBuyingParameters& record);
    static void LogSelection(AnalyticsEnums::Screens screen, bool yes);
    static void LogSocial(SocialPlatform platform);
    static void LogSocialPost(SocialPlatform platform, AnalyticsEnums::SocialPostCategory category);
    static void LogStartTutorialStep(const AnalyticsTutorialStep& step);
    static void LogEndTutorialStep(const AnalyticsTutorialStep& step);
    static void LogBattleLessonsSkip();

private:
    // The check's worker holds the engine and the service record; it ends before the component does.
    std::jthread dependencyCheck_;
};
