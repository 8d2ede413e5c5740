#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

// Centres a group of renderers on its own position, on request.
class Centerer : public engine::Script {
public:
    std::vector<engine::Ref<engine::ui::Widget>> renderers;
    // The last computed centre.
    engine::Vector3 center;

    void AlignObjects();
    void CalcCenter();

    void Fields(engine::FieldVisitor& f) override;
};

// Stretches a toolkit layout down to the screen's bottom edge, or to the top of a bottom bar, whenever
// that edge moves.
class VerticalExpander : public engine::Script {
public:
    engine::Ref<engine::ui::Layout> mainLayout;
    engine::Ref<engine::ui::Widget> bottomSpriteRenderer;
    // 0 stands for the bar's height.
    float manualBottomOffset = 0;
    std::vector<engine::Ref<engine::ui::SlicedSprite>> spritesToExpand;
    int32_t m_lastCamHeight = 0;

    void VerticalAlign();

    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) override;
};

// Moves the lower edges of layouts authored at the design height by what the screen gained or lost.
class ResolutionAwareUILayoutResizer : public engine::Script {
public:
    std::vector<engine::Ref<engine::ui::Layout>> layoutsToReshape;
    bool debug = false;
    int32_t lastCamHeight = 0;

    void ResolutionChangedEventHandler(EventId id, EventInfo* info);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};
