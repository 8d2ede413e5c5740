#include "apps/deepreign/Services.h"

#include <string>

#include "game/core/Clock.h"
#include "game/data/GameData.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

namespace deepreign {

void ConnectServices() {
    auto text = [](std::string_view key) { return Localizer::GetText(key); };
    GameData::getText = text;
    Clock::getText = text;
    GameData::showCriticalMessage = [](const std::string& message) {
        MessageBox::Show(MessageBox::Type::Critical, message, {}, -1);
    };
}

}  // namespace deepreign
