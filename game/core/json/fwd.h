/*
 * Lets headers mention JsonPrefs by pointer or reference without its full definition.
 */
#pragma once

#include "game/core/json/JsonFwd.h"

class JsonPrefs;
