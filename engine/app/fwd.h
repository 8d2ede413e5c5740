/*
 * Declares the module's types by name, for headers that need no definitions; enum underlying types
 * must match.
 */
#pragma once

namespace engine {

class Application;
class Screen;
class SystemInfo;
struct SleepTimeout;
enum class RuntimePlatform : int;
enum class NetworkReachability : int;
enum class SystemLanguage : int;
enum class ScreenOrientation : int;
enum class DeviceType : int;
enum class GraphicsDeviceType : int;

}  // namespace engine
