#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/net/fwd.h"
#include "game/ui/fwd.h"

class ActivatedUpDownButton;

// The licence agreement of start-up: accept works only with the agree toggle on and is recorded on the game
// server, whose answer sets the profile's flag that start-up waits for; decline quits. The two links open the
// agreement and the privacy policy in the interface's language.
class EULAInfoPage : public engine::Script {
public:
    engine::Ref<ActivatedUpDownButton> btnAccept;
    engine::Ref<engine::ui::Button> btnDecline;
    engine::Ref<engine::ui::Button> lblEULALink;
    engine::Ref<engine::ui::Button> lblRulesConfLink;
    engine::Ref<engine::GameObject> gameObjectEULA;
    engine::Ref<engine::GameObject> gameObjectRulesConf;
    engine::Ref<engine::ui::ToggleButton> iAgreeCheckBox;
    // The toggle's description text; a click on it counts as a click on the toggle.
    engine::Ref<engine::ui::Button> iAgreeLabel;
    engine::Ref<TweenBase> tweenShakeableGameObject;
    engine::Ref<TweenBase> tweenAlphableGameObject;
    std::string urlEULARussian;
    std::string urlEULAEnglish;
    std::string urlRulesConfRussain;
    std::string urlRulesConfEnglish;

    const std::string& UrlEULA() const { return urlEULA; }
    const std::string& UrlRulesConf() const { return urlRulesConf; }
    bool IsWindowActive() const { return isWindowActive; }
    bool RequestUnderWay() const { return requestUnderWay; }

    void UpdateLanguage(EventId id, EventInfo* info);
    void OnEulaClick(engine::GameObject* item);
    void OnRulesConfClick(engine::GameObject* item);
    void OnToggleIAgree(engine::ui::ToggleButton* toggle);
    void OnIAgreeLblClick(engine::GameObject* item);
    void OnBtnAcceptClick(engine::GameObject* item);
    void OnBtnDeclineClick(engine::GameObject* item);
    void RequestSuccessed(Http::Response& response);
    void RequestFailed(Http::Response& response);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    static engine::Routine StartAlphaChange(engine::Ref<EULAInfoPage> page);
    void AttachHandlers(bool attach);

    std::string urlEULA;
    std::string urlRulesConf;
    bool isWindowActive = false;
    bool requestUnderWay = false;
    engine::Coroutine currentStartAlphaChange;
};
