#pragma once

#include <cstdint>
#include <string>

#include "engine/object/fwd.h"
#include "game/ui/PanelBase.h"

// The hangar's panel of the installed camouflage: its icon, or "!" without one; a press opens the shop.
class PatternPanel : public PanelBase {
public:
    void Create() override;
    void Destroy() override;
    int32_t GetNewID() override;
    std::string GetSprite(int32_t id) override;
    void OnClick() override;
    void OnPressed(engine::GameObject*) { OnClick(); }
};

// The hangar's panel of the installed decal.
class DecalPanel : public PanelBase {
public:
    void Create() override;
    void Destroy() override;
    int32_t GetNewID() override;
    std::string GetSprite(int32_t id) override;
    void OnClick() override;
    void OnPressed(engine::GameObject*) { OnClick(); }
};
