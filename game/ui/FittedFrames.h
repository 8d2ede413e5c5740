#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

// A sliced frame on the child "sprFrame" grown around the label of its own object, shown only while the
// label has text.
class StretchImageByText : public engine::Script {
public:
    engine::Ref<engine::ui::Label> textMesh;
    engine::Ref<engine::ui::SlicedSprite> frame;
    float addToTextLength = 15;
    float addToTextHeight = 15;
    bool dontStretchHeight = false;

    void StretchImage();
    // The form the tutorial panels connect to their events.
    void StretchImage(EventId id, EventInfo* info);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTextChanged();
};

// A sliced sprite widened to a label's text.
class StretchImageByTextsBounds : public engine::Script {
public:
    engine::Ref<engine::ui::Label> textMesh;
    engine::Ref<engine::ui::SlicedSprite> sprite;
    float addToTextLength = 30;
    float addToTextHeight = 0;

    void UpdateElements();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTextChanged();
    void OnLanguageChanged(EventInfo_SimpleEvent& info);

    // The sprite's height when the component woke: every update adds addToTextHeight to it, not to the
    // height the previous update left.
    float initialHeight = 0;
};
