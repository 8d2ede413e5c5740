/*
 * Overrides the tank brain's actions with empty ones: queries give a zero vector or false, and
 * both routines end when first run.
 */
#include "game/battle/bots/DummyTankBotAI.h"

engine::Vector3 DummyTankBotAI::FindRandomPointNearPosition(engine::Vector3, int) {
    return engine::Vector3();
}

void DummyTankBotAI::Move(bool) {}

void DummyTankBotAI::Move(float, float) {}

void DummyTankBotAI::OnStateChange() {}

bool DummyTankBotAI::RotateToWaypoint() {
    return false;
}

engine::Routine DummyTankBotAI::Fire() {
    co_return;
}

engine::Routine DummyTankBotAI::PathUpdating() {
    co_return;
}
