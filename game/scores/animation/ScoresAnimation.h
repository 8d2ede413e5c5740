#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/scores/animation/LeaderboardDelta.h"

class ScoresPage;
class ScoresItem;

namespace engine {
class Transform;
}

// The two ways the score-change window replays a climb on the player's row of a fresh page: the row
// travels up through the rows it overtook, or it stays and its place and score count.
namespace Halvo::Scores::Animation {

// Whether the change manager of the hangar writes its diagnostic lines (at error level).
bool Dbg();
void DebugLine(const std::string& line);

// Hermite smooth step of a fraction clamped to 0..1.
float SmoothStep01(float fraction);

class ScoresAnimation : public engine::Script {
public:
    struct InitTransform {
        engine::Vector3 pos;
        engine::Vector3 scale;
        float angle = 0;
        float scrollPosition = 0;
    };

    bool isAnimating = false;
    engine::Ref<ScoresPage> scoresPage;
    engine::Ref<engine::ui::ScrollArea> scrollableArea;
    float scaleMultiplier = 1.2F;
    LeaderboardDelta delta;
    engine::Ref<ScoresItem> scoresItemToMove;
    std::vector<InitTransform> initTransforms;

    bool IsAnimating() const { return isAnimating; }
    virtual bool Setup(engine::ui::ScrollArea* area, ScoresPage* page, const LeaderboardDelta& change,
                       ScoresItem* row);
    virtual engine::Routine Show() = 0;

    // Lifts the row: it grows by `scaleMultiplier` while the content grows to keep it in view.
    engine::Routine ScaleUp(float duration);
    // Eases one transform out to a position, a scale and an angle about z, ending exactly on them.
    static engine::Routine coTweenTransformTo(engine::Transform* transform, float time,
                                              engine::Vector3 toPosition, engine::Vector3 toScale,
                                              float toRotation);

    void Fields(engine::FieldVisitor& f) override;

protected:
    void SetScroll(float value) const;
    static float AngleOf(const engine::Transform& transform);
    static void ShowNumbers(ScoresItem& row, int32_t place, std::optional<int32_t> score);
};

// The row is put back to its old slot, then travels up while each row it passes steps down a slot and a
// place. Rows are not physics bodies here, so a pass is seen when the travelling row's centre comes within
// half a row of another row's.
class PlaceChange : public ScoresAnimation {
public:
    float placeChangeAnimationDuration = 3;
    float scaleUpDuration = 1;
    float scaleDownDuration = 0.3F;
    // The page's own rows, reordered in place.
    std::vector<engine::Ref<ScoresItem>>* pageItemsList = nullptr;
    int32_t scoresItemToMovePosition = -1;

    bool Setup(engine::ui::ScrollArea* area, ScoresPage* page, const LeaderboardDelta& change,
               ScoresItem* row) override;
    engine::Routine Show() override;
    void MoveScoreItem(int32_t oldPlace, int32_t newPlace);

    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine ChangePlace(float duration);
    void PassOver(ScoresItem& row);

    std::set<const ScoresItem*> passed_;
};

// The list scrolls to the row, then its place and score count to the new values while it is lifted.
class NumbersTransition : public ScoresAnimation {
public:
    float scrollDuration = 2;
    float transitionNumbersAnimationDuration = 5;

    // Runs routines side by side on one component and tells when all have ended.
    class CoroutineJoin {
    public:
        explicit CoroutineJoin(engine::Script& owner) : _owningComponent(&owner) {}
        void StartSubtask(engine::Routine routine);
        engine::Coroutine WaitForAll();

    private:
        std::shared_ptr<std::vector<bool>> _subTasks = std::make_shared<std::vector<bool>>();
        engine::Script* _owningComponent;
    };

    bool Setup(engine::ui::ScrollArea* area, ScoresPage* page, const LeaderboardDelta& change,
               ScoresItem* row) override;
    engine::Routine Show() override;

    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine Count(bool place, float duration);
};

}  // namespace Halvo::Scores::Animation
