#pragma once

#include <cstdint>

enum class EventId : int32_t;
class EventInfo;
class Dispatcher;
class VehicleEffect;

namespace BonusItem {
enum class BonusType : int32_t;
}
namespace IECell {
enum class IEIcon : int32_t;
}
namespace core {
class ByteReader;
class ByteWriter;
}  // namespace core
