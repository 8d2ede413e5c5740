/*
 * Builds the score-change window for one climb and runs its animation. Init() must succeed before
 * Show(): it digs the board's rows out of the JSON, replaces the page, finds the player's row,
 * fills the labels and hands the result to the chosen animation's Setup(). Show() starts that
 * animation and two routines that poll IsAnimating(), one to turn the buttons on and one to give
 * rows and scroll area their input back. LateUpdate() turns the scroll value into a page offset
 * and hides rows outside the window.
 */
#include "game/scores/animation/ScoresAnimationController.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UIItem.h"
#include "game/core/debug/AnalyticsEnums.h"
#include "game/core/json/Json.h"
#include "game/core/tools/MiscTools.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/Leagues.h"
#include "game/scores/FrameResize.h"
#include "game/scores/IScoresController.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresMenuBehaviour.h"
#include "game/scores/ScoresPage.h"
#include "game/scores/animation/ScoresAnimation.h"
#include "game/scores/animation/ScoresAnimationManager.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/social/ISocialService.h"
#include "game/social/SocialPost.h"
#include "game/social/SocialSettings.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(Halvo::Scores::Animation::ScoresAnimationController,
                          "Halvo.Scores.Animation.ScoresAnimationController");

namespace Halvo::Scores::Animation {
namespace {

std::string Lower(std::string text) {
    // tolower() is undefined for most negative values, so each char goes through unsigned char
    // first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void ScoresAnimationController::Awake() {
    if (!scoresController)
        scoresController = ScoresController::Instance();
    // Keeps the frame's untouched size, from which Init() resizes each time, so repeated climbs
    // don't add up.
    if (const engine::ui::Layout* layout = layoutToBeResized.get())
        RememberFrame(*layout, defaultLayoutMinBounds, defaultLayoutMaxBounds, defaultWindowLocalposition);
}

void ScoresAnimationController::LateUpdate() {
    ScoresPage* page = scoresPage.get();
    engine::ui::ScrollArea* area = scrollableArea.get();
    if (!page || !area)
        return;
    const float visible = area->VisibleAreaLength();
    // Maps the scroll value to a distance: content of 1500 in a window of 600 at 0.5 gives 450. A
    // page shorter than the window gets 0 and stays at the top.
    const float offset = area->Value() * std::max(0.0F, page->ContentLength() - visible);
    page->transform()->SetLocalPosition({0, offset, 0});
    // A row half out of the window still shows; one wholly out of it does not.
    const float height = page->ItemHeight();
    for (const engine::Ref<ScoresItem>& row : page->PageItems()) {
        const float top = row->transform()->localPosition().y + offset;
        // y falls down the list. With a window of 600 and rows of 100, a row shows while top lies
        // between 50 and -550.
        row->gameObject()->SetActive(top - height / 2 <= 0 && top - height / 2 >= -visible);
    }
}

void ScoresAnimationController::OnEnable() {
    // Removes earlier handlers first, so enabling twice doesn't make one click act twice.
    OnDisable();
    if (btnOk)
        if (auto* button = btnOk->gameObject()->GetComponent<engine::ui::Button>())
            button->clicked() += engine::MakeDelegate(this, &ScoresAnimationController::OnOk);
    if (btnShare)
        if (auto* button = btnShare->gameObject()->GetComponent<engine::ui::Button>())
            button->clicked() += engine::MakeDelegate(this, &ScoresAnimationController::OnShare);
}

void ScoresAnimationController::OnDisable() {
    if (btnOk)
        if (auto* button = btnOk->gameObject()->GetComponent<engine::ui::Button>())
            button->clicked() -= engine::MakeDelegate(this, &ScoresAnimationController::OnOk);
    if (btnShare)
        if (auto* button = btnShare->gameObject()->GetComponent<engine::ui::Button>())
            button->clicked() -= engine::MakeDelegate(this, &ScoresAnimationController::OnShare);
}

// A style that isn't assigned counts as idle, so the waiting routines don't hang on it.
bool ScoresAnimationController::IsAnimating() const {
    return (changingPlaceAnimation && changingPlaceAnimation->IsAnimating()) ||
           (transitionNumbersAnimation && transitionNumbersAnimation->IsAnimating());
}

// Prepares the window for one climb and returns false when the rows, the player's row or the
// animation are missing. scoresData must be non-null even for the friends board, whose rows come
// from friendsData.
bool ScoresAnimationController::Init(const core::JsonNode* scoresData, const core::JsonNode* friendsData,
                                     const LeaderboardDelta& change) {
    const bool dbg = ScoresAnimationManager::Dbg();
    if (!scoresData) {
        if (dbg)
            DebugLine("ScoresAnimationController.Init: scoresData is null");
        return false;
    }
    delta = change;
    const std::string pageName = delta.time.value_or("") + "_" + delta.area;
    if (dbg)
        DebugLine("ScoresAnimationController.Init() pageName: " + pageName);
    // Friends match in any letter case, clans only in lower case.
    const bool friends = Lower(delta.area) == "friends";
    const bool clans = delta.area == "clans";
    std::string regionName;
    core::JsonNode rows = core::JsonNode::array();
    if (friends) {
        if (friendsData && friendsData->is_array())
            rows = *friendsData;
    } else {
        // Walks scoresData by time, area and leaderBoard, for example week, world, leaderBoard. A
        // missing step gives null, which the next step checks, so no absent key is indexed.
        const core::JsonNode* period =
            delta.time && scoresData->is_object() && scoresData->contains(*delta.time)
                ? &(*scoresData)[*delta.time]
                : nullptr;
        const core::JsonNode* area =
            period && period->is_object() && period->contains(delta.area) ? &(*period)[delta.area] : nullptr;
        const core::JsonNode* board =
            area && area->is_object() && area->contains("leaderBoard") ? &(*area)["leaderBoard"] : nullptr;
        // A board without a name reads Unknown where a region name is shown.
        regionName = area && area->is_object() && area->contains("name") && (*area)["name"].is_string()
                         ? (*area)["name"].get<std::string>()
                         : "Unknown";
        // With leagues on, leaderBoard is a map from lower-case league name to rows; otherwise it
        // is the array of rows itself. A league without an array leaves rows empty, which fails
        // just below.
        if (HV::Models::Leagues::Enabled()) {
            if (!board || !board->is_object()) {
                if (dbg)
                    DebugLine("ScoresAnimationController.Init: no league map in " + pageName);
                return false;
            }
            const std::string league =
                Lower(std::string(engine::EnumName(HV::Models::Leagues::CurrentPlayerOrClanLeague())));
            if (board->contains(league) && (*board)[league].is_array())
                rows = (*board)[league];
        } else if (board && board->is_array()) {
            rows = *board;
        }
    }
    // Until here only delta has changed, so a refusal leaves the previous page standing.
    if (rows.empty() || !scrollableArea || !scoresController) {
        if (dbg)
            DebugLine("ScoresAnimationController.Init: no rows, scroll area or leaderboard for " + pageName);
        return false;
    }
    if (ScoresPage* old = scoresPage.get())
        engine::Object::Destroy(old->gameObject());
    engine::GameObject* object =
        engine::GameObject::Create("Content" + pageName, scrollableArea->transform());
    ScoresPage* page = clans ? static_cast<ScoresPage*>(object->AddComponent<ScoresPageClans>())
                             : static_cast<ScoresPage*>(object->AddComponent<ScoresPagePlayers>());
    // The page's settings are filled in before Init(), and Reposition() waits until the last row
    // is added.
    page->placeKey = delta.area;
    page->scrollArea = scrollableArea;
    page->scoresMenuBehaviour = clans ? clanMenuBehaviour : playerMenuBehaviour;
    page->spaceBetweenItems = spaceBetweenItems;
    page->scoresItemPrefab = clans ? static_cast<ScoresItem*>(scoresController->ClanItemPrefab())
                                   : static_cast<ScoresItem*>(scoresController->PlayerItemPrefab());
    if (!page->scoresItemPrefab)
        return false;
    page->Init();
    for (const core::JsonNode& row : rows)
        page->AddItem(&row);
    page->Reposition();
    scoresPage = page;
    ScoresItem* row = page->HighlightedItem();
    // Searching by the new place is a fallback for diagnostics only; without them, a page with no
    // highlighted row makes Init() fail.
    if (!row && dbg) {
        DebugLine("ScoresAnimationController.Init: scoresPage.HighlightedItem == null");
        for (const engine::Ref<ScoresItem>& item : page->PageItems())
            if (item->Place() == delta.newLeaderboardItem.place) {
                row = item.get();
                break;
            }
    }
    if (!row) {
        if (dbg)
            DebugLine("ScoresAnimationController.Init: no row of the player on " + pageName);
        return false;
    }
    scoresItemToMove = row;
    // The animation sets the scroll itself, so the page must not jump to the row on its own.
    page->scrollToHighlightedItem = false;
    object->SetActive(true);
    scrollableArea->SetContentLength(page->ContentLength());
    LateUpdate();
    std::string title;
    if (friends) {
        title = Localizer::GetText("lblStatsFriends");
    } else {
        std::string key = delta.area;
        // Area world becomes the text key WeeklyAwardAreaWorld; the check keeps an empty area from
        // being indexed.
        if (!key.empty())
            key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        title = Localizer::GetText("lblWeeklyAwardArea", Localizer::GetText("WeeklyAwardArea" + key));
    }
    // Only areas other than friends, clans and world show a region name. It goes to its own label,
    // which is emptied for the rest, or to a second title line when there is no such label.
    const bool named = !friends && !clans && delta.area != "world";
    if (engine::ui::Label* region = regionLabel.get())
        region->SetText(named ? regionName : std::string());
    else if (named)
        title += "\n" + regionName;
    if (engine::ui::Label* label = leaderboardArea.get())
        label->SetText(title);
    if (LabelLocalizationAgent* agent = lblPlaceIncrease.get())
        agent->SetParameter(std::to_string(delta.PlaceDelta()));
    // World and clan boards ask for the extra height of a header row, the others for none.
    if (engine::ui::Layout* layout = layoutToBeResized.get())
        ResizeFrame(*layout, defaultLayoutMinBounds, defaultLayoutMaxBounds, defaultWindowLocalposition,
                    delta.area == "world" || clans ? HEADER_ROW_HEIGHT : 0.0F);
    // Buttons stay off until ActivateButtonsOnAnimationEnd() finds the animation finished.
    SetButtons(false);
    if (delta.animation == Animation::TransitionNumbers)
        scoresAnimation = transitionNumbersAnimation.get();
    else if (delta.animation == Animation::ChangePlace)
        scoresAnimation = changingPlaceAnimation.get();
    // Must come after the rows are laid out, since PlaceChange records their positions as its
    // slots.
    if (!scoresAnimation || !scoresAnimation->Setup(scrollableArea.get(), page, delta, row))
        return false;
    for (ScoresMenuBehaviour* menu : {playerMenuBehaviour.get(), clanMenuBehaviour.get()})
        if (menu)
            menu->SetScrollArea(scrollAreaUILayout.get());
    // The first picture of the window shows the page where the animation starts.
    LateUpdate();
    return true;
}

void ScoresAnimationController::SetButtons(bool active) {
    if (!btnOk || !btnShare)
        return;
    btnOk->SetActivated(active);
    btnShare->SetActivated(active);
}

void ScoresAnimationController::Show() {
    if (ScoresAnimationManager::Dbg())
        DebugLine("ScoresAnimationController.Show(" + delta.ToString() + ");");
    // The menus open over the window.
    for (ScoresMenuBehaviour* menu : {playerMenuBehaviour.get(), clanMenuBehaviour.get()})
        if (menu)
            TransformExtensions::AddToSortingOrderRecursively(menu->transform(), 20, true, true);
    // Started first, because the two routines below end as soon as they see no animation running.
    // It runs on the animation's own component, not on the controller.
    if (scoresAnimation)
        scoresAnimation->StartCoroutine(scoresAnimation->Show());
    StartCoroutine(ActivateButtonsOnAnimationEnd());
    StartCoroutine(EnablePressEventsOnAnimationEnd());
}

// Turns off input on the rows and the scroll area while the animation drives them. The targets are
// collected once, so the same objects are turned back on even if the page is replaced meanwhile;
// references that have gone null are skipped.
engine::Routine ScoresAnimationController::EnablePressEventsOnAnimationEnd() {
    std::vector<engine::Ref<engine::Behaviour>> targets;
    if (const ScoresPage* page = scoresPage.get())
        for (const engine::Ref<ScoresItem>& row : page->PageItems())
            if (engine::ui::UIItem* item = row ? row->UiItem() : nullptr)
                targets.emplace_back(item);
    if (engine::ui::ScrollArea* area = scrollableArea.get())
        targets.emplace_back(area);
    SetPressEvents(targets, false);
    while (IsAnimating())
        co_yield nullptr;
    SetPressEvents(targets, true);
}

void ScoresAnimationController::SetPressEvents(const std::vector<engine::Ref<engine::Behaviour>>& targets,
                                               bool enabled) {
    for (const engine::Ref<engine::Behaviour>& target : targets)
        if (engine::Behaviour* behaviour = target.get())
            behaviour->SetEnabled(enabled);
}

engine::Routine ScoresAnimationController::ActivateButtonsOnAnimationEnd() {
    if (!btnOk && !btnShare)
        co_return;
    while (IsAnimating())
        co_yield nullptr;
    SetButtons(true);
}

ScoresAnimationController::ScoresAnimationController() = default;
ScoresAnimationController::~ScoresAnimationController() = default;

void ScoresAnimationController::SharePlaceIncrease() {
    StartCoroutine(Share());
}

engine::Routine ScoresAnimationController::Share() {
    // Waits until the frame is drawn, so the screenshot shows the finished window.
    co_yield engine::WaitForEndOfFrame{};
    SocialPost::PostScreenshot(Localizer::GetText("textSharePlaceIncrease", delta.PlaceDelta()),
                               AnalyticsEnums::SocialPostCategory::NewRecordExperience, postedPictures,
                               "ScoresAnimation");
}

void ScoresAnimationController::OnOKButtonPress() {
    GUIPager::SetActivePage("MainMenu", true, -1);
}

// The click comes from the Button component, while Activated() belongs to btnOk, so a press during
// the animation can arrive here and is dropped.
void ScoresAnimationController::OnOk(engine::GameObject*) {
    if (btnOk && btnOk->Activated())
        OnOKButtonPress();
}

// Same guard as for OK: sharing waits until SetButtons(true).
void ScoresAnimationController::OnShare(engine::GameObject*) {
    if (btnShare && btnShare->Activated())
        SharePlaceIncrease();
}

void ScoresAnimationController::Fields(engine::FieldVisitor& f) {
    f("scrollableArea", scrollableArea);
    f("scrollAreaUILayout", scrollAreaUILayout);
    f("lblPlaceIncrease", lblPlaceIncrease);
    f("changingPlaceAnimation", changingPlaceAnimation);
    f("transitionNumbersAnimation", transitionNumbersAnimation);
    f("leaderboardArea", leaderboardArea);
    f("regionLabel", regionLabel);
    f("layoutToBeResized", layoutToBeResized);
    f("playerMenuBehaviour", playerMenuBehaviour);
    f("clanMenuBehaviour", clanMenuBehaviour);
    f("btnOk", btnOk);
    f("btnShare", btnShare);
    f("spaceBetweenItems", spaceBetweenItems);
}

}  // namespace Halvo::Scores::Animation
