/*
 * Declares the debug types by name, so that headers can refer to them by pointer or reference
 * without including their definitions.
 */
#pragma once

#include <cstdint>

class DebugPanel;
class FPSCalculator;
class LogGameObjectStateChange;

namespace HV {
class ILogger;
}
namespace HV::Logger {
enum class LogLevel : std::int32_t;
struct ChannelOptions;
class LogLevelReactiveProperty;
class LogsManager;
class EngineLogger;
}  // namespace HV::Logger
namespace HV::DI {
class LoggersInstaller;
}
namespace HV::Utils {
class Debuger;
}
