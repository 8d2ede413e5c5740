/*
 * Runs the chat items that ask the player to accept or decline something: a request to join the
 * clan or a friend request. The shared base connects the name and the two buttons when the item
 * factory calls OnCreated, and each kind turns a press into its own server call. After a
 * successful answer Confirm shows a message box and removes the item, if it still exists. On
 * destruction an item takes its request out of the page's list, which the page uses to refuse
 * duplicates.
 */
#include "game/chat/ChatRequestItems.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIItem.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/social/FriendsManager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(ChatItemRequestToJoinClan, "ChatItemRequestToJoinClan");
ENGINE_REGISTER_COMPONENT(ChatItemRequestToAddAsFriend, "ChatItemRequestToAddAsFriend");

namespace {

// Erases the entries equal to the request. An item whose Init never ran holds none and leaves the
// list alone.
template <class Request>
void Forget(std::vector<Request>& requests, const std::optional<Request>& request) {
    if (request)
        requests.erase(std::remove(requests.begin(), requests.end(), *request), requests.end());
}

}  // namespace

// Runs before Init, so no request is known yet; the handlers look at it only when clicked. Each
// connection has its own slot so that OnDestroy can drop them all.
void ChatItemRequest::OnCreated() {
    ChatItem::OnCreated();
    if (engine::ui::UIItem* name = NameItem())
        clicks_[0] = name->onClick().Subscribe([this] { ShowPlayerMenu(NameItem()); });
    if (engine::ui::UIItem* ok = btnOkUiItem.get())
        clicks_[1] = ok->onClick().Subscribe([this] { OnOk(nullptr); });
    if (engine::ui::UIItem* cancel = btnCancelUiItem.get())
        clicks_[2] = cancel->onClick().Subscribe([this] { OnCancel(nullptr); });
}

void ChatItemRequest::OnDestroy() {
    // Once forgotten, the same request can be added to the page again by a later reply.
    ForgetRequest();
    for (engine::Connection& click : clicks_)
        click.Disconnect();
}

// Only takes the item out of the page's list and closes the gap; destroying the object is left to
// the caller.
void ChatItemRequest::RemoveLayout() {
    ChatPage* page = parentChatPage.get();
    engine::ui::Layout* own = layout.get();
    if (page == nullptr || own == nullptr || !page->containerSizer)
        return;
    page->containerSizer->RemoveLayout(own);
    page->containerSizer->RefreshLayout();
}

// The key serves both the log line and the localized text. The item may have gone while the server
// was answering, so the player is told in any case and only a living item is removed.
void ChatItemRequest::Confirm(const engine::Ref<ChatItemRequest>& item, const char* key,
                              const std::string& nickName) {
    engine::Debug::Log(std::string("[Chat] ") + key + ": " + nickName + ".");
    MessageBox::Show(MessageBox::Type::Info, Localizer::GetText(key, nickName));
    if (ChatItemRequest* alive = item.get()) {
        alive->RemoveLayout();
        engine::Object::Destroy(alive->gameObject());
    }
}

void ChatItemRequest::Fields(engine::FieldVisitor& f) {
    ChatItem::Fields(f);
    f("btnOkUiItem", btnOkUiItem);
    f("btnCancelUiItem", btnCancelUiItem);
}

ChatItemRequestToJoinClan* ChatItemRequestToJoinClan::Init(const HV::Models::RequestToJoinClan& request) {
    ChatItem::Init(request.Applicant());
    // Kept for Answer, which needs its id, and for ForgetRequest, which needs it to find the list
    // entry.
    request_ = request;
    return this;
}

void ChatItemRequestToJoinClan::OnOk(engine::GameObject*) {
    Answer(APPROVE_ROUTE, "ChatApprovedRequestToJoinClan", "Can't approve request to join clan. Error: ");
}

void ChatItemRequestToJoinClan::OnCancel(engine::GameObject*) {
    Answer(REJECT_ROUTE, "ChatRejectedRequestToJoinClan", "Can't reject request to join clan. Error: ");
}

