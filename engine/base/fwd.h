/*
 * Declares the base types by name, so that headers which only refer to them need not include their
 * definitions.
 */
#pragma once

namespace engine {

class Object;
struct ObjectId;
class ObjectTable;
template <class T>
class Ref;
template <class Signature>
class Delegate;
template <class... Args>
class Event;
template <class E>
struct EnumEntry;
class Debug;
enum class LogType : int;
class Connection;
class ConnectionSource;
class ScopedConnection;
template <class Handler>
class HandlerList;
template <class... Args>
class CallbackList;

}  // namespace engine
