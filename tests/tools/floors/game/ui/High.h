#pragma once
// Reaches down: allowed.
#include "game/services/Low.h"
