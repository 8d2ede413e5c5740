/*
 * Builds the chat window's pages, fills them with items and keeps the scroll view steady while
 * they change. A page goes through its factory, which attaches a vertical layout and injects the
 * window; an item goes from an Add method through NewItem to the item factory, which trims the
 * list, copies a template and inserts it at index 0. The Add method then calls Init with the data,
 * mostly followed by RestorePosition, which relies on the length the factory saved before the
 * insertion. Each frame Update refreshes a stale layout and then hides the items outside the view.
 * Clicks on items lead to the player menu, a private conversation, a handler given from outside or
 * the clans' web page.
 */
#include "game/chat/ChatPage.h"

#include "game/chat/ChatItemPlatoonCreated.h"
#include "game/chat/ChatRequestItems.h"
#include "game/chat/IChatMenu.h"

#include <algorithm>
#include <optional>

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/InlineText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIItem.h"
#include "game/chat/ChatController.h"
#include "game/chat/ClansManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "game/data/MapInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/social/Avatar.h"
#include "game/ui/Localizer.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(ChatPage, "ChatPage");
ENGINE_REGISTER_COMPONENT(ClanChatPage, "ClanChatPage");
ENGINE_REGISTER_COMPONENT(FriendsChatPage, "FriendsChatPage");
ENGINE_REGISTER_COMPONENT(FriendChatPage, "FriendChatPage");
ENGINE_REGISTER_COMPONENT(ChatItem, "ChatItem");
ENGINE_REGISTER_COMPONENT(ChatItemMessage, "ChatItemMessage");
ENGINE_REGISTER_COMPONENT(ChatItemMessageButton, "ChatItemMessageButton");
ENGINE_REGISTER_COMPONENT(ChatItemMessageFriendsPage, "ChatItemMessageFriendsPage");
ENGINE_REGISTER_COMPONENT(ChatItemJoinClanMessage, "ChatItemJoinClanMessage");

namespace {
// Upper bound of the level written on an item, applied in ChatItem::Init.
constexpr int32_t MAX_SHOWN_LEVEL = 50;
}  // namespace

// The layout is attached before injection, and the window's spacing and margins are read after it,
// because Inject is what fills chatController. Without a window the layout keeps its own defaults.
ChatPage* ChatPage::Factory::Create(HV::Models::ChatRoom room, engine::ui::ScrollArea* parent) const {
    auto* object = engine::GameObject::Create("Content_" + std::string(engine::EnumName(room)),
                                              parent ? parent->transform() : nullptr);
    object->transform()->SetLocalPosition(engine::Vector3());
    ChatPage* page = make_(*object);
    if (!page)
        return nullptr;
    auto* sizer = object->AddComponent<engine::ui::LayoutContainer>();
    sizer->direction = engine::ui::LayoutContainer::Direction::Vertical;
    page->containerSizer = engine::Ref<engine::ui::LayoutContainer>(sizer);
    container_.Inject(*page);
    if (ChatController* window = page->chatController.get()) {
        sizer->spacing = static_cast<float>(window->spacingBetweenMessages);
        sizer->SetBounds(window->margin, window->margin);
    }
    page->scrollArea = engine::Ref<engine::ui::ScrollArea>(parent);
    page->room = room;
    return page;
}

// The container is kept as a bare pointer for NewItem to use later, so it must outlive the page.
// The controller may be absent: items are then asked for with a null template, which the item
// factory refuses with a log line.
void ChatPage::Inject(engine::di::Container& container) {
    container_ = &container;
    chatController = engine::Ref<ChatController>(container.TryResolve<ChatController>());
}

bool ChatPage::IsShown() const {
    return gameObject()->activeInHierarchy();
}

int32_t ChatPage::ItemCount() const {
    return containerSizer ? static_cast<int32_t>(containerSizer->items().size()) : 0;
}

