#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"
#include "game/data/Titles.h"
#include "game/ui/HangarPage.h"

class LabelLocalizationAgent;
class PriceRenderer;

namespace Http {
class Response;
}

// The hangar page "Statistics": the player's lifetime battle totals and, in the copy with the profile card,
// the nickname with its change form, level, crew, vehicle, clan and where the server places the player.
class Statistics : public HangarPage {
public:
    static constexpr char PAGE_NAME[] = "Statistics";
    static constexpr char COMMON_STAT_PAGE[] = "CommonStat";

    engine::Ref<engine::ui::Label> battlesCount;
    engine::Ref<engine::ui::Label> givenDamage;
    engine::Ref<engine::ui::Label> shoots;
    engine::Ref<engine::ui::Label> hits;
    engine::Ref<engine::ui::Label> accuracy;
    engine::Ref<engine::ui::Label> frags;
    engine::Ref<engine::ui::Label> mileage;
    engine::Ref<engine::ui::Label> deaths;
    engine::Ref<engine::GameObject> btnAchievements;
    engine::Ref<engine::GameObject> btnRating;
    engine::Ref<engine::GameObject> btnOk;
    engine::Ref<engine::GameObject> btnClans;
    engine::Ref<engine::GameObject> gameCenterButtonsWraper;
    std::vector<engine::Ref<LabelLocalizationAgent>> btnClansAgents;
    // The hangar's button that opens the page.
    engine::Ref<engine::GameObject> btnStatistics;
    bool isOnAdditionalInfo = false;
    engine::Ref<engine::ui::Label> lblNickname;
    engine::Ref<engine::ui::Label> lblLevel;
    engine::Ref<engine::ui::Label> lblCrew;
    engine::Ref<engine::ui::Label> lblTank;
    engine::Ref<engine::ui::Label> lblCountry;
    engine::Ref<engine::ui::Label> lblRegion;
    engine::Ref<engine::GameObject> btnClan;
    engine::Ref<engine::ui::Label> lblClanName;
    engine::Ref<engine::ui::Sprite> sprClanIcon;
    engine::Ref<engine::GameObject> btnClanJoin;
    engine::Ref<engine::GameObject> wrapperEnterName;
    engine::Ref<engine::GameObject> btnSubmit;
    // The card's button that opens the form and the form's one that closes it.
    engine::Ref<engine::GameObject> btnEnterName;
    engine::Ref<engine::GameObject> btnCancelName;
    engine::Ref<engine::ui::TextInput> nickInput;
    engine::Ref<PriceRenderer> nickChangePrice;
    engine::Ref<engine::GameObject> lblOk;
    std::vector<engine::Ref<engine::GameObject>> nickChangeObjects;
    // The title whose rules the page follows; the build's own unless a test says otherwise.
    Game game = Game::DeepReign;

    // Where the clans' web pages open: the player's clan page, or the clan search without a clan.
    static inline core::Hook<void()> openClansWebPage{"Statistics::openClansWebPage"};

    static Statistics* Instance() { return instance; }

    // A text member of a "/player/info" card, or the localised "NoData".
    static std::string CardText(const core::JsonNode& player, const char* name);
    // The lifetime key a total is read under, in `game`.
    static std::string TotalKey(const std::string& key, Game game);

    void ShowStatistics();
    void SetupButtons();
    void CloseStatistics(engine::GameObject* pressed);
    void OpenClansWebPageFromStatistics(engine::GameObject* pressed);
    void ShowEnterName();
    void HideEnterName();
    void SubmitEnterName();
    void OnNickChanged(engine::ui::TextInput* input);

    void Create() override;
    void Destroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void FillTotals();
    void ShowAdditionalInfo();
    void UpdateL10NAgents();
    void OnClanChanged(EventInfo_SimpleEvent&);
    void OnGameCenterDisabled(EventInfo_SimpleEvent&);
    void OnPlayerInfo(Http::Response& response);
    void OnOkClick(engine::GameObject* pressed) { CloseStatistics(pressed); }
    void OnClansClick(engine::GameObject* pressed) { OpenClansWebPageFromStatistics(pressed); }
    void OnClanJoinClick(engine::GameObject* pressed) { OpenClansWebPageFromStatistics(pressed); }
    // The hangar's statistics button; the hangar lies below this page, so its handler lives here.
    void ShowCommonStat(engine::GameObject*);
    void OnAchievementsClick(engine::GameObject* pressed);
    void OnRatingClick(engine::GameObject* pressed);
    void OnShowEnterNameClick(engine::GameObject*) { ShowEnterName(); }
    void OnSubmitClick(engine::GameObject*) { SubmitEnterName(); }
    void OnCancelNameClick(engine::GameObject*) { HideEnterName(); }
    std::string NickText() const;

    static constexpr core::InstanceSlot<Statistics> instance{};
};
