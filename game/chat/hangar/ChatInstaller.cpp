/*
 * Binds the hangar chat's parts into the scene's container. Page factories, the item factory and
 * the chat manager come first, then the window and the player menu are bound from their templates
 * under one shared anchor. That anchor is the transform set in the scene or, if none is set, one
 * looked up by path.
 */
#include "game/chat/hangar/ChatInstaller.h"

#include "game/chat/ChatButton.h"

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/chat/ChatController.h"
#include "game/chat/ChatManager.h"
#include "game/chat/ChatPage.h"
#include "game/chat/HelpCallChatAgent.h"
#include "game/chat/MyNewPlatoonsHandler.h"
#include "game/chat/hangar/ChatMenuBehaviour.h"
#include "game/data/GameData.h"
#include "game/ui/TextCase.h"

ENGINE_REGISTER_COMPONENT(HV::DI::ChatInstaller, "HV.DI.ChatInstaller");

namespace HV::DI {

namespace {

// The pages share one factory type and differ only by the id they are bound under. The lambda adds
// the concrete page but returns it as ChatPage, so Page has to derive from it.
template <class Page>
void BindPageFactory(engine::di::Container& container, const std::string& id) {
    container.BindInstance(std::make_unique<ChatPage::Factory>(
                               container, [](engine::GameObject& object) -> ChatPage* { return object.AddComponent<Page>(); }),
                           id);
}

}  // namespace

void ChatInstaller::InstallBindings() {
    BindComponentFromScene<ChatButton>(false);
    BindPageFactory<ChatPage>(container(), {});
    BindPageFactory<ClanChatPage>(container(), "ClanChatPage");
    BindPageFactory<FriendsChatPage>(container(), "FriendsChatPage");
    BindPageFactory<FriendChatPage>(container(), "FriendChatPage");
    container().BindInstance(std::make_unique<ChatItem::Factory>(container()));
    BindComponentOnNewObject<ChatManager>("ChatManager", nullptr, true);
    container().BindSingle<HelpCall::HelpCallChatAgent>();
    container().NonLazy<HelpCall::HelpCallChatAgent>();
    // A transform set in the scene wins. Otherwise the path is built from the title's short name
    // in capitals, so "ab" would give "/ControllerHangarAB/Hangar2D/...". If no such object exists
    // the reference stays empty. This must come before the window and the menu are bound, as both
    // take the transform.
    if (!chatTransform) {
        const std::string path = "/ControllerHangar" + TextCase::ToUpper(GameData::InterfaceShortName()) +
                                 "/Hangar2D/TopPanel/Anchor (UpperLeft)/Chat";
        if (engine::GameObject* anchor = engine::GameObject::Find(path))
            chatTransform = engine::Ref<engine::Transform>(anchor->transform());
    }
    BindComponentFromTemplate<ChatController>(chatController.get(), chatTransform.get(), true);
    container().BindSingle<MyNewPlatoonsHandler>();
    BindComponentFromTemplate<ChatMenuBehaviour>(chatMenu.get(), chatTransform.get(), false);
    // The items open the menu through its interface, which names the scene's menu; both live with the scene.
    if (ChatMenuBehaviour* menu = container().TryResolve<ChatMenuBehaviour>())
        container().BindInstance<IChatMenu>(menu);
}

void ChatInstaller::Fields(engine::FieldVisitor& f) {
    f("chatController", chatController);
    f("chatTransform", chatTransform);
    f("chatMenu", chatMenu);
}

}  // namespace HV::DI
