/*
 * Polls the game server for chat rooms, posts the player's messages and turns the replies into
 * indicator texts. Loading and posting both go through Send, which runs a parser over the reply
 * for each requested room and hands the result to ChatDataLoaded. That passes the data to the
 * ChatController first and then raises indicator events from the controller's request counts. The
 * events, the cached count and the friend message tracker sit in a state apart from the component,
 * so they do not depend on one manager's lifetime. Inject has to find the controller before Init
 * runs, since Init starts no polling without it.
 */
#include "game/chat/ChatManager.h"

#include <algorithm>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/chat/ChatController.h"
#include "game/chat/MyNewPlatoonsHandler.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/social/FriendMessageManager.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(ChatManager, "ChatManager");

namespace {

using HV::Models::ChatRoom;

constexpr core::InstanceSlot<ChatManager> instance{};
constexpr int SUBSCRIPTION_PRIORITY = 3;
constexpr int32_t CHAT_ENTER_VOICE = 34;

// What outlives one hangar's manager.
struct ChatManagerState {
    engine::Event<std::string> chatButtonIndicatorUpdated;
    engine::Event<std::string> friendsTabIndicatorUpdated;
    engine::Event<std::string> clanTabIndicatorUpdated;
    int32_t cachedRequestsNumber = 0;
    std::shared_ptr<FriendMessageManager> friendMessageManager;
};

ChatManagerState& State() {
    return engine::Live<ChatManagerState>();
}

}  // namespace

engine::Event<std::string>& ChatManager::ChatButtonIndicatorUpdated() {
    return State().chatButtonIndicatorUpdated;
}
engine::Event<std::string>& ChatManager::FriendsTabIndicatorUpdated() {
    return State().friendsTabIndicatorUpdated;
}
engine::Event<std::string>& ChatManager::ClanTabIndicatorUpdated() {
    return State().clanTabIndicatorUpdated;
}
int32_t ChatManager::CachedRequestsNumber() {
    return State().cachedRequestsNumber;
}
void ChatManager::SetCachedRequestsNumber(int32_t value) {
    State().cachedRequestsNumber = value;
}
FriendMessageManager* ChatManager::friendMessageManager() {
    return State().friendMessageManager.get();
}

// Null means that the room takes no messages, and SendChatMessage then sends nothing. The Friends
// page is such a room; a private message goes out under Friend.
const char* ChatManager::SendMessageRoute(ChatRoom room) {
    switch (room) {
    case ChatRoom::Country:
        return "/chat/setMessage";
    case ChatRoom::Clan:
        return "/chat/setClanMessage";
    case ChatRoom::Friend:
        return "/chat/setFriendMessage";
    case ChatRoom::Friends:
        return nullptr;
    }
    return nullptr;
}

// A number wins over the platoon mark: 3 gives "3" whether or not a platoon is new, while 0 gives
// "!" with a new platoon and empty text without one.
std::string ChatManager::CountText(int32_t count, bool newPlatoon) {
    if (count >= 1)
        return std::to_string(count);
    return newPlatoon ? "!" : "";
}

void ChatManager::Inject(engine::di::Container& container) {
    // The lookup may find nothing, so each method that uses the controller checks it for null
    // first.
    chatController_ = engine::Ref<ChatController>(container.TryResolve<ChatController>());
    // A handler that is already set is kept; the container is asked only when there is none.
    if (myNewPlatoonsHandler == nullptr)
        myNewPlatoonsHandler = container.TryResolve<MyNewPlatoonsHandler>();
}

bool ChatManager::IsNewPlatoon() const {
    return myNewPlatoonsHandler != nullptr && myNewPlatoonsHandler->IsNewPlatoon();
}

ChatManager* ChatManager::Instance() {
    return instance.get();
}

void ChatManager::Awake() {
    instance.Take(this);
    Dispatcher::Subscribe<EventId::AfterHangarInit, &ChatManager::Init>(this, SUBSCRIPTION_PRIORITY);
    Dispatcher::Subscribe<EventId::ClanChanged, &ChatManager::OnClanChanged>(this, SUBSCRIPTION_PRIORITY);
    // Each manager that wakes replaces the tracker, so callers should fetch the pointer from
    // friendMessageManager() anew instead of keeping it.
    State().friendMessageManager = std::make_shared<FriendMessageManager>();
}

// The chat button's look comes with the button.
void ChatManager::Start() {}

void ChatManager::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &ChatManager::Init>(this);
    Dispatcher::Unsubscribe<EventId::ClanChanged, &ChatManager::OnClanChanged>(this);
    // The repeating poll captures this and has to stop with the component.
    CancelInvoke();
    instance.Release(this);
}

