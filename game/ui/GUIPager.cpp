/*
 * Switches the interface between named pages, of which one at most is the active page. Every
 * request ends in the SwitchTo coroutine, which turns all pages off, lets the new page prepare its
 * data, turns it on and then tells the listeners. Opened pages are remembered for Back until the
 * main menu is reached. Queued pages and actions wait for ProcessQueues, which starts with the
 * OnReadyToStartWindowsQueue event and serves them only while the main menu is showing without a
 * message box.
 */
#include "game/ui/GUIPager.h"

#include <algorithm>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/DT.h"
#include "game/core/text/StringFormat.h"
#include "game/ui/HangarPage.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(GUIPager, "GUIPager");

void GUIPager::Page::Fields(engine::FieldVisitor& f) {
    f("name", name);
    f("hangarPage", hangarPage);
    f("awakeOnLoad", awakeOnLoad);
    f("objects", objects);
    f("queueablePage", queueablePage);
    f("prefab", prefab);
    f("parentForInstantiating", parentForInstantiating);
    f("allowCamRotationControl", allowCamRotationControl);
    f("allowCamRotation", allowCamRotation);
    // A stored value does not last: Awake works out this flag again for each page once the pager
    // has become the instance.
    f("active", active);
}

// An unchanged value does nothing, not even a refresh, so Awake calls Refresh directly to force
// the objects into line. The flag is set first because Refresh reads it.
void GUIPager::Page::SetActive(bool value) {
    if (value == active)
        return;
    active = value;
    if (HangarPage* page = hangarPage.get())
        page->SetActive(value);
    Refresh();
}

// Brings each object to the page's flag. An empty reference costs a warning and the remaining
// objects are still handled.
void GUIPager::Page::Refresh() {
    for (const engine::Ref<engine::GameObject>& object : objects) {
        if (engine::GameObject* o = object.get())
            o->SetActive(active);
        else
            engine::Debug::LogWarning("Object in Page " + name + " is NULL! Check GuiPager on prefab Hangar");
    }
}

void GUIPager::Fields(engine::FieldVisitor& f) {
    f("pages", pages);
    f("objectsToActivateOnAwake", objectsToActivateOnAwake);
    f("debug", debug);
}

const GUIPager::Page* GUIPager::ActivePage() {
    return instance ? instance->activePage : nullptr;
}

// An empty string stands for no active page, which is why callers test for it before comparing
// names.
std::string GUIPager::ActivePageName() {
    const Page* page = ActivePage();
    return page ? page->name : std::string();
}

bool GUIPager::Dbg() {
    return instance && instance->debug;
}

bool GUIPager::HasPage(const std::string& pageName) {
    return instance != nullptr && instance->FindPage(pageName) != nullptr;
}

// With duplicate names the first page wins. The pointer leads into the pages vector, as activePage
// does, so adding or removing pages would leave both dangling.
GUIPager::Page* GUIPager::FindPage(const std::string& pageName) {
    auto it =
        std::find_if(pages.begin(), pages.end(), [&](const Page& page) { return page.name == pageName; });
    return it == pages.end() ? nullptr : &*it;
}

