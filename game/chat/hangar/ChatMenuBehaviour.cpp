/*
 * Runs the menu that opens on a player's name in the chat. Opening it stores the player, decides
 * which entries show for this player and viewer, and places the menu beside the name and inside
 * the chat area. The entries bound in Start then act on the stored player. Complaint, ban and
 * blacklist share one path: hide the menu, ask, post on Yes, and show a notice when the request is
 * done. Awake takes the scroll area from the chat window, so the window has to be known by then.
 */
#include "game/chat/hangar/ChatMenuBehaviour.h"

#include <array>
#include <memory>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UIItem.h"
#include "engine/ui/Widget.h"
#include "game/chat/ChatController.h"
#include "game/chat/IChatWindow.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/scores/PlayerMenuEntries.h"
#include "game/social/FriendsManager.h"
#include "game/ui/ContextMenu.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(ChatMenuBehaviour, "ChatMenuBehaviour");

namespace {

// The ban entry's label, in menus with one label or with one per button look.
constexpr std::array<const char*, 4> banLabelPaths{"ChatBan/lblChatBan", "ChatBan/Up/lblChatBan",
                                                   "ChatBan/Down/lblChatBan", "ChatBan/Hover/lblChatBan"};

// One row can serve several titles, joined as flags, with the offset from the name's upper right
// corner.
struct TitleOffset {
    Game titles;
    float x;
    float y;
};
// Where the menu opens beside the clicked name, by title, tested in this order.
constexpr std::array<TitleOffset, 6> titleOffsets{{
    {Game::JollyGrove, 140, -14},
    {Game::SkyLancer | Game::OrbitLynx | Game::CloudDuelist, 146, 0},
    {Game::RotorQuarrel | Game::HoverLance | Game::Velmora | Game::GrimHammer, 55, 0},
    {Game::CinderVale, 113, 0},
    {Game::NovaRidge | Game::DeepReign, 128, 0},
    {Game::BeastQuarrels, 790, 11},
}};

}  // namespace

// Shared by the ban entry's label and the notice after a ban, so both state the same length.
std::string ChatMenuBehaviour::BanDurationText() {
    return Clock::GetTimerString(GameDataOptions::chatModeratorAvailableBanTime, true);
}

// A pointer that is already set is kept, so a window or friends manager given by hand is not
// replaced by the container's. What the container cannot resolve stays null, and the methods here
// check for that.
void ChatMenuBehaviour::Inject(engine::di::Container& container) {
    if (chatController == nullptr)
        chatController = container.TryResolve<ChatController>();
    if (friendsManager == nullptr)
        friendsManager = container.TryResolve<FriendsManager>();
}

// The window's layout and scroll area are read only here. Without a window the menu still opens,
// but it does not close on a scroll and is not held inside the chat area.
void ChatMenuBehaviour::Awake() {
    MenuBehaviour::Awake();
    // The handler takes the event by reference, so a named one is passed. The direct call fills
    // the labels now, as the subscription below only covers later language changes.
    EventInfo_SimpleEvent none;
    LocalizeBanLabels(none);
    if (chatController != nullptr) {
        chatScrollAreaUILayout = chatController->ChatScrollAreaUILayout();
        scrolledArea_ = chatController->ChatScrollArea();
    }
    if (engine::ui::ScrollArea* area = scrolledArea_.get())
        area->scrolled().Add(engine::MakeDelegate(this, &ChatMenuBehaviour::OnChatScrolled));
    Dispatcher::Subscribe<EventId::OnLanguageChange, &ChatMenuBehaviour::LocalizeBanLabels>(this);
}

