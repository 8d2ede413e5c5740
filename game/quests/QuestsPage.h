#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/quests/Quest.h"
#include "game/ui/Factory.h"
#include "game/ui/HangarPage.h"

class ActivatedUpDownButton;
class Indicator;
class PriceRenderer;
class ProgressBar;
class SpriteFromRes;

namespace Http {
class Response;
}

// The hangar page "Quests": the day's tasks the server gives, their progress and rewards, the countdown to
// the next day and the reward for the whole set. The server counts and pays; the page only claims.
class QuestsPage : public HangarPage {
public:
    static constexpr char PAGE_NAME[] = "Quests";
    static constexpr char HASHES_KEY[] = "QuestHashes";
    static constexpr int32_t CURRENT_QUESTS_VOICE = 31;

    // This client's share of the statics below, which outlive the hangar scene.
    struct State {
        engine::Event<int32_t> badgeNumberUpdated;
        int32_t cachedBadgeNumber = 0;
        int32_t completedQuests = 0;
    };

    engine::Ref<Factory> factory;
    engine::Ref<PriceRenderer> allQuestsReward;
    engine::Ref<ActivatedUpDownButton> btnReceiveAllQuestsReward;
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<engine::GameObject> questsVipItems;
    engine::Ref<engine::ui::Label> timer;
    engine::Ref<SpriteFromRes> mainCharacterTexture;

    std::optional<HV::Models::QuestsModel> questsModel;
    HV::Models::QuestsOptionsModel questsOptionsModel;
    std::optional<std::vector<std::string>> savedQuestHashes;

    static QuestsPage* Instance() { return instance; }
    static engine::Event<int32_t>& BadgeNumberUpdated() { return badgeNumberUpdated; }
    static int32_t CachedBadgeNumber() { return cachedBadgeNumber; }
    static int32_t CompletedQuests() { return completedQuests; }
    static void SetCompletedQuests(int32_t count) { completedQuests = count; }

    // Claims the reward of the task in `slot`, or of the whole set without one; `button` is inactive until
    // the answer and comes back only when the claim fails.
    static void ReceiveReward(std::optional<int32_t> slot, ActivatedUpDownButton* button,
                              std::function<void()> succeeded);
    int32_t BadgeNumber() const;
    bool IsAllQuestsExpired() const;
    bool IsRewardForEachQuestReceived() const;
    void OnReceiveAllQuestsRewardClick();
    void OnBackClick();

    virtual void OnProfileInfoLoadedFromServer();
    virtual void CreateOrUpdateItems();
    static std::optional<std::vector<std::string>> LoadQuestHashesForIndicator();
    void SaveQuestHashesForIndicator();

    void Create() override;
    void Destroy() override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void OnEnable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnProfileLoaded(EventInfo_SimpleEvent&);
    void OnTimerTick(EventInfo_SimpleEvent&);
    void OnTakeAll(engine::GameObject*);
    void OnBack(engine::GameObject*);
    void SetQuestsTimer();
    void AnnounceBadge();
    void SetupCharacter();
    // The analytics of a paid claim of `slot`'s task, or of the whole set without a slot.
    void ReportClaim(std::optional<int32_t> slot) const;

    static constexpr core::InstanceSlot<QuestsPage> instance{};
    static constexpr auto badgeNumberUpdated = engine::LiveField{&State::badgeNumberUpdated};
    static constexpr auto cachedBadgeNumber = engine::LiveField{&State::cachedBadgeNumber};
    static constexpr auto completedQuests = engine::LiveField{&State::completedQuests};
};

// One task's row on the quests page; its button claims the task's reward.
class QuestsItemQuest : public engine::Script, public IItem {
public:
    engine::Ref<engine::ui::Label> info;
    engine::Ref<engine::ui::Sprite> bg;
    engine::Ref<ActivatedUpDownButton> btnReceiveReward;
    engine::Ref<ProgressBar> progressBar;
    engine::Ref<PriceRenderer> reward;
    engine::Ref<engine::ui::Sprite> sprCoins;
    engine::Ref<engine::ui::Label> amount;
    engine::Color activeQuestColor{1.0F, 0.5137F, 0.1764F, 1.0F};
    engine::Color inactiveQuestColor{1.0F, 1.0F, 1.0F, 0.4F};
    std::vector<engine::Ref<engine::ui::Label>> takeBonusTextLabels;
    engine::Ref<engine::ui::Layout> layout;

    std::optional<HV::Models::Quest> quest;

    engine::Vector2 GetSize() const override;
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override;
    engine::Transform* MainTransform() const override;
    void UpdateElements() override;
    virtual void OnClick();
    bool IsDestroyed() const { return gameObject() == nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnReceiveClicked(engine::GameObject*);
    void RefreshTakeBonusLabels();
};

// The quests page's button on the main menu, with the badge of what waits there.
class QuestsButton : public engine::Script {
public:
    engine::Ref<Indicator> questsIndicator;

    static QuestsButton* Instance() { return instance; }
    // Whether the badge shows a number.
    static bool IsQuestsAvailable();
    void Clicked();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnNumber(const int32_t& number);
    void OnClick(engine::GameObject*);

    static constexpr core::InstanceSlot<QuestsButton> instance{};
};