// The item factory is looked up on every call, so a page that was never injected logs an error and
// adds nothing. The result is typed as the base item; callers cast it to the kind they need.
ChatItem* ChatPage::NewItem(const engine::Template* prefab) {
    const ChatItem::Factory* factory = container_ ? container_->TryResolve<ChatItem::Factory>() : nullptr;
    if (!factory) {
        engine::Debug::LogError("Chat item factory is not bound");
        return nullptr;
    }
    return factory->Create(this, prefab);
}

ChatItemMessage* ChatPage::AddChatMessage(const HV::Models::Message& message) {
    auto* item = dynamic_cast<ChatItemMessage*>(
        NewItem(chatController ? chatController->chatMessagePrefab.get() : nullptr));
    if (!item)
        return nullptr;
    item->Init(message);
    // The item factory has already saved the old content length and inserted the item, so the
    // length read here includes it.
    RestorePosition();
    return item;
}

ChatItemPlatoonCreated* ChatPage::AddPlatoonCreatedMessage(const HV::Platoons::Models::Platoon* platoon,
                                                           const engine::Template* prefab) {
    // Every check comes before the item is made, so a refused platoon leaves nothing on the page.
    if (!platoon || std::find(addedPlatoons.begin(), addedPlatoons.end(), *platoon) != addedPlatoons.end())
        return nullptr;
    const std::optional<MapId> map = engine::EnumParse<MapId>(platoon->MapName);
    // Parsing the name is not enough: the id must also be in the map dictionary and the name must
    // have a text, otherwise the announcement would carry an empty map name.
    if (!map || GameData::allMapsDic->find(*map) == GameData::allMapsDic->end() ||
        Localizer::GetText(platoon->MapName).empty())
        return nullptr;
    auto* item = dynamic_cast<ChatItemPlatoonCreated*>(NewItem(prefab));
    if (!item)
        return nullptr;
    item->Init(*platoon);
    // Remembered only once the item exists, so a platoon whose item could not be made may be tried
    // again later.
    addedPlatoons.push_back(*platoon);
    RestorePosition();
    return item;
}

// A hidden page keeps its earlier value. That does no harm, since RestorePosition also does
// nothing while the page is hidden.
void ChatPage::SaveOldContentLength() {
    if (IsShown() && scrollArea)
        oldContentLength = scrollArea->ContentLength();
}

// At value 0 the view is at the newest item and stays there, so new messages come into sight. It
// also stays put when all the content fits, as there is nothing to scroll.
void ChatPage::RestorePosition() {
    engine::ui::ScrollArea* area = scrollArea.get();
    if (!area || !IsShown() || area->Value() == 0 || area->ContentLength() <= area->VisibleAreaLength())
        return;
    const float length = area->ContentLength();
    // Moves the view down by the share of the content that was added. With an old length of 1000,
    // a new one of 1100 and a value of 0.5, the result is 0.5 + 100/1100 + 0.001, about 0.592.
    area->SetValue(area->Value() + (length - oldContentLength) / length + 0.001F);
}

void ChatPage::Clear() {
    if (!containerSizer)
        return;
    // A copy, because RemoveLayout changes the list that would otherwise be walked.
    const std::vector<engine::ui::LayoutContainer::Item> items = containerSizer->items();
    for (const auto& item : items) {
        engine::ui::Layout* layout = item.layout.get();
        if (!layout)
            continue;
        containerSizer->RemoveLayout(layout);
        containerSizer->RefreshLayout();
        engine::Object::DestroyImmediate(layout->gameObject());
    }
}

// The scroll value is turned into a distance from the top of the list: with 1000 of content, 400
// visible and a value of 0.5, hidden is 600 and top is 300. Items lying wholly between 300 and 700
// are shown, with half a unit of tolerance at both ends for rounding.
void ChatPage::ShowVisibleItems() {
    engine::ui::ScrollArea* area = scrollArea.get();
    if (!containerSizer || !area || area->VisibleAreaLength() <= 0)
        return;
    const float hidden = std::max(0.0F, containerSizer->Size().y - area->VisibleAreaLength());
    const float top = area->Value() * hidden;
    for (const auto& item : containerSizer->items()) {
        engine::ui::Layout* layout = item.layout.get();
        if (!layout)
            continue;
        // Local y falls as the list goes down, so the sign is turned to compare with top, which
        // grows downwards.
        const float itemTop = -(layout->transform()->localPosition().y + layout->boundsMax().y);
        const bool visible = itemTop >= top - 0.5F && itemTop + layout->Size().y <= top + area->VisibleAreaLength() + 0.5F;
        // The children are switched, not the item's own object, so its layout stays active and the
        // positions computed here do not shift.
        engine::Transform* own = layout->transform();
        for (int i = 0; i < own->childCount(); ++i)
            own->GetChild(i)->gameObject()->SetActive(visible);
    }
}

