#pragma once

#include "engine/math/Color.h"
#include "engine/object/Script.h"

namespace engine::ui {
class Label;
class TextMesh;
}  // namespace engine::ui

// Shows a toolkit label's text through a dynamic-font text mesh, for glyphs the label's bitmap font lacks:
// the label is made transparent and the mesh takes its colour and text, cut to `maxChars` characters.
class ChinaSymbolsScript : public engine::Script {
public:
    int maxChars = 14;
    int orderInLayer = 0;
    engine::Ref<engine::ui::Label> originalTextMesh;
    engine::Ref<engine::ui::TextMesh> chinaTextMesh;
    // The label's colour once hidden: these red, green and blue, alpha 0.
    engine::Color color;

    void OnTextUpdate();
    void SetMaxChars();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void HideOriginal();
    void HideOriginalIfShown();
};
