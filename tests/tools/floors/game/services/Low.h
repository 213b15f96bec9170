#pragma once
// Reaches up a floor: the check must name this line.
#include "game/ui/High.h"
