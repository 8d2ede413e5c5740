#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/hud/panels/BattleChatCommands.h"

// One quick-chat message or feed line: who said it (room player id), what, and when (real time since start).
class BattleChatPanelItemData {
public:
    BattleChatPanelItemData(int32_t playerId, BattleChatCommands::CommandId messageId, float showingTime);
    BattleChatPanelItemData(int32_t playerId, std::string playerNickname,
                            BattleChatCommands::CommandId messageId, float showingTime);
    virtual ~BattleChatPanelItemData() = default;

    int32_t PlayerId() const { return playerId; }
    void SetPlayerId(int32_t value) { playerId = value; }
    BattleChatCommands::CommandId MessageId() const { return messageId; }
    void SetMessageId(BattleChatCommands::CommandId value) { messageId = value; }
    float ShowingTime() const { return showingTime; }
    bool IsLive() const;
    // "xx" for a player who has no ship in the battle or hides the flag.
    std::string Country() const;
    // Found once, from the player's ship; empty (and kept empty) when the player has none.
    const std::string& PlayerNickname();
    std::string ChatMessage() const;

protected:
    int32_t playerId = 0;
    BattleChatCommands::CommandId messageId = BattleChatCommands::CommandId::Attack;
    float showingTime = 0;
    std::optional<std::string> cachedPlayerNickname;
};

// A kill line of the feed: the killer is the record's player; the victim and the shell kind come with it.
class BattleInfoPanelKillingItemData final : public BattleChatPanelItemData {
public:
    BattleInfoPanelKillingItemData(int32_t killerId, std::string killerName,
                                   BattleChatCommands::CommandId messageId, float showingTime,
                                   int32_t victimId, std::optional<std::string> victimName,
                                   GunShellInfo::ShellType shellType);

    int32_t VictimId() const { return victimId; }
    void SetVictimId(int32_t value) { victimId = value; }
    GunShellInfo::ShellType ShellType() const { return shellType; }
    void SetShellType(GunShellInfo::ShellType value) { shellType = value; }
    // Found at most once; a victim gone from the battle leaves it empty for good.
    const std::string& VictimName();

private:
    int32_t victimId = 0;
    GunShellInfo::ShellType shellType = GunShellInfo::ShellType::Usual;
    std::optional<std::string> cachedName;
};
