#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/ClientState.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"
#include "game/ui/fwd.h"

// A page that waits in the pager's queue and wants to know when it is opened from there.
class IQueueablePage {
public:
    virtual ~IQueueablePage() = default;
    virtual void BeforeActivation() = 0;
    virtual void Activated() = 0;
};

struct HistoryPage {
    std::string PageName;
    bool AddToHistory = false;
    int32_t VoiceEventId = -1;

    void Clean() { VoiceEventId = -1; }
};

struct PageOptions {
    bool AddToHistory = false;
    int32_t VoiceEventId = -1;
};

// The hangar's page navigator: opens pages by name, keeps a short history for Back, and holds pages and
// actions that wait until the player is back on the main menu with no message box open.
class GUIPager : public engine::Script {
public:
    class Page {
    public:
        std::string name;
        engine::Ref<HangarPage> hangarPage;
        bool awakeOnLoad = false;
        std::vector<engine::Ref<engine::GameObject>> objects;
        engine::Ref<engine::GameObject> queueablePage;
        engine::Ref<engine::Template> prefab;
        engine::Ref<engine::Transform> parentForInstantiating;
        bool allowCamRotationControl = false;
        bool allowCamRotation = true;

        bool Active() const { return active; }
        void SetActive(bool value);
        // Switches every object of the page with it.
        void Refresh();
        bool AllowCamRotationControl() const { return allowCamRotationControl; }
        bool AllowCamRotation() const { return allowCamRotationControl || allowCamRotation; }
        int32_t VoiceEventId() const { return voiceEventId; }
        void SetVoiceEventId(int32_t id) { voiceEventId = id; }
        const std::optional<ParamDict>& WindowData() const { return windowData; }
        void SetWindowData(std::optional<ParamDict> data) { windowData = std::move(data); }

        void Fields(engine::FieldVisitor& f);

    private:
        friend class GUIPager;
        bool active = false;
        int32_t voiceEventId = -1;
        std::optional<ParamDict> windowData;
    };

    // Names its page, so that an entry left behind by a pager that is gone points at nothing.
    struct QueueablePage {
        std::string PageName;
        PageOptions Options;
    };

    static constexpr size_t HISTORY_CAPACITY = 5;

    // Where the hangar and the analytics connect.
    static inline core::Hook<bool()> hangarControllerExists{"GUIPager::hangarControllerExists"};
    static inline core::Hook<void(const std::string& screen, const std::string& previous)> logScreen{
        "GUIPager::logScreen"};
    static inline core::Hook<void(const std::string& screen, const std::string& previous)> reportVisit{
        "GUIPager::reportVisit"};

    std::vector<Page> pages;
    std::vector<engine::Ref<engine::GameObject>> objectsToActivateOnAwake;
    bool debug = false;

    static GUIPager* Instance() { return instance; }
    static const Page* ActivePage();
    // Empty when there is no pager or no active page.
    static std::string ActivePageName();
    static bool Dbg();

    static void SetActivePage(const std::string& pageName, bool addToHistory, int32_t voiceEventId,
                              std::optional<ParamDict> windowData = std::nullopt);
    static void SetActivePage(const QueueablePage& queuedPage);
    static void Back();
    static void ToMainMenu();
    static void ClearHistory();
    static void EnqueuePage(const std::string& pageName, bool addToHistory, int32_t voiceEventId);
    static void EnqueueAction(std::function<void()> action);
    static bool QueueContainsPage(const std::string& pageName);
    // False without a pager.
    static bool HasPage(const std::string& pageName);
    static void AwakeObject(engine::GameObject* object);

    static engine::Event<std::string, std::string>& OnPageChange() { return onPageChange; }
    static const std::vector<HistoryPage>& PagesHistory() { return pagesHistory; }
    // Pages whose templates are not made at start.
    static std::set<std::string>& DisabledDynamicPages() { return disabledDynamicPages; }

    const std::string& PrevPageName() const { return prevPageName; }
    engine::Routine ProcessQueues();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    struct State {
        std::vector<HistoryPage> pagesHistory;
        std::deque<QueueablePage> pagesQueue;
        std::deque<std::function<void()>> actionsQueue;
        std::set<std::string> disabledDynamicPages;
        engine::Event<std::string, std::string> onPageChange;
    };

private:
    engine::Routine SwitchTo(std::string pageName, bool addToHistory, int32_t voiceEventId,
                             std::optional<ParamDict> windowData);
    void OnReadyToStartWindowsQueue(EventInfo_SimpleEvent&);
    Page* FindPage(const std::string& pageName);

    Page* activePage = nullptr;
    // Counts the switches begun, so that one waiting for its page's data knows when a later one overtook it;
    // the page the latest one goes to while it waits.
    uint64_t switches = 0;
    std::optional<std::string> switching;
    std::string prevPageName;
    bool processingQueues = false;

    static constexpr core::InstanceSlot<GUIPager> instance{};
    static constexpr auto pagesHistory = engine::LiveField{&State::pagesHistory};
    static constexpr auto pagesQueue = engine::LiveField{&State::pagesQueue};
    static constexpr auto actionsQueue = engine::LiveField{&State::actionsQueue};
    static constexpr auto disabledDynamicPages = engine::LiveField{&State::disabledDynamicPages};
    static constexpr auto onPageChange = engine::LiveField{&State::onPageChange};
};
