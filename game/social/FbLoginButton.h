#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

// The Facebook login button's two looks: the activation offer with its reward, or the plain login.
class FbLoginButton : public engine::Script {
public:
    engine::Ref<engine::GameObject> activateGO;
    engine::Ref<engine::GameObject> loginGO;
    engine::Ref<engine::ui::Label> lFbRewardMoney;
    engine::Ref<engine::ui::Sprite> moneyIcon;

    bool isActivateMode() const { return m_isActivate; }
    void SetIsActivateMode(bool value);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void ApplyMode();

    bool m_isActivate = false;
};
