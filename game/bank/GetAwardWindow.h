#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/ui/HangarPage.h"

// A page that shows one award from the data it is opened with: an award record under "Entity" or an amount
// of money under "Price".
class GetAwardWindow : public HangarPage {
public:
    enum class AwardTypes : int32_t { Entity = 0, Price = 1 };
    static constexpr char PAGE_NAME[] = "GetAwardWindow";
    static constexpr char PARAM_Entity[] = "Entity";
    static constexpr char PARAM_Price[] = "Price";

    engine::Ref<engine::ui::Sprite> sprite;
    engine::Ref<engine::ui::Label> awardValue;
    engine::Ref<engine::ui::Button> okBtn;

    void Create() override;
    void Destroy() override;
    void Show() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnOk(engine::GameObject*);
};
