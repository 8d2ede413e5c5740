#include "game/ui/ChangeElementStateRequestInfo.h"

#include <cstdint>

#include "engine/rooms/Value.h"
#include "game/core/bus/EventInfo.h"

namespace {
// The request never leaves this client, so its custom code is never written to the wire.
constexpr std::uint8_t LOCAL_REQUEST_CODE = 0;
}  // namespace

engine::rooms::Value ChangeElementStateRequestInfo::ToValue() const {
    return engine::rooms::Value::Custom(LOCAL_REQUEST_CODE, *this);
}

const ChangeElementStateRequestInfo* ChangeElementStateRequestInfo::From(const EventInfo_U& info) {
    return info.objects.empty() ? nullptr : info[0].GetCustom<ChangeElementStateRequestInfo>();
}
