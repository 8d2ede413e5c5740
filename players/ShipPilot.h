#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "players/ConsumableRules.h"
#include "players/PilotHands.h"

class BattleChatCommands;
class VehicleController;

namespace deepreign {

// A consumable button the player pressed, told as used once the ship's slot shows it reloading.
struct PendingUse {
    int32_t consumableId;
    float readyTimeBefore;
    float givenUpAt;
    bool drone;
    bool mine;
    std::string line;
};

// The player's thumbs on the own ship's controls: through the same buttons and sticks a person uses, it
// shifts up the gears at each life's start, steers towards the nearest enemy ship (across the map when there
// is none) and, once in range or when that ship comes at it, holds it abeam, turning away from one about to
// ram it, or with a mine ready leads it up its own track over the mine; it drags the view onto that ship, so
// that the turrets follow the aim point onto it, and fires whenever the guns are ready. Once a battle it looks
// at the enemy through the zoom for a few seconds. It uses its consumables through their buttons as each
// kind's rule says.
class ShipPilot : public engine::Script {
public:
    // The helm is held over until the bow points within this many degrees of the goal.
    static constexpr float HEADING_TOLERANCE = 5;
    // Seconds a gear button is held, and then left, per shift.
    static constexpr float TAP_SECONDS = 0.2F;
    // Without an enemy the ship heads this far beyond its start when the start is at the map's middle.
    static constexpr float OPEN_WATER_DISTANCE = 500;
    // Within this range the helm keeps the enemy abeam instead of closing on it: all turrets bear, and the
    // ships do not ram. A super weapon of shorter reach brings the ship closer (DuelRange).
    static constexpr float ENGAGE_RANGE = 160;
    // The training battle's bots are sunk from closer, where the salvos hit a ship that sails away.
    static constexpr float TRAINING_ENGAGE_RANGE = 60;
    // An enemy whose bow points within this many degrees of the ship comes at it: within COMING_RANGES
    // times the range the ship would close to, the ship holds it abeam rather than close on it, and turns
    // away from it once the water between the hulls is narrower than KEEP_CLEAR_GAP metres.
    static constexpr float BOW_ON_DEGREES = 30;
    static constexpr float COMING_RANGES = 2;
    static constexpr float KEEP_CLEAR_GAP = 25;
    // An enemy whose stern is towards the ship and that makes more than this way from it, in metres a second,
    // runs: the ship chases it in its wake at any range, as long as the water between them is wider than
    // KEEP_CLEAR_GAP.
    static constexpr float RUNNING_SPEED = 2;
    // Holding an enemy abeam, the ship comes about rather than sail further than this from the map's middle.
    static constexpr float MIDDLE_LEASH = 250;
    // Until the first mine of its life is down, with a mine ready, the ship draws an enemy within LURE_RANGE
    // after it instead: it turns its stern to the enemy until the enemy comes on bow first, then sails up the
    // enemy's course, onto that line, at a point LURE_LOOKAHEAD ahead, so that what it drops astern lies in
    // the chaser's way. Once the mine is down it holds that course until the chaser has come to the mine,
    // for at most LURE_HOLD_SECONDS, and then turns to fight; a chaser whose course does not settle within
    // LURE_LEAD_SECONDS of a life's lead is fought instead. Turning from that range, the ship keeps the
    // chaser beyond the reach of a drone, which would sink it while it leads with its stern, even when the
    // chaser comes at it slantwise and closes while it turns, and the chaser comes to the mine in about
    // thirty-five seconds. While it leads, the ship holds its fire and its weapons, so as not to sink the chaser
    // short of the mine, and keeps its shield for the chaser's fire.
    static constexpr float LURE_RANGE = 400;
    static constexpr float LURE_LOOKAHEAD = 80;
    static constexpr float LURE_HOLD_SECONDS = 60;
    static constexpr float LURE_LEAD_SECONDS = 45;
    // The lead runs this far from where the ship stands, over open water as seen from LURE_SIGHT_HEIGHT
    // above the sea; where an island lies in the way, the ship swerves from it in steps of
    // LURE_SWERVE_DEGREES, up to LURE_SWERVE_STEPS to either side.
    static constexpr float LURE_RUN = 300;
    // Once the mine is down, the lead needs open water only until the chaser has come this far past the mine.
    static constexpr float LURE_PAST_MINE = 40;
    static constexpr float LURE_SIGHT_HEIGHT = 3;
    static constexpr float LURE_SWERVE_DEGREES = 20;
    static constexpr int LURE_SWERVE_STEPS = 4;
    // Leading a chaser, the helm holds the bow this close to its goal, so that the track runs straight; a
    // ship closing on a far enemy holds its bow as close on it, as five degrees at the range of a lead put
    // its track wider of a mine than the mine's trigger reaches.
    static constexpr float LURE_HEADING_TOLERANCE = 1.5F;
    // A ship closing on a far enemy holds its bow no further off than puts its track this many metres to
    // the side of the enemy: at a lead's range even LURE_HEADING_TOLERANCE lets the track drift as wide as a
    // mine's trigger reaches, and the lead leaves the chaser's helm only half the trigger.
    static constexpr float CHASE_TRACK_TOLERANCE = 2;
    // An enemy counts as chasing while its bow points within about 15 degrees of this ship, and this ship
    // leads it while its own bow points within 30 degrees of the chaser's course; the mine goes down only
    // once the chaser's bow has stayed within STEADY_COURSE_DEGREES for STEADY_COURSE_SECONDS, as a ship
    // whose helm is still over passes wide of where its bow points.
    static constexpr float CHASING_COSINE = 0.966F;
    static constexpr float LEADING_COSINE = 0.866F;
    static constexpr float STEADY_COURSE_DEGREES = 2;
    static constexpr float STEADY_COURSE_SECONDS = 1.5F;
    // Seconds between the player's reports of the enemy it steers for.
    static constexpr float SIGHTING_SECONDS = 5;
    // Where on the enemy the view is laid: above its waterline, on its hull.
    static constexpr float AIM_HEIGHT = 3;
    // Frames the fire button is held per shot.
    static constexpr int FIRE_TAP_FRAMES = 6;
    // Once a battle, with the enemy in range under the gunsight (alone, this many seconds into the first
    // life), the player taps the zoom button, looks through it for ZOOM_SECONDS and taps it again to look
    // back out.
    static constexpr float LONE_ZOOM_AFTER = 5;
    static constexpr float ZOOM_SECONDS = 4;
    static constexpr int ZOOM_TAP_FRAMES = 3;
    // Frames a consumable button is held per use, and the seconds before a slot whose press the ship did not
    // take is tried again.
    static constexpr int CONSUMABLE_TAP_FRAMES = 3;
    static constexpr float CONSUMABLE_RETRY_SECONDS = 2;
    // Seconds after a loss of hit points that the ship counts as just hit.
    static constexpr float JUST_HIT_SECONDS = 2;
    // A hull this far above or below the sea has run up onto land or been thrown: its guns would fire wide
    // (a burst from 19 m up an island missed with every shot), so nothing aimed is used until it is afloat.
    static constexpr float AFLOAT_HEIGHT = 2;
    // Once a battle, as soon as the quick chat may be sent, the player opens it and tells the team to attack.
    static constexpr int32_t QUICK_CHAT_COMMAND = 0;

