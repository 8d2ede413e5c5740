#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/EnumNames.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/battle/BattleController.h"
#include "game/battle/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/data/ProfileInfo.h"
#include "game/tutorials/BattleTutorial.h"

namespace {

using engine::testing::LogCapture;
using Lesson = BattleTutorial::BattleLessons;

// Whole seconds of battle at 60 frames a second: the lessons, their messages and the three bots sunk.
constexpr int kTrainingFrames = 60 * 420;

// What one client's training battle told: the lessons begun and done, the voice lines asked for, and the
// bots' hit points when the kill lesson began.
struct Witness {
    std::vector<Lesson> started;
    std::vector<Lesson> accomplished;
    std::vector<std::pair<Lesson, int32_t>> voices;
    std::vector<std::pair<int, int>> botArmorAtKillLesson;
    int killsBeforeKillLesson = 0;
    bool inKillLesson = false;

    Dispatcher::Handler<EventId::BattleLessonStarted> onStarted{[this](EventInfo_I& info) {
        const auto lesson = static_cast<Lesson>(info.int1);
        started.push_back(lesson);
        if (lesson != Lesson::killEnemies)
            return;
        inKillLesson = true;
        if (const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles())
            for (const auto& [id, ref] : *vehicles)
                if (const VehicleController* ship = ref.get(); ship && !ship->IsMain())
                    botArmorAtKillLesson.emplace_back(ship->Armor(), ship->MaxArmor());
    }};
    Dispatcher::Handler<EventId::BattleLessonAccomplished> onDone{
        [this](EventInfo_I& info) { accomplished.push_back(static_cast<Lesson>(info.int1)); }};
    Dispatcher::Handler<EventId::VoiceRequired> onVoice{[this](EventInfo_I& info) {
        voices.emplace_back(started.empty() ? Lesson::greetings : started.back(), info.int1);
    }};
    Dispatcher::Handler<EventId::TankKilled> onKill{[this](EventInfo_III&) {
        if (!inKillLesson)
            ++killsBeforeKillLesson;
    }};

    void Subscribe() {
        Dispatcher::Subscribe<EventId::BattleLessonStarted>(onStarted);
        Dispatcher::Subscribe<EventId::BattleLessonAccomplished>(onDone);
        Dispatcher::Subscribe<EventId::VoiceRequired>(onVoice);
        Dispatcher::Subscribe<EventId::TankKilled>(onKill);
    }
    bool Heard(Lesson lesson, int32_t voice) const {
        return std::find(voices.begin(), voices.end(), std::pair{lesson, voice}) != voices.end();
    }
};

std::vector<Lesson> NavalOrder() {
    return {Lesson::greetings,    Lesson::move,         Lesson::turret,
            Lesson::pickUpBonus,  Lesson::fire,         Lesson::fireOnTarget,
            Lesson::useSuperWeapon, Lesson::killEnemies};
}

std::string Names(const std::vector<Lesson>& lessons) {
    std::string text;
    for (const Lesson lesson : lessons)
        text += std::string(text.empty() ? "" : ", ") + std::string(engine::EnumName(lesson));
    return text;
}

// A new player's first run: the hangar sends it into the training battle, the headless player plays its
// lessons, and the battle ends itself; the road then goes on in the hangar.
void PlayTheTrainingBattle(bool touch, Witness& witness, LogCapture& log,
                           deepreign::testing::TestClients& clients) {
    deepreign::ClientOptions options;
    options.script.goToBattle = true;
    clients.Add(options, [&] {
        engine::Application::SetPlatform(touch ? engine::RuntimePlatform::Android
                                               : engine::RuntimePlatform::WindowsPlayer);
        witness.Subscribe();
    });
    auto& lockstep = clients.Clients();
    ASSERT_TRUE(lockstep.TickUntil([] { return engine::Application::IsQuitRequested(); }, kTrainingFrames))
        << log.Text();
    EXPECT_EQ(engine::Application::QuitExitCode(), 0) << log.Text();
    EXPECT_TRUE(clients.Root(0).RoadCompleted());
}

TEST(TrainingBattleTest, ANewPlayerLearnsEveryNavalLessonInOrderAndTheServerKeepsItDone) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    Witness witness;
    PlayTheTrainingBattle(true, witness, log, clients);

    EXPECT_EQ(Names(witness.started), Names(NavalOrder()));
    EXPECT_EQ(Names(witness.accomplished), Names(NavalOrder()));
    EXPECT_TRUE(witness.Heard(Lesson::move, 54)) << "the touch sequence's move stick line";
    EXPECT_TRUE(witness.Heard(Lesson::turret, 58));
    EXPECT_NE(log.Text().find("End battle! Cause = FinishedTutorial"), std::string::npos);
    // The hit lessons harm nobody: the bots enter the kill lesson whole, and none sank before it.
    EXPECT_EQ(witness.killsBeforeKillLesson, 0);
    ASSERT_EQ(witness.botArmorAtKillLesson.size(), 3U);
    for (const auto& [armor, maxArmor] : witness.botArmorAtKillLesson)
        EXPECT_EQ(armor, maxArmor);

    const std::vector<std::string> devices = clients.Server().StoredDevices();
    ASSERT_EQ(devices.size(), 1U);
    core::JsonNode stored;
    std::string error;
    ASSERT_TRUE(core::ParseJson(clients.Server().StoredProfile(devices[0])->dump(), stored, error)) << error;
    EXPECT_TRUE(stored["data"]["CompletedTutorials"].value("battleTutorial", false)) << stored.dump();
}

TEST(TrainingBattleTest, WithoutTouchSticksTheKeyboardLessonsRunInTheSameOrder) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    Witness witness;
    PlayTheTrainingBattle(false, witness, log, clients);

    EXPECT_EQ(Names(witness.started), Names(NavalOrder()));
    EXPECT_TRUE(witness.Heard(Lesson::move, 55)) << "the keyboard sequence's move keys line";
    EXPECT_FALSE(witness.Heard(Lesson::turret, 58));
    EXPECT_TRUE(witness.Heard(Lesson::fire, 22));
}

}  // namespace
