#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::sdk {

// The platform game service as the game asks it, headless: the local user's sign-in, leaderboard scores,
// achievement progress and the player's achievements, the service's own screens and counted events. Each
// kind of question is answered as the program or a test scripted it (success, failure, after some frames
// or never) and every question is recorded. It comes up with a local user who has not signed in and
// answers everything with success at once.
class PlayGames {
public:
    PlayGames() = delete;

    enum class Call {
        Activate,
        Authenticate,
        ReportScore,
        ReportProgress,
        LoadAchievements,
        ShowLeaderboardUI,
        ShowAchievementsUI,
        IncrementEvent
    };
    enum class Outcome { Succeed, Fail, Never };
    // How a kind of question is answered: the outcome, delivered after `frames` frames (0: at once).
    struct Answer {
        Outcome outcome = Outcome::Succeed;
        int frames = 0;
    };
    // One question as asked: the id it names (leaderboard, achievement or event) and its number.
    struct Question {
        Call call = Call::Activate;
        std::string id;
        double value = 0;
    };
    struct Achievement {
        std::string id;
        double percentCompleted = 0;
        bool completed = false;
        std::string lastReportedDate;
    };
    using ResultCallback = std::function<void(bool)>;
    using AchievementsCallback = std::function<void(const std::vector<Achievement>&)>;

    static bool HasLocalUser();
    static bool IsAuthenticated();
    // Configures the client with its default configuration and makes it the active platform.
    static void Activate();
    static void Authenticate(ResultCallback callback);
    static void ReportScore(std::int64_t score, const std::string& leaderboardId, ResultCallback callback);
    static void ReportProgress(const std::string& achievementId, double percent, ResultCallback callback);
    static void LoadAchievements(AchievementsCallback callback);
    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();
    static void IncrementEvent(const std::string& eventId, std::uint32_t steps);

    // One frame passes: answers whose frames are over are delivered, in the order asked.
    static void Tick();

    static void SetLocalUser(bool present);
    static void SetAnswer(Call call, Answer answer);
    // The answer to the progress reports of one achievement, over the kind's.
    static void SetProgressAnswer(const std::string& achievementId, Answer answer);
    // What the service lists for the player; a successful progress report completes its entry.
    static void SetAchievements(std::vector<Achievement> achievements);
    static const std::vector<Achievement>& Achievements();
    static const std::vector<Question>& Questions();
    static int Count(Call call);
    // Back to a fresh service with a local user, everything answered with success at once.
    static void Reset();
};

}  // namespace engine::sdk
