#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/VehicleEffect.h"

// One cell of the item and effect panel: an icon with the seconds an effect has left, or a count.
class IECell : public engine::Script {
public:
    using IEIcon = IECellIcons::IEIcon;

    // A look of the icon set in the scene for one icon name.
    struct BonusData {
        std::string name;
        std::string sprite;
        engine::Vector3 spriteScale = engine::Vector3::one();
        std::vector<engine::Ref<engine::GameObject>> objectsToActivate;
        void Fields(engine::FieldVisitor& f);
    };

    engine::Ref<engine::ui::Sprite> sprite;
    engine::Ref<engine::ui::Label> timerTextMesh;
    engine::Ref<engine::ui::Label> countTextMesh;
    std::vector<BonusData> bonusesData;

    void SetIconName(const std::string& name);
    bool IsEffect() const { return isEffect; }
    void SetIsEffect(bool value);
    int32_t Timer() const { return timer; }
    void SetTimer(int32_t value);
    int32_t Count() const { return count; }
    void SetCount(int32_t value);

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void ApplyKind();

    bool isEffect = false;
    int32_t count = 0;
    int32_t timer = 0;
    std::map<std::string, BonusData> bonusesDataDic;
};

// The row of effect and item cells on the battle HUD; passive, its callers add, time and remove cells.
class IEPanel : public engine::Script {
public:
    engine::Ref<engine::GameObject> ieCellPrefab;
    float cellWidth = 100;
    engine::Ref<engine::Transform> cellsWrapper;
    bool useSpritesWithFrame = true;

    static IEPanel* Instance();

    // None for an empty icon name. A UI id that already has a cell gets the new cell in place of the old.
    IECell* AddCell(int32_t uiId, const std::string& iconName);
    void RemoveCell(int32_t uiId);
    void RemoveAllItemsCells();
    IECell* GetCell(int32_t uiId) const;
    const std::vector<engine::Ref<IECell>>& Cells() const { return commonCells; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void LayOut();

    std::vector<engine::Ref<IECell>> commonCells;
    std::map<int32_t, engine::Ref<IECell>> commonCellsDict;
};