void ChatManager::Init(EventInfo_SimpleEvent&) {
    ChatController* controller = chatController_.get();
    if (!controller)
        return;
    // The window starts hidden, so the first poll gets through only because of firstInvocation_.
    controller->gameObject()->SetActive(false);
    // Only a player without a clan gets the clan room set up here, from a null chat. For a clan
    // member the first load asks the server for that room.
    if (!ProfileInfo::Clan())
        controller->InitClanChatRoom(nullptr);
    controller->InitFriendsRoom();
    // AfterHangarInit may be raised again on the same manager; the flag keeps a second repeating
    // timer from being added.
    if (!polling_)
        InvokeRepeating("LoadAllMessages", [this] { LoadAllMessages(); }, 0, downloadInvocationRepeatRate);
    polling_ = true;
    engine::Debug::Log("The chat polls the game server every " +
                       std::to_string(static_cast<int>(downloadInvocationRepeatRate)) + " s while its window shows");
}

// The timer keeps ticking while the window is hidden, but those ticks send no request. The one
// exception is the tick let through by firstInvocation_, which can fill the indicators before the
// player opens the chat.
void ChatManager::LoadAllMessages() {
    ChatController* controller = chatController_.get();
    const bool shown = controller && controller->gameObject()->activeInHierarchy();
    if (!shown && !firstInvocation_)
        return;
    firstInvocation_ = false;
    LoadMessages({});
}

std::vector<ChatRoom> ChatManager::DefaultRooms() {
    std::vector<ChatRoom> rooms;
    // Friend is left out because its data comes with the Friends reply, and Clan is asked for only
    // while the player has one.
    for (ChatRoom room : HV::Models::CHAT_ROOMS)
        if (room != ChatRoom::Friend && (room != ChatRoom::Clan || ProfileInfo::Clan()))
            rooms.push_back(room);
    return rooms;
}

// Builds one entry per room, keyed by RoomKey, with the last message id its page holds. A page at
// id 57 sends 57; a room without a page sends 0.
std::string ChatManager::LoadPayload(std::vector<ChatRoom> rooms) const {
    if (rooms.empty())
        rooms = DefaultRooms();
    ChatController* controller = chatController_.get();
    core::JsonNode payload = core::JsonNode::object();
    for (ChatRoom room : rooms) {
        ChatPage* page = controller ? controller->PageOf(room) : nullptr;
        core::JsonNode entry{{"lastMessageId", page ? page->lastId : 0}};
        // While a private chat is open, the Friends entry asks about that one friend: the open
        // page's last id replaces the list's, and the player id goes along.
        if (room == ChatRoom::Friends && controller)
            if (auto* friendPage = dynamic_cast<FriendChatPage*>(controller->CurrentChatPage())) {
                entry["lastMessageId"] = friendPage->lastId;
                entry["playerId"] = friendPage->Friend().Id();
            }
        payload[HV::Models::RoomKey(room)] = std::move(entry);
    }
    return core::WriteJson(payload);
}

void ChatManager::LoadMessages(std::vector<ChatRoom> rooms) {
    // Filled in here although LoadPayload has the same default, because Send delivers the reply by
    // this list: left empty, it would deliver to no room.
    if (rooms.empty())
        rooms = DefaultRooms();
    const std::string payload = LoadPayload(rooms);
    Send(LOAD_MESSAGES_ROUTE, {{"payload", payload}},
         [](const core::JsonNode& body, ChatRoom room) {
             const std::string key = HV::Models::RoomKey(room);
             auto entry = body.is_object() ? body.find(key) : body.end();
             // A body that is not an object and a missing key end the same way: an error is logged
             // and the room gets an empty object, so the remaining rooms are still delivered.
             if (!body.is_object() || entry == body.end()) {
                 engine::Debug::LogError("Dictionary parsing error. No value with key '" + key + "'");
                 return core::JsonNode::object();
             }
             return *entry;
         },
         rooms);
}

void ChatManager::SendChatMessage(ChatRoom room, const std::string& text, const HV::Models::Player* friendPlayer) {
    const char* route = SendMessageRoute(room);
    if (!route)
        return;
    std::vector<std::pair<std::string, std::string>> fields;
    // A private message is addressed by player id; other messages, and a Friend message given no
    // player, name the room instead.
    if (room == ChatRoom::Friend && friendPlayer)
        fields.emplace_back("playerId", std::to_string(friendPlayer->Id()));
    else
        fields.emplace_back("room", HV::Models::RoomKey(room));
    fields.emplace_back("message", text);
    ChatController* controller = chatController_.get();
    ChatPage* page = controller ? controller->PageOf(room) : nullptr;
    fields.emplace_back("lastMessageId", std::to_string(page ? page->lastId : 0));
    // Raised before the request goes out; both callbacks in Send lower it again.
    HalvoSplashScreen::SetActiveWaitingIndicator(true);
    ++sent_;
    // The reply to a posted message is not keyed by room, so the parser passes the whole body on
    // to the one room.
    Send(route, std::move(fields), [](const core::JsonNode& body, ChatRoom) { return body; }, {room});
}

