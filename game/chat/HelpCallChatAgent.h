#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "game/chat/HelpCall.h"
#include "game/core/tools/Hook.h"
#include "game/social/ChatModels.h"

class ChatController;
class ChatItemMessageButton;
class ChatManager;
class ChatPage;
namespace HV::HelpCall {
class HelpCallController;
}

namespace HV::HelpCall {

// A help call the chat knows of: when this client learned of it, and the rooms it is to be shown in.
class HelpCallChatAgentItem {
public:
    HelpCallChatAgentItem(HelpCallPtr call, int64_t creationTime);

    const HelpCallPtr& HelpCall() const { return call_; }
    // Unix seconds on the server clock, whole; the chat orders the call's messages among others by it.
    int64_t CreationTime = 0;

    void AddRoom(Models::ChatRoom room) { rooms_.emplace(room, false); }
    bool ContainsRoom(Models::ChatRoom room) const { return rooms_.count(room) != 0; }
    bool IsRoomUpdated(Models::ChatRoom room) const;
    // The friends page is rebuilt with every reply and the private page with every conversation, so their
    // rooms take the message again each time: they are never marked.
    void MarkRoomAsUpdated(Models::ChatRoom room);

    bool operator==(const HelpCallChatAgentItem& other) const { return *call_ == *other.call_; }
    std::size_t Hash() const { return call_->Hash(); }
    // Later-known items first.
    int CompareTo(const HelpCallChatAgentItem& other) const {
        return other.CreationTime < CreationTime ? 1 : -1;
    }

    // The rooms in which a call that came through `area` is shown, in this order.
    static std::vector<Models::ChatRoom> RoomsOf(SenderArea area);

    engine::Connection expired;
    bool loggedOnFriendsPage = false;

private:
    HelpCallPtr call_;
    std::map<Models::ChatRoom, bool> rooms_;
};

// Shows the live help calls as red button messages in the chat pages; a click leads to the caller: the
// private chat from the friends page, else the map selection in the call's mode on the call's map.
class HelpCallChatAgent : public engine::di::Injectable {
public:
    static constexpr const char* HELPCALL_CHATMESSAGE_KEY = "lblMessageHelpCall";
    static constexpr const char* MAP_SELECTION_PAGE = "MapSelection";

    // Switches on the first card of the map selection bound in the container whose map is `mapId`; false when
    // no card is on that map.
    static inline core::Hook<bool(engine::di::Container&, int32_t mapId)> switchOnMapCard{
        "HelpCallChatAgent::switchOnMapCard"};

    HelpCallChatAgent() = default;
    ~HelpCallChatAgent() override;
    HelpCallChatAgent(const HelpCallChatAgent&) = delete;
    HelpCallChatAgent& operator=(const HelpCallChatAgent&) = delete;

    void Inject(engine::di::Container& container) override;

    // Starts tracking the calls, when help calls are on; the window's button-message template.
    void Init(const engine::Template* buttonMessage);
    void Dispose();
    // Adds the message of the first call shown in the page's room, not yet added there, that `predicate`
    // takes; false when none does or help calls are off.
    bool AddChatMessageIfTrue(ChatPage* page,
                              const std::function<bool(const HelpCallChatAgentItem&)>& predicate);

    void OnNewHelpCall(const HelpCallPtr& call);
    void OnHelpCallExpired(const HV::HelpCall::HelpCall& call);

    const std::vector<std::unique_ptr<HelpCallChatAgentItem>>& Items() const { return items_; }
    // Reads as null once the agent is gone with its container.
    const std::shared_ptr<HelpCallChatAgent*>& Handle() const { return self_; }
    // "[vehicle] - [map] text" in the current language.
    static std::string MessageText(const HV::HelpCall::HelpCall& call);

private:
    bool IsEnabled() const;
    HelpCallChatAgentItem* Track(const HelpCallPtr& call);
    void AddMessage(ChatPage* page, HelpCallChatAgentItem& item);
    void OnMessageClicked(const HelpCallPtr& call, Models::ChatRoom room);
    ChatController* Window();
    ChatManager* Manager();

    engine::di::Container* container_ = nullptr;
    HelpCallController* helpCallController_ = nullptr;
    engine::Ref<engine::Template> buttonMessage_;
    bool tracking_ = false;
    std::vector<std::unique_ptr<HelpCallChatAgentItem>> items_;
    engine::Connection newHelpCall_;
    // Each shown message leaves when its call expires; the connection goes with the message.
    struct Shown {
        engine::Ref<ChatItemMessageButton> message;
        engine::Connection expired;
    };
    std::vector<Shown> shown_;
    // Read by the calls' handlers, which may outlive the agent.
    std::shared_ptr<HelpCallChatAgent*> self_ = std::make_shared<HelpCallChatAgent*>(this);
};

}  // namespace HV::HelpCall
