#pragma once

#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"

// The row that invites the player's network friends into the game: the logged-in network's logo and, while
// the profile pays for invitations, the fuel an invitation earns. A click asks the active network to invite.
class InviteItem : public engine::Script {
public:
    engine::Ref<engine::ui::Sprite> platformLogo;
    // Optional.
    engine::Ref<engine::ui::Label> bonusValue;
    // Shown exactly while the bonus is available.
    std::vector<engine::Ref<engine::GameObject>> bonusObjects;

    void InviteClicked(engine::GameObject* pressed = nullptr);
    void RefreshBonus();

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnLastInviteChanged();

    engine::Connection inviteChanged_;
};
