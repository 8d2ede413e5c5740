/*
 * Shows the objects listed for one background type and hides those of the other types. SetBg
 * rebuilds bgTypeDic through Init, switches off what its entries hold, then switches on the
 * requested entry. The entries point into bgTypeList, so a change to that list can leave them
 * dangling until the next Init.
 */
#include "game/ui/BgChanger.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"

namespace Halvo {

ENGINE_REGISTER_COMPONENT(BgChanger, "Halvo.BgChanger");

void BgTypePair::Fields(engine::FieldVisitor& f) {
    f("bgType", bgType);
    f("bgComponents", bgComponents);
}

void BgChanger::Fields(engine::FieldVisitor& f) {
    f("bgTypeList", bgTypeList);
}

void BgChanger::Init() {
    bgTypeDic.clear();
    for (const BgTypePair& pair : bgTypeList) {
        if (pair.bgComponents.empty())
            continue;
        const auto found = std::find_if(bgTypeDic.begin(), bgTypeDic.end(),
                                        [&](const auto& entry) { return entry.first == pair.bgType; });
        // The later pair of a repeated type replaces the earlier one.
        if (found != bgTypeDic.end())
            found->second = &pair;
        else
            bgTypeDic.emplace_back(pair.bgType, &pair);
    }
}

void BgChanger::SetBg(BgType type) {
    Init();
    if (type == BgType::none)
        return;
    // Hiding comes first, so an object shared by several types ends up shown if the requested type
    // lists it.
    for (const auto& [key, pair] : bgTypeDic)
        MiscTools::SetObjectsActivity(pair->bgComponents, false);
    const auto found = std::find_if(bgTypeDic.begin(), bgTypeDic.end(),
                                    [&](const auto& entry) { return entry.first == type; });
    if (found == bgTypeDic.end()) {
        engine::Debug::LogError(core::Format("Cant turn on bg of type {0} on item {1}",
                                             engine::EnumName(type),
                                             MiscTools::GetFullTransformName(transform())));
        return;
    }
    MiscTools::SetObjectsActivity(found->second->bgComponents, true);
}

}  // namespace Halvo
