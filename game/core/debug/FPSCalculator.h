#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace engine {
class GameObject;
}

namespace engine::ui {
class Label;
class UICamera;
}  // namespace engine::ui

// The frame-rate display of testers' builds: the current rate, its running average and its minimum, each
// in a text mesh coloured by the thresholds.
class FPSCalculator : public engine::Script {
public:
    static constexpr std::string_view CURRENT_FPS_HEADER = "FPS";
    static constexpr std::string_view AVERAGE_FPS_HEADER = "AVR";
    static constexpr std::string_view MIN_FPS_HEADER = "MIN";

    // Starts the display (bound to a control); starting it again starts over.
    void InitFpsCalculations();
    void StartCountMin();
    void Calc();
    // "FPS: 60", red below lowFPSThreshold, yellow below normalFPSThreshold, green otherwise.
    void DrawValue(engine::ui::Label& textMesh, std::string_view header, double value) const;
    // Switches the interface camera off, and from then on every 10 seconds back on or off.
    void TurnCameraOff();
    void TurnCamera();

    void Awake() override;
    void Update() override { ++frameCount; }
    void Fields(engine::FieldVisitor& f) override;

    float normalFPSThreshold = 30;
    float lowFPSThreshold = 25;
    float refreshInterval = 1;
    int roundDigits = 2;
    float minCountingCooldown = 10;
    int averageCountnterval = 20;
    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::ui::Label> mainTextMesh;
    engine::Ref<engine::ui::Label> averageTextMesh;
    engine::Ref<engine::ui::Label> minTextMesh;

    bool shouldDrawAvr = false;
    bool shouldDrawMin = false;
    double lastCalcTime = 0;
    int frameCount = 0;
    bool firstCounting = false;
    int currentIndex = 0;
    std::vector<double> forAverageFps;
    double minFrameRate = 0;

private:
    double Round(double fps) const;

    engine::Ref<engine::ui::UICamera> camera;
};
