/*
 * Shows or hides a discount sticker and writes a percentage into its label.
 * SetTextWithFormatString checks for the label first, then takes the text from
 * GetTextWithFormatString, which also rewrites formatString, so the first fill changes the state
 * that later fills read.
 */
#include "game/ui/SaleSticker.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/TransformExtensions.h"

ENGINE_REGISTER_COMPONENT(SaleSticker, "SaleSticker");

void SaleSticker::SetActive(bool activate) {
    engine::GameObject* sticker = sprSaleSticker.get();
    if (sticker && sticker->activeSelf() != activate)
        sticker->SetActive(activate);
}

void SaleSticker::SetTextWithFormatString(int32_t percent) {
    engine::ui::Label* label = lblSaleText.get();
    if (!label) {
        engine::Debug::LogError(
            core::Format("lblSaleText is not defined on object {0}", GOExtensions::GetPath(*gameObject())));
        return;
    }
    label->SetText(GetTextWithFormatString(percent));
}

std::string SaleSticker::GetTextWithFormatString(int32_t percent) {
    std::string converted;
    converted.reserve(formatString.size());
    for (size_t i = 0; i < formatString.size(); ++i) {
        // The bound check lets a backslash at the very end be copied as it stands. A matched pair
        // adds one character, and the extra step of i passes over its "n".
        const bool lineBreak =
            formatString[i] == '\\' && i + 1 < formatString.size() && formatString[i + 1] == 'n';
        converted += lineBreak ? '\n' : formatString[i];
        i += lineBreak ? 1 : 0;
    }
    // Stored back converted, so later calls find no marks left to replace.
    formatString = std::move(converted);
    return core::Format(formatString, percent);
}

void SaleSticker::Fields(engine::FieldVisitor& f) {
    f("sprSaleSticker", sprSaleSticker);
    f("lblSaleText", lblSaleText);
    f("formatString", formatString);
}
