/*
 * Opens the context menus of leaderboard rows and carries out their entries. A click on a row
 * stores a copy of its player or clan, sets which entries are visible and opens the menu; the
 * entry handlers bound in Start later act on that stored copy. The shared base places the menu so
 * that it fits the scroll area taken from the leaderboard controller. Friend entries are delegated
 * to PlayerMenuEntries, while a clan join goes through a question box and then an HTTP request.
 */
#include "game/scores/ScoresMenuBehaviour.h"

#include <memory>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIItem.h"
#include "engine/ui/Widget.h"
#include "game/chat/ClansManager.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/scores/IScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/social/FriendsManager.h"
#include "game/ui/ContextMenu.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(ScoresMenuBehaviourPlayer, "ScoresMenuBehaviourPlayer");
ENGINE_REGISTER_COMPONENT(ScoresMenuBehaviourClan, "ScoresMenuBehaviourClan");

// The controller is optional and stays null when none is bound. A scroll area that is already set,
// by the scene or by SetScrollArea, is kept.
void ScoresMenuBehaviour::Inject(engine::di::Container& container) {
    scoresController = container.TryResolve<IScoresController>();
    if (scoresController != nullptr && !scoresScrollAreaUILayout)
        scoresScrollAreaUILayout = scoresController->ScoresScrollAreaUILayout();
}

// Second chance for the scroll area, for a controller that was assigned without injection or had
// no layout to give at that time.
void ScoresMenuBehaviour::Awake() {
    MenuBehaviour::Awake();
    if (scoresController != nullptr && !scoresScrollAreaUILayout)
        scoresScrollAreaUILayout = scoresController->ScoresScrollAreaUILayout();
}

// Puts the menu at the row, measures its background there, and shifts it vertically if it sticks
// out of the scroll area. The horizontal position stays that of the row.
void ScoresMenuBehaviour::SetContextMenuPosition(engine::ui::UIItem* clickedItem,
                                                 engine::ui::Layout* itemLayout) {
    HV::ContextMenu* menu = contextMenu.get();
    if (menu == nullptr || clickedItem == nullptr) {
        engine::Debug::Log("SetContextMenuPosition(). Some Parameters are null!");
        return;
    }
    engine::Transform* menuTransform = menu->transform();
    const engine::Vector3 p = clickedItem->transform()->position();
    // The menu has to move before WorldBounds is read below; otherwise the bounds would be those
    // of the place where it last opened.
    menuTransform->SetPosition(p);
    float y = p.y;
    const engine::ui::Layout* area = scoresScrollAreaUILayout.get();
    const engine::ui::Widget* background = sprBgRenderer.get();
    // Without an area or a background there is nothing to measure, and the menu stays at the row.
    if (area != nullptr && background != nullptr) {
        const float top = area->GetMaxBounds().y;
        const float bottom = area->GetMinBounds().y;
        const engine::Bounds extent = background->WorldBounds();
        // The background is taken to hang down from the menu's origin, so the origin goes one
        // height above the bottom edge. With an area from 0 to 400 and a menu 150 high, a row at
        // 100 gives a span of -50 to 100 and moves the menu to 150; a row at 450 gives 300 to 450
        // and moves it to 400. The bottom is tested first, so it wins when the menu overruns both
        // edges.
        if (bottom > extent.min().y)
            y = bottom + extent.size().y;
        else if (top < extent.max().y)
            y = top;
    }
    menuTransform->SetPosition({p.x, y, p.z});
    MenuBehaviour::SetContextMenuPosition(clickedItem, itemLayout);
}

// Looked up on each use, so a process-wide manager created after this menu is still found.
FriendsManager* ScoresMenuBehaviourPlayer::Friends() const {
    return friendsManager != nullptr ? friendsManager : FriendsManager::Instance();
}

void ScoresMenuBehaviourPlayer::Start() {
    BindEntry(ADD_ENTRY, &ScoresMenuBehaviourPlayer::OnAddToFriends);
    BindEntry(REMOVE_ENTRY, &ScoresMenuBehaviourPlayer::OnRemoveFromFriends);
    BindEntry(INFO_ENTRY, &ScoresMenuBehaviourPlayer::ShowPlayerInfo);
}

void ScoresMenuBehaviourPlayer::ShowContextMenu(engine::ui::UIItem* clickedItem,
                                                engine::ui::Layout* itemLayout,
                                                const HV::Models::Player& player) {
    // Stored before the menu opens, because the entry handlers receive just the pressed object and
    // read the player from here.
    scoresPlayer_ = player;
    PlayerMenuEntries::ShowFriendEntries(contextMenu.get(), Friends(), player.Id());
    MenuBehaviour::ShowContextMenu(clickedItem, itemLayout);
    // Logged after opening, so VisibleEntries reports the entries as they were set for this
    // player.
    engine::Debug::Log(core::Format("[ScoresMenu] The player menu of {0} offers {1}.",
                                    ScoresItem::PlainName(player.NickName()), VisibleEntries()));
}

