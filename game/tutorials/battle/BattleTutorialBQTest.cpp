#include "game/tutorials/battle/BattleTutorialBQ.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Content.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/app/ClientWiring.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/MapZones.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/rules/BattleRulesLinks.h"
#include "game/battle/rules/BonusPoints.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/controls/input/JoystickController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/hud/buttons/Module_ConsumableButtons.h"
#include "game/tutorials/battle/BattleTutorialBQ_PC.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Lesson = BattleTutorial::BattleLessons;

// The own player's id, put into the vehicle's record and into the pick-up and kill events.
constexpr int ME = 7;
// Both zones lie off the straight drive along x from 0 to 40, so the vehicle enters one only when
// StandIn puts it there.
const engine::Bounds TEAM0_ZONE({0, 0, -100}, {40, 40, 20});
const engine::Bounds HIDDEN_ZONE({-70, 0, -30}, {12, 40, 12});
const Vector3 BONUS_POINT{40, 0, -50};

// A file that cannot be opened gives an empty string and no error here; SetUp checks the parsed
// template instead.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A touch stick of the battle screen: a ring with its item and a level sprite.
JoystickController* Stick(const char* name, Vector3 position) {
    GameObject* object = GameObject::Create(name);
    // Inactive while it is put together, so the stick is switched on with both sprites already
    // set.
    object->SetActive(false);
    object->transform()->SetPosition(position);
    GameObject* ring = GameObject::Create("Ring", object->transform());
    auto* sprite = ring->AddComponent<engine::ui::SlicedSprite>();
    // The ring's width decides how far a hint sweeps: 200 wide means a reach of 100 at a scale of
    // 1.
    sprite->SetDimensions({200, 200});
    ring->AddComponent<engine::ui::UIItem>();
    auto* stick = object->AddComponent<JoystickController>();
    stick->boundingSprite = sprite;
    stick->sprJoystickLevel =
        GameObject::Create("Level", object->transform())->AddComponent<engine::ui::SlicedSprite>();
    object->SetActive(true);
    return stick;
}

// The animal title's training battle around its tutorial template from the content: the own vehicle, the
// map's zones and bonus point, the touch sticks, and a bot population whose every bot takes the spawn point
// the tutorial gives it. The player's hands are the test's.
class AnimalTrainingBattle : public ::testing::Test {
protected:
    // The one flag feeds both the touch hook and the stick hook, so the two never disagree within
    // a test.
    explicit AnimalTrainingBattle(bool touch)
        : touchSupported(BattleGUI::touchSupported, [touch] { return touch; }),
          webPlatform(BattleGUI::isWebPlatform, [] { return false; }),
          sticksShown(BattleControlsLinks::isTargetPlatformForShowingJoysticks, [touch] { return touch; }),
          createBot(BotDispatcher::createBot, [this] { return RecordBot(); }),
          endTable(BattleRulesLinks::statTableState, [] { return BattleRulesLinks::TableState::BattleEnd; }) {
        Dispatcher::Subscribe<EventId::OnExitToHangar>(onExit);
    }
    // The handler is a member that captures this, so it has to leave the dispatcher before the
    // fixture goes.
    ~AnimalTrainingBattle() override { Dispatcher::Unsubscribe<EventId::OnExitToHangar>(onExit); }

