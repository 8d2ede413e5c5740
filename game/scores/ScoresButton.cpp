/*
 * Opens the leaderboard page when the UI item on its own object is clicked, attaching the handler
 * on waking and removing it on destruction.
 */
#include "game/scores/ScoresButton.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UIItem.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(ScoresButton, "ScoresButton");

namespace {
// The page switch asks for no voice line.
constexpr int32_t NO_VOICE = -1;
}  // namespace

// Without a UIItem on the object nothing is subscribed and clicks have no effect.
void ScoresButton::Awake() {
    uiItem_ = gameObject()->GetComponent<engine::ui::UIItem>();
    if (engine::ui::UIItem* item = uiItem_.get())
        item->onClick().Add(engine::MakeDelegate(this, &ScoresButton::Clicked));
}

void ScoresButton::OnDestroy() {
    if (engine::ui::UIItem* item = uiItem_.get())
        item->onClick().Remove(engine::MakeDelegate(this, &ScoresButton::Clicked));
}

void ScoresButton::Clicked() {
    GUIPager::SetActivePage(PAGE_NAME, true, NO_VOICE);
}
