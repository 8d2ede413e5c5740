#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/bus/fwd.h"
#include "game/hud/InterfaceModuleBase.h"

class BattleChatPanelItemData;

// The weapon icon of a kill line for one shell kind.
struct BattleChatPanelShellData {
    GunShellInfo::ShellType shellType = GunShellInfo::ShellType::Usual;
    std::string spriteName;
    void Fields(engine::FieldVisitor& f);
};

// One line of the battle feed: who said what, or who sank whom with what.
class BattleChatPanelItem : public engine::Script {
public:
    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::ui::Sprite> sprFlag;
    engine::Ref<engine::ui::Sprite> sprIcon;
    engine::Ref<engine::ui::Label> lblPlayerNick;
    engine::Ref<engine::ui::Label> lblMessage;
    engine::Color myNickColor = engine::Color::white();
    engine::Color friendNickColor = engine::Color::white();
    engine::Color enemyNickColor = engine::Color::white();
    engine::Color normalChatMessageColor = engine::Color::white();

    void SetActive(bool active);
    bool IsShown() const;
    void Setup(std::shared_ptr<BattleChatPanelItemData> record);
    const BattleChatPanelItemData* Data() const { return data.get(); }

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    std::shared_ptr<BattleChatPanelItemData> data;
};

// The battle feed: the newest quick-chat commands and kills, three at most, each for ten seconds; it steps
// aside while a window covers the battle and after the battle's end.
class BattleChatPanel : public InterfaceModuleBase {
public:
    using ShellData = BattleChatPanelShellData;

    engine::Ref<engine::Transform> itemsParent;
    engine::Ref<BattleChatPanelItem> prefab;
    bool itemsDirection = true;
    float itemHeight = 60;
    float distanceBetweenItems = 10;
    std::vector<ShellData> shellsData;

    static BattleChatPanel* Instance();
    static bool OnScreen();

    void AddItem(std::shared_ptr<BattleChatPanelItemData> record);
    const ShellData* GetShellData(GunShellInfo::ShellType shellType) const;
    void AddKillBattleChatPanelData(int32_t victimId, int32_t killerId, GunShellInfo::ShellType shellType);
    void UpdateVisibility();
    const std::vector<std::shared_ptr<BattleChatPanelItemData>>& ItemsData() const { return itemsData; }
    BattleChatPanelItem* Line(int slot) const;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Subscribe(bool on);
    void UpdateChatItems();
    void OnWindow(EventInfo_B&) { UpdateVisibility(); }
    void OnBattleEnd(EventInfo_I&) { UpdateVisibility(); }
    void OnBattleChatCommand(EventInfo_U& info);
    void OnTankKilled(EventInfo_III& info);

    std::map<int, engine::Ref<BattleChatPanelItem>> itemsDic;
    std::vector<std::shared_ptr<BattleChatPanelItemData>> itemsData;
    std::map<GunShellInfo::ShellType, ShellData> shellsDataDic;
};
