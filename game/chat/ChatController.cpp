/*
 * Turns chat replies into entries on the window's pages and sends what the player types. A reply
 * passes through ChatDataReceived, which builds a model, makes sure the page exists, and hands
 * each room to AddRoomMessages, where platoon announcements and help calls are woven in by time.
 * Pages are made on demand, kept by room in chatRooms_ and shown one at a time through ChangeRoom.
 * Injection has to come before the first page, since the page factories are found in the
 * container. Sending goes by the room of the current page.
 */
#include "game/chat/ChatController.h"

#include "game/chat/ChatTabs.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

#include "engine/base/Debug.h"
#include "engine/loop/Keyboard.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"
#include "game/chat/ChatItemPlatoonCreated.h"
#include "game/chat/ChatManager.h"
#include "game/chat/HelpCallChatAgent.h"
#include "game/chat/MyNewPlatoonsHandler.h"
#include "game/chat/PlatoonsController.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/time/Clock.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/data/Titles.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/social/FriendMessageManager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/TabControl.h"

ENGINE_REGISTER_COMPONENT(ChatController, "ChatController");

namespace {

using HV::Models::ChatRoom;

using HV::HelpCall::HelpCallChatAgentItem;
using HV::Platoons::Models::Platoon;

// The node is copied into shared ownership, so the reader does not depend on how long the caller
// keeps the reply.
JsonPrefs ReaderOf(const core::JsonNode& data) {
    return JsonPrefs(std::make_shared<const core::JsonNode>(data));
}

// The platoons oldest first; ties keep the list's order.
std::deque<const Platoon*> ByCreation(const std::vector<Platoon>* platoons) {
    // The pointers lead into the caller's vector and hold only while that vector is left
    // unchanged. No list at all gives an empty queue.
    std::deque<const Platoon*> sorted;
    if (!platoons)
        return sorted;
    for (const Platoon& platoon : *platoons)
        sorted.push_back(&platoon);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Platoon* a, const Platoon* b) { return a->CreateTime < b->CreateTime; });
    return sorted;
}

}  // namespace

void ChatController::Inject(engine::di::Container& container) {
    // The transport is asked for when first needed: it is made with the window and holds it.
    container_ = &container;
    myNewPlatoonsHandler_ = container.TryResolve<MyNewPlatoonsHandler>();
    // Bound to the window, so that a window destroyed unseen, which gets no OnDestroy, is skipped.
    const auto changed = engine::MakeDelegate(this, &ChatController::PlatoonsDataChanged);
    // Injection may run more than once; without this removal a second run would leave the window
    // subscribed twice, or still bound to an earlier controller.
    if (HV::Platoons::PlatoonsController* platoons = platoonsController_.get())
        platoons->platoonsDataChanged() -= changed;
    if (auto* platoons = container.TryResolve<HV::Platoons::PlatoonsController>()) {
        platoonsController_ = engine::Ref<HV::Platoons::PlatoonsController>(platoons);
        platoons->platoonsDataChanged() += changed;
    }
    if (auto* agent = container.TryResolve<HV::HelpCall::HelpCallChatAgent>()) {
        helpCallAgent_ = agent->Handle();
        agent->Init(chatItemMessageButton.get());
    }
}

void ChatController::Awake() {
    if (engine::ui::TextInput* input = messageInput.get())
        inputChanged_ =
            input->textChanged().Subscribe([this](engine::ui::TextInput*) { OnMessageChanged(); });
    if (engine::ui::Button* send = btnSend.get())
        sendClicked_ = send->clicked().Subscribe([this](engine::GameObject*) { SendChatMessage(); });
    if (engine::ui::Button* back = btnBack.get())
        backClicked_ = back->clicked().Subscribe([this](engine::GameObject*) { OnBtnBackClicked(); });
    if (TabControl* strip = tabControl.get()) {
        tabChanged_ = strip->OnTabChanged().Subscribe([this](TabKey key) { OnTabChanged(key); });
        // The height of the tab row is kept as the amount by which the friends page resizes the
        // scroll area. If the row is missing, it stays as it was, and a value of 0 switches the
        // resizing off.
        const engine::ui::ScrollArea* area = strip->scrollableArea.get();
        if (const engine::ui::LayoutContainer* row = area ? area->contentLayoutContainer() : nullptr)
            friendsChatDeltaY_ = row->Size().y;
    }
    // Run once by hand, because no change event has come yet and the send state must match the
    // text the input starts with.
    OnMessageChanged();
}

