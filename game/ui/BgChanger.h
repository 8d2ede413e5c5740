#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace Halvo {

enum class BgType : int32_t { none = 0, silver = 1, gold = 2, green = 3, red = 4 };

constexpr auto EnumNameTable(BgType) {
    using enum BgType;
    return std::to_array<engine::EnumEntry<BgType>>(
        {{none, "none"}, {silver, "silver"}, {gold, "gold"}, {green, "green"}, {red, "red"}});
}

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
