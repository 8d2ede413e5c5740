#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/ui/fwd.h"

namespace Http {
class Response;
}

// The hangar page "GameAccount": the player logs in to the game account of an e-mail address, which
// replaces the local profile by the account's, registers an address, or opens the server's password
// reset page. The password goes only to the login request: the page never logs, shows or keeps it.
class GameAccount : public engine::Script {
public:
    static constexpr const char* PAGE_NAME = "GameAccount";
    static constexpr const char* emailRegexString = ".@.";
    static constexpr const char* passRegexString = ".";

    engine::Color header_gameNameColor = engine::Color::white();
    engine::Color header_textColor = engine::Color::white();
    engine::Ref<ActivatedUpDownButton> btnLogin;
    engine::Ref<ActivatedUpDownButton> btnRegister;
    engine::Ref<ActivatedUpDownButton> btnPassRecovery;
    engine::Ref<engine::ui::TextInput> email;
    engine::Ref<engine::ui::TextInput> password;
    engine::Ref<engine::ui::Label> lblGameAccountTitle;
    engine::Ref<TweenBase> emailTween;
    engine::Ref<TweenBase> passTween;

    void OnLoginClick(engine::GameObject* pressed = nullptr);
    void OnRegisterClick(engine::GameObject* pressed = nullptr);
    void OnPassRecoveryClick(engine::GameObject* pressed = nullptr);
    void OnTextChange(engine::ui::TextInput* /*input*/) {}
    bool IsEmailValid() const;
    bool IsPassValid() const;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void SetTitle();
    void OnPageChanged(EventInfo_U& info);
    void OnLanguageChange(EventInfo_SimpleEvent& info);
    void OnLoginAnswered(bool success, Http::Response& response);
    void OnRegisterAnswered(bool success, Http::Response& response);
    void Bind(const engine::Ref<ActivatedUpDownButton>& button,
              void (GameAccount::*handler)(engine::GameObject*), bool add);
};