void ChatMenuBehaviour::Start() {
    BindEntry(PlayerMenuEntries::ADD_ENTRY, &ChatMenuBehaviour::OnAddToFriends);
    BindEntry(PlayerMenuEntries::REMOVE_ENTRY, &ChatMenuBehaviour::OnRemoveFromFriends);
    BindEntry(PlayerMenuEntries::INFO_ENTRY, &ChatMenuBehaviour::ShowPlayerInfo);
    BindEntry(ADDRESS_ENTRY, &ChatMenuBehaviour::SendChatMessage);
    BindEntry(BAN_ENTRY, &ChatMenuBehaviour::ChatBanQuestion);
    BindEntry(COMPLAINT_ENTRY, &ChatMenuBehaviour::ChatComplainQuestion);
    BindEntry(BLACKLIST_ENTRY, &ChatMenuBehaviour::OnChatBlacklist);
}

// Mirrors Awake: the bus and the scroll area would otherwise keep calling a destroyed menu. The
// delegate is built from the same object and method, which is how the area finds the one to
// remove.
void ChatMenuBehaviour::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &ChatMenuBehaviour::LocalizeBanLabels>(this);
    if (engine::ui::ScrollArea* area = scrolledArea_.get())
        area->scrolled().Remove(engine::MakeDelegate(this, &ChatMenuBehaviour::OnChatScrolled));
}

void ChatMenuBehaviour::LocalizeBanLabels(EventInfo_SimpleEvent&) {
    const HV::ContextMenu* menu = contextMenu.get();
    if (menu == nullptr)
        return;
    // A menu has only some of these labels, depending on its button looks, so a path that is not
    // found is skipped and the search goes on.
    for (const char* path : banLabelPaths) {
        engine::Transform* label = menu->transform()->Find(path);
        if (label == nullptr)
            continue;
        // The parameter must be set before the text is made, as the ban's length is part of it.
        if (auto* agent = label->gameObject()->GetComponent<LabelLocalizationAgent>()) {
            agent->SetParameter(BanDurationText());
            agent->LocalizeLabel();
        }
    }
}

// The menu is placed once, when it opens, and does not follow its row, so it closes as soon as the
// list moves.
void ChatMenuBehaviour::OnChatScrolled(engine::ui::ScrollArea*) {
    if (HV::ContextMenu* menu = contextMenu.get())
        menu->HideContextMenu();
}

FriendsManager* ChatMenuBehaviour::Friends() const {
    return friendsManager != nullptr ? friendsManager : FriendsManager::Instance();
}

// The player is stored first because the entry handlers read him later, when an entry is pressed.
// The entries are settled before the base class shows the menu, and the log line comes last so
// that it lists what is really offered.
void ChatMenuBehaviour::ShowContextMenu(engine::ui::UIItem* clickedItem, engine::ui::Layout* itemLayout,
                                        const HV::Models::Player& player) {
    chatPlayer_ = player;
    PlayerMenuEntries::ShowFriendEntries(contextMenu.get(), Friends(), player.Id());
    SetUpSpecialEntries(player);
    MenuBehaviour::ShowContextMenu(clickedItem, itemLayout);
    engine::Debug::Log(
        core::Format("[ChatMenu] The chat menu of {0} offers {1}.", player.NickName(), VisibleEntries()));
}

void ChatMenuBehaviour::SetUpSpecialEntries(const HV::Models::Player& player) {
    HV::ContextMenu* menu = contextMenu.get();
    if (menu == nullptr)
        return;
    if (chatController != nullptr && chatController->IsClanPageShown()) {
        menu->HideMenuItem(BAN_ENTRY);
        menu->HideMenuItem(COMPLAINT_ENTRY);
    }
    const bool self = player.Id() == ProfileInfo::profileId;
    // The level limit is inclusive: a player at exactly chatMinComplainLevel may complain.
    const bool mayComplain = GameDataOptions::chatIsComplaintsEnabled &&
                             ProfileInfo::Level() >= GameDataOptions::chatMinComplainLevel;
    using Privileges = ProfileInfo::PlayerPrivileges;
    switch (static_cast<Privileges>(ProfileInfo::PlayerPrivilege())) {
        case Privileges::None:
            !self&& mayComplain ? menu->ShowMenuItem(COMPLAINT_ENTRY) : menu->HideMenuItem(COMPLAINT_ENTRY);
            menu->HideMenuItem(BAN_ENTRY);
            break;
        case Privileges::Moderator:
            if (self) {
                menu->HideMenuItem(BAN_ENTRY);
                menu->HideMenuItem(COMPLAINT_ENTRY);
            } else {
                menu->ShowMenuItem(BAN_ENTRY);
                if (mayComplain)
                    menu->ShowMenuItem(COMPLAINT_ENTRY);
            }
            break;
        case Privileges::Administrator:
            break;
    }
    // The list starts empty and grows only through this menu's own accepted requests, so it covers
    // players blacklisted since the menu was made.
    const bool listed = std::find(blacklistedPlayerIds_.begin(), blacklistedPlayerIds_.end(), player.Id()) !=
                        blacklistedPlayerIds_.end();
    !self && !listed ? menu->ShowMenuItem(BLACKLIST_ENTRY) : menu->HideMenuItem(BLACKLIST_ENTRY);
}

