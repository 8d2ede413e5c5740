#pragma once

#include "engine/math/Color.h"
#include "engine/object/Script.h"

namespace engine {

// A light of the scene: how bright it shines and how far a point light reaches. Nothing is lit; the values
// are what the scene's scripts and the pictures read.
class Light : public Script {
public:
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    float range() const { return range_; }
    void SetRange(float range) { range_ = range; }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    void Fields(FieldVisitor& f) override;

private:
    float intensity_ = 1.0F;
    float range_ = 10.0F;
    Color color_{1, 1, 1, 1};
};

// A lens flare's glow round a bright light; its brightness scales the glow.
class LensFlare : public Script {
public:
    float brightness() const { return brightness_; }
    void SetBrightness(float brightness) { brightness_ = brightness; }

    void Fields(FieldVisitor& f) override;

private:
    float brightness_ = 1.0F;
};

}  // namespace engine
