/*
 * Shows the battle feed, a fixed stack of lines for quick-chat commands and kills. Awake builds
 * the shell lookup and one line per slot; the event handlers turn each command or kill into a
 * record and pass it to AddItem. AddItem puts the record at the front of itemsData, cuts the list
 * to its limit and repaints through UpdateChatItems, where slot k shows record k. Lines hide
 * themselves once their record expires, while UpdateVisibility decides whether the whole panel
 * gives way to other windows.
 */
#include "game/hud/panels/BattleChatPanel.h"

#include <optional>
#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/Value.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/hud/BattleChatPanelItemData.h"
#include "game/hud/HudPeers.h"
#include "game/hud/panels/BattleChatCommands.h"
#include "game/hud/panels/BattleSettings.h"
#include "game/hud/panels/StatTable.h"
#include "game/hud/panels/StatTableRow.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(BattleChatPanelItem, "BattleChatPanelItem");
ENGINE_REGISTER_COMPONENT(BattleChatPanel, "BattleChatPanel");

namespace {

constexpr core::InstanceSlot<BattleChatPanel> instance{};

constexpr int EVENT_PRIORITY = 3;
// Used for a kill whose shell type has no entry in the dictionary.
constexpr const char* DEFAULT_KILL_ICON = "bonus_kill";

using hud::ShipOf;

// Tolerates a missing label, so a line laid out without one still paints its other parts.
void SetLabel(engine::ui::Label* label, const std::string& text, engine::Color color) {
    if (!label)
        return;
    label->SetText(text);
    label->SetColor(color);
}

}  // namespace

void BattleChatPanelShellData::Fields(engine::FieldVisitor& f) {
    f("shellType", shellType);
    f("spriteName", spriteName);
}

void BattleChatPanelItem::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("sprFlag", sprFlag);
    f("sprIcon", sprIcon);
    f("lblPlayerNick", lblPlayerNick);
    f("lblMessage", lblMessage);
    f("myNickColor", myNickColor);
    f("friendNickColor", friendNickColor);
    f("enemyNickColor", enemyNickColor);
    f("normalChatMessageColor", normalChatMessageColor);
}

void BattleChatPanelItem::SetActive(bool active) {
    // Switches the wrapper and not the line's own object. Without a wrapper the call does nothing
    // and IsShown reports false.
    if (engine::GameObject* shown = wrapper.get())
        shown->SetActive(active);
}

bool BattleChatPanelItem::IsShown() const {
    const engine::GameObject* shown = wrapper.get();
    return shown && shown->activeSelf();
}

void BattleChatPanelItem::Setup(std::shared_ptr<BattleChatPanelItemData> record) {
    // The line shares ownership of the record, so Update can go on asking it for its age after the
    // panel has dropped it from the list. A null record clears the data but leaves the old texts
    // in place.
    data = std::move(record);
    if (!data)
        return;
    const auto colorOf = [this](int32_t playerId) {
        const VehicleController* ship = ShipOf(playerId);
        // A player with no ship in the battle is painted as an enemy. The main ship is tested
        // before friendship, so the own nick keeps its own color.
        if (ship == nullptr)
            return enemyNickColor;
        if (ship->IsMain())
            return myNickColor;
        return ship->IsMainsFriend() ? friendNickColor : enemyNickColor;
    };
    if (engine::ui::Sprite* flag = sprFlag.get())
        flag->SetSprite(data->Country());
    // Peers choose their names: no peer paints the feed.
    SetLabel(lblPlayerNick.get(), WithoutColorCodes(data->PlayerNickname()), colorOf(data->PlayerId()));
    // The record's type selects the layout: a kill shows killer, shell icon and victim, anything
    // else shows sender and message text.
    auto* kill = dynamic_cast<BattleInfoPanelKillingItemData*>(data.get());
    engine::ui::Sprite* icon = sprIcon.get();
    if (kill == nullptr) {
        // Lines are reused, so an icon left on by an earlier kill has to be switched off here.
        if (icon)
            icon->gameObject()->SetActive(false);
        SetLabel(lblMessage.get(), data->ChatMessage(), normalChatMessageColor);
        return;
    }
    if (icon) {
        const BattleChatPanel* feed = BattleChatPanel::Instance();
        // The pointer leads into the feed's dictionary and is used at once, not stored.
        const BattleChatPanel::ShellData* shell = feed ? feed->GetShellData(kill->ShellType()) : nullptr;
        icon->SetSprite(shell ? shell->spriteName : std::string(DEFAULT_KILL_ICON));
        icon->gameObject()->SetActive(true);
    }
    SetLabel(lblMessage.get(), WithoutColorCodes(kill->VictimName()), colorOf(kill->VictimId()));
}

