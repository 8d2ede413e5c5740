#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/data/BgType.h"

namespace Halvo {

struct BgTypePair {
    BgType bgType = BgType::none;
    std::vector<engine::Ref<engine::GameObject>> bgComponents;

    void Fields(engine::FieldVisitor& f);
};

// Shows the background variant of a card by type.
class BgChanger : public engine::Script {
public:
    std::vector<BgTypePair> bgTypeList;

    // `none` leaves the backgrounds as they are; a type without an entry hides them all, with an error line.
    void SetBg(BgType type);
    void Init();

    void Fields(engine::FieldVisitor& f) override;

private:
    std::vector<std::pair<BgType, const BgTypePair*>> bgTypeDic;
};

}  // namespace Halvo
