/*
 * Replays a climb on a page's rows as routines, in one of two styles that share the base class's
 * state and tweens. Setup() must run before Show(): it stores page, scroll area, delta and row and
 * puts the old place back on the row. One style then reorders the page's own list and slides rows
 * between recorded slots, while the other leaves the rows in their slots and counts. isAnimating
 * stays true from the start of Show() to its end, so a caller can poll for the finish.
 */
#include "game/scores/animation/ScoresAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresPage.h"

ENGINE_REGISTER_COMPONENT(Halvo::Scores::Animation::PlaceChange, "Halvo.Scores.Animation.PlaceChange");
ENGINE_REGISTER_COMPONENT(Halvo::Scores::Animation::NumbersTransition,
                          "Halvo.Scores.Animation.NumbersTransition");

namespace Halvo::Scores::Animation {
namespace {

constexpr float SHRINK_SECONDS = 0.3F;
constexpr int SORTING_LIFT = 10;

float Fraction(float elapsed, float duration) {
    return duration > 0 ? std::clamp(elapsed / duration, 0.0F, 1.0F) : 1.0F;
}

int32_t Between(int32_t from, int32_t to, float s) {
    return static_cast<int32_t>(std::trunc(static_cast<float>(from) + static_cast<float>(to - from) * s));
}

engine::Vector3 ScaledXY(engine::Vector3 scale, float factor) {
    return {scale.x * factor, scale.y * factor, scale.z};
}

}  // namespace

float SmoothStep01(float fraction) {
    const float s = std::clamp(fraction, 0.0F, 1.0F);
    return s * s * (3 - 2 * s);
}

// Both overrides call this before their own checks, so page and row may still be null here.
// Clearing initTransforms drops the slots of an earlier run.
bool ScoresAnimation::Setup(engine::ui::ScrollArea* area, ScoresPage* page, const LeaderboardDelta& change,
                            ScoresItem* row) {
    scoresPage = page;
    scrollableArea = area;
    delta = change;
    scoresItemToMove = row;
    initTransforms.clear();
    if (row && row->deltaParent)
        row->deltaParent->SetActive(true);
    if (row && row->lblDelta)
        row->lblDelta->SetText("+" + std::to_string(delta.PlaceDelta()));
    if (Dbg())
        DebugLine("ScoresAnimation.Setup(), delta: " + delta.ToString());
    return true;
}

void ScoresAnimation::SetScroll(float value) const {
    if (engine::ui::ScrollArea* area = scrollableArea.get())
        area->SetValue(value);
}

float ScoresAnimation::AngleOf(const engine::Transform& transform) {
    return transform.localEulerAngles().z;
}

void ScoresAnimation::ShowNumbers(ScoresItem& row, int32_t place, std::optional<int32_t> score) {
    row.SetPlace(place);
    // The cast fails for a row type without a score, and an empty score leaves the shown one
    // alone.
    if (auto* scored = dynamic_cast<ICanHazScore*>(&row); scored && score)
        scored->SetScore(score);
}

engine::Routine ScoresAnimation::ScaleUp(float duration) {
    ScoresItem* row = scoresItemToMove.get();
    engine::ui::ScrollArea* area = scrollableArea.get();
    if (!row || !scoresPage)
        co_return;
    const float start = area ? area->ContentLength() : 0;
    // The content grows by just the extra height of the lifted row: with rows of 100 and a
    // multiplier of 1.2, by 20.
    const float stop = start + scoresPage->ItemHeight() * (scaleMultiplier - 1);
    engine::Transform* transform = row->transform();
    // Runs beside the loop below, so row and content grow over the same time. The target position
    // is the current one, which keeps the row in its slot.
    StartCoroutine(coTweenTransformTo(transform, duration, transform->localPosition(),
                                      ScaledXY(transform->localScale(), scaleMultiplier),
                                      AngleOf(*transform)));
    float elapsed = 0;
    while (elapsed < duration) {
        const float s = SmoothStep01(Fraction(elapsed, duration));
        if (area && scoresItemToMove) {
            area->SetContentLength(std::trunc(start + (stop - start) * s));
            area->SetValue(scoresItemToMove->ScrollPosition());
        }
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
    }
}

engine::Routine ScoresAnimation::coTweenTransformTo(engine::Transform* transform, float time,
                                                    engine::Vector3 toPosition, engine::Vector3 toScale,
                                                    float toRotation) {
    engine::Ref<engine::Transform> held(transform);
    if (!held)
        co_return;
    const engine::Vector3 fromPosition = held->localPosition();
    const engine::Vector3 fromScale = held->localScale();
    const engine::Vector3 fromAngles = held->localEulerAngles();
    float elapsed = 0;
    while (elapsed < time && held) {
        const float a = std::sin(Fraction(elapsed, time) * std::numbers::pi_v<float> / 2);
        held->SetLocalPosition(fromPosition + (toPosition - fromPosition) * a);
        held->SetLocalScale(fromScale + (toScale - fromScale) * a);
        held->SetLocalEulerAngles(
            {fromAngles.x, fromAngles.y, fromAngles.z + (toRotation - fromAngles.z) * a});
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
    }
    if (!held)
        co_return;
    // The loop stops before its fraction reaches 1, so the exact end values are written here.
    held->SetLocalPosition(toPosition);
    held->SetLocalScale(toScale);
    held->SetLocalEulerAngles({fromAngles.x, fromAngles.y, toRotation});
}

void ScoresAnimation::Fields(engine::FieldVisitor& f) {
    f("scaleMultiplier", scaleMultiplier);
}

// Expects the page in its order after the climb and rewinds it to the order before. A null page or
// row returns false with the list untouched.
bool PlaceChange::Setup(engine::ui::ScrollArea* area, ScoresPage* page, const LeaderboardDelta& change,
                        ScoresItem* row) {
    ScoresAnimation::Setup(area, page, change, row);
    if (!page || !row)
        return false;
    pageItemsList = &page->MutablePageItems();
    passed_.clear();
    for (const engine::Ref<ScoresItem>& item : *pageItemsList) {
        // Slots are recorded before any row moves, so index i describes list position i on screen,
        // whichever row stands there later.
        const engine::Transform* transform = item->transform();
        initTransforms.push_back({transform->localPosition(), transform->localScale(), AngleOf(*transform),
                                  item->ScrollPosition()});
    }
    scoresItemToMovePosition = -1;
    // The first match wins when places repeat. No match leaves -1, which skips the rewind below
    // and the travel in ChangePlace().
    for (std::size_t i = 0; i < pageItemsList->size(); ++i)
        if ((*pageItemsList)[i]->Place() == row->Place()) {
            scoresItemToMovePosition = static_cast<int32_t>(i);
            break;
        }
    const int32_t d = delta.PlaceDelta();
    const auto n = static_cast<int32_t>(pageItemsList->size());
    const int32_t p = scoresItemToMovePosition;
    if (p >= 0) {
        // The old slot lies PlaceDelta() further down. Past the end of the page it becomes the
        // last slot: 10 rows, position 2 and a delta of 12 give slot 9. A row already last stays
        // put.
        if (p + d < n)
            MoveScoreItem(p, p + d);
        else if (n != p + 1)
            MoveScoreItem(p, n - 1);
    }
    // Must follow MoveScoreItem(), which lowers the moved row's own place by one along with the
    // others.
    ShowNumbers(*row, delta.oldLeaderboardItem.place, delta.oldLeaderboardItem.score);
    TransformExtensions::AddToSortingOrderRecursively(row->transform(), SORTING_LIFT, true, true);
    SetScroll(row->ScrollPosition());
    if (Dbg())
        DebugLine("PlaceChange.Setup(), scoresItemToMove.name: " + row->gameObject()->name());
    return true;
}

// Moves one row in the page's list and lays out the stretch it crossed. With rows A to F, a move
// from 1 to 4 gives A C D E B F: C, D and E go up a slot and lose one from their place, as they
// stood before being overtaken. Both indexes must lie within the list.
void PlaceChange::MoveScoreItem(int32_t oldPlace, int32_t newPlace) {
    std::vector<engine::Ref<ScoresItem>>& rows = *pageItemsList;
    engine::Ref<ScoresItem> moved = rows[static_cast<std::size_t>(oldPlace)];
    rows.erase(rows.begin() + oldPlace);
    rows.insert(rows.begin() + newPlace, moved);
    // On a move down, the row now just above came from slot newPlace, so it holds the scroll
    // position needed here; in the example that is E, which stood at 4.
    if (newPlace > 0)
        moved->scrollPosition = rows[static_cast<std::size_t>(newPlace - 1)]->ScrollPosition();
    for (int32_t i = std::min(oldPlace, newPlace); i <= std::max(oldPlace, newPlace); ++i) {
        ScoresItem& row = *rows[static_cast<std::size_t>(i)];
        row.SetPlace(row.Place() - 1);
        if (static_cast<std::size_t>(i) < initTransforms.size())
            row.transform()->SetLocalPosition(initTransforms[static_cast<std::size_t>(i)].pos);
    }
}

engine::Routine PlaceChange::Show() {
    isAnimating = true;
    if (Dbg())
        DebugLine("PlaceChange.Show()");
    co_yield std::make_unique<engine::Routine>(ScaleUp(scaleUpDuration));
    co_yield std::make_unique<engine::Routine>(ChangePlace(placeChangeAnimationDuration));
    ScoresItem* row = scoresItemToMove.get();
    if (row && scoresItemToMovePosition >= 0 &&
        static_cast<std::size_t>(scoresItemToMovePosition) < initTransforms.size()) {
        engine::Transform* transform = row->transform();
        // Lands exactly on the new slot, as ChangePlace() stops just short of it, and undoes the
        // lift: 1.2 * (1 / 1.2) = 1.
        co_yield std::make_unique<engine::Routine>(
            coTweenTransformTo(transform, scaleDownDuration,
                               initTransforms[static_cast<std::size_t>(scoresItemToMovePosition)].pos,
                               ScaledXY(transform->localScale(), 1 / scaleMultiplier), AngleOf(*transform)));
    }
    // Passes change the place step by step; this sets the final one even when the page held fewer
    // rows than the climb had places.
    if (scoresItemToMove)
        scoresItemToMove->SetPlace(delta.newLeaderboardItem.place);
    isAnimating = false;
}

engine::Routine PlaceChange::ChangePlace(float duration) {
    ScoresItem* row = scoresItemToMove.get();
    if (!row || scoresItemToMovePosition < 0 ||
        static_cast<std::size_t>(scoresItemToMovePosition) >= initTransforms.size())
        co_return;
    const engine::Vector3 start = row->transform()->localPosition();
    const float startScroll = row->ScrollPosition();
    const InitTransform& target = initTransforms[static_cast<std::size_t>(scoresItemToMovePosition)];
    const float height = scoresPage ? scoresPage->ItemHeight() : 0;
    float elapsed = 0;
    while (elapsed < duration && scoresItemToMove) {
        const float s = SmoothStep01(Fraction(elapsed, duration));
        row->transform()->SetLocalPosition(start + (target.pos - start) * s);
        SetScroll(startScroll + (target.scrollPosition - startScroll) * s);
        ShowNumbers(*row, row->Place(),
                    Between(delta.oldLeaderboardItem.score, delta.newLeaderboardItem.score, s));
        // A pass counts once the vertical distance is under half a row, 50 for rows of 100. The
        // overlap can last many frames, so passed_ keeps a row from counting twice.
        for (const engine::Ref<ScoresItem>& other : *pageItemsList)
            if (other && other.get() != row && !passed_.contains(other.get()) &&
                std::abs(other->transform()->localPosition().y - row->transform()->localPosition().y) <
                    height / 2)
                PassOver(*other);
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
    }
    if (scoresItemToMove)
        ShowNumbers(*row, row->Place(), delta.newLeaderboardItem.score);
}

// Sends one overtaken row down a slot and updates both places. The list isn't reordered during the
// travel, so the row's position in it plus one is its final slot: C, at 1 after the rewind,
// returns to slot 2.
void PlaceChange::PassOver(ScoresItem& row) {
    passed_.insert(&row);
    if (Dbg())
        engine::Debug::LogWarning("OnTriggerEnter from Show: " + row.gameObject()->name());
    const auto found = std::find_if(pageItemsList->begin(), pageItemsList->end(),
                                    [&](const engine::Ref<ScoresItem>& item) { return item.get() == &row; });
    const auto slot = static_cast<std::size_t>(found - pageItemsList->begin()) + 1;
    if (slot < initTransforms.size())
        StartCoroutine(coTweenTransformTo(row.transform(), SHRINK_SECONDS, initTransforms[slot].pos,
                                          initTransforms[slot].scale, initTransforms[slot].angle));
    // The traveller must read the place before it is raised: passing place 5 gives the traveller 5
    // and the other row 6.
    if (scoresItemToMove)
        scoresItemToMove->SetPlace(row.Place());
    row.SetPlace(row.Place() + 1);
}

void PlaceChange::Fields(engine::FieldVisitor& f) {
    ScoresAnimation::Fields(f);
    f("placeChangeAnimationDuration", placeChangeAnimationDuration);
    f("scaleUpDuration", scaleUpDuration);
    f("scaleDownDuration", scaleDownDuration);
}

// The page's highlighted row is preferred to the one passed in; only a lack of both makes it fail.
// No slots are recorded, as no row changes its slot.
bool NumbersTransition::Setup(engine::ui::ScrollArea* area, ScoresPage* page, const LeaderboardDelta& change,
                              ScoresItem* row) {
    ScoresAnimation::Setup(area, page, change, row);
    ScoresItem* highlighted = page ? page->HighlightedItem() : nullptr;
    if (!highlighted)
        highlighted = row;
    if (!highlighted)
        return false;
    scoresItemToMove = highlighted;
    TransformExtensions::AddToSortingOrderRecursively(highlighted->transform(), SORTING_LIFT, true, true);
    SetScroll(0);
    highlighted->SetPlace(delta.oldLeaderboardItem.place);
    if (Dbg())
        DebugLine("NumbersTransition.Setup(): scoresPage.HighlightedItem.name: " +
                  highlighted->gameObject()->name());
    return true;
}

engine::Routine NumbersTransition::Show() {
    isAnimating = true;
    float elapsed = 0;
    while (elapsed < scrollDuration && scoresItemToMove) {
        SetScroll(scoresItemToMove->ScrollPosition() * SmoothStep01(Fraction(elapsed, scrollDuration)));
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
    }
    CoroutineJoin join(*this);
    join.StartSubtask(ScaleUp(transitionNumbersAnimationDuration));
    join.StartSubtask(Count(false, transitionNumbersAnimationDuration));
    join.StartSubtask(Count(true, transitionNumbersAnimationDuration));
    // The lift and both counts run at once. Shrinking waits for all three because it starts from
    // the scale the lift has reached.
    co_yield join.WaitForAll();
    if (ScoresItem* row = scoresItemToMove.get()) {
        engine::Transform* transform = row->transform();
        co_yield std::make_unique<engine::Routine>(
            coTweenTransformTo(transform, SHRINK_SECONDS, transform->localPosition(),
                               ScaledXY(transform->localScale(), 1 / scaleMultiplier), AngleOf(*transform)));
    }
    isAnimating = false;
}

// Counts either place or score, and two of these run on the same row. The score count hands the
// row's current place back in, so it doesn't disturb the place count.
engine::Routine NumbersTransition::Count(bool place, float duration) {
    const int32_t from = place ? delta.oldLeaderboardItem.place : delta.oldLeaderboardItem.score;
    const int32_t to = place ? delta.newLeaderboardItem.place : delta.newLeaderboardItem.score;
    const auto show = [&](int32_t value) {
        if (ScoresItem* row = scoresItemToMove.get()) {
            if (place)
                row->SetPlace(value);
            else
                ShowNumbers(*row, row->Place(), value);
        }
    };
    float elapsed = 0;
    while (elapsed < duration) {
        show(Between(from, to, SmoothStep01(Fraction(elapsed, duration))));
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
    }
    show(to);
}

void NumbersTransition::Fields(engine::FieldVisitor& f) {
    ScoresAnimation::Fields(f);
    f("scrollDuration", scrollDuration);
    f("transitionNumbersAnimationDuration", transitionNumbersAnimationDuration);
}

// Each subtask owns one flag by index, reached through a shared pointer, so later subtasks may
// grow the vector while earlier ones run.
void NumbersTransition::CoroutineJoin::StartSubtask(engine::Routine routine) {
    const std::size_t index = _subTasks->size();
    _subTasks->push_back(false);
    // Everything comes in as parameters, which live in the coroutine's frame; captures would die
    // with the lambda when this method returns.
    auto wrapper = [](engine::Routine inner, std::shared_ptr<std::vector<bool>> flags,
                      std::size_t slot) -> engine::Routine {
        co_yield std::make_unique<engine::Routine>(std::move(inner));
        (*flags)[slot] = true;
    };
    _owningComponent->StartCoroutine(wrapper(std::move(routine), _subTasks, index));
}

// Ends once all flags are set, or at once when no subtask was started, since all_of is true for an
// empty range.
engine::Coroutine NumbersTransition::CoroutineJoin::WaitForAll() {
    auto waiting = [](std::shared_ptr<std::vector<bool>> flags) -> engine::Routine {
        while (!std::all_of(flags->begin(), flags->end(), [](bool done) { return done; }))
            co_yield nullptr;
    };
    return _owningComponent->StartCoroutine(waiting(_subTasks));
}

}  // namespace Halvo::Scores::Animation
