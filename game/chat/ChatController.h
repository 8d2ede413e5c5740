#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/fwd.h"
#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/fwd.h"
#include "game/chat/ChatPage.h"
#include "game/chat/IChatWindow.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tools/Hook.h"
#include "game/social/ChatModels.h"

class ChatManager;
class MyNewPlatoonsHandler;
class ChatItemPlatoonCreated;
class FriendsTab;
class Tab;
class TabControl;
struct TabKey;
namespace HV::HelpCall {
class HelpCallChatAgent;
}
namespace HV::Platoons {
class PlatoonsController;
}

// The hangar's chat window: one page and one tab per room, the input line, and the merge of every reply
// into the pages by the last message id each page shows.
class ChatController : public engine::Script, public engine::di::Injectable, public IChatWindow {
public:
    static constexpr const char* UNKNOWN_AREA_NAME = "UNKNOWN";
    static constexpr int32_t MAX_MESSAGE_LENGTH = 150;
    static constexpr int32_t MAX_MESSAGE_LENGTH_NAVAL = 74;

    // The hangar's Back, which lies above the chat.
    static inline core::Hook<void()> hangarBack{"ChatController::hangarBack"};

    engine::Ref<engine::Template> chatMessagePrefab;
    engine::Ref<engine::Template> requestToJoinClanPrefab;
    engine::Ref<engine::Template> joinClanMessagePrefab;
    engine::Ref<engine::Template> chatMessageFriendsPagePrefab;
    engine::Ref<engine::Template> requestToAddAsFriendPrefab;
    engine::Ref<engine::Template> platoonCreatedPrefab;
    engine::Ref<engine::Template> platoonCreatedFriendsPagePrefab;
    engine::Ref<engine::Template> chatItemMessageButton;
    engine::Ref<engine::Template> tabsPrefab;
    engine::Ref<engine::Template> countryTabPrefab;
    engine::Ref<engine::Template> clanTabPrefab;
    engine::Ref<FriendsTab> friendsTab;
    engine::Ref<engine::ui::ScrollArea> scrollArea;
    engine::Ref<engine::ui::TextInput> messageInput;
    engine::Ref<engine::ui::Button> btnSend;
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<TabControl> tabControl;
    engine::Ref<engine::GameObject> controls;
    engine::Vector2 margin;
    int32_t maxMessageMeshXBound = 0;
    int32_t maxMessageMeshYBound = 0;
    int32_t messagesToShow = 100;
    int32_t spacingBetweenMessages = 20;
    std::string nickNameDelimiter = ", ";

    // The reply of one room (Country also for none); a reply of another shape is dropped with a warning.
    void ChatDataReceived(const core::JsonNode& data, HV::Models::ChatRoom room);
    void InitClanChatRoom(const HV::Models::Chat* chat);
    void InitFriendsRoom();
    void RemoveChatRoom(HV::Models::ChatRoom room);
    void OpenChatWithFriend(const HV::Models::Player& friendPlayer);
    void SwitchToFriendsTab();
    void ChangeRoom(HV::Models::ChatRoom room);
    void InsertNickName(const std::string& nickName) override;
    void SendChatMessage();
    void OnBtnBackClicked();
    void UpdatePage();
    void OnMessageChanged();
    // The list of open platoons changed: the country page announces those it does not show yet.
    void PlatoonsDataChanged();

    ChatPage* PageOf(HV::Models::ChatRoom room) const;
    ChatPage* CurrentChatPage() const { return currentChatPage_.get(); }
    int32_t ClanRequests() const { return clanRequests_; }
    int32_t FriendsRequests() const { return friendsRequests_; }
    int32_t MaxInputLength() const { return maxInputLength_; }
    bool SendEnabled() const { return sendEnabled_; }
    engine::ui::ScrollArea* ScrollArea() const { return scrollArea.get(); }
    engine::ui::Layout* ChatScrollAreaUILayout() const override;
    engine::ui::ScrollArea* ChatScrollArea() const override { return scrollArea.get(); }
    bool IsClanPageShown() const override;
    float SpacingBetweenMessages() const override { return static_cast<float>(spacingBetweenMessages); }
    // The window's text, one line a message, newest last: what the headless player reads.
    // Shown again, its tabs or the page's items not yet in their places.
    bool IsLayingOut() const { return tabsStale_ || (currentChatPage_ && currentChatPage_->IsLayoutStale()); }
    std::string Transcript(HV::Models::ChatRoom room, int32_t lastMessages) const;

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    ChatManager* Transport();
    ChatPage* MakePage(HV::Models::ChatRoom room);
    void EnsureCommonRooms(const HV::Models::Chat& chat);
    void SwitchToFirstPage();
    void AddTab(HV::Models::ChatRoom room, const engine::Template* prefab, int32_t index);
    void ShowBannedForMessage(int64_t seconds);
    void OnTabChanged(TabKey key);
    // The friends page's list takes the strip's room too, the input row being hidden there.
    void ApplyFriendsPageLayout(HV::Models::ChatRoom room);
    HV::HelpCall::HelpCallChatAgent* HelpCallAgent() const {
        return helpCallAgent_ ? *helpCallAgent_ : nullptr;
    }
    // The reply's messages of one room with the platoons and help calls they interleave; whether anything
    // was added.
    bool AddRoomMessages(HV::Models::ChatRoom kind, ChatPage& page, const HV::Models::Room& model);
    bool AddFriendsEntry(ChatPage& page, const HV::Models::Message& message);

    engine::di::Container* container_ = nullptr;
    engine::Ref<HV::Platoons::PlatoonsController> platoonsController_;
    std::shared_ptr<HV::HelpCall::HelpCallChatAgent*> helpCallAgent_;
    engine::Ref<ChatManager> chatManager_;
    MyNewPlatoonsHandler* myNewPlatoonsHandler_ = nullptr;
    std::map<HV::Models::ChatRoom, engine::Ref<ChatPage>> chatRooms_;
    engine::Ref<ChatPage> currentChatPage_;
    // How far the scroll area reaches up over the tab strip on the friends page, which has no input row.
    float friendsChatDeltaY_ = 0;
    int32_t clanRequests_ = 0;
    int32_t friendsRequests_ = 0;
    int32_t maxInputLength_ = MAX_MESSAGE_LENGTH;
    bool userTyped_ = false;
    bool nickClicked_ = false;
    bool sendEnabled_ = false;
    bool tabsStale_ = false;
    engine::Connection inputChanged_;
    engine::Connection sendClicked_;
    engine::Connection backClicked_;
    engine::Connection tabChanged_;
};
