#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/data/fwd.h"

class ActivatedUpDownButton;

// One cell of a shop strip: the toggle that selects it in the shop's group and the entry it shows. The
// entry belongs to a catalogue of the game data.
class ShopItemCell : public engine::Script {
public:
    engine::Ref<engine::ui::ToggleButton> toggle;

    engine::ui::ToggleButton* Toggle() const { return toggle.get(); }
    virtual EntityData* Data() const { return data; }
    virtual void SetData(EntityData* value) { data = value; }
    // The start of the cell object's name.
    virtual std::string ButtonNamePrefix() const = 0;

    // The entry is the first parameter, given as an EntityData*; anything else leaves the cell without one.
    virtual void Init(const std::vector<std::any>& parameters);
    virtual void UpdateElements() {}

    // A cell redraws whenever it becomes visible.
    void OnEnable() override { UpdateElements(); }
    void Fields(engine::FieldVisitor& f) override;

protected:
    // What every cell shows of its entry alike: its description, the level lock with the level it waits for,
    // and the VIP sign; each may be absent.
    static void ShowEntryMarks(const EntityData& entry,
                               const std::vector<engine::Ref<engine::ui::Label>>& descriptionLabels,
                               ActivatedUpDownButton* lockScript, engine::ui::Label* lblLockedUntilLevel,
                               engine::GameObject* icoVipObject);

private:
    EntityData* data = nullptr;
};
