#pragma once

#include <cstdint>

#include "engine/di/Container.h"
#include "engine/object/Script.h"

class IScoresController;
namespace Http {
class Response;
}

// Reports the player's score once per hangar visit; the answer carries the boards, which go to the
// leaderboard controller.
class ScoresManager : public engine::Script, public engine::di::Injectable {
public:
    IScoresController* scoresController = nullptr;

    // The experience, or 0 for a player whose gold has reached the options' cheat threshold.
    static int32_t Score();
    void SaveScoresToServer();

    void Inject(engine::di::Container& container) override;
    void Start() override;

private:
    void OnScoresSaved(Http::Response& response);
    void OnScoresFailed(Http::Response& response);
};
