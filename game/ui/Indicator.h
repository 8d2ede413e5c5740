#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

// A badge with a text that shows only while the text is not empty.
class Indicator : public engine::Script {
public:
    engine::Ref<engine::ui::Label> lblValue;
    bool valueWasSet = false;

    // Changes the label only when the text differs from the one shown.
    virtual void SetValue(const std::string& value);

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;
};
