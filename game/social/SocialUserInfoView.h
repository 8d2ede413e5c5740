#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

class Avatar;
class ISocialService;

// Who is logged in on a network: the user's name and picture, or the network's name while the user is not
// known yet.
class SocialUserInfoView : public engine::Script {
public:
    engine::Ref<Avatar> avatar;
    engine::Ref<engine::ui::Label> nameLabel;
    ISocialService* socialService = nullptr;

    // Sets the view up only for a logged-in service.
    void Initialize(ISocialService* service);

    void Fields(engine::FieldVisitor& f) override;

private:
    void SetUp();
};
