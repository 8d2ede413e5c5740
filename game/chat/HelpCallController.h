#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/di/Container.h"
#include "game/chat/HelpCall.h"

namespace HV::Broadcast {
class BroadcastMessage;
class BroadcastMessenger;
}  // namespace HV::Broadcast

namespace HV::HelpCall {

// The player's own call for help and the other players' live calls, for the whole process; the calls
// travel as broadcast messages of the battle area on the country and friends channels.
class HelpCallController : public engine::di::Injectable {
public:
    using SenderArea = ::HV::HelpCall::SenderArea;

    HelpCallController() = default;
    explicit HelpCallController(Broadcast::BroadcastMessenger* messenger) : messenger_(messenger) {}
    ~HelpCallController() override;

    void Inject(engine::di::Container& container) override;

    bool IsEnabled() const { return isEnabled_; }
    // Subscribes to or leaves the messenger's two channels when the value changes.
    void SetIsEnabled(bool value);

    // The received live calls, one per identity, in the order they came.
    const std::vector<HelpCallPtr>& HelpCalls() const { return helpCalls_; }
    engine::Event<const HelpCallPtr&> OnNewHelpCall;

    // Sends the player's call; the own call (none when help calls are off or the call is a withdrawal).
    HelpCallPtr SendHelpCall(const std::string& roomName, int32_t mapId, int32_t vehicleGroup,
                             int32_t vehicleId, double expirationTime, int32_t gameMode, int32_t playerId,
                             const std::string& nickName, int32_t teamId, int32_t socialPlatform,
                             const std::string& socialUid, bool isVip, int32_t score);
    void SendHelpCall(const HelpCall& call);
    // Withdraws the own call.
    void StopHelpCall();
    const HelpCallPtr& OwnHelpCall() const { return ownCall_; }

    void HandleNewHelpCall(const HelpCall& call, SenderArea area);
    std::vector<HelpCallPtr> GetHelpCallsBySender(const std::vector<SenderArea>& areas) const;
    static HelpCall GetHelpCallFromBroadcastMessage(const Broadcast::BroadcastMessage& message);

private:
    void HelpHandlerCountry(const Broadcast::BroadcastMessage& message);
    void HelpHandlerFriend(const Broadcast::BroadcastMessage& message);
    void Remove(const HelpCall& call);

    Broadcast::BroadcastMessenger* messenger_ = nullptr;
    bool isEnabled_ = false;
    HelpCallPtr ownCall_;
    std::vector<HelpCallPtr> helpCalls_;
    // Read by the retries and ends still pending, which may outlive the controller.
    std::shared_ptr<HelpCallController*> self_ = std::make_shared<HelpCallController*>(this);
    // Bound once, so that leaving a channel finds what joining it added.
    engine::Delegate<void(const Broadcast::BroadcastMessage&)> countryHandler_{
        [self = self_](const Broadcast::BroadcastMessage& message) {
            if (*self)
                (*self)->HelpHandlerCountry(message);
        }};
    engine::Delegate<void(const Broadcast::BroadcastMessage&)> friendHandler_{
        [self = self_](const Broadcast::BroadcastMessage& message) {
            if (*self)
                (*self)->HelpHandlerFriend(message);
        }};
};

}  // namespace HV::HelpCall
