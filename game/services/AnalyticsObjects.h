#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/object/Script.h"
#include "game/core/debug/AnalyticsEnums.h"
#include "game/core/text/EnumExtensions.h"
#include "game/data/SocialPlatform.h"

class AnalyticsEventParameters;
class AnalyticsTimingParameters;
class AnalyticsErrorParameters;
class AnalyticsCurrencyParameters;
class AnalyticsBuyingParameters;

// The install-attribution service's client, started once and kept across scenes.
class AppsFlyerImpl : public engine::Script {
public:
    // This client's share of the statics of both wrappers.
    struct State;

    // The service's developer key of this build (22 letters and digits), set in the template.
    std::string APPSFLYER_DEVKEY;
    // The store application id, for platforms whose client needs it.
    std::string appId;

    static AppsFlyerImpl* Instance();
    // Sends one attribution event; dropped with an error before the service's client exists.
    static void TrackRichEvent(const std::string& name, const std::map<std::string, std::string>& values);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};

// One set of the game-analytics service's credentials. Its text form never shows the secret.
struct DevToDevCredentials {
    enum class Platform : int32_t { Android = 0, iOS = 1, MacOS = 2, Windows = 3, WebGL = 4, WinStore = 5 };

    Platform platform = Platform::Android;
    std::string Key;
    std::string Secret;

    DevToDevCredentials() = default;
    DevToDevCredentials(Platform platform, std::string key, std::string secret)
        : platform(platform), Key(std::move(key)), Secret(std::move(secret)) {}
    void SetKeySecret(std::string key, std::string secret);
    std::string ToString() const;
    void Fields(engine::FieldVisitor& f);
};

// A step of a tutorial or a battle lesson as the analytics know it: the Subject says which (Tutorial or
// BattleLesson), the name is the step's plain name and the words its friendly text.
struct AnalyticsTutorialStep {
    AnalyticsEnums::Subject subject = AnalyticsEnums::Subject::Tutorial;
    std::string_view name;
    std::string words;

    template <engine::NamedEnum E>
    static AnalyticsTutorialStep Of(AnalyticsEnums::Subject subject, E step) {
        return {subject, engine::FindEnumName(step), EnumExtensions::ToFriendlyString(step)};
    }
};

// The game-analytics wrapper, kept across scenes: one user record per player and the game's events for
// the game-analytics service. Every operation does nothing without a wrapper or when StopLog holds.
class DevToDevWrapper : public engine::Script {
public:
    bool IsLogEnabled = false;
    // Only the Android entry is used.
    std::vector<DevToDevCredentials> Credentials{
        {DevToDevCredentials::Platform::Android, "", ""}, {DevToDevCredentials::Platform::iOS, "", ""},
        {DevToDevCredentials::Platform::MacOS, "", ""},   {DevToDevCredentials::Platform::WebGL, "", ""},
        {DevToDevCredentials::Platform::Windows, "", ""}, {DevToDevCredentials::Platform::WinStore, "", ""}};
    std::string bundleVersion;

    static DevToDevWrapper* Instance();
    static bool InstanceIsNull();
    static bool StopLog();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    static void LogEvent(const AnalyticsEventParameters& record);
    static void LogScreen(const std::string& title);
    static void LogTiming(const AnalyticsTimingParameters& record);
    static void LogError(const AnalyticsErrorParameters& record);
    static void LogLevelUp(int32_t level, int32_t silverAward, int32_t goldAward);
    static void LogCurrencyEarned(const AnalyticsCurrencyParameters& record);
    static void LogCurrencyEP(const AnalyticsCurrencyParameters& record, const std::string& accrualType);
    static void LogBuying(const AnalyticsBuyingParameters& record);
    static void LogSelection(AnalyticsEnums::Screens screen, bool yes);
    static void LogSocial(SocialPlatform platform);
    static void LogSocialPost(SocialPlatform platform, AnalyticsEnums::SocialPostCategory category);
    static void LogStartTutorialStep(const AnalyticsTutorialStep& step);
    static void LogEndTutorialStep(const AnalyticsTutorialStep& step);
    static void LogBattleLessonsSkip();
    static void SetUser();
    static void SetDataUser();

    // Starts the service with the Android credential; false when it has no key or secret.
    bool Initialize();
    const DevToDevCredentials* GetCredential(DevToDevCredentials::Platform platform) const;
    static void InitializeAnalytics(const DevToDevCredentials* credential);

    // The number of a reported step, or none for a step that is not reported.
    static std::optional<int32_t> TutorialStepId(const AnalyticsTutorialStep& step);
    // "Tutorials. 3100. T. enter Name"; none for a step that is not reported.
    static std::optional<std::string> TutorialStepName(const AnalyticsTutorialStep& step);

private:
    static void LogTutorialStep(const AnalyticsTutorialStep& step, bool start);
    // The user data last sent, as "name='value'" lines for the previous-user record.
    std::vector<std::string> dataLines;
};