    void SetUp() override {
        // The profile is static state shared by the tests. The tutorial counts as not done here,
        // and TearDown sets it to done again.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
        ASSERT_TRUE(ProfileInfo::IsBattleTutorial());
        mine = GameObject::Create("Mine")->AddComponent<VehicleController>();
        mine->data = battle::testing::Record("Me");
        mine->data->playerId = ME;
        // Makes it the vehicle the lessons read for the guide's height, the line's start and the
        // zone test.
        battle::testing::MakeMainVehicle(mine);

        auto* zones = GameObject::Create("MapZones")->AddComponent<MapZones>();
        zones->SetZones(
            {MapZone(MapZoneEnum::Team0, TEAM0_ZONE), MapZone(MapZoneEnum::Invisible, HIDDEN_ZONE)});
        GameObject* bonus = GameObject::Create("BonusPoints");
        // Inactive until its child point exists, so the component is switched on with the point in
        // place. With just one point the random choice has a single outcome, and the arrow's
        // position can be checked exactly.
        bonus->SetActive(false);
        GameObject::Create("BonusPoint01", bonus->transform())->transform()->SetPosition(BONUS_POINT);
        bonus->AddComponent<BonusPoints>();
        bonus->SetActive(true);
        GameObject::Create("BotDispatcher")->AddComponent<BotDispatcher>();
        rocketKey = GameObject::Create("ConsumableKey1");
        rocketKey->SetActive(false);
        GameObject::Create("GUIControlSpriteGroups")
            ->AddComponent<GUIControlSpriteGroups>()
            ->consumableButtonsForPCInterface = {rocketKey};
        leftStick = Stick("MoveStick", {-300, -200, 0});
        rightStick = Stick("AimStick", {300, -200, 0});
        // The order matters: the lessons take index 0 for moving and index 1 for aiming.
        GameObject::Create("Controls")->AddComponent<JoystickManager>()->joysticks = {leftStick, rightStick};

        const std::filesystem::path file = std::filesystem::path(engine::Content::Root()) / "bundles" /
                                           "Android" / "beastquarrels" / "tutorials" / "BattleTutorial.json";
        // The template is kept in a member, so it lives as long as the copy made from it.
        source = engine::Template::Parse("BattleTutorial", Read(file));
        ASSERT_TRUE(source);
        GameObject* copy = engine::Instantiate(source.get(), GameObject::Create("BattleGUI")->transform());
        tutorial = copy->GetComponent<BattleTutorialBQ>();
        ASSERT_NE(tutorial, nullptr);
        // The copy has to have claimed the shared instance, because RecordBot and the static
        // lesson queries go through it.
        ASSERT_EQ(BattleTutorial::Instance(), tutorial);
        t.Tick();
        // Taken after the first tick, so that tests can compare against it and fail only on errors
        // logged later.
        errorsOfTheFixture = log.Errors();
    }
    void TearDown() override { ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true; }

    // Takes the place of bot creation. Reading IndexSpawnPoint also moves it on, just as a real
    // bot's reading would, so the recorded list shows both how many bots were asked for and which
    // points they got. Without the tutorial nothing is recorded.
    engine::Routine RecordBot() {
        if (auto* animal = dynamic_cast<BattleTutorialBQ*>(BattleTutorial::Instance()))
            spawnIndices.push_back(animal->IndexSpawnPoint());
        co_return;
    }

    // The battle screen is ready: the lessons begin.
    static void StartLessons() { Dispatcher::Send<EventId::BattleGUIIntialized>(); }
    Lesson Current() const { return tutorial->CurrentBattleLesson(); }
    // The path starts at the tutorial's root. An object under a hidden parent counts as not shown,
    // and so does a path that leads nowhere.
    bool Shown(const char* path) const {
        const engine::Transform* found = tutorial->transform()->Find(path);
        return found != nullptr && found->gameObject()->activeInHierarchy();
    }
    // Ticks until the lesson runs and its message is up.
    ::testing::AssertionResult UntilTold(Lesson lesson, int frames = 3000) {
        // Waiting for the message as well as the lesson matters, since several lessons become
        // current before their text is up. The default of 3000 frames is 60 s at 0.02 s a tick.
        if (t.TickUntil([&] { return Current() == lesson && tutorial->TutorMessageVisible(); }, frames))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "lesson " << static_cast<int>(Current()) << " instead of "
                                             << static_cast<int>(lesson) << "\n"
                                             << log.Text();
    }
    // Moves in steps of 1 m with a tick after each, so the lessons see the way and not one jump:
    // 40 m take 40 ticks, or 0.8 s.
    void Drive(float metres) {
        for (float done = 0; done < metres; done += 1) {
            mine->transform()->SetPosition(mine->transform()->position() + Vector3(1, 0, 0));
            t.Tick();
        }
    }
    // Two ticks are enough for the waiting GuideIntoZone to notice the vehicle and for the lesson
    // to go on, which some tests check right afterwards.
    void StandIn(const engine::Bounds& zone) {
        mine->transform()->SetPosition(zone.center());
        t.Tick(2);
    }
    // The bonus lesson ends on this event alone; the vehicle need not be near the point.
    void TakeBonus() {
        EventInfo_IIII taken(1, 0, ME, 0);
        Dispatcher::Send<EventId::ItemTaken>(taken);
    }
    // Sends the kills back to back within one tick, each with a different first number from 901
    // up. Kill(0) sends nothing.
    void Kill(int bots) {
        for (int i = 0; i < bots; ++i) {
            EventInfo_III killed(901 + i, ME, 0);
            Dispatcher::Send<EventId::TankKilled>(killed);
        }
    }

