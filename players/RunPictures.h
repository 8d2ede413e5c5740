#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"

class EventInfo_B;
class EventInfo_III;
class EventInfo_SimpleEvent;
class EventInfo_U;

namespace deepreign {

// The pictures a person looks at after a run: the screenshot tool takes one at each page change, when the
// splash comes and goes, when the region window (and its pings, once in), the licence agreement, the key list
// and a row of it waiting for a key come up, when a list's context menu opens, when the chat's clan or
// friends page shows its requests, when the notice window shows a notice, when a hangar tutorial step has shown its parts, in battle when the
// player's ship appears, at each zoom change (once the view has narrowed or widened), when the score table
// opens, every ten seconds while the ship sails, and when it sinks another ship and again once that ship's
// wreck is in view with its explosion burnt out, and one as the application quits; and the battle from above
// every ten seconds of battle.
class RunPictures : public engine::Script {
public:
    static constexpr float BATTLE_PICTURE_SECONDS = 10;
    // At the kill the ship's explosion stands over its wreck; by then it has burnt out.
    static constexpr float WRECK_PICTURE_SECONDS = 4;
    // How far inside the view's edges a wreck lies to be pictured, as a share of the view.
    static constexpr float WRECK_VIEW_MARGIN = 0.1F;
    // A step's parts come one after another, each when its template is loaded.
    static constexpr int TUTORIAL_PARTS_SETTLE_FRAMES = 5;
    static constexpr double SETTLE_LIMIT_SECONDS = 3;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void OnPageChanged(EventInfo_U& info);
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnZoomStateChanged(EventInfo_B& info);
    void OnStatTableChangeVisibility(EventInfo_B& info);
    void OnTankKilled(EventInfo_III& info);
    static void Take();
    // After every part of the screen has answered the event that asked for the picture (the battle screen
    // shows over the new ship, and steps aside for the score table, in its own handlers of that event), and
    // once the screen stands still: the camera done zooming, no panel sliding in or out, and with
    // `ownVehicle` the own vehicle in the camera's view; SETTLE_LIMIT_SECONDS at most.
    engine::Routine TakeWhenSettled(bool ownVehicle = false);
    // The battle from above, every ten seconds of the battle, the own ship sunk or not.
    void TakeMinimap();
    // Takes one when `shown` turns true.
    static void OnShown(bool& was, bool shown);
    // One picture of each owed wreck that has come into view; the wrecks that went with their ships' return
    // are owed no more.
    void TakeOwedWrecks();

    bool splashShown_ = false;
    bool eulaShown_ = false;
    bool regionWindowShown_ = false;
    bool regionPingsShown_ = false;
    bool keyListShown_ = false;
    bool keyWaitShown_ = false;
    bool contextMenuShown_ = false;
    bool helpCallCardShown_ = false;
    bool chatRequestsShown_ = false;
    std::optional<int32_t> noticeShown_;
    // The parts each showing step shows, by the step.
    std::map<int, int> tutorialParts_;
    // Frames left until the picture of the step's parts; 0 when none is due.
    int tutorialPartsSettling_ = 0;
    // When the next battle picture is due; none while the player has no ship in battle.
    std::optional<float> nextBattlePictureAt_;
    std::optional<float> nextMinimapAt_;
    // The ships the player sank whose wrecks are yet to be pictured, and from when.
    struct OwedWreck {
        int playerId;
        float from;
    };
    std::vector<OwedWreck> owedWrecks_;
    float battleStartedAt_ = 0;
    int minimapPictures_ = 0;
    std::string runStamp_;
};

}  // namespace deepreign
