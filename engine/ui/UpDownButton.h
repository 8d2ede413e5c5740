#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"

namespace engine::ui {

// Base of the controls that one interface item drives.
class BaseItemControl : public Script {
public:
    UIItem* uiItem() const { return uiItem_.get(); }
    void SetUIItem(UIItem* item) { uiItem_ = item; }

    void Fields(FieldVisitor& f) override;

private:
    Ref<UIItem> uiItem_;
};

// A button of two looks: the released one while its item is up, the pressed one while it is held.
class UpDownButton : public BaseItemControl {
public:
    GameObject* upStateGO() const { return upStateGO_.get(); }
    void SetUpStateGO(GameObject* object) { upStateGO_ = object; }
    GameObject* downStateGO() const { return downStateGO_.get(); }
    void SetDownStateGO(GameObject* object) { downStateGO_ = object; }

    // Shows the pressed look (true) or the released one; absent objects are skipped.
    void SetState(bool pressed);

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

private:
    void OnDown();
    void OnUp();

    Ref<GameObject> upStateGO_;
    Ref<GameObject> downStateGO_;
};

}  // namespace engine::ui
