/*
 * Ties a page's hooks to three sources: its wrapper object, the hangar's start and the profile
 * reloads. Awake finds and hides the wrapper, then subscribes to all of them. Nothing reaches the
 * hooks until HangarInit has run, called by the start event or by Start for a late page. From then
 * on the wrapper's notifications lead to Show and Hide, and a reload that meets a hidden page is
 * remembered in a flag until the next show. ShowHideGUIPage is independent of this and moves and
 * hides its own object.
 */
#include "game/ui/HangarPage.h"

#include <exception>
#include <string>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Anchor.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/GameData.h"
#include "game/ui/StateNotifiers.h"

ENGINE_REGISTER_COMPONENT(HangarPage, "HangarPage");
ENGINE_REGISTER_COMPONENT(ShowHideGUIPage, "ShowHideGUIPage");

// Calls every handler but keeps only the last answer, so a caller waits for that operation alone.
// An empty handler is skipped and leaves the earlier answer; one that returns null replaces it
// with null.
std::shared_ptr<engine::AsyncOperation> HangarPage::WindowDataEvent::Invoke(
    const ParamDict& windowData) const {
    std::shared_ptr<engine::AsyncOperation> last;
    handlers_.Deliver([&](const WindowDataHandler& handler) {
        if (handler)
            last = handler(windowData);
    });
    return last;
}

void HangarPage::Fields(engine::FieldVisitor& f) {
    f("assignCameraToAnchors", assignCameraToAnchors);
    f("m_wrapper", m_wrapper);
}

// Switches the wrapper and not the page's own object, so a hidden page still hears the bus. Show
// and Hide are not called from here but follow from the wrapper's notification. Without a wrapper
// nothing happens.
void HangarPage::SetActive(bool en) {
    if (StateActiveChangeNotifier* wrapper = m_wrapper.get())
        wrapper->gameObject()->SetActive(en);
}

bool HangarPage::IsActive() const {
    const StateActiveChangeNotifier* wrapper = m_wrapper.get();
    return wrapper && wrapper->gameObject()->activeSelf();
}

std::shared_ptr<engine::AsyncOperation> HangarPage::OnWindowDataChanged(const ParamDict&) {
    auto done = std::make_shared<engine::AsyncOperation>();
    done->Complete();
    return done;
}

// The handler is added through the virtual method, so a page that overrides OnWindowDataChanged
// answers with its own operation. An override of Create that leaves this out takes that answer
// away.
void HangarPage::Create() {
    WindowDataChanged.Add(engine::MakeDelegate(this, &HangarPage::OnWindowDataChanged));
}

void HangarPage::Destroy() {
    WindowDataChanged.Remove(engine::MakeDelegate(this, &HangarPage::OnWindowDataChanged));
}

void HangarPage::Awake() {
    // A wrapper set in the scene wins. Otherwise a child named "Wrapper" is taken, then "wrapper",
    // and it is given a notifier if it has none.
    if (!m_wrapper) {
        engine::Transform* child = transform()->Find("Wrapper");
        if (!child)
            child = transform()->Find("wrapper");
        if (child) {
            engine::GameObject* object = child->gameObject();
            StateActiveChangeNotifier* notifier = object->GetComponent<StateActiveChangeNotifier>();
            m_wrapper = notifier ? notifier : object->AddComponent<StateActiveChangeNotifier>();
        }
    }
    // The page goes on without a wrapper: it stays subscribed to the bus, but SetActive does
    // nothing and IsActive is false.
    if (!m_wrapper)
        engine::Debug::LogError("Wrapper must be set on " + GOExtensions::GetPath(*gameObject()) +
                                " for proper work!");
    // Comes before the wrapper's notifier is subscribed below, so this first hiding is not
    // reported to the page.
    SetActive(false);
    Dispatcher::Subscribe<EventId::AfterHangarInit>(engine::MakeDelegate(this, &HangarPage::OnHangarInit));
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer>(
        engine::MakeDelegate(this, &HangarPage::OnProfileLoaded));
    if (StateActiveChangeNotifier* wrapper = m_wrapper.get()) {
        wrapper->OnActiveStateChanged.Add(engine::MakeDelegate(this, &HangarPage::OnWrapperActiveChanged));
        if (assignCameraToAnchors) {
            for (engine::ui::Anchor* anchor :
                 wrapper->gameObject()->GetComponentsInChildren<engine::ui::Anchor>(true))
                if (!anchor->camera())
                    anchor->SetCamera(GameData::CurSceneGuiCamera());
        }
    }
    Create();
}

