#pragma once

#include <cstdint>
#include <optional>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/data/KitAwardData.h"
#include "game/ui/GUIPager.h"

class LabelLocalizationAgent;
enum class UIHangarSoundEnum : int32_t;

namespace Http {
class Response;
}

// The award pop-up of the hangar, the queued page "LevelUpAward": after every hangar start it offers what
// the player has to collect, one award at a time (the newbie gold kit, the bought kits' awards, then per
// level gained its gold, silver and a full tank); each award is paid by the server, and the check runs
// again after it until nothing is left.
class LevelUpAward : public engine::Script, public IQueueablePage {
public:
    static constexpr char PAGE_NAME[] = "LevelUpAward";

    enum class Award : int32_t { GoldKit = 0, Gold = 1, Silver = 2, Fuel = 3, Pro = 4, League = 5 };

    engine::Ref<engine::ui::Sprite> sprCurrency;
    engine::Ref<engine::ui::Label> levelUpAwardValue;
    engine::Ref<LabelLocalizationAgent> lblHeader;
    engine::Ref<engine::ui::Sprite> sprFuel;
    engine::Ref<engine::ui::Button> okBtn;

    Award CurrentAward() const { return currentAward; }
    int32_t SilverAward() const { return silverAward; }
    int32_t GoldAward() const { return goldAward; }
    bool IsSaving() const { return isSaving; }

    // Whether anything waits to be collected.
    static bool AnythingToCollect();
    // A league award this pop-up would offer now.
    bool LeagueAwardDue() const;
    void CheckForLevelUpPopup(EventInfo_SimpleEvent&);
    void BeforeActivation() override;
    void Activated() override {}
    void Setup(Award award);
    // The analytics of the award of `level`, once it is drawn.
    void ReportLevelUp(int32_t level) const;
    void OnOKButtonClick();

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Check();
    void OnOk(engine::GameObject*);
    void OnGoldKitAnswered(Http::Response&);
    void OnLevelAwardTaken(Http::Response&);
    void OnLevelAwardRefused(Http::Response&);
    void OnProKitAnswered(Http::Response&);
    static void PlaySound(UIHangarSoundEnum kind);
    void OnLeagueAnswered(Http::Response&);
    void ShowAmount(int32_t amount);

    Award currentAward = Award::GoldKit;
    int32_t silverAward = 0;
    int32_t goldAward = 0;
    bool isSaving = false;
    // A clan member who is not its commander has seen the clan's league award this visit.
    bool isClanLeagueLevelUpAwardShown = false;
    std::optional<BankKits::KitAwardData> currentProKitAward;
};
