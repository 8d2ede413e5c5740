#include "players/RunPictures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/assets/Asset.h"
#include "engine/base/Delegate.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/Find.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Widget.h"
#include "game/appearance/decorations/DecorationShops.h"
#include "game/battle/BattleController.h"
#include "game/battle/effects/CrashTransformVehicle.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/chat/ChatController.h"
#include "game/chat/ChatManager.h"
#include "game/controls/settings/UserRemapKeyboard.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/ScreenShoot.h"
#include "game/hangar/HelpCallMapSelection.h"
#include "game/net/loading/ChooseServerButton.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/net/loading/ServerChooser.h"
#include "game/services/EULAInfoPage.h"
#include "game/tutorials/hangar/Tutorial.h"
#include "game/ui/ContextMenu.h"
#include "game/ui/GUIPager.h"
#include "players/MinimapPicture.h"
#include "players/NoticeRoad.h"

namespace deepreign {
namespace {

// Pictures of earlier runs in the same folder keep their names.
std::string UtcStamp() {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// The parts the shown hangar tutorial steps show: they come from their bundle one after another, a few frames
// after the step's page opens.
// The parts shown, by the step that shows them.
std::map<int, int> TutorialPartsShown() {
    std::map<int, int> parts;
    for (const Tutorial* step : engine::FindObjectsOfType<Tutorial>()) {
        const TutorialHolder* holder = step->Holder();
        const engine::GameObject* wrapper = holder ? holder->Wrapper() : nullptr;
        if (!wrapper || !wrapper->activeInHierarchy())
            continue;
        for (const auto& anchor : holder->Anchors())
            if (anchor && anchor->gameObject()->activeInHierarchy())
                parts[step->GetInstanceID()] +=
                    static_cast<int>(anchor->GetComponentsInChildren<engine::Transform>().size()) - 1;
    }
    return parts;
}

// Some step shows more parts than before: a step that shows as another hides counts too.
bool MorePartsShown(const std::map<int, int>& now, const std::map<int, int>& before) {
    for (const auto& [step, parts] : now) {
        const auto found = before.find(step);
        if (parts > (found == before.end() ? 0 : found->second))
            return true;
    }
    return false;
}

int Total(const std::map<int, int>& parts) {
    int total = 0;
    for (const auto& [step, count] : parts)
        total += count;
    return total;
}

// A panel of the interface on its way in or out (the tutor's slides from above the screen).
bool PanelMoving() {
    for (const engine::Animation* animation : engine::FindObjectsOfType<engine::Animation>())
        if (animation->isPlaying() && !animation->clip.loop && animation->GetComponent<engine::ui::Widget>())
            return true;
    return false;
}

// A workshop's list is rebuilt a frame after its page opens, the chat's lists a frame after they show.
bool ListFilling() {
    const auto filling = [](const auto* shop) { return shop && shop->IsFilling(); };
    const ChatManager* chat = ChatManager::Instance();
    return filling(CamoWorkShopVehicleDR::Instance()) || filling(DecalWorkShopVehicleDR::Instance()) ||
           filling(FlagWorkShopVehicleDR::Instance()) ||
           (chat && chat->Controller() && chat->Controller()->IsLayingOut());
}

// A chat page in view listing requests to answer, which come with a reply after it opens: the clan's join
// requests, the friend requests.
bool ChatRequestsShown() {
    const ChatManager* chat = ChatManager::Instance();
    const ChatController* window = chat ? chat->Controller() : nullptr;
    const ChatPage* page =
        window && window->gameObject()->activeInHierarchy() ? window->CurrentChatPage() : nullptr;
    if (!page || window->IsLayingOut())
        return false;
    if (const auto* clan = dynamic_cast<const ClanChatPage*>(page))
        return !clan->requests.empty();
    const auto* friends = dynamic_cast<const FriendsChatPage*>(page);
    return friends && !friends->requests.empty();
}

std::optional<float> FieldOfView() {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? std::optional<float>(camera->fieldOfView()) : std::nullopt;
}

// The own vehicle in front of the main camera and inside its view, or no vehicle or camera to wait for. A
// flying title's camera comes to its aircraft at the physics step after the aircraft appears, and turns
// towards it over the steps after.
bool OwnVehicleInView() {
    const engine::Camera* camera = engine::Camera::main();
    const VehicleController* mine = BattleController::MyVehicle();
    if (!camera || !mine)
        return true;
    const engine::Vector3 view = camera->WorldToViewportPoint(mine->transform()->position());
    return view.z > 0 && view.x >= 0 && view.x <= 1 && view.y >= 0 && view.y <= 1;
}

}  // namespace

void RunPictures::Awake() {
    runStamp_ = UtcStamp();
    Dispatcher::Subscribe<EventId::PageChanged>(engine::MakeDelegate(this, &RunPictures::OnPageChanged));
    Dispatcher::Subscribe<EventId::MainTankAppeared, &RunPictures::OnMainTankAppeared>(this);
    Dispatcher::Subscribe<EventId::ZoomStateChanged, &RunPictures::OnZoomStateChanged>(this);
    Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility, &RunPictures::OnStatTableChangeVisibility>(
        this);
    Dispatcher::Subscribe<EventId::TankKilled, &RunPictures::OnTankKilled>(this);
}

void RunPictures::Update() {
    // The page that loaded behind the splash comes into view as the splash goes.
    const bool splash = HalvoSplashScreen::Instance() && HalvoSplashScreen::IsShowed();
    if (splashShown_ && !splash && !GUIPager::ActivePageName().empty())
        StartCoroutine(TakeWhenSettled());
    OnShown(splashShown_, splash);
    OnShown(eulaShown_, engine::FindObjectOfType<EULAInfoPage>() != nullptr);
    // The region window opens without a page change, and shows its pings once the first are in.
    const auto* chooser = engine::FindObjectOfType<Halvo::Loading::ServerChooser>();
    const bool asking = chooser && chooser->IsAsking();
    OnShown(regionWindowShown_, asking);
    OnShown(regionPingsShown_, asking && std::ranges::any_of(chooser->Entries(), [](const auto* entry) {
                                   return entry->IsRecommended();
                               }));
    // The key list is a tab of its page, and a row waits for a key without a page change either.
    const auto* keys = engine::FindObjectOfType<UserRemapKeyboard>();
    const bool listed = keys && keys->isActiveAndEnabled();
    OnShown(keyListShown_, listed);
    OnShown(keyWaitShown_, listed && keys->IsAnyItemRemapInProcess());
    // A list's context menu opens over its page.
    OnShown(contextMenuShown_,
            std::ranges::any_of(engine::FindObjectsOfType<HV::ContextMenu>(), [](const auto* menu) {
                const engine::GameObject* wrapper = menu->wrapper.get();
                return wrapper != nullptr && wrapper->activeInHierarchy();
            }));
    // A call for help comes onto a map card without a page change.
    OnShown(helpCallCardShown_,
            std::ranges::any_of(engine::FindObjectsOfType<HelpCallMapSelector>(), [](const auto* card) {
                const engine::GameObject* parts = card->helpCallObjectsWrapper.get();
                return parts != nullptr && parts->activeInHierarchy();
            }));
    OnShown(chatRequestsShown_, ChatRequestsShown());
    // The notice window shows the next notice without a page change.
    const std::optional<int32_t> notice = ShownNotice();
    if (notice && notice != noticeShown_)
        Take();
    noticeShown_ = notice;
    // One picture once a step's parts have stopped coming for a few frames.
    std::map<int, int> parts = TutorialPartsShown();
    if (MorePartsShown(parts, tutorialParts_))
        tutorialPartsSettling_ = TUTORIAL_PARTS_SETTLE_FRAMES;
    else if (Total(parts) < Total(tutorialParts_))
        tutorialPartsSettling_ = 0;
    else if (tutorialPartsSettling_ > 0 && --tutorialPartsSettling_ == 0)
        StartCoroutine(TakeWhenSettled());
    tutorialParts_ = std::move(parts);
    if (BattleController::Instance() == nullptr) {
        nextMinimapAt_.reset();
        owedWrecks_.clear();
    }
    TakeOwedWrecks();
    if (nextMinimapAt_ && engine::Time::time() >= *nextMinimapAt_) {
        nextMinimapAt_ = *nextMinimapAt_ + BATTLE_PICTURE_SECONDS;
        TakeMinimap();
    }
    if (!nextBattlePictureAt_)
        return;
    const VehicleController* ship = BattleController::MyVehicle();
    if (ship == nullptr || !ship->IsAvailable()) {
        nextBattlePictureAt_.reset();
        return;
    }
    if (engine::Time::time() >= *nextBattlePictureAt_) {
        nextBattlePictureAt_ = *nextBattlePictureAt_ + BATTLE_PICTURE_SECONDS;
        StartCoroutine(TakeWhenSettled());
    }
}

void RunPictures::OnShown(bool& was, bool shown) {
    if (shown && !was)
        Take();
    was = shown;
}

void RunPictures::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::PageChanged>(engine::MakeDelegate(this, &RunPictures::OnPageChanged));
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &RunPictures::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::ZoomStateChanged, &RunPictures::OnZoomStateChanged>(this);
    Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility, &RunPictures::OnStatTableChangeVisibility>(
        this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &RunPictures::OnTankKilled>(this);
}

void RunPictures::OnStatTableChangeVisibility(EventInfo_B& info) {
    if (info.bool1)
        StartCoroutine(TakeWhenSettled());
}

void RunPictures::OnTankKilled(EventInfo_III& info) {
    // The view is still on the ship: the helm turns it to the next enemy soon after.
    const int mine = BattleController::MyPlayerId();
    if (info.int2 != mine || info.int1 == mine)
        return;
    StartCoroutine(TakeWhenSettled());
    owedWrecks_.push_back({info.int1, engine::Time::time() + WRECK_PICTURE_SECONDS});
}

void RunPictures::TakeOwedWrecks() {
    if (owedWrecks_.empty())
        return;
    const engine::Camera* camera = engine::Camera::main();
    const std::vector<CrashTransformVehicle*> wrecks = engine::FindObjectsOfType<CrashTransformVehicle>();
    const auto shown = [&](int playerId) -> const CrashTransformVehicle* {
        const auto found = std::ranges::find_if(wrecks, [playerId](const CrashTransformVehicle* wreck) {
            return wreck->PlayerId() == playerId && wreck->gameObject()->activeInHierarchy();
        });
        return found == wrecks.end() ? nullptr : *found;
    };
    const auto inView = [&](const CrashTransformVehicle& wreck) {
        if (camera == nullptr)
            return false;
        const engine::Vector3 seen = camera->WorldToViewportPoint(wreck.transform()->position());
        const auto within = [](float share) {
            return share > WRECK_VIEW_MARGIN && share < 1 - WRECK_VIEW_MARGIN;
        };
        return seen.z > 0 && within(seen.x) && within(seen.y);
    };
    bool take = false;
    std::erase_if(owedWrecks_, [&](const OwedWreck& owed) {
        const CrashTransformVehicle* wreck = shown(owed.playerId);
        if (wreck == nullptr)
            return true;
        if (engine::Time::time() < owed.from || !inView(*wreck))
            return false;
        take = true;
        return true;
    });
    if (take)
        StartCoroutine(TakeWhenSettled());
}

void RunPictures::OnApplicationQuit() {
    Take();
}

void RunPictures::OnPageChanged(EventInfo_U&) {
    // After every handler of the change: the hangar tutorials' steps hide or show with the page.
    StartCoroutine(TakeWhenSettled());
}

void RunPictures::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    battleStartedAt_ = engine::Time::time();
    nextMinimapAt_ = engine::Time::time() + BATTLE_PICTURE_SECONDS;
    nextBattlePictureAt_ = engine::Time::time() + BATTLE_PICTURE_SECONDS;
    StartCoroutine(TakeWhenSettled(true));
}

void RunPictures::OnZoomStateChanged(EventInfo_B&) {
    // The camera's view narrows or widens over the frames after the change.
    StartCoroutine(TakeWhenSettled());
}

void RunPictures::TakeMinimap() {
    ++minimapPictures_;
    const int seconds = static_cast<int>(engine::Time::time() - battleStartedAt_);
    MinimapPicture::Take(core::Format("Minimap_{0}_{1:D3}.png", runStamp_, minimapPictures_),
                         core::Format("Minimap after {0} s of battle", seconds));
}

engine::Routine RunPictures::TakeWhenSettled(bool ownVehicle) {
    // Far off, the aircraft may lie in the start pose's view too: the camera must have come to it first.
    if (ownVehicle)
        co_yield engine::WaitForFixedUpdate{};
    std::optional<float> view = FieldOfView();
    const double until = engine::Time::realtimeSinceStartupAsDouble() + SETTLE_LIMIT_SECONDS;
    while (true) {
        co_yield engine::WaitForEndOfFrame{};
        const std::optional<float> now = FieldOfView();
        const bool zooming = now && view && !engine::Mathf::Approximately(*now, *view);
        view = now;
        if ((!zooming && !PanelMoving() && !ListFilling() && (!ownVehicle || OwnVehicleInView())) ||
            engine::Time::realtimeSinceStartupAsDouble() >= until)
            break;
    }
    Take();
}

void RunPictures::Take() {
    if (ScreenShoot* tool = ScreenShoot::Instance())
        tool->GetScreenshot();
}

}  // namespace deepreign
