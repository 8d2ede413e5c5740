/*
 * Fills the quest item, page and button with this variant's labels, bar colours and reward signs.
 * The overrides run their base class's step first and then add their own part; only OnDestroy does
 * its own part before the base. The page counts the completed quests and hands the number to
 * SetCompletedQuests, and the button combines CompletedQuests with the total from the page
 * instance. Widget references may be unset, so they are tested before use.
 */
#include "game/quests/QuestsBQ.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/bank/Bank.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/ui/Localizer.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(QuestsItemQuestBQ, "QuestsItemQuestBQ");
ENGINE_REGISTER_COMPONENT(QuestsPageBQ, "QuestsPageBQ");
ENGINE_REGISTER_COMPONENT(QuestsButtonBQ, "QuestsButtonBQ");

namespace {

// Takes pointers so that the references themselves are not copied into the list; unset ones are
// skipped.
void HideAll(std::initializer_list<const engine::Ref<engine::GameObject>*> objects) {
    for (const engine::Ref<engine::GameObject>* object : objects)
        if (engine::GameObject* shown = object->get())
            shown->SetActive(false);
}

// Shows `sign` with the localised text of `key` on `label`.
void Sign(const engine::Ref<engine::GameObject>& sign, const engine::Ref<engine::ui::Label>& label,
          const char* key) {
    if (engine::GameObject* shown = sign.get())
        shown->SetActive(true);
    if (engine::ui::Label* text = label.get())
        text->SetText(Localizer::GetText(key));
}

// The bar may use any of three kinds of filler, so each one that is set gets the colour.
void Colour(ProgressBar* bar, engine::Color color) {
    if (!bar)
        return;
    if (engine::ui::SlicedSprite* filler = bar->fillerSliced.get())
        filler->SetColor(color);
    if (engine::ui::TiledSprite* filler = bar->fillerTiled.get())
        filler->SetColor(color);
    if (engine::ui::ClippedSprite* filler = bar->fillerClipped.get())
        filler->SetColor(color);
}

}  // namespace

void QuestsItemQuestBQ::UpdateElements() {
    QuestsItemQuest::UpdateElements();
    if (!quest)
        return;
    const bool completed = quest->Completed();
    Colour(progressBar.get(), completed ? completedBarColor : incompletedBarColor);
    // An item can be updated again in another state, so the old sign has to go before the new one
    // is shown. Without lblAvailable all three stay hidden.
    HideAll({&btnNotAvailable, &btnAvailable, &btnReceived});
    if (!lblAvailable)
        return;
    // Completion is tested first, so an unfinished quest shows as not available even if its reward
    // is marked as received.
    if (!completed)
        Sign(btnNotAvailable, lblAvailable, "lblNotAvailable");
    else if (quest->IsRewardReceived)
        Sign(btnReceived, lblAvailable, "lblReceived");
    else
        Sign(btnAvailable, lblAvailable, "lblTakeBonus");
}

void QuestsItemQuestBQ::Fields(engine::FieldVisitor& f) {
    QuestsItemQuest::Fields(f);
    f("incompletedBarColor", incompletedBarColor);
    f("completedBarColor", completedBarColor);
    f("lblAvailable", lblAvailable);
    f("btnNotAvailable", btnNotAvailable);
    f("btnAvailable", btnAvailable);
    f("btnReceived", btnReceived);
}

// Gives 0 both without a model and without a list; the button relies on this to avoid dividing by
// zero.
int32_t QuestsPageBQ::QuestsCount() const {
    return questsModel && questsModel->Quests ? static_cast<int32_t>(questsModel->Quests->size()) : 0;
}

bool QuestsPageBQ::AllQuestsAwardReceived() const {
    // No list counts as all received here, whereas IsRewardForEachQuestReceived answers false for
    // it. An empty list gives true in both.
    if (!questsModel || !questsModel->Quests)
        return true;
    for (const HV::Models::Quest& quest : *questsModel->Quests)
        if (!quest.IsRewardReceived)
            return false;
    return true;
}

