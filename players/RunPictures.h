#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"

class EventInfo_B;
class EventInfo_SimpleEvent;
class EventInfo_U;

namespace deepreign {

// The pictures a person looks at after a run: the screenshot tool takes one at each page change, when the
// splash comes and goes, when the region window (and its pings, once in), the licence agreement, the key list
// and a row of it waiting for a key come up, when a list's context menu opens, when a hangar tutorial step
// has shown its parts, in battle when the player's ship appears, at each zoom change (once the view has
// narrowed or widened), when the score table opens and every ten seconds while the ship sails, and one as the
// application quits; and the battle from above every ten seconds of battle.
class RunPictures : public engine::Script {
public:
    static constexpr float BATTLE_PICTURE_SECONDS = 10;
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
    static void Take();
    // After every part of the screen has answered the event that asked for the picture (the battle screen
    // shows over the new ship, and steps aside for the score table, in its own handlers of that event), and
    // once the screen stands still: the camera done zooming, no panel sliding in or out; SETTLE_LIMIT_SECONDS
    // at most.
    engine::Routine TakeWhenSettled();
    // The battle from above, every ten seconds of the battle, the own ship sunk or not.
    void TakeMinimap();
    // Takes one when `shown` turns true.
    static void OnShown(bool& was, bool shown);

    bool splashShown_ = false;
    bool eulaShown_ = false;
    bool regionWindowShown_ = false;
    bool regionPingsShown_ = false;
    bool keyListShown_ = false;
    bool keyWaitShown_ = false;
    bool contextMenuShown_ = false;
    // The parts each showing step shows, by the step.
    std::map<int, int> tutorialParts_;
    // Frames left until the picture of the step's parts; 0 when none is due.
    int tutorialPartsSettling_ = 0;
    // When the next battle picture is due; none while the player has no ship in battle.
    std::optional<float> nextBattlePictureAt_;
    std::optional<float> nextMinimapAt_;
    float battleStartedAt_ = 0;
    int minimapPictures_ = 0;
    std::string runStamp_;
};

}  // namespace deepreign
