/*
 * Builds an offline battle in which a test plays a flying title's lessons frame by frame. The
 * fixture's constructor replaces the platform and bot hooks, then SetUp joins the room and creates
 * vehicles, controls and finally the tutorial. A test calls StartLessons and feeds the lessons by
 * moving `mine`, raising shot statistics or sending events, while UntilTold ticks until a given
 * lesson has its message up. Witness stands apart from the fixture and records what is announced
 * through the Dispatcher while it lives. Progress, statistics, throttle and room client are static
 * state, which is why SetUp and TearDown set them explicitly.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/battle/vehicles/air/FlightController.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/controls/input/JoystickController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/hud/buttons/ThrottleLevel.h"
#include "game/tutorials/core/BattleTutorial.h"

// A training battle of a flying title, built by hand around its tutorial: the own flight and the bots are
// scripted vehicles in an offline room (as the training battle plays), whose respawns the test sees; the
// battle screen has the sprite groups, the two touch sticks and the throttle the lessons switch; the bots
// the lessons ask for come from the test. The player's hands are the test's.
namespace flying_training {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Lesson = BattleTutorial::BattleLessons;

// The own player's id. It gives the own vehicle the view id 1000 * 1 + 1 = 1001 and stands for the
// player in the events the helpers send. Bots get player ids from 101 up, so they don't clash with
// it.
constexpr int ME = 1;

// A flight that only goes where it is put, and respawns where it is told.
class ScriptedFlight : public FlightController {
public:
    // One entry for each Respawn call, in the order of the calls.
    struct Respawned {
        Vector3 position;
        Quaternion rotation;
        bool restoreLife;
    };
    std::vector<Respawned> respawns;
    engine::Ref<engine::Transform> look;

    void MakeBot() { SetIsBot(true); }
    // Null until `look` is set. SetUp sets it for `mine`, while bots are left without one.
    engine::Transform* LookPoint() override { return look.get(); }
    // Replaces the base behaviour altogether: the call is noted and the flight moved at once.
    // `restoreLife` is recorded but the armour is not changed.
    void Respawn(Vector3 position, Quaternion rotation, bool restoreLife) override {
        respawns.push_back({position, rotation, restoreLife});
        transform()->SetPositionAndRotation(position, rotation);
    }
};

inline engine::ui::Sprite* GroupSprite(const char* name) {
    GameObject* object = GameObject::Create(name);
    return object->AddComponent<engine::ui::Sprite>();
}

inline JoystickController* Stick(const char* name) {
    GameObject* object = GameObject::Create(name);
    // Kept inactive while it is put together and activated at the end, so the controller doesn't
    // come to life with its bounding sprite and level still null.
    object->SetActive(false);
    GameObject* ring = GameObject::Create("Ring", object->transform());
    auto* sprite = ring->AddComponent<engine::ui::SlicedSprite>();
    sprite->SetDimensions({200, 200});
    ring->AddComponent<engine::ui::UIItem>();
    auto* stick = object->AddComponent<JoystickController>();
    stick->boundingSprite = sprite;
    stick->sprJoystickLevel =
        GameObject::Create("Level", object->transform())->AddComponent<engine::ui::SlicedSprite>();
    object->SetActive(true);
    return stick;
}

// What the lessons tell the rest of the battle.
struct Witness {
    std::vector<Lesson> started;
    std::vector<Lesson> accomplished;
    std::vector<int32_t> voices;
    // The handlers capture `this`, so a Witness must stay where it was constructed. Create it
    // before StartLessons, since events sent before it subscribes are not recorded.
    Dispatcher::Handler<EventId::BattleLessonStarted> onStarted{
        [this](EventInfo_I& info) { started.push_back(static_cast<Lesson>(info.int1)); }};
    Dispatcher::Handler<EventId::BattleLessonAccomplished> onDone{
        [this](EventInfo_I& info) { accomplished.push_back(static_cast<Lesson>(info.int1)); }};
    Dispatcher::Handler<EventId::VoiceRequired> onVoice{
        [this](EventInfo_I& info) { voices.push_back(info.int1); }};
    Witness() {
        Dispatcher::Subscribe<EventId::BattleLessonStarted>(onStarted);
        Dispatcher::Subscribe<EventId::BattleLessonAccomplished>(onDone);
        Dispatcher::Subscribe<EventId::VoiceRequired>(onVoice);
    }
    // Has to match the constructor: a handler left subscribed would write into vectors that no
    // longer exist.
    ~Witness() {
        Dispatcher::Unsubscribe<EventId::BattleLessonStarted>(onStarted);
        Dispatcher::Unsubscribe<EventId::BattleLessonAccomplished>(onDone);
        Dispatcher::Unsubscribe<EventId::VoiceRequired>(onVoice);
    }
};

// `Tutorial` is the title's tutorial with the template's goals and parts set by the test and its bonus
// search given the test's bonus; `Part` its keyboard part.
template <class Tutorial, class Part>
class TrainingBattle : public ::testing::Test {
protected:
    class TestTutorial : public Tutorial {
    public:
        engine::Ref<BonusItem::BonusItem> bonus;
        void Set(float angle, float distance, int shots, int kills, Part* part, engine::Transform* pointer) {
            // The angle goal is set where the title's tutorial has one. For other tutorials the
            // branch is dropped at compile time and `angle` is ignored, so the same SetUp serves
            // them all.
            if constexpr (requires(Tutorial & flight) { flight.GoalAngleMoveLesson(); })
                this->goalAngleMoveLesson = angle;
            this->goalDistanceMoveLesson = distance;
            this->goalShoots = shots;
            this->goalBotKills = kills;
            this->battleTutorial_PC_Part = part;
            this->arrow = pointer;
        }
        // Takes part only for a tutorial with an up-down goal. Calling it in a fixture for another
        // title is a compile error, not a goal silently ignored.
        void SetUpDownGoal(float goal) requires requires(Tutorial& helicopter) {
            helicopter.GoalDistanceUpDownLesson();
        }
        { this->goalDistanceUpDownLesson = goal; }
        // Never finishes, so nothing should wait for its end. It assigns the bonus again each time
        // it is resumed, so a test that changes or clears `bonus` is followed at the next step.
        engine::Routine GetClosestBonus() override {
            while (true) {
                this->closestBonus = bonus;
                co_yield nullptr;
            }
        }
    };
    class TestPart : public Part {
    public:
        // Sets by hand the links that Fields names for the template. `imageStretcher` is not among
        // them, so Align returns early and the icons are shown without being positioned.
        void Serve(BattleTutorial* tutorial, engine::ui::Sprite* first, engine::ui::Sprite* second) {
            this->battleTutorial = tutorial;
            this->spr = first;
            this->sprAlt = second;
        }
        engine::ui::Sprite* First() const { return this->spr.get(); }
        engine::ui::Sprite* Second() const { return this->sprAlt.get(); }
    };

    // The hooks are replaced before SetUp creates objects that may consult them. `touch` answers
    // both for touch support and for showing the sticks, so a fixture is either a touch device or
    // a keyboard one, never a mix.
    explicit TrainingBattle(bool touch)
        : touchSupported(BattleGUI::touchSupported, [touch] { return touch; }),
          webPlatform(BattleGUI::isWebPlatform, [] { return false; }),
          sticksShown(BattleControlsLinks::isTargetPlatformForShowingJoysticks, [touch] { return touch; }),
          createBot(BotDispatcher::createBot, [this] { return MakeBot(); }) {}

    void SetUp() override {
        // These values are static and outlive a test, so each one starts from an unfinished
        // tutorial, no shots and a closed throttle.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
        BattleStatisticsManager::SetBattleStat("Shoots", 0);
        BattleStatisticsManager::SetBattleStat("Shoots_SACLOS", 0);
        ThrottleLevel::SetValue(0);
        ASSERT_TRUE(client.SetOfflineMode(true));
        ASSERT_TRUE(client.JoinRoom("training"));
        // Service is run before InRoom is asked, since joining may need the client to process its
        // events. The ASSERTs stop SetUp here when there is no room to build the battle in.
        client.Service();
        ASSERT_TRUE(client.InRoom());
        Dispatcher::SetRoomClient(&client);
        // Made once the room is joined and before the first Flight, whose NetworkView is given its
        // id.
        views = std::make_unique<engine::rooms::RoomViews>(client);

        mine = Flight("Mine", 1000 * ME + 1, ME);
        mine->data->attack = 24;
        mine->minSpeed = 40;
        mine->look = GameObject::Create("LookPoint", mine->transform())->transform();
        // A child of the flight, so the point stays 30 ahead and 2 above it however it moves and
        // turns.
        mine->look->SetLocalPosition({0, 2, 30});
        GameObject::Create("BattleController")->AddComponent<BattleController>()->SetMainVehicle(mine);
        Register(mine);
        GameObject::Create("BotDispatcher")->AddComponent<BotDispatcher>();

        auto* groups = GameObject::Create("GUIControlSpriteGroups")->AddComponent<GUIControlSpriteGroups>();
        // Each of these groups gets one sprite, because Shown looks at the first sprite of a group
        // and needs it to exist.
        groups->moveJoystickSprites = {GroupSprite("MoveStickSprite")};
        groups->throttleLevelSprites = {GroupSprite("ThrottleSprite")};
        groups->primaryFireBtnSprites = {GroupSprite("FireSprite")};
        groups->gunSightCircleSprites = {GroupSprite("GunSightSprite")};
        touchButtons = GameObject::Create("ConsumableButtonsTouch");
        pcButtons = GameObject::Create("ConsumableButtonsPC");
        turnBack = GameObject::Create("TurnBackButton");
        groups->consumableButtonsForTouchInterface = {touchButtons};
        groups->consumableButtonsForPCInterface = {pcButtons};
        groups->turnBackButton = {turnBack};
        moveStick = Stick("MoveStick");
        aimStick = Stick("AimStick");
        // The order matters: the keyboard part's MoveLesson switches on the first stick in this
        // list, which has to be the move stick.
        GameObject::Create("Controls")->AddComponent<JoystickManager>()->joysticks = {moveStick, aimStick};

        bonus = GameObject::Create("Bonus")->AddComponent<BonusItem::BonusItem>();
        bonus->transform()->SetPositionAndRotation({300, 150, 300}, Quaternion::Euler(0, 90, 0));
        part = GameObject::Create("PC_Part")->AddComponent<TestPart>();
        tutorial = GameObject::Create("BattleTutorial")->AddComponent<TestTutorial>();
        GameObject* keys = GameObject::Create("spr");
        // Both icons start hidden, so finding one active later means that a lesson showed it.
        keys->SetActive(false);
        GameObject* otherKeys = GameObject::Create("sprAlt");
        otherKeys->SetActive(false);
        part->Serve(tutorial, keys->AddComponent<engine::ui::Sprite>(),
                    otherKeys->AddComponent<engine::ui::Sprite>());
        tutorial->bonus = bonus;
        // Goals of 90 degrees, 300 metres, one shot and three kills. Three frames of Roll turn 108
        // degrees, and Fly(300) covers its distance in 15 frames. Goals, links and bonus are set
        // before the first tick.
        tutorial->Set(90, 300, 1, 3, part, GameObject::Create("Arrow")->transform());
        t.Tick();
        // Catches a tutorial left over from an earlier test, which would hold the place of the
        // instance.
        ASSERT_EQ(BattleTutorial::Instance(), tutorial);
    }
    void TearDown() override {
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        ThrottleLevel::SetValue(0);
        // `client` is a member and dies with the fixture, so the dispatcher must not keep a
        // pointer to it.
        Dispatcher::SetRoomClient(nullptr);
    }

    ScriptedFlight* Flight(const std::string& name, int viewId, int playerId) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(viewId);
        auto* flight = object->AddComponent<ScriptedFlight>();
        flight->data = std::make_shared<TankData>();
        flight->data->playerId = playerId;
        flight->data->armor = 700;
        flight->data->maxArmor = 900;
        // The maximum is kept in the data and in the vehicle, so both have to be given the same
        // number. At 700 of 900 a flight starts below full armour.
        flight->SetMaxArmor(900);
        return flight;
    }
    static void Register(VehicleController* vehicle) {
        // Keyed by player id, so the flight's data must be filled in first. try_emplace keeps an
        // existing entry, so a vehicle with a repeated id would not be registered.
        BattleController::AllVehicles()->try_emplace(vehicle->PlayerId(), vehicle);
    }
    // The bot the battle spawns when a lesson asks for one: a flight of the master's, 1 km north.
    engine::Routine MakeBot() {
        // Numbered from 1: the first bot has view id 901, player id 101 and stands at z = 1000,
        // the second has 902, 102 and z = 2000. The distinct numbers keep views and registrations
        // apart.
        const int n = static_cast<int>(bots.size()) + 1;
        ScriptedFlight* bot = Flight("Bot" + std::to_string(n), 900 + n, 100 + n);
        bot->MakeBot();
        bot->transform()->SetPosition({0, 150, 1000.0F * static_cast<float>(n)});
        Register(bot);
        bots.push_back(bot);
        co_return;
    }

    static void StartLessons() { Dispatcher::Send<EventId::BattleGUIIntialized>(); }
    Lesson Current() const { return tutorial->CurrentBattleLesson(); }
    ::testing::AssertionResult UntilTold(Lesson lesson, int frames = 3000) {
        // Both conditions are needed, as a lesson can become current before its message is up.
        // 3000 frames of 0.02 s allow 60 s, and a timeout reports the lesson reached together with
        // the log.
        if (t.TickUntil([&] { return Current() == lesson && tutorial->TutorMessageVisible(); }, frames))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "lesson " << static_cast<int>(Current()) << " instead of "
                                             << static_cast<int>(lesson) << "\n"
                                             << log.Text();
    }
    // Rolls in place, a tenth of a turn a frame.
    void Roll(int frames) {
        for (int i = 0; i < frames; ++i) {
            // A tick follows each step so that the turning can be observed. Ten steps without
            // ticks would end in the starting rotation and look like no turn at all.
            mine->transform()->SetRotation(mine->transform()->rotation() * Quaternion::Euler(0, 0, 36));
            t.Tick();
        }
    }
    // Flies north with the throttle open.
    void Fly(float metres) {
        ThrottleLevel::SetValue(0.5F);
        // Moves in whole steps of 20, so a distance is rounded up: 300 takes 15 steps, 310 takes
        // 16 and ends at 320. The throttle stays at 0.5 afterwards.
        for (float done = 0; done < metres; done += 20) {
            mine->transform()->SetPosition(mine->transform()->position() + Vector3(0, 0, 20));
            t.Tick();
        }
    }
    void TakeBonus() {
        // Only announces that the own player took an item. The bonus object itself stays in place.
        EventInfo_IIII taken(1, 0, ME, 0);
        Dispatcher::Send<EventId::ItemTaken>(taken);
    }
    static void LaunchMissiles(int count) {
        // SetBattleStat replaces the value, so the current count is read and added to. Two calls
        // with 1 leave the statistic 2 higher.
        BattleStatisticsManager::SetBattleStat("Shoots_SACLOS",
                                               BattleStatisticsManager::BattleStat("Shoots_SACLOS") + count);
    }
    static void Kill(int victim) {
        // Sends the news alone: the victim's armour is unchanged, and it stays in `bots` and among
        // the registered vehicles.
        EventInfo_III killed(victim, ME, 0);
        Dispatcher::Send<EventId::TankKilled>(killed);
    }
    // Reads the object's own flag, so a hidden parent makes no difference.
    static bool Shown(engine::ui::Sprite* sprite) { return sprite->gameObject()->activeSelf(); }
    static bool Shown(GUIControlSpriteGroups::Sprites* group) { return Shown(group->front().get()); }

    // Members are destroyed in reverse order: the hook swaps go first, then the views before the
    // client they were built on, then the engine, and the log last, so it can still take messages
    // from the teardown.
    engine::testing::LogCapture log;
    engine::testing::TestEngine t{0.02};
    engine::rooms::RoomClient client;
    std::unique_ptr<engine::rooms::RoomViews> views;
    core::HookSwap<decltype(BattleGUI::touchSupported)> touchSupported;
    core::HookSwap<decltype(BattleGUI::isWebPlatform)> webPlatform;
    core::HookSwap<decltype(BattleControlsLinks::isTargetPlatformForShowingJoysticks)> sticksShown;
    core::HookSwap<decltype(BotDispatcher::createBot)> createBot;
    ScriptedFlight* mine = nullptr;
    std::vector<ScriptedFlight*> bots;
    JoystickController* moveStick = nullptr;
    JoystickController* aimStick = nullptr;
    GameObject* touchButtons = nullptr;
    GameObject* pcButtons = nullptr;
    GameObject* turnBack = nullptr;
    BonusItem::BonusItem* bonus = nullptr;
    TestPart* part = nullptr;
    TestTutorial* tutorial = nullptr;
};

}  // namespace flying_training