void BattleChatPanelItem::Update() {
    // Hiding leaves the record in the panel's list; UpdateChatItems checks IsLive again, so a
    // later repaint does not bring the expired line back.
    if (IsShown() && data && !data->IsLive())
        SetActive(false);
}

void BattleChatPanel::Fields(engine::FieldVisitor& f) {
    InterfaceModuleBase::Fields(f);
    f("itemsParent", itemsParent);
    f("prefab", prefab);
    f("itemsDirection", itemsDirection);
    f("itemHeight", itemHeight);
    f("distanceBetweenItems", distanceBetweenItems);
    f("shellsData", shellsData);
}

BattleChatPanel* BattleChatPanel::Instance() {
    return instance;
}

bool BattleChatPanel::OnScreen() {
    const BattleChatPanel* feed = Instance();
    return feed && feed->IsActive();
}

void BattleChatPanel::Awake() {
    // Published first, so that code running during the rest of Awake can reach the feed through
    // Instance().
    instance.Take(this);
    InterfaceModuleBase::Awake();
    Subscribe(true);
    // The landmine icon is added in code for these two games, and must be added before the loop
    // below copies the list into the dictionary.
    if (GameData::IsGame(Game::CinderVale | Game::NovaRidge))
        shellsData.push_back({GunShellInfo::ShellType::Landmine, "bonus_landmine"});
    for (const ShellData& shell : shellsData)
        shellsDataDic.insert_or_assign(shell.shellType, shell);
    const BattleChatPanelItem* line = prefab.get();
    if (!line)
        return;
    for (int k = 0; k < GameData::battleChatPanelItemsMaxCount; ++k) {
        engine::GameObject* copy = engine::Instantiate(line->gameObject(), itemsParent.get());
        // The copy itself is on while its wrapper is switched off below, so showing a line later
        // takes only the wrapper.
        copy->SetActive(true);
        // Slot 0 sits at the parent's origin and the others stack away from it. With a height of
        // 30 and a gap of 5, slot 2 lies at 70, or at -70 when itemsDirection is set.
        const float step = (itemHeight + distanceBetweenItems) * static_cast<float>(itemsDirection ? -k : k);
        copy->transform()->SetLocalPosition({0, step, 0});
        if (BattleChatPanelItem* item = copy->GetComponent<BattleChatPanelItem>()) {
            item->SetActive(false);
            // Keyed by slot number, which is also the index of the record shown. A copy without
            // the component leaves its slot out.
            itemsDic[k] = item;
        }
    }
}

void BattleChatPanel::OnDestroy() {
    InterfaceModuleBase::OnDestroy();
    Subscribe(false);
    instance.Release(this);
}