void GUIPager::Awake() {
    // Checked before the instance is taken, so an empty pager cannot occupy the place of a filled
    // one.
    if (pages.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    if (!instance.Take(this, core::SecondInstance::Deactivates))
        return;
    for (Page& page : pages) {
        if (!page.prefab || !page.parentForInstantiating || disabledDynamicPages->contains(page.name))
            continue;
        engine::GameObject* object =
            engine::Instantiate(page.prefab.get(), engine::Vector3(), engine::Quaternion::identity(),
                                page.parentForInstantiating.get());
        if (!object)
            continue;
        std::string name = object->name();
        // The marker is 7 characters long: "Shop(Clone)" becomes "Shop".
        if (const size_t clone = name.find("(Clone)"); clone != std::string::npos)
            name.erase(clone, 7);
        object->SetName(name);
        page.hangarPage = object->GetComponent<HangarPage>();
    }
    for (const engine::Ref<engine::GameObject>& object : objectsToActivateOnAwake)
        if (engine::GameObject* o = object.get())
            o->SetActive(true);
    pagesHistory->clear();
    pagesHistory->reserve(HISTORY_CAPACITY);
    for (Page& page : pages)
        if (page.awakeOnLoad)
            for (const engine::Ref<engine::GameObject>& object : page.objects)
                AwakeObject(object.get());
    const std::string activeName = ActivePageName();
    // The flag is written directly and the objects refreshed regardless of its former value, since
    // the scene may have left them in either state.
    for (Page& page : pages) {
        page.active = !activeName.empty() && page.name == activeName;
        if (!page.active)
            page.Refresh();
    }
    // Comes after the inactive pages, so an object shared with one of them ends up on.
    if (activePage)
        activePage->Refresh();
    pagesQueue->clear();
    actionsQueue->clear();
    Dispatcher::Subscribe<EventId::OnReadyToStartWindowsQueue>(
        engine::MakeDelegate(this, &GUIPager::OnReadyToStartWindowsQueue), 3);
}

void GUIPager::OnDestroy() {
    // A pager that never became the instance has no subscription and must not clear the state of
    // the one that did.
    if (instance != this)
        return;
    Dispatcher::Unsubscribe<EventId::OnReadyToStartWindowsQueue>(
        engine::MakeDelegate(this, &GUIPager::OnReadyToStartWindowsQueue));
    // Points into pages, so it is dropped before the vector is emptied.
    activePage = nullptr;
    pages.clear();
    instance.Reset();
}

void GUIPager::OnReadyToStartWindowsQueue(EventInfo_SimpleEvent&) {
    // The queues have one server; a repeated start event must not add another.
    if (processingQueues)
        return;
    processingQueues = true;
    StartCoroutine(ProcessQueues());
}

// Starts the switch and returns. A page with nothing to wait for is open by then; one that loads
// data opens in a later frame.
void GUIPager::SetActivePage(const std::string& pageName, bool addToHistory, int32_t voiceEventId,
                             std::optional<ParamDict> windowData) {
    if (Dbg())
        engine::Debug::LogError(core::Format("SetActivePage to: {0}", pageName));
    if (!instance) {
        engine::Debug::LogError("GUIPager.SetActivePage(), Instance == null");
        return;
    }
    instance->StartCoroutine(instance->SwitchTo(pageName, addToHistory, voiceEventId, std::move(windowData)));
}

// The parameters are taken by value because the coroutine can outlive the call, and references to
// the caller's strings would dangle.
engine::Routine GUIPager::SwitchTo(std::string pageName, bool addToHistory, int32_t voiceEventId,
                                   std::optional<ParamDict> windowData) {
    const std::string formerName = ActivePageName();
    // A request for the page already active, or already on its way, is dropped.
    if ((!formerName.empty() && formerName == pageName) || (switching && *switching == pageName))
        co_return;
    // Tells this switch from later ones across the wait below. If switch 4 waits for data and
    // switch 5 starts, 4 wakes up, finds 5 and stops without opening its page.
    const uint64_t switchNumber = ++switches;
    switching = pageName;
    // The page being opened is recorded, not the one being left, and each name at most once. Going
    // from the main menu to Shop and then Bank gives Shop, Bank; the first page of all is not
    // recorded.
    if (activePage && addToHistory &&
        std::none_of(pagesHistory->begin(), pagesHistory->end(),
                     [&](const HistoryPage& entry) { return entry.PageName == pageName; }))
        pagesHistory->push_back(HistoryPage{pageName, addToHistory, voiceEventId});
    // Every page goes off before the new one is looked up, so during a wait none is shown, while
    // activePage still names the former one.
    for (Page& page : pages) {
        page.SetActive(false);
        page.SetWindowData(std::nullopt);
    }
    Page* page = FindPage(pageName);
    if (!page) {
        // Without this, a later request for the same name would be dropped as already on its way.
        switching.reset();
        if (hangarControllerExists()) {
            DT::LogError("There is no page with name {0} in pager. Go to MainMenu", pageName);
            ToMainMenu();
        } else {
            DT::LogError("There is no page with name {0} in pager. All pages disactivated.", pageName);
            // Every page is off now, so none is active; the former page can be opened again.
            if (activePage)
                prevPageName = activePage->name;
            activePage = nullptr;
        }
        co_return;
    }
    page->SetWindowData(windowData);
    if (HangarPage* hangarPage = page->hangarPage.get();
        hangarPage && !hangarPage->WindowDataChanged.Empty()) {
        // The handler may return no task, and then the switch goes on in the same frame. Missing
        // window data reaches it as an empty dictionary.
        if (std::shared_ptr<engine::AsyncOperation> task =
                hangarPage->WindowDataChanged.Invoke(windowData.value_or(ParamDict())))
            co_yield task;
        // A page asked for while this one prepared its data is the one the player goes to.
        if (switchNumber != switches)
            co_return;
    }
    switching.reset();
    const std::string previous = ActivePageName();
    if (!previous.empty())
        prevPageName = previous;
    // Set before the page is turned on, so code that runs as its objects wake already sees the new
    // active page.
    activePage = page;
    page->SetVoiceEventId(voiceEventId);
    page->SetActive(true);
    for (const engine::Ref<engine::GameObject>& object : page->objects)
        if (engine::GameObject* o = object.get())
            if (ShowHideGUIPage* showHide = o->GetComponent<ShowHideGUIPage>())
                showHide->MoveToDefaultPosition();
    if (Dbg())
        engine::Debug::LogError(core::Format("OnPageChange({0}, {1})", previous, pageName));
    // Listeners hear of the change when the page is already on. For the first page the previous
    // name is empty.
    onPageChange->Invoke(previous, pageName);
    EventInfo_U changed(engine::rooms::Array{engine::rooms::Value(previous), engine::rooms::Value(pageName)});
    Dispatcher::Send<EventId::PageChanged>(changed);
    // Also removes the entry this very switch may have added, so the history restarts empty from
    // the main menu.
    if (pageName == "MainMenu")
        ClearHistory();
    EventInfo_I voice(voiceEventId);
    Dispatcher::Send<EventId::VoiceRequired>(voice);
    logScreen(pageName, previous);
    reportVisit(pageName, previous);
}

void GUIPager::SetActivePage(const QueueablePage& queuedPage) {
    const Page* found = instance ? instance->FindPage(queuedPage.PageName) : nullptr;
    // An unknown name still goes through the ordinary switch, which logs it and chooses the
    // fallback.
    if (!found) {
        SetActivePage(queuedPage.PageName, queuedPage.Options.AddToHistory, queuedPage.Options.VoiceEventId);
        return;
    }
    const Page& page = *found;
    IQueueablePage* hooks = nullptr;
    if (engine::GameObject* object = page.queueablePage.get()) {
        // BeforeActivation runs ahead of the switch. Activated runs as soon as the call returns,
        // which for a page waiting on its data is before it is shown.
        hooks = object->GetComponent<IQueueablePage>();
        if (hooks)
            hooks->BeforeActivation();
    } else {
        engine::Debug::LogError(core::Format(
            "IQueuedPage castable component's GO for page {0} is not set in GUIPager!", page.name));
    }
    SetActivePage(page.name, queuedPage.Options.AddToHistory, queuedPage.Options.VoiceEventId);
    if (hooks)
        hooks->Activated();
}

void GUIPager::Back() {
    // Entries for the current page are thrown away on the way. With Shop, Bank recorded and Bank
    // open, Bank is dropped and Shop opens, which records it again if its entry says so.
    while (!pagesHistory->empty()) {
        HistoryPage entry = pagesHistory->back();
        pagesHistory->pop_back();
        // A page still on its way counts as the one the player is on.
        if (entry.PageName != ActivePageName() && (!instance || entry.PageName != instance->switching)) {
            SetActivePage(entry.PageName, entry.AddToHistory, entry.VoiceEventId);
            return;
        }
    }
    ToMainMenu();
}

void GUIPager::ToMainMenu() {
    SetActivePage("MainMenu", true, -1);
}

void GUIPager::ClearHistory() {
    pagesHistory->clear();
}

// Only stores the request; ProcessQueues opens it later. The same page can be queued twice, and
// QueueContainsPage lets a caller check first.
void GUIPager::EnqueuePage(const std::string& pageName, bool addToHistory, int32_t voiceEventId) {
    Page* page = instance ? instance->FindPage(pageName) : nullptr;
    if (!page) {
        engine::Debug::LogError(core::Format("Pages doesn't have {0} page", pageName));
        return;
    }
    pagesQueue->push_back(QueueablePage{page->name, PageOptions{addToHistory, voiceEventId}});
    if (Dbg())
        engine::Debug::LogError(core::Format("Page {0} enqueued", pageName));
}

void GUIPager::EnqueueAction(std::function<void()> action) {
    // Calling an empty std::function throws, so it is refused here rather than failing later
    // inside ProcessQueues.
    if (!action)
        return;
    actionsQueue->push_back(std::move(action));
    if (Dbg())
        engine::Debug::LogError("Action enqueued");
}

bool GUIPager::QueueContainsPage(const std::string& pageName) {
    return std::any_of(pagesQueue->begin(), pagesQueue->end(),
                       [&](const QueueablePage& queued) { return queued.PageName == pageName; });
}

// Switching an object on and off runs its Awake early without leaving it visible. One that is
// already active is skipped, because the second step would hide it.
void GUIPager::AwakeObject(engine::GameObject* object) {
    if (!object || object->activeInHierarchy())
        return;
    object->SetActive(true);
    object->SetActive(false);
}

// Never finishes, and serves at most one entry a frame. An opened page makes the main menu
// inactive, so the next entry waits until the player returns there; actions run only when no page
// is queued.
engine::Routine GUIPager::ProcessQueues() {
    if (Dbg())
        engine::Debug::LogError("Started ProcessQueues() coroutine");
    while (true) {
        if (ActivePageName() == "MainMenu" && !MessageBox::IsShown()) {
            if (!pagesQueue->empty()) {
                // Copied before the pop, which would destroy the entry a reference pointed to.
                QueueablePage queued = pagesQueue->front();
                pagesQueue->pop_front();
                if (Dbg())
                    engine::Debug::LogError(core::Format("Setting active queuedPage: {0}", queued.PageName));
                SetActivePage(queued);
            } else if (!actionsQueue->empty()) {
                // Taken out of the queue before it runs, so an action that queues another one
                // leaves this one's removal unaffected.
                std::function<void()> action = std::move(actionsQueue->front());
                actionsQueue->pop_front();
                if (Dbg())
                    engine::Debug::LogError("Executing action: ");
                action();
            }
        }
        // Waits for the next frame; without it the loop would never hand control back.
        co_yield nullptr;
    }
}
