/*
 * Carries a quick-chat command from a button press to its recipients. A press reaches
 * OnCommandClick, which needs the player's own vehicle and passes the button's item to
 * SendChatMessage; that sends one event per recipient and stamps the time from which CanSend
 * measures the cool-down. Awake publishes the panel in the instance slot, subscribes to window
 * events and binds the buttons, and OnDestroy undoes all of it. Another window opening closes the
 * panel, and its own state changes are announced for the chat feed.
 */
#include "game/hud/panels/BattleChatCommands.h"

#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/Value.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(BattleChatCommandItem, "BattleChatCommandItem");
ENGINE_REGISTER_COMPONENT(BattleChatCommands, "BattleChatCommands");

namespace {

constexpr core::InstanceSlot<BattleChatCommands> instance{};

constexpr int EVENT_PRIORITY = 3;

}  // namespace

void BattleChatCommandItem::Fields(engine::FieldVisitor& f) {
    // If the visitor supplies no id, the item keeps its default 0, which is a real command,
    // Attack.
    f("id", id);
}

BattleChatCommands* BattleChatCommands::Instance() {
    return instance;
}

bool BattleChatCommands::OnScreen() {
    const BattleChatCommands* panel = Instance();
    // With no panel in the slot, as before Awake or after OnDestroy, the answer is false.
    return panel && panel->IsActive();
}

void BattleChatCommands::Awake() {
    // The slot is taken before the base Awake, so a state change made in there would already find
    // Instance() set; OnDestroy releases it last to match.
    instance.Take(this);
    InterfaceModuleBase::Awake();
    Subscribe(true);
    BindCommands(true);
}

void BattleChatCommands::OnDestroy() {
    InterfaceModuleBase::OnDestroy();
    Subscribe(false);
    BindCommands(false);
    instance.Release(this);
}

void BattleChatCommands::BindCommands(bool bind) {
    for (BattleChatCommandItem* item : gameObject()->GetComponentsInChildren<BattleChatCommandItem>(true)) {
        engine::ui::Button* button = item->gameObject()->GetComponent<engine::ui::Button>();
        if (!button)
            continue;
        // Add and Remove each get a freshly built delegate, so both passes must name the same
        // object and method for the removal to match.
        const auto handler = engine::MakeDelegate(this, &BattleChatCommands::OnCommandClick);
        if (bind)
            button->clicked().Add(handler);
        else
            button->clicked().Remove(handler);
    }
}

void BattleChatCommands::Subscribe(bool on) {
    if (on) {
        Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility, &BattleChatCommands::CloseOnWindow>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::MessageBoxChangeVisibility, &BattleChatCommands::CloseOnWindow>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::OnNotifierChangeVisibility, &BattleChatCommands::CloseOnWindow>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::OnBattleSettingsChangeVisibility, &BattleChatCommands::CloseOnWindow>(
            this, EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility, &BattleChatCommands::CloseOnWindow>(
            this);
        Dispatcher::Unsubscribe<EventId::MessageBoxChangeVisibility, &BattleChatCommands::CloseOnWindow>(
            this);
        Dispatcher::Unsubscribe<EventId::OnNotifierChangeVisibility, &BattleChatCommands::CloseOnWindow>(
            this);
        Dispatcher::Unsubscribe<EventId::OnBattleSettingsChangeVisibility,
                                &BattleChatCommands::CloseOnWindow>(this);
    }
}

void BattleChatCommands::CloseOnWindow(EventInfo_B& info) {
    // Only a window that opens (bool1 true) closes the panel; one that closes does not bring it
    // back.
    if (info.bool1 && IsActive())
        SetActive(false);
}

void BattleChatCommands::AfterStateChange() {
    EventInfo_B shown(IsActive());
    Dispatcher::Send<EventId::OnBattleChatCommandsChangeVisibility>(shown);
}

bool BattleChatCommands::CanSend() const {
    // The comparison is strict: with an interval of 5 and a send at 100, a call at 105 is still
    // refused and one at 105.1 passes. The stamp starts at 0, so the first interval after startup
    // is refused too.
    return engine::Time::realtimeSinceStartup() >
           lastCommandSendTime + GameData::battleChatMessageSendInterval;
}

void BattleChatCommands::OpenChatCommands(engine::GameObject*) {
    if (CanSend())
        Toggle();
}

void BattleChatCommands::OnCommandClick(engine::GameObject* item) {
    const VehicleController* mine = BattleController::MyVehicle();
    if (mine == nullptr || item == nullptr)
        return;
    const BattleChatCommandItem* command = item->GetComponent<BattleChatCommandItem>();
    if (command == nullptr)
        return;
    // A vehicle without data still sends, under the id that BattleController holds for the local
    // player.
    SendChatMessage(mine->data ? mine->data->playerId : BattleController::MyPlayerId(), *command);
    SetActive(false);
}

void BattleChatCommands::SendChatMessage(int32_t senderId, const BattleChatCommandItem& item) {
    const BattleController* battle = BattleController::Instance();
    if (battle == nullptr)
        return;
    const std::vector<int> recipients =
        battle->GetVehiclesIdList(BattleController::VehiclesSet::AllInDeathMatchOrYourTeamExcludeBots);
    // The order matters to the receiver: the feed compares item 0 with the sender, and the command
    // id follows it. One payload serves all recipients.
    EventInfo_U payload(engine::rooms::Array{engine::rooms::Value(senderId), engine::rooms::Value(item.id)});
    // Stamped before the loop, so the cool-down starts even when the recipient list is empty.
    lastCommandSendTime = engine::Time::realtimeSinceStartup();
    engine::Debug::Log(
        core::Format("[BattleChatCommands] Quick chat {0} to {1} players.", item.id, recipients.size()));
    for (int recipient : recipients)
        Dispatcher::Send<EventId::BattleChatCommand>(payload, Dispatcher::EventTargetType::ToSpecific,
                                                     recipient);
}
