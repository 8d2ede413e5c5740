/*
 * Declares the bus types by name, so that headers can use them in pointers, references and
 * signatures without their definitions; the underlying type of each enum must match its
 * definition.
 */
#pragma once

#include <cstdint>

enum class EventId : int32_t;
class EventInfo;
class EventInfo_B;
class EventInfo_BIIII;
class EventInfo_I;
class EventInfo_IB;
class EventInfo_IE;
class EventInfo_II;
class EventInfo_IIB;
class EventInfo_IID;
class EventInfo_III;
class EventInfo_IIII;
class EventInfo_IIIIV;
class EventInfo_IIIV;
class EventInfo_IIV;
class EventInfo_IV;
class EventInfo_S;
class EventInfo_SimpleEvent;
class EventInfo_U;
class Dispatcher;
class VehicleEffect;

namespace BonusItem {
enum class BonusType : int32_t;
}
namespace IECellIcons {
enum class IEIcon : int32_t;
}
namespace core {
class ByteReader;
class ByteWriter;
}  // namespace core
