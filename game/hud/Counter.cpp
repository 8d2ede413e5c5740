#include "game/hud/Counter.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Label.h"

ENGINE_REGISTER_COMPONENT(Counter, "Counter");

namespace {
constexpr const char* COUNT_CALL = "Count";
}

void Counter::Awake() {
    textMesh = gameObject()->GetComponent<engine::ui::Label>();
    isActive = false;
}

void Counter::StartTimer(int32_t count, bool showCounter) {
    CancelInvoke(COUNT_CALL);
    countAtStart = count;
    currentCount = count + 1;
    isActive = true;
    gameObject()->SetActive(showCounter);
    InvokeRepeating(
        COUNT_CALL, [this] { Count(); }, 0, 1);
}

void Counter::Count() {
    --currentCount;
    // A counter whose object has never been shown has not woken yet.
    if (!textMesh)
        textMesh = gameObject()->GetComponent<engine::ui::Label>();
    if (engine::ui::Label* label = textMesh.get())
        label->SetText(std::to_string(currentCount));
    if (currentCount > 0)
        return;
    CancelInvoke(COUNT_CALL);
    isActive = false;
    OnStop.Invoke();
}

void Counter::StopTimer() {
    CancelInvoke(COUNT_CALL);
    isActive = false;
}

void Counter::MoveToEnd() {
    if (!isActive)
        return;
    currentCount = 1;
    Count();
}
