#include "game/hangar/ShopItemCell.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Toggle.h"
#include "game/data/EntityData.h"

void ShopItemCell::Init(const std::vector<std::any>& parameters) {
    EntityData* const* entry = parameters.empty() ? nullptr : std::any_cast<EntityData*>(&parameters.front());
    SetData(entry ? *entry : nullptr);
}

void ShopItemCell::Fields(engine::FieldVisitor& f) {
    f("toggle", toggle);
}
