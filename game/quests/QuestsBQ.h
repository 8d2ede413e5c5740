#pragma once

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/quests/QuestsPage.h"

// The animal title's quest row: a bar coloured by whether the task is done and one state sign of three.
class QuestsItemQuestBQ : public QuestsItemQuest {
public:
    engine::Color incompletedBarColor = engine::Color::white();
    engine::Color completedBarColor = engine::Color::white();
    engine::Ref<engine::ui::Label> lblAvailable;
    engine::Ref<engine::GameObject> btnNotAvailable;
    engine::Ref<engine::GameObject> btnAvailable;
    engine::Ref<engine::GameObject> btnReceived;

    void UpdateElements() override;
    void Fields(engine::FieldVisitor& f) override;
};

// The animal title's quests page: the count of tasks done and a state sign of the whole set, with bank
// buttons.
class QuestsPageBQ : public QuestsPage {
public:
    engine::Ref<engine::ui::Label> lblQuests;
    engine::Ref<engine::ui::Label> lblAvailable;
    engine::Ref<engine::GameObject> btnAvailable;
    engine::Ref<engine::GameObject> btnNotAvailable;
    engine::Ref<engine::GameObject> btnReceived;

    int32_t QuestsCount() const;
    bool AllQuestsCompleted() const { return CompletedQuests() >= QuestsCount(); }
    bool AllQuestsAwardReceived() const;
    // The bank on the silver tab for "btnSilver", on the gold tab for any other.
    void OnBankClick(engine::GameObject* clicked);

    void CreateOrUpdateItems() override;
    void Fields(engine::FieldVisitor& f) override;
};

// The animal title's quests button: the count of tasks done among all and its bar.
class QuestsButtonBQ : public QuestsButton {
public:
    engine::Ref<engine::ui::Label> lblQuests;
    engine::Ref<ProgressBar> progressBar;

    void UpdateElements();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnProfileLoaded(EventInfo_SimpleEvent&);
    void OnPageChanged(EventInfo_U& info);
};
