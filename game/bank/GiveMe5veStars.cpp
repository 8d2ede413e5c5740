/*
 * Runs a row of rating stars: pressing one lights it and those before it, darkens the rest and
 * enables the rate button. Start disables that button and subscribes to the press of each star
 * that has a UIItem.
 */
#include "game/bank/GiveMe5veStars.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIItem.h"
#include "game/ui/TweenBase.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(GiveMe5veStars, "GiveMe5veStars");

void GiveMe5veStars::Fields(engine::FieldVisitor& f) {
    f("starsButtons", starsButtons);
    f("btnRateThisGame", btnRateThisGame);
    f("tweenScale", tweenScale);
}

void GiveMe5veStars::Start() {
    if (ActivatedUpDownButton* rate = btnRateThisGame.get())
        rate->SetActivated(false);
    starPresses.clear();
    for (const engine::Ref<engine::ui::ToggleButton>& star : starsButtons) {
        engine::ui::UIItem* item = star ? star->gameObject()->GetComponent<engine::ui::UIItem>() : nullptr;
        if (!item)
            continue;
        // The delegate carries its own reference to the item, because the handler has to know
        // which star was pressed.
        starPresses.emplace_back(item->onDown().Subscribe(engine::Delegate<void()>::Owned(
            this, [this, pressed = engine::Ref<engine::ui::UIItem>(item)] { OnDownUIItem(pressed.get()); })));
    }
}

void GiveMe5veStars::ShowMeFX() {
    if (TweenScale* tween = tweenScale.get())
        tween->Play();
}

void GiveMe5veStars::OnDownUIItem(engine::ui::UIItem* item) {
    if (!item)
        return;
    // Stars are told apart by object name, and the first match wins, so names within the row must
    // differ. Pressing the third gives 3, which lights indexes 0 to 2.
    const std::string& pressedName = item->gameObject()->name();
    int32_t pressed = 0;
    for (size_t i = 0; i < starsButtons.size() && pressed == 0; ++i)
        if (starsButtons[i] && starsButtons[i]->gameObject()->name() == pressedName)
            pressed = static_cast<int32_t>(i) + 1;
    if (pressed == 0)
        return;
    for (size_t i = 0; i < starsButtons.size(); ++i) {
        switchOn = static_cast<int32_t>(i) < pressed;
        if (engine::ui::ToggleButton* star = starsButtons[i].get())
            star->SetIsOn(switchOn);
    }
    countOfStars = pressed;
    if (ActivatedUpDownButton* rate = btnRateThisGame.get())
        rate->SetActivated(true);
}
