/*
 * Fills the function hooks of GameData, Clock and ProfileInfo with calls to the localizer, the
 * message box and the HTTP requests.
 */
#include "apps/deepreign/Services.h"

#include <string>

#include "game/core/time/Clock.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/OptionsRequest.h"
#include "game/net/ProfileSaveRequest.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

namespace deepreign {

void ConnectServices() {
    // One lambda serves both text hooks, so game data and clock texts come from the same
    // localizer.
    auto text = [](std::string_view key) { return Localizer::GetText(key); };
    GameData::getText = text;
    Clock::getText = text;
    GameData::receiveServerData = &Http::OptionsRequest::ReceiveServerData;
    GameData::showCriticalMessage = [](const std::string& message) {
        MessageBox::Show(MessageBox::Type::Critical, message, {}, -1);
    };

    ProfileInfo::sendSave = &Http::ProfileSaveRequest::Send;
    // The profile's hooks carry the language as a plain int32_t, so the casts to and from the
    // localizer's enum stay here.
    ProfileInfo::defaultLanguage = [] { return static_cast<int32_t>(Localizer::GetDefaultLanguage()); };
    ProfileInfo::applyLanguage = [](int32_t languageIndex) {
        Localizer::SetLanguage(static_cast<Localizer::LocalizationLanguage>(languageIndex));
    };
}

}  // namespace deepreign