// Items added while the page was hidden took no place; they take it now.
void ChatPage::OnEnable() {
    // Only marks the layout; the refresh is left to the next Update.
    layoutStale_ = true;
}

void ChatPage::Update() {
    // Must come before ShowVisibleItems, which reads the positions this refresh sets.
    if (layoutStale_ && containerSizer)
        containerSizer->RefreshLayout();
    layoutStale_ = false;
    if (IsShown())
        ShowVisibleItems();
    if (!scrollToMessage || !scrollArea || scrollArea->Value() != 0)
        return;
    scrollToMessage = false;
    scrollArea->SetValue(0);
}

void ClanChatPage::AddRequestToJoinClan(const HV::Models::RequestToJoinClan& request) {
    if (std::find(requests.begin(), requests.end(), request) != requests.end())
        return;
    ChatItem* item = NewItem(chatController ? chatController->requestToJoinClanPrefab.get() : nullptr);
    if (!item)
        return;
    // Init is not virtual, so the cast decides which one runs. Only the request's own Init stores
    // the request, without which the item's buttons do nothing; a template with a plain item still
    // shows the applicant.
    if (auto* asked = dynamic_cast<ChatItemRequestToJoinClan*>(item))
        asked->Init(request);
    else
        item->Init(request.Applicant());
    // Recorded after the item is made, so a failed creation does not block the request from being
    // added with a later reply.
    requests.push_back(request);
    RestorePosition();
}

void ClanChatPage::AddJoinClanMessage() {
    NewItem(chatController ? chatController->joinClanMessagePrefab.get() : nullptr);
    RestorePosition();
}

// Differs from the base in its template and in the scroll position: containerPositionY is applied
// last and replaces whatever RestorePosition has set.
ChatItemMessage* FriendsChatPage::AddChatMessage(const HV::Models::Message& message) {
    auto* item = dynamic_cast<ChatItemMessage*>(
        NewItem(chatController ? chatController->chatMessageFriendsPagePrefab.get() : nullptr));
    if (!item)
        return nullptr;
    item->Init(message);
    RestorePosition();
    if (scrollArea)
        scrollArea->SetValue(containerPositionY);
    return item;
}

// The page is rebuilt from every reply: what it announced is gone with its items and is announced again.
void FriendsChatPage::Clear() {
    // The base removes the items; the two lists must be emptied as well, or the duplicate checks
    // would refuse the same requests and platoons when the page is filled again.
    ChatPage::Clear();
    requests.clear();
    addedPlatoons.clear();
}

void FriendsChatPage::AddRequestToAddAsFriend(const HV::Models::RequestToAddAsFriend& request) {
    if (std::find(requests.begin(), requests.end(), request) != requests.end()) {
        engine::Debug::LogError("Requests already contain " + request.Sender().ToString());
        return;
    }
    ChatItem* item = NewItem(chatController ? chatController->requestToAddAsFriendPrefab.get() : nullptr);
    if (!item)
        return;
    if (auto* asked = dynamic_cast<ChatItemRequestToAddAsFriend*>(item))
        asked->Init(request);
    else
        item->Init(request.Sender());
    requests.push_back(request);
}

