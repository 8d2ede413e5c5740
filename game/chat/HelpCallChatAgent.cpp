/*
 * Keeps one item for each distinct help call and turns these items into button messages on the
 * chat pages. Init takes over the calls the controller already holds and then listens for new
 * ones; both ways go through Track. A message reaches a page either at once from OnNewHelpCall,
 * for the country page, or when AddChatMessageIfTrue is asked for one. When a call expires, one
 * handler drops its item and a separate one per message removes the button. Handlers that need the
 * agent go through self_, which the destructor sets to null.
 */
#include "game/chat/HelpCallChatAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/ui/ScrollArea.h"
#include "game/chat/ChatController.h"
#include "game/chat/ChatManager.h"
#include "game/chat/ChatPage.h"
#include "game/chat/HelpCallController.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "game/data/VehicleInfo.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"

namespace HV::HelpCall {

namespace {

using Models::ChatRoom;

// Whole seconds, rounded down: 1000.9 gives 1000.
int64_t WholeServerNow() {
    return static_cast<int64_t>(std::floor(GameData::CorrectedCurrentTimeStamp()));
}

}  // namespace

HelpCallChatAgentItem::HelpCallChatAgentItem(HelpCallPtr call, int64_t creationTime)
    : CreationTime(creationTime), call_(std::move(call)) {}

// A room that was never added also reads as false, so callers ask ContainsRoom as well.
bool HelpCallChatAgentItem::IsRoomUpdated(ChatRoom room) const {
    auto found = rooms_.find(room);
    return found != rooms_.end() && found->second;
}

void HelpCallChatAgentItem::MarkRoomAsUpdated(ChatRoom room) {
    if (room == ChatRoom::Friends || room == ChatRoom::Friend)
        return;
    // Indexing inserts an absent room, which would make ContainsRoom true for it; AddMessage is
    // reached only after that check has passed.
    rooms_[room] = true;
}

std::vector<ChatRoom> HelpCallChatAgentItem::RoomsOf(SenderArea area) {
    switch (area) {
        case SenderArea::All:
            return {ChatRoom::Country, ChatRoom::Friend, ChatRoom::Friends};
        case SenderArea::Friends:
            return {ChatRoom::Friend, ChatRoom::Friends};
        case SenderArea::Country:
            return {ChatRoom::Country};
    }
    // An area with no flag set belongs to no room, so its call is tracked but not shown.
    return {};
}

HelpCallChatAgent::~HelpCallChatAgent() {
    *self_ = nullptr;
    // Runs after the handle is nulled, so a handler that still fires meanwhile finds no agent.
    Dispose();
}

void HelpCallChatAgent::Inject(engine::di::Container& container) {
    container_ = &container;
    helpCallController_ = container.TryResolve<HelpCallController>();
}

bool HelpCallChatAgent::IsEnabled() const {
    return helpCallController_ && helpCallController_->IsEnabled();
}

// Looked up at each use instead of being kept from Inject, so a window bound later is found too.
ChatController* HelpCallChatAgent::Window() {
    return container_ ? container_->TryResolve<ChatController>() : nullptr;
}

ChatManager* HelpCallChatAgent::Manager() {
    return container_ ? container_->TryResolve<ChatManager>() : nullptr;
}

// Does nothing while help calls are off, and turning them on later does not start the tracking:
// that takes another Init.
void HelpCallChatAgent::Init(const engine::Template* buttonMessage) {
    if (!IsEnabled() || tracking_)
        return;
    tracking_ = true;
    buttonMessage_ = engine::Ref<engine::Template>(const_cast<engine::Template*>(buttonMessage));
    // These calls are only tracked here; their messages appear when a page asks through
    // AddChatMessageIfTrue.
    for (const HelpCallPtr& call : helpCallController_->GetHelpCallsBySender({SenderArea::All}))
        Track(call);
    newHelpCall_ = helpCallController_->OnNewHelpCall.Subscribe([self = self_](const HelpCallPtr& call) {
        if (*self)
            (*self)->OnNewHelpCall(call);
    });
}

void HelpCallChatAgent::Dispose() {
    newHelpCall_.Disconnect();
    // The calls are shared and may outlive the agent, so their subscriptions are cut one by one.
    // Buttons already on a page stay there.
    for (const std::unique_ptr<HelpCallChatAgentItem>& item : items_)
        item->expired.Disconnect();
    for (Shown& message : shown_)
        message.expired.Disconnect();
    shown_.clear();
    tracking_ = false;
}

// The item of the call, made when the call is new; the call's rooms are added either way.
HelpCallChatAgentItem* HelpCallChatAgent::Track(const HelpCallPtr& call) {
    if (!call)
        return nullptr;
    // Compared by room and caller, not by pointer. A call that comes first by country and then by
    // friends ends up as one item with three rooms.
    auto found = std::find_if(
        items_.begin(), items_.end(),
        [&](const std::unique_ptr<HelpCallChatAgentItem>& item) { return *item->HelpCall() == *call; });
    HelpCallChatAgentItem* item = found == items_.end() ? nullptr : found->get();
    if (!item) {
        items_.push_back(std::make_unique<HelpCallChatAgentItem>(call, WholeServerNow()));
        item = items_.back().get();
        item->expired = call->OnExpired.Subscribe([self = self_](const HV::HelpCall::HelpCall& expired) {
            if (*self)
                (*self)->OnHelpCallExpired(expired);
        });
    }
    // AddRoom leaves a present room as it is, so a repeated delivery does not clear the country
    // mark and the message is not shown twice.
    for (ChatRoom room : HelpCallChatAgentItem::RoomsOf(call->SenderArea))
        item->AddRoom(room);
    return item;
}

void HelpCallChatAgent::OnNewHelpCall(const HelpCallPtr& call) {
    HelpCallChatAgentItem* item = Track(call);
    if (!item)
        return;
    // Lit for each delivery, even when the call already has its message.
    if (ChatManager* manager = Manager())
        manager->UpdateChatButtonIndicator("!");
    ChatController* window = Window();
    ChatPage* country = window ? window->PageOf(ChatRoom::Country) : nullptr;
    if (country && item->ContainsRoom(ChatRoom::Country) && !item->IsRoomUpdated(ChatRoom::Country))
        AddMessage(country, *item);
}

void HelpCallChatAgent::OnHelpCallExpired(const HV::HelpCall::HelpCall& call) {
    // Matches by value, like Track, and cuts the subscription before the item that holds it is
    // destroyed.
    std::erase_if(items_, [&](const std::unique_ptr<HelpCallChatAgentItem>& item) {
        if (*item->HelpCall() != call)
            return false;
        item->expired.Disconnect();
        return true;
    });
}

// Adds at most one message per call. The private and friends rooms are never marked, so the same
// item matches again next time; a caller that loops needs a predicate that turns it away.
bool HelpCallChatAgent::AddChatMessageIfTrue(
    ChatPage* page, const std::function<bool(const HelpCallChatAgentItem&)>& predicate) {
    if (!IsEnabled() || !tracking_ || !page)
        return false;
    for (const std::unique_ptr<HelpCallChatAgentItem>& item : items_) {
        if (!item->ContainsRoom(page->room) || item->IsRoomUpdated(page->room) ||
            (predicate && !predicate(*item)))
            continue;
        AddMessage(page, *item);
        return true;
    }
    return false;
}

std::string HelpCallChatAgent::MessageText(const HV::HelpCall::HelpCall& call) {
    std::string vehicle;
    // An unknown vehicle leaves its brackets empty: "[] - [Straits] Help me!".
    if (auto found = GameData::vehicleInfos->find(call.VehicleId); found != GameData::vehicleInfos->end())
        vehicle = found->second.vehicleName;
    return core::Format("[{0}] - [{1}] {2}", vehicle,
                        Localizer::GetText(engine::EnumName(static_cast<MapId>(call.MapId))),
                        Localizer::GetText(HELPCALL_CHATMESSAGE_KEY));
}

void HelpCallChatAgent::AddMessage(ChatPage* page, HelpCallChatAgentItem& item) {
    const ChatItem::Factory* factory = container_ ? container_->TryResolve<ChatItem::Factory>() : nullptr;
    if (!factory) {
        engine::Debug::LogError("Chat item factory is not bound");
        return;
    }
    // Null when the template yields another kind of item; nothing has been marked by then, so the
    // call can still be shown later.
    auto* message = dynamic_cast<ChatItemMessageButton*>(factory->Create(page, buttonMessage_.get()));
    if (!message)
        return;
    const HelpCallPtr call = item.HelpCall();
    const HV::Models::Player caller(call->PlayerId, call->PlayerNickName, call->Score,
                                    static_cast<SocialPlatform>(call->SocialPlatform), call->SocialUid, 0,
                                    call->IsVip, std::nullopt);
    const ChatRoom room = page->room;
    // The button's callbacks hold the call weakly, so a message left on a page does not keep it
    // alive. Once the call is gone, a click does nothing and the text is empty.
    std::weak_ptr<HV::HelpCall::HelpCall> weak = call;
    message->Init(
        Models::Message::Create(caller, MessageText(*call)),
        [self = self_, weak, room](engine::ui::UIItem*) {
            if (HelpCallPtr clicked = weak.lock(); clicked && *self)
                (*self)->OnMessageClicked(clicked, room);
        },
        [weak] {
            const HelpCallPtr live = weak.lock();
            return live ? MessageText(*live) : std::string();
        });
    message->SetMessageLabelColor(engine::Color(1, 0, 0, 1));
    auto restore = [](ChatPage& shownOn) {
        shownOn.RestorePosition();
        if (engine::ui::ScrollArea* area = shownOn.scrollArea.get())
            area->SetValue(shownOn.containerPositionY);
    };
    restore(*page);
    // Pages rebuild and destroy their messages without telling the agent. Entries of such messages
    // are dropped here, or shown_ and the call's subscriptions would grow with each rebuild of the
    // friends page.
    std::erase_if(shown_, [](Shown& entry) {
        if (entry.message)
            return false;
        entry.expired.Disconnect();
        return true;
    });
    // Page and button may both be gone when the call expires, so the handler keeps Refs and tests
    // them instead of raw pointers.
    engine::Ref<ChatItemMessageButton> shown(message);
    engine::Ref<ChatPage> shownOn(page);
    shown_.push_back(
        {shown, call->OnExpired.Subscribe([shown, shownOn, restore](const HV::HelpCall::HelpCall&) {
             ChatItemMessageButton* gone = shown.get();
             if (!gone)
                 return;
             engine::Object::DestroyImmediate(gone->gameObject());
             if (ChatPage* stays = shownOn.get())
                 restore(*stays);
         })});
    if (room == ChatRoom::Country)
        item.MarkRoomAsUpdated(ChatRoom::Country);
    // The friends page takes the message again with every poll; once in the log is enough.
    if (room != ChatRoom::Friends || !item.loggedOnFriendsPage) {
        item.loggedOnFriendsPage = item.loggedOnFriendsPage || room == ChatRoom::Friends;
        engine::Debug::Log("[HelpCall] the chat's " + engine::EnumName(room) +
                           " page shows the help call of " + call->PlayerNickName + ": " +
                           MessageText(*call));
    }
}

void HelpCallChatAgent::OnMessageClicked(const HelpCallPtr& call, ChatRoom room) {
    if (room == ChatRoom::Friends) {
        if (ChatController* window = Window())
            window->OpenChatWithFriend(HV::Models::Player(call->PlayerId, call->PlayerNickName, 0,
                                                          SocialPlatform::Undefined, std::string(), 0, false,
                                                          std::nullopt));
        return;
    }
    // A button can outlast its call's end. With an end at 100 and the clock at 100 the rest is 0,
    // and the click is ignored.
    if (call->ExpirationTime - GameData::CorrectedCurrentTimeStamp() <= 0)
        return;
    // The mode is set before the map page opens, and the card comes last. The hook's result is not
    // used: with no card on that map the page simply stays open.
    GameData::SetMode(static_cast<GameData::GameMode>(call->GameMode));
    GUIPager::SetActivePage(MAP_SELECTION_PAGE, true, -1);
    if (container_)
        switchOnMapCard(*container_, call->MapId);
}

}  // namespace HV::HelpCall
