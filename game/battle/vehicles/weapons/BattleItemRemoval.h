#pragma once

class BattleItem;

// The end of an item that the room's spawn event made on every client: its owning client ends its own copy
// and tells the others through the item's view, which take the word only from the actor that runs the item's
// owner.
class BattleItemRemoval {
public:
    static constexpr const char* RPC_NAME = "RemoveBattleItem";

    // Whether the actor the room stamped on a call about `item` runs it: the actor whose view id it holds
    // (the master for the room's own ids), or the one that runs the owner of its record now (the master for
    // a bot); 0 is this client itself.
    static bool SenderRunsOwner(const BattleItem& item, int sender);
    // Registers the remote call on the item's view; run when the item wakes.
    static void Listen(BattleItem& item);
    // On the owning client: ends the copy here and, in a room, on every other client. False elsewhere,
    // where nothing changes.
    static bool RemoveFromRoom(BattleItem& item);
    static bool IsOwnedHere(const BattleItem& item);
};
