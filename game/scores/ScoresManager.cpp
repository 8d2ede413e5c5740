/*
 * Uploads the player's score when the component starts and passes the boards in the reply on to
 * the leaderboard. Inject supplies the controller, Start sends the request, and one of two
 * handlers takes the outcome. The reply is checked step by step, so a malformed one ends in a
 * warning and the controller is not called.
 */
#include "game/scores/ScoresManager.h"

#include <memory>
#include <string>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/json/Json.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/scores/IScoresController.h"
#include "game/social/FriendsManager.h"

ENGINE_REGISTER_COMPONENT(ScoresManager, "ScoresManager");

// Gold at or above the threshold turns the score into 0; the comparison is strict, so gold equal
// to the threshold already does.
int32_t ScoresManager::Score() {
    return ProfileInfo::Gold() < GameDataOptions::cheatTreshold ? ProfileInfo::Experience() : 0;
}

// The form is filled before the call, because the request pointer is moved into it and is empty
// afterwards.
void ScoresManager::SaveScoresToServer() {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/statistics/setScore");
    request->Form().AddField("nickName", ProfileInfo::PlayerName());
    request->Form().AddField("score", Score());
    StartCoroutine(Http::Request::Call(std::move(request),
                                       engine::MakeDelegate(this, &ScoresManager::OnScoresSaved),
                                       engine::MakeDelegate(this, &ScoresManager::OnScoresFailed)));
}

void ScoresManager::OnScoresSaved(Http::Response& response) {
    const core::JsonNode* data = response.Data();
    const auto stats =
        data != nullptr && data->is_object() ? data->find("stats") : core::JsonNode::const_iterator{};
    // The order of these tests matters: without an object, stats is a default iterator, and the
    // first two conditions stop it from being compared with end().
    if (data == nullptr || !data->is_object() || stats == data->end()) {
        engine::Debug::LogWarning("Not found 'stats' key in Statistics result");
        return;
    }
    if (!stats->is_object()) {
        engine::Debug::LogWarning("Can't convert 'stats' object to Dictionary");
        return;
    }
    engine::Debug::Log("Score " + std::to_string(Score()) + " sent, boards received");
    if (scoresController == nullptr)
        engine::Debug::LogWarning("No leaderboard takes the boards");
    else
        StartCoroutine(scoresController->ScoresReceived(*stats));
}

// A failure is only logged; there is no retry here, and the controller gets no boards.
void ScoresManager::OnScoresFailed(Http::Response& response) {
    engine::Debug::LogWarning("Can't send score to our server. Error: " + response.error());
}

void ScoresManager::Inject(engine::di::Container& container) {
    scoresController = container.Resolve<IScoresController>();
    // The friends board comes from the friends service, made here on its first use.
    container.Resolve<FriendsManager>();
}

void ScoresManager::Start() {
    SaveScoresToServer();
}
