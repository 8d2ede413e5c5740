/*
 * Shows a row of icon cells on the HUD, with a timer label for effects and a count label for
 * items. AddCell clones the prefab, gives the clone its icon and marks it as an effect; a caller
 * that wants an item cell then calls SetIsEffect(false). The panel holds its cells twice, in a
 * vector that gives their order on screen and in a map from UI id, and both must change together.
 * LayOut follows a change to the vector to close gaps and recentre the row. A cell's icon comes
 * from its own table of looks or, failing that, from a sprite name built with the panel's frame
 * setting.
 */
#include "game/hud/buttons/IEPanel.h"

#include <algorithm>
#include <limits>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(IECell, "IECell");
ENGINE_REGISTER_COMPONENT(IEPanel, "IEPanel");

namespace {

constexpr core::InstanceSlot<IEPanel> instance{};

constexpr const char* FRAMED_SUFFIX = "_square";

// Switches the whole object that holds the component, so anything beneath the label goes with it.
// An unassigned label is skipped.
void SetActive(engine::Component* component, bool active) {
    if (component)
        component->gameObject()->SetActive(active);
}

void SetNumber(engine::ui::Label* label, int32_t value) {
    if (label)
        label->SetText(std::to_string(value));
}

}  // namespace

void IECell::BonusData::Fields(engine::FieldVisitor& f) {
    f("name", name);
    f("sprite", sprite);
    f("spriteScale", spriteScale);
    f("objectsToActivate", objectsToActivate);
}

// Builds the lookup that SetIconName searches, so a look is found only once this has run. Nameless
// entries are skipped, and of two entries with one name the later wins. All looks' extra objects
// are then turned off, leaving SetIconName to turn on those of the chosen look.
void IECell::Awake() {
    for (const BonusData& look : bonusesData)
        if (!look.name.empty())
            bonusesDataDic[look.name] = look;
    ApplyKind();
    for (const auto& [name, look] : bonusesDataDic)
        MiscTools::SetObjectsActivity(look.objectsToActivate, false);
}

void IECell::ApplyKind() {
    SetActive(timerTextMesh.get(), isEffect);
    SetActive(countTextMesh.get(), !isEffect);
}

// An unchanged value returns early, which relies on Awake having already matched the labels to the
// initial kind.
void IECell::SetIsEffect(bool value) {
    if (value == isEffect)
        return;
    isEffect = value;
    ApplyKind();
}

// Negative input is stored as 0, so Timer() and the label agree: -3 gives 0 and "0". The value is
// kept even when there is no label.
void IECell::SetTimer(int32_t value) {
    timer = std::max(value, 0);
    SetNumber(timerTextMesh.get(), timer);
}

void IECell::SetCount(int32_t value) {
    count = std::max(value, 0);
    SetNumber(countTextMesh.get(), count);
}

// A look configured for the name wins; any other name is itself used as the sprite name.
void IECell::SetIconName(const std::string& name) {
    engine::ui::Sprite* icon = sprite.get();
    if (!icon)
        return;
    BonusData look;
    if (auto found = bonusesDataDic.find(name); found != bonusesDataDic.end()) {
        look = found->second;
    } else {
        const IEPanel* panel = IEPanel::Instance();
        // With frames on, "Boost" becomes "Boost_square". Without a live panel the plain name is
        // used.
        look.sprite = panel && panel->useSpritesWithFrame ? name + FRAMED_SUFFIX : name;
        // Carries over the present scale, because SetScale below runs for both cases and would
        // otherwise reset it to the default of one.
        look.spriteScale = icon->scale();
    }
    icon->SetSprite(look.sprite);
    icon->SetScale(look.spriteScale);
    MiscTools::SetObjectsActivity(look.objectsToActivate, true);
}

void IECell::Fields(engine::FieldVisitor& f) {
    f("sprite", sprite);
    f("timerTextMesh", timerTextMesh);
    f("countTextMesh", countTextMesh);
    f("isEffect", isEffect);
    f("bonusesData", bonusesData);
}

