#pragma once

#include "engine/object/Script.h"

// The player's friends and invitations; made on first use, for the whole process.
class FriendsManager : public engine::Script {};
