/*
 * Answers screen queries from a stored record rather than from a real display. Every accessor goes
 * through Display(), which fetches the current client's record, so setters and getters meet there.
 * SetResolution is the one setter that checks its input.
 */
#include "engine/app/Screen.h"

#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"

namespace engine {
namespace {

// The window's size and the display's own size are separate pairs: SetResolution changes the
// first, SetCurrentResolution the second. Both start at 1920x1080.
struct State {
    int width = 1920;
    int height = 1080;
    int displayWidth = 1920;
    int displayHeight = 1080;
    float dpi = 420.0f;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
    bool fullScreen = true;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

// Each client has a screen of its own.
State& Display() {
    return Live<State>();
}

}  // namespace

int Screen::width() {
    return Display().width;
}
int Screen::height() {
    return Display().height;
}

void Screen::SetResolution(int width, int height, bool fullscreen) {
    // Checked before anything is written, so a refused call also leaves the full-screen flag
    // alone: 1280x0 with fullscreen set changes nothing.
    if (width <= 0 || height <= 0) {
        Debug::LogError("Screen.SetResolution: invalid resolution " + std::to_string(width) + "x" +
                        std::to_string(height));
        return;
    }
    State& state = Display();
    state.width = width;
    state.height = height;
    state.fullScreen = fullscreen;
}

int Screen::currentResolutionWidth() {
    return Display().displayWidth;
}
int Screen::currentResolutionHeight() {
    return Display().displayHeight;
}
void Screen::SetCurrentResolution(int width, int height) {
    Display().displayWidth = width;
    Display().displayHeight = height;
}

float Screen::dpi() {
    return Display().dpi;
}
void Screen::SetDpi(float value) {
    Display().dpi = value;
}
ScreenOrientation Screen::orientation() {
    return Display().orientation;
}
void Screen::SetOrientation(ScreenOrientation value) {
    Display().orientation = value;
}
bool Screen::autorotateToLandscapeLeft() {
    return Display().autorotateToLandscapeLeft;
}
void Screen::SetAutorotateToLandscapeLeft(bool value) {
    Display().autorotateToLandscapeLeft = value;
}
bool Screen::autorotateToLandscapeRight() {
    return Display().autorotateToLandscapeRight;
}
void Screen::SetAutorotateToLandscapeRight(bool value) {
    Display().autorotateToLandscapeRight = value;
}
bool Screen::fullScreen() {
    return Display().fullScreen;
}
void Screen::SetFullScreen(bool value) {
    Display().fullScreen = value;
}
int Screen::sleepTimeout() {
    return Display().sleepTimeout;
}
// Takes seconds or one of the negative SleepTimeout constants and keeps the number as given.
void Screen::SetSleepTimeout(int value) {
    Display().sleepTimeout = value;
}

// Assigning a fresh State brings back the member initialisers, so a new field with an initialiser
// is reset without a change here.
void Screen::ResetForTests() {
    Display() = State{};
}

}  // namespace engine
