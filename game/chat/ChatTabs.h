#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/ui/fwd.h"
#include "game/social/ChatModels.h"
#include "game/ui/TabControl.h"

class Indicator;

// A tab with a badge that counts the requests waiting on its page, as the chat manager publishes them.
class RequestsTab : public Tab {
public:
    engine::Ref<Indicator> requestsIndicator;

    // "0" shows as nothing.
    void OnIndicatorTextUpdated(const std::string& text);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // The chat manager's event of this tab's count.
    virtual engine::Event<std::string>& CountUpdated() = 0;

private:
    engine::Connection indicatorText_;
};

// The clan room's tab: the clan's name and the marker of the join requests waiting.
class ClanTab : public RequestsTab {
public:
    // "lblClan", or "lblClan: name" while the player's clan has a name.
    static std::string LabelText();
    void UpdateLabels() override;

protected:
    engine::Event<std::string>& CountUpdated() override;
};

// The friends' tab, in the window from the start: the count of friend requests waiting, and the name of the
// friend whose private page is shown.
class FriendsTab : public RequestsTab {
public:
    // Keyed from the start: the window joins it to the strip while the window, and so the tab, is still
    // hidden and not yet awake.
    FriendsTab();
    // An empty name gives back the tab's own caption.
    void ChangeLabelToFriendName(const std::string& friendName);

protected:
    engine::Event<std::string>& CountUpdated() override;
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
