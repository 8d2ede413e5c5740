/*
 * Measures the frame rate by counting Update calls and dividing them by the real time between two
 * runs of Calc. InitFpsCalculations resets the state and schedules Calc, which shows the current
 * rate and feeds it to the running average and, once the cooldown has passed, to the minimum. A
 * separate pair of methods flips the interface camera on a timer.
 */
#include "game/core/debug/FPSCalculator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/UICamera.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(FPSCalculator, "FPSCalculator");

namespace {
constexpr float cameraSwitchSeconds = 10.0F;
}

void FPSCalculator::Fields(engine::FieldVisitor& f) {
    f("normalFPSThreshold", normalFPSThreshold);
    f("lowFPSThreshold", lowFPSThreshold);
    f("refreshInterval", refreshInterval);
    f("roundDigits", roundDigits);
    f("minCountingCooldown", minCountingCooldown);
    f("averageCountnterval", averageCountnterval);
    f("wrapper", wrapper);
    f("mainTextMesh", mainTextMesh);
    f("averageTextMesh", averageTextMesh);
    f("minTextMesh", minTextMesh);
}

void FPSCalculator::Awake() {
    if (wrapper)
        wrapper->SetActive(false);
}

void FPSCalculator::InitFpsCalculations() {
    // Without these a restart would leave the old repeating Calc running beside the new one, and
    // an old cooldown could end the new one early.
    CancelInvoke("Calc");
    CancelInvoke("StartCountMin");
    shouldDrawAvr = false;
    shouldDrawMin = false;
    // A label on the same object stands in when none was assigned.
    if (!mainTextMesh)
        mainTextMesh = GetComponent<engine::ui::Label>();
    if (!mainTextMesh) {
        engine::Debug::LogError("FPSCalculator: there is no text mesh to show the frame rate");
        if (wrapper)
            wrapper->SetActive(false);
        return;
    }
    // A ring of no samples has no average.
    if (averageTextMesh && averageCountnterval > 0) {
        shouldDrawAvr = true;
        // Index, flag and ring are reset together, because Calc derives the number of valid
        // samples from them.
        firstCounting = true;
        currentIndex = 0;
        forAverageFps.assign(static_cast<std::size_t>(averageCountnterval), 0.0);
    }
    if (minTextMesh) {
        minTextMesh->gameObject()->SetActive(false);
        // Starting from the largest double lets the first counted sample become the minimum.
        minFrameRate = std::numeric_limits<double>::max();
        Invoke(
            "StartCountMin", [this] { StartCountMin(); }, minCountingCooldown);
    }
    // Closes the stretch since the previous calculation, so the first scheduled run covers only
    // its own interval.
    Calc();
    InvokeRepeating(
        "Calc", [this] { Calc(); }, refreshInterval, refreshInterval);
}

void FPSCalculator::StartCountMin() {
    if (minTextMesh)
        minTextMesh->gameObject()->SetActive(true);
    // From here on Calc takes samples into the minimum; earlier ones are not counted.
    shouldDrawMin = true;
}

void FPSCalculator::Calc() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // With no time gone by there is no rate; its NaN or infinity would stay in the average and minimum.
    if (now <= lastCalcTime)
        return;
    // 60 frames in 1 second give 60; 20 frames in 3 seconds give 6.67 with two digits.
    const double fps = Round(frameCount / (now - lastCalcTime));
    lastCalcTime = now;
    frameCount = 0;
    if (mainTextMesh)
        DrawValue(*mainTextMesh, CURRENT_FPS_HEADER, fps);

    if (shouldDrawAvr) {
        // The ring keeps the size it was started with, whatever the setting says meanwhile.
        const int ringSize = static_cast<int>(forAverageFps.size());
        forAverageFps[static_cast<std::size_t>(currentIndex)] = fps;
        // During the first round only the filled slots count: after 60 and 30 in a ring of 20, the
        // sum 90 is divided by 2, not by 20.
        const int samples = firstCounting ? currentIndex + 1 : ringSize;
        const double sum = std::accumulate(forAverageFps.begin(), forAverageFps.begin() + samples, 0.0);
        // At the end of the ring the index wraps, and later samples overwrite the oldest one.
        if (++currentIndex == ringSize) {
            currentIndex = 0;
            firstCounting = false;
        }
        if (averageTextMesh)
            DrawValue(*averageTextMesh, AVERAGE_FPS_HEADER, Round(sum / samples));
    }

    if (shouldDrawMin) {
        minFrameRate = std::min(minFrameRate, fps);
        if (minTextMesh)
            DrawValue(*minTextMesh, MIN_FPS_HEADER, minFrameRate);
    }
}

void FPSCalculator::DrawValue(engine::ui::Label& textMesh, std::string_view header, double value) const {
    textMesh.SetText(core::Format("{0}: {1}", header, value));
    // Both comparisons are strict, so with the default thresholds 25 is yellow and 30 is green.
    if (value < lowFPSThreshold)
        textMesh.SetColor(engine::Color::red());
    else if (value < normalFPSThreshold)
        textMesh.SetColor(engine::Color::yellow());
    else
        textMesh.SetColor(engine::Color::green());
}

void FPSCalculator::TurnCameraOff() {
    // Replaces an earlier timer, so repeated calls do not leave several of them flipping the
    // camera.
    CancelInvoke("TurnCamera");
    // The camera is kept so that later flips act on the same one, also while it is disabled.
    camera = engine::ui::UICamera::Main();
    TurnCamera();
    InvokeRepeating(
        "TurnCamera", [this] { TurnCamera(); }, cameraSwitchSeconds, cameraSwitchSeconds);
}

void FPSCalculator::TurnCamera() {
    if (camera)
        camera->SetEnabled(!camera->enabled());
}

double FPSCalculator::Round(double fps) const {
    // Digits below 0 count as 0 and above 15 as 15. With 2 digits the scale is 100, so 6.6667
    // becomes 667 and then 6.67.
    const double scale = std::pow(10.0, std::clamp(roundDigits, 0, 15));
    return core::RoundHalfToEven(fps * scale) / scale;
}