    // The whole training battle as the player plays it, lesson after lesson, with what each step shows.
    void PlayEveryLesson() {
        StartLessons();
        ASSERT_TRUE(UntilTold(Lesson::move));
        Drive(40);
        ASSERT_TRUE(UntilTold(Lesson::pickUpBonus));
        EXPECT_TRUE(Shown("LineDirection")) << "the line shows the way to the bonus";
        // The vehicle is at height 0, so the guide runs at 1 and the arrow 2 above it. The bonus
        // point's own height plays no part.
        EXPECT_EQ(tutorial->Arrow()->position(), Vector3(BONUS_POINT.x, 2 + 1, BONUS_POINT.z))
            << "the arrow stands 2 m above the point, raised to a metre over the vehicle";
        TakeBonus();
        ASSERT_TRUE(UntilTold(Lesson::fireOnTarget));
        EXPECT_FALSE(Shown("LineDirection"));
        EXPECT_EQ(spawnIndices, (std::vector<int>{2})) << "one bot, on the template's first point";
        Kill(1);
        ASSERT_TRUE(t.TickUntil([&] { return Current() == Lesson::moveToMapZone; }, 1000)) << log.Text();
        EXPECT_FALSE(BattleTutorialBQ::IsSuperWeaponLesson());
        EXPECT_TRUE(BattleTutorialBQ::IsMoveToMapZoneLesson());
        // The zone's message is shown only on arrival, so 5 s of waiting outside must bring none.
        t.TickSeconds(5);
        EXPECT_FALSE(tutorial->TutorMessageVisible()) << "no message on the way to the zone";
        EXPECT_TRUE(Shown("LineDirection"));
        StandIn(HIDDEN_ZONE);
        // One bot from the first step and two from the second make three.
        ASSERT_TRUE(t.TickUntil([&] { return spawnIndices.size() == 3; }, 1000)) << log.Text();
        EXPECT_TRUE(BattleTutorialBQ::IsMoveToMapZoneLesson())
            << "the zone lesson stays current while the next step's bots come";
        t.TickSeconds(2.5);
        ASSERT_TRUE(tutorial->TutorMessageVisible());
        EXPECT_EQ(tutorial->LblTutorMessage()->text(), "tutorialMessage_11_1");
        // With the 2.5 s before, this is 6.5 s after the bots. The lesson has still not changed
        // because the 5 s run only from the moment the announcement has finished appearing.
        t.TickSeconds(4);
        EXPECT_EQ(Current(), Lesson::moveToMapZone) << "until 5 s after the announcement";
        ASSERT_TRUE(t.TickUntil([&] { return Current() == Lesson::killEnemies; }, 200));
        Kill(2);
        // Long enough for the step's closing 3 s and the hiding of its message. After that the
        // next step is guiding towards the zone, and the old lesson stays current until the
        // vehicle arrives.
        t.TickSeconds(15);
        EXPECT_EQ(Current(), Lesson::killEnemies) << "the super weapon waits for zone Team0";
        EXPECT_FALSE(BattleTutorialBQ::IsSuperWeaponLesson());
        EXPECT_TRUE(Shown("LineDirection")) << "the line shows the way to the zone";
        StandIn(TEAM0_ZONE);
        EXPECT_TRUE(BattleTutorialBQ::IsSuperWeaponLesson());
        EXPECT_FALSE(Shown("LineDirection"));
        // The lesson is already current here; what is still awaited is the message, which follows
        // the two bots.
        ASSERT_TRUE(UntilTold(Lesson::useSuperWeapon));
        // Kill steps of one, two and two bots take five points in a row, starting from the
        // template's first, 2.
        EXPECT_EQ(spawnIndices, (std::vector<int>{2, 3, 4, 5, 6})) << "consecutive points from the first";
        Kill(2);
        ASSERT_TRUE(t.TickUntil([&] { return Shown("Anchor (MiddleCenter)/End"); }, 1000)) << log.Text();
        EXPECT_TRUE(BattleTutorialBQ::IsSuperWeaponLesson()) << "the last lesson stays current to the end";
    }

