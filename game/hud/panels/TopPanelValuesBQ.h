#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/fwd.h"
#include "game/hud/panels/TopPanelValues.h"

// The animal title's top panel: the base strip without the nickname, money and experience, and a coloured
// warning line that the battle's inactivity watch shows and hides.
class TopPanelValuesBQ final : public TopPanelValues {
public:
    engine::Ref<engine::GameObject> additionalWarningNotice;
    engine::Ref<engine::ui::Label> lblAdditionalWarningNotice;

    static TopPanelValuesBQ* Instance();
    // A localisation key (filled with the parameters) or a text as it stands, in the colour; nothing without
    // the panel.
    static void ShowAdditionalWarningNotice(const std::string& message, engine::Color color,
                                            const std::vector<std::string>& parameters);
    static void HideAdditionalWarningNotice();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};