// The order matters: trim, save the length, copy, inject, set the page, run OnCreated, insert.
// OnCreated finds the layout that the insertion needs, and injection comes before it so the item's
// collaborators are in place.
ChatItem* ChatItem::Factory::Create(ChatPage* page, const engine::Template* prefab) const {
    if (!prefab) {
        engine::Debug::LogError("Chat item prefab is null!");
        return nullptr;
    }
    if (!page || !page->containerSizer)
        return nullptr;
    engine::ui::LayoutContainer* sizer = page->containerSizer.get();
    const int32_t limit = page->chatController ? page->chatController->messagesToShow : 100;
    // Makes room before adding: with a limit of 100 and 100 items, the last one goes, leaving 99,
    // and the new one brings the list back to 100. The test for an empty list ends the loop when
    // the limit is zero or negative.
    while (static_cast<int32_t>(sizer->items().size()) >= limit && !sizer->items().empty()) {
        engine::ui::Layout* oldest = sizer->items().back().layout.get();
        sizer->RemoveLayout(oldest);
        sizer->RefreshLayout();
        if (oldest)
            engine::Object::DestroyImmediate(oldest->gameObject());
    }
    // Taken after the trimming, so the difference seen by RestorePosition is the new item's alone.
    page->SaveOldContentLength();
    engine::GameObject* copy = engine::Instantiate(prefab, page->transform());
    if (!copy)
        return nullptr;
    auto* item = copy->GetComponent<ChatItem>();
    if (!item) {
        engine::Debug::LogError("Chat item prefab " + prefab->name() + " carries no chat item");
        // The copy is already a child of the page and would stay there as a stray object.
        engine::Object::DestroyImmediate(copy);
        return nullptr;
    }
    container_.InjectGameObject(copy);
    item->parentChatPage = engine::Ref<ChatPage>(page);
    item->OnCreated();
    // An item without a layout is still returned, but it is not in the list and does not count
    // towards the limit.
    if (engine::ui::Layout* own = item->layout.get())
        sizer->InsertLayout(0, own, true);
    sizer->RefreshLayout();
    // Read after the refresh so that x and y stay as the layout left them; only the depth is
    // replaced by the page's.
    engine::Vector3 position = copy->transform()->localPosition();
    position.z = page->transform()->localPosition().z;
    copy->transform()->SetLocalPosition(position);
    return item;
}

void ChatItem::Inject(engine::di::Container& container) {
    // A menu set beforehand is kept.
    if (!chatMenu)
        chatMenu = container.TryResolve<IChatMenu>();
}

void ChatItem::ShowPlayerMenu(engine::ui::UIItem* clicked) {
    if (chatMenu && clicked)
        chatMenu->ShowContextMenu(clicked, layout.get(), player_);
}

void ChatItem::OpenChatWithPlayer() {
    if (ChatPage* page = parentChatPage.get())
        if (ChatController* window = page->chatController.get())
            window->OpenChatWithFriend(player_);
}

// Looks for a layout on the item's own object only when the template names none.
void ChatItem::OnCreated() {
    if (!layout)
        layout = engine::Ref<engine::ui::Layout>(GetComponent<engine::ui::Layout>());
}

// Fills only the parts the template has. An empty nickname leaves the label as it was. Derived
// kinds hide this method with their own Init and call it from there.
void ChatItem::Init(const HV::Models::Player& player) {
    player_ = player;
    if (engine::ui::Label* label = nameLabel.get(); label && !player.NickName().empty()) {
        // Colour codes go first, so the width is measured on the text really shown and a cut
        // cannot split a code.
        std::string nick = engine::ui::WithoutColorCodes(player.NickName());
        while (!nick.empty() && label->MeshDimensionsForString(nick).x > static_cast<float>(maxNickMeshXBound)) {
            // One character at a time, never half of one.
            std::size_t cut = nick.size() - 1;
            // In UTF-8 a continuation byte has the top bits 10, so the cut steps back to the
            // character's first byte. For a nick ending in the bytes C3 A9, A9 is a continuation
            // and C3 is not, so both are dropped together.
            while (cut > 0 && (static_cast<unsigned char>(nick[cut]) & 0xC0) == 0x80)
                --cut;
            nick.resize(cut);
        }
        label->SetText(nick);
    }
    if (Avatar* picture = avatar.get()) {
        picture->Init(player);
        picture->DownloadAvatar();
    }
    if (engine::ui::Label* level = lblUserLevel.get())
        level->SetText(std::to_string(
            std::clamp(ProfileInfo::LevelForExperience(std::max(player.Score(), 0)), 1, MAX_SHOWN_LEVEL)));
}