    // Declared first, so it is made before the engine and the hooks and destroyed after them, and
    // catches what they log on the way down.
    engine::testing::LogCapture log;
    // Each tick is 0.02 s, so 50 ticks make a second and a limit of 1000 ticks is 20 s.
    engine::testing::TestEngine t{0.02};
    core::HookSwap<decltype(BattleGUI::touchSupported)> touchSupported;
    core::HookSwap<decltype(BattleGUI::isWebPlatform)> webPlatform;
    core::HookSwap<decltype(BattleControlsLinks::isTargetPlatformForShowingJoysticks)> sticksShown;
    core::HookSwap<decltype(BotDispatcher::createBot)> createBot;
    // The end table stays up: the player leaves by a button, not at once.
    core::HookSwap<decltype(BattleRulesLinks::statTableState)> endTable;
    int exits = 0;
    // Subscribed in the constructor and counted over the whole test, so a second exit would show
    // as 2.
    Dispatcher::Handler<EventId::OnExitToHangar> onExit{[this](EventInfo_SimpleEvent&) { ++exits; }};
    // The stand-in battle controller's own complaints.
    int errorsOfTheFixture = 0;
    std::vector<int> spawnIndices;
    std::unique_ptr<engine::Template> source;
    VehicleController* mine = nullptr;
    JoystickController* leftStick = nullptr;
    // The keyboard layout's consumable button.
    GameObject* rocketKey = nullptr;
    JoystickController* rightStick = nullptr;
    BattleTutorialBQ* tutorial = nullptr;

    // Writes down the lesson and voice events in the order they come. It hears only what is sent
    // during its life, so a test creates it before StartLessons. Its handlers capture this, so it
    // has to stay where it was made.
    struct Witness {
        std::vector<Lesson> started;
        std::vector<Lesson> accomplished;
        std::vector<int32_t> voices;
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
        ~Witness() {
            Dispatcher::Unsubscribe<EventId::BattleLessonStarted>(onStarted);
            Dispatcher::Unsubscribe<EventId::BattleLessonAccomplished>(onDone);
            Dispatcher::Unsubscribe<EventId::VoiceRequired>(onVoice);
        }
    };
};

// The order in which lessons are both started and accomplished. The greeting is current at first
// but is not among the lessons expected to be announced.
const std::vector<Lesson> EVERY_LESSON{Lesson::move,          Lesson::pickUpBonus, Lesson::fireOnTarget,
                                       Lesson::moveToMapZone, Lesson::killEnemies, Lesson::useSuperWeapon};

class BattleTutorialBQUnderBeastQuarrels : public AnimalTrainingBattle {
protected:
    BattleTutorialBQUnderBeastQuarrels() : AnimalTrainingBattle(true) {}
};

// Plays through to the end panel and then leaves by its button, checking that nothing exits before
// the click.
TEST_F(BattleTutorialBQUnderBeastQuarrels, ATouchPlayerLearnsEveryLessonInOrderAndEndsOnTheEndPanel) {
    Witness witness;
    ASSERT_NO_FATAL_FAILURE(PlayEveryLesson());
    EXPECT_EQ(witness.started, EVERY_LESSON);
    EXPECT_EQ(witness.accomplished, EVERY_LESSON);
    // One entry for each message: move, bonus, fire, zone, announcement, kill, super weapon. The
    // second kill step shows two, which makes seven for six lessons.
    EXPECT_EQ(witness.voices, (std::vector<int32_t>{-1, 20, -1, -1, -1, -1, -1}))
        << "only the framework's bonus message speaks";
    EXPECT_TRUE(BattleTutorial::IsCompleted());
    EXPECT_TRUE(log.Contains("End battle! Cause = FinishedTutorial")) << log.Text();
    EXPECT_EQ(log.Errors(), errorsOfTheFixture) << log.Text();

    // Waiting here would reveal an exit that happens by itself.
    t.TickSeconds(5);
    EXPECT_EQ(exits, 0) << "the end panel waits for its button";
    engine::Transform* button = tutorial->transform()->Find("Anchor (MiddleCenter)/End/btnToHangar");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetComponent<engine::ui::Button>()->Click());
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(BattleController::NormalDisconnect()) << "a normal exit";
}

