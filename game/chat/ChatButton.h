#pragma once

#include <string>

#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

class ChatManager;
class Indicator;
class MyNewPlatoonsHandler;

// The hangar's button that opens the chat, with the marker of what waits there: the pending requests, or
// "!" for what else is new.
class ChatButton : public engine::Script, public engine::di::Injectable {
public:
    engine::Ref<Indicator> indicator;
    ChatManager* chatManager = nullptr;
    MyNewPlatoonsHandler* myNewPlatoonsHandler = nullptr;

    static ChatButton* Instance();
    // Whether the current button's marker shows.
    static bool HasUnreadMessages();

    void Clicked();
    // "0" shows as nothing.
    void OnIndicatorTextUpdated(const std::string& text);

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Ref<engine::ui::UIItem> cachedChatButton_;
    engine::Connection click_;
    engine::Connection indicatorText_;
};
