/*
 * Plays the game service on one State: a question is recorded by Ask, then Reply answers it as
 * scripted, either inside the call or from a later Tick. Answers with a delay wait in `pending`,
 * so they arrive only if the program calls Tick once a frame. Success also needs a signed-in local
 * user, which is checked when the answer is delivered. Screens and counted events are only
 * recorded.
 */
#include "engine/sdk/PlayGames.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/base/ClientState.h"

namespace engine::sdk {
namespace {

struct Pending {
    int frames = 0;
    std::function<void()> deliver;
};

struct State {
    bool localUser = true;
    bool authenticated = false;
    bool active = false;
    std::map<PlayGames::Call, PlayGames::Answer> answers;
    // Answers for single achievements; ReportProgress looks here before it falls back to the
    // answer for its kind.
    std::map<std::string, PlayGames::Answer> progressAnswers;
    std::vector<PlayGames::Achievement> achievements;
    std::vector<PlayGames::Question> questions;
    std::vector<Pending> pending;
};

State& Service() {
    return Live<State>();
}

PlayGames::Answer AnswerOf(PlayGames::Call call) {
    const auto found = Service().answers.find(call);
    // A kind without a script gets the default answer, success with no delay.
    return found == Service().answers.end() ? PlayGames::Answer{} : found->second;
}

// Delivers `deliver` with the answer's outcome, now or after its frames; a question never answered is
// only recorded.
void Reply(const PlayGames::Answer& answer, std::function<void(bool)> deliver) {
    // The callback is dropped here and will not be called, so a caller that waits for it waits
    // forever.
    if (answer.outcome == PlayGames::Outcome::Never)
        return;
    const bool success = answer.outcome == PlayGames::Outcome::Succeed;
    // The callback runs before the asking method returns, so callers must be ready for it to
    // re-enter them.
    if (answer.frames <= 0) {
        deliver(success);
        return;
    }
    Service().pending.push_back(
        {answer.frames, [deliver = std::move(deliver), success] { deliver(success); }});
}

void Ask(PlayGames::Call call, std::string id = {}, double value = 0) {
    Service().questions.push_back({call, std::move(id), value});
}

}  // namespace

bool PlayGames::HasLocalUser() {
    return Service().localUser;
}

bool PlayGames::IsAuthenticated() {
    // A sign-in is hidden, not cleared, while the local user is absent; SetLocalUser(true) brings
    // it back.
    return Service().localUser && Service().authenticated;
}

void PlayGames::Activate() {
    Ask(Call::Activate);
    Service().active = true;
}

void PlayGames::Authenticate(ResultCallback callback) {
    Ask(Call::Authenticate);
    Reply(AnswerOf(Call::Authenticate), [callback = std::move(callback)](bool success) {
        // The outcome replaces the earlier state, so a failed attempt also signs out a user who
        // was signed in.
        Service().authenticated = success && Service().localUser;
        if (callback)
            callback(Service().authenticated);
    });
}

void PlayGames::ReportScore(std::int64_t score, const std::string& leaderboardId, ResultCallback callback) {
    Ask(Call::ReportScore, leaderboardId, static_cast<double>(score));
    Reply(AnswerOf(Call::ReportScore), [callback = std::move(callback)](bool success) {
        // Judged at delivery: a score asked before sign-in succeeds if the sign-in is done by the
        // time its answer falls due.
        if (callback)
            callback(success && IsAuthenticated());
    });
}

void PlayGames::ReportProgress(const std::string& achievementId, double percent, ResultCallback callback) {
    Ask(Call::ReportProgress, achievementId, percent);
    const auto own = Service().progressAnswers.find(achievementId);
    const PlayGames::Answer answer =
        own == Service().progressAnswers.end() ? AnswerOf(Call::ReportProgress) : own->second;
    Reply(answer, [achievementId, percent, callback = std::move(callback)](bool success) {
        success = success && IsAuthenticated();
        if (success) {
            std::vector<Achievement>& listed = Service().achievements;
            auto entry = std::find_if(listed.begin(), listed.end(),
                                      [&](const Achievement& a) { return a.id == achievementId; });
            // A first report for an unlisted achievement adds it at 0 percent, and the next lines
            // raise it.
            if (entry == listed.end())
                entry = listed.insert(listed.end(), Achievement{achievementId, 0, false, std::string()});
            // Progress never goes back: a report of 40 after 70 leaves 70, and a report of 100
            // completes the entry.
            entry->percentCompleted = std::max(entry->percentCompleted, percent);
            entry->completed = entry->percentCompleted >= 100;
        }
        if (callback)
            callback(success);
    });
}

void PlayGames::LoadAchievements(AchievementsCallback callback) {
    Ask(Call::LoadAchievements);
    Reply(AnswerOf(Call::LoadAchievements), [callback = std::move(callback)](bool success) {
        // The callback gets a copy of the list, so it may report progress, which can grow the
        // stored list, while it reads. A failure looks the same as an empty list.
        if (callback)
            callback(success && IsAuthenticated() ? Service().achievements : std::vector<Achievement>());
    });
}

void PlayGames::ShowLeaderboardUI() {
    Ask(Call::ShowLeaderboardUI);
}

void PlayGames::ShowAchievementsUI() {
    Ask(Call::ShowAchievementsUI);
}

void PlayGames::IncrementEvent(const std::string& eventId, std::uint32_t steps) {
    Ask(Call::IncrementEvent, eventId, steps);
}

void PlayGames::Tick() {
    std::vector<Pending>& pending = Service().pending;
    std::vector<std::function<void()>> due;
    // Due answers are moved out first and run last, because a callback may ask again and so add to
    // `pending` during the loop. An answer with 2 frames goes to 1 on the first Tick and is
    // delivered on the second.
    for (Pending& answer : pending)
        if (--answer.frames <= 0)
            due.push_back(std::move(answer.deliver));
    // Must come before the callbacks run: it removes the emptied entries, and a question asked by
    // a callback starts counting at the next Tick.
    std::erase_if(pending, [](const Pending& answer) { return answer.frames <= 0; });
    for (const std::function<void()>& deliver : due)
        deliver();
}

void PlayGames::SetLocalUser(bool present) {
    Service().localUser = present;
}

void PlayGames::SetAnswer(Call call, Answer answer) {
    Service().answers[call] = answer;
}

void PlayGames::SetProgressAnswer(const std::string& achievementId, Answer answer) {
    Service().progressAnswers[achievementId] = answer;
}

void PlayGames::SetAchievements(std::vector<Achievement> achievements) {
    // Replaces the whole list, progress reported so far included.
    Service().achievements = std::move(achievements);
}

const std::vector<PlayGames::Achievement>& PlayGames::Achievements() {
    return Service().achievements;
}

const std::vector<PlayGames::Question>& PlayGames::Questions() {
    return Service().questions;
}

int PlayGames::Count(Call call) {
    return static_cast<int>(
        std::count_if(Service().questions.begin(), Service().questions.end(),
                      [call](const Question& question) { return question.call == call; }));
}

void PlayGames::Reset() {
    // Answers still waiting are discarded with the rest, so their callbacks will not run.
    Service() = State();
}

}  // namespace engine::sdk
