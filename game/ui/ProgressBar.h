#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/tasks/CachedValue.h"
#include "game/ui/Indicator.h"
#include "game/ui/fwd.h"

class IProgressBar {
public:
    virtual ~IProgressBar() = default;
    virtual float Percentage() const = 0;
    virtual void SetPercentage(float value) = 0;
};

// A fill bar: its filler is stretched (tiled or sliced) or clipped to the fraction, and hidden when empty.
class ProgressBar : public engine::Script, public IProgressBar {
public:
    engine::Ref<engine::ui::Sprite> bg;
    engine::Ref<engine::ui::SlicedSprite> fillerSliced;
    engine::Ref<engine::ui::TiledSprite> fillerTiled;
    engine::Ref<engine::ui::ClippedSprite> fillerClipped;
    float minFillerLength = 0;
    float fullSize = 0;
    float leftGradientBorder = 0;
    float rightGradientBorder = 0;
    float rightBorder = 0;
    bool isVertical = false;

    engine::Event<ProgressBar*> PercentageChanged;

    float Percentage() const override { return cachedBarPercentage; }
    // Clamped to 0..1; refills on a change and announces every call.
    void SetPercentage(float value) override;
    virtual void Init();

    // The filler in use (before initialisation, the one that will be).
    engine::ui::Sprite* Filler() const;
    template <class T>
    T* GetTypedFiller() const {
        return dynamic_cast<T*>(usedFillerSprite.get());
    }
    float FullSize() const { return fullSize; }
    float FillerWidth() const;
    float FillerEdge() const;
    float FillerEdgeCorrected() const;
    void SetBarColor(engine::Color color);
    void SetBarSprite(const std::string& spriteName);
    void SetBGColor(engine::Color color);
    bool IsInited() const { return isInited; }

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void Refill();

    CachedValue<float> cachedBarPercentage{0.0F};
    float clearSize = 0;
    float fullSizeMinusRightBorder = 0;
    bool isInited = false;
    engine::Ref<engine::ui::Sprite> usedFillerSprite;
    engine::Ref<engine::ui::Widget> fillerRenderer;

private:
    engine::ui::Sprite* ChooseFiller() const;
};

// Mirrors one bar's fraction onto others.
class ConnectedProgressBar : public engine::Script {
public:
    engine::Ref<ProgressBar> mainProgressBar;
    std::vector<engine::Ref<ProgressBar>> connectedProgressBar;

    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnMainChanged(ProgressBar* bar);
};

// A bar of whole steps: a tiled "Filled" part followed by a tiled "Empty" part, centred on the place of a
// bar of ten steps.
class ProgressBarQuantized : public engine::Script {
public:
    engine::Ref<engine::Transform> center;

    int32_t Position() const { return position; }
    void SetPosition(int32_t value);
    int32_t Size() const { return size; }
    void SetSize(int32_t value);
    engine::ui::TiledSprite* EmptyPart() const { return emptyPart.get(); }
    void SetEmptyPart(engine::ui::TiledSprite* part) { emptyPart = part; }

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Repaint();

    int32_t position = 0;
    int32_t size = 1;
    int32_t oldSize = 0;
    int32_t oldPosition = 0;
    engine::Ref<engine::ui::TiledSprite> filledPart;
    engine::Ref<engine::ui::TiledSprite> emptyPart;
    engine::Vector3 filledSpriteSize;
    engine::Vector3 emptySpriteSize;
    engine::Vector3 startPos;
};

// A badge that replays its tween every 3 seconds while it shows a text.
class AnimatedIndicator : public Indicator {
public:
    engine::Ref<TweenBase> tweenBase;

    // One schedule runs at a time: a text set again keeps the running one and its phase.
    void SetValue(const std::string& value) override;

    void Fields(engine::FieldVisitor& f) override;

private:
    void Animate();
};