// Tabs added while the window was hidden took no place in the strip; they take it now.
void ChatController::OnEnable() {
    // Only sets a mark; the layout itself is refreshed once, in the next Update.
    tabsStale_ = true;
}

void ChatController::OnDestroy() {
    inputChanged_.Disconnect();
    sendClicked_.Disconnect();
    backClicked_.Disconnect();
    tabChanged_.Disconnect();
    // The delegate is built again from the same object and method, which is what makes it match
    // the one added in Inject.
    if (HV::Platoons::PlatoonsController* platoons = platoonsController_.get())
        platoons->platoonsDataChanged() -= engine::MakeDelegate(this, &ChatController::PlatoonsDataChanged);
    if (HV::HelpCall::HelpCallChatAgent* agent = HelpCallAgent())
        agent->Dispose();
}

void ChatController::Update() {
    if (TabControl* strip = tabControl.get(); strip && tabsStale_)
        if (engine::ui::LayoutContainer* row = strip->tabsContainer.get())
            row->RefreshLayout();
    tabsStale_ = false;
    const bool enter = engine::Keyboard::GetKeyDown(engine::KeyCode::Return);
    // Enter counts only after real typing. A nickname put in by a click does not set the flag, so
    // Enter alone does not send it.
    if (enter && userTyped_)
        SendChatMessage();
}

ChatManager* ChatController::Transport() {
    // Looked up on first use and then kept. Until a manager can be found each call tries again and
    // returns null, so callers have to check.
    if (!chatManager_ && container_)
        chatManager_ = engine::Ref<ChatManager>(container_->TryResolve<ChatManager>());
    return chatManager_.get();
}

ChatPage* ChatController::PageOf(ChatRoom room) const {
    auto found = chatRooms_.find(room);
    return found == chatRooms_.end() ? nullptr : found->second.get();
}

// Makes a page for the room and files it, still hidden, without a tab. An earlier page of the same
// room would be replaced in the map but not destroyed, so callers first check PageOf or remove the
// old one. A missing factory is logged and gives null.
ChatPage* ChatController::MakePage(ChatRoom room) {
    const ChatPage::Factory* factory = nullptr;
    if (container_) {
        switch (room) {
            case ChatRoom::Clan:
                factory = container_->TryResolve<ChatPage::Factory>("ClanChatPage");
                break;
            case ChatRoom::Friends:
                factory = container_->TryResolve<ChatPage::Factory>("FriendsChatPage");
                break;
            case ChatRoom::Friend:
                factory = container_->TryResolve<ChatPage::Factory>("FriendChatPage");
                break;
            case ChatRoom::Country:
                // The country room uses the factory registered without a name; the other three are
                // asked for by name.
                factory = container_->TryResolve<ChatPage::Factory>();
                break;
        }
    }
    if (!factory) {
        engine::Debug::LogError("No chat page factory for " + std::string(engine::EnumName(room)));
        return nullptr;
    }
    ChatPage* page = factory->Create(room, scrollArea.get());
    if (!page)
        return nullptr;
    // Stays hidden until ChangeRoom shows it, so that two pages are never visible together.
    page->gameObject()->SetActive(false);
    chatRooms_[room] = engine::Ref<ChatPage>(page);
    return page;
}

void ChatController::AddTab(ChatRoom room, const engine::Template* prefab, int32_t index) {
    TabControl* strip = tabControl.get();
    if (!strip || !prefab)
        return;
    Tab* tab = Tab::Create<Tab>(room, prefab);
    if (!tab)
        return;
    const auto model = std::string(engine::EnumName(room));
    // The text key is "Chat" followed by the room's enum name, so a room named Clan reads
    // "ChatClan".
    for (const auto& label : tab->labels)
        if (engine::ui::Label* caption = label.get())
            caption->SetText(Localizer::GetText("Chat" + model));
    // A clan or country tab's template carries its own tab, which then fills its labels itself.
    tab->UpdateLabels();
    strip->AddTab(index, tab);
}