void BattleChatPanel::Subscribe(bool on) {
    // In BeastQuarrels the feed does not listen to quick-chat commands, while kills still arrive.
    // Only the subscribing branch depends on this.
    const bool commands = !GameData::IsGame(Game::BeastQuarrels);
    if (on) {
        Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility, &BattleChatPanel::OnWindow>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::MessageBoxChangeVisibility, &BattleChatPanel::OnWindow>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::OnBattleChatCommandsChangeVisibility, &BattleChatPanel::OnWindow>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::OnBattleSettingsChangeVisibility, &BattleChatPanel::OnWindow>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::BattleEnd, &BattleChatPanel::OnBattleEnd>(this, EVENT_PRIORITY);
        if (commands)
            Dispatcher::Subscribe<EventId::BattleChatCommand, &BattleChatPanel::OnBattleChatCommand>(
                this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankKilled, &BattleChatPanel::OnTankKilled>(this, EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility, &BattleChatPanel::OnWindow>(this);
        Dispatcher::Unsubscribe<EventId::MessageBoxChangeVisibility, &BattleChatPanel::OnWindow>(this);
        Dispatcher::Unsubscribe<EventId::OnBattleChatCommandsChangeVisibility, &BattleChatPanel::OnWindow>(
            this);
        Dispatcher::Unsubscribe<EventId::OnBattleSettingsChangeVisibility, &BattleChatPanel::OnWindow>(this);
        Dispatcher::Unsubscribe<EventId::BattleEnd, &BattleChatPanel::OnBattleEnd>(this);
        Dispatcher::Unsubscribe<EventId::BattleChatCommand, &BattleChatPanel::OnBattleChatCommand>(this);
        Dispatcher::Unsubscribe<EventId::TankKilled, &BattleChatPanel::OnTankKilled>(this);
    }
}

void BattleChatPanel::UpdateVisibility() {
    // Every window is asked afresh instead of relying on one event's flag: if the settings close
    // while the stat table is still open, the feed stays hidden.
    if (BattleController::IsBattleFinished() || MessageBox::IsShown() || StatTable::OnScreen() ||
        BattleSettings::OnScreen()) {
        SetActive(false);
        return;
    }
    // With none of those windows up, the feed and the command panel take turns: one shows while
    // the other is hidden.
    SetActive(!BattleChatCommands::OnScreen());
}

void BattleChatPanel::OnBattleChatCommand(EventInfo_U& info) {
    const std::optional<hud::ChatCommand> command = hud::ReadChatCommand(info);
    if (!command) {
        engine::Debug::LogWarning(
            core::Format("[BattleChatPanel] Dropped a quick-chat command of actor {0}: it names no command.",
                         Dispatcher::Sender()));
        return;
    }
    const int32_t sender = command->senderId;
    // An empty optional also differs from the sender, so a payload without a readable number at
    // item 0 is logged as well. This only warns; the record below uses the command's senderId.
    if (const std::optional<int32_t> named = hud::IntItem(info, 0); named != sender)
        engine::Debug::LogWarning(
            core::Format("[BattleChatPanel] A quick-chat command of actor {0} names another sender; it is "
                         "shown under its own.",
                         sender));
    // A sender without a ship in the battle gets no line, and the command is dropped.
    if (ShipOf(sender) == nullptr) {
        engine::Debug::LogError(
            core::Format("BattleChatPanel. Cant find player {0} in BattleController.allVehicles", sender));
        return;
    }
    // The time is read on arrival, so a line's age counts from when this client received the
    // command.
    auto record = std::make_shared<BattleChatPanelItemData>(
        sender, static_cast<BattleChatCommands::CommandId>(command->commandId),
        engine::Time::realtimeSinceStartup());
    engine::Debug::Log(core::Format("[BattleChatPanel] {0}: {1}", WithoutColorCodes(record->PlayerNickname()),
                                    record->ChatMessage()));
    // The move comes last because the log above still reads the record.
    AddItem(std::move(record));
}

void BattleChatPanel::OnTankKilled(EventInfo_III& info) {
    // The event carries the victim first, then the killer, then the shell type.
    AddKillBattleChatPanelData(info.int1, info.int2, static_cast<GunShellInfo::ShellType>(info.int3));
}

void BattleChatPanel::AddKillBattleChatPanelData(int32_t victimId, int32_t killerId,
                                                 GunShellInfo::ShellType shellType) {
    const VehicleController* victim = ShipOf(victimId);
    const VehicleController* killer = ShipOf(killerId);
    // Both ships must be known, or the kill is left out of the feed.
    if (victim == nullptr || killer == nullptr)
        return;
    // The killer takes the place of the sender and the victim follows as the extra part, the
    // reverse of this method's own parameter order. A ship without data gives an empty name.
    AddItem(std::make_shared<BattleInfoPanelKillingItemData>(
        killerId, killer->data ? killer->data->playerName : std::string(),
        BattleChatCommands::CommandId::Killing, engine::Time::realtimeSinceStartup(), victimId,
        victim->data ? victim->data->playerName : std::string(), shellType));
}

void BattleChatPanel::AddItem(std::shared_ptr<BattleChatPanelItemData> record) {
    if (BattleController::Instance() == nullptr || !record)
        return;
    // Newest first, so every older record moves one slot on.
    itemsData.insert(itemsData.begin(), std::move(record));
    // The limit is read anew on each call. Clamping at 0 keeps a negative setting from turning
    // into a huge size_t, and a limit of 0 empties the list.
    const auto most = static_cast<size_t>(std::max(0, GameData::battleChatPanelItemsMaxCount.live()));
    if (itemsData.size() > most)
        itemsData.resize(most);
    UpdateChatItems();
}

void BattleChatPanel::UpdateChatItems() {
    // All lines are repainted, since one insertion shifts the record of every slot.
    for (const auto& [slot, ref] : itemsDic) {
        BattleChatPanelItem* line = ref.get();
        if (!line)
            continue;
        const size_t index = static_cast<size_t>(slot);
        // Slots past the end of the list, or whose record has expired, are hidden; live records
        // keep their own index and do not move up to fill a gap.
        if (index < itemsData.size() && itemsData[index]->IsLive()) {
            // Filled before it is shown, so the line does not appear with its previous texts.
            line->Setup(itemsData[index]);
            line->SetActive(true);
        } else {
            line->SetActive(false);
        }
    }
}

BattleChatPanelItem* BattleChatPanel::Line(int slot) const {
    const auto found = itemsDic.find(slot);
    // Null stands both for a slot that was not created and for a line whose object is gone.
    return found == itemsDic.end() ? nullptr : found->second.get();
}

const BattleChatPanel::ShellData* BattleChatPanel::GetShellData(GunShellInfo::ShellType shellType) const {
    const auto found = shellsDataDic.find(shellType);
    // Points into the panel's own dictionary, so the result must not outlive the panel; null means
    // the type has no entry.
    return found == shellsDataDic.end() ? nullptr : &found->second;
}
