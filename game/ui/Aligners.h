#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/routine/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

class StateEventSender;

// One entry of a line-up, known by its scene object.
class IAlignerItem {
public:
    virtual ~IAlignerItem() = default;
    virtual engine::GameObject* GetGameObject() const = 0;
};

class IAligner {
public:
    virtual ~IAligner() = default;
    virtual void Align() = 0;
    // `position` -1 appends.
    virtual void AddItem(engine::ui::Widget* renderer, float paddingBefore, float paddingAfter,
                         int position) = 0;
    virtual std::vector<engine::GameObject*> GetItemsList() const = 0;
    virtual bool IsVertical() const = 0;
    virtual void Clear() = 0;
};

namespace Assets::Scripts::GUI::Layouts {

// A line-up of renderers against a reference renderer, realigned after a language change once the labels
// have taken their new texts.
class Layout : public engine::Script {
public:
    struct AlignItem : IAlignerItem {
        engine::Ref<engine::ui::Widget> objectToAlign;

        engine::GameObject* GetGameObject() const override;
        void Fields(engine::FieldVisitor& f);
    };

    engine::Ref<engine::ui::Widget> alignOn;

    virtual void Align() = 0;
    // Moves the renderer along the line-up's axis so that its leading edge lies at snapPos.
    virtual void SnapTo(float snapPos, engine::ui::Widget* renderer) = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // False, with the error line, when alignOn is missing.
    bool CheckAlignOn() const;

private:
    void OnLanguageChanged(EventInfo_SimpleEvent& info);
    engine::Routine AlignAtEndOfFrame();
};

}  // namespace Assets::Scripts::GUI::Layouts

// Left to right from the reference's left edge, centre or right edge.
class HorizontalLayout : public Assets::Scripts::GUI::Layouts::Layout {
public:
    enum class HorizontalPositions : int { Left = 0, Center = 1, Right = 2 };
    struct HorizontalAlignItem : AlignItem {
        float paddingLeft = 0;
        float paddingRight = 0;

        void Fields(engine::FieldVisitor& f);
    };

    HorizontalPositions position = HorizontalPositions::Left;
    std::vector<HorizontalAlignItem> objectsToAlign;

    void Align() override;
    // Moves the left edge.
    void SnapTo(float snapPos, engine::ui::Widget* renderer) override;
    void Fields(engine::FieldVisitor& f) override;
};

// Top to bottom, the first item on top; an item's paddingTop is the space below it.
class VerticalLayout : public Assets::Scripts::GUI::Layouts::Layout {
public:
    enum class VerticalPositions : int { Top = 0, Middle = 1, Bottom = 2 };
    struct VerticalAlignItem : AlignItem {
        float paddingTop = 0;
        float paddingBottom = 0;

        void Fields(engine::FieldVisitor& f);
    };

    VerticalPositions position = VerticalPositions::Top;
    std::vector<VerticalAlignItem> objectsToAlign;

    void Align() override;
    // Moves the bottom edge.
    void SnapTo(float snapPos, engine::ui::Widget* renderer) override;
    void Fields(engine::FieldVisitor& f) override;
};

// An aligner that realigns when a listened object is switched on or off, or when an item's label changes
// its text, font or scale.
class UniAlignerBase : public engine::Script, public IAligner {
public:
    std::vector<engine::Ref<StateEventSender>> stateEventSenders;

    void AddItem(engine::ui::Widget* renderer, float paddingBefore, float paddingAfter,
                 int position) override = 0;
    virtual void AddItem(engine::ui::Layout* layout, float paddingBefore, float paddingAfter,
                         int position) = 0;

    // Listens to the object's StateEventSender, adding one when it has none.
    void AddPanelButtonSubscription(engine::GameObject* object);
    void RemovePanelButtonSubscription(engine::GameObject* object);
    virtual void OnButtonStateChanged(StateEventSender* sender, bool state);

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnItemChanged();
};

// Either axis; items are renderers or toolkit layouts. For a vertical aligner Left means top and Right
// bottom.
class UniAligner : public UniAlignerBase {
public:
    enum class Positions : int { Left = 0, Center = 1, Right = 2 };
    struct UniAlignerItem : IAlignerItem {
        engine::Ref<engine::ui::Widget> objectToAlign;
        // Used when there is no renderer.
        engine::Ref<engine::ui::Layout> layout;
        float paddingBefore = 0;
        float paddingAfter = 0;

        engine::GameObject* GetGameObject() const override;
        engine::Vector3 Size() const;
        engine::Vector3 MaxBounds() const;
        engine::Vector3 MinBounds() const;
        void Fields(engine::FieldVisitor& f);
    };

    engine::Ref<engine::ui::Widget> alignOn;
    Positions position = Positions::Left;
    bool isVertical = false;
    std::vector<UniAlignerItem> objectsToAlign;

    void Align() override;
    void AddItem(engine::ui::Widget* renderer, float paddingBefore, float paddingAfter,
                 int position) override;
    void AddItem(engine::ui::Layout* layout, float paddingBefore, float paddingAfter, int position) override;
    std::vector<engine::GameObject*> GetItemsList() const override;
    bool IsVertical() const override { return isVertical; }
    // Forgets the items; the listened objects stay listened.
    void Clear() override { objectsToAlign.clear(); }
    // Moves the object along the axis so that `corner` (one of its bounds corners) lies at snapPos.
    void SnapTo(float snapPos, engine::Vector3 corner, engine::GameObject* object) const;

    void Fields(engine::FieldVisitor& f) override;

private:
    void Insert(UniAlignerItem item, int position);
};
