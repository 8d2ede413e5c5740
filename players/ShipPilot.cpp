#include "players/ShipPilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "players/PlayerScript.h"
#include "players/Fingers.h"
#include "players/HeadlessPlayer.h"
#include "players/Road.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/effects/EffectsKitT.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/effects/VehicleEffectsControllerDR.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/controls/input/JoystickController.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/hud/buttons/BattleConsumableButton.h"
#include "game/hud/SmallModules.h"
#include "game/hud/panels/BattleChatCommands.h"
#include "game/tutorials/core/BattleTutorial.h"
#include "game/ui/Localizer.h"
#include "game/ui/UpDownButtons.h"

namespace deepreign {

namespace {

constexpr const char* UPSHIFT = "Upshift";
constexpr const char* LEFT = "Steering Left";
constexpr const char* RIGHT = "Steering Right";
constexpr const char* FIRE = "Fire Primary";
constexpr const char* ZOOM = "Zoom";
constexpr const char* VIEW_YAW = "Turret Rotation";
constexpr const char* VIEW_PITCH = "Turret Rotation Y";
// Degrees of view error, and metres of look-point height error, that hold a stick fully over: nearer the
// aim the thumb eases off, so the view settles instead of swinging past.
constexpr float YAW_FULL_STICK = 10;
constexpr float PITCH_FULL_STICK = 2;

engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0, v.z};
}

bool InLesson(BattleTutorial::BattleLessons lesson) {
    const BattleTutorial* tutorial = BattleTutorial::Instance();
    return tutorial != nullptr && tutorial->CurrentBattleLesson() == lesson;
}

// In the training battle the player keeps the super weapon for the lesson that asks for it.
bool HoldsSuperWeapon(const ConsumableInfo& info) {
    const BattleTutorial* tutorial = BattleTutorial::Instance();
    if (tutorial == nullptr || !info.IsSuperWeapon())
        return false;
    using Lessons = BattleTutorial::BattleLessons;
    const Lessons lesson = tutorial->CurrentBattleLesson();
    return lesson != Lessons::useSuperWeapon && lesson != Lessons::killEnemies;
}

// Whether the other ship's bow points at this one.
bool ComesAt(const VehicleController& other, const VehicleController& ship) {
    const engine::Vector3 toShip = Flat(ship.transform()->position() - other.transform()->position());
    return toShip.sqrMagnitude() > 1 &&
           engine::Vector3::Angle(Flat(other.transform()->forward()), toShip) < ShipPilot::BOW_ON_DEGREES;
}

// The other ship sails away from this one stern on: its bow and its way both point from this ship.
bool RunsFrom(const VehicleController& other, const VehicleController& ship) {
    const engine::Vector3 away = Flat(other.transform()->position() - ship.transform()->position()).normalized();
    return engine::Vector3::Dot(Flat(other.transform()->forward()).normalized(), away) >=
               ShipPilot::CHASING_COSINE &&
           engine::Vector3::Dot(Flat(other.Velocity()), away) > ShipPilot::RUNNING_SPEED;
}

// Half the ship's length, from the box of its hit colliders.
float HalfLength(const VehicleController& ship) {
    const std::optional<engine::Bounds> bounds = ship.GetEntireAimBounds();
    return bounds ? std::max(bounds->extents().x, bounds->extents().z) : 0.0F;
}

}  // namespace

