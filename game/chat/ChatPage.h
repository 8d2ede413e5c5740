#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Connection.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/chat/Platoon.h"
#include "game/core/bus/fwd.h"
#include "game/social/ChatModels.h"

#include "engine/di/Container.h"
class Avatar;
class ChatController;
class IChatMenu;
class ChatItem;
class ChatItemMessage;
class ChatItemPlatoonCreated;
class ActivatedUpDownButton;

// One room's scrolling list inside the chat window; the newest item is first.
class ChatPage : public engine::Script, public engine::di::Injectable {
public:
    // Makes the pages of one kind, built through the container so their collaborators are filled in.
    class Factory {
    public:
        using Make = std::function<ChatPage*(engine::GameObject&)>;
        Factory(engine::di::Container& container, Make make) : container_(container), make_(std::move(make)) {}
        // A new object "Content_" + the room's name under the scroll area, laid out as the window says.
        ChatPage* Create(HV::Models::ChatRoom room, engine::ui::ScrollArea* scrollArea) const;

    private:
        engine::di::Container& container_;
        Make make_;
    };

    engine::Ref<engine::ui::ScrollArea> scrollArea;
    bool scrollToMessage = false;
    int32_t lastId = 0;
    HV::Models::ChatRoom room = HV::Models::ChatRoom::Country;
    engine::Ref<engine::ui::LayoutContainer> containerSizer;
    float containerPositionY = 0;
    float oldContentLength = 0;
    engine::Ref<ChatController> chatController;

    virtual ChatItemMessage* AddChatMessage(const HV::Models::Message& message);
    virtual void Clear();
    // Announces the platoon once, when its map is a known map with a name in this language and it has a
    // creator; null when nothing was added.
    ChatItemPlatoonCreated* AddPlatoonCreatedMessage(const HV::Platoons::Models::Platoon* platoon,
                                                     const engine::Template* prefab);
    const std::vector<HV::Platoons::Models::Platoon>& AddedPlatoons() const { return addedPlatoons; }
    void RestorePosition();
    void Reposition() { scrollToMessage = true; }
    // Only while shown: the length before an item is added, so the view can stay on the same messages.
    void SaveOldContentLength();
    bool IsShown() const;
    int32_t ItemCount() const;
    // The interface draws no clipping: items beyond the scroll area's visible length hide their looks,
    // keeping their place in the list.
    void ShowVisibleItems();
    // Shown again, its items not yet in their places.
    bool IsLayoutStale() const { return layoutStale_; }

    void OnEnable() override;
    void Update() override;
    void Inject(engine::di::Container& container) override;

protected:
    // An item from the template, first in the list; null without a template or a factory.
    ChatItem* NewItem(const engine::Template* prefab);
    engine::di::Container* container_ = nullptr;
    std::vector<HV::Platoons::Models::Platoon> addedPlatoons;
    bool layoutStale_ = false;
};

// The clan's page: its messages and the requests to join, each shown once, or the invitation to join one.
class ClanChatPage : public ChatPage {
public:
    std::vector<HV::Models::RequestToJoinClan> requests;

    void AddRequestToJoinClan(const HV::Models::RequestToJoinClan& request);
    void AddJoinClanMessage();
};

// The friends' page: each friend's newest message, the friend requests; rebuilt with every reply.
class FriendsChatPage : public ChatPage {
public:
    std::vector<HV::Models::RequestToAddAsFriend> requests;

    ChatItemMessage* AddChatMessage(const HV::Models::Message& message) override;
    void Clear() override;
    void AddRequestToAddAsFriend(const HV::Models::RequestToAddAsFriend& request);
};

// The private conversation with one friend.
class FriendChatPage : public ChatPage {
public:
    FriendChatPage* Init(const HV::Models::Player& friendPlayer) {
        friend_ = friendPlayer;
        return this;
    }
    const HV::Models::Player& Friend() const { return friend_; }

private:
    HV::Models::Player friend_;
};

