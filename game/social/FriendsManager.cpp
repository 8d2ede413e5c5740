#include "game/social/FriendsManager.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(FriendsManager, "FriendsManager");
