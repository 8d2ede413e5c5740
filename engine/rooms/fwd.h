/*
 * Declares the room types by name, so that headers can refer to them without including their
 * definitions.
 */
#pragma once

namespace engine::rooms {

class Value;
class CustomObject;
struct CustomValue;
class TypeRegistry;
class Codec;
class Player;
class Room;
class RoomServer;
class RoomClient;
struct RoomOptions;
struct RaiseEventOptions;
struct SendOptions;
struct EventData;
struct ServerSettings;
struct Region;
class RegionPinger;

}  // namespace engine::rooms
