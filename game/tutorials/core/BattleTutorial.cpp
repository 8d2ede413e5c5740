/*
 * Holds the tutorial's shared state, the current instance and lesson, and answers queries about
 * progress and per-title settings. The state sits outside the component, so the static queries
 * work with no tutorial present. Lesson changes go through SetCurrentBattleLesson, which logs them
 * and tells the bus.
 */
#include "game/tutorials/core/BattleTutorial.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

struct BattleTutorial::State {
    BattleTutorial* instance = nullptr;
    BattleLessons currentBattleLesson = BattleLessons::greetings;
};

namespace {
BattleTutorial::State& state() {
    return engine::Live<BattleTutorial::State>();
}
}  // namespace

BattleTutorial* BattleTutorial::Instance() {
    return state().instance;
}

bool BattleTutorial::IsCompleted() {
    // Looks the entry up without adding one; a profile with no entry counts as not completed.
    const auto& done = ProfileInfo::accomplishedTutorials.live();
    const auto found = done.find(Tutorials::battleTutorial);
    return found != done.end() && found->second;
}

float BattleTutorial::DelayBetweenLessons() {
    const BattleTutorial* tutorial = Instance();
    return tutorial ? tutorial->delayBetweenLessons : 0;
}

BattleTutorial::BattleLessons BattleTutorial::CurrentBattleLesson() const {
    return state().currentBattleLesson;
}

void BattleTutorial::SetCurrentBattleLesson(BattleLessons value) {
    // Stored before the event goes out, so a handler that asks for the current lesson gets the new
    // one.
    state().currentBattleLesson = value;
    engine::Debug::Log("[BattleTutorial] Lesson " + engine::EnumName(value) + " begins.");
    EventInfo_I info(static_cast<int32_t>(value));
    Dispatcher::Send<EventId::BattleLessonStarted>(info);
}

int32_t BattleTutorial::GoalBotKills() const {
    return GameData::IsGame(Game::Velmora | Game::GrimHammer) ? 2 : goalBotKills;
}

engine::Vector3 BattleTutorial::ArrowPosition() {
    // Titles combine into a mask, and the first group that matches gives the place; a title in
    // none of the groups gets the last value.
    if (GameData::IsGame(Game::Velmora | Game::GrimHammer))
        return {0, 3, 9};
    if (GameData::IsGame(Game::JollyGrove))
        return {0, 2.75F, 9};
    if (GameData::IsGame(Game::OrbitLynx))
        return {0, 2.85F, 10};
    if (GameData::IsGame(Game::CloudDuelist | Game::SkyLancer))
        return {0, 3, 9};
    if (GameData::IsGame(Game::RotorQuarrel | Game::HoverLance))
        return {0, 2.85F, 10};
    return {0, 3.5F, 9};
}

// A training battle starts from its first lesson, whatever the last one left behind.
void BattleTutorial::ResetCurrentBattleLesson() {
    // Written directly, so that the reset sends no BattleLessonStarted.
    state().currentBattleLesson = BattleLessons::greetings;
}

void BattleTutorial::SetInstance(BattleTutorial* tutorial) {
    state().instance = tutorial;
}
