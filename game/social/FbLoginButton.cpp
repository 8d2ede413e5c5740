/*
 * Shows one of two objects according to a single flag, which can also come from the serialized
 * fields. It is applied at each change, at Start and at each enabling, so the objects follow it
 * whatever state they were in.
 */
#include "game/social/FbLoginButton.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/debug/DT.h"

ENGINE_REGISTER_COMPONENT(FbLoginButton, "FbLoginButton");

void FbLoginButton::SetIsActivateMode(bool value) {
    m_isActivate = value;
    ApplyMode();
}

// Each reference is checked by itself, so with one unset the other is still switched.
void FbLoginButton::ApplyMode() {
    if (engine::GameObject* activate = activateGO.get())
        activate->SetActive(m_isActivate);
    if (engine::GameObject* login = loginGO.get())
        login->SetActive(!m_isActivate);
}

void FbLoginButton::Awake() {
    if (!lFbRewardMoney)
        DT::LogError("lFbRewardMoney is null!");
    if (!moneyIcon)
        DT::LogError("moneyIcon is null");
}

void FbLoginButton::Start() {
    ApplyMode();
}

void FbLoginButton::OnEnable() {
    ApplyMode();
}

void FbLoginButton::Fields(engine::FieldVisitor& f) {
    f("activateGO", activateGO);
    f("loginGO", loginGO);
    f("lFbRewardMoney", lFbRewardMoney);
    f("moneyIcon", moneyIcon);
    f("m_isActivate", m_isActivate);
}
