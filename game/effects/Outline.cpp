/*
 * Turns an outline mode into depth tests on two materials and switches a vehicle's outlines
 * together. Width and colour are kept in the fill material itself, so the settings read them back
 * from there and use defaults without one. The manager gathers its outlines at its start, and
 * marking reaches them only after that.
 */
#include "game/effects/Outline.h"

#include <utility>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_DATA_ASSET(OutlinerSO, "OutlinerSO");
ENGINE_REGISTER_COMPONENT(Outliner, "Outliner");
ENGINE_REGISTER_COMPONENT(OutlineManager, "OutlineManager");

namespace {

constexpr const char* ZTEST = "_ZTest";
constexpr const char* WIDTH = "_OutlineWidth";
constexpr const char* COLOR = "_OutlineColor";
// Depth comparisons: 8 always passes, 4 nearer or equal, 5 farther.
constexpr float ALWAYS = 8;
constexpr float LESS_EQUAL = 4;
constexpr float GREATER = 5;

// The first number goes to the mask material and the second to the fill: OutlineVisible gives 8
// and 4, so the mask ignores depth and the fill draws only where nothing is nearer.
std::pair<float, float> MaskAndFill(OutlineMode mode) {
    switch (mode) {
        case OutlineMode::OutlineAll:
            return {ALWAYS, ALWAYS};
        case OutlineMode::OutlineVisible:
            return {ALWAYS, LESS_EQUAL};
        case OutlineMode::OutlineHidden:
            return {ALWAYS, GREATER};
        case OutlineMode::OutlineAndSilhouette:
            return {LESS_EQUAL, ALWAYS};
        case OutlineMode::SilhouetteOnly:
            return {LESS_EQUAL, GREATER};
    }
    // Reached only by a value outside the enumerators, which is treated as OutlineAndSilhouette.
    return {LESS_EQUAL, ALWAYS};
}

}  // namespace

void OutlinerSO::SetOutlineMode(OutlineMode mode) {
    if (!isValid())
        return;
    _outlineMode = mode;
    const auto [mask, fill] = MaskAndFill(mode);
    _maskMaterial->SetFloat(ZTEST, mask);
    _fillMaterial->SetFloat(ZTEST, fill);
}

float OutlinerSO::outlineWidth() const {
    return _fillMaterial ? _fillMaterial->GetFloat(WIDTH) : DEFAULT_WIDTH;
}

void OutlinerSO::SetOutlineWidth(float width) {
    if (_fillMaterial)
        _fillMaterial->SetFloat(WIDTH, width);
}

engine::Color OutlinerSO::outlineColor() const {
    return _fillMaterial ? _fillMaterial->GetColor(COLOR) : engine::Color::red();
}

void OutlinerSO::SetOutlineColor(engine::Color color) {
    if (_fillMaterial)
        _fillMaterial->SetColor(COLOR, color);
}

void OutlinerSO::Fields(engine::FieldVisitor& f) {
    f("_maskMaterial", _maskMaterial);
    f("_fillMaterial", _fillMaterial);
    f("_outlineMode", _outlineMode);
    // A stored number outside 0 to 4, such as 7, becomes OutlineAndSilhouette on loading.
    if (f.Loading() && (_outlineMode < OutlineMode::OutlineAll || _outlineMode > OutlineMode::SilhouetteOnly))
        _outlineMode = OutlineMode::OutlineAndSilhouette;
}

void Outliner::Fields(engine::FieldVisitor& f) {
    f("settings", settings);
}

void OutlineManager::Start() {
    outlines.clear();
    for (Outliner* outline : gameObject()->GetComponentsInChildren<Outliner>())
        outlines.emplace_back(outline);
    // Must be set before the call below, which would otherwise return without switching the
    // outlines off.
    gathered_ = true;
    SetIsMarked(false);
}

void OutlineManager::SetIsMarked(bool marked) {
    isMarked = marked;
    if (!gathered_)
        return;
    // A reference whose outline is gone tests false and is skipped.
    for (const engine::Ref<Outliner>& outline : outlines)
        if (outline)
            outline->SetEnabled(marked);
}
