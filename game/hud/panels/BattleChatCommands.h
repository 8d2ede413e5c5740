#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"
#include "game/hud/InterfaceModuleBase.h"

// A quick-chat command button: the command it sends.
class BattleChatCommandItem : public engine::Script {
public:
    int32_t id = 0;

    void Fields(engine::FieldVisitor& f) override;
};

// The panel of quick-chat commands: a press sends the command to every human team mate (everybody human in
// deathmatch), the sender included, and the panel cannot be opened again for the cool-down.
class BattleChatCommands : public InterfaceModuleBase {
public:
    // The numbers travel in the quick-chat event and select the text; Killing marks the feed's kill lines and
    // is never sent. Named apart from the object's own Id().
    enum class CommandId : int32_t {
        Attack = 0,
        Affirmative = 1,
        HelpMe = 2,
        NotInterfere = 3,
        Negative = 4,
        Thanks = 5,
        Killing = 6
    };

    static BattleChatCommands* Instance();
    static bool OnScreen();

    bool CanSend() const;
    float LastCommandSendTime() const { return lastCommandSendTime; }
    // Toggles the panel, only when a command may be sent.
    void OpenChatCommands(engine::GameObject* item);
    // The pressed command goes out while the own ship is in the battle, and the panel closes.
    void OnCommandClick(engine::GameObject* item);
    void SendChatMessage(int32_t senderId, const BattleChatCommandItem& item);

    void Awake() override;
    void OnDestroy() override;

protected:
    void AfterStateChange() override;

private:
    void Subscribe(bool on);
    void BindCommands(bool bind);
    void CloseOnWindow(EventInfo_B& info);

    float lastCommandSendTime = 0;
};
