#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Script.h"

class EventInfo_III;
class EventInfo_U;

namespace Http {
class BattleResult;
}

namespace deepreign {

// The run's battles as the player's summary tells them. A battle's figures are the ones its after-battle page
// shows and the game server stored, that is the server's verdict on what the battle's statistics counted; a
// battle the server never heard of (the training battle, played offline) is told from those statistics alone,
// read the same way. Of its own the tally only tells the bots among the ships sunk, and logs the player's hits
// as the bus announces them.
class BattleCounts : public engine::Script {
public:
    struct Battle {
        std::string map;
        bool training = false;
        // The server's verdict was taken; otherwise the figures are the statistics' own and nothing was paid.
        bool reported = false;
        std::shared_ptr<const Http::BattleResult> figures;
        int64_t botKills = 0;
    };

    // The player whose tally this is; the own ship's player once it is in the battle, none before.
    std::optional<int> playerId;
    std::vector<Battle> battles;

    // A battle begins: the bots sunk are counted afresh.
    void BattleBegins();
    // The battle the player is back from, from the server's verdict when there is one, else from the battle's
    // statistics and the score table's place.
    void BattleEnded(const std::string& map, bool training, const Http::BattleResult* verdict);
    // The battles as the summary tells them, one after the other; empty before the first.
    std::string Text() const;
    // One battle as the summary tells it, in the after-battle page's words.
    static std::string Text(const Battle& battle, std::size_t number);
    // The figures a battle's end record carries to the server: its statistics and the score table's place.
    static Http::BattleResult StatisticsFigures();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnDamageApplied(EventInfo_U& info);
    void OnKilled(EventInfo_III& info);

    int64_t botKills_ = 0;
};

}  // namespace deepreign
