#pragma once

#include <array>
#include <optional>

#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/ui/fwd.h"
#include "game/chat/ChatPage.h"
#include "game/social/ChatModels.h"
#include "game/social/Player.h"

class FriendsManager;
class IChatMenu;

// The request items' shared part: the name that opens the player menu, the two answer buttons, and the
// item's removal from its page once answered.
class ChatItemRequest : public ChatItem {
public:
    engine::Ref<engine::ui::UIItem> btnOkUiItem;
    engine::Ref<engine::ui::UIItem> btnCancelUiItem;

    // Takes the item's layout out of its page's list, when page, list and layout exist.
    void RemoveLayout();

    void OnCreated() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual engine::ui::UIItem* NameItem() const = 0;
    virtual void OnOk(engine::GameObject*) = 0;
    virtual void OnCancel(engine::GameObject*) = 0;
    // Takes the item's request out of its page's list, so that a later reply may show it again.
    virtual void ForgetRequest() = 0;
    // Shows the confirmation of `key` with the other player's nickname; then, when the item still
    // exists, takes it away.
    static void Confirm(const engine::Ref<ChatItemRequest>& item, const char* key,
                        const std::string& nickName);

private:
    // The name's, the approval's and the refusal's clicks.
    std::array<engine::Connection, 3> clicks_;
};

// A player's request to join the player's clan, answered by the game server.
class ChatItemRequestToJoinClan : public ChatItemRequest {
public:
    static constexpr const char* APPROVE_ROUTE = "/player/approveClanRequest";
    static constexpr const char* REJECT_ROUTE = "/player/rejectClanRequest";

    engine::Ref<engine::ui::UIItem> applicantUiItem;

    ChatItemRequestToJoinClan* Init(const HV::Models::RequestToJoinClan& request);
    const std::optional<HV::Models::RequestToJoinClan>& Request() const { return request_; }
    void Approve() { OnOk(nullptr); }
    void Reject() { OnCancel(nullptr); }

    void Fields(engine::FieldVisitor& f) override;

protected:
    engine::ui::UIItem* NameItem() const override { return applicantUiItem.get(); }
    void OnOk(engine::GameObject*) override;
    void OnCancel(engine::GameObject*) override;
    void ForgetRequest() override;

private:
    void Answer(const char* route, const char* confirmation, const char* failure);

    std::optional<HV::Models::RequestToJoinClan> request_;
};

// Another player's friend request, answered through the friends manager.
class ChatItemRequestToAddAsFriend : public ChatItemRequest {
public:
    engine::Ref<engine::ui::UIItem> senderUiItem;
    // Given by the chat installer; the process-wide manager when not.
    FriendsManager* friendsManager = nullptr;

    ChatItemRequestToAddAsFriend* Init(const HV::Models::RequestToAddAsFriend& request);
    const std::optional<HV::Models::RequestToAddAsFriend>& Request() const { return request_; }
    bool NetworkTransferInProgress() const { return networkTransferInProgress_; }
    void Accept() { OnOk(nullptr); }
    void Decline() { OnCancel(nullptr); }

    void Inject(engine::di::Container& container) override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    engine::ui::UIItem* NameItem() const override { return senderUiItem.get(); }
    void OnOk(engine::GameObject*) override;
    void OnCancel(engine::GameObject*) override;
    void ForgetRequest() override;

private:
    void Answer(bool accept);

    std::optional<HV::Models::RequestToAddAsFriend> request_;
    bool networkTransferInProgress_ = false;
};