void ChatController::EnsureCommonRooms(const HV::Models::Chat& chat) {
    for (const auto& [kind, room] : chat.Rooms) {
        // Clan, friends and private rooms have their own ways of being made, and a room that
        // already has a page is left alone, so repeated replies add no second tab.
        if (!room || room->Name == UNKNOWN_AREA_NAME || kind == ChatRoom::Clan || kind == ChatRoom::Friends ||
            kind == ChatRoom::Friend || PageOf(kind))
            continue;
        if (!MakePage(kind))
            continue;
        if (kind == ChatRoom::Country && countryTabPrefab && tabControl) {
            // 1 << 20 is 1048576, far beyond the number of tabs in a strip, while the clan tab is
            // put in at 0.
            if (CountryTab* tab = CountryTab::Create(kind, countryTabPrefab.get(), *room))
                tabControl->AddTab(1 << 20, tab);
        } else {
            AddTab(kind, tabsPrefab.get(), 1 << 20);
        }
    }
}

// The clan page is made whether or not the player's reply holds a clan room. With a clan room it
// gets its tab and opens if nothing else is shown; without one, or with no chat at all, it carries
// the invitation to join a clan.
void ChatController::InitClanChatRoom(const HV::Models::Chat* chat) {
    if (PageOf(ChatRoom::Clan))
        return;
    auto* page = dynamic_cast<ClanChatPage*>(MakePage(ChatRoom::Clan));
    if (!page)
        return;
    const engine::Template* tab = clanTabPrefab ? clanTabPrefab.get() : tabsPrefab.get();
    if (chat && chat->Rooms.count(ChatRoom::Clan)) {
        AddTab(ChatRoom::Clan, tab, 0);
        if (!currentChatPage_)
            ChangeRoom(ChatRoom::Clan);
        return;
    }
    // Strictly above the limit: with a minimum of 5, level 6 gets the tab and level 5 does not.
    if (ProfileInfo::Level() > GameData::accountManagementMinLevel)
        AddTab(ChatRoom::Clan, tab, 0);
    page->AddJoinClanMessage();
}

void ChatController::InitFriendsRoom() {
    if (PageOf(ChatRoom::Friends))
        return;
    if (!MakePage(ChatRoom::Friends))
        return;
    // The window's own tab joins the strip with its page.
    TabControl* strip = tabControl.get();
    FriendsTab* tab = friendsTab.get();
    // The tab belongs to the window and is not created here, so the strip is searched first to
    // keep it from being added twice.
    if (strip && tab && tab->room && !strip->FindTab(*tab->room))
        strip->AddTab(1 << 20, tab);
}

void ChatController::SwitchToFirstPage() {
    // A page already chosen stays, so later replies do not pull the player away from it. Otherwise
    // the order of CHAT_ROOMS decides which existing page opens.
    if (currentChatPage_)
        return;
    for (ChatRoom room : HV::Models::CHAT_ROOMS)
        if (PageOf(room)) {
            ChangeRoom(room);
            return;
        }
}

void ChatController::RemoveChatRoom(ChatRoom room) {
    ChatPage* page = PageOf(room);
    if (!page)
        return;
    // The current page, the map entry and the tab are dropped first and the object destroyed last,
    // so nothing that runs while the tab goes away can reach a page already gone.
    if (currentChatPage_.get() == page)
        currentChatPage_ = {};
    chatRooms_.erase(room);
    if (TabControl* strip = tabControl.get())
        strip->RemoveTab(room);
    engine::Object::DestroyImmediate(page->gameObject());
}

void ChatController::OnTabChanged(TabKey key) {
    // Keys of another enum type are not rooms. A key for the room already shown is ignored too,
    // which ends the circle when ChangeRoom itself moves the strip.
    if (key.type != typeid(ChatRoom) ||
        (currentChatPage_ && currentChatPage_->room == static_cast<ChatRoom>(key.value)))
        return;
    ChangeRoom(static_cast<ChatRoom>(key.value));
}