    void Update() override;
    void OnDisable() override;

private:
    PilotHands& Hands();
    void StartLife(const VehicleController& ship);
    void ShiftGears(PilotHands& hands, const VehicleController& ship);
    void Steer(PilotHands& hands, const VehicleController& ship, const VehicleController* enemy);
    void SteerTowards(PilotHands& hands, const VehicleController& ship, engine::Vector3 heading,
                      float tolerance = HEADING_TOLERANCE);
    // A mine waits on a ready button and none went down yet in this life, or one went down ahead of the
    // enemy, which has not come to it yet.
    bool LuresWithMine(const VehicleController& ship, const VehicleController& enemy) const;
    // A mine waits on a ready button.
    static bool MineReady(const VehicleController& ship);
    engine::Vector3 LureHeading(const VehicleController& ship, const VehicleController& enemy) const;
    void Aim(PilotHands& hands, VehicleController& ship, const VehicleController* enemy);
    void Fire(PilotHands& hands, VehicleController& ship);
    void Zoom(PilotHands& hands, const VehicleController& ship, const VehicleController* enemy);
    // Through the consumable row's buttons, each ready slot whose kind's rule fits what the player sees.
    void UseConsumables(PilotHands& hands, const VehicleController& ship, const VehicleController* enemy);
    // Once, when there is an enemy to attack: a command said to an empty sea reaches nobody.
    void QuickChat(const VehicleController* enemy);
    // Presses the battle screen's quick-chat button when it shows; false when it does not.
    bool PressQuickChatButton(const BattleChatCommands& panel);
    ConsumableSight Sight(const VehicleController& ship, const VehicleController* enemy);
    // Logs a pressed slot's use once the ship made it; forgets a press the ship did not take.
    void ConfirmUse(const VehicleController& ship, std::size_t slot, float now);
    // Lets a tap's finger go once it has been down long enough; true while it is still down.
    static bool Tapping(PilotHands& hands, std::string_view action, std::optional<int>& pressedAt,
                        int frames);
    // Where the enemy is and how fast it moves, as the player sees it: another player's ship is a copy that
    // follows its owner's stream.
    void ReportSighting(const VehicleController& ship, const VehicleController& enemy);

