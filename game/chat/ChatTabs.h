#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/ui/fwd.h"
#include "game/social/ChatModels.h"
#include "game/ui/TabControl.h"

class Indicator;

// The clan room's tab: the clan's name and the marker of the join requests waiting.
class ClanTab : public Tab {
public:
    engine::Ref<Indicator> requestsIndicator;

    // "lblClan", or "lblClan: name" while the player's clan has a name.
    static std::string LabelText();
    void UpdateLabels() override;
    // "0" shows as nothing.
    void OnIndicatorTextUpdated(const std::string& text);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Connection indicatorText_;
};

// The country room's tab: the country's name and its flag.
class CountryTab : public Tab {
public:
    std::vector<engine::Ref<engine::ui::Sprite>> flags;

    static CountryTab* Create(HV::Models::ChatRoom room, const engine::Template* prefab,
                              const HV::Models::Room& roomModel);
    void SetFlag(const std::string& spriteName);
    const std::optional<HV::Models::Room>& RoomModel() const { return roomModel_; }
    void UpdateLabels() override;

    void Fields(engine::FieldVisitor& f) override;

private:
    std::optional<HV::Models::Room> roomModel_;
};