void ChatController::ChangeRoom(ChatRoom room) {
    // The friends page lists people and takes no messages, as SendChatMessage also refuses it, so
    // the input row is hidden there.
    if (engine::GameObject* row = controls.get())
        row->SetActive(room != ChatRoom::Friends);
    if (ChatPage* current = currentChatPage_.get()) {
        if (room != ChatRoom::Clan && gameObject()->activeInHierarchy())
            HalvoSplashScreen::SetActiveWaitingIndicator(true);
        current->gameObject()->SetActive(false);
        // Has to run while currentChatPage_ still names the page being left, because the resize
        // depends on both the old and the new room.
        ApplyFriendsPageLayout(room);
        if (current->room == ChatRoom::Friend)
            if (FriendsTab* tab = friendsTab.get())
                tab->ChangeLabelToFriendName({});
    }
    ChatPage* page = PageOf(room);
    if (!page)
        return;
    // Set before the strip is switched below: the tab event that may follow then finds the room
    // already current and does nothing.
    currentChatPage_ = engine::Ref<ChatPage>(page);
    if (ChatManager* manager = Transport())
        manager->LoadMessages({});
    page->gameObject()->SetActive(true);
    if (engine::ui::ScrollArea* area = scrollArea.get()) {
        // The one scroll area serves all pages, so it is pointed at the new page's container,
        // which is laid out before the position is reset.
        area->SetContentLayoutContainer(page->containerSizer.get());
        if (page->containerSizer)
            page->containerSizer->RefreshLayout();
        area->SetValue(0);
    }
    // The strip shows the page shown, whoever chose it.
    if (TabControl* strip = tabControl.get(); strip && strip->FindTab(TabKey::Of(room)))
        strip->SwitchTo(room);
    UpdatePage();
}

// Resizes the scroll area on entering or leaving the friends page and does nothing for a change
// between other rooms. Platoons are marked as viewed in both directions.
void ChatController::ApplyFriendsPageLayout(ChatRoom room) {
    const ChatPage* current = currentChatPage_.get();
    const bool wasFriends = current && current->room == ChatRoom::Friends;
    const bool toFriends = room == ChatRoom::Friends;
    if (!toFriends && !wasFriends)
        return;
    // Choosing the friends page again leaves the area where it is.
    engine::ui::Layout* area = scrollArea ? scrollArea->GetComponent<engine::ui::Layout>() : nullptr;
    // The two directions cancel out: with a row height of 40, entering reshapes by 40 and leaving
    // by -40. Applying either twice would leave the area off by one row.
    if (area && toFriends != wasFriends && friendsChatDeltaY_ != 0)
        area->Reshape(engine::Vector3::zero(),
                      engine::Vector3::up() * (toFriends ? friendsChatDeltaY_ : -friendsChatDeltaY_));
    if (myNewPlatoonsHandler_)
        myNewPlatoonsHandler_->MarkPlatoonsAsViewed();
}

void ChatController::OpenChatWithFriend(const HV::Models::Player& friendPlayer) {
    // There is one private page at a time, so the previous friend's page is removed before a new
    // one is made under the same room.
    RemoveChatRoom(ChatRoom::Friend);
    auto* page = dynamic_cast<FriendChatPage*>(MakePage(ChatRoom::Friend));
    if (!page)
        return;
    page->Init(friendPlayer);
    // The private page has no tab of its own: no tab stays selected, and the friends' tab names the friend.
    if (TabControl* strip = tabControl.get())
        if (engine::ui::ToggleButtonGroup* group = strip->ToggleButtonGroup())
            group->SetSelectedIndex(-1);
    ChangeRoom(ChatRoom::Friend);
    // The name is written only once the page has really become the current one; ChangeRoom clears
    // it again when the player moves on.
    if (currentChatPage_.get() == page)
        if (FriendsTab* tab = friendsTab.get())
            tab->ChangeLabelToFriendName(friendPlayer.NickName());
}

void ChatController::SwitchToFriendsTab() {
    if (TabControl* strip = tabControl.get())
        strip->SwitchTo(ChatRoom::Friends);
}

void ChatController::OnBtnBackClicked() {
    if (hangarBack)
        hangarBack();
}

void ChatController::UpdatePage() {
    if (ChatPage* page = currentChatPage_.get())
        page->Reposition();
}

void ChatController::ShowBannedForMessage(int64_t seconds) {
    // A ban whose end has already passed is shown as zero time and not as a negative one.
    MessageBox::Show(
        MessageBox::Type::Info,
        Localizer::GetText("ChatBannedFor", Clock::GetTimerString(std::max<int64_t>(seconds, 0), false)));
}

