/*
 * Keeps the listed objects' activity in step with the current game mode. Awake subscribes to mode
 * changes, Start makes the first pass, each later event repeats it, and OnDestroy ends the
 * subscription so that no event reaches a destroyed component.
 */
#include "game/data/GameModeObjectsSwitcher.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(GameModeObjectsSwitcher, "GameModeObjectsSwitcher");

void GameModeObjectsSwitcher::DummyClass::Fields(engine::FieldVisitor& f) {
    f("gameMode", gameMode);
    f("list", list);
}

void GameModeObjectsSwitcher::Awake() {
    Dispatcher::Subscribe<EventId::GameModeChanged, &GameModeObjectsSwitcher::OnGameModeChanged>(this, 3);
}

void GameModeObjectsSwitcher::Start() {
    UpdateObjects();
}

void GameModeObjectsSwitcher::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::GameModeChanged, &GameModeObjectsSwitcher::OnGameModeChanged>(this);
}

void GameModeObjectsSwitcher::UpdateObjects() {
    // Entries are applied in order, so an object listed under two modes ends with the state its
    // later entry gives.
    for (const DummyClass& entry : objects)
        MiscTools::SetObjectsActivity(entry.list, GameData::Mode() == entry.gameMode);
}

void GameModeObjectsSwitcher::OnGameModeChanged(EventInfo_SimpleEvent&) {
    UpdateObjects();
}

void GameModeObjectsSwitcher::Fields(engine::FieldVisitor& f) {
    f("objects", objects);
}