TEST_F(BattleTutorialBQUnderBeastQuarrels,
       TheMoveLessonShowsTheDeviceThenGreetsOnTwoLinesAndSweepsAHandOverTheStick) {
    StartLessons();
    // One tick is enough for the device picture, which then stands for 3 s before the move lesson
    // starts.
    t.Tick();
    EXPECT_TRUE(Shown("Anchor (MiddleCenter)/Device"));
    EXPECT_EQ(Current(), Lesson::greetings);
    ASSERT_TRUE(UntilTold(Lesson::move));
    EXPECT_FALSE(Shown("Anchor (MiddleCenter)/Device"));
    // The keys themselves appear because the localiser has no text for them here; the line break
    // is the separator given to GetText.
    EXPECT_EQ(tutorial->LblTutorMessage()->text(), "tutorialMessage_5\ntutorialMessage_86");
    EXPECT_FLOAT_EQ(tutorial->Emersion()->speed(), 2) << "the panel slides in twice as fast";
    EXPECT_TRUE(leftStick->IsOn());
    // The level sprite gives way to the hand and is back at 1 after the lesson, as checked at the
    // end.
    EXPECT_FLOAT_EQ(leftStick->sprJoystickLevel->alpha(), 0);
    engine::Transform* hand = tutorial->transform()->Find("Anchor (MiddleCenter)/Hints/StickLeftHand");
    ASSERT_TRUE(hand && hand->gameObject()->activeInHierarchy());
    const Vector3 start = leftStick->transform()->position();
    t.TickSeconds(0.5);
    EXPECT_GT(hand->position().x, start.x) << "the hand sweeps to the right";
    // The move hint's offset points only to the right, so the height must not change during the
    // sweep.
    EXPECT_FLOAT_EQ(hand->position().y, start.y);
    Drive(40);
    t.TickSeconds(1);
    EXPECT_FALSE(hand->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(leftStick->sprJoystickLevel->alpha(), 1);
}

TEST_F(BattleTutorialBQUnderBeastQuarrels, ASkippedTutorialGoesStraightBackToTheHangarWithoutTheEndPanel) {
    StartLessons();
    ASSERT_TRUE(UntilTold(Lesson::move));
    // Skipped in the middle of a running lesson; the flag set here makes OnBattleEnd leave without
    // the panel.
    tutorial->Skip(nullptr);
    // Once back in the hangar's direction, the loading scene takes the battle's objects away.
    ASSERT_TRUE(t.TickUntil([&] { return exits > 0; }, 300)) << log.Text();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(tutorial->IsSkipping());
    EXPECT_FALSE(Shown("Anchor (MiddleCenter)/End"));
    EXPECT_TRUE(log.Contains("End battle! Cause = FinishedTutorial")) << log.Text();
    EXPECT_TRUE(BattleTutorial::IsCompleted()) << "the exit to the hangar counts it done";
}

// Drives CountBotKills directly by events, without starting the lessons, so no coroutine resets
// the counters in between.
TEST_F(BattleTutorialBQUnderBeastQuarrels, KillsCountAgainstTheRunningStepOnlyAndNoneBeforeTheFirst) {
    Kill(3);
    EXPECT_EQ(tutorial->BotKills(), 3);
    // The step is still -1 here, so three kills do not count as done although its bot count is 0.
    EXPECT_FALSE(tutorial->AllBotsDead()) << "no kill step runs yet";
    tutorial->SetBotKills(0);
    // Pairs of a kill step and the bots the template gives it.
    for (const auto& [step, bots] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 2}}) {
        SCOPED_TRACE(step);
        tutorial->SetStepKillEnemies(step);
        // Only the kill count is reset by hand. The flag left over from the step before is worked
        // out anew by the next kill: in a step of two bots the first kill makes 1 of 2 and sets it
        // back to false. In the first step Kill(0) sends nothing, and the flag is still false from
        // before.
        tutorial->SetBotKills(0);
        Kill(bots - 1);
        EXPECT_FALSE(tutorial->AllBotsDead());
        Kill(1);
        EXPECT_TRUE(tutorial->AllBotsDead());
    }
}

