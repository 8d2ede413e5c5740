/*
 * Declares battle and matchmaking types by name only; the enum can be declared this way because
 * its underlying type is given.
 */
#pragma once

#include <cstdint>

struct CrewData;
class DecorData;
class InstantiationDataBase;
class InstantiationDataBot;
class InstantiationDataPlayer;
class TankData;
enum class BotBehaviours : std::int32_t;

namespace Matchmaking {
struct RoomCountryInfo;
struct MatchmakerRule;
class IMatchMaker;
class IMatchMakable;
class MatchMaker;
class HelpCallMatchMaker;
class PlatoonMatchMaker;
}  // namespace Matchmaking
