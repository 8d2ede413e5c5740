/*
 * Turns a ping into a state number for the activation script in helper, doing nothing when there
 * is none.
 */
#include "game/net/loading/PingIndicator.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/ui/ActivationScript.h"

ENGINE_REGISTER_COMPONENT(Halvo::Loading::PingIndicator, "Halvo.Loading.PingIndicator");

namespace Halvo::Loading {

void PingIndicator::Fields(engine::FieldVisitor& f) {
    f("helper", helper);
    f("pingGood", pingGood);
    f("pingNormal", pingNormal);
}

// A ping set before this runs is overwritten with 0.
void PingIndicator::Start() {
    if (ActivationScript* script = helper.get())
        script->SetState(0);
}

// With the defaults, 100 gives 1, 101 gives 2 and 251 gives 3.
void PingIndicator::SetPing(int32_t ping) {
    ActivationScript* script = helper.get();
    if (!script)
        return;
    if (ping <= pingGood)
        script->SetState(1);
    else if (ping <= pingNormal)
        script->SetState(2);
    else
        script->SetState(3);
}

}  // namespace Halvo::Loading