void HangarPage::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::AfterHangarInit>(engine::MakeDelegate(this, &HangarPage::OnHangarInit));
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer>(
        engine::MakeDelegate(this, &HangarPage::OnProfileLoaded));
    if (StateActiveChangeNotifier* wrapper = m_wrapper.get())
        wrapper->OnActiveStateChanged.Remove(engine::MakeDelegate(this, &HangarPage::OnWrapperActiveChanged));
    Destroy();
}

void HangarPage::Start() {
    // A page made after the hangar started never sees its start event.
    if (isHangarControllerInitialized() && !m_isHangarInitiated)
        HangarInit();
}

void HangarPage::OnHangarInit(EventInfo_SimpleEvent&) {
    HangarInit();
}

// Runs once, whichever of Start and the bus event comes first. ProfileChanged is called for hidden
// pages too, so each page starts with the profile applied; Show follows only if the wrapper is
// already on.
void HangarPage::HangarInit() {
    if (m_isHangarInitiated)
        return;
    m_isHangarInitiated = true;
    Init();
    m_isInitiated = true;
    ProfileChanged();
    if (!IsActive())
        return;
    // An exception from Show stops here, so it can't keep the start event from the other pages.
    // Init and ProfileChanged are outside the try.
    try {
        Show();
    } catch (const std::exception& e) {
        // The trace of the throw is not kept, so its place in the line stays empty.
        engine::Debug::LogError(std::string("Error: ") + e.what() + ", " + "!");
    }
}

void HangarPage::OnWrapperActiveChanged(bool active) {
    // A switch before the hangar's start is dropped; HangarInit makes up for it by looking at
    // IsActive.
    if (!m_isHangarInitiated)
        return;
    if (!active) {
        Hide();
        return;
    }
    // Holds when Init threw in HangarInit: the page counts as started but not as initiated, so the
    // next show tries Init again.
    if (!m_isInitiated) {
        Init();
        m_isInitiated = true;
    }
    // Comes before Show, so the page is shown with the new profile. However many reloads came
    // while it was hidden, they cost one call.
    if (m_callProfileChanged) {
        m_callProfileChanged = false;
        ProfileChanged();
    }
    Show();
}

void HangarPage::OnProfileLoaded(EventInfo_SimpleEvent&) {
    // No flag is needed this early, since HangarInit calls ProfileChanged itself.
    if (!m_isInitiated)
        return;
    if (IsActive())
        ProfileChanged();
    else
        m_callProfileChanged = true;
}

void ShowHideGUIPage::Fields(engine::FieldVisitor& f) {
    f("defaultPagePosition", defaultPagePosition);
}

void ShowHideGUIPage::Awake() {
    Dispatcher::Subscribe<EventId::AfterLocalizationLoad>(
        engine::MakeDelegate(this, &ShowHideGUIPage::DisActivateWindow));
}

void ShowHideGUIPage::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::AfterLocalizationLoad>(
        engine::MakeDelegate(this, &ShowHideGUIPage::DisActivateWindow));
}

void ShowHideGUIPage::MoveToDefaultPosition() {
    transform()->SetLocalPosition(defaultPagePosition);
}

void ShowHideGUIPage::MoveToDefaultPositionAndShow() {
    // Moved first, so the object is never active at its old place.
    MoveToDefaultPosition();
    gameObject()->SetActive(true);
}

void ShowHideGUIPage::Hide() {
    gameObject()->SetActive(false);
}

void ShowHideGUIPage::DisActivateWindow(EventInfo_SimpleEvent&) {
    MoveToDefaultPosition();
    gameObject()->SetActive(false);
}