// Takes one reply through fixed stages: reject what does not belong, build the model, make the
// pages, add the entries, count the requests, and lay the page out again if anything was added.
// Pages come before entries because a room without a page is skipped in the loop.
void ChatController::ChatDataReceived(const core::JsonNode& data, ChatRoom room) {
    // Checked before anything is touched, since the friends branch below empties its page and a
    // wrong reply would leave it blank.
    if (!HV::Models::IsReplyOfRoom(data, room)) {
        engine::Debug::LogWarning("Chat reply for " + HV::Models::RoomKey(room) +
                                  " is not the chat's reply; the window keeps what it shows");
        return;
    }
    const JsonPrefs prefs = ReaderOf(data);
    // Read before the pages can change: SwitchToFirstPage below may pick another page, and both
    // later uses need the state at arrival.
    const bool privatePage = dynamic_cast<FriendChatPage*>(currentChatPage_.get()) != nullptr;
    HV::Models::Chat chat;
    switch (room) {
        case ChatRoom::Friend:
            chat = HV::Models::Chat(ChatRoom::Friend,
                                    std::make_shared<HV::Models::FriendRoom>(
                                        prefs, privatePage ? nullptr : ChatManager::friendMessageManager()),
                                    0);
            break;
        case ChatRoom::Friends:
            chat = HV::Models::Chat(ChatRoom::Friends, std::make_shared<HV::Models::FriendsRoom>(prefs), 0);
            if (ChatPage* page = PageOf(ChatRoom::Friends)) {
                // The friends list is rebuilt from each reply, so the scroll position is saved
                // before Clear takes the entries away.
                if (page->scrollArea)
                    page->containerPositionY = page->scrollArea->Value();
                page->Clear();
            }
            break;
        case ChatRoom::Clan:
            chat = HV::Models::Chat(ChatRoom::Clan, std::make_shared<HV::Models::ClansRoom>(prefs), 0);
            break;
        case ChatRoom::Country:
            // Here the whole Chat is read from the reply, while the other cases build a single
            // room and wrap it.
            chat = HV::Models::Chat(prefs);
            break;
    }

    if (room == ChatRoom::Clan)
        InitClanChatRoom(&chat);
    else if (room == ChatRoom::Country)
        EnsureCommonRooms(chat);
    SwitchToFirstPage();

    if (chat.Ban > 0)
        ShowBannedForMessage(chat.Ban -
                             static_cast<int64_t>(std::floor(GameData::CorrectedCurrentTimeStamp())));

    bool added = false;
    FriendMessageManager* tracker = ChatManager::friendMessageManager();
    for (const auto& [kind, model] : chat.Rooms) {
        ChatPage* page = PageOf(kind);
        if (!page || !model || model->Messages.empty())
            continue;
        if (kind == ChatRoom::Friend && privatePage && tracker)
            tracker->UpdateListIdFriend(model.get());
        // Must come before AddRoomMessages, which moves lastId past the new messages. A lastId of
        // 0 means the page has shown nothing yet, so the first load stays silent.
        if (kind == ChatRoom::Clan && currentChatPage_.get() == page && page->lastId > 0 && tracker &&
            tracker->IsAnyMessageFromFriend(model.get(), page->lastId))
            if (!AudioDispatcher::PlayClip(UIHangarSoundEnum::NewMessage, false))
                engine::Debug::Log("New chat message");
        // The call stands on the left so that it always runs. With added first, one room's success
        // would skip the messages of the rooms after it.
        added = AddRoomMessages(kind, *page, *model) || added;
    }

    if (room == ChatRoom::Clan) {
        // Counted afresh from each clan reply, so requests that were answered drop out of the
        // number. A request is counted even if there is no page to show it on.
        clanRequests_ = 0;
        auto found = chat.Rooms.find(ChatRoom::Clan);
        if (auto* clanRoom = found == chat.Rooms.end()
                                 ? nullptr
                                 : dynamic_cast<HV::Models::ClansRoom*>(found->second.get()))
            for (const HV::Models::RequestToJoinClan& request : clanRoom->ClanJoinRequests) {
                if (auto* page = dynamic_cast<ClanChatPage*>(PageOf(ChatRoom::Clan)))
                    page->AddRequestToJoinClan(request);
                ++clanRequests_;
            }
    }
    if (room == ChatRoom::Friends) {
        friendsRequests_ = 0;
        auto found = chat.Rooms.find(ChatRoom::Friends);
        auto* friendsRoom =
            found == chat.Rooms.end() ? nullptr : dynamic_cast<HV::Models::FriendsRoom*>(found->second.get());
        if (friendsRoom)
            for (const HV::Models::RequestToAddAsFriend& request : friendsRoom->AddAsFriendRequests) {
                if (auto* page = dynamic_cast<FriendsChatPage*>(PageOf(ChatRoom::Friends)))
                    page->AddRequestToAddAsFriend(request);
                ++friendsRequests_;
            }
        if (myNewPlatoonsHandler_) {
            // The check runs before the ids are saved, since saving first would make every platoon
            // look known. They are saved only while the player is on the friends page.
            myNewPlatoonsHandler_->CheckNewPlatoons(friendsRoom);
            if (currentChatPage_ && currentChatPage_->room == ChatRoom::Friends)
                myNewPlatoonsHandler_->SaveLastPlatoonIds();
        }
    }
    if (added)
        UpdatePage();
}

