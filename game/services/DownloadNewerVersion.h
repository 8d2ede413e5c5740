#pragma once

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/Hook.h"
#include "game/ui/GUIPager.h"

class SpriteFromRes;

// The window that tells the player a newer version exists and sends them to the store. It shows on every
// hangar entry while the server announces a newer version; a required update offers only the store and
// quitting, an optional one can be closed.
class DownloadNewerVersion : public engine::Script, public IQueueablePage {
public:
    // The web build has no store to send the player to.
    static inline core::Hook<bool()> isWebPlatform{"DownloadNewerVersion::isWebPlatform"};

    // Hidden until shown.
    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::GameObject> btnBack;
    // May be absent.
    engine::Ref<engine::GameObject> btnQuitGame;
    // The template's button to the store.
    engine::Ref<engine::ui::Button> btnUpdate;
    engine::Ref<engine::ui::Label> lblDescription;
    engine::Color lblDescriptionColor = engine::Color::white();
    engine::Color lblDescription_GameNameColor = engine::Color::white();
    // May be absent.
    engine::Ref<SpriteFromRes> mainCharacterTexture;

    static bool IsNeededToShowUpdateGameWindow();

    void Show();
    void BeforeActivation() override;
    void Activated() override;
    void HideActivePage();

    // The window's buttons.
    void RedirectToPlayMarket(engine::GameObject* button = nullptr);
    void ClosePopUpWindow(engine::GameObject* button = nullptr);
    void QuitGame(engine::GameObject* button = nullptr);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnHangarInit(EventInfo_SimpleEvent& info);
};
