/*
 * Polls the screen each frame and turns what it finds into bus events. Awake stores the starting
 * size and mode; Update compares the screen with them and either starts the resolution routine or
 * sends the mode event at once. Both routines raise a flag that makes Update return early until
 * they are done. Narrowing leaves the stored size alone, which is why Update later meets the new
 * width as a change and announces it.
 */
#include "game/core/tools/ScreenExtensions.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/bus/Dispatcher.h"

ENGINE_REGISTER_COMPONENT(ScreenExtensions, "ScreenExtensions");

namespace {

// Equality is not wider: 1920x1080 divides to the constant itself and gives false, so a screen
// just narrowed does not ask for it again. A height of 0 gives false before any division.
bool WiderThanSixteenToNine(int32_t width, int32_t height) {
    return height != 0 && static_cast<float>(width) / static_cast<float>(height) >
                              ScreenExtensions::THE_MOST_NARROW_RESOLUTION;
}

std::string Size(int32_t width, int32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

// The three bands reach 0.01 to either side of their centres. A ratio outside them, such as 2.0 or
// 1.345, counts as SixteenToNine.
ScreenExtensions::AspectRatio ScreenExtensions::AspectOf(float aspect) {
    if (std::abs(aspect - 1.73F) < 0.01F)
        return AspectRatio::SixteenToNine;
    if (std::abs(aspect - 1.33F) < 0.01F)
        return AspectRatio::FourToThree;
    if (std::abs(aspect - 1.6F) < 0.01F)
        return AspectRatio::SixteenToTen;
    return AspectRatio::SixteenToNine;
}

ScreenExtensions::AspectRatio ScreenExtensions::Aspect() {
    const int height = engine::Screen::height();
    // Without a height the ratio becomes 0, which meets no band and so yields SixteenToNine.
    return AspectOf(height > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(height)
                               : 0.0F);
}

bool ScreenExtensions::IsNarrowScreen() {
    return WiderThanSixteenToNine(engine::Screen::width(), engine::Screen::height());
}

void ScreenExtensions::LogScreen(const char* prefix) const {
    if (!engine::Application::isDevelopmentBuild())
        return;
    engine::Debug::Log(std::string(prefix) + "ScreenExtensions: fullScreen " +
                       (engine::Screen::fullScreen() ? "True" : "False") + ", window " +
                       Size(engine::Screen::width(), engine::Screen::height()));
}

void ScreenExtensions::Awake() {
    width = engine::Screen::width();
    height = engine::Screen::height();
    state = engine::Screen::fullScreen() ? State::Fullscreen : State::Window;
    Dispatcher::Subscribe<EventId::WindowModeChanged>(
        engine::MakeDelegate(this, &ScreenExtensions::OnWindowModeChanged), 3);
    LogScreen("");
    if (WiderThanSixteenToNine(width, height))
        StartCoroutine(FixForNarrowScreen());
}

void ScreenExtensions::OnDestroy() {
    // Takes back the subscription made in Awake, since the delegate is bound to this object.
    Dispatcher::Unsubscribe<EventId::WindowModeChanged>(
        engine::MakeDelegate(this, &ScreenExtensions::OnWindowModeChanged));
}

void ScreenExtensions::Update() {
    if (isExecutingNarrowScreenFix || isChangingResolution)
        return;
    if (engine::Screen::width() != width || engine::Screen::height() != height) {
        width = engine::Screen::width();
        height = engine::Screen::height();
        if (resolutionChange)
            StopCoroutine(resolutionChange);
        resolutionChange = StartCoroutine(OnResolutionChange());
    }
    const bool fullScreen = engine::Screen::fullScreen();
    if (fullScreen && state == State::Window) {
        // Stored before the event goes out, so the next Update finds state and screen in agreement
        // and the switch is sent once.
        state = State::Fullscreen;
        if (engine::Application::isDevelopmentBuild())
            engine::Debug::Log("ScreenExtensions: Window mode changed to fullscreen");
        Dispatcher::Send<EventId::WindowModeChanged>();
    } else if (!fullScreen && state == State::Fullscreen) {
        state = State::Window;
        if (engine::Application::isDevelopmentBuild())
            engine::Debug::Log("ScreenExtensions: Window mode changed to window");
        Dispatcher::Send<EventId::WindowModeChanged>();
    }
}

engine::Routine ScreenExtensions::OnResolutionChange() {
    isChangingResolution = true;
    co_yield nullptr;
    co_yield nullptr;
    if (IsNarrowScreen())
        co_yield std::make_unique<engine::Routine>(FixForNarrowScreen());
    if (engine::Application::isDevelopmentBuild())
        engine::Debug::Log("ScreenExtensions.OnResolutionChange: " +
                           Size(engine::Screen::width(), engine::Screen::height()) + ", fullScreen " +
                           (engine::Screen::fullScreen() ? "True" : "False"));
    // Lowered before the event, so a listener that asks IsChangingResolution gets false.
    isChangingResolution = false;
    Dispatcher::Send<EventId::ResolutionChanged>();
}

engine::Routine ScreenExtensions::FixForNarrowScreen() {
    if (engine::Application::isDevelopmentBuild())
        engine::Debug::Log("ScreenExtensions.FixForNarrowScreen");
    // Raised before the size changes, so Update does not take up the narrowed width until the two
    // frames below have passed.
    isExecutingNarrowScreenFix = true;
    const int screenHeight = engine::Screen::height();
    // The height and the window mode stay. The cast drops the fraction, so a height of 1000 gives
    // a width of 1777.
    engine::Screen::SetResolution(
        static_cast<int>(static_cast<float>(screenHeight) * THE_MOST_NARROW_RESOLUTION), screenHeight,
        engine::Screen::fullScreen());
    co_yield nullptr;
    co_yield nullptr;
    isExecutingNarrowScreenFix = false;
}

void ScreenExtensions::OnWindowModeChanged(EventInfo_SimpleEvent&) {
    LogScreen("ScreenExtensions.OnWindowModeChanged: ");
}
