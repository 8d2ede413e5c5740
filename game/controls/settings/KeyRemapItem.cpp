/*
 * Takes one row of the key list from a tap to a new key. Initialize copies in the row's data and
 * its panel, StartRemap marks the row as waiting, and Update polls the keyboard until a key is
 * held or the time is up. The key goes to the panel's Remap; the row changes its own data only in
 * Initialize. UpdateElements draws the row from that data and the waiting state, so a change to
 * either needs a redraw after it.
 */
#include "game/controls/settings/KeyRemapItem.h"

#include "engine/base/EnumNames.h"
#include "engine/loop/Keyboard.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/controls/settings/UserRemapKeyboard.h"
#include "game/core/collections/ParamDict.h"
#include "game/ui/Localizer.h"
#include "game/ui/NamedButtons.h"
#include "game/ui/TweenBase.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(KeyRemapItem, "KeyRemapItem");

// A row with only a general key has one entry, so asking for Alternative, index 1, gives nullopt.
std::optional<engine::ActionElementMap> KeyRemapItem::Data::GetButtonActionElementMap(ButtonType type) const {
    const auto index = static_cast<size_t>(type);
    if (index >= ActionElementMaps.size())
        return std::nullopt;
    return ActionElementMaps[index];
}

void KeyRemapItem::Fields(engine::FieldVisitor& f) {
    f("sizeBg", sizeBg);
    f("actionName", actionName);
    f("lblGeneralText", lblGeneralText);
    f("lblAlternativeText", lblAlternativeText);
    f("tweener", tweener);
    f("commonActivator", commonActivator);
    f("itemsActivators", itemsActivators);
}

void KeyRemapItem::Awake() {
    BindButtons(true);
}

void KeyRemapItem::OnDestroy() {
    BindButtons(false);
}

void KeyRemapItem::BindButtons(bool bind) {
    const NamedButton<KeyRemapItem> buttons[] = {{"btnGeneral", &KeyRemapItem::OnClickGeneralButton},
                                                 {"btnAlternative", &KeyRemapItem::OnClickAlternativeButton}};
    BindNamedButtons(*transform(), this, buttons, bind);
}

// A parameter that is absent or of another type leaves the old value in place. any_cast matches
// exact types, so the panel has to be stored as a plain UserRemapKeyboard*.
void KeyRemapItem::Initialize(const std::vector<std::any>& parameters) {
    if (!parameters.empty())
        if (const auto* data = std::any_cast<Data>(&parameters[0]))
            data_ = *data;
    if (parameters.size() > 1)
        if (const auto* common = std::any_cast<ParamDict>(&parameters[1]))
            if (const std::any panel = common->GetValue("parentPanel"); panel.has_value())
                if (auto* const* parent = std::any_cast<UserRemapKeyboard*>(&panel))
                    parentPanel = *parent;
    gameObject()->SetName(data_.Name);
    UpdateElements();
}

void KeyRemapItem::OnClickGeneralButton(engine::GameObject* button) {
    StartRemap(button, ButtonType::General);
}

void KeyRemapItem::OnClickAlternativeButton(engine::GameObject* button) {
    StartRemap(button, ButtonType::Alternative);
}

// A tap while this or another row waits is dropped, so two rows can't take the same key press. The
// fields are set before UpdateElements, which reads them.
void KeyRemapItem::StartRemap(engine::GameObject* button, ButtonType type) {
    const UserRemapKeyboard* panel = parentPanel.get();
    if (isRemapInProcess || (panel && panel->IsAnyItemRemapInProcess()))
        return;
    clickTime = engine::Time::realtimeSinceStartup();
    remapUiitem = button;
    remapBtnType = type;
    isRemapInProcess = true;
    UpdateElements();
}

void KeyRemapItem::StopRemap() {
    isRemapInProcess = false;
    UpdateElements();
}

void KeyRemapItem::Update() {
    if (!isRemapInProcess)
        return;
    // Checked before the keys: after a tap at 100.0 the first frame at 105.0 or later ends the
    // wait even if a key is held.
    if (engine::Time::realtimeSinceStartup() - clickTime >= ASSIGMENT_TIMEOUT) {
        StopRemap();
        return;
    }
    // With several keys held, the one that comes first in the enum's table wins.
    for (const auto& entry : EnumNameTable(engine::KeyCode{})) {
        if (entry.value == engine::KeyCode::None || !engine::Keyboard::GetKey(entry.value))
            continue;
        // Cleared before Remap, whose redraw would otherwise show this row as still waiting.
        isRemapInProcess = false;
        // The panel rebuilds the list, and with it this row's data, while it assigns.
        const Data remapped = data_;
        if (UserRemapKeyboard* panel = parentPanel.get())
            panel->Remap(remapped, remapBtnType, entry.value);
        else
            UpdateElements();
        return;
    }
}

// A hidden row gets no Update, so its wait would not time out and would keep the other rows from
// starting one.
void KeyRemapItem::OnDisable() {
    if (isRemapInProcess)
        StopRemap();
}

engine::ui::Label* KeyRemapItem::KeyLabel(ButtonType type) const {
    return type == ButtonType::General ? lblGeneralText.get() : lblAlternativeText.get();
}

// An action without an entry and one whose entry holds None, as when its key moved to another
// action, both read as empty.
std::string KeyRemapItem::KeyText(ButtonType type) const {
    const std::optional<engine::ActionElementMap> elementMap = data_.GetButtonActionElementMap(type);
    if (!elementMap || elementMap->keyCode == engine::KeyCode::None)
        return Localizer::GetText("lblEmpty");
    return engine::EnumName(elementMap->keyCode);
}

void KeyRemapItem::UpdateElements() {
    if (engine::ui::Label* label = actionName.get())
        label->SetText(Localizer::ContainsKey(data_.LocKey) ? Localizer::GetText(data_.LocKey) : data_.Name);
    if (ActivatedUpDownButton* common = commonActivator.get())
        common->SetActivated(isRemapInProcess);
    for (const engine::Ref<ActivatedUpDownButton>& activator : itemsActivators)
        if (activator)
            activator->SetActivated(false);
    for (ButtonType type : {ButtonType::General, ButtonType::Alternative})
        if (engine::ui::Label* label = KeyLabel(type))
            label->SetText(KeyText(type));
    TweenBlink* blink = tweener.get();
    if (!isRemapInProcess) {
        if (blink)
            blink->Stop();
        return;
    }
    // Has to come after the loop above, which has just written the stored key's name to this
    // label.
    if (engine::ui::Label* label = KeyLabel(remapBtnType))
        label->SetText("_");
    if (blink) {
        blink->Stop();
        blink->objectsToAnimate = {remapUiitem};
        blink->Play();
    }
    const auto index = static_cast<size_t>(remapBtnType);
    if (index < itemsActivators.size())
        if (ActivatedUpDownButton* activator = itemsActivators[index].get())
            activator->SetActivated(true);
}

engine::Vector2 KeyRemapItem::GetSize() const {
    const engine::ui::SlicedSprite* background = sizeBg.get();
    return background ? background->Size() : engine::Vector2{};
}

// Both poles of an axis share Index and so give the same id.
std::string KeyRemapItem::GetUniqId() const {
    return std::to_string(data_.Index);
}

engine::Transform* KeyRemapItem::MainTransform() const {
    return transform();
}
