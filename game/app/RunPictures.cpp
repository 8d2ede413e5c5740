#include "game/app/RunPictures.h"

#include "engine/base/Delegate.h"
#include "engine/object/Find.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/ScreenShoot.h"
#include "game/net/loading/ServerChooser.h"

namespace deepreign {

void RunPictures::Awake() {
    Dispatcher::Subscribe<EventId::PageChanged>(engine::MakeDelegate(this, &RunPictures::OnPageChanged));
}

void RunPictures::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::PageChanged>(engine::MakeDelegate(this, &RunPictures::OnPageChanged));
}

// The region window opens without a page change.
void RunPictures::Update() {
    const auto* chooser = engine::FindObjectOfType<Halvo::Loading::ServerChooser>();
    const bool asking = chooser && chooser->IsAsking();
    if (asking && !regionWindowShown_)
        Take();
    regionWindowShown_ = asking;
}

void RunPictures::OnApplicationQuit() {
    Take();
}

void RunPictures::OnPageChanged(EventInfo_U&) {
    Take();
}

void RunPictures::Take() {
    if (ScreenShoot* tool = ScreenShoot::Instance())
        tool->GetScreenshot();
}

}  // namespace deepreign