IEPanel* IEPanel::Instance() {
    return instance;
}

void IEPanel::Awake() {
    instance.Take(this);
}

void IEPanel::OnDestroy() {
    instance.Release(this);
}

IECell* IEPanel::AddCell(int32_t uiId, const std::string& iconName) {
    const engine::GameObject* prefab = ieCellPrefab.get();
    if (iconName.empty() || !prefab)
        return nullptr;
    // A second cell under one id would leave the first on screen with no way to remove it.
    RemoveCell(uiId);
    engine::GameObject* copy = engine::Instantiate(prefab, cellsWrapper.get());
    copy->SetActive(true);
    IECell* cell = copy->GetComponent<IECell>();
    // A prefab without an IECell is no use here, so the clone is destroyed before it enters either
    // container.
    if (!cell) {
        engine::Object::Destroy(copy);
        return nullptr;
    }
    commonCells.emplace_back(cell);
    copy->transform()->SetLocalPosition({-static_cast<float>(commonCells.size() - 1) * cellWidth, 0, 0});
    cell->SetIconName(iconName);
    cell->SetIsEffect(true);
    commonCellsDict[uiId] = cell;
    LayOut();
    return cell;
}

// Cell i sits at -i * cellWidth, and the wrapper shifts right by half the row's span to centre it.
// Three cells of width 100 lie at 0, -100 and -200 with the wrapper at 100, which puts them at
// 100, 0 and -100 around the wrapper's origin.
void IEPanel::LayOut() {
    for (size_t i = 0; i < commonCells.size(); ++i)
        if (IECell* cell = commonCells[i].get())
            cell->transform()->SetLocalPosition({-static_cast<float>(i) * cellWidth, 0, 0});
    if (engine::Transform* wrapper = cellsWrapper.get()) {
        engine::Vector3 local = wrapper->localPosition();
        local.x = commonCells.empty() ? 0 : cellWidth * static_cast<float>(commonCells.size() - 1) * 0.5F;
        wrapper->SetLocalPosition(local);
    }
}

void IEPanel::RemoveCell(int32_t uiId) {
    const auto found = commonCellsDict.find(uiId);
    if (found == commonCellsDict.end())
        return;
    // Copied out because erasing the map entry invalidates the iterator, and the reference is
    // still needed for the vector and for Destroy.
    const engine::Ref<IECell> cell = found->second;
    commonCellsDict.erase(found);
    std::erase(commonCells, cell);
    if (IECell* c = cell.get())
        engine::Object::Destroy(c->gameObject());
    LayOut();
}

void IEPanel::RemoveAllItemsCells() {
    // The predicate also destroys the item cells it drops. References whose cell is already gone
    // are dropped too; live effect cells stay.
    std::erase_if(commonCells, [](const engine::Ref<IECell>& cell) {
        IECell* c = cell.get();
        if (c && c->IsEffect())
            return false;
        if (c)
            engine::Object::Destroy(c->gameObject());
        return true;
    });
    // Runs after the vector is pruned, since an id survives only if its cell is still found there.
    std::erase_if(commonCellsDict, [this](const auto& entry) {
        return std::find(commonCells.begin(), commonCells.end(), entry.second) == commonCells.end();
    });
    LayOut();
}

// Gives null both for an unknown id and for an id whose cell no longer exists.
IECell* IEPanel::GetCell(int32_t uiId) const {
    const auto found = commonCellsDict.find(uiId);
    return found == commonCellsDict.end() ? nullptr : found->second.get();
}

void IEPanel::Fields(engine::FieldVisitor& f) {
    f("ieCellPrefab", ieCellPrefab);
    f("cellWidth", cellWidth);
    f("cellsWrapper", cellsWrapper);
    f("useSpritesWithFrame", useSpritesWithFrame);
}