TEST(BattleTutorialBQTextUnderBeastQuarrels, KeysWithoutTextStandForThemselvesJoinedByTheSeparator) {
    EXPECT_EQ(BattleTutorialBQ::GetText("\n", {"tutorialMessage_5", "tutorialMessage_86"}),
              "tutorialMessage_5\ntutorialMessage_86");
    // A single key gets no separator, whatever that is.
    EXPECT_EQ(BattleTutorialBQ::GetText("", {"tutorialMessage_89"}), "tutorialMessage_89");
}

// Ticks the animation by hand, without UIAnimation and its delays, so the count depends only on
// the step of 0.02.
TEST(BattleTutorialBQAnimationUnderBeastQuarrels, AHintSweepsToItsEndInFiftyTicksAndBackTheSameWay) {
    engine::testing::TestEngine t;
    GameObject* object = GameObject::Create("Hint");
    object->transform()->SetPosition({10, 0, 0});
    BattleTutorialBQ::TransformAnimation hint;
    hint.transform = object->transform();
    hint.positionOffset = {100, 0, 0};
    hint.InitStart();
    int ticks = 0;
    // Ends when the step turns negative, which is the moment the far end is passed; the limit of
    // 100 keeps a hint that never turns from hanging the test.
    while (hint.step > 0 && ticks < 100) {
        hint.Animation();
        ++ticks;
    }
    EXPECT_EQ(ticks, 51) << "single-precision sums of 0.02 pass 1 after the 51st tick";
    // The turning tick only clamps the value to 1. The object is placed there one tick later.
    hint.Animation();
    EXPECT_EQ(object->transform()->position(), hint.EndPosition()) << "the end, exactly, at the next tick";
    for (int i = 0; i < 60 && hint.step < 0; ++i)
        hint.Animation();
    // The same holds at the start: the value is clamped to 0 on the turn, and this further tick
    // puts the object there.
    hint.Animation();
    EXPECT_EQ(object->transform()->position(), Vector3(10, 0, 0)) << "and back at its start";
}

class BattleTutorialBQ_PCUnderBeastQuarrels : public AnimalTrainingBattle {
protected:
    // No touch and no sticks, which brings in the keyboard lessons on the same template and the
    // same surroundings.
    BattleTutorialBQ_PCUnderBeastQuarrels() : AnimalTrainingBattle(false) {}
};

