/*
 * Writes the VIP experience and silver gains into two labels. The texts are rebuilt from the
 * profile's rates on BankInitialized and on a language change; a rate that changes in between
 * shows only at the next of these or at a direct UpdateElements call.
 */
#include "game/bank/VipDescriptions.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(VipDescriptions, "VipDescriptions");

namespace {

// Cut to four decimals: in single precision a gain of 1.2 reads 20.000004 %.
std::string Percentage(float rate) {
    // The factor 1.25 becomes 0.25, then 250000 and finally 25. For 1.2 in single precision the
    // product is about 200000.05, which rounds to 200000 and gives exactly 20. A rate below 1
    // gives a negative percentage.
    const double percent = std::round((static_cast<double>(rate) - 1.0) * 1e6) / 1e4;
    return core::Format("{0}%", static_cast<float>(percent));
}

}  // namespace

void VipDescriptions::Fields(engine::FieldVisitor& f) {
    f("lblExp", lblExp);
    f("lblSilver", lblSilver);
}

// Awake only subscribes, so the labels keep their scene texts until the first event.
void VipDescriptions::Awake() {
    Dispatcher::Subscribe<EventId::OnLanguageChange, &VipDescriptions::OnRefresh>(this);
    Dispatcher::Subscribe<EventId::BankInitialized, &VipDescriptions::OnRefresh>(this);
}

void VipDescriptions::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &VipDescriptions::OnRefresh>(this);
    Dispatcher::Unsubscribe<EventId::BankInitialized, &VipDescriptions::OnRefresh>(this);
}

void VipDescriptions::OnRefresh(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void VipDescriptions::UpdateElements() {
    if (engine::ui::Label* label = lblExp.get())
        label->SetText(Localizer::GetText("lblFeaturesVip1_2", Percentage(ProfileInfo::VipExpRate())));
    if (engine::ui::Label* label = lblSilver.get())
        label->SetText(Localizer::GetText("lblFeaturesVip10", Percentage(ProfileInfo::VipSilverRate())));
}