// Adds the room's unseen messages and returns whether the page may need a new layout. In the
// country room platoons and help calls are placed between messages by their creation time; in a
// private room only help calls of the message's sender are. The friends room goes through
// AddFriendsEntry instead.
bool ChatController::AddRoomMessages(ChatRoom kind, ChatPage& page, const HV::Models::Room& model) {
    HV::HelpCall::HelpCallChatAgent* agent = HelpCallAgent();
    auto helpCall = [&](const std::function<bool(const HelpCallChatAgentItem&)>& predicate) {
        return agent && agent->AddChatMessageIfTrue(&page, predicate);
    };
    auto sentBy = [](const HelpCallChatAgentItem& item, const HV::Models::Message& message) {
        return item.HelpCall()->PlayerId == message.Sender().Id();
    };
    std::deque<const Platoon*> queue =
        ByCreation(platoonsController_ ? platoonsController_->Platoons() : nullptr);
    // Takes platoons from the front for as long as the condition holds, which relies on the queue
    // being oldest first. With platoons at 10 and 30 and messages at 20 and 40, the one at 10 goes
    // in before the first message and the one at 30 before the second.
    auto announceWhile = [&](const std::function<bool(const Platoon&)>& takes) {
        while (!queue.empty() && takes(*queue.front())) {
            page.AddPlatoonCreatedMessage(queue.front(), platoonCreatedPrefab.get());
            queue.pop_front();
        }
    };
    bool added = false;
    const HV::Models::Message* last = nullptr;
    for (const HV::Models::Message& message : model.Messages) {
        const int64_t time = message.CreateTime();
        if (kind == ChatRoom::Friends) {
            // The page was cleared for this reply, so each message is entered again and lastId
            // plays no part.
            added = AddFriendsEntry(page, message) || added;
            continue;
        }
        if (kind == ChatRoom::Country) {
            // Done before the lastId test, so messages already on the page move the queue along as
            // well. Otherwise older platoons would pile up in front of the first new message.
            helpCall([&](const HelpCallChatAgentItem& item) { return item.CreationTime < time; });
            announceWhile([&](const Platoon& platoon) { return platoon.CreateTime < time; });
        } else if (kind == ChatRoom::Friend) {
            helpCall([&](const HelpCallChatAgentItem& item) {
                return sentBy(item, message) && item.CreationTime < time;
            });
        }
        // Skips what the page already has: with lastId 7, a reply holding 6, 7 and 8 adds only 8.
        // This depends on ids growing with each message.
        if (page.lastId > 0 && message.Id() <= page.lastId)
            continue;
        page.AddChatMessage(message);
        page.lastId = message.Id();
        last = &message;
        added = true;
    }
    // Without a new message the tail below is not announced. The friends room leaves here too, as
    // last is never set for it.
    if (!last)
        return added;
    const int64_t time = last->CreateTime();
    // The loop took only what is older than a message, so a platoon made at the same second as the
    // last message, or later, is still waiting and goes in now.
    if (kind == ChatRoom::Country) {
        helpCall([&](const HelpCallChatAgentItem& item) { return item.CreationTime >= time; });
        announceWhile([&](const Platoon& platoon) { return platoon.CreateTime >= time; });
    } else if (kind == ChatRoom::Friend) {
        helpCall([&](const HelpCallChatAgentItem& item) {
            return sentBy(item, *last) && item.CreationTime >= time;
        });
    }
    return added;
}

