/*
 * Keeps the chat button's marker in step with the chat manager's texts and passes clicks on to the
 * manager. Awake takes the shared instance slot, subscribes to the click and to the text event,
 * and then fills the marker from the cached count; OnDestroy undoes all three. Both injected
 * services may be absent, and the code that uses them checks for that.
 */
#include "game/chat/ChatButton.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UIItem.h"
#include "game/chat/ChatController.h"
#include "game/chat/ChatManager.h"
#include "game/chat/MyNewPlatoonsHandler.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/Titles.h"
#include "game/ui/Indicator.h"

ENGINE_REGISTER_COMPONENT(ChatButton, "ChatButton");

namespace {
constexpr core::InstanceSlot<ChatButton> instance{};
}  // namespace

ChatButton* ChatButton::Instance() {
    return instance.get();
}

// With no button, or a button without a marker, the answer is false.
bool ChatButton::HasUnreadMessages() {
    const ChatButton* button = Instance();
    const Indicator* marker = button ? button->indicator.get() : nullptr;
    return marker != nullptr && marker->isActiveAndEnabled();
}

void ChatButton::Inject(engine::di::Container& container) {
    // Only empty pointers are filled, so a service set beforehand is kept when injection runs.
    if (chatManager == nullptr)
        chatManager = container.TryResolve<ChatManager>();
    if (myNewPlatoonsHandler == nullptr)
        myNewPlatoonsHandler = container.TryResolve<MyNewPlatoonsHandler>();
}

void ChatButton::Awake() {
    instance.Take(this);
    cachedChatButton_ = GetComponent<engine::ui::UIItem>();
    if (engine::ui::UIItem* button = cachedChatButton_.get())
        click_ = button->onClick().Subscribe([this] { Clicked(); });
    indicatorText_ = ChatManager::ChatButtonIndicatorUpdated().Subscribe(
        [this](const std::string& text) { OnIndicatorTextUpdated(text); });
    // Texts sent before the subscription were missed, so the marker starts from the cached request
    // count and the handler's news.
    OnIndicatorTextUpdated(ChatManager::CountText(ChatManager::CachedRequestsNumber(),
                                                  myNewPlatoonsHandler && myNewPlatoonsHandler->IsNewPlatoon()));
}

void ChatButton::OnEnable() {
    // In this title the button switches itself off until the tutorials are done. It looks again
    // only when it is next enabled.
    if (GameData::IsGame(Game::BeastQuarrels))
        gameObject()->SetActive(ProfileInfo::AllTutorialsCompleted());
}

void ChatButton::OnDestroy() {
    instance.Release(this);
    // The callbacks hold a bare this, so they must not outlive the button.
    click_.Disconnect();
    indicatorText_.Disconnect();
}

void ChatButton::Clicked() {
    if (chatManager != nullptr)
        chatManager->OnChatButtonClicked();
}

void ChatButton::OnIndicatorTextUpdated(const std::string& text) {
    if (Indicator* marker = indicator.get())
        marker->SetValue(text == "0" ? std::string() : text);
}

void ChatButton::Fields(engine::FieldVisitor& f) {
    f("indicator", indicator);
}