void ScoresMenuBehaviourPlayer::OnAddToFriends(engine::GameObject*) {
    PlayerMenuEntries::AddToFriends(contextMenu.get(), Friends(), scoresPlayer_);
}

void ScoresMenuBehaviourPlayer::OnRemoveFromFriends(engine::GameObject*) {
    PlayerMenuEntries::RemoveFromFriends(contextMenu.get(), Friends(), scoresPlayer_);
}

void ScoresMenuBehaviourPlayer::ShowPlayerInfo(engine::GameObject*) {
    PlayerMenuEntries::ShowPlayerInfo(contextMenu.get(), scoresPlayer_);
}

bool ScoresMenuBehaviourClan::CanAskToJoin(const HV::Models::Clan& clan) {
    // The member limit is exclusive and the level limit inclusive: with a limit of 10, a clan of 9
    // can be asked and a clan of 10 can't.
    return ProfileInfo::Clan() == nullptr && clan.membersCount < GameDataOptions::maxClanMembers &&
           ProfileInfo::Level() >= GameDataOptions::accountManagementMinLevel;
}

void ScoresMenuBehaviourClan::Start() {
    BindEntry(INFO_ENTRY, &ScoresMenuBehaviourClan::ShowClanInfo);
    BindEntry(JOIN_ENTRY, &ScoresMenuBehaviourClan::OnClanApplyToJoin);
}

void ScoresMenuBehaviourClan::ShowContextMenu(engine::ui::UIItem* clickedItem, engine::ui::Layout* itemLayout,
                                              const HV::Models::Clan& clan) {
    scoresClan_ = clan;
    // The same menu serves one clan after another, so the entry is set both ways; hiding alone
    // would leave it missing for the next clan.
    if (HV::ContextMenu* menu = contextMenu.get())
        CanAskToJoin(clan) ? menu->ShowMenuItem(JOIN_ENTRY) : menu->HideMenuItem(JOIN_ENTRY);
    MenuBehaviour::ShowContextMenu(clickedItem, itemLayout);
    engine::Debug::Log(core::Format("[ScoresMenu] The clan menu of {0} ({1} members) offers {2}.",
                                    ScoresItem::PlainName(clan.name), clan.membersCount, VisibleEntries()));
}

void ScoresMenuBehaviourClan::ShowClanInfo(engine::GameObject*) {
    // Without a manager or a stored clan no page opens, but the menu still closes.
    if (ClansManager* clans = ClansManager::Instance(); clans != nullptr && scoresClan_)
        clans->OpenParticularClanWebPage(*scoresClan_);
    if (HV::ContextMenu* menu = contextMenu.get())
        menu->HideContextMenu();
}

void ScoresMenuBehaviourClan::OnClanApplyToJoin(engine::GameObject*) {
    if (HV::ContextMenu* menu = contextMenu.get())
        menu->HideContextMenu();
    // No row has been clicked yet, so there is no clan to ask about.
    if (!scoresClan_)
        return;
    // The answer comes later, when this menu may be destroyed or opened for another clan. The Ref
    // lets the callback notice the first, and the copied clan keeps the request on the one named
    // in the question.
    const engine::Ref<ScoresMenuBehaviourClan> self(this);
    MessageBox::Show(MessageBox::Type::Question,
                     Localizer::GetText("lblClanApplyToJoin", ScoresItem::PlainName(scoresClan_->name)),
                     [self, clan = *scoresClan_](MessageBox::Answer answer) {
                         if (answer != MessageBox::Answer::Yes)
                             return;
                         // A separate limit from the account level in CanAskToJoin: the entry can
                         // be visible and the request still be refused here. The level is read at
                         // the moment of the answer.
                         if (ProfileInfo::Level() < ProfileInfo::ClanJoinMinLevel()) {
                             MessageBox::Show(MessageBox::Type::Info, "Min Level is 10");
                             return;
                         }
                         if (ScoresMenuBehaviourClan* menu = self.get())
                             menu->SendJoinRequest(clan);
                     });
}

void ScoresMenuBehaviourClan::SendJoinRequest(const HV::Models::Clan& clan) {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/player/addClanRequest");
    request->Form().AddField("clanId", std::to_string(clan.id));
    // The callback keeps the plain name by value, since `clan` is a reference that need not live
    // until the response arrives.
    Http::Manager::StartAsyncRequest(std::move(request), [name = ScoresItem::PlainName(clan.name)](
                                                             Http::Response&) {
        MessageBox::Show(
            MessageBox::Type::Info,
            Localizer::GetText("lblClanAppliedToJoin", name,
                               Clock::GetTimerString(GameDataOptions::chatModeratorAvailableBanTime, true)));
    });
}
