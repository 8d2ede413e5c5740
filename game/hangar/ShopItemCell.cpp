/*
 * Gives a shop cell its entry and shows on it the marks that cells have in common. Init only
 * stores the entry; drawing is left to UpdateElements, so callers run that afterwards, as the
 * strip's fill does.
 */
#include "game/hangar/ShopItemCell.h"

#include "engine/object/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/data/EntityData.h"
#include "game/ui/UpDownButtons.h"

void ShopItemCell::Init(const std::vector<std::any>& parameters) {
    // The pointer form of any_cast yields null on a type mismatch instead of throwing.
    EntityData* const* entry = parameters.empty() ? nullptr : std::any_cast<EntityData*>(&parameters.front());
    SetData(entry ? *entry : nullptr);
}

void ShopItemCell::Fields(engine::FieldVisitor& f) {
    f("toggle", toggle);
}

void ShopItemCell::ShowEntryMarks(const EntityData& entry,
                                  const std::vector<engine::Ref<engine::ui::Label>>& descriptionLabels,
                                  ActivatedUpDownButton* lockScript, engine::ui::Label* lblLockedUntilLevel,
                                  engine::GameObject* icoVipObject) {
    const std::string description = entry.Description();
    // An empty description leaves the labels with the text they had.
    if (!description.empty())
        for (const engine::Ref<engine::ui::Label>& label : descriptionLabels)
            if (label)
                label->SetText(description);
    const bool locked = entry.LockCondition();
    if (lockScript)
        lockScript->SetActivated(!locked);
    // The level is written only while locked; an unlocked entry leaves the label's text alone.
    if (locked && lblLockedUntilLevel)
        lblLockedUntilLevel->SetText(std::to_string(entry.AvailabilityLevel()));
    if (icoVipObject)
        icoVipObject->SetActive(entry.IsForVip());
}