void ChatItem::Fields(engine::FieldVisitor& f) {
    f("nameLabel", nameLabel);
    f("lblUserLevel", lblUserLevel);
    f("avatar", avatar);
    f("maxNickMeshXBound", maxNickMeshXBound);
    f("layout", layout);
}

void ChatItemMessage::Decoration::Fields(engine::FieldVisitor& f) {
    f("NickColor", NickColor);
    f("MessageColor", MessageColor);
}

ChatItemMessage* ChatItemMessage::Init(const HV::Models::Message& message) {
    message_ = message;
    ChatItem::Init(message.Sender());
    // Shown as the text it is: a peer's colour codes are not the label's to interpret.
    if (engine::ui::Label* label = messageLabel.get(); label && !message.Content().empty())
        label->SetText(engine::ui::WithoutColorCodes(message.Content()));
    const bool own = message.Sender().Id() == ProfileInfo::profileId;
    const std::string& name = ProfileInfo::PlayerName();
    // A plain, case-sensitive search: the name "Ann" is also found in "Annex". The test for an
    // empty name is needed because an empty string is found in every text.
    const bool mentioned = !name.empty() && message.Content().find(name) != std::string::npos;
    SetColorsLabels(message, own, mentioned);
    ObjectsActivated(own, message);
    return this;
}

// The moderator's colours win over the player's own, so a moderator sees his own lines in them.
// Other people's ordinary lines keep the template's colours.
ChatItemMessage* ChatItemMessage::SetColorsLabels(const HV::Models::Message& message, bool own, bool mentioned) {
    const bool highlighted = own || mentioned;
    if (engine::ui::Label* label = nameLabel.get(); label && !message.Sender().NickName().empty()) {
        if (message.IsModerator())
            label->SetColor(moderatorMessage.NickColor);
        else if (highlighted)
            label->SetColor(ownMessage.NickColor);
    }
    if (engine::ui::Label* label = messageLabel.get(); label && !message.Content().empty()) {
        if (message.IsModerator())
            label->SetColor(moderatorMessage.MessageColor);
        else if (highlighted)
            label->SetColor(ownMessage.MessageColor);
    }
    return this;
}

ChatItemMessage* ChatItemMessage::ObjectsActivated(bool own, const HV::Models::Message& message) {
    // All are switched off before one is switched on, so exactly the chosen look remains, even
    // when two fields refer to the same button.
    for (const auto& look : {objectsActivatedForMe, objectsActivatedForOther, objectsActivatedForModerator})
        if (ActivatedUpDownButton* button = look.get())
            button->SetActivated(false);
    // Here own comes before moderator, the reverse of the colours: a moderator's own line gets the
    // look for own messages.
    const auto& chosen = own                   ? objectsActivatedForMe
                         : message.IsModerator() ? objectsActivatedForModerator
                                                 : objectsActivatedForOther;
    if (ActivatedUpDownButton* button = chosen.get())
        button->SetActivated(true);
    return this;
}

void ChatItemMessage::Awake() {
    // The handler captures this, so OnDestroy has to disconnect it. It calls the virtual
    // OnSenderClicked, letting a derived kind change what the click does.
    if (engine::ui::UIItem* sender = senderUiItem.get())
        senderClick_ = sender->onClick().Subscribe([this] { OnSenderClicked(); });
}

void ChatItemMessage::OnDestroy() {
    senderClick_.Disconnect();
}

void ChatItemMessage::OnSenderClicked() {
    ShowPlayerMenu(senderUiItem.get());
}