// Puts the menu at the name's upper right corner plus the title's offset, then corrects it twice:
// it opens upwards if it would reach below the chat area, and it is pulled down if it would stick
// out above.
void ChatMenuBehaviour::SetContextMenuPosition(engine::ui::UIItem* clickedItem,
                                               engine::ui::Layout* itemLayout) {
    HV::ContextMenu* menu = contextMenu.get();
    if (menu == nullptr || clickedItem == nullptr || itemLayout == nullptr) {
        engine::Debug::Log("SetContextMenuPosition(). Some Parameters are null!");
        return;
    }
    const float itemHeight = itemLayout->GetMaxBounds().y - itemLayout->GetMinBounds().y;
    // Used only when no title matches: the menu then hangs below the row by the message spacing.
    // With a row 40 high and a spacing of 4, y is -44.
    float x = 55;
    float y = -itemHeight - (chatController != nullptr ? chatController->SpacingBetweenMessages() : 0);
    bool known = false;
    // The first matching row wins, so the order of the table counts if a title is named twice.
    for (const TitleOffset& offset : titleOffsets) {
        if (GameData::IsGame(offset.titles)) {
            x = offset.x;
            y = offset.y;
            known = true;
            break;
        }
    }
    if (!known)
        engine::Debug::LogError("ChatMenuBehaviour. Add Project Offset");
    engine::Transform* menuTransform = menu->transform();
    const engine::Vector3 corner = itemLayout->GetMaxBounds();
    // Only x and y change; the menu keeps its own depth.
    engine::Vector3 place{corner.x + x, corner.y + y, menuTransform->position().z};
    menuTransform->SetPosition(place);
    engine::ui::Widget* background = sprBgRenderer.get();
    const engine::ui::Layout* area = chatScrollAreaUILayout.get();
    if (background != nullptr) {
        // An earlier opening may have left the background flipped, so scale and pivot are reset
        // before its bounds are measured. Measuring the flipped state would give the wrong lower
        // edge.
        engine::Vector3 scale = background->scale();
        scale.y = std::abs(scale.y);
        background->SetScale(scale);
        background->SetPivot(engine::ui::AnchorPoint::UpperLeft);
        if (area != nullptr && background->WorldBounds().min().y < area->GetMinBounds().y) {
            const float height = background->Size().y;
            scale.y = -scale.y;
            background->SetScale(scale);
            background->SetPivot(engine::ui::AnchorPoint::LowerLeft);
            // Mirrors the offset to the row's lower side. For a row 40 high with its top at -130
            // and y 0, the place goes from -130 to -170 plus the background's height.
            place.y += height - (2 * y + itemHeight);
            menuTransform->SetPosition(place);
        }
        // Checked after the flip, since a tall menu that opens upwards can pass the upper edge.
        // Its place then moves to that edge.
        if (area != nullptr && background->WorldBounds().max().y > area->GetMaxBounds().y) {
            place.y = area->GetMaxBounds().y;
            menuTransform->SetPosition(place);
        }
    }
    MenuBehaviour::SetContextMenuPosition(clickedItem, itemLayout);
}

