#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <typeinfo>

#include "engine/testing/LogCapture.h"
#include "game/core/bus/Dispatcher.h"

namespace {

// A payload with a value in every field, so that a decoder of another layout cannot give its bytes back.
template <class Payload>
Payload Sample() {
    return Payload();
}
template <>
EventInfo_I Sample() {
    return EventInfo_I(-2);
}
template <>
EventInfo_II Sample() {
    return EventInfo_II(1, -2);
}
template <>
EventInfo_III Sample() {
    return EventInfo_III(1, 2, -3);
}
template <>
EventInfo_IIII Sample() {
    return EventInfo_IIII(1, 2, 3, -4);
}
template <>
EventInfo_B Sample() {
    return EventInfo_B(true);
}
template <>
EventInfo_IB Sample() {
    return EventInfo_IB(-1, true);
}
template <>
EventInfo_IIB Sample() {
    return EventInfo_IIB(1, -2, true);
}
template <>
EventInfo_IIV Sample() {
    return EventInfo_IIV(1, -2, {0.5f, -1, 2});
}
template <>
EventInfo_IIIV Sample() {
    return EventInfo_IIIV(1, 2, -3, {0.5f, -1, 2});
}
template <>
EventInfo_BIIII Sample() {
    return EventInfo_BIIII(true, 1, 2, 3, -4);
}
template <>
EventInfo_S Sample() {
    return EventInfo_S("n\xC3\xA9");
}
template <>
EventInfo_IE Sample() {
    return EventInfo_IE(
        3, std::make_shared<VehicleEffect>(7, VehicleEffect::ParameterType::Speed,
                                           VehicleEffect::ModifierType::Product, 1.5f, 10.0f, 100.25,
                                           BonusItem::BonusType::Consumable, IECellIcons::IEIcon::None, 42));
}
template <>
EventInfo_U Sample() {
    return EventInfo_U(engine::rooms::Array{1, std::string("x")});
}

// Sends a payload of the class the list names through the adapter's byte form and reads it back.
template <class Payload>
bool TravelsIntact(EventId id) {
    Payload sent = Sample<Payload>();
    auto bytes = Dispatcher::PhotonEventAdapter::SerializeAdapter(
        {static_cast<int32_t>(id), std::shared_ptr<EventInfo>(&sent, [](EventInfo*) {})});
    auto received = Dispatcher::PhotonEventAdapter::DeserializeAdapter(bytes);
    if (!received || received->eventId != static_cast<int32_t>(id) || !received->eventInfo)
        return false;
    const EventInfo& info = *received->eventInfo;
    return typeid(info) == typeid(Payload) && info.Serialize() == sent.Serialize();
}

TEST(EventIdList, EveryNamedClassIsTheOneTheWireDecodesForItsId) {
    // The ids the range rule cannot carry: TimerTick is sent without a value where its range reads an int,
    // DecalExpired with two ints where its range reads one, SACLOSLaunched with an int and a flag where its
    // range reads nothing, and Manual lies outside every range.
    const std::set<EventId> localOnly = {EventId::TimerTick, EventId::DecalExpired, EventId::SACLOSLaunched,
                                         EventId::Manual};
    engine::testing::LogCapture log;
#define EXPECT_TRAVELS(event, number, Payload) \
    EXPECT_EQ(TravelsIntact<Payload>(EventId::event), !localOnly.contains(EventId::event)) << #event;
    EVENT_ID_LIST(EXPECT_TRAVELS)
#undef EXPECT_TRAVELS
}

}  // namespace
