#pragma once

#include "game/battle/bots/AircraftBotAI.h"
#include "game/battle/bots/HelicopterBotAI.h"

// The flying brains of a client that does not run the bot: never started, so their outputs keep their first
// values while the copy replays the master's state. A client that becomes master replaces them with full
// brains.
class DummyAircraftBotAi final : public AircraftBotAI {
public:
    using AircraftBotAI::AircraftBotAI;
};

class DummySpaceshipBotAI final : public SpaceshipBotAI {
public:
    using SpaceshipBotAI::SpaceshipBotAI;
};

class DummyHelicopterBotAI final : public HelicopterBotAI {
public:
    using HelicopterBotAI::HelicopterBotAI;
};
