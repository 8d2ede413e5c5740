#pragma once

#include <memory>

#include "engine/base/CallbackList.h"
#include "engine/base/Delegate.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/collections/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/ui/fwd.h"

// The base of the hangar's pages: turns the switches of the page's wrapper object, the hangar's start and
// the profile reloads into Init once, Show and Hide on every switch, and ProfileChanged when it is due.
class HangarPage : public engine::Script {
public:
    using WindowDataHandler = engine::Delegate<std::shared_ptr<engine::AsyncOperation>(const ParamDict&)>;
    // The page's window-data handlers; raising them answers the operation of the last one.
    class WindowDataEvent {
    public:
        void Add(WindowDataHandler handler) { handlers_.Add(std::move(handler)); }
        void Remove(const WindowDataHandler& handler) {
            handlers_.RemoveLast([&](const WindowDataHandler& added) { return added == handler; });
        }
        bool Empty() const { return handlers_.Count() == 0; }
        // Null when no handler answered.
        std::shared_ptr<engine::AsyncOperation> Invoke(const ParamDict& windowData) const;

    private:
        engine::HandlerList<WindowDataHandler> handlers_;
    };

    // Where the hangar connects: whether its controller exists and has initialised.
    static inline core::Hook<bool()> isHangarControllerInitialized{
        "HangarPage::isHangarControllerInitialized"};

    bool assignCameraToAnchors = false;
    WindowDataEvent WindowDataChanged;
    engine::Ref<StateActiveChangeNotifier> m_wrapper;

    virtual void SetActive(bool en);
    virtual bool IsActive() const;
    // An operation already complete; pages that need their parameters override it.
    virtual std::shared_ptr<engine::AsyncOperation> OnWindowDataChanged(const ParamDict& windowData);
    virtual void Create();
    virtual void Destroy();
    virtual void Init() {}
    virtual void Show() {}
    virtual void Hide() {}
    virtual void ProfileChanged() {}

    bool IsInitiated() const { return m_isInitiated; }

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnHangarInit(EventInfo_SimpleEvent&);
    void OnProfileLoaded(EventInfo_SimpleEvent&);
    void OnWrapperActiveChanged(bool active);
    void HangarInit();

    bool m_isInitiated = false;
    bool m_isHangarInitiated = false;
    bool m_callProfileChanged = false;
};

// Puts a page object back at its default place and hides it, also after every localisation load.
class ShowHideGUIPage : public engine::Script {
public:
    engine::Vector3 defaultPagePosition;

    void MoveToDefaultPosition();
    void MoveToDefaultPositionAndShow();
    void Hide();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void DisActivateWindow(EventInfo_SimpleEvent&);
};