void ChatItemMessage::Fields(engine::FieldVisitor& f) {
    ChatItem::Fields(f);
    f("ownMessage", ownMessage);
    f("moderatorMessage", moderatorMessage);
    f("objectsActivatedForMe", objectsActivatedForMe);
    f("objectsActivatedForOther", objectsActivatedForOther);
    f("objectsActivatedForModerator", objectsActivatedForModerator);
    f("senderUiItem", senderUiItem);
    f("messageLabel", messageLabel);
}

// The text builder is only stored, not run: the message's own content is shown until the language
// changes.
ChatItemMessageButton* ChatItemMessageButton::Init(const HV::Models::Message& message,
                                                   std::function<void(engine::ui::UIItem*)> action,
                                                   std::function<std::string()> textBuilder) {
    ChatItemMessage::Init(message);
    if (action)
        OnButtonPressAction.Subscribe(std::move(action));
    LanguageChanged = std::move(textBuilder);
    return this;
}

// Call it after Init, which sets the colours of own, mentioning and moderators' lines and would
// replace this one.
ChatItemMessageButton* ChatItemMessageButton::SetMessageLabelColor(engine::Color color) {
    if (engine::ui::Label* label = messageLabel.get())
        label->SetColor(color);
    return this;
}

void ChatItemMessageButton::Awake() {
    ChatItemMessage::Awake();
    // The event is invoked at the time of the click, so an action given later through Init is
    // still reached.
    if (engine::ui::UIItem* button = buttonUIItem.get())
        buttonClick_ = button->onClick().Subscribe([this] { OnButtonPressAction.Invoke(buttonUIItem.get()); });
    // Registered with a bare this; OnDestroy must unsubscribe the same event and method.
    Dispatcher::Subscribe<EventId::OnLanguageChange, &ChatItemMessageButton::OnLanguageChange>(this);
}

void ChatItemMessageButton::OnLanguageChange(EventInfo_SimpleEvent&) {
    // Without a builder the current text stays.
    if (engine::ui::Label* label = messageLabel.get(); label && LanguageChanged)
        label->SetText(LanguageChanged());
}

void ChatItemMessageButton::OnDestroy() {
    // The item leaves the list by itself, so the others close up whoever destroys it. When the
    // page drops it, through Clear or the limit, the layout has been removed before and this
    // repeats the removal.
    if (ChatPage* page = parentChatPage.get(); page && page->containerSizer && layout) {
        page->containerSizer->RemoveLayout(layout.get());
        page->containerSizer->RefreshLayout();
    }
    buttonClick_.Disconnect();
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &ChatItemMessageButton::OnLanguageChange>(this);
    ChatItemMessage::OnDestroy();
}

void ChatItemMessageButton::Fields(engine::FieldVisitor& f) {
    ChatItemMessage::Fields(f);
    f("buttonUIItem", buttonUIItem);
}

void ChatItemMessageFriendsPage::Awake() {
    ChatItemMessage::Awake();
    // Comes on top of the base's click: the sender's part opens the player menu, the entry opens
    // the conversation.
    if (engine::ui::UIItem* entry = friendLastMessageUiItem.get())
        friendClick_ = entry->onClick().Subscribe([this] { OpenChatWithPlayer(); });
}

void ChatItemMessageFriendsPage::OnDestroy() {
    friendClick_.Disconnect();
    ChatItemMessage::OnDestroy();
}

void ChatItemMessageFriendsPage::Fields(engine::FieldVisitor& f) {
    ChatItemMessage::Fields(f);
    f("friendLastMessageUiItem", friendLastMessageUiItem);
}

void ChatItemJoinClanMessage::Awake() {
    // Captures nothing and asks for the manager at each click, so the button does nothing while
    // there is none.
    if (engine::ui::UIItem* button = btnClansUiItem.get())
        click_ = button->onClick().Subscribe([] {
            if (ClansManager* clans = ClansManager::Instance())
                clans->OpenClansWebPage();
        });
}

void ChatItemJoinClanMessage::OnDestroy() {
    click_.Disconnect();
}

void ChatItemJoinClanMessage::Fields(engine::FieldVisitor& f) {
    ChatItem::Fields(f);
    f("btnClansUiItem", btnClansUiItem);
}