void QuestsPageBQ::OnBankClick(engine::GameObject* clicked) {
    // Any other name, or no object at all, leads to gold.
    const bool silver = clicked && clicked->name() == "btnSilver";
    Bank::GoToBank(silver ? ProfileInfo::PriceCurrency::Silver : ProfileInfo::PriceCurrency::Gold, true,
                   false);
}

void QuestsPageBQ::CreateOrUpdateItems() {
    QuestsPage::CreateOrUpdateItems();
    int32_t completed = 0;
    if (questsModel && questsModel->Quests)
        for (const HV::Models::Quest& quest : *questsModel->Quests)
            completed += quest.Completed() ? 1 : 0;
    SetCompletedQuests(completed);
    if (engine::ui::Label* label = lblQuests.get())
        label->SetText(
            core::Format("{0} ({1}/{2})", Localizer::GetText("lblAllQuests"), completed, QuestsCount()));
    HideAll({&btnAvailable, &btnNotAvailable, &btnReceived});
    // Without this label the method also leaves the take-all button as it was.
    if (!lblAvailable)
        return;
    ActivatedUpDownButton* takeAll = btnReceiveAllQuestsReward.get();
    // The set's reward is due only once all quests are completed and each quest's own reward has
    // been taken.
    const bool due = AllQuestsCompleted() && AllQuestsAwardReceived();
    Sign(due ? btnAvailable : btnNotAvailable, lblAvailable, due ? "lblTakeBonus" : "lblNotAvailable");
    if (takeAll)
        takeAll->SetActivated(due);
    // Comes after the general case so that its text and the deactivated button replace what was
    // set above: the quests still count as completed and paid once the set's reward is taken.
    if (questsModel && questsModel->IsRewardReceived) {
        Sign(btnReceived, lblAvailable, "lblReceived");
        if (takeAll)
            takeAll->SetActivated(false);
    }
}

void QuestsPageBQ::Fields(engine::FieldVisitor& f) {
    QuestsPage::Fields(f);
    f("lblQuests", lblQuests);
    f("lblAvailable", lblAvailable);
    f("btnAvailable", btnAvailable);
    f("btnNotAvailable", btnNotAvailable);
    f("btnReceived", btnReceived);
}

void QuestsButtonBQ::UpdateElements() {
    // The cast gives null both when there is no page and when the page is of another kind; the
    // button then keeps what it shows.
    const QuestsPageBQ* page = dynamic_cast<const QuestsPageBQ*>(QuestsPage::Instance());
    if (!page)
        return;
    const int32_t completed = QuestsPage::CompletedQuests();
    const int32_t count = page->QuestsCount();
    if (engine::ui::Label* label = lblQuests.get())
        label->SetText(core::Format("{0}/{1}", completed, count));
    // The bar takes a fraction, so 1 of 4 gives 0.25. With no quests the division is skipped and
    // the bar keeps its last value, while the label is still updated.
    if (ProgressBar* bar = progressBar.get(); bar && count > 0)
        bar->SetPercentage(static_cast<float>(completed) / static_cast<float>(count));
}

void QuestsButtonBQ::Awake() {
    QuestsButton::Awake();
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &QuestsButtonBQ::OnProfileLoaded>(this, 4);
    Dispatcher::Subscribe<EventId::PageChanged, &QuestsButtonBQ::OnPageChanged>(this, 3);
}

// Each subscription made in Awake is undone with the same event and handler, so that the
// dispatcher does not go on calling a destroyed button. A new subscription needs its counterpart
// here.
void QuestsButtonBQ::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &QuestsButtonBQ::OnProfileLoaded>(this);
    Dispatcher::Unsubscribe<EventId::PageChanged, &QuestsButtonBQ::OnPageChanged>(this);
    QuestsButton::OnDestroy();
}

void QuestsButtonBQ::OnProfileLoaded(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void QuestsButtonBQ::OnPageChanged(EventInfo_U& info) {
    // The size is tested before the second entry is read. Changes to pages other than "MainMenu"
    // are ignored.
    if (info.objects.size() > 1 && info[1].AsString() == "MainMenu")
        UpdateElements();
}

void QuestsButtonBQ::Fields(engine::FieldVisitor& f) {
    QuestsButton::Fields(f);
    f("lblQuests", lblQuests);
    f("progressBar", progressBar);
}