void ChatItemRequestToJoinClan::Answer(const char* route, const char* confirmation, const char* failure) {
    if (!request_)
        return;
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest(route);
    request->Form().AddField("requestId", std::to_string(request_->Id()));
    // The callback holds a reference it can test, not a bare pointer, and its own copy of the
    // nickname, because the item may be destroyed before the reply comes. The two texts are
    // captured as pointers, so they must be literals or live as long.
    const engine::Ref<ChatItemRequest> self(this);
    StartCoroutine(Http::Request::Call(
        std::move(request),
        [self, confirmation, nick = request_->Applicant().NickName()](Http::Response&) {
            Confirm(self, confirmation, nick);
        },
        [failure](Http::Response& response) { engine::Debug::LogError(failure + response.error()); }));
}

void ChatItemRequestToJoinClan::ForgetRequest() {
    // Does nothing when the page is gone or is of another kind.
    if (auto* page = dynamic_cast<ClanChatPage*>(parentChatPage.get()))
        Forget(page->requests, request_);
}

void ChatItemRequestToJoinClan::Fields(engine::FieldVisitor& f) {
    ChatItemRequest::Fields(f);
    f("applicantUiItem", applicantUiItem);
}

ChatItemRequestToAddAsFriend* ChatItemRequestToAddAsFriend::Init(
    const HV::Models::RequestToAddAsFriend& request) {
    ChatItem::Init(request.Sender());
    request_ = request;
    return this;
}

void ChatItemRequestToAddAsFriend::Inject(engine::di::Container& container) {
    // The base supplies the player menu; a friends manager set beforehand is kept.
    ChatItem::Inject(container);
    if (friendsManager == nullptr)
        friendsManager = container.TryResolve<FriendsManager>();
}

void ChatItemRequestToAddAsFriend::OnOk(engine::GameObject*) {
    Answer(true);
}

void ChatItemRequestToAddAsFriend::OnCancel(engine::GameObject*) {
    Answer(false);
}

void ChatItemRequestToAddAsFriend::Answer(bool accept) {
    FriendsManager* friends = friendsManager != nullptr ? friendsManager : FriendsManager::Instance();
    // One answer at a time: a second press, on either button, is ignored until the first call
    // ends. A sender id of 0 is never sent.
    if (networkTransferInProgress_ || !request_ || request_->Sender().Id() == 0 || friends == nullptr)
        return;
    // Set before the call, so a callback that runs at once still clears it afterwards.
    networkTransferInProgress_ = true;
    const engine::Ref<ChatItemRequestToAddAsFriend> self(this);
    const char* confirmation =
        accept ? "ChatAcceptedRequestToAddAsFriend" : "ChatDeclinedRequestToAddAsFriend";
    auto done = [self, confirmation, nick = request_->Sender().NickName()] {
        if (ChatItemRequestToAddAsFriend* item = self.get())
            item->networkTransferInProgress_ = false;
        // self may be empty by now; Confirm then shows the box and skips the removal.
        Confirm(engine::Ref<ChatItemRequest>(self.get()), confirmation, nick);
    };
    // Only releases the guard, so the request stays on the page and can be answered again.
    auto failed = [self] {
        if (ChatItemRequestToAddAsFriend* item = self.get())
            item->networkTransferInProgress_ = false;
    };
    const int32_t id = request_->Sender().Id();
    accept ? friends->AcceptFriendshipRequest(id, done, failed)
           : friends->DeclineFriendshipRequest(id, done, failed);
}

void ChatItemRequestToAddAsFriend::ForgetRequest() {
    if (auto* page = dynamic_cast<FriendsChatPage*>(parentChatPage.get()))
        Forget(page->requests, request_);
}

void ChatItemRequestToAddAsFriend::Fields(engine::FieldVisitor& f) {
    ChatItemRequest::Fields(f);
    f("senderUiItem", senderUiItem);
}
