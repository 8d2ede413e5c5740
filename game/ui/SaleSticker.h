#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"

// The discount badge of shop cells and menu buttons: shows or hides its sticker and fills its label from
// the format its template sets.
class SaleSticker : public engine::Script {
public:
    engine::Ref<engine::GameObject> sprSaleSticker;
    engine::Ref<engine::ui::Label> lblSaleText;
    // A backslash and an "n" in it stand for a line break.
    std::string formatString;

    // Touches the sticker only when its own state differs.
    void SetActive(bool activate);
    void SetTextWithFormatString(int32_t percent);
    std::string GetTextWithFormatString(int32_t percent);

    void Fields(engine::FieldVisitor& f) override;
};