    bool alive_ = false;
    int upshiftsLeft_ = 0;
    float nextTapAt_ = 0;
    engine::Vector3 openWaterGoal_;
    std::optional<int> firePressedAt_;
    int zoomTaps_ = 0;
    std::optional<int> zoomPressedAt_;
    float zoomOutAt_ = 0;
    float lifeStartedAt_ = 0;
    int lives_ = 0;
    float nextSightingAt_ = 0;
    struct Sighting {
        int playerId = 0;
        engine::Vector3 position;
        float at = 0;
    };
    std::optional<Sighting> lastSighting_;
    std::array<std::optional<int>, std::size(CONSUMABLE_ACTIONS)> consumablePressedAt_;
    std::array<float, std::size(CONSUMABLE_ACTIONS)> consumableRetryAt_{};
    std::array<std::optional<PendingUse>, std::size(CONSUMABLE_ACTIONS)> pendingUses_;
    std::optional<int> lastArmor_;
    float hitAt_ = -JUST_HIT_SECONDS;
    bool droneLaunched_ = false;
    float mineLaidAt_ = -LURE_HOLD_SECONDS;
    engine::Vector3 mineSpot_;
    // The chaser's course when the mine went down: the lead runs on along it, through the mine.
    engine::Vector3 mineLine_;
    bool lured_ = false;
    bool luring_ = false;
    std::optional<float> leadingSince_;
    struct Course {
        int playerId = 0;
        engine::Vector3 bow;
        float since = 0;
    };
    Course enemyCourse_;
    bool saidToTeam_ = false;
    std::optional<ScreenHands> screen_;
    std::optional<ScriptedHands> scripted_;
    std::optional<KeyHands> keys_;
};

// The nearest available ship that is not the given one's friend; null when there is none.
VehicleController* NearestEnemy(const VehicleController& ship);
// The shown pick-up nearest to a point; none while none lies on the map.
std::optional<engine::Vector3> NearestBonus(engine::Vector3 from);
// A pick-up this near the one chosen before is that one (it bobs where it lies).
constexpr float BONUS_SAME_PLACE = 1;
// The pick-up chosen before while it is still shown, else the nearest: a vehicle about as near two of them
// would otherwise turn from one to the other and back.
std::optional<engine::Vector3> ChosenBonus(engine::Vector3 from, std::optional<engine::Vector3> chosen);

}  // namespace deepreign
