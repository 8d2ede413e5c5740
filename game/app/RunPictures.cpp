#include "game/app/RunPictures.h"

#include "engine/base/Delegate.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/ScreenShoot.h"

namespace deepreign {

void RunPictures::Awake() {
    Dispatcher::Subscribe<EventId::PageChanged>(engine::MakeDelegate(this, &RunPictures::OnPageChanged));
}

void RunPictures::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::PageChanged>(engine::MakeDelegate(this, &RunPictures::OnPageChanged));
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