VehicleController* NearestEnemy(const VehicleController& ship) {
    const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    if (!vehicles)
        return nullptr;
    VehicleController* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    const engine::Vector3 from = ship.transform()->position();
    for (const auto& [id, ref] : *vehicles) {
        VehicleController* other = ref.get();
        if (!other || other == &ship || !other->IsAvailable() || VehicleController::AreFriends(&ship, other))
            continue;
        const float distance = engine::Vector3::Distance(from, other->transform()->position());
        if (distance < nearestDistance) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void ShipPilot::Update() {
    PilotHands& hands = Hands();
    VehicleController* ship = BattleController::MyVehicle();
    if (!ship || !ship->IsAvailable()) {
        if (alive_)
            OnDisable();
        return;
    }
    if (!alive_)
        StartLife(*ship);
    ShiftGears(hands, *ship);
    const VehicleController* enemy = NearestEnemy(*ship);
    Steer(hands, *ship, enemy);
    Aim(hands, *ship, enemy);
    Fire(hands, *ship);
    Zoom(hands, *ship, enemy);
    UseConsumables(hands, *ship, enemy);
    QuickChat(enemy);
    hands.Step();
    if (enemy)
        ReportSighting(*ship, *enemy);
}

void ShipPilot::QuickChat(const VehicleController* enemy) {
    BattleChatCommands* panel = BattleChatCommands::Instance();
    if (saidToTeam_ || panel == nullptr || enemy == nullptr)
        return;
    if (!panel->IsActive()) {
        if (panel->CanSend() && !PressQuickChatButton(*panel))
            panel->OpenChatCommands(nullptr);
        return;
    }
    // The panel shows its buttons a frame before the player taps one, as a person sees them first.
    for (BattleChatCommandItem* item :
         panel->gameObject()->GetComponentsInChildren<BattleChatCommandItem>()) {
        engine::ui::Button* button = item->GetComponent<engine::ui::Button>();
        if (item->id != QUICK_CHAT_COMMAND || button == nullptr)
            continue;
        Road.Log(core::Format("The player tells the team \"{0}\".",
                              Localizer::GetText(core::Format("battleChatCommand_{0}", item->id))));
        saidToTeam_ = button->Click();
        return;
    }
}

bool ShipPilot::PressQuickChatButton(const BattleChatCommands& panel) {
    // The button stands on the same battle screen as the panel it opens.
    const std::vector<Module_ButtonOpenBattleCommands*> modules =
        panel.transform()->root()->gameObject()->GetComponentsInChildren<Module_ButtonOpenBattleCommands>();
    const Module_ButtonOpenBattleCommands* module = modules.empty() ? nullptr : modules.front();
    const ActivatedUpDownButton* look = module ? module->activationScript.get() : nullptr;
    engine::ui::Button* button = look ? look->GetComponent<engine::ui::Button>() : nullptr;
    if (module == nullptr || !module->IsActive() || button == nullptr)
        return false;
    Road.Log("The player opens the quick-chat commands with the battle screen's button.");
    return button->Click();
}

// The battle screen's buttons when it shows them, as a person plays; else the controls straight.
PilotHands& ShipPilot::Hands() {
    // The touch sticks are there without touch too, moved off the screen, where no finger reaches them.
    if (KeyHands::Available()) {
        if (!keys_) {
            keys_.emplace();
            // The open sea turns the view as the mouse drags across it, as the turret lesson shows it.
            keys_->SetMouseOnView(true);
        }
        return *keys_;
    }
    if (ScreenHands::Available()) {
        if (!screen_) {
            Fingers* fingers = GetComponent<Fingers>();
            screen_.emplace(fingers ? *fingers : *gameObject()->AddComponent<Fingers>());
        }
        return *screen_;
    }
    if (!scripted_)
        scripted_.emplace(HeadlessPlayer::Controls());
    return *scripted_;
}

void ShipPilot::ReportSighting(const VehicleController& ship, const VehicleController& enemy) {
    const float now = engine::Time::time();
    if (now < nextSightingAt_)
        return;
    nextSightingAt_ = now + SIGHTING_SECONDS;
    const engine::Vector3 at = enemy.transform()->position();
    const float range = engine::Vector3::Distance(ship.transform()->position(), at);
    std::string moving;
    if (lastSighting_ && lastSighting_->playerId == enemy.PlayerId() && now > lastSighting_->at)
        moving = core::Format(
            ", moving {0:F0} m/s",
            engine::Vector3::Distance(Flat(at), Flat(lastSighting_->position)) / (now - lastSighting_->at));
    Road.Log(core::Format("{0} is {1:F0} m away at ({2:F0}, {3:F0}){4}.", enemy.gameObject()->name(), range,
                          at.x, at.z, moving));
    lastSighting_ = Sighting{enemy.PlayerId(), at, now};
}

// Lets go of every control, as a player does whose ship is gone.
void ShipPilot::OnDisable() {
    for (PilotHands* hands : {static_cast<PilotHands*>(screen_ ? &*screen_ : nullptr),
                              static_cast<PilotHands*>(scripted_ ? &*scripted_ : nullptr),
                              static_cast<PilotHands*>(keys_ ? &*keys_ : nullptr)}) {
        if (hands == nullptr)
            continue;
        for (const char* action : {UPSHIFT, LEFT, RIGHT, FIRE, ZOOM})
            hands->Release(action);
        for (std::string_view action : CONSUMABLE_ACTIONS)
            hands->Release(action);
        for (const char* axis : {VIEW_YAW, VIEW_PITCH})
            hands->SetAxis(axis, 0);
        hands->Step();
    }
    alive_ = false;
    firePressedAt_.reset();
    zoomPressedAt_.reset();
    lastSighting_.reset();
    consumablePressedAt_.fill(std::nullopt);
    pendingUses_.fill(std::nullopt);
    lastArmor_.reset();
}

void ShipPilot::StartLife(const VehicleController& ship) {
    alive_ = true;
    lifeStartedAt_ = engine::Time::time();
    upshiftsLeft_ = PlayerScript::Current().upshifts;
    nextTapAt_ = engine::Time::time();
    // Across the map's middle, which is where the far side lies from any start.
    const engine::Vector3 start = Flat(ship.transform()->position());
    openWaterGoal_ = start.magnitude() > 1 ? start * -1.0F
                                           : start + Flat(ship.transform()->forward()) * OPEN_WATER_DISTANCE;
    droneLaunched_ = false;
    // A new life leads its chaser afresh: the last life's lead, given up or laid, says nothing of this one.
    lured_ = false;
    mineLaidAt_ = -LURE_HOLD_SECONDS;
    leadingSince_.reset();
    if (++lives_ > 1)
        Road.Log("The player's ship comes back into the battle.");
    Road.Log(
        core::Format("The player shifts up {0} gears and steers towards the nearest enemy ship, firing when "
                     "the guns are ready.",
                     upshiftsLeft_));
}

void ShipPilot::ShiftGears(PilotHands& hands, const VehicleController& ship) {
    // The training battle lets the gears go only from its move lesson on: until the ship makes way, the
    // player shifts up again.
    const auto* hull = dynamic_cast<const ShipController*>(&ship);
    if (upshiftsLeft_ == 0 && BattleTutorial::Instance() && hull && hull->CurrentGear() <= 0 &&
        !hands.GetButton(UPSHIFT))
        upshiftsLeft_ = PlayerScript::Current().upshifts;
    if (upshiftsLeft_ == 0 || engine::Time::time() < nextTapAt_)
        return;
    // A training battle hands over the helm only in its move lesson: taps on a stick that is off are lost.
    if (const JoystickManager* sticks = JoystickManager::Instance(); sticks && !sticks->joysticks.empty())
        if (const JoystickController* helm = sticks->joysticks.front(); helm && !helm->IsOn())
            return;
    nextTapAt_ = engine::Time::time() + TAP_SECONDS;
    if (hands.GetButton(UPSHIFT)) {
        hands.Release(UPSHIFT);
        --upshiftsLeft_;
    } else {
        hands.Press(UPSHIFT);
    }
}

std::optional<engine::Vector3> NearestBonus(engine::Vector3 from) {
    return ChosenBonus(from, std::nullopt);
}

std::optional<engine::Vector3> ChosenBonus(engine::Vector3 from, std::optional<engine::Vector3> chosen) {
    const BonusDispatcher* dispatcher = BonusDispatcher::Instance();
    if (!dispatcher)
        return std::nullopt;
    std::optional<engine::Vector3> nearest;
    const int shown = engine::LayerMask::NameToLayer("Bonus");
    for (const engine::Ref<BonusItem::BonusItem>& item : dispatcher->BonusItems()) {
        const BonusItem::BonusItem* live = item.get();
        if (!live || live->IsTaken() || live->gameObject()->layer() != shown)
            continue;
        const engine::Vector3 at = live->transform()->position();
        if (chosen && engine::Vector3::Distance(at, *chosen) <= BONUS_SAME_PLACE)
            return at;
        if (!nearest || engine::Vector3::Distance(from, at) < engine::Vector3::Distance(from, *nearest))
            nearest = at;
    }
    return nearest;
}

void ShipPilot::Steer(PilotHands& hands, const VehicleController& ship, const VehicleController* enemy) {
    luring_ = false;
    const engine::Vector3 from = ship.transform()->position();
    // Alone on the map, the ship sails through the nearest pick-up; with an enemy it keeps to the fight,
    // which a healing pick-up on the way would draw out past the battle's time.
    if (const std::optional<engine::Vector3> bonus = enemy ? std::nullopt : NearestBonus(from)) {
        SteerTowards(hands, ship, Flat(*bonus - from));
        return;
    }
    if (!enemy) {
        SteerTowards(hands, ship, Flat(openWaterGoal_ - from));
        return;
    }
    const engine::Vector3 toEnemy = Flat(enemy->transform()->position() - from);
    luring_ = toEnemy.magnitude() <= LURE_RANGE && LuresWithMine(ship, *enemy);
    if (luring_ && !lured_) {
        // A chaser that never settles on its course is fought after a while: the ship takes its fire
        // without answering while it leads.
        if (!leadingSince_)
            leadingSince_ = engine::Time::time();
        else if (engine::Time::time() > *leadingSince_ + LURE_LEAD_SECONDS)
            lured_ = true;
    }
    if (luring_) {
        SteerTowards(hands, ship, LureHeading(ship, *enemy), LURE_HEADING_TOLERANCE);
        return;
    }
    const float engage = BattleTutorial::Instance() ? TRAINING_ENGAGE_RANGE : ENGAGE_RANGE;
    const float duel = DuelRange(ship.SuperWeaponInfo(), engage);
    const float range = toEnemy.magnitude();
    // A ship that comes at this one is met abeam, where every turret bears, rather than bow to bow; once
    // it is about to ram, it is left astern, where the turrets still bear: a collision would heave the
    // hull up onto it.
    const bool coming = ComesAt(*enemy, ship) && range < duel * COMING_RANGES;
    // The hulls' lengths are the boxes of all their colliders: measured only where the gap turns the ship,
    // not for an enemy chased from beyond the duel's range.
    const auto gap = [&] { return range - HalfLength(ship) - HalfLength(*enemy); };
    if (coming && gap() < KEEP_CLEAR_GAP) {
        SteerTowards(hands, ship, toEnemy * -1.0F);
        return;
    }
    // An enemy that runs is chased in its wake: held abeam it would sail out of range.
    const bool runs = !coming && range <= duel && gap() > KEEP_CLEAR_GAP && RunsFrom(*enemy, ship);
    if (!coming && (range > duel || runs)) {
        const float track = std::atan2(CHASE_TRACK_TOLERANCE, range) * engine::Mathf::Rad2Deg;
        SteerTowards(hands, ship, toEnemy, std::min(LURE_HEADING_TOLERANCE, track));
        return;
    }
    // Abeam: of the two headings square to the enemy, the one nearer the bow's, unless it leads away from
    // the map's middle when the ship is already far out; then the ship comes about.
    engine::Vector3 abeam = engine::Vector3::Cross(engine::Vector3::up(), toEnemy);
    if (engine::Vector3::Dot(abeam, Flat(ship.transform()->forward())) < 0)
        abeam = abeam * -1.0F;
    // A training bot that strays to the map's edge is followed there: the lesson ends only when it sinks.
    const engine::Vector3 out = Flat(from);
    if (!BattleTutorial::Instance() && out.magnitude() > MIDDLE_LEASH && engine::Vector3::Dot(abeam, out) > 0)
        abeam = abeam * -1.0F;
    SteerTowards(hands, ship, abeam);
}

bool ShipPilot::LuresWithMine(const VehicleController& ship, const VehicleController& enemy) const {
    if (BattleTutorial::Instance())
        return false;
    if (engine::Time::time() < mineLaidAt_ + LURE_HOLD_SECONDS &&
        engine::Vector3::Dot(Flat(enemy.transform()->forward()),
                             Flat(mineSpot_ - enemy.transform()->position())) > 0)
        return true;
    // The button leaves its ready state at the tap, before the ship shows the mine down: until then the
    // lead goes on, or the ship would turn and fire on the chaser for a moment.
    const bool dropping = std::any_of(pendingUses_.begin(), pendingUses_.end(),
                                      [](const std::optional<PendingUse>& use) { return use && use->mine; });
    return !lured_ && (dropping || MineReady(ship));
}

bool ShipPilot::MineReady(const VehicleController& ship) {
    for (const BattleConsumableButton* button : ConsumableButtons()) {
        const ConsumableInfo* info = button ? button->Info() : nullptr;
        if (info != nullptr && info->Type() == ConsumableType::Landmine &&
            button->State() == BattleConsumableButton::ButtonState::Active && ship.GetConsumable(info->id))
            return true;
    }
    return false;
}

// No island lies within a lead's run (or the given run) of the point along the heading.
static bool OpenWater(engine::Vector3 at, engine::Vector3 heading, float run = ShipPilot::LURE_RUN) {
    engine::RaycastHit hit;
    return !engine::Physics::Raycast(at + engine::Vector3::up() * ShipPilot::LURE_SIGHT_HEIGHT,
                                     heading.normalized(), hit, run, BattleController::TerrainLayerMask());
}

// The heading nearest the given one, in steps to either side, along which the run is open water; the
// given one when none is.
static engine::Vector3 OpenHeading(engine::Vector3 at, engine::Vector3 heading) {
    if (OpenWater(at, heading))
        return heading;
    for (int step = 1; step <= ShipPilot::LURE_SWERVE_STEPS; ++step)
        for (const float side : {1.0F, -1.0F}) {
            const float degrees = side * ShipPilot::LURE_SWERVE_DEGREES * static_cast<float>(step);
            const engine::Vector3 swerved =
                engine::Quaternion::AngleAxis(degrees, engine::Vector3::up()) * heading;
            if (OpenWater(at, swerved))
                return swerved;
        }
    return heading;
}

// An enemy beyond its duelling distance steers straight for the ship: once it does, the ship sails ahead of
// it along its course, which keeps the enemy's bow on it and its helm still. A run that would end on an
// island swerves into open water, and the chaser's course follows the ship round until it leads clear.
engine::Vector3 ShipPilot::LureHeading(const VehicleController& ship, const VehicleController& enemy) const {
    const engine::Vector3 at = Flat(ship.transform()->position());
    // Once the mine is down the ship holds the line through it, not the chaser's bow: following a bow
    // that drifts walks the chaser's track off the mine, while a chaser that closes on a ship on the line
    // is drawn back onto it.
    if (engine::Time::time() < mineLaidAt_ + LURE_HOLD_SECONDS) {
        // The line is held for as long as the chaser still has to sail to the mine, past an island further
        // on: a swerve turns the chaser after the ship, off the mine.
        const float chaserToMine = Flat(mineSpot_ - enemy.transform()->position()).magnitude();
        if (!OpenWater(at, mineLine_, chaserToMine + LURE_PAST_MINE))
            return OpenHeading(at, mineLine_);
        const engine::Vector3 onLine =
            mineSpot_ + mineLine_ * engine::Vector3::Dot(at - mineSpot_, mineLine_);
        return onLine + mineLine_ * LURE_LOOKAHEAD - at;
    }
    const engine::Vector3 chaser = Flat(enemy.transform()->position());
    const engine::Vector3 bow = Flat(enemy.transform()->forward()).normalized();
    const engine::Vector3 fromChaser = at - chaser;
    if (engine::Vector3::Dot(bow, fromChaser.normalized()) < CHASING_COSINE)
        return OpenHeading(at, fromChaser);
    if (!OpenWater(at, bow))
        return OpenHeading(at, bow);
    const engine::Vector3 onCourse = chaser + bow * engine::Vector3::Dot(fromChaser, bow);
    return onCourse + bow * LURE_LOOKAHEAD - at;
}

void ShipPilot::SteerTowards(PilotHands& hands, const VehicleController& ship, engine::Vector3 heading,
                             float tolerance) {
    const float angle =
        heading.sqrMagnitude() > 1
            ? engine::Vector3::SignedAngle(Flat(ship.transform()->forward()), heading, engine::Vector3::up())
            : 0.0F;
    if (angle > tolerance) {
        hands.Release(LEFT);
        hands.Press(RIGHT);
    } else if (angle < -tolerance) {
        hands.Release(RIGHT);
        hands.Press(LEFT);
    } else {
        hands.Release(LEFT);
        hands.Release(RIGHT);
    }
}

// The view looks from its camera point through the look point; the thumb drags it until that line meets
// the enemy's hull. Without an enemy the sticks rest.
void ShipPilot::Aim(PilotHands& hands, VehicleController& ship, const VehicleController* enemy) {
    engine::Transform* camera = ship.ForCam();
    engine::Transform* look = ship.LookPoint();
    if (!enemy || !camera || !look) {
        // The turret lesson asks for a swipe, and the player swipes the view round.
        hands.SetAxis(VIEW_YAW, InLesson(BattleTutorial::BattleLessons::turret) ? 1.0F : 0.0F);
        hands.SetAxis(VIEW_PITCH, 0);
        return;
    }
    const engine::Vector3 eye = camera->position();
    const engine::Vector3 mark = enemy->transform()->position() + engine::Vector3::up() * AIM_HEIGHT;
    const engine::Vector3 toLook = look->position() - eye;
    const engine::Vector3 toMark = mark - eye;
    const float yawError = engine::Vector3::SignedAngle(Flat(toLook), Flat(toMark), engine::Vector3::up());
    hands.SetAxis(VIEW_YAW, yawError / YAW_FULL_STICK);
    // The look point's height at which the line from the eye passes through the mark.
    const float lookRange = Flat(toLook).magnitude();
    const float markRange = Flat(toMark).magnitude();
    if (markRange < 1) {
        hands.SetAxis(VIEW_PITCH, 0);
        return;
    }
    const float wantedHeight = eye.y + toMark.y * (lookRange / markRange);
    hands.SetAxis(VIEW_PITCH, (wantedHeight - look->position().y) / PITCH_FULL_STICK);
}

bool ShipPilot::Tapping(PilotHands& hands, std::string_view action, std::optional<int>& pressedAt,
                        int frames) {
    if (!pressedAt)
        return false;
    if (engine::Time::frameCount() < *pressedAt + frames)
        return true;
    hands.Release(action);
    pressedAt.reset();
    return false;
}

// A tap, held long enough for the button to take the finger and the ship to read the press.
void ShipPilot::Fire(PilotHands& hands, VehicleController& ship) {
    if (firePressedAt_) {
        Tapping(hands, FIRE, firePressedAt_, FIRE_TAP_FRAMES);
        return;
    }
    if (luring_)
        return;
    // Reloaded, as the gunsight shows it: asking about overheat would announce it, and the guns ask that
    // themselves before they fire.
    auto weapon = ship.weapons.find(GunShellInfo::ShellType::Usual);
    if (weapon == ship.weapons.end() || !weapon->second.IsReloaded())
        return;
    hands.Press(FIRE);
    firePressedAt_ = engine::Time::frameCount();
}

void ShipPilot::Zoom(PilotHands& hands, const VehicleController& ship, const VehicleController* enemy) {
    if (Tapping(hands, ZOOM, zoomPressedAt_, ZOOM_TAP_FRAMES))
        return;
    const float now = engine::Time::time();
    if (zoomTaps_ == 0) {
        const bool onEnemy = enemy != nullptr && ship.Target() == enemy &&
                             engine::Vector3::Distance(ship.transform()->position(),
                                                       enemy->transform()->position()) <= ENGAGE_RANGE;
        if (!onEnemy && (enemy != nullptr || now < lifeStartedAt_ + LONE_ZOOM_AFTER))
            return;
        zoomOutAt_ = now + ZOOM_SECONDS;
    } else if (zoomTaps_ > 1 || now < zoomOutAt_) {
        return;
    } else if (!BattleControlsLinks::isCameraZoomed()) {
        // The camera looked back out by itself, as it does when the ship is sunk.
        zoomTaps_ = 2;
        return;
    }
    hands.Press(ZOOM);
    if (hands.GetButton(ZOOM)) {
        zoomPressedAt_ = engine::Time::frameCount();
        ++zoomTaps_;
    }
}

// Where a mine goes down, as the mine itself puts it.
static engine::Vector3 Stern(const VehicleController& ship) {
    const ::VehicleParameters* own = ship.VehicleParameters();
    return Flat(ship.transform()->position() -
                ship.transform()->forward() * (own ? own->boundsBody.extents().z : 0.0F));
}

// A chaser comes on bow first, and this ship sails its way: how far off the chaser's course the stern lies,
// where a mine goes down.
static std::optional<float> ChaserMiss(const VehicleController& ship, const VehicleController& enemy) {
    const engine::Vector3 forward = Flat(ship.transform()->forward()).normalized();
    const engine::Vector3 bow = Flat(enemy.transform()->forward()).normalized();
    const engine::Vector3 ahead = Stern(ship) - Flat(enemy.transform()->position());
    if (engine::Vector3::Dot(forward, bow) < ShipPilot::LEADING_COSINE ||
        engine::Vector3::Dot(ahead.normalized(), bow) < ShipPilot::CHASING_COSINE)
        return std::nullopt;
    return engine::Vector3::Cross(bow, ahead).magnitude();
}

ConsumableSight ShipPilot::Sight(const VehicleController& ship, const VehicleController* enemy) {
    const float now = engine::Time::time();
    if (lastArmor_ && ship.Armor() < *lastArmor_)
        hitAt_ = now;
    lastArmor_ = ship.Armor();
    ConsumableSight sight;
    sight.health =
        ship.MaxArmor() > 0 ? static_cast<float>(ship.Armor()) / static_cast<float>(ship.MaxArmor()) : 1;
    const auto* effects = ship.gameObject()->GetComponentInChildren<VehicleEffectsControllerDR>();
    const EffectsKitT* smoke = effects ? effects->DamageKit.get() : nullptr;
    sight.burning = smoke != nullptr && smoke->isPlaying();
    sight.justHit = now - hitAt_ < JUST_HIT_SECONDS;
    const engine::Vector3 from = ship.transform()->position();
    if (enemy) {
        sight.enemyDistance = Flat(enemy->transform()->position() - from).magnitude();
        const engine::Vector3 bow = Flat(enemy->transform()->forward()).normalized();
        if (enemy->PlayerId() != enemyCourse_.playerId ||
            engine::Vector3::Angle(bow, enemyCourse_.bow) > STEADY_COURSE_DEGREES)
            enemyCourse_ = Course{enemy->PlayerId(), bow, now};
        if (now - enemyCourse_.since >= STEADY_COURSE_SECONDS)
            sight.chaserMiss = ChaserMiss(ship, *enemy);
        sight.enemyAsternAfterLead =
            lured_ && engine::Vector3::Dot(Flat(enemy->transform()->position() - from),
                                           Flat(ship.transform()->forward())) < 0;
    }
    sight.leadToCome = !luring_ && !lured_ && !BattleTutorial::Instance() && MineReady(ship);
    const bool afloat = std::abs(from.y) <= AFLOAT_HEIGHT;
    if (const VehicleController* aimed = ship.Target();
        afloat && aimed && !VehicleController::AreFriends(&ship, aimed))
        sight.aimedDistance = engine::Vector3::Distance(from, aimed->transform()->position());
    sight.gunRange = ship.MaxAimDistance();
    sight.droneLaunched = droneLaunched_;
    return sight;
}

void ShipPilot::ConfirmUse(const VehicleController& ship, std::size_t slot, float now) {
    std::optional<PendingUse>& pending = pendingUses_[slot];
    if (!pending)
        return;
    const BattleConsumable* used = ship.GetConsumable(pending->consumableId);
    if (used != nullptr && used->ReadyTime() > pending->readyTimeBefore) {
        Road.Log(pending->line);
        if (pending->drone)
            droneLaunched_ = true;
        if (pending->mine && !lured_) {
            mineLaidAt_ = now;
            mineSpot_ = Stern(ship);
            mineLine_ = enemyCourse_.bow.sqrMagnitude() > 0 ? enemyCourse_.bow
                                                            : Flat(ship.transform()->forward()).normalized();
            lured_ = true;
        }
        pending.reset();
    } else if (now >= pending->givenUpAt) {
        pending.reset();
    }
}

// A ready button is tapped once its kind's rule fits; a tap the ship did not take leaves the button ready,
// and the player tries it again a little later. Only a use the ship made is told.
void ShipPilot::UseConsumables(PilotHands& hands, const VehicleController& ship,
                               const VehicleController* enemy) {
    const ConsumableSight sight = Sight(ship, enemy);
    const float now = engine::Time::time();
    // The row is looked over once between two moves of the hands, the only steps of this loop that could
    // reach its buttons; most frames make none.
    std::optional<std::array<const BattleConsumableButton*, std::size(CONSUMABLE_ACTIONS)>> buttons;
    for (std::size_t slot = 0; slot < std::size(CONSUMABLE_ACTIONS); ++slot) {
        const std::string_view action = CONSUMABLE_ACTIONS[slot];
        ConfirmUse(ship, slot, now);
        const bool lifts = consumablePressedAt_[slot].has_value();
        const bool tapping = Tapping(hands, action, consumablePressedAt_[slot], CONSUMABLE_TAP_FRAMES);
        if (lifts && !consumablePressedAt_[slot])
            buttons.reset();
        if (tapping || now < consumableRetryAt_[slot])
            continue;
        if (!buttons)
            buttons = ConsumableButtons();
        const BattleConsumableButton* button = (*buttons)[slot];
        const ConsumableInfo* info = button ? button->Info() : nullptr;
        if (info == nullptr || button->State() != BattleConsumableButton::ButtonState::Active ||
            HoldsSuperWeapon(*info))
            continue;
        const std::optional<ConsumableAim> aim = WhenToUse(*info, sight);
        const BattleConsumable* own = ship.GetConsumable(info->id);
        if (!aim || own == nullptr ||
            (luring_ && *aim != ConsumableAim::Self && info->Type() != ConsumableType::Landmine))
            continue;
        hands.Press(action);
        buttons.reset();
        if (!hands.GetButton(action))
            continue;
        consumablePressedAt_[slot] = engine::Time::frameCount();
        consumableRetryAt_[slot] = now + CONSUMABLE_RETRY_SECONDS;
        const VehicleController* target = *aim == ConsumableAim::Self      ? &ship
                                          : *aim == ConsumableAim::Nearest ? enemy
                                                                           : ship.Target();
        pendingUses_[slot] = PendingUse{info->id,
                                        own->ReadyTime(),
                                        now + CONSUMABLE_RETRY_SECONDS,
                                        info->Type() == ConsumableType::Drone,
                                        info->Type() == ConsumableType::Landmine,
                                        core::Format("[Pilot] Uses {0} on {1}.", info->name,
                                                     target == &ship ? std::string("itself")
                                                     : target        ? target->gameObject()->name()
                                                                     : std::string("nobody"))};
    }
}

}  // namespace deepreign
