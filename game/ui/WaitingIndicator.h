#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/tools/Hook.h"

// The object an indicator shows: the circle and its frame. It tells when it is destroyed, as it goes with
// whatever page it was shown under.
class WaitingIndicatorWrapper : public engine::Script {
public:
    engine::Ref<engine::ui::Sprite> circle;
    // The circle's picture under the resources; empty, the title's own.
    std::string customPath;
    engine::Event<> OnDestroyEvent;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};

// The spinning circle that asks the player to wait: moves its wrapper under the parent that needs it,
// shows and hides it, and turns the circle while it is shown.
class WaitingIndicatorBase : public engine::Script {
public:
    enum class ParentType : int32_t { Default = 0, MapSelection = 1, Kits = 2 };
    struct Parent {
        ParentType type = ParentType::Default;
        engine::Ref<engine::Transform> transform;

        void Fields(engine::FieldVisitor& f);
    };

    // The camera of the loading splash overlay, which the indicator is laid out in.
    static inline core::Hook<engine::ui::UICamera*()> splashCamera{"WaitingIndicatorBase::splashCamera"};

    engine::Ref<WaitingIndicatorWrapper> wrapper;
    // Degrees per fixed step; the sign gives the direction.
    float circleSpeed = -1.5F;
    std::vector<engine::Ref<engine::ui::Anchor>> anchors;
    std::vector<Parent> parents;

    engine::Transform* DefaultParent() const { return GetParent(ParentType::Default); }
    engine::Transform* GetParent(ParentType type) const;
    bool IsShowed() const;
    // Under `parent` (else the default parent, else the scene's root), keeping the wrapper's local place
    // unless a position is given.
    void Show(engine::Transform* parent, std::optional<engine::Vector3> position = std::nullopt);
    void Hide();
    void SetActive(bool en);

    void Start() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // The wrapper's circle while the wrapper is shown; null otherwise.
    engine::ui::Sprite* ShownCircle() const;
    bool WrapperShown() const;
};

// Turns the circle in ticks rather than continuously.
class WaitingIndicatorRQ : public WaitingIndicatorBase {
public:
    float rotateSmoothlyPause = 0.1F;
    float rotateSmoothlyAngle = -18;
    float rotateSmoothlyPauseCounter = 0;

    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;
};

// Makes its own wrapper from a template, and a fresh hidden one whenever the wrapper dies with a page.
class WaitingIndicatorCommon : public WaitingIndicatorRQ {
public:
    engine::Ref<engine::Template> wrapperPrefab;

    void InstantiateWrapper();
    void HandleWrapperDestroy();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};