TEST_F(BattleTutorialBQ_PCUnderBeastQuarrels,
       AKeyboardPlayerLearnsTheSameLessonsInTheSameOrderWithKeyPictures) {
    Witness witness;
    // The keyboard part sits on the same template, on the tutorial's object or below it, and
    // refers back to the tutorial.
    auto* part = tutorial->GetComponentInChildren<BattleTutorialBQ_PC>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->AnimalTutorial(), tutorial);
    StartLessons();
    ASSERT_TRUE(UntilTold(Lesson::move));
    EXPECT_EQ(tutorial->LblTutorMessage()->text(), " ")
        << "the greeting and the keyboard text, untranslated here";
    EXPECT_TRUE(Shown("Anchor (UpperCenter)/TutorPanel/lblTutorMessage/wsaSprites"));
    EXPECT_FALSE(leftStick->IsOn()) << "no touch stick in the keyboard lessons";
    Drive(40);
    ASSERT_TRUE(UntilTold(Lesson::pickUpBonus));
    EXPECT_FALSE(Shown("Anchor (UpperCenter)/TutorPanel/lblTutorMessage/wsaSprites"));
    TakeBonus();
    ASSERT_TRUE(UntilTold(Lesson::fireOnTarget));
    EXPECT_TRUE(mine->PrimaryFireIsOn()) << "on before the first kill step's bots";
    EXPECT_EQ(tutorial->LblTutorMessage()->text(), "tutorialMessageKey_89");
    EXPECT_TRUE(Shown("Anchor (UpperCenter)/TutorPanel/lblTutorMessage/wsaSprites"));
    Kill(1);
    ASSERT_TRUE(t.TickUntil([&] { return Current() == Lesson::moveToMapZone; }, 1000)) << log.Text();
    StandIn(HIDDEN_ZONE);
    // The lesson comes only after the zone's closing 6 s, the bots and the announcement, so the
    // wait may take up to 30 s.
    ASSERT_TRUE(UntilTold(Lesson::killEnemies, 1500));
    t.TickSeconds(2.5);
    EXPECT_EQ(tutorial->LblTutorMessage()->text(), "tutorialMessage_11_2") << "after the announcement";
    EXPECT_FALSE(Shown("Anchor (UpperCenter)/TutorPanel/lblTutorMessage/wsaSprites")) << "no keys in step 1";
    Kill(2);
    t.TickSeconds(15);
    EXPECT_TRUE(Shown("Anchor (UpperCenter)/TutorPanel/lblTutorMessage/wsaSpritesRocketStep"));
    EXPECT_EQ(Current(), Lesson::killEnemies);
    StandIn(TEAM0_ZONE);
    ASSERT_TRUE(UntilTold(Lesson::useSuperWeapon));
    EXPECT_EQ(tutorial->LblTutorMessage()->text(), "tutorialMessageKey_19");
    EXPECT_EQ(spawnIndices, (std::vector<int>{2, 3, 4, 5, 6}));
    // Counts the frames in which the key is on over 60 ticks, or 1.2 s. A steady key would give 0
    // or 60, so a number in between proves that it changed.
    int framesShown = 0;
    for (int frame = 0; frame < 60; ++frame) {
        framesShown += rocketKey->activeSelf() ? 1 : 0;
        t.Tick();
    }
    EXPECT_TRUE(framesShown > 0 && framesShown < 60) << "the consumable key blinks";
    Kill(2);
    ASSERT_TRUE(t.TickUntil([&] { return Shown("Anchor (MiddleCenter)/End"); }, 1000)) << log.Text();
    // Blinking could have stopped on a hidden frame, so the final state is checked separately.
    EXPECT_TRUE(rocketKey->activeSelf()) << "and stays shown once the bots are dead";
    EXPECT_FALSE(Shown("Anchor (UpperCenter)/TutorPanel/lblTutorMessage/wsaSpritesRocketStep"));
    EXPECT_EQ(witness.started, EVERY_LESSON);
    EXPECT_EQ(witness.accomplished, EVERY_LESSON);
    EXPECT_TRUE(BattleTutorial::IsCompleted());
    EXPECT_EQ(log.Errors(), errorsOfTheFixture) << log.Text();
}

// The animal title's bots and vehicle reach the tutorial only through the wiring.
class BattleTutorialBQWiringUnderBeastQuarrels : public BattleTutorialBQUnderBeastQuarrels {};

TEST_F(BattleTutorialBQWiringUnderBeastQuarrels,
       TheBotsTheVehicleAndTheRowHearTheLessonTheNextSpawnPointAndTheTapHint) {
    // Connects the game's own hooks; the checks below then go through those and not through the
    // tutorial directly.
    deepreign::ConnectHooks();
    // Set to 4 so that the first reading gives 4 and the second 5: the hook has to pass on the
    // reading that moves the index.
    tutorial->SetIndexSpawnPoint(4);
    EXPECT_EQ(VehicleLinks::battleTutorialSpawnIndexBQ(), std::optional<int>(4));
    EXPECT_EQ(VehicleLinks::battleTutorialSpawnIndexBQ(), std::optional<int>(5)) << "each bot the next point";
    for (Lesson lesson : EVERY_LESSON) {
        // Sets each lesson directly, so the hook is checked for all six without playing the
        // battle.
        tutorial->SetCurrentBattleLesson(lesson);
        EXPECT_EQ(VehicleLinks::battleTutorialLessonBQ(), std::optional<int>(static_cast<int>(lesson)));
    }
    Module_ConsumableButtons::placeTutorialTapHint({5, 6, 0});
    EXPECT_EQ(tutorial->StickRightTap()->position(), Vector3(5, 6, 0))
        << "the tap hint onto the rocket's button";
    engine::Object::Destroy(tutorial->gameObject());
    // The tick lets the destruction take effect before the hooks are asked again.
    t.Tick();
    // An empty optional tells a missing tutorial apart from a lesson or index of 0.
    EXPECT_EQ(VehicleLinks::battleTutorialLessonBQ(), std::nullopt) << "no tutorial, no lesson";
    EXPECT_EQ(VehicleLinks::battleTutorialSpawnIndexBQ(), std::nullopt);
}

}  // namespace
