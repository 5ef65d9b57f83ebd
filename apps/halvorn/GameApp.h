// The game's start-up as the desktop program and the scenario tests include it; it lives in apps/game/, shared
// with the dedicated server.
#pragma once

#include "apps/game/GameApp.h"