void ChatManager::Send(const std::string& route, std::vector<std::pair<std::string, std::string>> fields,
                       Parser parser, std::vector<ChatRoom> rooms) {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest(route);
    for (auto& [name, value] : fields)
        request->Form().AddField(name, value);
    // The reply may arrive after this manager is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    const engine::Ref<ChatManager> self(this);
    Http::Manager::StartAsyncRequest(
        std::move(request),
        [self, parser, rooms](Http::Response& response) {
            ChatManager* manager = self.get();
            const core::JsonNode* body = response.Data();
            // Without parsed data no room is updated, but the waiting indicator below is still
            // lowered.
            if (manager && body)
                for (ChatRoom room : rooms)
                    manager->ChatDataLoaded(parser(*body, room), room);
            HalvoSplashScreen::SetActiveWaitingIndicator(false);
        },
        [](Http::Response& response) {
            HalvoSplashScreen::SetActiveWaitingIndicator(false);
            engine::Debug::LogError("Problems with sending/receiving chat data. Error: " + response.error());
            engine::Debug::LogError("Result text: " + response.text());
        });
}

void ChatManager::ChatDataLoaded(const core::JsonNode& data, ChatRoom room) {
    ChatController* controller = chatController_.get();
    if (!controller)
        return;
    // The controller takes the reply before its request counts are read, so the indicators below
    // reflect this data.
    controller->ChatDataReceived(data, room);
    const int32_t sum = controller->FriendsRequests() + controller->ClanRequests();
    switch (room) {
    case ChatRoom::Clan:
        SetCachedRequestsNumber(sum);
        // The button shows both counts together while the clan tab shows its own: 2 friend
        // requests and 1 clan request give "3" on the button and "1" on the tab.
        ChatButtonIndicatorUpdated().Invoke(CountText(sum, IsNewPlatoon()));
        ClanTabIndicatorUpdated().Invoke(controller->ClanRequests() >= 1 ? std::to_string(controller->ClanRequests())
                                                                         : std::string());
        break;
    case ChatRoom::Friends:
        // With a private chat open, the request asked about that friend alone, so the cached
        // number and the count indicators are left as they were.
        if (!dynamic_cast<FriendChatPage*>(controller->CurrentChatPage())) {
            SetCachedRequestsNumber(sum);
            ChatButtonIndicatorUpdated().Invoke(CountText(sum, IsNewPlatoon()));
            FriendsTabIndicatorUpdated().Invoke(CountText(controller->FriendsRequests(), IsNewPlatoon()));
        }
        // The same data is then handled as the Friend room, so the controller receives it a second
        // time under that kind. This must follow the update of the cached number, which the Friend
        // case reads.
        ChatDataLoaded(data, ChatRoom::Friend);
        break;
    case ChatRoom::Friend: {
        const FriendMessageManager* tracker = friendMessageManager();
        const bool mark = (tracker && tracker->IsNewMessage()) || IsNewPlatoon();
        // The mark must not overwrite a number. With 1 clan request and no friend requests, the
        // button keeps its "1" while the friends tab may still get "!".
        if (CachedRequestsNumber() < 1)
            ChatButtonIndicatorUpdated().Invoke(mark ? "!" : "");
        if (controller->FriendsRequests() <= 0)
            FriendsTabIndicatorUpdated().Invoke(mark ? "!" : "");
        break;
    }
    case ChatRoom::Country:
        break;
    }
}

void ChatManager::OnChatButtonClicked() {
    ChatController* controller = chatController_.get();
    // The swipe check is an optional callback; when it is set and reports a swipe, the click is
    // ignored.
    if (!controller || (rightPanelSwiping && rightPanelSwiping()))
        return;
    GUIPager::SetActivePage("Chat", true, CHAT_ENTER_VOICE);
    controller->gameObject()->SetActive(true);
    // Asks at once, so that the opened window does not wait for the next tick of the poll.
    LoadMessages({});
}

void ChatManager::UpdateChatButtonIndicator(const std::string& text) {
    ChatButtonIndicatorUpdated().Invoke(text);
}

void ChatManager::UpdateFriendsTabIndicator(const std::string& text) {
    FriendsTabIndicatorUpdated().Invoke(text);
}

void ChatManager::OnClanChanged(EventInfo_SimpleEvent&) {
    ChatController* controller = chatController_.get();
    if (!controller)
        return;
    // The old clan's page goes first. With no page LoadPayload sends 0, so the new clan's messages
    // are not requested from the old clan's last id.
    if (controller->PageOf(ChatRoom::Clan))
        controller->RemoveChatRoom(ChatRoom::Clan);
    if (ProfileInfo::Clan())
        LoadMessages({ChatRoom::Clan});
    else
        controller->InitClanChatRoom(nullptr);
}
