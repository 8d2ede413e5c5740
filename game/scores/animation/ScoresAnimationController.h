#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/scores/animation/LeaderboardDelta.h"

class ActivatedUpDownButton;
class IScoresController;
class LabelLocalizationAgent;
class ScoresItem;
class ScoresPage;
class ScoresMenuBehaviour;

namespace Halvo::Scores::Animation {

class NumbersTransition;
class PlaceChange;
class ScoresAnimation;

// The window that replays a climb: one page of the change's board, its title, and the row animation; OK
// and share wait for the animation's end.
class ScoresAnimationController : public engine::Script {
public:
    static constexpr float HEADER_ROW_HEIGHT = 85.0F;

    engine::Ref<engine::ui::ScrollArea> scrollableArea;
    engine::Ref<engine::ui::Layout> scrollAreaUILayout;
    engine::Ref<LabelLocalizationAgent> lblPlaceIncrease;
    engine::Ref<ScoresPage> scoresPage;
    engine::Ref<PlaceChange> changingPlaceAnimation;
    engine::Ref<NumbersTransition> transitionNumbersAnimation;
    engine::Ref<engine::ui::Label> leaderboardArea;
    engine::Ref<engine::ui::Label> regionLabel;
    engine::Ref<engine::ui::Layout> layoutToBeResized;
    engine::Ref<ScoresMenuBehaviour> playerMenuBehaviour;
    engine::Ref<ScoresMenuBehaviour> clanMenuBehaviour;
    engine::Ref<ActivatedUpDownButton> btnOk;
    engine::Ref<ActivatedUpDownButton> btnShare;
    engine::Ref<ScoresItem> scoresItemToMove;
    float spaceBetweenItems = 8;
    engine::Vector3 defaultLayoutMinBounds;
    engine::Vector3 defaultLayoutMaxBounds;
    engine::Vector3 defaultWindowLocalposition;
    LeaderboardDelta delta;
    engine::Ref<ScoresAnimation> scoresAnimation;
    // The leaderboard whose row templates the page uses; the hangar's unless a test gives another.
    IScoresController* scoresController = nullptr;

    bool IsAnimating() const;
    // Lays the window out for the change; false when it cannot be shown.
    bool Init(const core::JsonNode* scoresData, const core::JsonNode* friendsData,
              const LeaderboardDelta& change);
    ScoresAnimationController();
    ~ScoresAnimationController() override;
    void Show();
    void SharePlaceIncrease();
    void OnOKButtonPress();

    void Awake() override;
    // Scrolls the page by the scroll area's value and shows only the rows inside its visible length.
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnOk(engine::GameObject*);
    void OnShare(engine::GameObject*);
    engine::Routine ActivateButtonsOnAnimationEnd();
    // Rows and the scroll background take no touch while the animation runs.
    engine::Routine EnablePressEventsOnAnimationEnd();
    void SetPressEvents(const std::vector<engine::Ref<engine::Behaviour>>& targets, bool enabled);
    engine::Routine Share();
    void SetButtons(bool active);

    // A network may read a post's picture frames after the post, so the window keeps what it posted.
    std::vector<std::unique_ptr<engine::Texture2D>> postedPictures;
};

}  // namespace Halvo::Scores::Animation