// A friend's newest message gives way to the friend's live platoon set up after it, else to the friend's help
// call made after it. An announcement the page cannot show leaves the message in its place, so that no
// friend drops out of the list.
bool ChatController::AddFriendsEntry(ChatPage& page, const HV::Models::Message& message) {
    const int64_t now = static_cast<int64_t>(std::floor(GameData::CorrectedCurrentTimeStamp()));
    const int32_t sender = message.Sender().Id();
    if (const auto* own = platoonsController_ ? platoonsController_->MyPlatoons() : nullptr) {
        auto live = std::find_if(own->begin(), own->end(), [&](const Platoon& platoon) {
            // A platoon is live through its expiry second, but it has to be strictly newer than
            // the message to replace it.
            return platoon.Player.Id() == sender && platoon.ExpirationTime >= now &&
                   platoon.CreateTime > message.CreateTime();
        });
        if (live != own->end() &&
            page.AddPlatoonCreatedMessage(&*live, platoonCreatedFriendsPagePrefab.get()))
            return true;
    }
    // Also reached when a live platoon was found but the page did not take its announcement.
    if (HV::HelpCall::HelpCallChatAgent* agent = HelpCallAgent();
        agent && agent->AddChatMessageIfTrue(&page, [&](const HelpCallChatAgentItem& item) {
            return item.HelpCall()->PlayerId == sender && item.CreationTime > message.CreateTime();
        }))
        return true;
    // The page may return no item, hence the check before it is coloured.
    ChatItemMessage* item = page.AddChatMessage(message);
    if (FriendMessageManager* tracker = ChatManager::friendMessageManager();
        item && tracker && tracker->ContainsFriendId(&message)) {
        item->ObjectsActivated(true, message);
        item->SetColorsLabels(message, true, false);
    }
    return true;
}

// Feeds only the country page, oldest first. The friends page picks up platoons when its next
// reply arrives.
void ChatController::PlatoonsDataChanged() {
    ChatPage* country = PageOf(ChatRoom::Country);
    if (!country || !platoonsController_)
        return;
    for (const Platoon* platoon : ByCreation(platoonsController_->Platoons()))
        country->AddPlatoonCreatedMessage(platoon, platoonCreatedPrefab.get());
}

void ChatController::OnMessageChanged() {
    engine::ui::TextInput* input = messageInput.get();
    const std::string text = input ? input->text() : std::string();
    // An empty input ends here, before any measuring, and leaves userTyped_ as it is;
    // SendChatMessage resets that flag itself.
    if (text.empty()) {
        sendEnabled_ = false;
        if (engine::ui::Button* send = btnSend.get())
            send->gameObject()->SetActive(true);
        return;
    }
    // Text changed by a nickname click does not count as typing, but it does not undo earlier
    // typing either.
    if (!nickClicked_)
        userTyped_ = true;
    sendEnabled_ = userTyped_;
    const bool naval = GameData::IsGame(Game::DeepReign);
    maxInputLength_ = naval ? MAX_MESSAGE_LENGTH_NAVAL : MAX_MESSAGE_LENGTH;
    engine::ui::Label* measure = input ? input->label() : nullptr;
    // A bound of 0 or less means no limit in that direction; with neither bound set there is
    // nothing to measure.
    if (!measure || (maxMessageMeshXBound <= 0 && maxMessageMeshYBound <= 0))
        return;
    std::string fitted = text;
    auto fits = [&](const std::string& candidate) {
        const engine::Vector2 size = measure->MeshDimensionsForString(candidate);
        return (maxMessageMeshXBound <= 0 || size.x <= static_cast<float>(maxMessageMeshXBound)) &&
               (maxMessageMeshYBound <= 0 || size.y <= static_cast<float>(maxMessageMeshYBound));
    };
    // Drops one character at a time from the end until the drawn text fits, or nothing is left.
    while (!fitted.empty() && !fits(fitted)) {
        std::size_t cut = fitted.size() - 1;
        // In UTF-8 the bytes of the form 10xxxxxx continue a character, so the cut moves back to
        // its first byte. For "aé", bytes 61 C3 A9, it goes from index 2 to 1 and leaves "a"
        // instead of half a letter.
        while (cut > 0 && (static_cast<unsigned char>(fitted[cut]) & 0xC0) == 0x80)
            --cut;
        fitted.resize(cut);
    }
    if (fitted != text) {
        maxInputLength_ = static_cast<int32_t>(fitted.size());
        // Should this raise the change event again, that call finds the text fitting and does not
        // set it a second time.
        input->SetText(fitted);
    }
}

engine::ui::Layout* ChatController::ChatScrollAreaUILayout() const {
    return scrollArea ? scrollArea->GetComponent<engine::ui::Layout>() : nullptr;
}

bool ChatController::IsClanPageShown() const {
    // With no page shown the cast yields null and the answer is false.
    return dynamic_cast<const ClanChatPage*>(CurrentChatPage()) != nullptr;
}