void ChatMenuBehaviour::OnAddToFriends(engine::GameObject*) {
    PlayerMenuEntries::AddToFriends(contextMenu.get(), Friends(), chatPlayer_);
}

void ChatMenuBehaviour::OnRemoveFromFriends(engine::GameObject*) {
    PlayerMenuEntries::RemoveFromFriends(contextMenu.get(), Friends(), chatPlayer_);
}

void ChatMenuBehaviour::ShowPlayerInfo(engine::GameObject*) {
    PlayerMenuEntries::ShowPlayerInfo(contextMenu.get(), chatPlayer_);
}

// The menu closes even when there is no window or no player to address.
void ChatMenuBehaviour::SendChatMessage(engine::GameObject*) {
    if (chatController != nullptr && chatPlayer_)
        chatController->InsertNickName(chatPlayer_->NickName());
    if (HV::ContextMenu* menu = contextMenu.get())
        menu->HideContextMenu();
}

// The steps run at different times: the question shows now, the request starts on Yes, and `done`
// runs when the request calls back. It gets the menu, or null if that is gone by then, and the
// player asked about.
template <class Done>
void ChatMenuBehaviour::AskAndPost(const char* key, const char* route, Done done) {
    if (HV::ContextMenu* menu = contextMenu.get())
        menu->HideContextMenu();
    if (!chatPlayer_)
        return;
    // Both captures guard against the wait for the answer. The reference can turn empty if the
    // menu is destroyed meanwhile, and the copied player stays the same if the menu is opened on
    // another name.
    const engine::Ref<ChatMenuBehaviour> self(this);
    MessageBox::Show(MessageBox::Type::Question, Localizer::GetText(key, chatPlayer_->NickName()),
                     [self, route, player = *chatPlayer_, done](MessageBox::Answer answer) {
                         if (answer != MessageBox::Answer::Yes)
                             return;
                         std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest(route);
                         request->Form().AddField("playerId", std::to_string(player.Id()));
                         Http::Manager::StartAsyncRequest(
                             std::move(request),
                             [self, player, done](Http::Response&) { done(self.get(), player); });
                     });
}

// The notice needs nothing from the menu, so it shows even after the menu is gone.
void ChatMenuBehaviour::ChatBanQuestion(engine::GameObject*) {
    AskAndPost("lblChatBanConfirmation", BAN_ROUTE, [](ChatMenuBehaviour*, const HV::Models::Player& player) {
        engine::Debug::Log("[ChatMenu] " + player.NickName() + " is banned from the chat.");
        MessageBox::Show(MessageBox::Type::Info,
                         Localizer::GetText("lblChatBanned", player.NickName(), BanDurationText()));
    });
}

void ChatMenuBehaviour::ChatComplainQuestion(engine::GameObject*) {
    AskAndPost("lblChatComplaintConfirmation", COMPLAINT_ROUTE,
               [](ChatMenuBehaviour*, const HV::Models::Player& player) {
                   engine::Debug::Log("[ChatMenu] The complaint about " + player.NickName() + " is taken.");
                   MessageBox::Show(MessageBox::Type::Info,
                                    Localizer::GetText("lblChatComplaintSubmitted", player.NickName()));
               });
}

// The id is stored only once the request is done, not when the question is answered. From then on
// the blacklist entry stays hidden for this player.
void ChatMenuBehaviour::OnChatBlacklist(engine::GameObject*) {
    AskAndPost("lblChatBlacklistConfirmation", BLACKLIST_ROUTE,
               [](ChatMenuBehaviour* menu, const HV::Models::Player& player) {
                   // The chat may have been closed while the request ran; the notice is shown all
                   // the same.
                   if (menu != nullptr)
                       menu->blacklistedPlayerIds_.push_back(player.Id());
                   engine::Debug::Log("[ChatMenu] " + player.NickName() + " is on the blacklist.");
                   MessageBox::Show(MessageBox::Type::Info,
                                    Localizer::GetText("lblChatBlacklisted", player.NickName()));
               });
}
