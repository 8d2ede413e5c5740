#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/ui/fwd.h"
#include "game/chat/IChatMenu.h"
#include "game/core/bus/fwd.h"
#include "game/social/Player.h"
#include "game/ui/MenuBehaviour.h"

class FriendsManager;
class IChatWindow;

// The menu opened on another player's name in the chat: friend requests, the player's card, addressing
// the player, a complaint, a moderator's ban and the own blacklist.
class ChatMenuBehaviour : public MenuBehaviour, public engine::di::Injectable, public IChatMenu {
public:
    static constexpr char BAN_ENTRY[] = "ChatBan";
    static constexpr char COMPLAINT_ENTRY[] = "ChatComplaint";
    static constexpr char BLACKLIST_ENTRY[] = "Blacklist";
    static constexpr char ADDRESS_ENTRY[] = "SendChatMessage";
    static constexpr const char* BAN_ROUTE = "/player/chatBan";
    static constexpr const char* COMPLAINT_ROUTE = "/player/chatComplaint";
    static constexpr const char* BLACKLIST_ROUTE = "/chat/blacklist/add";

    // The chat window and the friends manager of the hangar's container; the process-wide friends manager
    // when none is bound.
    IChatWindow* chatController = nullptr;
    FriendsManager* friendsManager = nullptr;
    engine::Ref<engine::ui::Layout> chatScrollAreaUILayout;

    const std::optional<HV::Models::Player>& ChatPlayer() const { return chatPlayer_; }
    const std::vector<int32_t>& BlacklistedPlayerIds() const { return blacklistedPlayerIds_; }
    // The ban's length as the ban entry and its notice show it.
    static std::string BanDurationText();

    void ShowContextMenu(engine::ui::UIItem* clickedItem, engine::ui::Layout* itemLayout,
                         const HV::Models::Player& player) override;
    void SetContextMenuPosition(engine::ui::UIItem* clickedItem, engine::ui::Layout* itemLayout) override;

    void OnAddToFriends(engine::GameObject* pressed = nullptr);
    void OnRemoveFromFriends(engine::GameObject* pressed = nullptr);
    void ShowPlayerInfo(engine::GameObject* pressed = nullptr);
    void SendChatMessage(engine::GameObject* pressed = nullptr);
    void ChatBanQuestion(engine::GameObject* pressed = nullptr);
    void ChatComplainQuestion(engine::GameObject* pressed = nullptr);
    void OnChatBlacklist(engine::GameObject* pressed = nullptr);

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    FriendsManager* Friends() const;
    void SetUpSpecialEntries(const HV::Models::Player& player);
    void LocalizeBanLabels(EventInfo_SimpleEvent&);
    void OnChatScrolled(engine::ui::ScrollArea*);
    // Asks the question of `key` about the player; on Yes posts `route` with its id and runs `done`.
    template <class Done>
    void AskAndPost(const char* key, const char* route, Done done);

    std::optional<HV::Models::Player> chatPlayer_;
    std::vector<int32_t> blacklistedPlayerIds_;
    engine::Ref<engine::ui::ScrollArea> scrolledArea_;
};
