#include "game/hud/panels/StatTableRow.h"

#include <cstdlib>
#include <string>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/InlineText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(StatTableRow, "StatTableRow");

namespace {

void ShowObject(engine::Component* component, bool shown) {
    if (component)
        component->gameObject()->SetActive(shown);
}

}  // namespace

void StatTableRow::Fields(engine::FieldVisitor& f) {
    f("lblRank", lblRank);
    f("lblPlayerName", lblPlayerName);
    f("lblScore", lblScore);
    f("lblKills", lblKills);
    f("lblDeaths", lblDeaths);
    f("sprPremiumIcon", sprPremiumIcon);
    f("sprFlag", sprFlag);
    f("sprKiller", sprKiller);
    f("lblPlayerNameMaxWidth", lblPlayerNameMaxWidth);
    f("btnAddToFriends", btnAddToFriends);
    f("clanNameColor", clanNameColor);
    f("clanNameFormatString", clanNameFormatString);
    f("lblClanName", lblClanName);
    f("lblClanNameMaxWidth", lblClanNameMaxWidth);
    f("interlacedBackgrounds", interlacedBackgrounds);
    f("hideThisBgInTeamMode", hideThisBgInTeamMode);
    f("sprGoldRushLeader", sprGoldRushLeader);
}

void StatTableRow::Awake() {
    if (!lblPlayerName || !lblScore || !lblKills || !lblDeaths) {
        engine::Debug::LogError("Not enough data in StatTableRow. Disabled. (" + gameObject()->name() + ")");
        return;
    }
    setUp = true;
    if (engine::ui::Label* clan = lblClanName.get())
        clan->SetText("");
    ShowObject(sprKiller.get(), false);
    if (engine::GameObject* background = hideThisBgInTeamMode.get()) {
        const BattleController* battle = BattleController::Instance();
        if (battle && battle->IsTeamMode())
            background->SetActive(false);
    }
    if (engine::GameObject* button = btnAddToFriends.get())
        button->SetActive(false);
}

std::string StatTableRow::PlayerName() const {
    const engine::ui::Label* label = lblPlayerName.get();
    return label ? label->text() : std::string();
}

void StatTableRow::SetPlayerName(const std::string& value) {
    engine::ui::Label* label = lblPlayerName.get();
    if (!label)
        return;
    label->SetText(value);
    HelpTools::ClampLabelText(label, lblPlayerNameMaxWidth);
}

void StatTableRow::SetClanName(const std::string& value) {
    const std::string clan = WithoutColorCodes(value);
    if (engine::ui::Label* label = lblClanName.get()) {
        label->SetText(clan.empty() ? std::string()
                                    : core::Format(clanNameFormatString, std::string(), clan));
        if (!clan.empty())
            HelpTools::ClampLabelText(label, lblClanNameMaxWidth);
        return;
    }
    if (clan.empty())
        return;
    SetPlayerName(PlayerName() + core::Format(clanNameFormatString,
                                              HelpTools::To2DToolKitColorFormatString(clanNameColor, "^C"),
                                              clan));
}

void StatTableRow::ShowNumber(engine::ui::Label* label, int32_t value) {
    if (label)
        label->SetText(std::to_string(value));
}

void StatTableRow::SetScore(int32_t value) {
    ShowNumber(lblScore.get(), value);
}

void StatTableRow::SetKills(int32_t value) {
    ShowNumber(lblKills.get(), value);
}

void StatTableRow::SetDeaths(int32_t value) {
    ShowNumber(lblDeaths.get(), value);
}

void StatTableRow::SetRank(int32_t value) {
    ShowNumber(lblRank.get(), value);
}

void StatTableRow::SetPremium(bool value) {
    ShowObject(sprPremiumIcon.get(), value);
}

void StatTableRow::SetFlag(const std::string& value) {
    if (engine::ui::Sprite* flag = sprFlag.get())
        flag->SetSprite(value.empty() ? std::string("xx") : value);
}

void StatTableRow::SetFlag(PlayerStat* stat) {
    if (stat && !stat->IsHidingFlag()) {
        SetFlag(stat->CountryCode());
        ShowObject(sprFlag.get(), true);
    } else {
        ShowObject(sprFlag.get(), false);
    }
}

void StatTableRow::SetIsOffender(bool value) {
    if (value == isOffender)
        return;
    isOffender = value;
    ShowObject(sprKiller.get(), value);
}

void StatTableRow::SetupInterlacedBackgrounds(int num) {
    if (ActivatedUpDownButton* background = interlacedBackgrounds.get())
        background->SetActivated(std::abs(num) % 2 == 0);
}
