/*
 * Keeps the player's own call for help and the calls received from others, with the messenger
 * carrying both. Received messages pass through a channel handler into HandleNewHelpCall, which
 * stores, extends or ends a call and starts a timer for its end. A withdrawal and the timer both
 * end a call through Dispose, whose expiry event takes it off the list. Sending replaces the own
 * call, and a failed send is tried again from a timer.
 */
#include "game/chat/HelpCallController.h"

#include <algorithm>
#include <utility>

#include "engine/base/Debug.h"
#include "game/core/json/Json.h"
#include "game/data/BroadcastMessenger.h"
#include "game/data/ProfileInfo.h"

namespace HV::HelpCall {

namespace {

using Broadcast::BroadcastMessage;
using Broadcast::BroadcastMessenger;
using Broadcast::Channel;

// The wait is the same after each failure: a call with 10 seconds left whose sends fail at once
// goes out at 0, 2, 4, 6 and 8 seconds, and the check at 10 stops it.
constexpr double retryDelaySeconds = 2.0;

}  // namespace

// The messenger may outlive the controller, or go first at the end of the process: the channel handlers
// read the controller through the token, so neither side reaches the other once it is gone.
HelpCallController::~HelpCallController() {
    *self_ = nullptr;
}

void HelpCallController::Inject(engine::di::Container& container) {
    messenger_ = container.Resolve<BroadcastMessenger>();
}

void HelpCallController::SetIsEnabled(bool value) {
    // Setting the same value twice must not join the channels twice. They are joined only on a
    // change, so the messenger has to be there before calls are turned on.
    if (value == isEnabled_)
        return;
    if (messenger_) {
        if (value) {
            messenger_->Subscribe(countryHandler_, {Channel::Country});
            messenger_->Subscribe(friendHandler_, {Channel::Friends});
        } else {
            messenger_->Unsubscribe(countryHandler_, {Channel::Country});
            messenger_->Unsubscribe(friendHandler_, {Channel::Friends});
        }
    }
    isEnabled_ = value;
}

HelpCallPtr HelpCallController::SendHelpCall(const std::string& roomName, int32_t mapId, int32_t vehicleGroup,
                                             int32_t vehicleId, double expirationTime, int32_t gameMode,
                                             int32_t playerId, const std::string& nickName, int32_t teamId,
                                             int32_t socialPlatform, const std::string& socialUid, bool isVip,
                                             int32_t score) {
    if (!isEnabled_)
        return nullptr;
    // The constructor takes playerId before gameMode, unlike this method; both are int32_t, so a
    // swap would still compile.
    const HelpCall call(roomName, mapId, vehicleGroup, vehicleId, expirationTime, playerId, nickName,
                        gameMode, teamId, socialPlatform, socialUid, isVip, score);
    const HelpCallPtr own = expirationTime > 0 ? std::make_shared<HelpCall>(call) : nullptr;
    // A live call that fails is sent again, as a new message, while it lasts and is still the own call: a
    // withdrawal or a newer call in the meantime must not be undone by an older one; a withdrawal is not
    // retried.
    auto retry = [self = self_, sent = std::weak_ptr<HelpCall>(own)] {
        BroadcastMessenger::startTimer(retryDelaySeconds, [self, sent] {
            engine::Debug::LogError("Sending Failed, try again later");
            // These checks run when the timer fires, not when the failure is reported. The locked
            // pointer also keeps the call alive while the resend replaces ownCall_, since its
            // strings are passed on by reference.
            const HelpCallPtr failed = sent.lock();
            if (*self && failed && failed == (*self)->ownCall_ &&
                failed->ExpirationTime > BroadcastMessenger::serverNow())
                (*self)->SendHelpCall(*failed);
        });
    };
    if (messenger_)
        messenger_->SendMessage({}, own ? BroadcastMessenger::Result(retry) : nullptr, call.ToPayload(),
                                Broadcast::ActionArea::Battle, {Channel::Country, Channel::Friends});
    // A retry comes through here too and makes a new object, so a pointer returned by the earlier
    // send is then no longer the own call.
    ownCall_ = own;
    return ownCall_;
}

void HelpCallController::SendHelpCall(const HelpCall& call) {
    SendHelpCall(call.RoomName, call.MapId, call.VehicleGroup, call.VehicleId, call.ExpirationTime,
                 call.GameMode, call.PlayerId, call.PlayerNickName, call.TeamId, call.SocialPlatform,
                 call.SocialUid, call.IsVip, call.Score);
}

void HelpCallController::StopHelpCall() {
    if (!ownCall_)
        return;
    HelpCall withdrawal = *ownCall_;
    withdrawal.ExpirationTime = 0;
    SendHelpCall(withdrawal);
    // With calls turned off the send returns before it touches ownCall_, so it is cleared here as
    // well.
    ownCall_ = nullptr;
}

void HelpCallController::HelpHandlerCountry(const BroadcastMessage& message) {
    if (message.HasKey("HelpCall"))
        HandleNewHelpCall(GetHelpCallFromBroadcastMessage(message), SenderArea::Country);
}

void HelpCallController::HelpHandlerFriend(const BroadcastMessage& message) {
    if (message.HasKey("HelpCall"))
        HandleNewHelpCall(GetHelpCallFromBroadcastMessage(message), SenderArea::Friends);
}

void HelpCallController::HandleNewHelpCall(const HelpCall& call, SenderArea area) {
    if (call.PlayerId == ProfileInfo::profileId)
        return;
    const double expiration = call.ExpirationTime;
    // Calls are equal when room and caller match, so the same call from the other channel, or one
    // with a new end time, finds the stored entry.
    auto found = std::find_if(helpCalls_.begin(), helpCalls_.end(),
                              [&](const HelpCallPtr& stored) { return *stored == call; });
    HelpCallPtr stored;
    if (found != helpCalls_.end()) {
        stored = *found;
        if (expiration <= 0) {
            // Disposing raises OnExpired, which erases the entry and leaves found invalid; stored
            // keeps the object alive meanwhile.
            stored->Dispose();
            return;
        }
    } else {
        if (expiration <= 0)
            return;
        stored = std::make_shared<HelpCall>(call);
        stored->OnExpired.Add([self = self_](const HelpCall& expired) {
            if (*self)
                (*self)->Remove(expired);
        });
        helpCalls_.push_back(stored);
    }
    // For a repeated call only the area and the end time change; the other fields stay as first
    // received.
    stored->SenderArea = stored->SenderArea | area;
    stored->ExpirationTime = expiration;
    std::weak_ptr<HelpCall> weak = stored;
    // Each accepted message starts its own timer, and earlier ones are not cancelled. With ends of
    // 5030 and then 5090, the first timer sees 5090 instead of 5030 and does nothing. With equal
    // ends from two channels, the first timer disposes the call and the second no longer finds it.
    BroadcastMessenger::startTimer(expiration - BroadcastMessenger::serverNow(),
                                   [self = self_, weak, expiration] {
                                       const HelpCallPtr call = weak.lock();
                                       if (!*self || !call || call->ExpirationTime != expiration)
                                           return;
                                       const auto& calls = (*self)->helpCalls_;
                                       if (std::find(calls.begin(), calls.end(), call) != calls.end())
                                           call->Dispose();
                                   });
    OnNewHelpCall.Invoke(stored);
}

// Compares addresses, not room and caller. Whoever triggers this must hold a pointer of its own,
// as the erase may drop the last other one.
void HelpCallController::Remove(const HelpCall& call) {
    std::erase_if(helpCalls_, [&](const HelpCallPtr& stored) { return stored.get() == &call; });
}

std::vector<HelpCallPtr> HelpCallController::GetHelpCallsBySender(
    const std::vector<SenderArea>& areas) const {
    SenderArea mask{};
    for (SenderArea area : areas)
        mask = mask | area;
    if (mask == SenderArea::All)
        return helpCalls_;
    std::vector<HelpCallPtr> calls;
    for (const HelpCallPtr& call : helpCalls_)
        if (call->ContainsSenderArea(mask))
            calls.push_back(call);
    return calls;
}

HelpCall HelpCallController::GetHelpCallFromBroadcastMessage(const BroadcastMessage& message) {
    return HelpCall(message.GetValue<std::string>("roomName"), message.GetValue<int>("mapId"),
                    message.GetValue<int>("vehicleGroup"), message.GetValue<int>("vehicleId"),
                    message.GetValue<double>("expirationTime"), message.GetValue<int>("playerId"),
                    message.GetValue<std::string>("playerNickName"), message.GetValue<int>("gameMode"),
                    message.GetValue<int>("teamId"), message.GetValue<int>("socialPlatform"),
                    message.GetValue<std::string>("socialUid"), message.GetValue<bool>("isVip"),
                    message.GetValue<int>("score"));
}

}  // namespace HV::HelpCall
