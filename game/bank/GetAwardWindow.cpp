/*
 * Fills the award page from the data of the pager's active page. Show looks for an award record
 * first and a price second, and takes picture name, atlas and text from the one it finds; with
 * neither, the page keeps its earlier content. Create and Destroy attach and detach the OK button,
 * which goes one page back.
 */
#include "game/bank/GetAwardWindow.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/data/Entity.h"
#include "game/data/ProfileInfo.h"
#include "game/net/bundles/AtlasesManager.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(GetAwardWindow, "GetAwardWindow");

namespace {

// Null when the key is missing or the value has another type, as the pointer form of any_cast does
// not throw. The stored type has to be exactly T.
template <typename T>
const T* Given(const ParamDict& data, const char* key) {
    const auto found = data.find(key);
    return found == data.end() ? nullptr : std::any_cast<T>(&found->second);
}

}  // namespace

void GetAwardWindow::Create() {
    HangarPage::Create();
    if (engine::ui::Button* button = okBtn.get())
        button->clicked() += engine::MakeDelegate(this, &GetAwardWindow::OnOk);
}

void GetAwardWindow::Destroy() {
    HangarPage::Destroy();
    if (engine::ui::Button* button = okBtn.get())
        button->clicked() -= engine::MakeDelegate(this, &GetAwardWindow::OnOk);
}

void GetAwardWindow::Show() {
    HangarPage::Show();
    const GUIPager::Page* active = GUIPager::ActivePage();
    if (!active || !active->WindowData())
        return;
    const ParamDict& data = *active->WindowData();
    std::string name;
    std::string value;
    const engine::ui::SpriteCollection* atlas = nullptr;
    if (const auto* entity = Given<Halvo::EntityVip>(data, PARAM_Entity)) {
        name = entity->GetSprite(true);
        atlas = AtlasesManager::GetAtlasDataByEntity(entity->type);
        value = ProfileInfo::IsPlayerVIP() ? entity->VipText() : entity->Text();
    } else if (const auto* price = Given<ProfileInfo::Price>(data, PARAM_Price)) {
        name = price->GetBankSpriteByPriceRange();
        atlas = AtlasesManager::GetAtlasDataById(AtlasId::Bank);
        value = std::to_string(price->value);
    } else {
        return;
    }
    if (engine::ui::Sprite* picture = sprite.get()) {
        // The collection goes first, because the sprite name is meant for that atlas. Without an
        // atlas the picture keeps its current collection.
        if (atlas)
            picture->SetCollection(atlas->name());
        picture->SetSprite(name);
    }
    if (engine::ui::Label* label = awardValue.get())
        label->SetText(value);
}

void GetAwardWindow::OnOk(engine::GameObject*) {
    GUIPager::Back();
}

void GetAwardWindow::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("sprite", sprite);
    f("awardValue", awardValue);
    f("okBtn", okBtn);
}
