/*
 * Asks the screenshot tool for pictures at moments of two kinds: events, which arrive from the
 * dispatcher or at quit, and windows, whose state is polled in every Update.
 */
#include "game/app/RunPictures.h"

#include "engine/base/Delegate.h"
#include "engine/object/Find.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/ScreenShoot.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/net/loading/ServerChooser.h"
#include "game/services/EULAInfoPage.h"

namespace deepreign {

void RunPictures::Awake() {
    Dispatcher::Subscribe<EventId::PageChanged>(engine::MakeDelegate(this, &RunPictures::OnPageChanged));
}

void RunPictures::Update() {
    OnShown(splashShown_, HalvoSplashScreen::Instance() && HalvoSplashScreen::IsShowed());
    OnShown(eulaShown_, engine::FindObjectOfType<EULAInfoPage>() != nullptr);
    // The region window opens without a page change.
    const auto* chooser = engine::FindObjectOfType<Halvo::Loading::ServerChooser>();
    OnShown(regionWindowShown_, chooser && chooser->IsAsking());
}

// `was` carries the state from one frame to the next: false then true takes a picture, true then
// true takes none, and a window that closes and opens again is taken again.
void RunPictures::OnShown(bool& was, bool shown) {
    if (shown && !was)
        Take();
    was = shown;
}

void RunPictures::OnDestroy() {
    // An equal delegate removes the subscription, so the dispatcher doesn't call a destroyed
    // object.
    Dispatcher::Unsubscribe<EventId::PageChanged>(engine::MakeDelegate(this, &RunPictures::OnPageChanged));
}

void RunPictures::OnApplicationQuit() {
    Take();
}

void RunPictures::OnPageChanged(EventInfo_U&) {
    Take();
}

void RunPictures::Take() {
    // Without a screenshot tool the request is dropped.
    if (ScreenShoot* tool = ScreenShoot::Instance())
        tool->GetScreenshot();
}

}  // namespace deepreign