// One entry of a chat page.
class ChatItem : public engine::Script, public engine::di::Injectable {
public:
    // Copies an item template onto a page, first in its list, dropping the oldest past the page's limit.
    class Factory {
    public:
        explicit Factory(engine::di::Container& container) : container_(container) {}
        ChatItem* Create(ChatPage* page, const engine::Template* prefab) const;

    private:
        engine::di::Container& container_;
    };

    static constexpr int32_t DEFAULT_MAX_NICK_WIDTH = 313;

    engine::Ref<engine::ui::Label> nameLabel;
    engine::Ref<engine::ui::Label> lblUserLevel;
    engine::Ref<Avatar> avatar;
    int32_t maxNickMeshXBound = DEFAULT_MAX_NICK_WIDTH;
    engine::Ref<engine::ui::Layout> layout;
    engine::Ref<ChatPage> parentChatPage;
    // The player menu, given by the chat installer.
    IChatMenu* chatMenu = nullptr;

    const HV::Models::Player& PlayerOf() const { return player_; }
    void Init(const HV::Models::Player& player);
    // The item's own set-up when it is made; each kind runs the base first.
    virtual void OnCreated();

    void Inject(engine::di::Container& container) override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Opens the player menu for the item's player at `clicked`.
    void ShowPlayerMenu(engine::ui::UIItem* clicked);
    // Opens the private conversation with the item's player in the page's window.
    void OpenChatWithPlayer();

    HV::Models::Player player_;
};

// A chat message: the sender's name, level and avatar, and the text, coloured for own and moderators' lines.
class ChatItemMessage : public ChatItem {
public:
    struct Decoration {
        engine::Color NickColor = engine::Color(255 / 255.0f, 212 / 255.0f, 163 / 255.0f, 1);
        engine::Color MessageColor = engine::Color(255 / 255.0f, 212 / 255.0f, 163 / 255.0f, 1);
        void Fields(engine::FieldVisitor& f);
    };

    Decoration ownMessage;
    Decoration moderatorMessage;
    engine::Ref<ActivatedUpDownButton> objectsActivatedForMe;
    engine::Ref<ActivatedUpDownButton> objectsActivatedForOther;
    engine::Ref<ActivatedUpDownButton> objectsActivatedForModerator;
    engine::Ref<engine::ui::UIItem> senderUiItem;
    engine::Ref<engine::ui::Label> messageLabel;

    ChatItemMessage* Init(const HV::Models::Message& message);
    ChatItemMessage* SetColorsLabels(const HV::Models::Message& message, bool own, bool mentioned);
    ChatItemMessage* ObjectsActivated(bool own, const HV::Models::Message& message);
    const HV::Models::Message& MessageOf() const { return message_; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void OnSenderClicked();
    HV::Models::Message message_;
    engine::Connection senderClick_;
};

// A message with a button of its own (help calls); its text is rebuilt when the language changes.
class ChatItemMessageButton : public ChatItemMessage {
public:
    engine::Ref<engine::ui::UIItem> buttonUIItem;
    engine::Event<engine::ui::UIItem*> OnButtonPressAction;
    std::function<std::string()> LanguageChanged;

    ChatItemMessageButton* Init(const HV::Models::Message& message, std::function<void(engine::ui::UIItem*)> action,
                                std::function<std::string()> textBuilder);
    ChatItemMessageButton* SetMessageLabelColor(engine::Color color);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnLanguageChange(EventInfo_SimpleEvent&);
    engine::Connection buttonClick_;
};

// A friend's newest message on the friends page; a click opens the conversation with him.
class ChatItemMessageFriendsPage : public ChatItemMessage {
public:
    engine::Ref<engine::ui::UIItem> friendLastMessageUiItem;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Connection friendClick_;
};

// The invitation to join a clan; its button opens the clans' web pages.
class ChatItemJoinClanMessage : public ChatItem {
public:
    engine::Ref<engine::ui::UIItem> btnClansUiItem;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Connection click_;
};
