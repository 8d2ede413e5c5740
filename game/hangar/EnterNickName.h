#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/net/fwd.h"
#include "game/ui/HangarPage.h"

// The page "EnterName" that asks a new player for a nickname: the typed name is kept to 14 characters, the
// price of a later change is shown, and the player either submits the name or keeps the given one for now;
// either way the main menu opens once the server agrees.
class EnterNickName : public HangarPage {
public:
    static constexpr const char* PAGE_NAME = "EnterName";

    // The label that shows the typed name; its text is what is submitted.
    engine::Ref<engine::ui::Label> playerName;
    engine::Ref<engine::ui::Label> lblUserName;
    engine::Ref<engine::ui::TextInput> thisUiItem;
    engine::Ref<engine::ui::Label> nickChangePrice;
    engine::Ref<engine::ui::Sprite> nickChangeCurrencySprite;
    engine::Ref<engine::ui::Button> btnSubmit;
    engine::Ref<engine::ui::Button> btnLater;

    void Submit();
    void EnterNickLater();

    void Create() override;
    void Destroy() override;
    void Show() override;
    void Hide() override;
    void ProfileChanged() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTextChanged(engine::ui::TextInput* input);
    void OnSubmitClick(engine::GameObject*);
    void OnLaterClick(engine::GameObject*);
    void OnRejectAnswered(bool success, Http::Response& response);
    // To the main menu once the server took the name (`named`) or its refusal.
    void Leave(bool named);
    std::string ShownName() const;
};
