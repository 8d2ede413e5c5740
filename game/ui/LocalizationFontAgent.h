#pragma once

#include "engine/object/Script.h"

namespace engine::ui {
class Label;
struct FontData;
}  // namespace engine::ui

// Gives the label on its object the font of the current language.
class LocalizationFontAgent : public engine::Script {
public:
    // A null font leaves the label's font as it is.
    void SetFontData(const engine::ui::FontData* font);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Label> textMesh;
};