void ChatController::InsertNickName(const std::string& nickName) {
    engine::ui::TextInput* input = messageInput.get();
    if (!input)
        return;
    // Raised around both the text change and the direct call, so that whichever of them reaches
    // OnMessageChanged, the nickname is not taken for typing.
    nickClicked_ = true;
    input->SetText(input->text() + nickName + nickNameDelimiter);
    OnMessageChanged();
    nickClicked_ = false;
}

void ChatController::SendChatMessage() {
    engine::ui::TextInput* input = messageInput.get();
    ChatPage* page = currentChatPage_.get();
    // Nothing is sent from an empty input, without a page, from the clan page of a player with no
    // clan, or from the friends list. The text stays in the input in these cases.
    if (!input || input->text().empty() || !page || (page->room == ChatRoom::Clan && !ProfileInfo::Clan()) ||
        page->room == ChatRoom::Friends)
        return;
    // Below the level the player gets a notice instead, and the text is still cleared afterwards.
    if (ProfileInfo::Level() < GameData::chatMinAccessLevel) {
        MessageBox::Show(
            MessageBox::Type::Info,
            Localizer::GetText("lblInaccessible", static_cast<int32_t>(GameData::chatMinAccessLevel)));
    } else {
        const auto* friendPage = dynamic_cast<FriendChatPage*>(page);
        // The text is handed over before the input is cleared below. The friend is passed only
        // from a private page; for other rooms it is null.
        if (ChatManager* manager = Transport())
            manager->SendChatMessage(page->room, input->text(), friendPage ? &friendPage->Friend() : nullptr);
        AudioDispatcher::PlayClip(UIHangarSoundEnum::SendMessage, false);
        if (page->scrollArea)
            page->scrollArea->SetValue(0);
    }
    input->SetText({});
    // Reset by hand, because OnMessageChanged returns early on empty text without touching the
    // flag. Left set, it would let Enter send a nickname that was only clicked.
    userTyped_ = false;
    OnMessageChanged();
}

// Takes entries from the front of the container up to the limit and joins them in reverse, since
// the newest stands first. For entries C, B, A and a limit of 2 it collects C and B and returns B,
// then C, on separate lines.
std::string ChatController::Transcript(ChatRoom room, int32_t lastMessages) const {
    ChatPage* page = PageOf(room);
    if (!page || !page->containerSizer)
        return {};
    std::vector<std::string> lines;
    for (const auto& item : page->containerSizer->items()) {
        if (!item.layout)
            continue;
        if (const auto* message = item.layout->GetComponent<ChatItemMessage>())
            lines.push_back(message->MessageOf().Sender().NickName() + ": " + message->MessageOf().Content());
        else if (const auto* platoon = item.layout->GetComponent<ChatItemPlatoonCreated>())
            lines.push_back(platoon->Text());
        else
            continue;
        if (static_cast<int32_t>(lines.size()) >= lastMessages)
            break;
    }
    std::string text;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        text += (text.empty() ? "" : "\n") + *line;
    return text;
}

// The visitor meets each field under the string given here, so a renamed member keeps its key,
// while a changed string breaks the tie to values stored under the old one.
void ChatController::Fields(engine::FieldVisitor& f) {
    f("chatMessagePrefab", chatMessagePrefab);
    f("requestToJoinClanPrefab", requestToJoinClanPrefab);
    f("joinClanMessagePrefab", joinClanMessagePrefab);
    f("chatMessageFriendsPagePrefab", chatMessageFriendsPagePrefab);
    f("requestToAddAsFriendPrefab", requestToAddAsFriendPrefab);
    f("platoonCreatedPrefab", platoonCreatedPrefab);
    f("platoonCreatedFriendsPagePrefab", platoonCreatedFriendsPagePrefab);
    f("chatItemMessageButton", chatItemMessageButton);
    f("tabsPrefab", tabsPrefab);
    f("countryTabPrefab", countryTabPrefab);
    f("clanTabPrefab", clanTabPrefab);
    f("friendsTab", friendsTab);
    f("scrollArea", scrollArea);
    f("messageInput", messageInput);
    f("btnSend", btnSend);
    f("btnBack", btnBack);
    f("tabControl", tabControl);
    f("controls", controls);
    f("margin", margin);
    f("maxMessageMeshXBound", maxMessageMeshXBound);
    f("maxMessageMeshYBound", maxMessageMeshYBound);
}
