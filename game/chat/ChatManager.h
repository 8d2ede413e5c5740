#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tools/Hook.h"
#include "game/social/ChatModels.h"

class ChatController;
class FriendMessageManager;
class MyNewPlatoonsHandler;
namespace Http {
class Response;
}

// The hangar chat's transport: it polls the game server for new messages, sends the player's, hands every
// reply to the chat window and publishes the indicator texts of the chat button and the friends and clan tabs.
class ChatManager : public engine::Script, public engine::di::Injectable {
public:
    static constexpr const char* LOAD_MESSAGES_ROUTE = "/chat/load/messages";
    // Where the hangar connects: whether its right-hand column is being scrolled by a swipe, which a tap
    // that ends the swipe must not turn into opening the chat.
    static inline core::Hook<bool()> rightPanelSwiping{"ChatManager::rightPanelSwiping"};

    float downloadInvocationRepeatRate = 5;
    MyNewPlatoonsHandler* myNewPlatoonsHandler = nullptr;

    // The hangar's transport while one lives.
    static ChatManager* Instance();

    // Class-wide: they outlive a manager.
    static engine::Event<std::string>& ChatButtonIndicatorUpdated();
    static engine::Event<std::string>& FriendsTabIndicatorUpdated();
    static engine::Event<std::string>& ClanTabIndicatorUpdated();
    static int32_t CachedRequestsNumber();
    static void SetCachedRequestsNumber(int32_t value);
    // The tracker of unread friend messages; a new one comes with each manager.
    static FriendMessageManager* friendMessageManager();

    // Null for a room with no route (Friends).
    static const char* SendMessageRoute(HV::Models::ChatRoom room);
    // The form's "payload" for the rooms (all but Friend, and Clan only in a clan, when none are given).
    std::string LoadPayload(std::vector<HV::Models::ChatRoom> rooms) const;
    // "1".."n" for a count, else "!" while a new platoon waits, else empty.
    static std::string CountText(int32_t count, bool newPlatoon);

    void LoadMessages(std::vector<HV::Models::ChatRoom> rooms);
    void LoadAllMessages();
    void SendChatMessage(HV::Models::ChatRoom room, const std::string& text, const HV::Models::Player* friendPlayer);
    void OnChatButtonClicked();
    void UpdateChatButtonIndicator(const std::string& text);
    void UpdateFriendsTabIndicator(const std::string& text);
    // One room's reply, as the transport hands it on.
    void ChatDataLoaded(const core::JsonNode& data, HV::Models::ChatRoom room);

    ChatController* Controller() const { return chatController_.get(); }
    int64_t Sent() const { return sent_; }

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Init(EventInfo_SimpleEvent&);
    void OnClanChanged(EventInfo_SimpleEvent&);
    bool IsNewPlatoon() const;
    // All rooms but Friend, and Clan only in a clan.
    static std::vector<HV::Models::ChatRoom> DefaultRooms();
    using Parser = std::function<core::JsonNode(const core::JsonNode& body, HV::Models::ChatRoom room)>;
    void Send(const std::string& route, std::vector<std::pair<std::string, std::string>> fields, Parser parser,
              std::vector<HV::Models::ChatRoom> rooms);

    engine::Ref<ChatController> chatController_;
    bool firstInvocation_ = true;
    bool polling_ = false;
    int64_t sent_ = 0;
};
